// The cashback a sale earns. Both ways of closing a sale (the sales window's finish and the
// bill window) credit it through this one function, so the same sale always earns the same.
#pragma once

#include "core/dinheiro.h"

// The store's percentage of the sale's value, rounded to the cent half away from zero
// (3 % of 9.50 is 0.29). Never below 0: a refund or a negative setting earns nothing.
Dinheiro creditoCashback(Dinheiro valorVenda, int percentual);
