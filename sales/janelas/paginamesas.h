// The "Mesas" page of the sales window: the open tables, the lines of the chosen one,
// reopening a printed bill, deleting a table with its order, closing its bill, its cashback,
// the changes of its lines (with the record of each change) and of one comanda, and the
// windows that change where a party or its lines are ("Mudar Mesa", "Mover Item"), each
// reading the page again afterwards.
#pragma once

#include "core/dinheiro.h"

#include <QWidget>

class Login;
class QModelIndex;
class QSqlQueryModel;
namespace Ui {
class PaginaMesas;
}

class PaginaMesas : public QWidget
{
    Q_OBJECT
public:
    explicit PaginaMesas(QWidget *parent = nullptr);
    ~PaginaMesas() override;

    // The connection of the login (null: the default one), lent by the window.
    void iniciar(Login *conexao);
    // The open tables read again, their lines let go (the window does it when the page is
    // shown).
    void atualizar();
    // The lists let go (the window does it when its pages are switched).
    void limpar();

    // Deletes a table with its order and lines and frees its number, unless money was
    // already received for it; false when refused or a statement failed.
    bool ApagarMesa(int numMesa, int idMesa, int idPedido);
    // The order's total made what its lines are worth, both read under the order's lock in
    // one unit (a batch of another station is never undone); `linhas` gets the lines as
    // read. True when the table list showed another figure (to the cent): it is stale.
    bool AtualizarTotalPedido(Dinheiro totalMostrado, int idPedido, QSqlQueryModel *linhas);

private slots:
    void on_pushButton_lermesas_clicked();
    void on_tableView_mesas_clicked(const QModelIndex &index);
    void on_tableView_mesas_doubleClicked(const QModelIndex &index);
    void on_pushButton_reabrirMesa_clicked();
    void on_pushButton_apagarMesa_clicked();
    void on_pushButton_cashbackMesa_clicked();
    void on_tableWidget_mesadetalhe_clicked(const QModelIndex &index);
    void on_tableWidget_mesadetalhe_doubleClicked(const QModelIndex &index);
    void on_pushButton_comanda_clicked();
    // The windows that change a party's table and move lines between tables.
    void on_pushButton_mudarmesa_clicked();
    void on_pushButton_moveitem_clicked();

private:
    friend class TstVendaPaginas;

    // Table detail: its lines read and drawn again; the chosen table locked and still open
    // with its order (its number given back); the order's total and promotion rewritten.
    void redesenhaMesa();
    bool travaMesaEscolhida(int *numMesa);
    bool regravaPedidoMesa();
    // The row of the one table cell selected in the table list; -1 unless exactly one.
    int linhaMesaEscolhida() const;

    Ui::PaginaMesas *ui;
    Login *conexao = nullptr;
    QSqlQueryModel *modeloMesas;
    // The lines of the chosen table's order.
    QSqlQueryModel *modeloAuxiliar;
    int idMesaSelecionada = 0;
    int idPedidoMesa = 0;
    int linhaMesa = 0;
    qint64 comandaSelecionada = 0;
};
