/*
 * Keeps the CEP range rows of districts and cities wide enough for their streets, and creates
 * cities, states and districts typed by hand. A range end travels as one integer and is split into
 * radical and suffix columns only in lerFaixa and gravaFaixa. ampliaFaixa ties together the read,
 * the fallback to the streets' own CEPs, the widening by amplia and the conditional write.
 * garanteCidade and garanteBairro look a name up through chaveDoNome before inserting and take the
 * new key from inserirComChave, which reports every failure as 0; failures are logged under
 * lcDelivery.
 */
#include "delivery/cadastropostal.h"
#include "core/registro.h"
#include "core/ufs.h"

#include <QDebug>
#include <QSqlError>
#include <QHash>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace CadastroPostal {

namespace {

// existe separates a missing row from a present one, and leu separates a failed statement from an
// empty result; ampliaFaixa needs both to choose between insert, update and giving up. Example:
// radical 13025 and suffix 0 give 13025000.
FaixaCep lerFaixa(QSqlDatabase db, const char *sql, int chave, bool *existe, bool *leu = nullptr)
{
    QSqlQuery q(db);
    q.prepare(QLatin1String(sql));
    q.bindValue(QStringLiteral(":chave"), chave);
    FaixaCep f;
    const bool rodou = q.exec();
    const bool achou = rodou && q.next();
    if (achou) {
        f.ini = q.value(0).toInt() * 1000 + q.value(1).toInt();
        f.fim = q.value(2).toInt() * 1000 + q.value(3).toInt();
    } else if (!rodou) {
        qCWarning(lcDelivery) << "lerFaixa" << textoErro(q.lastError());
    }
    if (existe)
        *existe = achou;
    if (leu)
        *leu = rodou;
    return f;
}

// Each end is split back into columns: 13025123 gives radical 13025 and suffix 123. Insert and
// update share these bindings, so both statements must use the same five names.
bool gravaFaixa(QSqlDatabase db, const char *insercao, const char *atualizacao, bool inserir, int chave,
                const FaixaCep &f, const char *tag)
{
    QSqlQuery q(db);
    q.prepare(QLatin1String(inserir ? insercao : atualizacao));
    q.bindValue(QStringLiteral(":chave"), chave);
    q.bindValue(QStringLiteral(":radini"), f.ini / 1000);
    q.bindValue(QStringLiteral(":sufini"), f.ini % 1000);
    q.bindValue(QStringLiteral(":radfim"), f.fim / 1000);
    q.bindValue(QStringLiteral(":suffim"), f.fim % 1000);
    if (!q.exec()) {
        qCWarning(lcDelivery) << tag << textoErro(q.lastError());
        return false;
    }
    return true;
}

FaixaCep lerFaixaRuas(QSqlDatabase db, const char *coluna, int chave)
{
    // cep is text: its numeric value orders "01305000" below "13025000" as the range does.
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select min(cep + 0), max(cep + 0) from log_logradouro where %1=:chave and cep + 0 > 0")
                  .arg(QLatin1String(coluna)));
    q.bindValue(QStringLiteral(":chave"), chave);
    FaixaCep f;
    // min and max over no matching rows still return one row of nulls, which toInt reads as 0, so
    // a place without streets gives the empty range. The cep + 0 > 0 test keeps non-positive
    // values out of both ends.
    if (q.exec() && q.next()) {
        f.ini = q.value(0).toInt();
        f.fim = q.value(1).toInt();
    } else {
        qCWarning(lcDelivery) << "lerFaixaRuas" << textoErro(q.lastError());
    }
    return f;
}

