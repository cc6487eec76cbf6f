// An order's moves through its stages without a window: out for delivery, settled at the
// till after delivery, cancelled; its payments changed, and an item given back. Each move
// runs in one unit of work and changes an order only from the stage it was listed in, so a
// list left open on one station never undoes what another station did meanwhile. Nothing is
// shown here: the result says what happened.
#pragma once

#include "core/dinheiro.h"
#include "core/integracoes.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

enum class StatusPedidos {
    Gravado,     // committed (some orders may have moved elsewhere meanwhile: see alterados)
    JaCancelado, // the order was already cancelled; nothing written
    Mudou,       // the figure the window showed changed at another station meanwhile; nothing written
    Falhou,      // a statement or the commit failed; nothing written
    Recusado,    // the logged-in user may not do it (erro says why); nothing written
};

struct ResultadoPedidos
{
    StatusPedidos status = StatusPedidos::Falhou;
    int alterados = 0;     // orders moved
    QList<int> feitos;     // the orders moved, in the order given
    QStringList entregues; // the platform ids of the orders settled, for its delivery notice
    int ultimo = 0;        // the last order the unit reached
    QString erro;          // the driver's text of what failed
    Dinheiro agora;        // Mudou: the figure as it is now
    // A write under a key: an earlier press stored it (mensagem "Já gravado às 14:32.", status
    // Gravado), or this try's answer was lost (incerta, mensagem says it may be stored).
    bool jaGravado = false;
    bool incerta = false;
    QString mensagem;
    bool gravado() const { return status == StatusPedidos::Gravado; }
};

// A ready order sent out, with the rider's fee it pays.
struct Despacho
{
    int idPedido = 0;
    Dinheiro entrega;
};

// An order's payments replaced by a split of one of its figures, as the window showed it.
struct TrocaPagamento
{
    enum Base {
        AoPagar, // what the order comes to: lines, delivery and service less the discount
        Pago,    // what its payment rows add up to
    };
    int idPedido = 0;
    Base base = AoPagar;
    Dinheiro visto; // the figure split, as the window showed it
    PagamentoDividido pagamento;
};

// An item the customer gave back: recorded as an order of its own and put back in stock.
struct ItemDevolvido
{
    int idCardapio = 0;
    int idPreco = 0;
    int quantidade = 0;
    QString usuario;
    int idUsuario = 0;
    QString estacao; // the station's nickname
    qint64 momento = 0;
    // Made before the first try and kept while the outcome is unknown: a return whose answer
    // was lost is not stored (nor its stock put back) again.
    QString chave{};
};

class ServicoPedidos
{
public:
    // Sends ready orders out with the rider (or the counter) at the moment; an order no
    // longer ready is left as it is and not counted.
    static ResultadoPedidos despachar(const QSqlDatabase &db, const QList<Despacho> &pedidos, const QString &entregador,
                                      qint64 momento);
    // Moves the orders still at stage `de` to `para`, all in one unit; an order moved
    // elsewhere meanwhile is left as it is and not counted. `cozinha`: the cook an order sent
    // to the kitchen is given.
    static ResultadoPedidos mover(const QSqlDatabase &db, const QList<int> &pedidos, int de, int para,
                                  const QString &cozinha = QString());
    // Takes an order out of the kitchen: ready (alterados 1), or left as it is when it is no
    // longer in the kitchen (alterados 0). A table's order also records that the kitchen has
    // made every batch sent so far, so that the kitchen screen shows only later batches.
    static ResultadoPedidos pronto(const QSqlDatabase &db, int idPedido);
    // Finishes the chosen orders that are still open (taken or out for delivery) and held by
    // the cashier: their change transfers go and the cashier closes them. `abertos` maps the
    // open orders the window listed to their platform id. All or none; a failure is written
    // to the audit trail.
    static ResultadoPedidos acertar(const QSqlDatabase &db, const QList<int> &escolhidos,
                                    const QHash<int, QString> &abertos, int idCaixa, const QString &userCaixa);
    // Cancels an order with its payments, transfers and instalments, recording who approved.
    // A failure is written to the audit trail.
    // Who may: Acao::CancelarPedido, by role or by a manager's password given at this login.
    static ResultadoPedidos cancelar(const QSqlDatabase &db, int idPedido, const QString &aprovador, int idAprovador);
    // The order's payments become the split's, read under its lock: a cancelled order keeps
    // none (JaCancelado), and a split of a figure that changed meanwhile is not written
    // (Mudou, with the figure now). A missing order fails.
    static ResultadoPedidos alterarPagamento(const QSqlDatabase &db, const TrocaPagamento &t);
    // A finished order "Devolução" with the item's line, and its stock put back.
    static ResultadoPedidos devolver(const QSqlDatabase &db, const ItemDevolvido &d);
};
