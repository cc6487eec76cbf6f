/*
 * Builds and runs the SQL for the postal-address base and the delivery fees: states, cities,
 * districts, streets, condominiums, per-district and per-street fees and distance bands. Most
 * readers come in pairs, one over the log_ tables and one over the cepbr_ tables, and each pair
 * shares a column enum so the caller reads either result by the same names. The ColunaSelect
 * arrays at the top hold one select expression per enum name, and their static_asserts keep each
 * array in its enum's order, so an enum value is the result column's index. Each reader prepares a
 * QSqlQuery, binds its values and either hands it to the caller's QSqlQueryModel or reads a single
 * value from it. Text filters come from filtroLike conditions and padraoContem patterns, matched
 * with '!' as the LIKE escape character.
 */
#include "data/qu_cep.h"

#include "core/registro.h"
#include "core/utilitarios.h"
#include "data/qu_interno.h"

#include <QSqlQueryModel>

using QueryUtility::Interno::ColunaSelect;
using QueryUtility::Interno::colunasEmOrdem;
using QueryUtility::Interno::colunasSelect;

// Two sources for the state list, log_faixa_uf and cepbr_estado. Both yield the name first and the
// abbreviation second, so the caller reads ColunaEstado::Nome and ColunaEstado::Sigla from either
// one.
constexpr ColunaSelect COLUNAS_ESTADOS_LOG[] = {{ColunaEstado::Nome, "ufe_no"}, {ColunaEstado::Sigla, "ufe_sg"}};
static_assert(colunasEmOrdem(COLUNAS_ESTADOS_LOG, ColunaEstado::Quantas), "COLUNAS_ESTADOS_LOG");
constexpr ColunaSelect COLUNAS_ESTADOS_CEPBR[] = {{ColunaEstado::Nome, "estado"}, {ColunaEstado::Sigla, "uf"}};
static_assert(colunasEmOrdem(COLUNAS_ESTADOS_CEPBR, ColunaEstado::Quantas), "COLUNAS_ESTADOS_CEPBR");

// The log_ expressions are prefixed with log_localidade. LerCidades reads that table alone, so the
// prefix only pins down where each column comes from.
constexpr ColunaSelect COLUNAS_CIDADES_LOG[] = {{ColunaCidade::Nome, "log_localidade.loc_nosub"},
                                                {ColunaCidade::Uf, "log_localidade.ufe_sg"},
                                                {ColunaCidade::Id, "log_localidade.loc_nu_sequencial"}};
static_assert(colunasEmOrdem(COLUNAS_CIDADES_LOG, ColunaCidade::Quantas), "COLUNAS_CIDADES_LOG");
// The cepbr_ city list. The uf column is qualified with the table name, and the other two columns
// are not.
constexpr ColunaSelect COLUNAS_CIDADES_CEPBR[] = {
    {ColunaCidade::Nome, "cidade"}, {ColunaCidade::Uf, "cepbr_cidade.uf"}, {ColunaCidade::Id, "id_cidade"}};
static_assert(colunasEmOrdem(COLUNAS_CIDADES_CEPBR, ColunaCidade::Quantas), "COLUNAS_CIDADES_CEPBR");

// Name and key only, for the city pickers. LerCidadesEntrega reuses this log_ list over a join
// with entrega. That join needs no column of its own here, because every name is prefixed with
// log_localidade.
constexpr ColunaSelect COLUNAS_CIDADES_UF_LOG[] = {{ColunaCidadeChave::Nome, "log_localidade.loc_nosub"},
                                                   {ColunaCidadeChave::Id, "log_localidade.loc_nu_sequencial"}};
static_assert(colunasEmOrdem(COLUNAS_CIDADES_UF_LOG, ColunaCidadeChave::Quantas), "COLUNAS_CIDADES_UF_LOG");
// The cepbr_ counterpart of the name-and-key list. LerCidadesEntregaRuas reads it from
// entrega_ruas, whose rows carry their own cidade and id_cidade.
constexpr ColunaSelect COLUNAS_CIDADES_UF_CEPBR[] = {{ColunaCidadeChave::Nome, "cidade"},
                                                     {ColunaCidadeChave::Id, "id_cidade"}};
static_assert(colunasEmOrdem(COLUNAS_CIDADES_UF_CEPBR, ColunaCidadeChave::Quantas), "COLUNAS_CIDADES_UF_CEPBR");
// The same two names qualified with cepbr_cidade. LerCidadesEntregaV2 selects them over a join
// with entrega and groups by id_cidade.
constexpr ColunaSelect COLUNAS_CIDADES_ENTREGA_CEPBR[] = {{ColunaCidadeChave::Nome, "cepbr_cidade.cidade"},
                                                          {ColunaCidadeChave::Id, "cepbr_cidade.id_cidade"}};
static_assert(colunasEmOrdem(COLUNAS_CIDADES_ENTREGA_CEPBR, ColunaCidadeChave::Quantas),
              "COLUNAS_CIDADES_ENTREGA_CEPBR");

// The "as Bairro" alias names the district column for whoever shows the model.
constexpr ColunaSelect COLUNAS_BAIRROS_LOG[] = {{ColunaBairro::Nome, "log_bairro.bai_no as Bairro"},
                                                {ColunaBairro::Id, "log_bairro.bai_nu_sequencial"}};
static_assert(colunasEmOrdem(COLUNAS_BAIRROS_LOG, ColunaBairro::Quantas), "COLUNAS_BAIRROS_LOG");
// Same alias as the log_ list, so the district column carries one name in both editions.
constexpr ColunaSelect COLUNAS_BAIRROS_CEPBR[] = {{ColunaBairro::Nome, "bairro as Bairro"},
                                                  {ColunaBairro::Id, "id_bairro"}};
static_assert(colunasEmOrdem(COLUNAS_BAIRROS_CEPBR, ColunaBairro::Quantas), "COLUNAS_BAIRROS_CEPBR");

// The aliases Bairro and Logradouro are the names lerRuas' outer "select * from (...) ruas order
// by Bairro, Logradouro" sorts on. The l. prefixes need the street table to be aliased l, as every
// from clause in lerRuas does. loc_nosub comes from the city table joined there as c.
constexpr ColunaSelect COLUNAS_RUAS_LOG[] = {{ColunaRuaLog::Tipo, "log_tipo_logradouro as Tipo"},
                                             {ColunaRuaLog::Logradouro, "log_no as Logradouro"},
                                             {ColunaRuaLog::Bairro, "bai_no as Bairro"},
                                             {ColunaRuaLog::Cep, "l.cep as Cep"},
                                             {ColunaRuaLog::NumLog, "l.log_nu_sequencial as NumLog"},
                                             {ColunaRuaLog::NumBai, "bai_nu_sequencial_ini as NumBai"},
                                             {ColunaRuaLog::Cidade, "loc_nosub"}};
static_assert(colunasEmOrdem(COLUNAS_RUAS_LOG, ColunaRuaLog::Quantas), "COLUNAS_RUAS_LOG");
// In this edition the street's number column is its CEP. NumLog reads cepbr_endereco.cep, the same
// as Cep. IdCidade adds the city's key after the columns the log_ list shares.
constexpr ColunaSelect COLUNAS_RUAS_CEPBR[] = {{ColunaRuaCepbr::Tipo, "tipo_logradouro as Tipo"},
                                               {ColunaRuaCepbr::Logradouro, "logradouro as Logradouro"},
                                               {ColunaRuaCepbr::Bairro, "bairro as Bairro"},
                                               {ColunaRuaCepbr::Cep, "cepbr_endereco.cep as Cep"},
                                               {ColunaRuaCepbr::NumLog, "cepbr_endereco.cep as NumLog"},
                                               {ColunaRuaCepbr::NumBai, "cepbr_endereco.id_bairro as NumBai"},
                                               {ColunaRuaCepbr::Cidade, "cepbr_cidade.cidade as Cidade"},
                                               {ColunaRuaCepbr::Estado, "cepbr_cidade.uf as Estado"},
                                               {ColunaRuaCepbr::IdCidade, "cepbr_cidade.id_cidade"}};
static_assert(colunasEmOrdem(COLUNAS_RUAS_CEPBR, ColunaRuaCepbr::Quantas), "COLUNAS_RUAS_CEPBR");

// Fourteen columns over the join chain in kRuasCondominioLog: rua_condominio to condominio to the
// street, its district and its city. LogNu, BaiNu and LocNu are the log_ keys of that street,
// district and city.
constexpr ColunaSelect COLUNAS_RUAS_CONDOMINIO_LOG[] = {
    {ColunaRuaCondominioLog::Id, "id_ruacondo"},
    {ColunaRuaCondominioLog::IdCondominio, "rua_condominio.id_condominio"},
    {ColunaRuaCondominioLog::NomeRua, "nomerua"},
    {ColunaRuaCondominioLog::NomeCondominio, "nome_condo"},
    {ColunaRuaCondominioLog::Logradouro, "log_logradouro.log_nome"},
    {ColunaRuaCondominioLog::Cep, "log_logradouro.cep"},
    {ColunaRuaCondominioLog::Estado, "log_localidade.ufe_sg"},
    {ColunaRuaCondominioLog::Bairro, "log_bairro.bai_no"},
    {ColunaRuaCondominioLog::Cidade, "log_localidade.loc_nosub"},
    {ColunaRuaCondominioLog::LogNu, "log_logradouro.log_nu_sequencial"},
    {ColunaRuaCondominioLog::BaiNu, "log_bairro.bai_nu_sequencial"},
    {ColunaRuaCondominioLog::LocNu, "log_localidade.loc_nu_sequencial"},
    {ColunaRuaCondominioLog::Numero, "condominio.numero"},
    {ColunaRuaCondominioLog::Valor, "condominio.valor"}};
static_assert(colunasEmOrdem(COLUNAS_RUAS_CONDOMINIO_LOG, ColunaRuaCondominioLog::Quantas),
              "COLUNAS_RUAS_CONDOMINIO_LOG");
