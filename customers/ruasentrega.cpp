#include "customers/ruasentrega.h"

#include "core/registro.h"
#include "core/utilitarios.h"
#include "data/qu_cep.h"
#include "data/qu_cep_interno.h"
#include "data/qu_interno.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>

namespace {

struct Busca
{
    QString rua, bairro, cep;
};

// Eight digits in the street field are a postal code, searched alone.
Busca normalizar(const QString &rua, const QString &bairro, const QString &cep)
{
    const QString t = rua.trimmed();
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    if (ok && n > 0 && t.size() == 8)
        return {QString(), QString(), t};
    return {rua, bairro, cep};
}

struct Consulta
{
    QString colunas;
    const char *abertura;
    const char *colunaRua;
    const char *colunaBairro;
    const char *fecho;
};

bool executar(const Consulta &c, const Busca &b, QSqlQuery &q)
{
    const FiltroLike bairro = filtroLike(b.bairro, QLatin1String(c.colunaBairro), QStringLiteral("bairro"));
    const FiltroLike rua = filtroLike(b.rua, QLatin1String(c.colunaRua), QStringLiteral("rua"));
    q.prepare(QStringLiteral("select ") + c.colunas + QLatin1String(c.abertura) + bairro.condicao
              + QStringLiteral(") and ( (") + rua.condicao + QLatin1String(c.fecho));
    bairro.aplicar(q);
    rua.aplicar(q);
    q.bindValue(QStringLiteral(":cep"), padraoContem(b.cep));
    return q.exec();
}

using QueryUtility::Interno::ColunaSelect;
using QueryUtility::Interno::colunasEmOrdem;
using QueryUtility::Interno::colunasSelect;

constexpr ColunaSelect COLUNAS_SERVIDAS_LOG[] = {{ColunaRuaServida::Tipo, "log_logradouro.log_tipo_logradouro"},
                                                 {ColunaRuaServida::NomeSemTipo, "log_logradouro.log_no"},
                                                 {ColunaRuaServida::Nome, "log_logradouro.log_nome"},
                                                 {ColunaRuaServida::Bairro, "log_bairro.bai_no"},
                                                 {ColunaRuaServida::Km, "entrega_ruas.valor"},
                                                 {ColunaRuaServida::ChaveBairro, "log_bairro.bai_nu_sequencial"},
                                                 {ColunaRuaServida::ChaveRua, "log_logradouro.log_nu_sequencial"},
                                                 {ColunaRuaServida::Cep, "log_logradouro.cep"},
                                                 {ColunaRuaServida::IdEntregaRuas, "entrega_ruas.id_entregaruas"}};
static_assert(colunasEmOrdem(COLUNAS_SERVIDAS_LOG, ColunaRuaServida::Quantas), "COLUNAS_SERVIDAS_LOG");

constexpr ColunaSelect COLUNAS_BAIRRO_LOG[] = {{ColunaRuaEntrega::Tipo, "s.log_tipo_logradouro"},
                                               {ColunaRuaEntrega::NomeSemTipo, "s.log_no"},
                                               {ColunaRuaEntrega::Nome, "s.log_nome"},
                                               {ColunaRuaEntrega::Bairro, "d.bai_no"},
                                               {ColunaRuaEntrega::Taxa, "e.valor"},
                                               {ColunaRuaEntrega::ChaveBairro, "d.bai_nu_sequencial"},
                                               {ColunaRuaEntrega::ChaveRua, "s.log_nu_sequencial"},
                                               {ColunaRuaEntrega::Cep, "s.cep"}};
static_assert(colunasEmOrdem(COLUNAS_BAIRRO_LOG, ColunaRuaEntrega::Quantas), "COLUNAS_BAIRRO_LOG");

constexpr ColunaSelect COLUNAS_BAIRRO_CEPBR[] = {
    {ColunaRuaBairroCepbr::Tipo, "s.tipo_logradouro"},
    {ColunaRuaBairroCepbr::NomeSemTipo, "s.logradouro"},
    {ColunaRuaBairroCepbr::Nome, "concat(s.tipo_logradouro,' ',s.logradouro) as log_nome"},
    {ColunaRuaBairroCepbr::Bairro, "d.bairro"},
    {ColunaRuaBairroCepbr::Taxa, "e.valor"},
    {ColunaRuaBairroCepbr::ChaveBairro, "d.id_bairro"},
    {ColunaRuaBairroCepbr::IdCidade, "s.id_cidade"},
    {ColunaRuaBairroCepbr::Cep, "s.cep"}};
static_assert(colunasEmOrdem(COLUNAS_BAIRRO_CEPBR, ColunaRuaBairroCepbr::Quantas), "COLUNAS_BAIRRO_CEPBR");

const Consulta kRua = {
    colunasSelect(COLUNAS_SERVIDAS_LOG),
    " from entrega_ruas inner join log_logradouro on "
    "entrega_ruas.log_nu_sequencial=log_logradouro.log_nu_sequencial INNER JOIN log_bairro ON "
    "log_logradouro.bai_nu_sequencial_ini=log_bairro.bai_nu_sequencial where entrega_ruas.ativo=1 and ( (",
    "log_logradouro.log_nome", "log_bairro.bai_no",
    ") and (log_logradouro.cep like :cep escape '!') ) ) order by log_bairro.bai_no asc, log_logradouro.log_nome asc "
    "limit 50"};

const Consulta kRuaV2 = {
    colunasSelect(QueryUtility::Interno::COLUNAS_RUA_SERVIDA_COPIA),
    " from entrega_ruas where entrega_ruas.ativo=1 and ( (", "log_nome", "bairro",
    ") and (log_nu_sequencial like :cep escape '!') ) ) order by bairro asc, log_nome asc limit 50"};

// By district the list holds the first 50 streets of the city in served districts (in
// every district for a garment workshop), one per postal code, in district and street
// order (street and district order for a food shop in the new edition). Joining, grouping
// and sorting every street of a big city for that (50,000 in São Paulo) took most of a
// second. So each statement first reads up to 50 streets that belong in the list in an
// order the server can stop at, takes the largest sort key among them as a bound (at
// least 50 streets of the list lie at or below it), and sorts only the streets up to it.
// Where several streets share a postal code the list shows the first of them, and a
// district with several fee rows shows the first row entered.

// The filters of one search, written under whichever alias a part of the statement gives
// the column; each placeholder is bound once for all its places.
struct Filtros
{
    Busca b;
    int cidade;

