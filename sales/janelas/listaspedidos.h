// What the order lists of the sales window's pages share: the lines of the clicked order and
// the tickets of the selected orders printed again.
#pragma once

#include <QString>

class Login;
class QSqlQueryModel;
class QTableView;
class QWidget;

namespace ListasPedidos {

// The lines of one order (QueryUtility::LerItensPedido) as the detail views show them.
void mostrarLinhas(const QSqlQueryModel *linhas, QTableView *vista);

// Queues the order ticket (kind 0, or the preparation tickets) of each order selected in the
// view to the printer ("name:host"; an empty name prints nothing); column 0 of the model is
// the order id. What was not queued is told in a box over `pai`.
void imprimirSelecionados(QWidget *pai, Login *conexao, const QString &impressora, const QSqlQueryModel *modelo,
                          const QTableView *vista, bool preparo);

} // namespace ListasPedidos
