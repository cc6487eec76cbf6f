/*
 * Both helpers work on bit 0x4 of configLoja. abrirEntrega sets or clears only that bit, according
 * to porBairro, while abrirBancoPorBairro overwrites the whole value with 0x4 once the final
 * schema has been built, and then sets the session type to 1.
 */
#include "janelaentrega.h"
#include "bancoteste.h"

#include "core/globais.h"
#include "core/configuracoes.h"
#include "data/qu_config.h"
#include "delivery/janelas/entrega.h"
#include "support/sessaoteste.h"

std::unique_ptr<Entrega> abrirEntrega(bool porBairro, const QString &baseCep)
{
    configuracoes().configLoja = porBairro ? (configuracoes().configLoja | 0x4) : (configuracoes().configLoja & ~0x4);
    if (!baseCep.isEmpty())
        QueryUtility::Config::GravarConfig(TagConfig::BaseCep, baseCep);
    auto e = std::make_unique<Entrega>();
    e->iniciar(nullptr);
    return e;
}

bool abrirBancoPorBairro(BancoTeste &banco)
{
    if (!banco.criar(BancoTeste::Esquema::Final, true))
        return false;
    configuracoes().configLoja = 0x4;
    alterarSessao([&](Sessao &s) { s.tipo = 1; });
    return true;
}
