/*
 * Keeps the one process-wide session; abrirSessao replaces it whole.
 */
#include "core/sessao.h"

namespace {
Sessao g_sessao;
}

const Sessao &sessao()
{
    return g_sessao;
}

void abrirSessao(const Sessao &s)
{
    g_sessao = s;
}
