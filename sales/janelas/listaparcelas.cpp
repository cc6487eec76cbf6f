#include "sales/janelas/listaparcelas.h"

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
    if (!m || m->rowCount() == 0)
        return;
    const QModelIndexList selecao = vista->selectionModel()->selectedIndexes();
    if (selecao.size() != 1) {
        QMessageBox::critical(pai, titulo, QStringLiteral("Favor Selecionar um Pedido!"));
        return;
    }
    const int idPedido = m->index(selecao.first().row(), ColPedido).data().toInt();
    QSqlQueryModel pedido;
    QueryUtility::Pedidos::LerPedido(idPedido, &pedido);
    const QString texto = descricaoPedido(idPedido, pedido.index(0, 4).data().toString(),
                                          pedido.index(0, 18).data().toString(), pedido.index(0, 21).data().toString(),
                                          pedido.index(0, 8).data().toLongLong(), false);
    QMessageBox::information(pai, QStringLiteral("Venda"), texto);
}

} // namespace ListaParcelas
