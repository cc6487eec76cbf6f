// What a delivery rider carries for one payment of a dispatched order: the change handed
// over with it and the value to collect. The dispatch writes one transferencia row per
// payment from this; settling, cancelling or dispatching again deletes them.
#pragma once

#include "core/dinheiro.h"

struct LinhaTransferencia
{
    Dinheiro valor; // change: what the customer pays with, less the payment, when more
    Dinheiro total; // the payment's value, collected by the rider
};

// valor and troco of a formapagto row (troco is what the customer hands over).
LinhaTransferencia transferenciaDoPagamento(Dinheiro valor, Dinheiro troco);
