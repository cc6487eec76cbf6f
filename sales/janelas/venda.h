// The sales window: where orders are entered for counter, delivery, table and tab,
// consignment and credit, and the cashier's desk for the rest of the day's work (order
// lists, tables, instalments, open accounts, control panel).
//
// One class, several source files by concern: venda.cpp (construction and lifetime),
// venda_cardapio.cpp (catalogue grid), venda_carrinho.cpp (cart and totals),
// venda_atendimento.cpp (attendance modes and customer panel), venda_regras.cpp (stock, free
// delivery, customer total, print routing), venda_poll.cpp (the 100 ms poll and the stop),
// venda_servicos.cpp (the iFood catalogue check and the cashier's shift), venda_impressoras.cpp
// (who chooses printers, the sale's printing notice), venda_paginas.cpp (page switch and the
// order page's buttons that open other windows). Other concerns add their own
// venda_<concern>.cpp. The "Delivery/Retirada", "Diários", "Mesas", "Consignação", "Crediário",
// "Pagamento", "Clientes", "Abertos" and "Painel de Controle" pages are classes of their own
// (paginadelivery.h, paginadiarios.h, paginamesas.h, paginaconsignacao.h, paginacrediario.h,
// paginapagamentos.h, paginaclientes.h, paginaabertos.h, paginapainel.h) placed in the tab
// widget by the form; the printer choices the pages share are escolhaimpressoras.h, and what
// the order lists share (their headers, an order's lines, the order window, the selected
// orders' tickets printed again) listaspedidos.h. The consignment page tells the window the
// customer and consigned order it chose, and is given the sale's when it is shown. The tables
// page works on its own with the login's connection: the window reads it when its tab is shown
// and lets its lists go on a page switch. The control panel works with what it is lent (the
// login's connection, the bot, the printer choices, the platform store id) and shows the
// station's printer choices; it tells the window when "Fechar Sistema" is pressed (the poll
// stops the program), when another user logged in and when the store's settings were closed,
// and the poll writes its alarms and switches through it. The delivery page owns its period and
// the day page the day it lists: the window sets both to today when it opens (the day again
// after the online-order queue), lends the delivery page the staff it read for its filters and
// the dispatch, and has the day's list read again when the order window changed an order of
// either list.
#pragma once

#include "sales/servicovenda.h"
#include "core/dinheiro.h"
#include "sales/regrasvenda.h"
#include "sales/janelas/escolhaimpressoras.h"

#include <QDate>
#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QModelIndexList>
#include <QStringList>
#include <QVariantList>
#include <functional>

