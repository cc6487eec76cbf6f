/*
 * Cashback credit is a percentage of the sale, clamped at zero.
 */
#include "loyalty/regracashback.h"

Dinheiro creditoCashback(Dinheiro valorVenda, int percentual)
{
    const Dinheiro credito = valorVenda.percentual(percentual);
    return credito > Dinheiro() ? credito : Dinheiro();
}
