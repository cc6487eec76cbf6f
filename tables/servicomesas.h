// The tables' writes without a window: a party moved to a free table, two tables joined,
// a table deleted, its order's lines and total written again, a table's name, the waiters'
// pay. Each runs in one unit of work (or inside the caller's, where said) and reads again
// under its locks what it depends on; nothing is shown here.
#pragma once

#include "core/dinheiro.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>

class QAbstractItemModel;
class QSqlQueryModel;

enum class StatusNomeMesa {
    Gravado,
    NomeEmUso, // another table has that name; nothing written
    Falhou,    // a statement or the commit failed; nothing written
};

// A waiter's pay since the cash register's opening.
struct PagamentoGarcom
{
    int idGarcom = 0;
    Dinheiro valor;
    int idCaixa = 0;
    QString userCaixa;
    qint64 abertura = 0; // the opening, epoch seconds
    int taxaCartao = 0;  // percent taken off the service of card payments
    QString impressora;  // where the receipt goes
    qint64 momento = 0;  // the receipt's moment
};

enum class StatusPagtoGarcom {
    Gravado,
    AcimaDoRestante, // more than is left of the day's service, as read under the lock
    NaoGravado,      // no waiter, nothing to pay, already paid since the opening, or a failure
};

struct ResultadoPagtoGarcom
{
    StatusPagtoGarcom status = StatusPagtoGarcom::NaoGravado;
    int id = 0; // the payment's id when written
};

enum class StatusPedidoMesa {
    Gravado, // written, or nothing to write: the figures held
    Mudou,   // what the page showed is no longer so (each function says what then)
    Falhou,  // a statement or the commit failed; nothing written
};

struct ResultadoPedidoMesa
{
    StatusPedidoMesa status = StatusPedidoMesa::Falhou;
    bool conflito = false; // the last try still met another station's unit
    Dinheiro total;        // totalPelasLinhas: what the order's lines are worth
    int numMesa = 0;       // alterarLinha: the table's number, read under its lock
    QString recusa;        // the logged-in user may not (core/permissoes.h); nothing written
    // A keyed change: an earlier try with the same key committed (status Gravado, nothing
    // written again, mensagem "Já gravado às 14:32."), or the commit was sent and not
    // answered (incerta, mensagem says so).
    bool jaGravado = false;
    bool incerta = false;
    QString mensagem;
    // What the staff reads when nothing was written: the refusal, the conflict's or the lost
    // answer's words, or `outro`.
    QString texto(const QString &outro) const;
};

// A table of the open-tables list as the page showed it.
struct MesaMostrada
{
    int idMesa = 0;
    int numMesa = 0;
    int idPedido = 0;
};

// A line of a table's order changed from the tables page.
struct AlteracaoLinhaMesa
{
    int idMesa = 0;   // the table chosen
    int idPedido = 0; // its order as the page showed it
    int linha = 0;    // the row of the order's lines (QueryUtility::Itens::LerItensPedido) changed
    double qtde = 0;  // the new quantity; 0 takes the line out
    QString obs;
    // Made by the window before the first try and kept until the outcome is known: a change
    // whose answer was lost is not recorded twice. Empty: no key.
    QString chave{};
};

// One side of a move of lines between two open tables.
struct LadoMovimento
{
    int idMesa = 0;
    int numMesa = 0;
    int idPedido = 0; // the order as the window showed it
};

enum class StatusMovimento {
    Movido,
    Dissolvido, // the origin was left worth nothing: it went into the destination
    Recusado,   // either table is no longer open with its order, or is closing; nothing written
    Nada,       // none of the lines is the origin's any more; nothing written
    Falhou,     // a statement or the commit failed; nothing written
};

// apagar, alterarLinha and alterarNaComanda are Acao::AlterarMesa, or AlterarMesaComSenha
// where the store asks a manager for them (config 48): refused, nothing is written and
// `recusa` says why.
class ServicoMesas
{
public:
    // The party of an open table moves to a free one with its order, opening time and
    // guests, and the old number is free again. False (nothing written) when the old table
    // is no longer open with that order or the new one is no longer free.
    static bool mudar(const QSqlDatabase &db, int idMesaVelha, int numMesaVelha, int idMesaNova,
                      const QString &mesaNova);
    // One open table's order, guests and advances go to another, and the first is free
    // again; the order's total is what its lines now come to. False (nothing written) when
    // either is no longer open with its order, or is blocked.
    static bool juntar(const QSqlDatabase &db, int idMesaFechar, int pedidoFechar, int idMesaReceber,
                       int pedidoReceber);
    // The table goes with its order and the order's lines, and its number is free again.
    // Mudou (nothing deleted) when money was received on it (partial payments, advances),
    // counted under the table's lock.
    static ResultadoPedidoMesa apagar(const QSqlDatabase &db, const MesaMostrada &mesa);
    // The order's total written again from its lines, read under the order's lock into
    // `linhas` (QueryUtility::Itens::LerItensPedido). Mudou when they are not worth `totalMostrado`:
    // the page's list is stale (the order holds the lines' value all the same).
    static ResultadoPedidoMesa totalPelasLinhas(const QSqlDatabase &db, int idPedido, Dinheiro totalMostrado,
                                                QSqlQueryModel *linhas);