class Login;
class QComboBox;
class QLabel;
class QLineEdit;
class QMessageBox;
class QSortFilterProxyModel;
class QSqlQuery;
class QSqlQueryModel;
class QSystemTrayIcon;
class QTableView;
class QTableWidget;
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

    // --- Catalogue grid ------------------------------------------------------------------
    int ProcuraCardapio(QTableView *tabela, QComboBox *menu, QComboBox *tipo, QComboBox *tamanho, QLineEdit *filtro,
                        QLabel *rotulo);
    void AtualizaCardapio(QSqlQueryModel *modelo, QTableView *tabela);

    // --- Cart ----------------------------------------------------------------------------
    void AtualizaCarrinho(QSqlQueryModel *modelo, QTableWidget *tabela);
    void SomaCarrinho();
    void cart_apagaitem(const QModelIndexList &indices);
    // modo 0: a double click in the grid; 1: the insert button with the flavours so far.
    void InserirItens(int atendimento, int modo, int maxSabores, QTableView *cardapio, QTableWidget *carrinho,
                      QLabel *rotuloTotal, QLabel *rotuloEntrega, QLabel *rotuloValor);
    void ApagaItemCarrinho(int atendimento, QTableWidget *carrinho, QLabel *rotuloTotal, QLabel *rotuloEntrega,
                           QLabel *rotuloValor);
    void LimpaCarrinho(int atendimento, QTableWidget *carrinho, QLabel *rotuloTotal, QLabel *rotuloEntrega,
                       QLabel *rotuloValor);
    void AtualizaTotal(int atendimento, QLabel *rotuloTotal, QLabel *rotuloEntrega, QLabel *rotuloValor);
    void LimparValores(int atendimento, QLabel *rotuloValor, QLabel *rotuloTotal, QLabel *rotuloEntrega,
                       QLineEdit *obsFinal);

    // --- Attendance and customer panel ---------------------------------------------------
    void LerFichaCliente(int atendimento);
    void SetarTabDefault(int = -1);
    void MostrarCliente(int idCliente, QSqlQueryModel *modelo);
    void MostrarEndereco(int idEndereco, QSqlQueryModel *modelo, Dinheiro taxa);
    void AtualizaUltimosPedidos(int);

    // --- Rules ---------------------------------------------------------------------------
    // Moves the stock of a price up (soma != 0) or down, never below 0; true when the price
    // keeps no stock.
    bool ControlarEstoqueItens(int idPreco, double quantidade, int soma);
    void entregaGratis();
    Dinheiro TotalPedidosCliente(int idCliente);
    bool MenusSemImpressao(QString &menus);

    // --- Panel ---------------------------------------------------------------------------
    void habilitaImpressoras();
    void checarItensIfood(bool *pendente);
    void LimparListasPedidos();

    // --- Finishing an order --------------------------------------------------------------
    // The sale as the window has it: its widgets read, the bill window's figures and
    // payments, the station's printers and the store's rules. The cart and the sale's key
    // are each try's own and are left to FinalizarVenda.
    EntradaVenda entradaDaVenda() const;
    // Hands the sale to ServicoVenda, which writes the order in one transaction, then issues
    // the coupon and shows what it said: 0 written, 1 delivery without an address, 2 no
    // payment mode, 3 a statement failed and nothing was kept (the caller may try again),
    // 4 refused and the user already told (stock, ingredients, a table closed meanwhile,
    // voucher used, coupon, printer), 5 credit sale with a down payment in one instalment.
    // The finish's key (chaveVenda) makes a try that committed unrepeatable.
    int FinalizarVenda(EntradaVenda e);
    // Puts the quantity-promotion discount of an order's lines into its voucher (and its
    // discount, which includes the voucher); an order no promotion applies to is left as it
    // is. False when a statement failed.
    bool AtualizaVoucherPromocao(int idPedido);
    // Tests: called with the name of each step of FinalizarVenda ("transacao", "pedido",
    // "linhas", "commit"); an empty function removes it.
    static void setObservadorFinalizar(std::function<void(const QString &passo)> observador);
    // After an unknown outcome: the order stored under the sale's key (the key is then
    // done with), 0 when none (known not stored), -1 when it still cannot be told.
    int resolverVendaIncerta();
    // The sale is stored: the cart and the figures as the database now has them.
    void carrinhoGravado(int atendimento);
    // After a sale is stored: the window ready for the next one.
    void prontaParaNovaVenda();


    // Read by tests and by the other pages of the window.
    int atendimento() const { return tipoAtendimento; }
    Dinheiro valorItens() const { return subtotal; }
    Dinheiro valorTotal() const { return total; }
    Dinheiro promocaoCarrinho() const { return descontoPromocao; }

public slots:
    void SearchItem();

private slots:
    // Catalogue grid.
    void on_comboBox_menu_2_activated(const QString &texto);
    void on_comboBox_tipo_2_activated(const QString &texto);
    void on_comboBox_tamanho_2_activated(const QString &texto);
    void on_pushButton_inserir_2_clicked();

    // Cart.
    void on_tableView_cardapio_2_doubleClicked(const QModelIndex &index);
    void on_pushButton_inseriritem_2_clicked();
    void on_pushButton_apagar_2_clicked();
    void on_tableWidget_carrinho_2_doubleClicked(const QModelIndex &index);
    void on_pushButton_apagaritemcarrinho_2_clicked();
    void on_pushButton_limparcarrinho_2_clicked();
    void on_checkBox_retirarBalcao_clicked();

    // Attendance.
    void on_comboBox_atendimento_activated(int index);
    void on_pushButton_alterarcadastro_clicked();

    // The coupon of the sale.
    void on_checkBox_imprimircupom_clicked();

    // Pages and the windows opened from them.
    void on_tabWidget_2_tabBarClicked(int index);
    void on_pushButton_atendonline_clicked();
    void on_pushButton_cashback_clicked();
    void on_pushButton_ativar_clicked();
    void on_pushButton_vendascliente_clicked();
    void on_pushButton_historico_clicked();

    // Finishing.
    void on_pushButton_finalizarcompra_2_clicked();


