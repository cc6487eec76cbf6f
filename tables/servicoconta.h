// Closing a bill and paying debts, without a window: a table's bill (closed, paid in part,
// left on a customer's open account, or printed), a consigned order settled with its
// instalment plan, booklet instalments and open-account orders paid. Each write takes the
// bill as the window charged it, reads the figures the window showed again under their
// lock in its own unit of work, and writes nothing when they changed or another station
// got there first. It shows nothing: the result says what happened and what to tell.
//
// The query layer's statements run on the program's default connection; the connection
// given must be that one.
#pragma once

#include "core/dinheiro.h"
#include "data/qu_parcelas.h"
#include "tables/calculoconta.h"
#include "tables/conferenciaconta.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>

class Transacao;

enum class StatusConta {
    Gravado,       // written and committed
    Recusado,      // the input cannot be written (the message says why); nothing written
    MesaFechada,   // the table was closed meanwhile; nothing written
    Mudou,         // what the window showed changed meanwhile; nothing written
    Acertado,      // settled at another station meanwhile; nothing written
    CashbackGasto, // the customers' cashback went to another bill; nothing written
    Falhou,        // a statement or the commit failed; nothing written
    JaGravado,     // an earlier try with the same key committed; nothing written again
};

// The customers' cashback of a bill: the settings as the store keeps them (tag texts), who
// shares it, and what the bill spends of it.
struct CashbackConta
{
    QString ligado;     // "1": cashback on
    QString dias;       // days a credit stays usable
    int percentual = 0; // of the bill's value, credited
    QList<int> clientes;
    Dinheiro aplicado; // spent on this bill
};

// A consigned order's instalment plan.
struct PlanoConta
{
    int numParcelas = 1;
    bool comEntrada = true;
    Dinheiro entrada;      // the down payment, with comEntrada
    Dinheiro base;         // what the instalments share
    QDateTime dataBase;    // the order's moment: schedule B counts from it
    QDateTime dataParcela; // the first instalment after the down payment
};

struct EntradaConta
{
    TipoFechamento tipo = TipoFechamento::Mesa;
    int idPedido = 0;
    int idMesa = 0;
    int numMesa = 0; // the table's number; on the receipts of the other kinds, 1
    int idCliente = 0;
    int idEndereco = 0;

    // What the window showed, read again under the lock before anything is written.
    ContaMesaVista mesa;                // kind 0
    Dinheiro totalVisto, descontoVisto; // kind 1: the consigned order as listed
    QList<ParcelaVista> parcelas;       // kinds 2 and 6: the instalments as listed
    QList<int> pedidos;                 // kind 7: the open-account orders chosen
    Dinheiro devidoVisto;               // kind 7: what they owed together

    // The bill as the window charged it.
    Dinheiro valor;    // the order's value
    Dinheiro desconto; // taken off, the cashback applied included
    Dinheiro voucher;  // the voucher taken off
    Dinheiro servico;  // the service charge kept (kind 0), the service stored (kind 1)
    Dinheiro couvert;
    Dinheiro total;       // what is charged: the order's new total (kind 1), what is paid (7)
    double percMulta = 0; // kinds 2 and 6: the late fee, in percent of each instalment
    bool semTaxaServico = false;
    bool semCouvert = false;
    int modoPagto = 0;     // the payment code written
    int modoEscolhido = 0; // the payment combo's code
    int idBandeira = 0;
    Dinheiro entregue; // cash handed over, kinds 2 and 6
    QList<LinhaPagamento> pagamentos;
    CashbackConta cashback;
    // Where the discount and the voucher came from: a coupon's, the customer's own voucher.
    // Anything else typed at the bill may need a manager (descontoDigitado).
    bool descontoDeCupom = false;
    bool voucherDoCliente = false;
    PlanoConta plano; // kind 1

    QString impressora;  // the printer choice of the bill window ("name:host")
    bool gaveta = false; // that printer has a cash drawer
    QString loja;        // the store's name, on the open-account receipt
    QString documento;   // the CPF or CNPJ a printed bill keeps
    int idUsuario = 0;   // the cashier
    QString usuario;
    // Made by the window before the first try and kept until the outcome is known: a close,
    // a partial payment or an open account whose answer was lost is found by it at the next
    // press and not written again (the result says when: "Já gravado às 14:32."). Empty: no key.
    QString chave{};
};

