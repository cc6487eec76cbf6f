// The charges a table's bill adds to what was eaten (the service fee and the artistic cover
// charge) and what its discount takes off. The bill window, the printed bill and the order
// windows all ask these, so what the customer reads is what the cashier charges.
#pragma once

#include "core/dinheiro.h"

// The service fee on the items' sum. The store's figure divides the sum: 10 charges 10 %,
// 8 charges 12.5 %; 0 or less charges nothing. Rounded to the cent, half away from zero.
Dinheiro taxaServico(Dinheiro somaItens, double divisor);

// The cover charge: the price per person times the people at the table; none for no one.
Dinheiro couvert(int pessoas, Dinheiro porPessoa);

// What an order's stored discount and voucher take off it: the stored discount holds the
// voucher; a voucher stored alone (a discount below it) is taken off besides.
Dinheiro descontoComVoucher(Dinheiro desconto, Dinheiro voucher);
