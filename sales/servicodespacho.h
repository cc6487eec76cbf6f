// Orders sent out from the delivery list, with a rider or to the counter: each order's
// status, rider, moment and fee, and the rider's change for each of its payments, in one
// unit of work. What decides whether an order goes (its stage, who holds it, its key, its
// fee) is read again under its lock, so a list left open on one station never undoes what
// another did meanwhile. Nothing is shown or sent out here: the result says what happened,
// and the caller tells the rider, iFood and the platform of what went.
#pragma once

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

namespace ServicoDespacho {

struct Entrada
{
    QList<int> pedidos;   // as chosen, each once
    QString entregador;   // the rider's name, or "Balcão"
    int idEntregador = 0; // 0 for the counter
    qint64 horario = 0;   // the moment, epoch seconds
    int idCaixa = 0;      // the cashier dispatching
    QString userCaixa;
};

enum class Status {
    Gravado,    // stored (some orders may have been left out: see deixados)
    ParaBalcao, // an order already handed to the counter was sent to a rider; nothing written
    Falhou,     // a statement or the commit failed, or no order could go; nothing written
};

struct Resultado
{
    Status status = Status::Falhou;
    QList<int> despachados;                  // the orders that went, in the order given
    QList<QPair<QString, QString>> deixados; // title and text for each order left out
};

Resultado despachar(const QSqlDatabase &db, const Entrada &e);

// The records the dispatch writes, inside the caller's unit, from parallel lists. The
// status of each order (one entry per order, the first list's length counts): false with
// an audit line at the first failed update, false with nothing to write. The rider's change
// transfers (one entry per payment): nothing to write succeeds, lists of different lengths
// are refused untouched.
bool GravarStatusPedido(const QVariantList &ids, const QVariantList &status, const QVariantList &entregadores,
                        const QVariantList &horarios, const QVariantList &taxas, const QVariantList &idsEntregador,
                        const QVariantList &idsCaixa, const QVariantList &caixas, const QVariantList &enderecos);
bool GravaTransf(const QVariantList &idsPagto, const QVariantList &idsEntregador, const QVariantList &idsCaixa,
                 const QVariantList &idsPedido, const QVariantList &valores, const QVariantList &totais,
                 const QVariantList &horarios);

} // namespace ServicoDespacho
