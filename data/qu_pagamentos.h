// The payments of an order (formapagto): one row per part of the payment.
#pragma once

#include <QVariantList>

class QSqlQueryModel;

namespace QueryUtility {

// Writes one payment per list position; lists of different lengths write nothing.
// Stops at the first failure; the caller's transaction undoes the rest.
bool GravaFormaPagto(int idPedido, const QVariantList &valor, const QVariantList &troco,
                     const QVariantList &modo, const QVariantList &idBandeira,
                     const QVariantList &idCaixa, const QVariantList &data);
double LerTotalPago(int idPedido);
void LerPagamentosPedido(int idPedido, QSqlQueryModel *model);
// Columns: modo_pagamento, nomebandeira, valor, troco, modopagto; in the order recorded.
bool LerFormaPagtoPedido(int idPedido, QSqlQueryModel *model);

} // namespace QueryUtility
