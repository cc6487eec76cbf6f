/*
 * Holds the one Integracoes, built with every function empty on first use.
 */
#include "core/integracoes.h"

Integracoes &Integracoes::instancia()
{
    static Integracoes i;
    return i;
}
