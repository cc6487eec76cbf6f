// What the online-order queue's window tests share: the orders of pedidosfila.h, and a
// row clicked in the window.
#pragma once

#include "pedidosfila.h"
#include "platform/online/janelas/pedidoonline.h"
#include "support/widgets.h"

#include <QItemSelectionModel>
#include <QSqlQueryModel>
#include <QTableView>

namespace Fila {

inline QTableView *lista(PedidoOnline &w)
{
    return filho<QTableView>(&w, "tableView_incoming");
}

inline int linhaDoPedido(PedidoOnline &w, int id)
{
    const QAbstractItemModel *m = lista(w)->model();
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, 0).data().toInt() == id)
            return r;
    return -1;
}

// A click on the order's row, as the user does it: one cell selected, then clicked.
inline bool clicar(PedidoOnline &w, int id, int coluna = 2)
{
    const int r = linhaDoPedido(w, id);
    if (r < 0)
        return false;
    QTableView *v = lista(w);
    const QModelIndex i = v->model()->index(r, coluna);
    v->selectionModel()->select(i, QItemSelectionModel::ClearAndSelect);
    emit v->clicked(i);
    return w.pedidoSelecionado() == id;
}

} // namespace Fila
