// The "Entrega" page of the main window: the delivery areas, condominiums and new streets.
#pragma once

#include <QWidget>

class Login;
namespace Ui {
class PaginaEntrega;
}

class PaginaEntrega : public QWidget
{
    Q_OBJECT
public:
    explicit PaginaEntrega(QWidget *parent = nullptr);
    ~PaginaEntrega() override;

    // Lent by the main window: the login's connection.
    void setContexto(Login *login);

private slots:
    void on_pushButton_entrega_clicked();
    void on_pushButton_condominio_clicked();
    void on_pushButton_novasruas_clicked();

private:
    Ui::PaginaEntrega *ui;
    Login *login = nullptr;
};
