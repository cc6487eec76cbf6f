// The payments of an order (formapagto): one row per part of the payment.
#pragma once

#include "core/dinheiro.h"

#include <QSqlDatabase>
#include <QVariantList>

class QSqlQueryModel;

namespace QueryUtility::Pagamentos {

// Writes one payment per list position, in one statement, leaving out the positions of
// R$ 0.00 (none left writes nothing and succeeds); lists of different lengths write
// nothing, and so does a failed insert.
bool GravaFormaPagto(int idPedido, const QVariantList &valor, const QVariantList &troco, const QVariantList &modo,
                     const QVariantList &idBandeira, const QVariantList &idCaixa, const QVariantList &data,
                     const QSqlDatabase &db = QSqlDatabase::database());
Dinheiro LerTotalPago(int idPedido);
// The cashier and the moment of the order's first payment row; false when it has none or
// the statement failed (*ok tells them apart).
bool LerCaixaPagamento(int idPedido, int *idCaixa, qint64 *data, bool *ok = nullptr);
// The order's payment rows in the order recorded. Columns: id_formapagto, valor, troco.
bool LerIdsFormaPagto(int idPedido, QSqlQueryModel *model);
// The rider's change transfer of a dispatched order (its first row): who recorded it, the
// rider and the moment. 1 found, 0 none, -1 failed statement.
int LerTransferenciaPedido(int idPedido, int *idCaixa, int *idEntrega, qint64 *horario);
bool GravarTransferenciaPedido(int idCaixa, int idEntrega, int idFormaPagto, int idPedido, Dinheiro valor,
                               Dinheiro total, qint64 horario);
void LerPagamentosPedido(int idPedido, QSqlQueryModel *model);
// Columns: modo_pagamento, nomebandeira, valor, troco, modopagto; in the order recorded.
bool LerFormaPagtoPedido(int idPedido, QSqlQueryModel *model);

} // namespace QueryUtility::Pagamentos
