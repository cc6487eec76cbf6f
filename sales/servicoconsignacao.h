// Goods of a consigned order given back or changed, without a window: the lines of an entry
// go (or get a new quantity), each puts the difference back in its own stock, and the order's
// total is written again from the lines it keeps (with nothing of value left the order goes
// with its lines), in one unit of work with the consigned orders locked first. The lines are
// read again under the lock: when the entry is no longer what the window showed, nothing is
// written.
//
// The query layer's statements run on the program's default connection; the connection
// given must be that one.
#pragma once

#include "core/dinheiro.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

class QAbstractItemModel;

namespace ServicoConsignacao {

// The customer's open consignment: the oldest of their consigned orders and its total;
// idPedido 0 when they have none.
struct Consignado
{
    int idPedido = 0;
    Dinheiro valor;
};
Consignado consignadoAberto(int idCliente);

// A line of a consigned order as the window showed it.
struct LinhaMostrada
{
    int idDetalhe = 0;
    int idPedido = 0;
    qint64 hora = 0; // the entry: a main item, its flavours and add-ons share the moment
    double qtde = 0;
};
// The row of an order-lines model (QueryUtility::Itens::LerItensPedido).
LinhaMostrada linhaMostrada(const QAbstractItemModel *linhas, int linha);

enum class Status {
    Gravado,
    Mudou, // another station changed the entry since it was shown: nothing written
    Falhou // a statement failed: nothing written
};

struct Resultado
{
    Status status = Status::Falhou;
    QString texto; // what to tell the staff; empty when written
};

// Every entry of the lines given leaves its order: `linhas` are all the lines of those
// entries as the window showed them. Each line's quantity goes back to its own stock.
Resultado devolver(const QSqlDatabase &db, const QList<LinhaMostrada> &linhas);

// The lines of one entry (as shown, all of them) get a new quantity and note; a quantity of
// 0 takes them out. Each gives back, or takes, the difference to its own stock.
Resultado alterar(const QSqlDatabase &db, const QList<LinhaMostrada> &linhas, double qtde, const QString &obs);

} // namespace ServicoConsignacao
