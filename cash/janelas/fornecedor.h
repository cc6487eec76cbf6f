// Suppliers are customers with a supplier row: the window finds customers by name, phone
// or mobile and attaches or changes their CNPJ and state registration.
#pragma once

#include <QDialog>

class Login;
class QSqlQueryModel;
namespace Ui {
class Fornecedor;
}

class Fornecedor : public QDialog
{
    Q_OBJECT
public:
    explicit Fornecedor(QWidget *parent = nullptr);
    ~Fornecedor() override;

    // The opener's connection holder; call before the window is shown.
    void setContexto(Login *login);

private slots:
    void on_pushButton_procurar_clicked();
    void on_tableView_clientes_clicked(const QModelIndex &index);
    void on_pushButton_clicked();
    void MostraUsers();

private:
    void procurar(const QString &texto);
    void limpar();

    Ui::Fornecedor *ui;
    Login *m_login = nullptr;
    QSqlQueryModel *m_modelo = nullptr;
    int m_idCliente = 0;
};
