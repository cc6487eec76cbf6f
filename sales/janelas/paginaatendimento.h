// The "Atendimento" page of the sales window: where an order is entered. The attendance mode
// (counter, phone, table or tab, consignment, credit) with its customer panel, the catalogue
// grid and its filters, the flavours chosen, the cart and its totals, and the finish: the
// bill window, then the sale written by ServicoVenda from one EntradaVenda.
//
// The page owns the order being entered: its mode, customer and address, table, consigned
// order, the cart's figures, the bill window's figures and the sale's key with its
// uncertain-outcome state. The window reads them through atendimento(), the customer getters
// and the figures below, and hears what the page does through its signals.
//
// One class, several source files by concern: paginaatendimento.cpp (construction, the
// attendance modes and the customer panel, the windows its buttons open),
// paginaatendimento_cardapio.cpp (catalogue grid and search), paginaatendimento_carrinho.cpp
// (cart and totals), paginaatendimento_finalizar.cpp (finishing an order),
// paginaatendimento_regras.cpp (stock, free delivery, customer total, print routing).
#pragma once

#include "core/dinheiro.h"
#include "orders/carrinho.h"
#include "sales/regrasvenda.h"
#include "sales/servicovenda.h"

#include <QDateTime>
#include <QList>
#include <QModelIndexList>
#include <QStringList>
#include <QWidget>
#include <functional>

class EscolhaImpressoras;
class Login;
class QComboBox;
class QLabel;
class QLineEdit;
class QSortFilterProxyModel;
class QSqlQueryModel;
class QTableView;
class QTableWidget;
namespace Ui {
class PaginaAtendimento;
}

class PaginaAtendimento : public QWidget
{
    Q_OBJECT
public:
    explicit PaginaAtendimento(QWidget *parent = nullptr);
    ~PaginaAtendimento() override;

    // --- Set up by the window, in the order it opens ----------------------------------------
    // The connection of the login (null: the default one) and the station's printer choices,
    // which the sale prints to and whose coupon tick the page shows. Reads the free-delivery
    // promotion, the sections, the first section's catalogue and this station's leftover cart.
    void iniciar(Login *conexao, EscolhaImpressoras *impressoras);
    // The address of the program-wide platform store id (may be null).
    void setLojaOnline(int *lojaOnline);
    // Asked before a sale takes money: true once the cashier has an open shift.
    void setTurnoAberto(std::function<bool()> turnoAberto);
    // The category and size filters, read from the catalogue.
    void preencherFiltros();
    // The attendance modes this store and user have; the table mode follows the store's
    // number of tables (also when it changes while the window is open).
    void montarAtendimento();
    void mostrarAtendimentoMesa();
    // The restaurant's titles and the counter mode chosen.
    void completarLoja();
    // The mode the combo shows taken as the order's, its totals drawn, the search focused.
    void mostrarAtendimento();
    // Hidden where the shop gives no cashback.
    void ligarCashback(bool ligado);
    // The coupon tick as the SAT and the store's setting have it.
    void mostrarCupom();
    void colorir();

    // --- Driven by the window's poll ---------------------------------------------------------
    // The search text searched once it stayed the same for a moment.
    void buscarDigitado();
    // The platform's buttons as the poll finds the services.
    void habilitarAtivarItens(bool habilitado);
    void habilitarPedidoOnline(bool habilitado);
    void sinalizarPedidoOnline(const QString &estilo);

    // --- The order, read by the window and the other pages ----------------------------------
    int atendimento() const { return tipoAtendimento; }
    int cliente() const { return idCliente; }
    int endereco() const { return idEndereco; }
    int consignado() const { return idConsignado; }
    Dinheiro valorItens() const { return subtotal; }
    Dinheiro valorTotal() const { return total; }
    Dinheiro promocaoCarrinho() const { return descontoPromocao; }
    // The customer (and address) or consigned order chosen on the consignment page.
    void escolherCliente(int idCliente, int idEndereco);
    void escolherConsignado(int idPedido);
    // Back to the counter, as a page switch does.
    void atenderNoBalcao();

    // --- Catalogue grid ----------------------------------------------------------------------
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
    void entregaGratis();
    Dinheiro TotalPedidosCliente(int idCliente);
    bool MenusSemImpressao(QString &menus);

    // --- Finishing an order --------------------------------------------------------------
    // The sale as the page has it: its widgets read, the bill window's figures and payments,
    // the station's printers and the store's rules. The cart and the sale's key are each
    // try's own and are left to FinalizarVenda.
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
    // After a sale is stored: the page ready for the next one.
    void prontaParaNovaVenda();

signals:
    // An entry is going into the cart, or the online items change: the window lets its
    // order lists go.
    void listasParaLimpar();
    // The online-order queue was shown: confirmed orders belong to today's list.
    void pedidosOnlineVistos();
    // A sale was stored with this attendance mode.
    void vendaGravada(int atendimento);
    // A credit sale asks for its payment book.
    void carneParaImprimir(int idPedido);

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
    void on_checkBox_imprimircupom_clicked();

    // Attendance and the windows of the customer panel.
    void on_comboBox_atendimento_activated(int index);
    void on_pushButton_alterarcadastro_clicked();
    void on_pushButton_historico_clicked();
    void on_pushButton_cashback_clicked();
    void on_pushButton_vendascliente_clicked();
    void on_pushButton_atendonline_clicked();
    void on_pushButton_ativar_clicked();

    // Finishing.
    void on_pushButton_finalizarcompra_2_clicked();

private:
    friend class TstVenda;
    friend class TstVendaFinalizar;
    friend class TstVendaPaginas;
    friend class BenchFinalizar;

    // Catalogue search with the current section, filter text, size and category.
    void buscaCardapio();
    // Reads the cart again and redraws it with its totals.
    void atualizaCarrinho();
    // Back to the counter after a mode that found no customer or table.
    void voltaBalcao();
    void limpaSabores();
    // The online-order queue; "Pedido Online" opens it (no control of this name).
    void on_pushButton_ifood_clicked();

    Ui::PaginaAtendimento *ui;

    // Context, lent by the window.
    Login *conexao = nullptr;
    EscolhaImpressoras *impressoras = nullptr;
    int *lojaOnline = nullptr;
    std::function<bool()> turnoAbertoParaVenda;
    int atendimentoAnterior = -1;
    bool cashbackLigado = false;
    // The poll's search: the text as last seen, the one searched and the polls it stayed.
    QString textoBusca;
    QString textoPesquisado;
    int ticksBusca = 0;

    // Query models.
    QSqlQueryModel *modeloMenu;
    QSqlQueryModel *modeloCardapio;
    QSortFilterProxyModel *proxyCardapio;
    QSqlQueryModel *modeloAdicionais;
    QSqlQueryModel *modeloSelecao;
    QSqlQueryModel *modeloCliente;
    QSqlQueryModel *modeloEndereco;
    QSqlQueryModel *modeloCarrinho;
    QSqlQueryModel *modeloTipos;

    // Order entry and bill.
    int opcoesMenu = 0;
    QList<int> escolhasIds;
    QStringList escolhasNomes;
    int idCliente = 0;
    int idEndereco = 0;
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
    QString cpf;
    QDateTime dataParcela;
    // From the bill window: the instalments' values (adding up to the sale), the voucher it
    // used (marked used with the order) and the cashback it applied.
    QList<Dinheiro> valoresParcelas;
    int idVoucher = 0;
    bool descontoDeCupom = false;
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
};
