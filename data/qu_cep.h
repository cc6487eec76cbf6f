// The postal-code base (two editions: the log_ tables and the newer cepbr_ tables) and the
// store's delivery areas: fee per district (entrega), per street (entrega_ruas), per
// distance band (faixakm), and the condominiums with their inner streets.
//
// Reads of the postal tables come in pairs, one per edition; the caller picks one with
// usaCepNovo on the postal-base setting. With the cepbr_ edition the street key is the
// postal code itself.
#pragma once

#include "core/dinheiro.h"

#include <QSet>
#include <QString>
#include <QVariant>
#include <optional>

class QSqlQuery;
class QSqlDatabase;

class QSqlQueryModel;

// The columns of the states (QueryUtility::Cep::LerEstados, LerEstadosV2), in their order.
namespace ColunaEstado {
enum : int {
    Nome,
    Sigla,
    Quantas // not a column: how many there are
};
} // namespace ColunaEstado

// The columns of a state's cities (QueryUtility::Cep::LerCidades, LerCidadesV2), in their order.
namespace ColunaCidade {
enum : int {
    Nome,
    Uf,
    Id,
    Quantas // not a column: how many there are
};
} // namespace ColunaCidade

// The columns of the short city lists (QueryUtility::Cep::LerCidadesUf, LerCidadesUfV2,
// LerCidadesEntrega, LerCidadesEntregaV2, LerCidadesEntregaRuas), in their order.
namespace ColunaCidadeChave {
enum : int {
    Nome,
    Id,
    Quantas // not a column: how many there are
};
} // namespace ColunaCidadeChave

// The columns of a city's districts (QueryUtility::Cep::LerBairros, LerBairrosV2), in their order.
namespace ColunaBairro {
enum : int {
    Nome,
    Id,
    Quantas // not a column: how many there are
};
} // namespace ColunaBairro

// The columns of a city's streets in the log_ edition (QueryUtility::Cep::lerRuas), in their
// order.
namespace ColunaRuaLog {
enum : int {
    Tipo,
    Logradouro,
    Bairro,
    Cep,
    NumLog, // the street key
    NumBai, // the district key
    Cidade,
    Quantas // not a column: how many there are
};
} // namespace ColunaRuaLog

// The columns of a city's streets in the cepbr_ edition (QueryUtility::Cep::lerRuasV2), in their
// order.
namespace ColunaRuaCepbr {
enum : int {
    Tipo,
    Logradouro,
    Bairro,
    Cep,
    NumLog, // the street key: the postal code again
    NumBai, // the district key
    Cidade,
    Estado,
    IdCidade,
    Quantas // not a column: how many there are
};
} // namespace ColunaRuaCepbr

// The columns of the condominium streets in the log_ edition (QueryUtility::Cep::LerRuasCondominio,
// and LerRuasCondominioBase on that edition), in their order.
namespace ColunaRuaCondominioLog {
enum : int {
    Id, // id_ruacondo
    IdCondominio,
    NomeRua, // the inner street
    NomeCondominio,
    Logradouro, // the gate's street
    Cep,
    Estado,
    Bairro,
    Cidade,
    LogNu,
    BaiNu,
    LocNu,
    Numero, // the gate's number
    Valor,  // the condominium's extra fee
    Quantas // not a column: how many there are
};
} // namespace ColunaRuaCondominioLog

// The columns of the condominium streets in the cepbr_ edition
// (QueryUtility::Cep::LerRuasCondominiov2, and LerRuasCondominioBase on that edition), in their
// order.
namespace ColunaRuaCondominioCepbr {
enum : int {
    Id, // id_ruacondo
    IdCondominio,
    NomeRua, // the inner street
    NomeCondominio,
    Logradouro, // the gate's street
    Cep,
    Numero, // the gate's number
    Valor,  // the condominium's extra fee
    Quantas // not a column: how many there are
};
} // namespace ColunaRuaCondominioCepbr

// The columns of the condominiums (QueryUtility::Cep::LerCondominios, either edition), in their
// order.
namespace ColunaCondominio {
enum : int {
    Nome,
    Id,
    LogNu, // the gate street's key (its postal code in the cepbr_ edition)
    Logradouro,
    Numero,
    Bairro,
    Cidade, // the street name again in the cepbr_ edition
    Estado,
    Cep,
    BaiNu,
    Valor,
    Quantas // not a column: how many there are
};
} // namespace ColunaCondominio

// The columns of the store window's street search in the log_ edition
// (QueryUtility::Cep::LerRuasLoja), in their order.
namespace ColunaRuaLoja {
enum : int {
    Rua,
    Bairro,
    Cep,
    Quantas // not a column: how many there are
};
} // namespace ColunaRuaLoja

