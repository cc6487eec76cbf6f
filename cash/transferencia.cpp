#include "cash/transferencia.h"
#include "core/dinheiro.h"

#include "core/texto.h"

LinhaTransferencia transferenciaDoPagamento(double valor, double troco)
{
    LinhaTransferencia t;
    const double mudanca = Dinheiro::reais(troco - valor).emReais();
    t.valor = mudanca > 0 ? mudanca : 0.0;
    t.total = Dinheiro::reais(valor).emReais();
    return t;
}