// Only eight columns, so it has its own enum. kRuasCondominioCepbr joins just cepbr_endereco, and
// district, city and state are not read.
constexpr ColunaSelect COLUNAS_RUAS_CONDOMINIO_CEPBR[] = {
    {ColunaRuaCondominioCepbr::Id, "id_ruacondo"},
    {ColunaRuaCondominioCepbr::IdCondominio, "rua_condominio.id_condominio"},
    {ColunaRuaCondominioCepbr::NomeRua, "nomerua"},
    {ColunaRuaCondominioCepbr::NomeCondominio, "nome_condo"},
    {ColunaRuaCondominioCepbr::Logradouro, "cepbr_endereco.logradouro"},
    {ColunaRuaCondominioCepbr::Cep, "cepbr_endereco.cep"},
    {ColunaRuaCondominioCepbr::Numero, "condominio.numero"},
    {ColunaRuaCondominioCepbr::Valor, "condominio.valor"}};
static_assert(colunasEmOrdem(COLUNAS_RUAS_CONDOMINIO_CEPBR, ColunaRuaCondominioCepbr::Quantas),
              "COLUNAS_RUAS_CONDOMINIO_CEPBR");

// One condominium per row with its street, number, district, city, state, CEP, district key and
// fee value. LerCondominios reads it over the log_ join chain.
constexpr ColunaSelect COLUNAS_CONDOMINIOS_LOG[] = {{ColunaCondominio::Nome, "nome_condo"},
                                                    {ColunaCondominio::Id, "id_condominio"},
                                                    {ColunaCondominio::LogNu, "condominio.log_nu_sequencial"},
                                                    {ColunaCondominio::Logradouro, "log_nome"},
                                                    {ColunaCondominio::Numero, "numero"},
                                                    {ColunaCondominio::Bairro, "bai_no"},
                                                    {ColunaCondominio::Cidade, "loc_no"},
                                                    {ColunaCondominio::Estado, "log_localidade.ufe_sg"},
                                                    {ColunaCondominio::Cep, "log_logradouro.cep"},
                                                    {ColunaCondominio::BaiNu, "log_bairro.bai_nu_sequencial"},
                                                    {ColunaCondominio::Valor, "valor"}};
static_assert(colunasEmOrdem(COLUNAS_CONDOMINIOS_LOG, ColunaCondominio::Quantas), "COLUNAS_CONDOMINIOS_LOG");
// The cepbr_ version keeps ColunaCondominio's order. Its LogNu is condominio.log_nu_sequencial,
// which the cepbr_ join matches against cepbr_endereco.cep.
constexpr ColunaSelect COLUNAS_CONDOMINIOS_CEPBR[] = {{ColunaCondominio::Nome, "nome_condo"},
                                                      {ColunaCondominio::Id, "id_condominio"},
                                                      {ColunaCondominio::LogNu, "condominio.log_nu_sequencial"},
                                                      {ColunaCondominio::Logradouro, "logradouro"},
                                                      {ColunaCondominio::Numero, "numero"},
                                                      {ColunaCondominio::Bairro, "bairro"},
                                                      {ColunaCondominio::Cidade, "logradouro"},
                                                      {ColunaCondominio::Estado, "uf"},
                                                      {ColunaCondominio::Cep, "cepbr_endereco.cep"},
                                                      {ColunaCondominio::BaiNu, "cepbr_bairro.id_bairro"},
                                                      {ColunaCondominio::Valor, "valor"}};
static_assert(colunasEmOrdem(COLUNAS_CONDOMINIOS_CEPBR, ColunaCondominio::Quantas), "COLUNAS_CONDOMINIOS_CEPBR");

// Street, district and CEP for the store window's search over the log_ tables.
constexpr ColunaSelect COLUNAS_RUAS_LOJA_LOG[] = {{ColunaRuaLoja::Rua, "log_logradouro.log_nome"},
                                                  {ColunaRuaLoja::Bairro, "log_bairro.bai_no"},
                                                  {ColunaRuaLoja::Cep, "log_logradouro.cep"}};
static_assert(colunasEmOrdem(COLUNAS_RUAS_LOJA_LOG, ColunaRuaLoja::Quantas), "COLUNAS_RUAS_LOJA_LOG");
// The street is built as "type name" with concat and aliased log_nome. That alias is what
// LerRuasLoja's "order by log_nome" sorts on. Cidade is appended after the three columns the log_
// list shares.
constexpr ColunaSelect COLUNAS_RUAS_LOJA_CEPBR[] = {
    {ColunaRuaLojaCepbr::Rua, "concat(tipo_logradouro,' ',logradouro) as log_nome"},
    {ColunaRuaLojaCepbr::Bairro, "bairro"},
    {ColunaRuaLojaCepbr::Cep, "cepbr_endereco.cep"},
    {ColunaRuaLojaCepbr::Cidade, "cidade as Cidade"}};
static_assert(colunasEmOrdem(COLUNAS_RUAS_LOJA_CEPBR, ColunaRuaLojaCepbr::Quantas), "COLUNAS_RUAS_LOJA_CEPBR");

// Streets with the fee of their district. Taxa reads entrega.valor, joined on the street's first
// district. ChaveBairro and ChaveRua are the log_ keys the caller uses to pick the row.
constexpr ColunaSelect COLUNAS_RUA_ENTREGA_LOG[] = {
    {ColunaRuaEntrega::Tipo, "log_logradouro.log_tipo_logradouro"},
    {ColunaRuaEntrega::NomeSemTipo, "log_logradouro.log_no"},
    {ColunaRuaEntrega::Nome, "log_logradouro.log_nome"},
    {ColunaRuaEntrega::Bairro, "log_bairro.bai_no"},
    {ColunaRuaEntrega::Taxa, "entrega.valor"},
    {ColunaRuaEntrega::ChaveBairro, "log_bairro.bai_nu_sequencial"},
    {ColunaRuaEntrega::ChaveRua, "log_logradouro.log_nu_sequencial"},
    {ColunaRuaEntrega::Cep, "log_logradouro.cep"},
};
static_assert(colunasEmOrdem(COLUNAS_RUA_ENTREGA_LOG, ColunaRuaEntrega::Quantas),
              "COLUNAS_RUA_ENTREGA_LOG: one expression per name of ColunaRuaEntrega, in its order");

// By street the fee is the street's own row.
constexpr ColunaSelect COLUNAS_RUA_ENTREGA_POR_RUA[] = {
    {ColunaRuaEntrega::Tipo, "log_logradouro.log_tipo_logradouro"},
    {ColunaRuaEntrega::NomeSemTipo, "log_logradouro.log_no"},
    {ColunaRuaEntrega::Nome, "log_logradouro.log_nome"},
    {ColunaRuaEntrega::Bairro, "log_bairro.bai_no"},
    {ColunaRuaEntrega::Taxa, "entrega_ruas.valor"},
    {ColunaRuaEntrega::ChaveBairro, "log_bairro.bai_nu_sequencial"},
    {ColunaRuaEntrega::ChaveRua, "log_logradouro.log_nu_sequencial"},
    {ColunaRuaEntrega::Cep, "log_logradouro.cep"},
};
static_assert(colunasEmOrdem(COLUNAS_RUA_ENTREGA_POR_RUA, ColunaRuaEntrega::Quantas),
              "COLUNAS_RUA_ENTREGA_POR_RUA: one expression per name of ColunaRuaEntrega, in its order");

// The cepbr_ base has a single name field, so Nome and NomeSemTipo both read logradouro. The CEP
// also stands as the street key (ChaveRua).
constexpr ColunaSelect COLUNAS_RUA_ENTREGA_CEPBR[] = {
    {ColunaRuaEntrega::Tipo, "cepbr_endereco.tipo_logradouro"},
    {ColunaRuaEntrega::NomeSemTipo, "cepbr_endereco.logradouro"},
    {ColunaRuaEntrega::Nome, "cepbr_endereco.logradouro"},
    {ColunaRuaEntrega::Bairro, "cepbr_bairro.bairro"},
    {ColunaRuaEntrega::Taxa, "entrega.valor"},
    {ColunaRuaEntrega::ChaveBairro, "cepbr_bairro.id_bairro"},
    {ColunaRuaEntrega::ChaveRua, "cepbr_endereco.cep"},
    {ColunaRuaEntrega::Cep, "cepbr_endereco.cep"},
};
static_assert(colunasEmOrdem(COLUNAS_RUA_ENTREGA_CEPBR, ColunaRuaEntrega::Quantas),
              "COLUNAS_RUA_ENTREGA_CEPBR: one expression per name of ColunaRuaEntrega, in its order");

// Preco is the price formatted to two decimals as text for display. PrecoNumero is the raw column,
// for code that needs the number.
constexpr ColunaSelect COLUNAS_FAIXA_KM[] = {
    {ColunaFaixaKm::Id, "idFaixakm"},
    {ColunaFaixaKm::Km, "km"},
    {ColunaFaixaKm::Preco, "format(preco,2) as Preço"},
    {ColunaFaixaKm::PrecoNumero, "preco"},
};
static_assert(colunasEmOrdem(COLUNAS_FAIXA_KM, ColunaFaixaKm::Quantas),
              "COLUNAS_FAIXA_KM: one expression per name of ColunaFaixaKm, in its order");

// Streets for the fee editor. Valor comes from a left join on entrega_ruas, so it is NULL for a
// street that has no row there yet.
constexpr ColunaSelect COLUNAS_RUA_EDITOR[] = {
    {ColunaRuaEditor::Tipo, "log_logradouro.log_tipo_logradouro"},
    {ColunaRuaEditor::Nome, "log_logradouro.log_no"},
    {ColunaRuaEditor::Bairro, "log_bairro.bai_no"},
    {ColunaRuaEditor::Cep, "log_logradouro.cep"},
    {ColunaRuaEditor::ChaveRua, "log_logradouro.log_nu_sequencial"},
    {ColunaRuaEditor::ChaveBairro, "log_logradouro.bai_nu_sequencial_ini"},
    {ColunaRuaEditor::Valor, "entrega_ruas.valor"},
};
static_assert(colunasEmOrdem(COLUNAS_RUA_EDITOR, ColunaRuaEditor::Quantas),
              "COLUNAS_RUA_EDITOR: one expression per name of ColunaRuaEditor, in its order");

