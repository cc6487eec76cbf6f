// The select columns shared by the served-street statements of the query layer and of the
// customer window's street search.
#pragma once

#include "data/qu_cep.h"
#include "data/qu_interno.h"

namespace QueryUtility::Interno {

// The served street's own copy in entrega_ruas (the cepbr_ edition): its key and its postal
// code are the same number.
inline constexpr ColunaSelect COLUNAS_RUA_SERVIDA_COPIA[] = {
    {ColunaRuaServida::Tipo, "tipo_log"},
    {ColunaRuaServida::NomeSemTipo, "log_no"},
    {ColunaRuaServida::Nome, "log_nome"},
    {ColunaRuaServida::Bairro, "bairro"},
    {ColunaRuaServida::Km, "entrega_ruas.valor"},
    {ColunaRuaServida::ChaveBairro, "id_bairro"},
    {ColunaRuaServida::ChaveRua, "log_nu_sequencial"},
    {ColunaRuaServida::Cep, "log_nu_sequencial"},
    {ColunaRuaServida::IdEntregaRuas, "entrega_ruas.id_entregaruas"}};
static_assert(colunasEmOrdem(COLUNAS_RUA_SERVIDA_COPIA, ColunaRuaServida::Quantas),
              "COLUNAS_RUA_SERVIDA_COPIA: one expression per name of ColunaRuaServida, in its order");

} // namespace QueryUtility::Interno
