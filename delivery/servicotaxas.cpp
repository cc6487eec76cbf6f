/*
 * Writes the delivery area's fee rows (entrega, entrega_ruas, faixakm, extracondo) and the shift
 * settings, with no window involved. Each public function first asks podeAlterarTaxasEntrega, then
 * does its work inside a Transacao. Plain batches go through executaLote and single statements
 * through executaUm. Writes that must first re-read which keys already exist open their own
 * Transacao and call QueryUtility::Cep::ChavesExistentes inside it. Failures pass through falhou,
 * which logs the text through semDadosPessoais and hands the raw text back when asked, and results
 * come back as bool, StatusExtra or ResultadoRuas for the window to report.
 */
#include "delivery/servicotaxas.h"

#include "core/globais.h"
#include "core/permissoes.h"
#include "core/registro.h"
#include "core/repeticao.h"
#include "core/sessao.h"
#include "core/texto.h"
#include "core/transacao.h"
#include "data/qu_cep.h"
#include "data/qu_config.h"
#include "delivery/cadastropostal.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// Who may change the delivery area and its fees (core/permissoes.h); a refusal writes
// nothing and, where the write has one, says why in *erro.
bool podeAlterarTaxasEntrega(QString *erro = nullptr)
{
    // Autorizacao is tested as a bool; on refusal the role from sessao() is logged, and the
    // refusal's own message, not a database text, goes to *erro.
    const Permissoes::Autorizacao a = Permissoes::autorizar(Acao::AlterarTaxasEntrega);
    if (a)
        return true;
    qCWarning(lcDelivery) << "taxas de entrega: escrita recusada ao papel" << sessao().tipo;
    if (erro)
        *erro = a.mensagem;
    return false;
}

// Always returns false so a caller can end with return falhou(...); the log gets the text after
// semDadosPessoais, while *erro, when given, gets it unchanged.
bool falhou(const char *tag, const QString &texto, QString *erro)
{
    qCWarning(lcDelivery) << tag << semDadosPessoais(texto);
    if (erro)
        *erro = texto;
    return false;
}

// A batch statement, all or nothing, in a unit of its own.
bool executaLote(QSqlDatabase db, QSqlQuery &q, const char *tag, QString *erro = nullptr)
{
    // execBatch runs the prepared statement once per element of the bound lists, so every list
    // bound to q must have one entry per row.
    Transacao t(db);
    if (!t)
        return falhou(tag, db.lastError().text(), erro);
    if (!q.execBatch()) {
        // The error text is taken before rollback so the message reported is the failing
        // statement's.
        const QString texto = q.lastError().text();
        t.rollback();
        return falhou(tag, texto, erro);
    }
    if (!t.commit()) {
        const QString texto = db.lastError().text();
        t.rollback();
        return falhou(tag, texto, erro);
    }
    return true;
}

// One statement in a unit of its own.
bool executaUm(QSqlDatabase db, QSqlQuery &q, const char *tag)
{
    // Same shape as executaLote for a single exec, with no error text handed back to the caller.
    Transacao t(db);
    if (!t)
        return falhou(tag, db.lastError().text(), nullptr);
    if (!q.exec()) {
        const QString texto = q.lastError().text();
        t.rollback();
        return falhou(tag, texto, nullptr);
    }
    if (!t.commit()) {
        const QString texto = db.lastError().text();
        t.rollback();
        return falhou(tag, texto, nullptr);
    }
    return true;
}

} // namespace

