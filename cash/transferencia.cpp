/*
 * Turns one payment into the change a rider carries and the value to collect.
 */
#include "cash/transferencia.h"

LinhaTransferencia transferenciaDoPagamento(Dinheiro valor, Dinheiro troco)
{
    LinhaTransferencia t;
    const Dinheiro mudanca = troco - valor;
    // Example: payment 30 with 50 handed over gives 20; paying exact gives 0.
    t.valor = mudanca > Dinheiro() ? mudanca : Dinheiro();
    t.total = valor;
    return t;
}
