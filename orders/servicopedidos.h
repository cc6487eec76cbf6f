// An order's moves through its stages without a window: out for delivery, settled at the
// till after delivery, cancelled. Each move runs in one unit of work and changes an order
// only from the stage it was listed in, so a list left open on one station never undoes
// what another station did meanwhile. Nothing is shown here: the result says what happened.
#pragma once

#include "core/dinheiro.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

enum class StatusPedidos {
    Gravado,     // committed (some orders may have moved elsewhere meanwhile: see alterados)
    JaCancelado, // the order was already cancelled; nothing written
    Falhou,      // a statement or the commit failed; nothing written
};

struct ResultadoPedidos
{
    StatusPedidos status = StatusPedidos::Falhou;
    int alterados = 0;     // orders moved
    QList<int> feitos;     // the orders moved, in the order given
    QStringList entregues; // the platform ids of the orders settled, for its delivery notice
    int ultimo = 0;        // the last order the unit reached
    QString erro;          // the driver's text of what failed
    bool gravado() const { return status == StatusPedidos::Gravado; }
};

// A ready order sent out, with the rider's fee it pays.
struct Despacho
{
    int idPedido = 0;
    Dinheiro entrega;
};

class ServicoPedidos
{
public:
    // Sends ready orders out with the rider (or the counter) at the moment; an order no
    // longer ready is left as it is and not counted.
    static ResultadoPedidos despachar(const QSqlDatabase &db, const QList<Despacho> &pedidos, const QString &entregador,
                                      qint64 momento);
    // Finishes the chosen orders that are still open (taken or out for delivery) and held by
    // the cashier: their change transfers go and the cashier closes them. `abertos` maps the
    // open orders the window listed to their platform id. All or none; a failure is written
    // to the audit trail.
    static ResultadoPedidos acertar(const QSqlDatabase &db, const QList<int> &escolhidos,
                                    const QHash<int, QString> &abertos, int idCaixa, const QString &userCaixa);
    // Cancels an order with its payments, transfers and instalments, recording who approved.
    // A failure is written to the audit trail.
    static ResultadoPedidos cancelar(const QSqlDatabase &db, int idPedido, const QString &aprovador, int idAprovador);
};