namespace ServicoTaxas {

bool apagar(QSqlDatabase db, Area area, const QVariantList &ids)
{
    if (!podeAlterarTaxasEntrega())
        return false;
    QSqlQuery q(db);
    // Each id becomes one delete; with Area::Ruas the ids are id_entregaruas, otherwise
    // id_entrega.
    q.prepare(area == Area::Bairros ? QStringLiteral("delete from entrega where id_entrega=:id")
                                    : QStringLiteral("delete from entrega_ruas where id_entregaruas=:id"));
    q.bindValue(QStringLiteral(":id"), ids);
    return executaLote(db, q, "apagaentrega");
}

bool mudarStatus(QSqlDatabase db, Area area, const QVariantList &ids, int status)
{
    if (!podeAlterarTaxasEntrega())
        return false;
    // execBatch pairs the i-th value of each bound list, so the one status is repeated once per
    // id: ids {7, 9} with status 0 give estados {0, 0}, and both rows get ativo=0.
    QVariantList estados;
    for (int i = 0; i < ids.size(); ++i)
        estados << status;
    QSqlQuery q(db);
    if (area == Area::Bairros) {
        q.prepare(QStringLiteral("update entrega set ativo=:status where id_entrega=:id"));
        q.bindValue(QStringLiteral(":status"), estados);
        q.bindValue(QStringLiteral(":id"), ids);
        return executaLote(db, q, "atualizaStatusBairros");
    }
    q.prepare(QStringLiteral("update entrega_ruas set ativo=:status where id_entregaruas=:id "));
    q.bindValue(QStringLiteral(":id"), ids);
    q.bindValue(QStringLiteral(":status"), estados);
    return executaLote(db, q, "atualizaStatusRuas");
}

bool incluirBairros(QSqlDatabase db, const QList<qlonglong> &bairros, int cidade)
{
    if (!podeAlterarTaxasEntrega())
        return false;
    // The unit is opened here, not in executaLote, so the check for existing districts and the
    // insert share it.
    Transacao t(db);
    if (!t)
        return falhou("inserirBairros", db.lastError().text(), nullptr);
    // A district already in the table, switched off or outside the search, stays one row.
    const std::optional<QSet<qlonglong>> existentes = QueryUtility::Cep::ChavesExistentes(
        QStringLiteral("entrega"), QStringLiteral("bai_nu_sequencial"), bairros);
    if (!existentes)
        return false;
    QVariantList novos, cidades;
    // Keys already in entrega and keys repeated in the input are dropped, each kept key paired
    // with the one city: bairros {5, 8, 5} with 8 already present give novos {5} and cidades
    // {cidade}.
    for (qlonglong chave : bairros)
        if (!existentes->contains(chave) && !novos.contains(chave)) {
            novos << chave;
            cidades << cidade;
        }
    // Nothing new to add still counts as success, with no statement run.
    if (novos.isEmpty())
        return true;
    QSqlQuery q(db);
    // valor -1 marks a district with no fee yet; it comes in active, with no percentage and no
    // extra.
    q.prepare(QStringLiteral("insert into entrega (bai_nu_sequencial, loc_nu_sequencial, valor, percentual, extra, "
                             "ativo) values (:bai_nu,:loc_nu, -1, 0, 0.0, 1)"));
    q.bindValue(QStringLiteral(":bai_nu"), novos);
    q.bindValue(QStringLiteral(":loc_nu"), cidades);
    if (!q.execBatch())
        return falhou("inserirBairros", q.lastError().text(), nullptr);
    if (!t.commit())
        return falhou("inserirBairros", db.lastError().text(), nullptr);
    return true;
}

bool novoBairro(QSqlDatabase db, bool cepNovo, int cidade, const QString &nomeCidade, const QString &uf,
                const QString &bairro)
{
    if (!podeAlterarTaxasEntrega())
        return false;
    Transacao t(db);
    if (!t)
        return false;
    // A city key of 0 means the city is found or written by name; a district key of 0, or a city
    // that could not be had, ends the call with nothing committed.
    const int chaveCidade = cidade != 0 ? cidade : CadastroPostal::garanteCidade(db, cepNovo, nomeCidade, uf);
    const int chave = chaveCidade ? CadastroPostal::garanteBairro(db, cepNovo, chaveCidade, uf, bairro) : 0;
    if (chave == 0)
        return false;
    QSqlQuery q(db);
    // The select from dual inserts only when entrega has no row for the district, so a district
    // already there keeps its row and the call still returns the commit's result; the key is bound
    // twice, under :bai_nu and :bai_nu2, once for each place it appears.
    q.prepare(QStringLiteral("insert into entrega (bai_nu_sequencial, loc_nu_sequencial, valor, percentual, "
                             "extra, ativo) select :bai_nu, :loc_nu, -1, 0, 0.0, 1 from dual where not "
                             "exists (select 1 from entrega where bai_nu_sequencial=:bai_nu2)"));
    q.bindValue(QStringLiteral(":bai_nu"), chave);
    q.bindValue(QStringLiteral(":loc_nu"), chaveCidade);
    q.bindValue(QStringLiteral(":bai_nu2"), chave);
    if (!q.exec())
        return falhou("novoBairro", q.lastError().text(), nullptr);
    return t.commit();
}

bool gravarValoresBairros(QSqlDatabase db, const QList<ValoresBairro> &linhas, QString *erro)
{
    if (!podeAlterarTaxasEntrega(erro))
        return false;
    QVariantList ids, valores, percentuais, extras, reduzidos;
    // Whether valorred is written is decided by the first row alone: if it carries a reduced fee,
    // every row is written with one, a row without it getting a default Dinheiro; otherwise no row
    // touches valorred.
    const bool comReduzido = !linhas.isEmpty() && linhas.first().reduzido.has_value();
    for (const ValoresBairro &l : linhas) {
        ids << l.id;
        valores << l.valor.paraVariant();
        percentuais << l.percentual;
        extras << l.extra.paraVariant();
        reduzidos << l.reduzido.value_or(Dinheiro()).paraVariant();
    }
    QSqlQuery q(db);
    if (!comReduzido) {
        // Without the reduced fee, the statement and its bindings come from
        // QueryUtility::Cep::PrepararTaxaBairro, under a different log tag.
        QueryUtility::Cep::PrepararTaxaBairro(q, ids, valores, percentuais, extras);
        return executaLote(db, q, "importarBairrosCSV", erro);
    }
    q.prepare(QStringLiteral("update entrega set valor=:valor, percentual=:perc, extra=:extra, valorred=:reduz "
                             "where id_entrega=:id"));
    q.bindValue(QStringLiteral(":valor"), valores);
    q.bindValue(QStringLiteral(":perc"), percentuais);
    q.bindValue(QStringLiteral(":extra"), extras);
    q.bindValue(QStringLiteral(":reduz"), reduzidos);
    q.bindValue(QStringLiteral(":id"), ids);
    return executaLote(db, q, "atualizaValoresBairros", erro);
}

bool gravarValoresRuas(QSqlDatabase db, const QList<ValoresRua> &linhas, QString *erro)
{
    if (!podeAlterarTaxasEntrega(erro))
        return false;
    QVariantList ids, km, reduzidos;
    for (const ValoresRua &l : linhas) {
        ids << l.id;
        km << l.km;
        reduzidos << l.reduzido.paraVariant();
    }
    QSqlQuery q(db);
    // In entrega_ruas the valor column holds the street's distance, so km goes there, alongside
    // the reduced fee.
    q.prepare(QStringLiteral("update entrega_ruas set valor=:valor, valorred=:reduz where id_entregaruas=:id"));
    q.bindValue(QStringLiteral(":id"), ids);
    q.bindValue(QStringLiteral(":valor"), km);
    q.bindValue(QStringLiteral(":reduz"), reduzidos);
    return executaLote(db, q, "atualizaValoresRuas", erro);
}

bool gravarKmRua(QSqlDatabase db, int id, double km)
{
    if (!podeAlterarTaxasEntrega())
        return false;
    QSqlQuery q(db);
    // Only valor, the distance, changes; valorred and ativo are left as stored.
    q.prepare(QStringLiteral("update entrega_ruas set valor=:valor where id_entregaruas=:id"));
    q.bindValue(QStringLiteral(":valor"), km);
    q.bindValue(QStringLiteral(":id"), id);
    return executaUm(db, q, "alterar rua valor");
}

bool gravarReduzidaRua(QSqlDatabase db, int id, Dinheiro reduzido)
{
    if (!podeAlterarTaxasEntrega())
        return false;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("update entrega_ruas set valorred=:valor where id_entregaruas=:id"));
    q.bindValue(QStringLiteral(":valor"), reduzido.paraVariant());
    q.bindValue(QStringLiteral(":id"), id);
    return executaUm(db, q, "alterar rua valorred");
}