// Reads the range row, widens it (or starts it from the streets already there) and writes
// it when it changed.
bool ampliaFaixa(QSqlDatabase db, const char *leitura, int chave, int cep, const std::function<FaixaCep()> &ruas,
                 const std::function<bool(bool, const FaixaCep &)> &gravar)
{
    bool existe = false;
    bool leu = false;
    FaixaCep faixa = lerFaixa(db, leitura, chave, &existe, &leu);
    // A failed read stops here, so an existing row is never inserted a second time.
    if (!leu)
        return false;
    // Without a row, the insert happens even when the range stays empty, so the next call takes
    // the update path. Example: streets 13025000 to 13025900 plus cep 13026100 insert 13025000 to
    // 13026100.
    if (!existe) {
        faixa = ruas();
        amplia(faixa, cep);
        return gravar(true, faixa);
    }
    // With a row, a cep already inside writes nothing and gives true; a cep outside moves an end
    // and the update's result is returned.
    return !amplia(faixa, cep) || gravar(false, faixa);
}

const char *const kLeFaixaBairro = "select fcb_rad_ini, fcb_suf_ini, fcb_rad_fim, fcb_suf_fim from log_faixa_bairro "
                                   "where bai_nu_sequencial=:chave";
const char *const kLeFaixaLocalidade = "select loc_rad1_ini, loc_suf1_ini, loc_rad1_fim, loc_suf1_fim from "
                                       "log_faixa_localidade where loc_nu_sequencial=:chave";

} // namespace

int proximaChave(QSqlDatabase db, const char *tabela, const char *coluna)
{
    QSqlQuery q(db);
    // The table and column names are joined into the statement text, not bound. An empty table
    // gives a null max, read as 0, so the next key is 1.
    if (!q.exec(QStringLiteral("select max(%2) from %1").arg(QLatin1String(tabela), QLatin1String(coluna)))
        || !q.next()) {
        qCWarning(lcDelivery) << "proximaChave" << tabela << textoErro(q.lastError());
        return 0;
    }
    return q.value(0).toInt() + 1;
}

int inserirComChave(QSqlQuery &q, const char *tag)
{
    if (!q.exec()) {
        qCWarning(lcDelivery) << tag << textoErro(q.lastError());
        return 0;
    }
    // A driver that reports no id gives an invalid QVariant, read as 0. It is logged and, like a
    // negative id, returned as 0, so callers test one value for failure.
    const int chave = q.lastInsertId().toInt();
    if (chave <= 0)
        qCWarning(lcDelivery) << tag << "sem chave";
    return qMax(chave, 0);
}

bool amplia(FaixaCep &faixa, int cep)
{
    // An empty range with cep 0 stays empty and reports no change; any other cep becomes both
    // ends, e.g. 13025000 to 13025000.
    if (faixa.vazia()) {
        if (cep == 0)
            return false;
        faixa.ini = faixa.fim = cep;
        return true;
    }
    bool mudou = false;
    // When ini is not above fim, at most one end moves: 13025000 to 13025999 with 13024500 moves
    // only ini.
    if (cep < faixa.ini) {
        faixa.ini = cep;
        mudou = true;
    }
    if (cep > faixa.fim) {
        faixa.fim = cep;
        mudou = true;
    }
    return mudou;
}

int cepNumero(QString cep)
{
    bool ok = false;
    // cep is a copy, so the caller's text is untouched. "13025-000" gives 13025000; letters or
    // inner spaces make toInt fail and give 0.
    const int n = cep.remove(QLatin1Char('-')).trimmed().toInt(&ok, 10);
    return ok ? n : 0;
}

FaixaCep lerFaixaBairro(QSqlDatabase db, int bairro, bool *existe)
{
    return lerFaixa(db, kLeFaixaBairro, bairro, existe);
}

bool gravaFaixaBairro(QSqlDatabase db, bool inserir, int bairro, const FaixaCep &faixa)
{
    // The insert fixes fcb_nu_ordem at 1, while the update matches on the district key alone.
    return gravaFaixa(db,
                      "insert into log_faixa_bairro (bai_nu_sequencial, fcb_nu_ordem, fcb_rad_ini, fcb_suf_ini, "
                      "fcb_rad_fim, fcb_suf_fim) values(:chave, 1, :radini, :sufini, :radfim, :suffim)",
                      "update log_faixa_bairro set fcb_rad_ini=:radini, fcb_suf_ini=:sufini, fcb_rad_fim=:radfim, "
                      "fcb_suf_fim=:suffim where bai_nu_sequencial=:chave",
                      inserir, bairro, faixa, "GravaFaixaBairro");
}