// The columns of the store window's street search in the cepbr_ edition
// (QueryUtility::Cep::LerRuasLoja with cepNovo), in their order: the log_ edition's, then the city.
namespace ColunaRuaLojaCepbr {
enum : int {
    Rua,
    Bairro,
    Cep,
    Cidade,
    Quantas // not a column: how many there are
};
} // namespace ColunaRuaLojaCepbr

// The columns of the served streets a condominium's gate or a customer's address may be on
// (QueryUtility::Cep::LerRuasEntrega, LerRuasCondominioPorRua, LerRuasCondominioPorBairro, and
// RuasEntrega::porBairro), in their order.
namespace ColunaRuaEntrega {
enum : int {
    Tipo,
    NomeSemTipo, // log_no
    Nome,
    Bairro,
    Taxa,
    ChaveBairro,
    ChaveRua, // the CEP in the cepbr_ edition
    Cep,
    Quantas // not a column: how many there are
};
} // namespace ColunaRuaEntrega

// The street search of a delivery address comes in three layouts: by district in the log_
// edition (ColunaRuaEntrega), by district in the cepbr_ edition, and by street (the served
// streets, either edition). They share the columns the customer window reads whichever its
// fee mode gives (Tipo, NomeSemTipo, Nome, Bairro, the fee or km, ChaveBairro, Cep); the
// street key differs.

// The columns of the served streets (RuasEntrega::porRua, porRuaV2, and
// QueryUtility::Clientes::LerRuaPortaria by street), in their order.
namespace ColunaRuaServida {
enum : int {
    Tipo,
    NomeSemTipo, // log_no
    Nome,
    Bairro,
    Km, // the street's distance; null when never measured
    ChaveBairro,
    ChaveRua, // the CEP as a number in the cepbr_ edition
    Cep,
    IdEntregaRuas,
    Quantas // not a column: how many there are
};
} // namespace ColunaRuaServida

// The columns of the streets in served districts in the cepbr_ edition (RuasEntrega::porBairroV2,
// QueryUtility::Clientes::LerRuaPortaria by district), in their order. The street's key is its
// postal code.
namespace ColunaRuaBairroCepbr {
enum : int {
    Tipo,
    NomeSemTipo, // logradouro
    Nome,
    Bairro,
    Taxa, // the district's fee
    ChaveBairro,
    IdCidade,
    Cep,
    Quantas // not a column: how many there are
};
} // namespace ColunaRuaBairroCepbr

static_assert(int(ColunaRuaEntrega::Tipo) == ColunaRuaServida::Tipo
                  && int(ColunaRuaEntrega::NomeSemTipo) == ColunaRuaServida::NomeSemTipo
                  && int(ColunaRuaEntrega::Nome) == ColunaRuaServida::Nome
                  && int(ColunaRuaEntrega::Bairro) == ColunaRuaServida::Bairro
                  && int(ColunaRuaEntrega::Taxa) == ColunaRuaServida::Km
                  && int(ColunaRuaEntrega::ChaveBairro) == ColunaRuaServida::ChaveBairro
                  && int(ColunaRuaEntrega::ChaveRua) == ColunaRuaServida::ChaveRua
                  && int(ColunaRuaEntrega::Cep) == ColunaRuaServida::Cep,
              "the street searches share their first columns and the postal code");
static_assert(int(ColunaRuaBairroCepbr::Tipo) == ColunaRuaServida::Tipo
                  && int(ColunaRuaBairroCepbr::NomeSemTipo) == ColunaRuaServida::NomeSemTipo
                  && int(ColunaRuaBairroCepbr::Nome) == ColunaRuaServida::Nome
                  && int(ColunaRuaBairroCepbr::Bairro) == ColunaRuaServida::Bairro
                  && int(ColunaRuaBairroCepbr::Taxa) == ColunaRuaServida::Km
                  && int(ColunaRuaBairroCepbr::ChaveBairro) == ColunaRuaServida::ChaveBairro
                  && int(ColunaRuaBairroCepbr::Cep) == ColunaRuaServida::Cep,
              "the street searches share their first columns and the postal code");

// The columns of the distance bands (QueryUtility::Cep::LerFaixakm), in their order.
namespace ColunaFaixaKm {
enum : int {
    Id,
    Km,
    Preco,       // formatted
    PrecoNumero, // for editing
    Quantas      // not a column: how many there are
};
} // namespace ColunaFaixaKm

// The columns of the street editor's streets (QueryUtility::Cep::LerRuasEditor), in their order.
namespace ColunaRuaEditor {
enum : int {
    Tipo,
    Nome, // log_no
    Bairro,
    Cep,
    ChaveRua,
    ChaveBairro,
    Valor,  // null without a fee row
    Quantas // not a column: how many there are
};
} // namespace ColunaRuaEditor

