// The "Mesas" page of the sales window: the open tables, the lines of the chosen one,
// reopening a printed bill, deleting a table with its order, closing its bill, its cashback,
// the changes of its lines (with the record of each change) and of one comanda, and the
// windows that change where a party or its lines are ("Mudar Mesa", "Mover Item"), each
// reading the page again afterwards.
#pragma once

#include "core/dinheiro.h"
#include "core/repeticao.h"

#include <QWidget>
#include <functional>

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

    // The order's total made what its lines are worth (ServicoMesas::totalPelasLinhas);
    // `linhas` gets the lines as read; a failure is told. True when the table list showed
    // another figure (to the cent): it is stale.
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

    // Table detail: its lines read and drawn again.
    void redesenhaMesa();
    // The sale's quantity promotion, for the service's rewrites of an order.
    static std::function<bool(int)> promocao();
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
    ChaveDoFormulario chaveLinha; // a line's change, by the line
};
