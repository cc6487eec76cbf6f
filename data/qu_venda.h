// The statements of a sale's finish that no other path shares: a batch added to a table's
// order or to a consigned order, the cart rows taken out, the voucher used, and the quantity promotion of an
// order's lines. They run inside the caller's unit, on its connection.
#pragma once

#include <QSqlDatabase>

#include "core/dinheiro.h"

#include <QList>
#include <QString>
#include <QVariantList>

// An order's lines summed per price: the price row, the quantity and a line price.
struct GrupoPreco
{
    int idPreco = 0;
    double quantidade = 0;
    Dinheiro preco;
};

namespace QueryUtility::Venda {

// The order of a table's row: true with *idPedido 0 when it has none yet; false when the
// statement failed.
bool LerPedidoMesa(int idMesa, int *idPedido, int *status, const QSqlDatabase &db = QSqlDatabase::database());
// Adds the batch to a table's order (its total grows by what is stored, so another
// station's batch is never lost) and gives the batch's time: `agora`, or one second past
// the order's last batch when that one is as late (two batches of one second would print
// as one). -1 when a statement failed.
qint64 AcrescentarPedidoMesa(int idPedido, Dinheiro valor, bool viagem, const QString &nomeMesa, qint64 agora,
                             const QSqlDatabase &db = QSqlDatabase::database());
// Adds the batch to a consigned order while it is still consigned (payment code 8): 1 added,
// 0 settled meanwhile, -1 the statement failed.
int AcrescentarConsignado(int idPedido, Dinheiro valor, const QSqlDatabase &db = QSqlDatabase::database());
// Deletes the cart rows; the number deleted, -1 when the statement failed.
int ApagarLinhasCarrinho(const QVariantList &idsCart, const QSqlDatabase &db = QSqlDatabase::database());
// Marks the customer's voucher used now; false when it was used already, is gone or the
// statement failed.
bool UsarVoucher(int idVoucher, const QSqlDatabase &db = QSqlDatabase::database());
// An order's lines summed per price row (for the quantity promotions); false on failure.
bool LerGruposPreco(int idPedido, QList<GrupoPreco> *grupos, const QSqlDatabase &db = QSqlDatabase::database());
// The order's promotion voucher made `voucher`: the discount, which includes the voucher,
// loses the old one and takes the new one.
bool GravarVoucherPromocao(int idPedido, Dinheiro voucher, const QSqlDatabase &db = QSqlDatabase::database());

} // namespace QueryUtility::Venda