    QString rua(const QString &coluna) const { return filtroLike(b.rua, coluna, QStringLiteral("rua")).condicao; }
    QString bairro(const QString &coluna) const
    {
        return filtroLike(b.bairro, coluna, QStringLiteral("bairro")).condicao;
    }
    bool executar(QSqlQuery &q, const QString &sql) const
    {
        q.prepare(sql);
        filtroLike(b.rua, QStringLiteral("rua"), QStringLiteral("rua")).aplicar(q);
        filtroLike(b.bairro, QStringLiteral("bairro"), QStringLiteral("bairro")).aplicar(q);
        q.bindValue(QStringLiteral(":cep"), padraoContem(b.cep));
        q.bindValue(QStringLiteral(":loc_nu"), cidade);
        return q.exec();
    }
};

// The tables and columns of one postal edition, written $name in the statements below.
struct Edicao
{
    const char *ruas, *cidadeRua, *bairroRua;
    const char *bairros, *chaveBairro, *cidadeBairro, *nomeBairro;
};
const Edicao kAntiga = {"log_logradouro", "loc_nu_sequencial", "bai_nu_sequencial_ini",
                        "log_bairro",     "bai_nu_sequencial", "loc_nu_sequencial",
                        "bai_no"};
const Edicao kNova = {"cepbr_endereco", "id_cidade", "id_bairro", "cepbr_bairro", "id_bairro", "id_cidade", "bairro"};

QString naEdicao(QString sql, const Edicao &e)
{
    return sql.replace(QLatin1String("$ruas"), QLatin1String(e.ruas))
        .replace(QLatin1String("$cidadeRua"), QLatin1String(e.cidadeRua))
        .replace(QLatin1String("$bairroRua"), QLatin1String(e.bairroRua))
        .replace(QLatin1String("$bairros"), QLatin1String(e.bairros))
        .replace(QLatin1String("$chaveBairro"), QLatin1String(e.chaveBairro))
        .replace(QLatin1String("$cidadeBairro"), QLatin1String(e.cidadeBairro))
        .replace(QLatin1String("$nomeBairro"), QLatin1String(e.nomeBairro));
}

// The districts d (key, name, fee row) whose streets may be listed: the served ones with
// a street in the city, or (workshop) those of the city's streets.
QString distritos(const Filtros &f, const Edicao &e, bool todas)
{
    const QString filtro = f.bairro(QStringLiteral("b.") + QLatin1String(e.nomeBairro));
    const QString sql = todas
        ? QStringLiteral("(select straight_join b.$chaveBairro, b.$nomeBairro, min(e.id_entrega) as id_entrega from "
                         "(select distinct $bairroRua from $ruas where $cidadeRua=:loc_nu) k join $bairros b on "
                         "b.$chaveBairro=k.$bairroRua left join entrega e on e.bai_nu_sequencial=b.$chaveBairro where "
                         "(%1) group by b.$chaveBairro)")
        : QStringLiteral("(select b.$chaveBairro, b.$nomeBairro, min(e.id_entrega) as id_entrega from entrega e join "
                         "$bairros b on b.$chaveBairro=e.bai_nu_sequencial where e.ativo=1 and (%1) and "
                         "e.bai_nu_sequencial in (select $bairroRua from $ruas where $cidadeRua=:loc_nu) group by "
                         "b.$chaveBairro)");
    return naEdicao(sql, e).arg(filtro);
}

// The list in district order. s is the street, d its district; filtro holds the street
// conditions. The bound comes from the first streets district by district: for a food
// shop over the served districts, for a workshop over the city's own districts (cheap to
// list; a street of the city may lie in another city's district, so when they give fewer
// than 50 streets there is no bound).
QString porDistrito(const Filtros &f, const Edicao &e, bool todas, const QString &colunas, const QString &filtro,
                    const QString &ordem)
{
    const QString lista = distritos(f, e, todas);
    const QString ruas = naEdicao(
        QStringLiteral("join $ruas s on s.$cidadeRua=:loc_nu and s.$bairroRua=d.$chaveBairro"), e);
    const QString primeiras = todas
        ? naEdicao(QStringLiteral("select straight_join d.$nomeBairro from $bairros d %1 where "
                                  "d.$cidadeBairro=:loc_nu and (%2) and %3 order by d.$nomeBairro limit 50"),
                   e)
              .arg(ruas, f.bairro(QStringLiteral("d.") + QLatin1String(e.nomeBairro)), filtro)
        : naEdicao(QStringLiteral("select straight_join d.$nomeBairro from %1 d %2 where %3 order by d.$nomeBairro "
                                  "limit 50"),
                   e)
              .arg(lista, ruas, filtro);
    const QString limite = todas
        ? naEdicao(QStringLiteral("coalesce((select if(count(*) = 50, max(c.$nomeBairro), null) from (%1) c), "
                                  "d.$nomeBairro)"),
                   e)
              .arg(primeiras)
        : naEdicao(QStringLiteral("(select max(c.$nomeBairro) from (%1) c)"), e).arg(primeiras);
    return naEdicao(QStringLiteral("select straight_join %1 from %2 d %3 %4join entrega e on "
                                   "e.id_entrega=d.id_entrega where %5 and d.$nomeBairro <= %6 order by %7 limit 50"),
                    e)
        .arg(colunas, lista, ruas, todas ? QStringLiteral("left ") : QString(), filtro, limite, ordem);
}

QString sqlBairro(const Filtros &f, bool todas)
{
    // A street is left out when an earlier street of the list has its postal code.
    const QString servida = todas ? QString()
                                  : QStringLiteral(" and exists (select 1 from entrega e2 where "
                                                   "e2.bai_nu_sequencial=b2.bai_nu_sequencial and e2.ativo=1)");
    const QString filtro =
        QStringLiteral("(%1) and s.cep like :cep escape '!' and not exists (select 1 from log_logradouro l2 join "
                       "log_bairro b2 on b2.bai_nu_sequencial=l2.bai_nu_sequencial_ini where l2.cep=s.cep and "
                       "l2.log_nu_sequencial<>s.log_nu_sequencial and l2.loc_nu_sequencial=:loc_nu and (%2) and (%3)%4 "
                       "and (b2.bai_no, l2.log_nome, l2.log_nu_sequencial) < (d.bai_no, s.log_nome, "
                       "s.log_nu_sequencial))")
            .arg(f.rua("s.log_nome"), f.rua("l2.log_nome"), f.bairro("b2.bai_no"), servida);
    return porDistrito(f, kAntiga, todas, colunasSelect(COLUNAS_BAIRRO_LOG), filtro,
                       QStringLiteral("d.bai_no, s.log_nome, s.log_nu_sequencial"));
}

QString sqlBairroV2(const Filtros &f, bool todas)
{
    // The postal code is the street's key here: one row per street.
    const QString colunas = colunasSelect(COLUNAS_BAIRRO_CEPBR);
    const QString filtro = QStringLiteral("(%1) and s.cep like :cep escape '!'").arg(f.rua("s.logradouro"));
    if (todas)
        return porDistrito(f, kNova, true, colunas, filtro, QStringLiteral("d.bairro, log_nome, s.cep"));
    // A food shop lists by street first. The first 50 served streets in type and name
    // order (an index order) bound the full name, which is then compared as such: a name
    // that sorts apart from its parts (a type ending in a blank) still lands in place.
    // (straight_join keeps the server from reading the served districts first.)
    const QString nome = QStringLiteral("concat(s.tipo_logradouro,' ',s.logradouro)");
    const QString primeiras =
        QStringLiteral("select straight_join %1 as n from cepbr_endereco s where s.id_cidade=:loc_nu and %2 and exists "
                       "(select 1 from entrega e2 join cepbr_bairro b2 on b2.id_bairro=e2.bai_nu_sequencial where "
                       "e2.bai_nu_sequencial=s.id_bairro and e2.ativo=1 and (%3)) order by s.tipo_logradouro, "
                       "s.logradouro limit 50")
            .arg(nome, filtro, f.bairro("b2.bairro"));
    return QStringLiteral("select straight_join %1 from %2 d join cepbr_endereco s on s.id_cidade=:loc_nu and "
                          "s.id_bairro=d.id_bairro join entrega e on e.id_entrega=d.id_entrega where %3 and (%4 is "
                          "null or %4 <= (select max(c.n) from (%5) c)) order by log_nome, d.bairro, s.cep limit 50")
        .arg(colunas, distritos(f, kNova, false), filtro, nome, primeiras);
}

} // namespace