// One row per district fee over the log_ tables. It holds the keys, the names, and the value,
// percentual, extra and valorred fields of entrega.
constexpr ColunaSelect COLUNAS_ENTREGA_BAIRRO_LOG[] = {
    {ColunaEntregaBairro::Id, "entrega.id_entrega"},
    {ColunaEntregaBairro::ChaveBairro, "entrega.bai_nu_sequencial"},
    {ColunaEntregaBairro::ChaveCidade, "entrega.loc_nu_sequencial"},
    {ColunaEntregaBairro::Bairro, "log_bairro.bai_no"},
    {ColunaEntregaBairro::Cidade, "log_localidade.loc_nosub"},
    {ColunaEntregaBairro::Valor, "entrega.valor"},
    {ColunaEntregaBairro::Percentual, "entrega.percentual"},
    {ColunaEntregaBairro::Extra, "entrega.extra"},
    {ColunaEntregaBairro::Reduzida, "entrega.valorred"},
};
static_assert(colunasEmOrdem(COLUNAS_ENTREGA_BAIRRO_LOG, ColunaEntregaBairro::Quantas),
              "COLUNAS_ENTREGA_BAIRRO_LOG: one expression per name of ColunaEntregaBairro, in its order");

// Same entrega fields, with the district and city names taken from the cepbr_ tables instead.
constexpr ColunaSelect COLUNAS_ENTREGA_BAIRRO_CEPBR[] = {
    {ColunaEntregaBairro::Id, "entrega.id_entrega"},
    {ColunaEntregaBairro::ChaveBairro, "entrega.bai_nu_sequencial"},
    {ColunaEntregaBairro::ChaveCidade, "entrega.loc_nu_sequencial"},
    {ColunaEntregaBairro::Bairro, "cepbr_bairro.bairro"},
    {ColunaEntregaBairro::Cidade, "cepbr_cidade.cidade"},
    {ColunaEntregaBairro::Valor, "entrega.valor"},
    {ColunaEntregaBairro::Percentual, "entrega.percentual"},
    {ColunaEntregaBairro::Extra, "entrega.extra"},
    {ColunaEntregaBairro::Reduzida, "entrega.valorred"},
};
static_assert(colunasEmOrdem(COLUNAS_ENTREGA_BAIRRO_CEPBR, ColunaEntregaBairro::Quantas),
              "COLUNAS_ENTREGA_BAIRRO_CEPBR: one expression per name of ColunaEntregaBairro, in its order");

// entrega_ruas is read alone: the names and keys come from columns stored in its own rows, with no
// join. Km reads the row's valor.
constexpr ColunaSelect COLUNAS_ENTREGA_RUA_CEPBR[] = {
    {ColunaEntregaRua::Id, "id_entregaruas"},
    {ColunaEntregaRua::Nome, "log_nome"},
    {ColunaEntregaRua::Bairro, "bairro"},
    {ColunaEntregaRua::Cidade, "cidade"},
    {ColunaEntregaRua::Km, "valor"},
    {ColunaEntregaRua::Ativo, "ativo"},
    {ColunaEntregaRua::ChaveRua, "log_nu_sequencial"},
    {ColunaEntregaRua::Reduzida, "entrega_ruas.valorred"},
    {ColunaEntregaRua::Uf, "uf"},
    {ColunaEntregaRua::Tipo, "tipo_log"},
    {ColunaEntregaRua::NomeSemTipo, "log_no"},
    {ColunaEntregaRua::ChaveBairro, "id_bairro"},
};
static_assert(colunasEmOrdem(COLUNAS_ENTREGA_RUA_CEPBR, ColunaEntregaRua::Quantas),
              "COLUNAS_ENTREGA_RUA_CEPBR: one expression per name of ColunaEntregaRua, in its order");

// The old base's names kept in the row (base_antiga: street, district and city are in it)
// under the join's column names.
constexpr ColunaSelect COLUNAS_ENTREGA_RUA_LOG[] = {
    {ColunaEntregaRua::Id, "id_entregaruas"},
    {ColunaEntregaRua::Nome, "antiga_nome as log_nome"},
    {ColunaEntregaRua::Bairro, "antiga_bairro as bai_no"},
    {ColunaEntregaRua::Cidade, "antiga_cidade as loc_no"},
    {ColunaEntregaRua::Km, "valor"},
    {ColunaEntregaRua::Ativo, "ativo"},
    {ColunaEntregaRua::ChaveRua, "log_nu_sequencial"},
    {ColunaEntregaRua::Reduzida, "valorred"},
    {ColunaEntregaRua::Uf, "antiga_uf as ufe_sg"},
    {ColunaEntregaRua::Tipo, "antiga_tipo as log_tipo_logradouro"},
    {ColunaEntregaRua::NomeSemTipo, "antiga_no as log_no"},
    {ColunaEntregaRua::ChaveBairro, "antiga_id_bairro as bai_nu_sequencial"},
};
static_assert(colunasEmOrdem(COLUNAS_ENTREGA_RUA_LOG, ColunaEntregaRua::Quantas),
              "COLUNAS_ENTREGA_RUA_LOG: one expression per name of ColunaEntregaRua, in its order");

// Extra is the formatted text for display with the header "Extra (R$)". ExtraNumero keeps the raw
// number for code that reads the value.
constexpr ColunaSelect COLUNAS_EXTRA_CONDO_LOG[] = {
    {ColunaExtraCondo::ChaveBairro, "extracondo.bai_nu_sequencial"},
    {ColunaExtraCondo::Bairro, "bai_no as Bairro"},
    {ColunaExtraCondo::Extra, "format(extra,2) as 'Extra (R$)'"},
    {ColunaExtraCondo::ExtraNumero, "extra"},
};
static_assert(colunasEmOrdem(COLUNAS_EXTRA_CONDO_LOG, ColunaExtraCondo::Quantas),
              "COLUNAS_EXTRA_CONDO_LOG: one expression per name of ColunaExtraCondo, in its order");

// Same four columns with the district name from cepbr_bairro.
constexpr ColunaSelect COLUNAS_EXTRA_CONDO_CEPBR[] = {
    {ColunaExtraCondo::ChaveBairro, "extracondo.bai_nu_sequencial"},
    {ColunaExtraCondo::Bairro, "bairro as Bairro"},
    {ColunaExtraCondo::Extra, "format(extra,2) as 'Extra (R$)'"},
    {ColunaExtraCondo::ExtraNumero, "extra"},
};
static_assert(colunasEmOrdem(COLUNAS_EXTRA_CONDO_CEPBR, ColunaExtraCondo::Quantas),
              "COLUNAS_EXTRA_CONDO_CEPBR: one expression per name of ColunaExtraCondo, in its order");

// Numbers, so that the columns sort by value.
constexpr ColunaSelect COLUNAS_KM_POR_BAIRRO[] = {
    {ColunaKmPorBairro::Bairro, "log_bairro.bai_no as Bairro"},
    {ColunaKmPorBairro::Media, "round(AVG(valor),2) as Média"},
    {ColunaKmPorBairro::Minimo, "round(min(valor),2) as Mínimo"},
    {ColunaKmPorBairro::Maximo, "round(MAX(valor),2) as Máximo"},
};
static_assert(colunasEmOrdem(COLUNAS_KM_POR_BAIRRO, ColunaKmPorBairro::Quantas),
              "COLUNAS_KM_POR_BAIRRO: one expression per name of ColunaKmPorBairro, in its order");

// The fee list by district, without valorred. LerPrecoEntrega reads it only over the log_ tables.
constexpr ColunaSelect COLUNAS_PRECO_ENTREGA[] = {
    {ColunaPrecoEntrega::Id, "entrega.id_entrega"},
    {ColunaPrecoEntrega::ChaveBairro, "entrega.bai_nu_sequencial"},
    {ColunaPrecoEntrega::ChaveCidade, "entrega.loc_nu_sequencial"},
    {ColunaPrecoEntrega::Bairro, "log_bairro.bai_no"},
    {ColunaPrecoEntrega::Cidade, "log_localidade.loc_nosub"},
    {ColunaPrecoEntrega::Valor, "entrega.valor"},
    {ColunaPrecoEntrega::Percentual, "entrega.percentual"},
    {ColunaPrecoEntrega::Extra, "entrega.extra"},
};
static_assert(colunasEmOrdem(COLUNAS_PRECO_ENTREGA, ColunaPrecoEntrega::Quantas),
              "COLUNAS_PRECO_ENTREGA: one expression per name of ColunaPrecoEntrega, in its order");

// Condominiums with their street and district names and their fee fields. The street key is
// log_logradouro.log_nu_sequencial.
constexpr ColunaSelect COLUNAS_LISTA_CONDOMINIO_LOG[] = {
    {ColunaListaCondominio::Id, "condominio.id_condominio"},
    {ColunaListaCondominio::Nome, "condominio.nome_condo"},
    {ColunaListaCondominio::Rua, "log_logradouro.log_nome"},
    {ColunaListaCondominio::Numero, "condominio.numero"},
    {ColunaListaCondominio::Bairro, "log_bairro.bai_no"},
    {ColunaListaCondominio::Valor, "condominio.valor"},
    {ColunaListaCondominio::Percentual, "condominio.percentual"},
    {ColunaListaCondominio::Extra, "condominio.extra"},
    {ColunaListaCondominio::ChaveRua, "log_logradouro.log_nu_sequencial"},
};
static_assert(colunasEmOrdem(COLUNAS_LISTA_CONDOMINIO_LOG, ColunaListaCondominio::Quantas),
              "COLUNAS_LISTA_CONDOMINIO_LOG: one expression per name of ColunaListaCondominio, in its order");

// In the cepbr_ version the street key column is cepbr_endereco.cep, matching how
// condominio.log_nu_sequencial is joined in this edition.
constexpr ColunaSelect COLUNAS_LISTA_CONDOMINIO_CEPBR[] = {
    {ColunaListaCondominio::Id, "condominio.id_condominio"},
    {ColunaListaCondominio::Nome, "condominio.nome_condo"},
    {ColunaListaCondominio::Rua, "cepbr_endereco.logradouro"},
    {ColunaListaCondominio::Numero, "condominio.numero"},
    {ColunaListaCondominio::Bairro, "cepbr_bairro.bairro"},
    {ColunaListaCondominio::Valor, "condominio.valor"},
    {ColunaListaCondominio::Percentual, "condominio.percentual"},
    {ColunaListaCondominio::Extra, "condominio.extra"},
    {ColunaListaCondominio::ChaveRua, "cepbr_endereco.cep"},
};
static_assert(colunasEmOrdem(COLUNAS_LISTA_CONDOMINIO_CEPBR, ColunaListaCondominio::Quantas),
              "COLUNAS_LISTA_CONDOMINIO_CEPBR: one expression per name of ColunaListaCondominio, in its order");

