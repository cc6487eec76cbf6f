// Finishing a sale without a window: the cart becomes one order with its lines, payments,
// instalments, stock, cashback, voucher and print jobs, in one unit of work. It asks and
// shows nothing and calls no device: the result says what was written and what to tell;
// the fiscal coupon, the print server's notice and the booklet come after, from the caller.
//
// The query layer's statements run on the program's default connection; the connection
// given must be that one.
#pragma once

#include "core/dinheiro.h"
#include "cash/pagamentos.h"
#include "catalogue/precosabores.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QAbstractItemModel;

enum class TipoAtendimento { Telefone = 0, Balcao = 1, Mesa = 2, Consignacao = 3, Crediario = 4 };

// One stored cart row, as the sale writes it.
struct ItemCarrinho
{
    int idCart = 0;
    int idCardapio = 0;
    int tipoMenu = 0;
    qint64 hora = 0; // the entry moment: the flavours of one item share it
    double qtde = 0;
    QString nome;
    QString obs;
    Dinheiro preco;
};
// The rows of a cart model as QueryUtility::Itens::LerCart reads it, by column name.
QList<ItemCarrinho> itensCarrinho(const QAbstractItemModel *modelo);

struct EntradaVenda
{
    TipoAtendimento atendimento = TipoAtendimento::Balcao;
    QList<ItemCarrinho> carrinho;

    // The customer and where the order goes.
    int idCliente = 0;
    int idEndereco = 0;
    QString documento;     // CPF or CNPJ
    bool viagem = false;   // packed to take away
    bool retirada = false; // a phone order fetched at the counter
    QString obsFinal;
    // A table's batch: the table's row (0: look it up by number), its number, the people.
    int idMesa = 0;
    int numMesa = 0;
    int pessoas = 0;
    QString nomeMesa;
    int idConsignado = 0; // a batch added to this consigned order

    // The figures of the window.
    Dinheiro valorItens; // the cart's value
    Dinheiro total;      // what the sale comes to (the cashback's base)
    Dinheiro taxaEntrega;
    Dinheiro descontoEntrega; // the fee waived
    Dinheiro desconto;
    Dinheiro voucher;
    Dinheiro promocao;         // the cart's promotion sum
    Dinheiro pago;             // handed over
    int idVoucher = 0;         // the customer's voucher the bill used
    Dinheiro cashbackAplicado; // the credit the bill took off
    // The discount or voucher came from a coupon the bill accepted, not typed: where the
    // store asks a manager for a discount (config 22), one typed needs Acao::ConcederDesconto.
    bool descontoDeCupom = false;

    // The payment as the bill window charged it.
    int modoPagto = 1;
    QList<LinhaPagamento> pagamentos;
    bool contaAberto = false; // left on the customer's open account
    int numParcelas = 1;
    bool comEntrada = false;
    Dinheiro entrada;
    QList<Dinheiro> valoresParcelas; // the bill window's plan; empty: the same rule here
    QDateTime primeiroVencimento;

    // Printing: the printers chosen ("name:host"), the drawer, the copies.
    QString impressora;
    QString impressora2;
    bool gaveta = false;
    int vias = 1;
    bool sat = false; // the station issues fiscal coupons

    // Who sells, where, and the store's rules.
    QString usuario;
    int idUsuario = 0;
    bool caixa = false; // the user is a cashier
    QString estacao;    // the station's nickname
    bool controleIngredientes = false;
    RegraSabores regraDosSabores = RegraSabores::MaiorValor; // the price of an item of several flavours
    int esperaEntrega = 0;                                   // minutes
    int esperaBalcao = 0;

    // The sale's key, kept by every try until its outcome is known; `incerta`: an earlier
    // try's commit got no answer, so the key is looked up before anything is written.
    QString chave;
    bool incerta = false;
};

enum class StatusVenda {
    Gravada,            // written and committed
    JaGravada,          // an earlier try of this sale committed; nothing written again
    SemEndereco,        // a delivery without an address; nothing written
    SemModoPagamento,   // nothing written
    EntradaSemParcelas, // a credit sale with a down payment in one instalment; nothing written
    Recusada,           // refused, the messages say why; nothing written
    Falhou,             // a statement or the commit failed; nothing kept (see `incerta`)
};

// A message box to show: its title and text.
struct AvisoVenda
{
    QString titulo;
    QString texto;
};

struct ResultadoVenda
{
    StatusVenda status = StatusVenda::Falhou;
    int idPedido = 0;
    QList<AvisoVenda> avisos;   // what to tell, in order
    bool carrinhoMudou = false; // the stored cart is not the one given: read it again
    // After a failed commit: the sale may be stored; its key tells before any rewrite.
    bool incerta = false;
    // What the caller does once the sale is stored.
    bool emitirCupom = false;
    bool imprimirCarne = false;
    QStringList avisarImpressoras; // the print server of each of these is told
    bool gravada() const { return status == StatusVenda::Gravada || status == StatusVenda::JaGravada; }
};

// Why the sale's figures cannot be stored (a quantity of zero or less, a negative or
// non-finite price or amount), in the words staff read; empty when they can.
QString recusaFiguras(const EntradaVenda &e);

class ServicoVenda
{
public:
    explicit ServicoVenda(const QSqlDatabase &db);

    ResultadoVenda finalizar(const EntradaVenda &e);

    // Tests: called with the name of each step ("transacao", "pedido", "linhas",
    // "commit"); an empty function removes it.
    static void setObservador(std::function<void(const QString &passo)> observador);

private:
    // The steps of a sale's one unit of work, in the order they write.
    struct Venda;
    static std::optional<ResultadoVenda> recusaDaEntrada(const EntradaVenda &e);
    bool conferirTentativaAnterior(Venda &v);
    bool gravarPedido(Venda &v);
    bool acrescentarMesa(Venda &v);
    bool gravarChave(Venda &v);
    bool usarVoucherECashback(Venda &v);
    bool gravarLinhas(Venda &v);
    bool baixarEstoque(Venda &v);
    bool gravarParcelas(Venda &v);
    bool gravarPagamentos(Venda &v);
    bool apagarCarrinho(Venda &v);
    bool enfileirarImpressoes(Venda &v);
    bool aplicarPromocaoDaMesa(Venda &v);
    static ResultadoVenda concluida(Venda &v);
    // A step that stops the sale: why, in the result; always false.
    bool falhou(Venda &v, const char *onde) const;
    static bool recusou(Venda &v, const QString &titulo, const QString &texto);
    static bool jaGravada(Venda &v, int idPedido);

    QSqlDatabase m_db;
};

// Puts the quantity-promotion discount of an order's lines into its voucher (and its
// discount, which includes the voucher); an order no promotion applies to is left as it
// is. False when a statement failed. Inside the caller's unit.
bool aplicarPromocaoQuantidade(int idPedido, const QSqlDatabase &db = QSqlDatabase::database());