ResultadoRuas incluirRuas(QSqlDatabase db, const QList<RuaArea> &ruas)
{
    // A refusal comes back with ok false and the permission message in erro.
    if (ResultadoRuas recusa; !podeAlterarTaxasEntrega(&recusa.erro))
        return recusa;
    ResultadoRuas r;
    Transacao t(db);
    if (!t) {
        r.erro = db.lastError().text();
        falhou("InserirRuas", r.erro, nullptr);
        return r;
    }
    QList<qlonglong> chaves;
    for (const RuaArea &rua : ruas)
        chaves << rua.chave;
    // Any row of the street, switched off or outside the search, counts.
    const std::optional<QSet<qlonglong>> existentes = QueryUtility::Cep::ChavesExistentes(
        QStringLiteral("entrega_ruas"), QStringLiteral("log_nu_sequencial"), chaves);
    if (!existentes)
        return r;
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "insert into entrega_ruas (log_nu_sequencial, valor, percentual, extra, ativo, tipo_log,log_no, log_nome, "
        "id_bairro, bairro, cidade,id_cidade,uf) values (:log_nu, -1, 0, 0.0, 1,:tipo,:log_no,:log_nome,:idBairro,"
        ":bairro, :cidade,:idcidade,:uf)"));
    // Rows run one exec at a time, not as a batch, so each key already present can be set aside in
    // repetidas while the rest are written.
    for (const RuaArea &rua : ruas) {
        if (existentes->contains(rua.chave)) {
            r.repetidas << QString::number(rua.chave);
            continue;
        }
        q.bindValue(QStringLiteral(":log_nu"), rua.chave);
        q.bindValue(QStringLiteral(":tipo"), rua.tipo);
        q.bindValue(QStringLiteral(":log_no"), rua.nome);
        // log_nome joins type and name with one space: tipo "Rua" and nome "das Flores" give "Rua
        // das Flores".
        q.bindValue(QStringLiteral(":log_nome"), QStringLiteral("%1 %2").arg(rua.tipo, rua.nome));
        q.bindValue(QStringLiteral(":idBairro"), rua.idBairro);
        q.bindValue(QStringLiteral(":bairro"), rua.bairro);
        q.bindValue(QStringLiteral(":cidade"), rua.cidade);
        q.bindValue(QStringLiteral(":uf"), rua.uf);
        q.bindValue(QStringLiteral(":idcidade"), rua.idCidade);
        if (!q.exec()) {
            r.erro = q.lastError().text();
            falhou("InserirRuas", r.erro, nullptr);
            return r;
        }
        ++r.gravadas;
    }
    if (!t.commit()) {
        r.erro = db.lastError().text();
        falhou("InserirRuas", r.erro, nullptr);
        // A failed commit leaves nothing written, so the count goes back to 0, with the error text
        // in erro.
        r.gravadas = 0;
        return r;
    }
    r.ok = true;
    return r;
}

