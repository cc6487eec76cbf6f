#include "cash/transferencia.h"

#include "core/texto.h"

LinhaTransferencia transferenciaDoPagamento(double valor, double troco)
{
    LinhaTransferencia t;
    const double mudanca = arredondaCentavo(troco - valor);
    t.valor = mudanca > 0 ? mudanca : 0.0;
    t.total = arredondaCentavo(valor);
    return t;
}
