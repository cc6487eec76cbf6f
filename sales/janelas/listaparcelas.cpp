/*
 * Shows the description of the order behind the one selected instalment, read from that order's
 * stored data.
 */
#include "sales/janelas/listaparcelas.h"

#include "data/qu_parcelas.h"
#include "data/qu_pedidos.h"
#include "orders/descricaopedido.h"

#include <QItemSelectionModel>
#include <QMessageBox>
#include <QSqlQueryModel>
#include <QTableView>

namespace ListaParcelas {

void mostrarPedido(QWidget *pai, const QTableView *vista, const QString &titulo)
{
    const auto *m = qobject_cast<const QSqlQueryModel *>(vista->model());
    // With no query model or an empty list, nothing happens and no box is shown.
    if (!m || m->rowCount() == 0)
        return;
    const QModelIndexList selecao = vista->selectionModel()->selectedIndexes();
    // selectedIndexes counts cells, so two cells of the same row also ask for a single selection.
    if (selecao.size() != 1) {
        QMessageBox::critical(pai, titulo, QStringLiteral("Favor Selecionar um Pedido!"));
        return;
    }
    const int idPedido = m->index(selecao.first().row(), ColunaParcela::Pedido).data().toInt();
    QSqlQueryModel pedido;
    QueryUtility::Pedidos::LerPedido(idPedido, &pedido);
    // The order is read as row 0 of its own query. An id that is not found gives empty fields.
    const auto campo = [&](int c) { return pedido.index(0, c).data(); };
    const QString texto = descricaoPedido(
        idPedido, campo(ColunaUmPedido::UserEntrega).toString(), campo(ColunaUmPedido::Nickname).toString(),
        campo(ColunaUmPedido::ObsFinal).toString(), campo(ColunaUmPedido::Horario).toLongLong(), false);
    QMessageBox::information(pai, QStringLiteral("Venda"), texto);
}

} // namespace ListaParcelas