private:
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

    // Catalogue search with the current section, filter text, size and category.
    void buscaCardapio();
    // Reads the cart again and redraws it with its totals.
    void atualizaCarrinho();
    // Refreshes the list of a page when it is shown.
    void atualizaPagina(int pagina);
    // Back to the counter after a mode that found no customer or table.
    void voltaBalcao();
    void limpaSabores();
    // The online-order queue; "Pedido Online" opens it (no control of this name).
    void on_pushButton_ifood_clicked();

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
    QString textoBusca;
    QString textoPesquisado;
    int ticksBusca = 0;
    bool avisoImpressaoDado = false;
    bool itensSatConsultados = false;
    int atendimentoAnterior = -1;
    bool cashbackLigado = false;

    // Query models and query objects.
    QSqlQueryModel *modeloMenu = nullptr;
    QSqlQueryModel *modeloCardapio = nullptr;
    QSortFilterProxyModel *proxyCardapio = nullptr;
    QSqlQueryModel *modeloAdicionais = nullptr;
    QSqlQueryModel *modeloSelecao = nullptr;
    QSqlQuery *querySelecao = nullptr;
    QSqlQuery *queryAuxiliar = nullptr;
    QSqlQueryModel *modeloCliente = nullptr;
    QSqlQueryModel *modeloEndereco = nullptr;
    QSqlQueryModel *modeloCarrinho = nullptr;
    // Columns: 0 id_usuario, 1 username, 2 nome, 3 tipo, 4 email (the Telegram chat id).
    QSqlQueryModel *modeloUsuarios = nullptr;
    QSqlQueryModel *modeloModosPagamento = nullptr;
    QSqlQueryModel *modeloPagtoData = nullptr;
    QSqlQueryModel *modeloAuxiliar = nullptr;
    QSqlQueryModel *modeloTipos = nullptr;
    QSqlQueryModel *modeloLoja = nullptr;

    // Order entry and bill.
    int opcoesMenu = 0;
    int qtdeSelecionados = 0;
    QList<int> escolhasIds;
    QStringList escolhasNomes;
    int idCliente = 0;
    int idEndereco = 0;
    int idLinhaCarrinho = 0;
    int tipoAtendimento = 0;
    Dinheiro subtotal;
    Dinheiro taxaEntrega;
    Dinheiro taxaEntregaEndereco;
    Dinheiro entregaIsenta;
    Dinheiro total;
    Dinheiro valorMinimoEntregaGratis;
    bool entregaGratisLigada = false;
    PromocaoEntrega promocaoEntrega;
    Dinheiro descontoPromocao;
    Dinheiro desconto;
    Dinheiro valorPago;
    int idBandeira = 0;
    int numParcelas = 1;
    bool comEntrada = false;
    bool contaAberto = false;
    Dinheiro valorEntrada;
    int modoPagto = 1;
    QString nomeModoPagto;
    QString cpf;
    QDateTime dataParcela;
    // From the bill window: the instalments' values (adding up to the sale), the voucher it
    // used (marked used with the order) and the cashback it applied.
    QList<Dinheiro> valoresParcelas;
    int idVoucher = 0;
    Dinheiro cashbackAplicado;
    // The key of the cart's sale: kept across its tries and presses until that sale is known
    // to be stored or known not to be.
    QString chaveVenda;
    // A try's commit got no answer: whether the sale is stored is looked up by its key
    // before anything is written again.
    bool vendaIncerta = false;
    // The cart as the last try read it: the list's rows are gone with a session lost since,
    // and the next try sells the same cart.
    QList<ItemCarrinho> carrinhoDaTentativa;
    // The bill window's payment rows and the voucher it took off.
    QList<LinhaPagamento> pagamentosConta;
    Dinheiro voucherConta;
    int idMesa = 0;
    int numeroMesa = 0;
    int numPessoas = 0;
    QString nomeMesa;
    int idConsignado = 0;
    Dinheiro valorConsignado;

    // The station's printer for each kind of ticket and the coupon tick, lent to the pages
    // that print and to the control panel, where they are chosen.
    EscolhaImpressoras impressoras;
};
