// The payment group of the CF-e sale document: one MP per payment mode of the order.
#pragma once

#include "core/dinheiro.h"

#include <QList>

// One payment row of an order with the SAT codes of its mode: what it paid of the order
// and what the customer handed over with it (0 when not recorded).
struct PagamentoPedidoCfe
{
    int codigo = 0;        // SAT payment code (01 cash, 03 credit card ...)
    int credenciadora = 0; // card company code, 0 for none
    Dinheiro valor;
    Dinheiro entregue;
};

struct MeioPagamentoCfe
{
    int codigo = 0;
    int credenciadora = 0;
    Dinheiro valor;
};

// The coupon's MP entries for `valorCupom` (the value the device computes from items and
// adjustment). Each mode declares what the customer handed over with it, so that the
// device's change (the sum of the entries less the coupon's value) is the change given.
// What the rows paid beyond the coupon (a service charge or a delivery fee the coupon
// does not carry) comes off the entries in proportion to each row's part; what no row
// paid (an instalment, a bill left open) is declared with the order's own mode. Modes
// with the same codes are one entry, in the order of their first row. Without rows:
// one entry of the order's mode for `semLinhas`.
QList<MeioPagamentoCfe> meiosPagamentoCfe(const QList<PagamentoPedidoCfe> &linhas, Dinheiro valorCupom,
                                          const PagamentoPedidoCfe &doPedido, Dinheiro semLinhas);