ResultadoRuas importarRuas(QSqlDatabase db, bool cepNovo, const QList<qlonglong> &chaves,
                           const QHash<qlonglong, double> &km)
{
    if (ResultadoRuas recusa; !podeAlterarTaxasEntrega(&recusa.erro))
        return recusa;
    ResultadoRuas r;
    QSqlQuery q(db);
    // The key must be a street of the postal base in use; the new base's list reads the
    // street's names from the row itself.
    if (cepNovo)
        q.prepare(QStringLiteral(
            "insert into entrega_ruas (log_nu_sequencial, valor, ativo, percentual, extra, tipo_log, log_no, log_nome, "
            "id_bairro, bairro, cidade, id_cidade, uf) select :log_nu, :valor, 1, 0, 0, e.tipo_logradouro, "
            "e.logradouro, trim(concat(e.tipo_logradouro, ' ', e.logradouro)), b.id_bairro, b.bairro, c.cidade, "
            "c.id_cidade, c.uf from cepbr_endereco e inner join cepbr_bairro b on e.id_bairro=b.id_bairro inner join "
            "cepbr_cidade c on e.id_cidade=c.id_cidade where e.cep=lpad(:cep, 8, '0') limit 1"));
    else
        q.prepare(QStringLiteral("insert into entrega_ruas (log_nu_sequencial, valor, ativo, percentual, extra) select "
                                 ":log_nu, :valor, 1, 0, 0 from log_logradouro where log_nu_sequencial=:cep limit 1"));
    Transacao t(db);
    // ok carries each step's success, so any failure falls through to the one rollback below
    // instead of returning early.
    bool ok = t.aberta();
    if (!ok)
        r.erro = db.lastError().text();
    // A street already in the area (served or switched off) keeps its row.
    std::optional<QSet<qlonglong>> existentes;
    if (ok) {
        existentes = QueryUtility::Cep::ChavesExistentes(QStringLiteral("entrega_ruas"),
                                                         QStringLiteral("log_nu_sequencial"), chaves);
        ok = existentes.has_value();
        if (!ok)
            r.erro = db.lastError().text();
    }
    for (int i = 0; ok && i < chaves.size(); ++i) {
        const qlonglong chave = chaves.at(i);
        // existentes is dereferenced only while ok is true, which the read above leaves true only
        // when it has a value.
        if (existentes->contains(chave)) {
            r.repetidas << QString::number(chave);
            continue;
        }
        q.bindValue(QStringLiteral(":log_nu"), chave);
        // A key missing from km gets QHash's default, 0.0.
        q.bindValue(QStringLiteral(":valor"), km.value(chave));
        q.bindValue(QStringLiteral(":cep"), cepNovo ? QVariant(QString::number(chave)) : QVariant(chave));
        ok = q.exec();
        if (!ok)
            r.erro = q.lastError().text();
        else if (q.numRowsAffected() > 0)
            ++r.gravadas;
        else
            r.desconhecidas << QString::number(chave);
    }
    if (ok && !t.commit()) {
        ok = false;
        r.erro = db.lastError().text();
    }
    // Any failure rolls back the whole file and reports 0 written, keeping repetidas and
    // desconhecidas as far as the loop got.
    if (!ok) {
        t.rollback();
        qCDebug(lcDelivery) << "importarRuasCSV" << semDadosPessoais(r.erro);
        r.gravadas = 0;
        return r;
    }
    r.ok = true;
    return r;
}