struct ResultadoConta
{
    StatusConta status = StatusConta::Falhou;
    QString mensagem;            // what to tell the cashier; empty when written
    ContaMesaLida mesa;          // kind 0 changed: the bill as it is now
    FigurasPedido pedido;        // kind 1 changed: the order as it is now
    Dinheiro devidoAgora;        // kind 7 changed: what the orders owe now
    Dinheiro cashbackDisponivel; // cashback spent elsewhere: the credit left
    int modoPagto = 0;           // kind 1: the payment code written
    bool gravado() const { return status == StatusConta::Gravado; }
};

class ServicoConta
{
public:
    explicit ServicoConta(const QSqlDatabase &db);

    // How a unit is committed: Transacao::commit, unless a test puts another in its place
    // (a commit that fails, as when the connection drops at that moment) for as long as a
    // TrocaConfirmacao lives; it reaches the bill window's writes as well.
    using Confirmacao = std::function<bool(Transacao &)>;
    class TrocaConfirmacao
    {
    public:
        explicit TrocaConfirmacao(Confirmacao confirmar);
        ~TrocaConfirmacao();
        TrocaConfirmacao(const TrocaConfirmacao &) = delete;
        TrocaConfirmacao &operator=(const TrocaConfirmacao &) = delete;

    private:
        Confirmacao m_anterior;
    };

    // Closes the bill of its kind: a table (0), a consigned order (1), instalments (2, 6),
    // open-account orders (7). New orders (3 to 5) are the sales window's to write: nothing
    // is written and the result is Gravado.
    ResultadoConta fechar(const EntradaConta &e);
    // One payment (e.pagamentos) into a table's open bill, below what it still owes (e.total).
    ResultadoConta pagamentoParcial(const EntradaConta &e);
    // A table's bill left on the customer's open account: the order finished on payment
    // code 64, the table closed and its number free again.
    ResultadoConta contaAberto(const EntradaConta &e);
    // What a printed table bill keeps: the CPF, the figures charged, the table blocked, the
    // cashback and the print job. Another kind keeps only the CPF.
    ResultadoConta imprimirConta(const EntradaConta &e);

    // A discount or voucher typed at a bill or a sale, where the store asks a manager for it
    // (config 22), needs Acao::ConcederDesconto: empty when it may, else the refusal to show
    // under the title "Conceder Desconto".
    static QString recusaDesconto(bool digitado);
    // A bill left on a customer's open account, where the store asks a manager for it
    // (config 49), needs Acao::ContaEmAbertoComSenha: empty when it may, else the refusal.
    static QString recusaContaEmAberto();

    // Spends the cashback the bill applied and credits what it earned, inside the caller's
    // unit. False when a statement failed or the credit was spent meanwhile (*faltou).
    static bool creditarCashback(const QSqlDatabase &db, int idPedido, Dinheiro valor, const CashbackConta &cashback,
                                 bool *faltou);

private:
    ResultadoConta fecharMesa(const EntradaConta &e);
    ResultadoConta fecharConsignado(const EntradaConta &e);
    ResultadoConta pagarParcelas(const EntradaConta &e);
    ResultadoConta pagarContasAberto(const EntradaConta &e);
    bool confirmar(Transacao &t);
    // Runs the write under the input's key: an earlier try found answers JaGravado; the key
    // is stored in the unit's commit (confirmar).
    template <typename Unidade>
    ResultadoConta comChave(const EntradaConta &e, const char *tipo, bool comDesconto, Unidade &&unidade);

    QSqlDatabase m_db;
    // The key of the write running, stored by confirmar with the order's id.
    QString m_chave, m_tipoChave;
    int m_idChave = 0;
    bool m_incerta = false; // its commit was sent without an answer
};

// One instalment of a plan as it is written.
struct ParcelaPlano
{
    int numero = 0;
    Dinheiro valor;
    qint64 vencimento = 0;
    int pago = 0;
    int modo = 0;
};
// Schedule A (paid now in cash, card or split) or B (any other code): the first part paid
// with a down payment, the others due month after month.
QList<ParcelaPlano> cronograma(bool esquemaA, const QList<Dinheiro> &valores, bool comEntrada, int modoPagto,
                               const QDateTime &agora, const QDateTime &dataBase, const QDateTime &dataParcela);

// The booklet text of an order's instalments, with the whole order number and "n/highest
// number": empty when none is still unpaid.
QString textoCarne(const QList<QueryUtility::Parcelas::ParcelaPedido> &parcelas, int idPedido, const QString &loja);
// The open-account payment receipt: five lines ending CR LF.
QByteArray reciboContaAberto(const QString &loja, Dinheiro valor, const QDate &dia);
