// The customers who share an order's cashback, chosen at this station: for the counter or
// delivery order being entered (order 0) or for a table's open order.
#pragma once

#include <QDialog>

class Login;
class QSqlQueryModel;
namespace Ui {
class Cashback;
}

class Cashback : public QDialog
{
    Q_OBJECT
public:
    explicit Cashback(QWidget *parent = nullptr);
    ~Cashback() override;

    // The opener's connection holder, the order (0: the sale being entered) and the table
    // number (0: counter or delivery); call before exec().
    void setModo(Login *login, int idPedido, int mesa);

public slots:
    // Columns: Nome, Fone, Celular, id_cliente; at most 200, by name.
    void procurarCliente(const QString &texto, QSqlQueryModel *modelo);
    // A customer chosen again for the same order stays chosen once.
    bool inserirCliente(int idCliente, int idPedido);
    bool inserirCliente(int idCliente);
    // Columns: idClienteCash, Nome.
    void lerSelecionados(int idPedido, QSqlQueryModel *modelo);
    bool deletarSelecionado(int idClienteCash);
    void mostrarSelecao();

private slots:
    void on_pushButton_pesquisar_clicked();
    void on_tableView_clientes_doubleClicked(const QModelIndex &index);
    void on_tableView_selecao_doubleClicked(const QModelIndex &index);
    void on_pushButton_cadastrar_clicked();

private:
    void erroGravacao();

    Ui::Cashback *ui;
    Login *m_login = nullptr;
    int m_idPedido = 0;
    int m_mesa = 0;
    QSqlQueryModel *m_clientes = nullptr;
    QSqlQueryModel *m_selecao = nullptr;
};