bool gravarFaixaKm(QSqlDatabase db, int id, double km, Dinheiro preco)
{
    if (!podeAlterarTaxasEntrega())
        return false;
    QSqlQuery q(db);
    // id 0 inserts a new band; any other id updates that band, and :id is bound only then because
    // the insert has no such placeholder.
    if (id != 0) {
        q.prepare(QStringLiteral("update faixakm set km=:km, preco=:preco where idFaixakm=:id"));
        q.bindValue(QStringLiteral(":id"), id);
    } else {
        q.prepare(QStringLiteral("insert into faixakm (km,preco) values (:km,:preco)"));
    }
    q.bindValue(QStringLiteral(":km"), km);
    q.bindValue(QStringLiteral(":preco"), preco.paraVariant());
    return executaUm(db, q, "faixakm");
}

bool apagarFaixaKm(QSqlDatabase db, int id)
{
    if (!podeAlterarTaxasEntrega())
        return false;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("delete from faixakm where idFaixakm=:id"));
    q.bindValue(QStringLiteral(":id"), id);
    return executaUm(db, q, "apagafaixakm");
}

StatusExtra incluirExtraBairro(QSqlDatabase db, qlonglong bairro)
{
    if (!podeAlterarTaxasEntrega())
        return StatusExtra::Falhou;
    Transacao t(db);
    if (!t)
        return StatusExtra::Falhou;
    // It may have come from another station.
    const std::optional<QSet<qlonglong>> existentes = QueryUtility::Cep::ChavesExistentes(
        QStringLiteral("extracondo"), QStringLiteral("bai_nu_sequencial"), {bairro});
    if (!existentes)
        return StatusExtra::Falhou;
    if (!existentes->isEmpty())
        return StatusExtra::JaExiste;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("insert into extracondo (bai_nu_sequencial, extra) values(:bai_nu, 0.00)"));
    q.bindValue(QStringLiteral(":bai_nu"), bairro);
    if (!q.exec()) {
        falhou("extracondo", q.lastError().text(), nullptr);
        return StatusExtra::Falhou;
    }
    return t.commit() ? StatusExtra::Gravado : StatusExtra::Falhou;
}

bool gravarExtraBairro(QSqlDatabase db, qlonglong bairro, Dinheiro extra)
{
    if (!podeAlterarTaxasEntrega())
        return false;
    QSqlQuery q(db);
    // An UPDATE that matches no row still succeeds, so a district without an extracondo row
    // returns true with nothing changed.
    q.prepare(QStringLiteral("update extracondo set extra=:valor where bai_nu_sequencial=:bai_nu"));
    q.bindValue(QStringLiteral(":bai_nu"), bairro);
    q.bindValue(QStringLiteral(":valor"), extra.paraVariant());
    return executaUm(db, q, "gravaExtra");
}

bool apagarExtrasBairros(QSqlDatabase db, const QVariantList &bairros)
{
    if (!podeAlterarTaxasEntrega())
        return false;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("delete from extracondo where bai_nu_sequencial=:bai_nu"));
    q.bindValue(QStringLiteral(":bai_nu"), bairros);
    return executaLote(db, q, "apagaExtra");
}

} // namespace ServicoTaxas

bool ServicoTaxas::gravarTurnos(const QSqlDatabase &db, const QString &horas, const QString &flags)
{
    // The times and their flags belong together.
    return repetirEmConflito(db, [&] {
        // The lambda opens a fresh unit each time repetirEmConflito runs it; the && chain stops at
        // the first failed step, so commit runs only after both settings were written.
        Transacao t(db);
        return t && QueryUtility::Config::GravarConfig(TagConfig::TurnosEntrega, horas)
            && QueryUtility::Config::GravarConfig(TagConfig::FlagsTurnos, flags) && t.commit();
    });
}