    // The quantity promotion computed again for an order, inside the caller's unit: the
    // sale's rule, handed in by the caller (none: no promotion).
    using Promocao = std::function<bool(int idPedido)>;
    // The change of one line (a main line takes its flavours and add-ons along), its change
    // record and the order's new value and promotion in one unit; `linhas` holds the order's
    // lines as the page showed them and, when written, as they are now. Mudou (nothing
    // written) when the table is no longer open with that order.
    static ResultadoPedidoMesa alterarLinha(const QSqlDatabase &db, const AlteracaoLinhaMesa &a, QSqlQueryModel *linhas,
                                            const Promocao &promocao);
    // The order's value and promotion written again from its lines (read into `linhas`),
    // whatever a window changed on them; Mudou as alterarLinha.
    static ResultadoPedidoMesa regravar(const QSqlDatabase &db, int idMesa, int idPedido, QSqlQueryModel *linhas,
                                        const Promocao &promocao);
    // Lines of one open table's order move to another's (`ids`, or every line when `todos`):
    // both tables locked and read again, only lines still the origin's move, both totals
    // written from the stored lines; an origin left worth nothing goes into the destination
    // with its payments and advances, and its number is free again. `linhasOrg` and
    // `linhasDest` hold both orders' lines as the unit left them.
    static StatusMovimento moverLinhas(const QSqlDatabase &db, const LadoMovimento &org, const LadoMovimento &dest,
                                       const QList<int> &ids, bool todos, QSqlQueryModel *linhasOrg,
                                       QSqlQueryModel *linhasDest);
    // The bill of an open table queued on the printer of `impressora` and the table blocked
    // for the closing, together (a bill that could not be queued leaves the table open).
    static ResultadoPedidoMesa imprimirConta(const QSqlDatabase &db, int idMesa, int numMesa, int idPedido,
                                             const QString &impressora);
    // A line of a tab changed from the tab's window, with its change record (read from the
    // line as `linhas` holds it): a main line takes the new quantity and remark with its
    // flavours and add-ons; any other line is taken out (`qtde` 0).
    static ResultadoPedidoMesa alterarNaComanda(const QSqlDatabase &db, QSqlQueryModel *linhas, int linha, double qtde,
                                                const QString &obs, const QString &chave = QString());

    // Renames a table (online orders find it by that name, so it is one table's only).
    static StatusNomeMesa nomear(const QSqlDatabase &db, int idDefMesa, const QString &nome, const QString &apelido);

    // The service share of the payments (rows of QueryUtility::Mesas::LerServicoGarcons: 1 payment
    // code, 2 order total, 3 service charge, 4 payment value), the fee taken off card payments;
    // the shares are summed whole and the sum rounded to the cent once.
    static Dinheiro totalServico(const QAbstractItemModel *servico, int taxaCartao);
    // Once per opening and never above what is left, also with two stations paying at once:
    // inside the caller's unit, the waiters' rows held while it checks and writes. The new
    // payment's id, 0 when nothing was written (*acima: more than is left).
    static int gravarPagamento(const PagamentoGarcom &p, bool *acima);
    // The payment and its receipt in one unit.
    static ResultadoPagtoGarcom pagarGarcom(const QSqlDatabase &db, const PagamentoGarcom &p);

    // The free tables made again as new (QueryUtility::Mesas::RenovarMesasLivres), in one unit: the
    // sales window at its opening and the tables window's clean-up of the phones' map.
    static bool renovarLivres();
    // A table printed and blocked opened again for more lines: unblocked, without the
    // service charge and couvert the print kept.
    static bool reabrir(int idMesa);
    // The guests of an open table; a number below zero is refused.
    static bool gravarPessoas(int idMesa, int pessoas);
    // A name for every table number that has none yet (QueryUtility::Mesas::CompletarDefinicoesMesas):
    // rows written, -1 on failure.
    static int completarDefinicoes(int quantidade);
};
