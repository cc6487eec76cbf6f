/*
 * Bill arithmetic: a non-positive divisor or head count yields zero; a discount of 5 with a
 * voucher of 10 takes off 15.
 */
#include "orders/regrasconta.h"

Dinheiro taxaServico(Dinheiro somaItens, double divisor)
{
    return divisor > 0 ? somaItens.divididoPor(divisor) : Dinheiro();
}

Dinheiro couvert(int pessoas, Dinheiro porPessoa)
{
    return pessoas > 0 ? porPessoa.vezes(pessoas) : Dinheiro();
}

Dinheiro descontoComVoucher(Dinheiro desconto, Dinheiro voucher)
{
    return desconto >= voucher ? desconto : desconto + voucher;
}