namespace {

// Joins "select ", the column list, a space and the tail. The space matters because the
// kListaCondominios* and kRuasPor* tails start straight with "from".
QString selecionar(const QString &colunas, const char *resto)
{
    return QStringLiteral("select ") + colunas + QLatin1Char(' ') + QLatin1String(resto);
}

} // namespace
// The store window reads either search with one set of names.
static_assert(int(ColunaRuaLojaCepbr::Rua) == ColunaRuaLoja::Rua
                  && int(ColunaRuaLojaCepbr::Bairro) == ColunaRuaLoja::Bairro
                  && int(ColunaRuaLojaCepbr::Cep) == ColunaRuaLoja::Cep,
              "the cepbr_ street search starts with the log_ one's columns");

namespace {

// For the statements whose model is given the query even when it failed.
void entregar(QSqlQuery &q, QSqlQueryModel *modelo)
{
    // The result of exec is dropped. The model is given the query whether or not it ran, so a
    // failed statement reaches the view as that query's state. modelo is dereferenced and must not
    // be null.
    q.exec();
    modelo->setQuery(q);
}

// Returns 0 when the statement fails. Otherwise it returns the first column of the first row, as
// primeiroValor reads it, converted with toInt.
int primeiroInteiro(QSqlQuery &q)
{
    if (!q.exec())
        return 0;
    return QueryUtility::Interno::primeiroValor(q, 0).toInt();
}

// Joins each condominium street to its condominium. The condominium's log_nu_sequencial leads to
// its log_ street, and from there to the street's first district and that district's city. The
// text starts with a space because ruasCondominio appends it straight after the column list.
const char *const kRuasCondominioLog =
    " from rua_condominio "
    "inner join condominio on rua_condominio.id_condominio=condominio.id_condominio "
    "inner join log_logradouro on log_logradouro.log_nu_sequencial=condominio.log_nu_sequencial "
    "inner join log_bairro on log_logradouro.bai_nu_sequencial_ini=log_bairro.bai_nu_sequencial "
    "inner join log_localidade on log_bairro.loc_nu_sequencial=log_localidade.loc_nu_sequencial ";

// In the cepbr_ edition condominio.log_nu_sequencial holds a CEP, so it is matched against
// cepbr_endereco.cep.
const char *const kRuasCondominioCepbr =
    " from rua_condominio "
    "inner join condominio on rua_condominio.id_condominio=condominio.id_condominio "
    "inner join cepbr_endereco on cepbr_endereco.cep=condominio.log_nu_sequencial ";

// Shared body of both condominium-street readers. With a condominium id, it lists that
// condominium's streets whose name passes the filter. With id 0, it lists streets whose
// condominium name or street name passes. It returns at most 30 rows, newest condominium id first.
void ruasCondominio(const QString &colunas, const char *selecao, const char *tag, const QString &filtro,
                    int idCondominio, QSqlQueryModel *modelo)
{
    const FiltroLike rua = filtroLike(filtro, QStringLiteral("nomerua"), QStringLiteral("rua"));
    const FiltroLike condo = filtroLike(filtro, QStringLiteral("nome_condo"), QStringLiteral("condo"));
    // Example: with id 7, the filter becomes "where condominio.id_condominio=:id and (<street
    // condition>)". With id 0, it becomes "where (<condo condition>) or (<street condition>)".
    const QString onde = idCondominio != 0
        ? QStringLiteral("where condominio.id_condominio=:id and (") + rua.condicao + QStringLiteral(")")
        : QStringLiteral("where (") + condo.condicao + QStringLiteral(") or (") + rua.condicao + QStringLiteral(")");
    qCDebug(lcData) << tag << idCondominio << rua.condicao;
    QSqlQuery q;
    q.prepare(QStringLiteral("select ") + colunas + QLatin1String(selecao) + onde
              + QStringLiteral(" order by rua_condominio.id_condominio desc limit 30"));
    rua.aplicar(q);
    // The condominium condition's values are bound only when id is 0, and :id only when it is not,
    // because each placeholder is in the text only in that case.
    if (idCondominio == 0)
        condo.aplicar(q);
    if (idCondominio != 0)
        q.bindValue(QStringLiteral(":id"), idCondominio);
    // The result of executar is not checked. The model gets the query either way.
    QueryUtility::Interno::executar(q, tag);
    modelo->setQuery(q);
}

// The district search of both editions. selecao ends in "and ", and the name condition in
// parentheses plus the order and limit tail are appended to it. :loc_nu_sequencial and :limite are
// bound for both editions. The result is what preencherModelo reports.
bool bairros(const QString &selecao, const QString &coluna, const QString &ordem, const QString &filtro, int cidade,
             QSqlQueryModel *modelo, int limite, const char *tag)
{
    const FiltroLike nome = filtroLike(filtro, coluna, QStringLiteral("bairro"));
    QSqlQuery q;
    q.prepare(selecao + QStringLiteral("(") + nome.condicao + QStringLiteral(") ") + ordem);
    nome.aplicar(q);
    q.bindValue(QStringLiteral(":loc_nu_sequencial"), cidade);
    q.bindValue(QStringLiteral(":limite"), limite);
    return QueryUtility::Interno::preencherModelo(q, modelo, tag);
}

} // namespace

// On failure it returns false and leaves the model as it was. It only calls setQuery after a
// successful run.
bool QueryUtility::Cep::LerEstados(QSqlQueryModel *modelo)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select ") + colunasSelect(COLUNAS_ESTADOS_LOG) + QStringLiteral(" from log_faixa_uf"));
    if (!q.exec())
        return false;
    modelo->setQuery(q);
    return true;
}

// Same as LerEstados but over cepbr_estado; a failed run returns false and leaves the model as it
// was.
bool QueryUtility::Cep::LerEstadosV2(QSqlQueryModel *modelo)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select ") + colunasSelect(COLUNAS_ESTADOS_CEPBR) + QStringLiteral(" from cepbr_estado"));
    if (!q.exec())
        return false;
    modelo->setQuery(q);
    return true;
}

// The cities of one state, with name, abbreviation and key.
bool QueryUtility::Cep::LerCidades(const QString &uf, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select ") + colunasSelect(COLUNAS_CIDADES_LOG)
              + QStringLiteral(" from log_localidade WHERE log_localidade.ufe_sg=:ufe"));
    q.bindValue(QStringLiteral(":ufe"), uf);
    return QueryUtility::Interno::preencherModelo(q, modelo, "LerCidades");
}

// The cepbr_ version matches cities on cepbr_cidade.uf.
bool QueryUtility::Cep::LerCidadesV2(const QString &uf, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select ") + colunasSelect(COLUNAS_CIDADES_CEPBR)
              + QStringLiteral(" from cepbr_cidade WHERE cepbr_cidade.uf=:ufe"));
    q.bindValue(QStringLiteral(":ufe"), uf);
    return QueryUtility::Interno::preencherModelo(q, modelo, "LerCidadesV2");
}

// Name and key only. It goes through entregar, so the return value of exec is not checked.
void QueryUtility::Cep::LerCidadesUf(const QString &uf, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select ") + colunasSelect(COLUNAS_CIDADES_UF_LOG)
              + QStringLiteral(" from log_localidade WHERE log_localidade.ufe_sg=:ufe"));
    q.bindValue(QStringLiteral(":ufe"), uf);
    entregar(q, modelo);
}

// The cepbr_ counterpart of LerCidadesUf, also handed over through entregar.
void QueryUtility::Cep::LerCidadesUfV2(const QString &uf, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select ") + colunasSelect(COLUNAS_CIDADES_UF_CEPBR)
              + QStringLiteral(" from cepbr_cidade WHERE uf=:ufe"));
    q.bindValue(QStringLiteral(":ufe"), uf);
    entregar(q, modelo);
}

// The cities that have at least one district fee row. "group by loc_nu_sequencial" gives one row
// per city no matter how many of its districts have fees.
void QueryUtility::Cep::LerCidadesEntrega(QSqlQueryModel *modelo)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select ") + colunasSelect(COLUNAS_CIDADES_UF_LOG)
              + QStringLiteral(" from entrega "
                               "INNER join log_localidade on "
                               "entrega.loc_nu_sequencial=log_localidade.loc_nu_sequencial "
                               "group by loc_nu_sequencial"));
    entregar(q, modelo);
}

// The cepbr_ version joins entrega's loc_nu_sequencial to cepbr_cidade.id_cidade and groups by
// that key.
void QueryUtility::Cep::LerCidadesEntregaV2(QSqlQueryModel *modelo)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select ") + colunasSelect(COLUNAS_CIDADES_ENTREGA_CEPBR)
              + QStringLiteral(" from entrega INNER join "
                               "cepbr_cidade on cepbr_cidade.id_cidade=entrega.loc_nu_sequencial "
                               "group by id_cidade"));
    entregar(q, modelo);
}

// Districts of one city whose name passes the filter, in name order, up to limite rows. The tag is
// null here.
bool QueryUtility::Cep::LerBairros(const QString &filtro, int cidade, QSqlQueryModel *modelo, int limite)
{
    return bairros(QStringLiteral("select ") + colunasSelect(COLUNAS_BAIRROS_LOG)
                       + QStringLiteral(" from log_bairro WHERE log_bairro.loc_nu_sequencial=:loc_nu_sequencial and "),
                   QStringLiteral("log_bairro.bai_no"), QStringLiteral("order by log_bairro.bai_no asc limit :limite"),
                   filtro, cidade, modelo, limite, nullptr);
}

// The cepbr_ version binds its city as :loc_nu_sequencial against id_cidade, and passes a tag.
bool QueryUtility::Cep::LerBairrosV2(const QString &filtro, int cidade, QSqlQueryModel *modelo, int limite)
{
    return bairros(QStringLiteral("select ") + colunasSelect(COLUNAS_BAIRROS_CEPBR)
                       + QStringLiteral(" from cepbr_bairro WHERE id_cidade=:loc_nu_sequencial and "),
                   QStringLiteral("bairro"), QStringLiteral("order by bairro asc limit :limite"), filtro, cidade,
                   modelo, limite, "LerBairrosV2");
}

