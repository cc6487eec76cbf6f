// "Bloqueio de Clientes": the customers and the blocked customers that match one search
// text, side by side. Anyone who opens it blocks a customer with a reason; unblocking asks
// for an ADMIN or GERENTE (their login or their password).
//
// Opened by the customer window: construct, setCliente(login, search text), setModal(true),
// exec(). Nothing is read back.
#pragma once

#include <QDialog>
#include <QModelIndex>
#include <QString>

class Login;
class QSortFilterProxyModel;
class QSqlQueryModel;
namespace Ui {
class BloqueioClientes;
}

class BloqueioClientes : public QDialog
{
    Q_OBJECT
public:
    explicit BloqueioClientes(QWidget *parent = nullptr);
    ~BloqueioClientes() override;

    void setCliente(Login *login, const QString &procura);

private slots:
    void on_pushButton_buscar_clicked();
    void on_tableView_usuarios_doubleClicked(const QModelIndex &index);
    // Writes the block; false when the statement failed.
    bool bloquearCliente(int idCliente, int idUsuario, const QString &motivo);
    void on_pushButton_bloquear_clicked();
    void on_tableView_bloqueados_doubleClicked(const QModelIndex &index);

private:
    Ui::BloqueioClientes *ui;
    Login *contexto = nullptr;
    QSqlQueryModel *modelClientes = nullptr;
    QSqlQueryModel *modelBloqueados = nullptr;
    QSortFilterProxyModel *proxy = nullptr;
    QString procura;
    int idSelecionado = 0;
};
