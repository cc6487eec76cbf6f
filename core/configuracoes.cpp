#include "core/configuracoes.h"

#include <limits>

Configuracoes &configuracoes()
{
    static Configuracoes c;
    return c;
}

int Configuracoes::primeiraComanda() const
{
    return primeiraComandaDe(baseComanda, qtdeComanda);
}

int primeiraComandaDe(int base, int quantidade)
{
    return quantidade > 0 ? base : std::numeric_limits<int>::max();
}