namespace {

// The condition "street l is filed under a district of another city" for the city bound
// as :loc_nu. A city's own district numbers come in a few runs of consecutive numbers, and
// those streets lie between the runs, where the street index finds them in a few short
// ranges instead of checking every street of the city. A city whose numbers are scattered
// in too many runs keeps the check against its districts.
QString foraDosBairrosDaCidade(int cidade)
{
    // More runs than this and the range list would grow long, so the plain subquery is used. The
    // query asks for one run more than this (MAX_FAIXAS + 1) so it can tell "exactly 200" from
    // "more".
    constexpr int MAX_FAIXAS = 200;
    const QString coluna = QStringLiteral("l.bai_nu_sequencial_ini");
    // The fallback condition uses :loc_nu, which it does not bind itself. The caller's statement
    // must bind it, as ligar in lerRuas does.
    const QString subconsulta = coluna
        + QStringLiteral(" not in (select d.bai_nu_sequencial from log_bairro d where d.loc_nu_sequencial=:loc_nu)");
    QSqlQuery q;
    // Runs are found by subtracting each number's row number. Example: districts 10, 11, 12, 20,
    // 21 have row numbers 1 to 5. That gives faixa 9, 9, 9, 15, 15, so the two groups are 10 to 12
    // and 20 to 21. The runs come back ordered by their first number.
    q.prepare(
        QStringLiteral("select min(n), max(n) from (select bai_nu_sequencial as n, cast(bai_nu_sequencial as signed) - "
                       "cast(row_number() over (order by bai_nu_sequencial) as signed) as faixa from log_bairro where "
                       "loc_nu_sequencial=:loc) x group by faixa order by 1 limit :max"));
    q.bindValue(QStringLiteral(":loc"), cidade);
    q.bindValue(QStringLiteral(":max"), MAX_FAIXAS + 1);
    // A failed run falls back to the subquery against the city's districts.
    if (!QueryUtility::Interno::executar(q, "foraDosBairrosDaCidade"))
        return subconsulta;
    QStringList faixas;
    qint64 fimAnterior = 0;
    bool primeira = true;
    while (q.next()) {
        const qint64 inicio = q.value(0).toLongLong();
        const qint64 fim = q.value(1).toLongLong();
        // The first run gives "column < its start". Every later run gives a gap between the
        // previous run's end and this run's start. With the runs above, that is "col < 10" and
        // then "(col > 12 and col < 20)".
        faixas << (primeira ? QStringLiteral("%1 < %2").arg(coluna).arg(inicio)
                            : QStringLiteral("(%1 > %2 and %1 < %3)").arg(coluna).arg(fimAnterior).arg(inicio));
        fimAnterior = fim;
        primeira = false;
    }
    // Reaching 201 rows means more runs than MAX_FAIXAS, and the subquery is used instead.
    if (faixas.size() > MAX_FAIXAS)
        return subconsulta;
    if (primeira) // no district of its own: every street is filed elsewhere
        return coluna + QStringLiteral(" is not null");
    // Closes with the part above the last run, "col > 21" in the example. The pieces are joined
    // with "or" inside one pair of parentheses, so the caller can put it after "and".
    faixas << QStringLiteral("%1 > %2").arg(coluna).arg(fimAnterior);
    return QLatin1Char('(') + faixas.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

} // namespace

// The streets of a city holding the text (every street for an empty text), the first
// LIMITE_RUAS of them in the list's order (district, then street name). A big city (50,000
// streets) is not read whole when it has that many: its districts are walked in name order
// until LIMITE_RUAS streets match, and the list is then drawn from the districts up to the
// last one reached (a district without a name comes first), plus the streets filed under
// another city's district (found between the city's own district numbers). A text that
// few streets hold is compared with every street once.
bool QueryUtility::Cep::lerRuas(const QString &filtro, int cidade, QSqlQueryModel *modelo)
{
    // The select list with a trailing space. It opens both the district part and the other-city
    // part of the final union.
    const QString colunas = QStringLiteral("select ") + colunasSelect(COLUNAS_RUAS_LOG) + QLatin1Char(' ');
    // MySQL's straight_join makes the districts the outer table, so the walk goes district by
    // district. The join condition also keeps only the city's streets (:loc_nu).
    const QString ruasDosBairros = QStringLiteral(
        "from log_bairro b straight_join log_logradouro l on l.loc_nu_sequencial=:loc_nu and "
        "l.bai_nu_sequencial_ini=b.bai_nu_sequencial ");
    // With an empty text, the comparison pieces stay empty. Then no statement holds :filtro or
    // :cabe_cep, and ligar binds neither.
    const bool comTexto = !filtro.isEmpty();
    // The postal codes are digits: a text with letters is not compared with them. On the
    // city's own districts, each district is judged once (and none when no district of the
    // city holds the text), not once per street.
    const QString confere = comTexto
        ? QStringLiteral(" and (log_no like :filtro escape '!' or (:cabe_cep and l.cep like :filtro escape '!') or "
                         "b.bai_no like :filtro escape '!')")
        : QString();
    // Used where b is one of the city's own districts. The exists check skips the district
    // comparison when none of the city's districts holds the text.
    const QString confereCidade = comTexto
        ? QStringLiteral(
            " and (log_no like :filtro escape '!' or (:cabe_cep and l.cep like :filtro escape '!') or (exists (select 1 "
            "from log_bairro d where d.loc_nu_sequencial=:loc_nu and d.bai_no like :filtro escape '!') and "
            "b.bai_nu_sequencial in (select d.bai_nu_sequencial from log_bairro d where d.loc_nu_sequencial=:loc_nu and "
            "d.bai_no like :filtro escape '!')))")
        : QString();
    // Binds the placeholders both statements share. :cabe_cep is 1 only when cabeEmNumero accepts
    // the text, which switches the CEP comparison on or off.
    const auto ligar = [&](QSqlQuery &c) {
        c.bindValue(QStringLiteral(":loc_nu"), cidade);
        c.bindValue(QStringLiteral(":limite"), LIMITE_RUAS);
        if (comTexto) {
            c.bindValue(QStringLiteral(":cabe_cep"), QueryUtility::Interno::cabeEmNumero(filtro) ? 1 : 0);
            c.bindValue(QStringLiteral(":filtro"), padraoContem(filtro));
        }
    };
    // The city's own districts in name order, each street compared as it comes, up to the
    // page's worth of matches.
    QSqlQuery primeiros;
    // Reads only the street key and district name of the first LIMITE_RUAS matches, in
    // district-name order.
    primeiros.prepare(QStringLiteral("select l.log_nu_sequencial, b.bai_no ") + ruasDosBairros
                      + QStringLiteral("where b.loc_nu_sequencial=:loc_nu") + confereCidade
                      + QStringLiteral(" order by b.bai_no limit :limite"));
    ligar(primeiros);
    // A failed first pass returns false and does not touch the model.
    if (!QueryUtility::Interno::executar(primeiros, "lerRuas"))
        return false;
    QStringList numeros;
    QVariant ultimoBairro;
    // Keeps each key in order. ultimoBairro ends as the last row's district, the furthest one the
    // page reached in name order.
    while (primeiros.next()) {
        numeros << QString::number(primeiros.value(0).toLongLong());
        ultimoBairro = primeiros.value(1);
    }
    const QString cidadeDaRua = QStringLiteral("c.loc_nu_sequencial=l.loc_nu_sequencial ");
    QString daCidade;
    // A full page: the limit may have cut a district part way. Example with a limit of 3: Centro
    // has 2 matches and Jardim has 5, and the first pass reads Centro, Centro and one Jardim
    // street. The final order by street name could want a different Jardim street, so every match
    // in the districts up to Jardim is selected again. Districts without a name are included
    // because they sort first.
    if (numeros.size() >= LIMITE_RUAS) // a full page: every match up to its last district
        daCidade = colunas + ruasDosBairros + QStringLiteral("straight_join log_localidade c on ") + cidadeDaRua
            + QStringLiteral("where b.loc_nu_sequencial=:loc_nu and (b.bai_no is null or b.bai_no <= :ultimo_bairro)")
            + confereCidade + QStringLiteral(" union all ");
    else if (!numeros.isEmpty()) // every match of the city's own districts is known
        daCidade = colunas
            + QStringLiteral("from log_logradouro l join log_bairro b on l.bai_nu_sequencial_ini=b.bai_nu_sequencial "
                             "join log_localidade c on ")
            + cidadeDaRua + QStringLiteral("where l.log_nu_sequencial in (") + numeros.join(QLatin1Char(','))
            + QStringLiteral(") union all ");
    // The city's streets filed under districts that are not the city's are added with union all.
    // foraDosBairrosDaCidade runs its own query while this text is built. The outer select sorts
    // the union by district, then street name, and keeps LIMITE_RUAS rows.
    QSqlQuery q;
    q.prepare(QStringLiteral("select * from (") + daCidade + colunas
              + QStringLiteral("from log_logradouro l join log_bairro b on l.bai_nu_sequencial_ini=b.bai_nu_sequencial "
                               "join log_localidade c on ")
              + cidadeDaRua + QStringLiteral("where l.loc_nu_sequencial=:loc_nu and ") + foraDosBairrosDaCidade(cidade)
              + confere + QStringLiteral(") ruas order by Bairro, Logradouro limit :limite"));
    ligar(q);
    // :ultimo_bairro is in the text only for a full page, so it is bound only then.
    if (numeros.size() >= LIMITE_RUAS)
        q.bindValue(QStringLiteral(":ultimo_bairro"), ultimoBairro);
    return QueryUtility::Interno::preencherModelo(q, modelo, nullptr);
}

// The new edition's filter reads the city's name (one for every street), the district and
// the postal code; the districts are judged once each, as above.
bool QueryUtility::Cep::lerRuasV2(const QString &filtro, int cidade, QSqlQueryModel *modelo)
{
    // One statement. It filters the city's streets and, for the whole list, caps them at the first
    // page's last street name.
    QSqlQuery q;
    // The whole list's first page: the streets up to the page's last street name, found
    // from the city's first streets in name order (a street without a name comes first).
    const QString ate = filtro.isEmpty()
        ? QStringLiteral(" and (logradouro is null or logradouro <= coalesce((select if(count(*) >= :limite, "
                         "max(x.logradouro), null) from (select e.logradouro from cepbr_endereco e straight_join "
                         "cepbr_bairro d on d.id_bairro=e.id_bairro where e.id_cidade=:loc_nu order by e.logradouro "
                         "limit :limite) x), logradouro))")
        : QString();
    // A street passes when there is no filter, or the text is in the city name, the CEP, or one of
    // the city's district names. It also passes when it is filed under a district outside the city
    // whose name holds the text.
    q.prepare(
        QStringLiteral(
            "select %1 from cepbr_endereco inner join cepbr_bairro on "
            "cepbr_endereco.id_bairro=cepbr_bairro.id_bairro inner join cepbr_cidade on "
            "cepbr_endereco.id_cidade=cepbr_cidade.id_cidade where cepbr_endereco.id_cidade=:loc_nu and "
            "(:sem_filtro or cidade like :filtro escape '!' or cepbr_endereco.cep like :filtro escape '!' or "
            "cepbr_endereco.id_bairro in (select d.id_bairro from cepbr_bairro d where d.id_cidade=:loc_nu and d.bairro "
            "like :filtro escape '!') or (cepbr_endereco.id_bairro not in (select d.id_bairro from cepbr_bairro d where "
            "d.id_cidade=:loc_nu) and exists (select 1 from cepbr_bairro d where d.id_bairro=cepbr_endereco.id_bairro "
            "and d.bairro like :filtro escape '!'))) ")
            .arg(colunasSelect(COLUNAS_RUAS_CEPBR))
        + ate + QStringLiteral(" order by logradouro asc, bairro asc, cidade asc limit :limite"));
    q.bindValue(QStringLiteral(":loc_nu"), cidade);
    // With an empty text, :sem_filtro makes the whole condition true. :filtro is still bound
    // because its placeholders are in the text either way.
    q.bindValue(QStringLiteral(":sem_filtro"), filtro.isEmpty() ? 1 : 0);
    q.bindValue(QStringLiteral(":filtro"), padraoContem(filtro));
    // Example of the cap with a limit of 3: street names A, B, B, C, D give a first page of A, B,
    // B. The count reaches 3, so the cap is B and only names up to B are read. With fewer streets
    // than the limit, the subquery yields null and coalesce compares each name with itself.
    q.bindValue(QStringLiteral(":limite"), LIMITE_RUAS);
    return QueryUtility::Interno::preencherModelo(q, modelo, "lerRuasV2");
}

// Returns the log_ street number for a numeric CEP, or 0 when the statement fails. The arg call
// left-pads the number with zeros to eight digits, so 1234567 is bound as "01234567".
int QueryUtility::Cep::LerLogradouroByCep(int cep)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select log_nu_sequencial from log_logradouro where cep=:cep"));
    // The base keeps CEPs as 8-digit texts: compared as text the look-up uses the index
    // (as a number it would read every street of the country).
    q.bindValue(QStringLiteral(":cep"), QStringLiteral("%1").arg(cep, 8, 10, QLatin1Char('0')));
    return primeiroInteiro(q);
}