// The columns of the served districts (QueryUtility::Cep::LerEntregaBairros), in their order;
// both editions.
namespace ColunaEntregaBairro {
enum : int {
    Id, // id_entrega
    ChaveBairro,
    ChaveCidade,
    Bairro,
    Cidade,
    Valor, // the fee, or the km when fees go by distance
    Percentual,
    Extra,
    Reduzida,
    Quantas // not a column: how many there are
};
} // namespace ColunaEntregaBairro

// The columns of the served streets (QueryUtility::Cep::LerEntregaRuas), in their order; both
// editions.
namespace ColunaEntregaRua {
enum : int {
    Id, // id_entregaruas
    Nome,
    Bairro,
    Cidade,
    Km, // valor
    Ativo,
    ChaveRua,
    Reduzida,
    Uf,
    Tipo,
    NomeSemTipo, // log_no
    ChaveBairro,
    Quantas // not a column: how many there are
};
} // namespace ColunaEntregaRua

// The columns of the districts with an extra fee (QueryUtility::Cep::LerExtraCondo), in their
// order; both editions.
namespace ColunaExtraCondo {
enum : int {
    ChaveBairro,
    Bairro,
    Extra,       // formatted
    ExtraNumero, // for editing
    Quantas      // not a column: how many there are
};
} // namespace ColunaExtraCondo

// The columns of the distances by district (QueryUtility::Cep::LerKmPorBairro), in their order.
namespace ColunaKmPorBairro {
enum : int {
    Bairro,
    Media,
    Minimo,
    Maximo,
    Quantas // not a column: how many there are
};
} // namespace ColunaKmPorBairro

// The columns of the district fees (QueryUtility::Cep::LerPrecoEntrega), in their order.
namespace ColunaPrecoEntrega {
enum : int {
    Id, // id_entrega
    ChaveBairro,
    ChaveCidade,
    Bairro,
    Cidade,
    Valor,
    Percentual,
    Extra,
    Quantas // not a column: how many there are
};
} // namespace ColunaPrecoEntrega

// The columns of the condominium window's list (QueryUtility::Cep::LerListaCondominios), in
// their order; both editions.
namespace ColunaListaCondominio {
enum : int {
    Id,
    Nome,
    Rua,
    Numero,
    Bairro,
    Valor,
    Percentual,
    Extra,
    ChaveRua, // the CEP in the cepbr_ edition
    Quantas   // not a column: how many there are
};
} // namespace ColunaListaCondominio

