// The sales window: where orders are entered for counter, delivery, table and tab,
// consignment and credit, and the cashier's desk for the rest of the day's work (order
// lists, tables, instalments, open accounts, control panel).
//
// One class, several source files by concern: venda.cpp (construction and lifetime),
// venda_poll.cpp (the 100 ms poll and the stop), venda_servicos.cpp (the iFood catalogue
// check and the cashier's shift), venda_impressoras.cpp (who chooses printers, the sale's
// printing notice), venda_paginas.cpp (page switch). Other concerns add their own
// venda_<concern>.cpp. The "Atendimento", "Delivery/Retirada", "Diários", "Mesas",
// "Consignação", "Crediário", "Pagamento", "Clientes", "Abertos" and "Painel de Controle"
// pages are classes of their own (paginaatendimento.h, paginadelivery.h, paginadiarios.h,
// paginamesas.h, paginaconsignacao.h, paginacrediario.h, paginapagamentos.h,
// paginaclientes.h, paginaabertos.h, paginapainel.h) placed in the tab widget by the form;
// the printer choices the pages share are escolhaimpressoras.h, and what the order lists
// share (their headers, an order's lines, the order window, the selected orders' tickets
// printed again) listaspedidos.h.
//
// The order-entry page owns the order being entered (mode, customer, table, consigned order,
// cart, the bill's figures and the sale's key): the window sets it up as it opens, asks it for
// the shift before a sale takes money, drives its search from the poll, sends it back to the
// counter on a page switch and reads the customer and consigned order it hands the
// consignment page; it hears from the page when the order lists are to be let go, when the
// online queue was shown (today's list), a sale stored (the printing notice) and a payment
// book to print (the credit page). The consignment page tells the order-entry page the
// customer and consigned order it chose. The control panel works with what it is lent (the
// login's connection, the bot, the printer choices, the platform store id) and shows the
// station's printer choices; it tells the window when "Fechar Sistema" is pressed (the poll
// stops the program), when another user logged in and when the store's settings were closed,
// and the poll writes its alarms and switches through it. The tables page works on its own
// with the login's connection: the window reads it when its tab is shown and lets its lists
// go on a page switch. The delivery page owns its period and the day page the day it lists:
// the window sets both to today when it opens (the day again after the online-order queue),
// lends the delivery page the staff it read for its filters and the dispatch, and has the
// day's list read again when the order window changed an order of either list.
#pragma once

#include "sales/janelas/escolhaimpressoras.h"

#include <QDateTime>
#include <QDialog>
#include <functional>

class Login;
class QLabel;
class QMessageBox;
class QSqlQuery;
class QSqlQueryModel;
class QSystemTrayIcon;
class QTimer;
namespace Telegram {
class Bot;
}
namespace Ui {
class Venda;
}

class Venda : public QDialog
{
    Q_OBJECT
public:
    explicit Venda(Login *conexao, QWidget *parent = nullptr);
    ~Venda() override;

    // Lent by the opener before exec(): the Telegram bot (may be null) and the address of
    // the program-wide platform store id.
    void setBot(Telegram::Bot *bot);
    void setConexao(int *lojaOnline);

    // What ends the program after "Fechar Sistema" (QCoreApplication::quit); tests replace
    // it, and an empty function restores it.
    static void setSaidaPrograma(std::function<void()> saida);

    // --- Panel ---------------------------------------------------------------------------
    void habilitaImpressoras();
    void checarItensIfood(bool *pendente);
    void LimparListasPedidos();

public slots:
    void SearchItem();

protected:
    void showEvent(QShowEvent *evento) override;

private slots:
    // Pages.
    void on_tabWidget_2_tabBarClicked(int index);

private:
    bool avisarPapel = false; // the role notice, once the window first shows
    friend class TstVenda;
    friend class TstVendaFinalizar;
    friend class TstVendaEntrega;
    friend class TstVendaListas;
    friend class TstVendaPaginas;
    friend class BenchFinalizar;
    friend struct AcessoTesteVenda;

    // After a finished sale: says once per opening when its tickets reached no printer.
    void avisaImpressaoDaVenda(int atendimento);
    // The status line under the tabs: a printer that does not print, or jobs waiting for
    // a print run this station does not have yet.
    void mostraEstadoImpressao();

    // "Fechar Sistema" on the panel: asked once; the poll stops the program.
    void pedirFechamento();
    // A cashier's takings count from the opening of their shift: at a cashier's login no
    // money is taken before one is open. Asks to open it; true once one is open.
    bool turnoAbertoParaVenda();

    // Construction, in the order the window is built.
    void verificaDefinicaoMesas();
    void preencheCombosUsuarios();
    void preencheFiltros();
    void verificaSat();
    void montaAtendimento();
    // "Mesa" and the tables page follow the store's number of tables, also when the store
    // settings change it while the window is open.
    void mostraAtendimentoMesa();
    void completaLoja();
    void verificaImpressoras();
    void coresFixas();

    // Refreshes the list of a page when it is shown.
    void atualizaPagina(int pagina);

    Ui::Venda *ui;

    // Context and services.
    Login *conexao = nullptr;
    Telegram::Bot *bot = nullptr;
    int *lojaOnline = nullptr;
    QSystemTrayIcon *trayIcon = nullptr;
    QTimer *timer = nullptr;
    QMessageBox *msgFechamento = nullptr;
    int estadoFechamento = 0;
    QDateTime horaFechamento;
    QDateTime aberturaTela;
    bool plataformaPronta = false;
    bool checarIfoodPendente = true;
    QString checarItensIfoodTag;
    int ultimoMinuto = -1;
    bool avisoImpressaoDado = false;
    bool itensSatConsultados = false;

    // Query models and query objects.
    QSqlQuery *querySelecao = nullptr;
    QSqlQuery *queryAuxiliar = nullptr;
    // Columns: 0 id_usuario, 1 username, 2 nome, 3 tipo, 4 email (the Telegram chat id).
    QSqlQueryModel *modeloUsuarios = nullptr;
    QSqlQueryModel *modeloModosPagamento = nullptr;
    QSqlQueryModel *modeloPagtoData = nullptr;
    QSqlQueryModel *modeloAuxiliar = nullptr;
    QSqlQueryModel *modeloLoja = nullptr;

    // The station's printer for each kind of ticket and the coupon tick, lent to the pages
    // that print and to the control panel, where they are chosen.
    EscolhaImpressoras impressoras;
};
