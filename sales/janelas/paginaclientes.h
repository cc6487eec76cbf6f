// The "Clientes" page of the sales window: the customers with instalments, the oldest due
// date and what each owes.
#pragma once

#include <QWidget>

class QSqlQueryModel;
namespace Ui {
class PaginaClientes;
}

class PaginaClientes : public QWidget
{
    Q_OBJECT
public:
    explicit PaginaClientes(QWidget *parent = nullptr);
    ~PaginaClientes() override;

    // The list read again (the window does it when the page is shown).
    void atualizar();

private:
    friend class TstVendaPaginas;

    Ui::PaginaClientes *ui;
    QSqlQueryModel *modelo;
};
