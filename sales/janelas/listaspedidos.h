// What the order lists of the sales window's pages share: the headers and hidden columns of
// QueryUtility::Pedidos::LerPedidos' lists, the lines of the clicked order, the order window and the
// tickets of the selected orders printed again.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QTableView>

class Login;
class QModelIndex;
class QSqlQueryModel;
class QWidget;
namespace Telegram {
class Bot;
}

namespace ListasPedidos {

// The lines of one order (QueryUtility::Itens::LerItensPedido) as the detail views show them.
void mostrarLinhas(const QSqlQueryModel *linhas, QTableView *vista);

// Queues the order ticket (kind 0, or the preparation tickets) of each order selected in the
// view to the printer ("name:host"; an empty name prints nothing); `colunaPedido` is the
// model's column of the order id. What was not queued is told in a box over `pai`.
void imprimirSelecionados(QWidget *pai, Login *conexao, const QString &impressora, const QSqlQueryModel *modelo,
                          int colunaPedido, const QTableView *vista, bool preparo);

// The headers LerPedidos' lists share, then the list's own.
void titulos(QSqlQueryModel *modelo, const QList<QPair<int, QString>> &extras);
// Each delegate once per view: the lists are refilled many times a day.
template <typename D, typename... A>
void delegado(QTableView *vista, int coluna, A... args)
{
    if (!qobject_cast<D *>(vista->itemDelegateForColumn(coluna)))
        vista->setItemDelegateForColumn(coluna, new D(vista, args...));
}

// The order window for the double-clicked order of a list, printing to those printers; true
// when it changed the order. Nothing selected is told in a box over `pai`.
bool abrirPedido(QWidget *pai, Login *conexao, Telegram::Bot *bot, QTableView *vista, const QModelIndex &index,
                 QSqlQueryModel *lista, const QString &impressora, const QString &impressora2);

} // namespace ListasPedidos