FaixaCep lerFaixaLocalidade(QSqlDatabase db, int cidade, bool *existe)
{
    return lerFaixa(db, kLeFaixaLocalidade, cidade, existe);
}

bool gravaFaixaLocalidade(QSqlDatabase db, bool inserir, int cidade, const FaixaCep &faixa)
{
    return gravaFaixa(db,
                      "insert into log_faixa_localidade (loc_nu_sequencial,loc_rad1_ini,loc_suf1_ini,loc_rad1_fim,"
                      "loc_suf1_fim) values (:chave,:radini,:sufini,:radfim,:suffim)",
                      "update log_faixa_localidade set loc_rad1_ini=:radini,loc_suf1_ini=:sufini, "
                      "loc_rad1_fim=:radfim, loc_suf1_fim=:suffim where loc_nu_sequencial=:chave",
                      inserir, cidade, faixa, "gravaFaixaLoc");
}

FaixaCep lerFaixaRuasCidade(QSqlDatabase db, int cidade)
{
    return lerFaixaRuas(db, "loc_nu_sequencial", cidade);
}

FaixaCep lerFaixaRuasBairro(QSqlDatabase db, int bairro)
{
    return lerFaixaRuas(db, "bai_nu_sequencial_ini", bairro);
}

bool ampliaFaixaBairro(QSqlDatabase db, int bairro, int cep)
{
    // The lambdas capture db and the key by reference; ampliaFaixa calls them before it returns,
    // so the references are still valid.
    return ampliaFaixa(
        db, kLeFaixaBairro, bairro, cep, [&] { return lerFaixaRuasBairro(db, bairro); },
        [&](bool inserir, const FaixaCep &f) { return gravaFaixaBairro(db, inserir, bairro, f); });
}

bool ampliaFaixaLocalidade(QSqlDatabase db, int cidade, int cep)
{
    return ampliaFaixa(
        db, kLeFaixaLocalidade, cidade, cep, [&] { return lerFaixaRuasCidade(db, cidade); },
        [&](bool inserir, const FaixaCep &f) { return gravaFaixaLocalidade(db, inserir, cidade, f); });
}

namespace {

// The key of the first row where the column holds the name, -1 when none, 0 when the read failed.
int chaveDoNome(QSqlDatabase db, const QString &sql, const QString &nome, const QVariant &dono = QVariant())
{
    QSqlQuery q(db);
    q.prepare(sql);
    // The name is trimmed before binding. dono is bound only when valid, so a statement containing
    // :dono needs one passed.
    q.bindValue(QStringLiteral(":nome"), nome.trimmed());
    if (dono.isValid())
        q.bindValue(QStringLiteral(":dono"), dono);
    if (!q.exec()) {
        qCWarning(lcDelivery) << "chaveDoNome" << textoErro(q.lastError());
        return 0;
    }
    // Only the first row counts; the callers' queries pick the lowest key with order by and limit
    // 1.
    return q.next() ? q.value(0).toInt() : -1;
}

bool executa(QSqlDatabase db, const QString &sql, const QVariantList &valores, const char *tag)
{
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant &v : valores)
        q.addBindValue(v);
    if (!q.exec()) {
        qCWarning(lcDelivery) << tag << textoErro(q.lastError());
        return false;
    }
    return true;
}

} // namespace

QString nomeEstado(const QString &uf)
{
    return nomeUnidadeFederativa(uf);
}