// Looks the CEP text up in cepbr_endereco and returns the cep column read through toInt, or 0 when
// the statement fails.
int QueryUtility::Cep::LerCepV2(const QString &cep)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select cep from cepbr_endereco where cep=:cep"));
    q.bindValue(QStringLiteral(":cep"), cep);
    return primeiroInteiro(q);
}

// The log_ condominium-street search: up to 30 rows, filtered as ruasCondominio describes.
void QueryUtility::Cep::LerRuasCondominio(const QString &filtro, int idCondominio, QSqlQueryModel *modelo)
{
    ruasCondominio(colunasSelect(COLUNAS_RUAS_CONDOMINIO_LOG), kRuasCondominioLog, "LerRuasCondominio", filtro,
                   idCondominio, modelo);
}

// The cepbr_ condominium-street search. The street is joined by CEP and no district or city is
// read.
void QueryUtility::Cep::LerRuasCondominiov2(const QString &filtro, int idCondominio, QSqlQueryModel *modelo)
{
    ruasCondominio(colunasSelect(COLUNAS_RUAS_CONDOMINIO_CEPBR), kRuasCondominioCepbr, "LerRuasCondominiov2", filtro,
                   idCondominio, modelo);
}

// Condominiums whose name passes the filter. usaCepNovo(baseCep) picks the edition, and the result
// goes to the model through entregar.
void QueryUtility::Cep::LerCondominios(const QString &filtro, QSqlQueryModel *modelo, const QString &baseCep)
{
    const FiltroLike nome = filtroLike(filtro, QStringLiteral("nome_condo"), QStringLiteral("condo"));
    QSqlQuery q;
    if (usaCepNovo(baseCep))
        q.prepare(QStringLiteral("select ") + colunasSelect(COLUNAS_CONDOMINIOS_CEPBR)
                  + QStringLiteral(" from condominio  "
                                   "inner join cepbr_endereco on cepbr_endereco.cep=condominio.log_nu_sequencial "
                                   "inner join cepbr_bairro on cepbr_endereco.id_bairro=cepbr_bairro.id_bairro "
                                   "inner join cepbr_cidade on cepbr_bairro.id_cidade=cepbr_cidade.id_cidade where ")
                  + nome.condicao);
    else
        q.prepare(
            QStringLiteral("select ") + colunasSelect(COLUNAS_CONDOMINIOS_LOG)
            + QStringLiteral(" from condominio  inner join log_logradouro on "
                             "log_logradouro.log_nu_sequencial=condominio.log_nu_sequencial inner join log_bairro on "
                             "log_logradouro.bai_nu_sequencial_ini=log_bairro.bai_nu_sequencial inner join "
                             "log_localidade on log_bairro.loc_nu_sequencial=log_localidade.loc_nu_sequencial where ")
            + nome.condicao);
    nome.aplicar(q);
    entregar(q, modelo);
}

// Dispatches to the cepbr_ or log_ condominium-street reader, chosen by usaCepNovo on baseCep.
void QueryUtility::Cep::LerRuasCondominioBase(const QString &filtro, int idCondominio, QSqlQueryModel *modelo,
                                              const QString &baseCep)
{
    if (usaCepNovo(baseCep))
        LerRuasCondominiov2(filtro, idCondominio, modelo);
    else
        LerRuasCondominio(filtro, idCondominio, modelo);
}

// One row per city present in entrega_ruas, with the city name and key stored in those rows.
void QueryUtility::Cep::LerCidadesEntregaRuas(QSqlQueryModel *modelo)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select ") + colunasSelect(COLUNAS_CIDADES_UF_CEPBR)
              + QStringLiteral(" from entrega_ruas group by id_cidade"));
    entregar(q, modelo);
}

// Active streets of a city, each with its district's fee. The street text is matched against the
// street name. The district text is matched against the district name or against the CEP (:cep is
// built from the district text). At most 50 rows, ordered by district and then street.
void QueryUtility::Cep::LerRuasEntrega(const QString &rua, const QString &bairro, int cidade, QSqlQueryModel *modelo)
{
    const FiltroLike condRua = filtroLike(rua, QStringLiteral("log_logradouro.log_nome"), QStringLiteral("rua"));
    const FiltroLike condBairro = filtroLike(bairro, QStringLiteral("log_bairro.bai_no"), QStringLiteral("bairro"));
    QSqlQuery q;
    q.prepare(
        QStringLiteral("select ") + colunasSelect(COLUNAS_RUA_ENTREGA_LOG)
        + QStringLiteral(" from log_logradouro left JOIN "
                         "log_bairro ON log_logradouro.bai_nu_sequencial_ini=log_bairro.bai_nu_sequencial left join "
                         "entrega on entrega.bai_nu_sequencial=log_logradouro.bai_nu_sequencial_ini WHERE ativo=1 and "
                         "log_logradouro.loc_nu_sequencial=:loc_nu and (")
        + condRua.condicao + QStringLiteral(") and ( (") + condBairro.condicao
        + QStringLiteral(") or (log_logradouro.cep like :cep escape '!')  ) order by log_bairro.bai_no asc, "
                         "log_logradouro.log_nome asc limit 50"));
    condRua.aplicar(q);
    condBairro.aplicar(q);
    q.bindValue(QStringLiteral(":loc_nu"), cidade);
    q.bindValue(QStringLiteral(":cep"), padraoContem(bairro));
    q.exec();
    // The model is cleared and then given the query, whatever the outcome of exec.
    modelo->clear();
    modelo->setQuery(q);
}

// The active entrega_ruas row of a street, read through primeiroInteiro. A statement error is
// logged together with the id read.
int QueryUtility::Cep::RuaAtiva(int logradouro)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select id_entregaruas from entrega_ruas where log_nu_sequencial=:id and ativo=1"));
    q.bindValue(QStringLiteral(":id"), logradouro);
    const int id = primeiroInteiro(q);
    if (q.lastError().isValid())
        qCWarning(lcData) << "aqui" << textoErro(q.lastError()) << id;
    return id;
}

// The active fee row of a district. It works the same way as RuaAtiva, but against entrega.
int QueryUtility::Cep::BairroAtivo(int bairro)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select id_entrega from entrega where bai_nu_sequencial=:id and ativo=1"));
    q.bindValue(QStringLiteral(":id"), bairro);
    const int id = primeiroInteiro(q);
    if (q.lastError().isValid())
        qCWarning(lcData) << "BairroAtivo " << textoErro(q.lastError()) << id;
    return id;
}

// The district's fee value from the first row found. Returns nullopt when the statement fails or
// the district has no row.
std::optional<Dinheiro> QueryUtility::Cep::LerValorEntregaBairro(int bairro)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("SELECT valor FROM entrega WHERE bai_nu_sequencial=:bairro"));
    q.bindValue(QStringLiteral(":bairro"), bairro);
    if (!q.exec() || !q.next())
        return std::nullopt;
    return Dinheiro::deVariant(q.value(0));
}

// Updates the street's km on the given connection. Returns 1 when the statement ran and 0 when it
// failed, not the number of rows changed.
int QueryUtility::Cep::AtualizarValorRua(int logradouro, double km, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("update entrega_ruas set valor=:km where log_nu_sequencial=:id"));
    q.bindValue(QStringLiteral(":km"), km);
    q.bindValue(QStringLiteral(":id"), logradouro);
    return QueryUtility::Interno::executar(q, "AtualizarValorRua") ? 1 : 0;
}

// Only prepares and binds the update of one entrega row by id_entrega. Running it is left to the
// caller, with the query and connection the caller passed in.
void QueryUtility::Cep::PrepararTaxaBairro(QSqlQuery &q, const QVariant &idEntrega, const QVariant &valor,
                                           const QVariant &percentual, const QVariant &extra)
{
    q.prepare(QStringLiteral("update entrega set valor=:valor, percentual=:percentual, extra=:extra "
                             "where id_entrega=:id_entrega"));
    q.bindValue(QStringLiteral(":id_entrega"), idEntrega);
    q.bindValue(QStringLiteral(":valor"), valor);
    q.bindValue(QStringLiteral(":percentual"), percentual);
    q.bindValue(QStringLiteral(":extra"), extra);
}

