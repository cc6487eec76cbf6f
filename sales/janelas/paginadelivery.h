// The "Delivery/Retirada" page of the sales window: the orders of a period with the filters
// of status, cashier, rider and payment, their totals, the lines of the clicked order and the
// order window; sending the selected orders out with a rider or to the counter, and settling
// the cashier's dispatched orders. The page owns its period; the window sets it to today
// when it opens and reads it through inicio() and fim().
#pragma once

#include <QDateTime>
#include <QWidget>

class EscolhaImpressoras;
class Login;
class QModelIndex;
class QSqlQueryModel;
namespace Telegram {
class Bot;
}
namespace Ui {
class PaginaDelivery;
}

class PaginaDelivery : public QWidget
{
    Q_OBJECT
public:
    explicit PaginaDelivery(QWidget *parent = nullptr);
    ~PaginaDelivery() override;

    // What the page works with, lent by the window: the connection of the login (null: the
    // default one), the station's printer choices and the staff the window read
    // (LerUsuariosVenda's rows: the riders and their Telegram chats).
    void iniciar(Login *conexao, EscolhaImpressoras *impressoras, const QSqlQueryModel *usuarios);
    // Lent before exec(): the Telegram bot (may be null) and the platform store id's address.
    void setBot(Telegram::Bot *bot) { this->bot = bot; }
    void setLojaOnline(int *lojaOnline) { this->lojaOnline = lojaOnline; }

    // The filters' entries: the staff (from the lent rows) and one payment mode by its mask.
    void preencherFiltros();
    void acrescentarPagamento(const QString &nome, int mascara);
    // The colours the window gives its buttons and combos.
    void colorir();
    // Hides the list's totals (a restaurant's window shows none).
    void ocultarTotais();

    // The period listed, from today to the end of tomorrow after definirHoje().
    QDateTime inicio() const { return inicioBusca; }
    QDateTime fim() const { return fimBusca; }
    void definirHoje();

    // The list read again with the filters as they are.
    void atualizar();
    // The list let go: limparLista() only when it holds rows (the lists of other pages being
    // read), limpar() always (a page switch).
    void limparLista();
    void limpar();

signals:
    // Before the list is read: the day page lets its list go.
    void vaiLer();
    // The order window changed an order.
    void pedidoAlterado();

private slots:
    void on_pushButton_buscapedido_clicked();
    void on_comboBox_caixa_activated(int index);
    void on_comboBox_pagamento_activated(int index);
    void on_comboBox_filtroentregador_activated(int index);
    void on_comboBox_filtrostatus_activated(int index);
    void on_tableView_buscapedido_clicked(const QModelIndex &index);
    void on_tableView_buscapedido_doubleClicked(const QModelIndex &index);
    void on_pushButton_hoje_clicked();
    void on_pushButton_inicio_clicked();
    void on_pushButton_inicio_2_clicked();
    void on_comboBox_entregador_activated(int index);
    void on_pushButton_acertopedido_clicked();

private:
    friend class TstVenda;
    friend class TstVendaEntrega;
    friend class TstVendaListas;

    // The dispatch of the selected orders to the rider or counter chosen in the combo.
    void despachar();
    void mostrarPeriodo();

    Ui::PaginaDelivery *ui;
    Login *conexao = nullptr;
    EscolhaImpressoras *impressoras = nullptr;
    const QSqlQueryModel *modeloUsuarios = nullptr;
    Telegram::Bot *bot = nullptr;
    int *lojaOnline = nullptr;
    QSqlQueryModel *modeloPedidos;
    QSqlQueryModel *modeloDetalhePedido;
    int idPedidoBusca = 0;
    QDateTime inicioBusca;
    QDateTime fimBusca;
};