bool RuasEntrega::porRua(const QString &rua, const QString &bairro, const QString &cep, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    if (!executar(kRua, normalizar(rua, bairro, cep), q)) {
        qCWarning(lcCustomers) << "error " << textoErro(q.lastError());
        return false;
    }
    modelo->clear();
    modelo->setQuery(q);
    return true;
}

bool RuasEntrega::porRuaV2(const QString &rua, const QString &bairro, const QString &cep, QSqlQueryModel *modelo)
{
    qCDebug(lcCustomers) << "leruas_ruaV2 inicio";
    // The served street's key is its postal code as a number: without leading zeros.
    Busca b = normalizar(rua, bairro, cep);
    while (b.cep.startsWith(QLatin1Char('0')))
        b.cep.remove(0, 1);
    QSqlQuery q;
    if (!executar(kRuaV2, b, q)) {
        qCWarning(lcCustomers) << "leruas_ruaV2 " << textoErro(q.lastError());
        return false;
    }
    modelo->clear();
    modelo->setQuery(q);
    qCDebug(lcCustomers) << "leruas_ruaV2 fim";
    return true;
}

bool RuasEntrega::porBairro(const QString &rua, const QString &bairro, const QString &cep, int cidade, bool todas,
                            QSqlQueryModel *modelo)
{
    const Filtros f{normalizar(rua, bairro, cep), cidade};
    QSqlQuery q;
    const bool ok = f.executar(q, sqlBairro(f, todas));
    if (!ok)
        qCWarning(lcCustomers) << "leruas_bairro" << textoErro(q.lastError());
    modelo->clear();
    modelo->setQuery(q);
    return ok;
}

bool RuasEntrega::porBairroV2(const QString &rua, const QString &bairro, const QString &cep, int cidade, bool todas,
                              QSqlQueryModel *modelo)
{
    const Filtros f{normalizar(rua, bairro, cep), cidade};
    QSqlQuery q;
    const bool ok = f.executar(q, sqlBairroV2(f, todas));
    if (!ok)
        qCWarning(lcCustomers) << "leruas_bairroV2" << textoErro(q.lastError());
    modelo->clear();
    modelo->setQuery(q);
    return ok;
}

QString RuasEntrega::semTipo(const QString &rua)
{
    QStringList partes = rua.split(QLatin1Char(' '));
    partes.removeFirst();
    QString resto;
    for (const QString &p : partes)
        resto += QLatin1Char(' ') + p;
    return resto.trimmed();
}
