// What a delivery rider carries for one payment of a dispatched order: the change handed
// over with it and the value to collect. The dispatch writes one transferencia row per
// payment from this; settling, cancelling or dispatching again deletes them.
#pragma once

struct LinhaTransferencia
{
    double valor = 0; // change: what the customer pays with, less the payment, when more
    double total = 0; // the payment's value, collected by the rider
};

// valor and troco of a formapagto row (troco is what the customer hands over).
LinhaTransferencia transferenciaDoPagamento(double valor, double troco);