// All distance bands in ascending km, through entregar.
void QueryUtility::Cep::LerFaixakm(QSqlQueryModel *modelo)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select ") + colunasSelect(COLUNAS_FAIXA_KM)
              + QStringLiteral(" from faixakm order by km asc"));
    entregar(q, modelo);
}

// The price of the first band whose km reaches the distance. With bands at 3, 5 and 8, a distance
// of 4.2 gets the price of the band at 5. A distance past the last band finds no row and returns
// nullopt, as does a failed statement.
std::optional<Dinheiro> QueryUtility::Cep::LerPrecoFaixakm(double km)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select preco from faixakm where km>=:km order by km asc limit 1"));
    q.bindValue(QStringLiteral(":km"), km);
    if (!q.exec() || !q.next())
        return std::nullopt;
    return Dinheiro::deVariant(q.value(0));
}

// Every row of the street-type table. The result of preencherModelo is not returned.
void QueryUtility::Cep::LerTiposLogradouro(QSqlQueryModel *modelo)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select * from log_tipo_logr"));
    Interno::preencherModelo(q, modelo, "lertiposlogr");
}

// The districts of a city whose name passes the filter, in name order, through entregar.
void QueryUtility::Cep::LerBairrosEditor(int cidade, const QString &filtro, QSqlQueryModel *modelo)
{
    const FiltroLike f = filtroLike(filtro, QStringLiteral("log_bairro.bai_no"));
    QSqlQuery q;
    q.prepare(QStringLiteral("select log_bairro.bai_no, log_bairro.bai_nu_sequencial from log_bairro where "
                             "log_bairro.loc_nu_sequencial=:loc_nu_sequencial and (")
              + f.condicao + QStringLiteral(") order by log_bairro.bai_no asc"));
    f.aplicar(q);
    q.bindValue(QStringLiteral(":loc_nu_sequencial"), cidade);
    entregar(q, modelo);
}

// The city's streets for the fee editor. A street passes when the text is in its name, in its
// district's name, or in its CEP. At most 50 rows, in district and then street order.
bool QueryUtility::Cep::LerRuasEditor(const QString &filtro, int cidade, QSqlQueryModel *modelo)
{
    const FiltroLike rua = filtroLike(filtro, QStringLiteral("log_logradouro.log_no"), QStringLiteral("rua"));
    const FiltroLike bairro = filtroLike(filtro, QStringLiteral("log_bairro.bai_no"), QStringLiteral("bairro"));
    QSqlQuery q;
    q.prepare(
        QStringLiteral("select ") + colunasSelect(COLUNAS_RUA_EDITOR)
        + QStringLiteral(" from log_logradouro inner join log_bairro on "
                         "log_logradouro.bai_nu_sequencial_ini=log_bairro.bai_nu_sequencial left join entrega_ruas on "
                         "log_logradouro.log_nu_sequencial=entrega_ruas.log_nu_sequencial where "
                         "log_logradouro.loc_nu_sequencial=:loc_nu and ((")
        + rua.condicao + QStringLiteral(") or (") + bairro.condicao
        + QStringLiteral(
            ") or log_logradouro.cep like :filtro escape '!') order by log_bairro.bai_no, log_logradouro.log_no limit 50"));
    rua.aplicar(q);
    bairro.aplicar(q);
    q.bindValue(QStringLiteral(":loc_nu"), cidade);
    q.bindValue(QStringLiteral(":filtro"), padraoContem(filtro));
    return Interno::preencherModelo(q, modelo, "lerruas");
}

// nullopt when the statement fails. Otherwise it reports whether the district has at least one fee
// row, since q.next() is true only when a row came back.
std::optional<bool> QueryUtility::Cep::BairroTemTaxa(int bairro)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select id_entrega from entrega where bai_nu_sequencial=:bairro limit 1"));
    q.bindValue(QStringLiteral(":bairro"), bairro);
    if (!Interno::executar(q, "LerBairroEntrega"))
        return std::nullopt;
    return q.next();
}

// The street's km from entrega_ruas. nullopt covers both a failed statement and a street without a
// row.
std::optional<double> QueryUtility::Cep::LerKmRua(int logradouro)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select valor from entrega_ruas where log_nu_sequencial=:log_nu"));
    q.bindValue(QStringLiteral(":log_nu"), logradouro);
    if (!q.exec() || !q.next())
        return std::nullopt;
    return q.value(0).toDouble();
}

// True only when the statement ran and found the type. A failed statement also reads as false.
bool QueryUtility::Cep::TipoLogradouroExiste(const QString &tipo)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select tipologradouro from log_tipo_logr where tipologradouro=:tipo"));
    q.bindValue(QStringLiteral(":tipo"), tipo);
    return q.exec() && q.next();
}

// Which of the given keys are present in coluna of tabela. An empty list returns an empty set
// without running anything. nullopt means the statement failed, which keeps it apart from "none
// found".
std::optional<QSet<qlonglong>> QueryUtility::Cep::ChavesExistentes(const QString &tabela, const QString &coluna,
                                                                   const QList<qlonglong> &chaves)
{
    QSet<qlonglong> existentes;
    if (chaves.isEmpty())
        return existentes;
    QStringList marcas;
    for (int i = 0; i < chaves.size(); ++i)
        marcas << QStringLiteral(":c%1").arg(i);
    QSqlQuery q;
    // One placeholder per key. Keys {5, 9} give "select distinct c from t where c in (:c0,:c1)".
    // arg fills every %2 with the column name.
    q.prepare(QStringLiteral("select distinct %2 from %1 where %2 in (%3)").arg(tabela, coluna, marcas.join(',')));
    for (int i = 0; i < chaves.size(); ++i)
        q.bindValue(marcas.at(i), chaves.at(i));
    if (!q.exec()) {
        qCWarning(lcData) << "chavesExistentes" << tabela << textoErro(q.lastError());
        return std::nullopt;
    }
    while (q.next())
        existentes.insert(q.value(0).toLongLong());
    return existentes;
}

// The district fees with the given ativo status. A row passes when its district name passes the
// filter or its value matches the text. The cepbr_ list is ordered by district and city. The log_
// list is ordered by value, then city, then district.
void QueryUtility::Cep::LerEntregaBairros(const QString &filtro, int status, bool cepNovo, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    if (cepNovo) {
        const FiltroLike nome = filtroLike(filtro, QStringLiteral("cepbr_bairro.bairro"));
        q.prepare(QStringLiteral("select ") + colunasSelect(COLUNAS_ENTREGA_BAIRRO_CEPBR)
                  + QStringLiteral(" from entrega "
                                   "inner join cepbr_bairro on entrega.bai_nu_sequencial=cepbr_bairro.id_bairro "
                                   "inner join cepbr_cidade on entrega.loc_nu_sequencial=cepbr_cidade.id_cidade "
                                   "WHERE ativo=:status and ( ")
                  + nome.condicao
                  + QStringLiteral(" or (entrega.valor like :filtro escape '!')) "
                                   "ORDER BY cepbr_bairro.bairro asc, cepbr_cidade.cidade asc"));
        nome.aplicar(q);
    } else {
        const FiltroLike nome = filtroLike(filtro, QStringLiteral("log_bairro.bai_no"));
        q.prepare(
            QStringLiteral("select ") + colunasSelect(COLUNAS_ENTREGA_BAIRRO_LOG)
            + QStringLiteral(" from entrega "
                             "INNER JOIN log_bairro ON entrega.bai_nu_sequencial=log_bairro.bai_nu_sequencial "
                             "INNER JOIN log_localidade ON entrega.loc_nu_sequencial=log_localidade.loc_nu_sequencial "
                             "WHERE ativo=:status and ( ")
            + nome.condicao
            + QStringLiteral(" or (entrega.valor like :filtro escape '!')) "
                             "ORDER BY entrega.valor asc, log_localidade.loc_nosub asc, log_bairro.bai_no asc"));
        nome.aplicar(q);
    }
    // :filtro is bound after the edition's condition because the value comparison in both
    // statements uses it.
    q.bindValue(QStringLiteral(":filtro"), padraoContem(filtro));
    q.bindValue(QStringLiteral(":status"), status);
    // The exec result is not checked. The model gets the query, and the last error text is written
    // to the debug log.
    q.exec();
    modelo->setQuery(q);
    qCDebug(lcData) << "ordenar" << textoErro(q.lastError());
}

// The street fees with the given status. The text is matched against the street or the district
// name. The old-base branch reads only rows marked base_antiga=1 and uses the names stored in
// those rows.
bool QueryUtility::Cep::LerEntregaRuas(const QString &filtro, int status, bool cepNovo, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    if (cepNovo)
        q.prepare(
            QStringLiteral("select ") + colunasSelect(COLUNAS_ENTREGA_RUA_CEPBR)
            + QStringLiteral(
                " from entrega_ruas where ativo=:status and "
                "(log_no like :filtro escape '!' or bairro like :filtro escape '!') order by bairro asc, log_nome asc"));
    else
        // Ties in the key's order.
        q.prepare(
            QStringLiteral("select ") + colunasSelect(COLUNAS_ENTREGA_RUA_LOG)
            + QStringLiteral(
                " from entrega_ruas where ativo=:status and base_antiga=1 and "
                "(antiga_nome like :filtro escape '!' or antiga_bairro like :filtro escape '!') order by antiga_bairro asc, "
                "antiga_nome asc, id_entregaruas asc"));
    q.bindValue(QStringLiteral(":status"), status);
    q.bindValue(QStringLiteral(":filtro"), padraoContem(filtro));
    return Interno::preencherModelo(q, modelo, "leentregaruas");
}

// Per-district extra values, named from cepbr_bairro or log_bairro and ordered by district name.
// The model gets the query whatever the outcome of exec.
void QueryUtility::Cep::LerExtraCondo(bool cepNovo, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    if (cepNovo)
        q.prepare(QStringLiteral("select ") + colunasSelect(COLUNAS_EXTRA_CONDO_CEPBR)
                  + QStringLiteral(
                      " from extracondo inner join cepbr_bairro on extracondo.bai_nu_sequencial=cepbr_bairro.id_bairro "
                      "order by bairro asc"));
    else
        q.prepare(
            QStringLiteral("select ") + colunasSelect(COLUNAS_EXTRA_CONDO_LOG)
            + QStringLiteral(
                " from extracondo inner join log_bairro on extracondo.bai_nu_sequencial=log_bairro.bai_nu_sequencial "
                "order by bai_no asc"));
    q.exec();
    qCDebug(lcData) << "lerExtraCondo" << textoErro(q.lastError());
    modelo->setQuery(q);
}