int garanteCidade(QSqlDatabase db, bool cepNovo, const QString &cidade, const QString &uf)
{
    const QString sigla = uf.trimmed().toUpper();
    const QString nome = cidade.trimmed();
    // The letters are trimmed and upper-cased, so " sp" is accepted as "SP". A blank name, or
    // letters not exactly two long, give 0 before any statement runs.
    if (nome.isEmpty() || sigla.size() != 2)
        return 0;
    const int estado = chaveDoNome(db,
                                   cepNovo ? QStringLiteral("select 1 from cepbr_estado where uf=:nome")
                                           : QStringLiteral("select 1 from log_faixa_uf where ufe_sg=:nome"),
                                   sigla);
    // The state query selects 1, so an existing state gives 1, none gives -1 and a failed read
    // gives 0. Only -1 leads to inserting the state under the name from nomeEstado.
    if (estado == 0)
        return 0;
    if (estado < 0
        && !executa(db,
                    cepNovo ? QStringLiteral("insert into cepbr_estado (uf, estado) values (?, ?)")
                            : QStringLiteral("insert into log_faixa_uf (ufe_sg, ufe_no) values (?, ?)"),
                    {sigla, nomeEstado(sigla)}, "garanteCidade estado"))
        return 0;
    const int existente = chaveDoNome(
        db,
        cepNovo ? QStringLiteral("select id_cidade from cepbr_cidade where cidade=:nome and uf=:dono "
                                 "order by id_cidade limit 1")
                : QStringLiteral("select loc_nu_sequencial from log_localidade where loc_nosub=:nome and "
                                 "ufe_sg=:dono order by loc_nu_sequencial limit 1"),
        nome, sigla);
    // A found key is returned as is. A failed read's 0 also passes this test and is returned as
    // failure.
    if (existente >= 0)
        return existente;
    QSqlQuery q(db);
    if (cepNovo) {
        q.prepare(QStringLiteral("insert into cepbr_cidade (cidade, uf) values (?, ?)"));
        q.addBindValue(nome);
    } else {
        q.prepare(QStringLiteral("insert into log_localidade (loc_no, loc_nosub, ufe_sg) values (?, ?, ?)"));
        q.addBindValue(nome);
        q.addBindValue(nome);
    }
    q.addBindValue(sigla);
    return inserirComChave(q, "garanteCidade");
}

int garanteBairro(QSqlDatabase db, bool cepNovo, int cidade, const QString &uf, const QString &bairro)
{
    const QString nome = bairro.trimmed();
    if (nome.isEmpty() || cidade <= 0)
        return 0;
    const int existente = chaveDoNome(
        db,
        cepNovo ? QStringLiteral("select id_bairro from cepbr_bairro where bairro=:nome and "
                                 "id_cidade=:dono order by id_bairro limit 1")
                : QStringLiteral("select bai_nu_sequencial from log_bairro where bai_no=:nome and "
                                 "loc_nu_sequencial=:dono order by bai_nu_sequencial limit 1"),
        nome, cidade);
    if (existente >= 0)
        return existente;
    QSqlQuery q(db);
    if (cepNovo) {
        q.prepare(QStringLiteral("insert into cepbr_bairro (id_cidade, bairro) values (?, ?)"));
        q.addBindValue(cidade);
        q.addBindValue(nome);
        return inserirComChave(q, "garanteBairro");
    }
    // The abbreviation as the street registration makes it; the range starts empty, as the
    // street and district editor starts it, and widens with the first street.
    const QStringList palavras = nome.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // "Jardim das Flores" becomes "J Flores"; a one-word name is kept whole. The result is cut to
    // 36 characters when bound.
    const QString abreviado = palavras.size() > 1 ? nome.left(1) + QLatin1Char(' ') + palavras.last() : nome;
    q.prepare(QStringLiteral("insert into log_bairro (ufe_sg, loc_nu_sequencial, bai_no, bai_no_abrev) "
                             "values (?, ?, ?, ?)"));
    q.addBindValue(uf.trimmed().toUpper());
    q.addBindValue(cidade);
    q.addBindValue(nome);
    q.addBindValue(abreviado.left(36));
    const int chave = inserirComChave(q, "garanteBairro");
    // The key is returned only when the empty range row was also written; otherwise 0, although
    // the district row stays inserted.
    return chave && gravaFaixaBairro(db, true, chave, FaixaCep()) ? chave : 0;
}

} // namespace CadastroPostal