namespace QueryUtility::Cep {

// ColunaEstado.
bool LerEstados(QSqlQueryModel *modelo);
bool LerEstadosV2(QSqlQueryModel *modelo);
// ColunaCidade.
bool LerCidades(const QString &uf, QSqlQueryModel *modelo);
bool LerCidadesV2(const QString &uf, QSqlQueryModel *modelo);
// ColunaCidadeChave.
void LerCidadesUf(const QString &uf, QSqlQueryModel *modelo);
void LerCidadesUfV2(const QString &uf, QSqlQueryModel *modelo);
// Cities that have district fees. ColunaCidadeChave.
void LerCidadesEntrega(QSqlQueryModel *modelo);
void LerCidadesEntregaV2(QSqlQueryModel *modelo);
// Districts of a city whose name holds every word of the filter. ColunaBairro.
bool LerBairros(const QString &filtro, int cidade, QSqlQueryModel *modelo, int limite);
bool LerBairrosV2(const QString &filtro, int cidade, QSqlQueryModel *modelo, int limite);
// Streets of a city: ColunaRuaLog (log_) or ColunaRuaCepbr (cepbr_). The old edition filters on street,
// district and postal code, the new one on city, district and postal code; a big city
// gives its first LIMITE_RUAS streets in the list's order (a text narrows it).
constexpr int LIMITE_RUAS = 200;
bool lerRuas(const QString &filtro, int cidade, QSqlQueryModel *modelo);
bool lerRuasV2(const QString &filtro, int cidade, QSqlQueryModel *modelo);
// Street key of a postal code given as a number (digits without the dash); 0 when absent.
int LerLogradouroByCep(int cep);
// The postal code (digits, as text) as a number when the base has it; 0 otherwise.
int LerCepV2(const QString &cep);
// Inner streets of a condominium (id 0: of every condominium whose name or street name
// holds the words). ColunaRuaCondominioLog or ColunaRuaCondominioCepbr; at most 30 rows.
void LerRuasCondominio(const QString &filtro, int idCondominio, QSqlQueryModel *modelo);
void LerRuasCondominiov2(const QString &filtro, int idCondominio, QSqlQueryModel *modelo);

// These choose the edition from the postal-base setting text.
// LerCondominios: ColunaCondominio. LerRuasCondominioBase: as LerRuasCondominio(v2).
void LerCondominios(const QString &filtro, QSqlQueryModel *modelo, const QString &baseCep);
void LerRuasCondominioBase(const QString &filtro, int idCondominio, QSqlQueryModel *modelo, const QString &baseCep);

// ColunaCidadeChave.
void LerCidadesEntregaRuas(QSqlQueryModel *modelo);
// Streets of the city in districts with an active fee (log_ edition). ColunaRuaEntrega; at
// most 50 rows.
void LerRuasEntrega(const QString &rua, const QString &bairro, int cidade, QSqlQueryModel *modelo);
// Id of the active fee row of a street / district; 0 when none.
int RuaAtiva(int logradouro);
int BairroAtivo(int bairro);
// The district's fee, active or not; none when it has no fee row.
std::optional<Dinheiro> LerValorEntregaBairro(int bairro);
// The street's valor: its distance in km when fees go by distance. 1 when the update ran,
// 0 when it failed.
int AtualizarValorRua(int logradouro, double km, const QSqlDatabase &db = QSqlDatabase::database());
// Prepares on q the update of a district fee row (entrega) by id_entrega: fee, percent and
// extra. Lists of equal length make it a batch; the caller runs it.
void PrepararTaxaBairro(QSqlQuery &q, const QVariant &idEntrega, const QVariant &valor, const QVariant &percentual,
                        const QVariant &extra);
// ColunaFaixaKm.
void LerFaixakm(QSqlQueryModel *modelo);
// Price of the smallest band that reaches the distance; none beyond the last band.
std::optional<Dinheiro> LerPrecoFaixakm(double km);

// The street editor (log_ edition). Every column of log_tipo_logr.
void LerTiposLogradouro(QSqlQueryModel *modelo);
// Districts of a city whose name holds every word of the filter. Columns: bai_no, key.
void LerBairrosEditor(int cidade, const QString &filtro, QSqlQueryModel *modelo);
// Streets of a city whose name or district holds the words or whose postal code holds the
// text. ColunaRuaEditor; at most 50 rows.
bool LerRuasEditor(const QString &filtro, int cidade, QSqlQueryModel *modelo);
// Whether the district has a fee row (entrega); nothing when the read failed.
std::optional<bool> BairroTemTaxa(int bairro);
// The distance kept in the street's fee row; nothing without one.
std::optional<double> LerKmRua(int logradouro);
// Whether log_tipo_logr knows the street type.
bool TipoLogradouroExiste(const QString &tipo);

// Which of the keys already have a row in the table (any status); nothing when the read
// failed. The table and column are the program's own names.
std::optional<QSet<qlonglong>> ChavesExistentes(const QString &tabela, const QString &coluna,
                                                const QList<qlonglong> &chaves);
// The delivery area window's lists (cepNovo: the cepbr_ edition). Districts with a row in
// entrega of that status whose name holds the words or whose fee holds the text.
// ColunaEntregaBairro.
void LerEntregaBairros(const QString &filtro, int status, bool cepNovo, QSqlQueryModel *modelo);
// Streets in entrega_ruas of that status whose name or district holds the text.
// ColunaEntregaRua.
bool LerEntregaRuas(const QString &filtro, int status, bool cepNovo, QSqlQueryModel *modelo);
// Districts with an extra fee. ColunaExtraCondo.
void LerExtraCondo(bool cepNovo, QSqlQueryModel *modelo);
// Average, least and greatest distance of the active streets of each district (numbers,
// so that the columns sort by value). ColunaKmPorBairro.
bool LerKmPorBairro(QSqlQueryModel *modelo);
// The fee rows of districts whose name holds the text (log_ edition). ColunaPrecoEntrega.
bool LerPrecoEntrega(const QString &filtro, QSqlQueryModel *modelo);

// The condominium window's list: one condominium (id non-zero) or those whose name holds
// every word. ColunaListaCondominio.
void LerListaCondominios(int idCondominio, const QString &nome, bool cepNovo, QSqlQueryModel *modelo);
// The served streets a condominium's gate may be on, whose district or name holds the words
// (or whose postal code holds the text, log_ edition). ColunaRuaEntrega. By street: the active rows of
// entrega_ruas (at most 500); by district: the city's streets in active districts.
bool LerRuasCondominioPorRua(const QString &filtro, QSqlQueryModel *modelo);
bool LerRuasCondominioPorBairro(const QString &filtro, int cidade, bool cepNovo, QSqlQueryModel *modelo);

// The store window's street search in a city: ColunaRuaLoja (ColunaRuaLojaCepbr with the
// cepbr_ edition). The new edition takes 50 by street name; the old one filters on
// street or district.
bool LerRuasLoja(bool cepNovo, int cidade, const QString &texto, QSqlQueryModel *modelo, const QSqlDatabase &db);

} // namespace QueryUtility::Cep