// Average, minimum and maximum km of the active street fees, grouped by district name and rounded
// to two decimals.
bool QueryUtility::Cep::LerKmPorBairro(QSqlQueryModel *modelo)
{
    QSqlQuery q;
    q.prepare(
        QStringLiteral("SELECT ") + colunasSelect(COLUNAS_KM_POR_BAIRRO)
        + QStringLiteral(" FROM entrega_ruas INNER join log_logradouro on "
                         "entrega_ruas.log_nu_sequencial=log_logradouro.log_nu_sequencial inner join log_bairro on "
                         "log_logradouro.bai_nu_sequencial_ini=log_bairro.bai_nu_sequencial WHERE entrega_ruas.ativo=1 "
                         "GROUP by log_bairro.bai_no"));
    return Interno::preencherModelo(q, modelo, "leKmPorBairro");
}

// District fees whose district name holds the text. A failure is logged, the model gets the query
// either way, and the return value tells whether it ran.
bool QueryUtility::Cep::LerPrecoEntrega(const QString &filtro, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    q.prepare(
        QStringLiteral("select ") + colunasSelect(COLUNAS_PRECO_ENTREGA)
        + QStringLiteral(" from entrega "
                         "INNER JOIN log_bairro ON entrega.bai_nu_sequencial=log_bairro.bai_nu_sequencial "
                         "INNER JOIN log_localidade ON entrega.loc_nu_sequencial=log_localidade.loc_nu_sequencial "
                         "WHERE (log_bairro.bai_no like :filtro escape '!') "));
    q.bindValue(QStringLiteral(":filtro"), padraoContem(filtro));
    const bool ok = q.exec();
    if (!ok)
        qCWarning(lcData) << "PrecoEntrega" << textoErro(q.lastError());
    modelo->setQuery(q);
    return ok;
}

namespace {

// Tails for LerListaCondominios. Each ends in "where " so that either the id condition or the name
// condition can follow.
const char *const kListaCondominiosLog =
    "from condominio inner join log_logradouro on log_logradouro.log_nu_sequencial=condominio.log_nu_sequencial "
    "inner join log_bairro on log_logradouro.bai_nu_sequencial_ini=log_bairro.bai_nu_sequencial where ";
const char *const kListaCondominiosCepbr =
    "from condominio inner join cepbr_endereco on cepbr_endereco.cep=condominio.log_nu_sequencial inner join cepbr_bairro "
    "on cepbr_endereco.id_bairro=cepbr_bairro.id_bairro where ";

// The street search of both fee modes; the words of the text must all occur in the
// district's name or all in the street's name (or, in the log_ tables, the text in the CEP).
const char *const kRuasPorRua =
    "from entrega_ruas inner join log_logradouro on entrega_ruas.log_nu_sequencial=log_logradouro.log_nu_sequencial "
    "INNER JOIN log_bairro ON log_logradouro.bai_nu_sequencial_ini=log_bairro.bai_nu_sequencial where "
    "entrega_ruas.ativo=1 and ( ( ";
// The active district fees over the log_ streets of one city (:loc_nu). The text ends inside two
// open parentheses, which the caller closes after its conditions.
const char *const kRuasPorBairroLog =
    "from log_logradouro INNER JOIN log_bairro ON log_logradouro.bai_nu_sequencial_ini=log_bairro.bai_nu_sequencial "
    "inner join entrega on entrega.bai_nu_sequencial=log_logradouro.bai_nu_sequencial_ini where entrega.ativo=1 and "
    "log_logradouro.loc_nu_sequencial=:loc_nu and ( (";
// The cepbr_ counterpart. The fee is joined on cepbr_bairro.id_bairro and the city on
// cepbr_endereco.id_cidade.
const char *const kRuasPorBairroCepbr =
    "from cepbr_endereco INNER JOIN cepbr_bairro ON cepbr_endereco.id_bairro=cepbr_bairro.id_bairro inner join entrega "
    "on entrega.bai_nu_sequencial=cepbr_bairro.id_bairro where entrega.ativo=1 and cepbr_endereco.id_cidade=:loc_nu "
    "and ( (";

} // namespace

// With a nonzero id, it reads that one condominium and the name is not used. Otherwise it filters
// by condominium name. The model gets the query whatever the outcome of exec.
void QueryUtility::Cep::LerListaCondominios(int idCondominio, const QString &nome, bool cepNovo, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    const QString lista = cepNovo ? selecionar(colunasSelect(COLUNAS_LISTA_CONDOMINIO_CEPBR), kListaCondominiosCepbr)
                                  : selecionar(colunasSelect(COLUNAS_LISTA_CONDOMINIO_LOG), kListaCondominiosLog);
    if (idCondominio != 0) {
        q.prepare(lista + QStringLiteral("condominio.id_condominio=:id "));
        q.bindValue(QStringLiteral(":id"), idCondominio);
    } else {
        const FiltroLike filtro = filtroLike(nome, QStringLiteral("condominio.nome_condo"));
        q.prepare(lista + filtro.condicao);
        filtro.aplicar(q);
    }
    q.exec();
    modelo->setQuery(q);
    qCDebug(lcData) << "consultaCondominios" << textoErro(q.lastError());
}

// Active street fees in every city, not one city. A street matches by district name, street name
// or CEP. At most 500 rows, in district and then street order.
bool QueryUtility::Cep::LerRuasCondominioPorRua(const QString &filtro, QSqlQueryModel *modelo)
{
    const FiltroLike bairro = filtroLike(filtro, QStringLiteral("log_bairro.bai_no"), QStringLiteral("bairro"));
    const FiltroLike rua = filtroLike(filtro, QStringLiteral("log_logradouro.log_nome"), QStringLiteral("rua"));
    QSqlQuery q;
    q.prepare(selecionar(colunasSelect(COLUNAS_RUA_ENTREGA_POR_RUA), kRuasPorRua) + bairro.condicao
              + QStringLiteral(" or ") + rua.condicao
              + QStringLiteral(" or (log_logradouro.cep like :cep escape '!')  )) order by log_bairro.bai_no asc, "
                               "log_logradouro.log_nome asc limit 500"));
    bairro.aplicar(q);
    rua.aplicar(q);
    q.bindValue(QStringLiteral(":cep"), padraoContem(filtro));
    return Interno::preencherModelo(q, modelo, "leruas_rua");
}

// Streets of one city whose district has an active fee. A street matches by district or street
// name, and in the log_ edition also by CEP. Results are ordered by street and then district, with
// no row limit.
bool QueryUtility::Cep::LerRuasCondominioPorBairro(const QString &filtro, int cidade, bool cepNovo,
                                                   QSqlQueryModel *modelo)
{
    const FiltroLike bairro = filtroLike(
        filtro, cepNovo ? QStringLiteral("cepbr_bairro.bairro") : QStringLiteral("log_bairro.bai_no"),
        QStringLiteral("bairro"));
    const FiltroLike rua = filtroLike(
        filtro, cepNovo ? QStringLiteral("cepbr_endereco.logradouro") : QStringLiteral("log_logradouro.log_nome"),
        QStringLiteral("rua"));
    QSqlQuery q;
    if (cepNovo)
        q.prepare(selecionar(colunasSelect(COLUNAS_RUA_ENTREGA_CEPBR), kRuasPorBairroCepbr) + bairro.condicao
                  + QStringLiteral(") or (") + rua.condicao
                  + QStringLiteral(") ) order by cepbr_endereco.logradouro asc, cepbr_bairro.bairro asc"));
    else
        q.prepare(selecionar(colunasSelect(COLUNAS_RUA_ENTREGA_LOG), kRuasPorBairroLog) + bairro.condicao
                  + QStringLiteral(") or (") + rua.condicao
                  + QStringLiteral(") or (log_logradouro.cep like :cep escape '!') ) order by log_logradouro.log_nome "
                                   "asc, log_bairro.bai_no asc"));
    bairro.aplicar(q);
    rua.aplicar(q);
    q.bindValue(QStringLiteral(":loc_nu"), cidade);
    // Only the log_ statement holds :cep, so it is bound only for that edition.
    if (!cepNovo)
        q.bindValue(QStringLiteral(":cep"), padraoContem(filtro));
    return Interno::preencherModelo(q, modelo, "leruas_bairro");
}

// The store window's street search on the given connection. The cepbr_ branch matches the street
// name only and returns at most 50 rows ordered by the built name. The log_ branch also matches
// the district name and has no limit or order.
bool QueryUtility::Cep::LerRuasLoja(bool cepNovo, int cidade, const QString &texto, QSqlQueryModel *modelo,
                                    const QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (cepNovo) {
        q.prepare(
            QStringLiteral(
                "select %1 from cepbr_endereco inner join cepbr_bairro on cepbr_endereco.id_bairro=cepbr_bairro.id_bairro "
                "inner join cepbr_cidade on cepbr_endereco.id_cidade=cepbr_cidade.id_cidade "
                "where logradouro like :filtrar escape '!' and cepbr_endereco.id_cidade=:loc_nu order by log_nome limit 50")
                .arg(colunasSelect(COLUNAS_RUAS_LOJA_CEPBR)));
    } else {
        q.prepare(
            QStringLiteral(
                "select %1 from log_logradouro "
                "INNER JOIN log_bairro ON log_logradouro.bai_nu_sequencial_ini=log_bairro.bai_nu_sequencial "
                "WHERE log_logradouro.loc_nu_sequencial=:loc_nu and "
                "( (log_logradouro.log_nome like :filtrar escape '!') or (log_bairro.bai_no like :filtrar escape '!') )")
                .arg(colunasSelect(COLUNAS_RUAS_LOJA_LOG)));
    }
    q.bindValue(QStringLiteral(":filtrar"), padraoContem(texto));
    q.bindValue(QStringLiteral(":loc_nu"), cidade);
    const bool ok = q.exec();
    // The model gets the query even when it failed. The error is logged with the city key before
    // the exec result is returned.
    modelo->setQuery(q);
    if (q.lastError().isValid())
        qCWarning(lcCore) << "ProcurarRuas" << textoErro(q.lastError()) << cidade;
    return ok;
}
