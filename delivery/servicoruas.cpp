/*
 * Writes the delivery geography: streets and districts in the log_ tables, batches of streets from
 * a JSON look-up into the cepbr_ tables, district fee rows in entrega and per-street distance rows
 * in entrega_ruas. Each public function opens a Transacao and chains its steps through ok, so the
 * first failure skips the rest; terminar then commits or rolls back. Results come back as a
 * ResultadoRua with a status and the key written.
 */
#include "delivery/servicoruas.h"

#include "core/globais.h"
#include "core/permissoes.h"
#include "core/registro.h"
#include "core/repeticao.h"
#include "core/sessao.h"
#include "core/texto.h"
#include "core/transacao.h"
#include "data/qu_interno.h"
#include "core/utilitarios.h"
#include "data/qu_cep.h"
#include "delivery/cadastropostal.h"

#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>
#include <cmath>

namespace {

bool executarRuas(QSqlQuery &q, const char *tag)
{
    return QueryUtility::Interno::executar(q, tag, lcDelivery);
}

// Returns true only when ok held and the commit succeeded. A failed commit is logged, and in every
// other case the transaction is rolled back.
bool terminar(Transacao &t, bool ok, const char *tag)
{
    if (ok && t.commit())
        return true;
    if (ok)
        qCWarning(lcDelivery) << tag << "commit falhou";
    t.rollback();
    return false;
}

// The district's fee row: 1 when it has one, 0 when not, nothing when the read failed.
std::optional<bool> bairroTemTaxa(QSqlDatabase db, int bairro, bool travar)
{
    QSqlQuery q(db);
    // With travar set, the row stays locked until the transaction ends; that is used when the
    // answer decides between an update and an insert.
    q.prepare(travar ? QStringLiteral("select id_entrega from entrega where bai_nu_sequencial=:bai limit 1 for update")
                     : QStringLiteral("select id_entrega from entrega where bai_nu_sequencial=:bai limit 1"));
    q.bindValue(QStringLiteral(":bai"), bairro);
    if (!executarRuas(q, "bairroTemTaxa"))
        return std::nullopt;
    return q.next();
}

bool inserirTaxaBairro(QSqlDatabase db, int bairro, int cidade, Dinheiro taxa)
{
    QSqlQuery q(db);
    // The new row is active, with percentual, extra and valorred set to 0.
    q.prepare(
        QStringLiteral("insert into entrega (bai_nu_sequencial, loc_nu_sequencial, valor, percentual, extra, ativo, "
                       "valorred) values (:bai_nu,:loc_nu, :valor, 0,0,1,0) "));
    q.bindValue(QStringLiteral(":bai_nu"), bairro);
    q.bindValue(QStringLiteral(":loc_nu"), cidade);
    q.bindValue(QStringLiteral(":valor"), taxa.paraVariant());
    return executarRuas(q, "gravaEntrega2");
}

// The fee row of a new district or street, as the editor and the registration write it.
bool inserirTaxaNova(QSqlDatabase db, int bairro, int cidade, Dinheiro taxa)
{
    QSqlQuery q(db);
    // Same as inserirTaxaBairro but without writing valorred.
    q.prepare(QStringLiteral("insert into entrega (bai_nu_sequencial, loc_nu_sequencial, valor, ativo, percentual, "
                             "extra)values (:bai_nu,:loc_nu, :valor, 1, 0, 0) "));
    q.bindValue(QStringLiteral(":bai_nu"), bairro);
    q.bindValue(QStringLiteral(":loc_nu"), cidade);
    q.bindValue(QStringLiteral(":valor"), taxa.paraVariant());
    return executarRuas(q, "gravaEntrega");
}

bool inserirDistanciaRua(QSqlDatabase db, int rua, double km)
{
    QSqlQuery q(db);
    // For streets the valor column holds the distance in km rather than money.
    q.prepare(QStringLiteral("insert into entrega_ruas (log_nu_sequencial, valor, ativo, percentual, extra)values "
                             "(:log_nu, :valor, 1, 0, 0) "));
    q.bindValue(QStringLiteral(":log_nu"), rua);
    q.bindValue(QStringLiteral(":valor"), km);
    return executarRuas(q, "gravaEntregaRua");
}

int inserirBairroLog(QSqlDatabase db, int cidade, const QString &nome, const QString &abreviado, const QString &uf)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("insert into log_bairro (ufe_sg, loc_nu_sequencial, bai_no, bai_no_abrev) "
                             "values(:ufe, :loc, :bai, :bai_abrev)"));
    q.bindValue(QStringLiteral(":ufe"), uf);
    q.bindValue(QStringLiteral(":loc"), cidade);
    q.bindValue(QStringLiteral(":bai"), nome);
    q.bindValue(QStringLiteral(":bai_abrev"), abreviado);
    // inserirComChave gives the new key, and its callers treat 0 as a failure.
    return CadastroPostal::inserirComChave(q, "gravaBairro");
}

int inserirRuaLog(QSqlDatabase db, const ServicoRuas::NovaRuaLog &r, int bairro)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "insert into log_logradouro (ufe_sg, loc_nu_sequencial,log_no,log_nome, "
        "bai_nu_sequencial_ini, cep, log_tipo_logradouro, log_no_sem_acento, log_status_tipo_log, ind_uop, ind_gru, "
        "log_complemento) values(:ufe, :loc, :log_no, :log_nome, :bai_nu, :cep, :tipo,:log_nosemacento, "
        ":status, :ind, :ind2, :log_compl )"));
    q.bindValue(QStringLiteral(":ufe"), r.uf);
    q.bindValue(QStringLiteral(":loc"), r.cidade);
    q.bindValue(QStringLiteral(":log_no"), r.nome);
    q.bindValue(QStringLiteral(":log_nome"), r.ruaCompleta);
    q.bindValue(QStringLiteral(":bai_nu"), bairro);
    // The CEP is stored without its dash, e.g. "12345-678" becomes "12345678".
    q.bindValue(QStringLiteral(":cep"), QString(r.cep).remove(QLatin1Char('-')));
    q.bindValue(QStringLiteral(":tipo"), r.tipo);
    q.bindValue(QStringLiteral(":log_nosemacento"), removeAcentos(r.nome));
    q.bindValue(QStringLiteral(":status"), QStringLiteral("S"));
    q.bindValue(QStringLiteral(":ind"), QStringLiteral("N"));
    q.bindValue(QStringLiteral(":ind2"), QStringLiteral("N"));
    q.bindValue(QStringLiteral(":log_compl"), r.complemento);
    return CadastroPostal::inserirComChave(q, "GravaRua");
}

} // namespace

namespace ServicoRuas {

ResultadoRua cadastrarRuaLog(QSqlDatabase db, const NovaRuaLog &rua)
{
    ResultadoRua r;
    const int cep = CadastroPostal::cepNumero(rua.cep);
    Transacao t(db);
    bool ok = t.aberta();
    // Order: a new district is inserted with a range holding only this CEP, or an existing
    // district's range is widened to include it; then the city's range is widened; then the street
    // is inserted, and finally its fee or distance row.
    const bool novoBairro = rua.bairro == 0;
    int bairro = rua.bairro;
    if (ok && novoBairro) {
        bairro = inserirBairroLog(db, rua.cidade, rua.nomeBairro, rua.bairroAbreviado, rua.uf);
        CadastroPostal::FaixaCep faixa;
        faixa.ini = faixa.fim = cep;
        ok = bairro != 0 && CadastroPostal::gravaFaixaBairro(db, true, bairro, faixa);
    } else if (ok) {
        ok = CadastroPostal::ampliaFaixaBairro(db, bairro, cep);
    }
    ok = ok && CadastroPostal::ampliaFaixaLocalidade(db, rua.cidade, cep);
    const int chave = ok ? inserirRuaLog(db, rua, bairro) : 0;
    ok = chave != 0;
    // District mode adds a fee row only for a new district; street mode always adds a distance row
    // with the given km.
    if (ok && rua.porBairro) {
        // A district already served keeps its fee row.
        if (novoBairro)
            ok = inserirTaxaNova(db, bairro, rua.cidade, rua.taxa);
    } else if (ok) {
        ok = inserirDistanciaRua(db, chave, rua.km);
    }
    if (!terminar(t, ok, "cadastrarRuaLog"))
        return r;
    r.status = StatusRua::Gravado;
    r.chave = chave;
    return r;
}

ResultadoRua cadastrarRuasCepbr(QSqlDatabase db, const NovasRuasCepbr &ruas)
{
    ResultadoRua r;
    Transacao t(db);
    bool ok = t.aberta();
    int bairro = ruas.bairro;
    // The loop stops at the first failed statement.
    for (int i = 0; ok && i < ruas.enderecos.size(); ++i) {
        const QJsonObject e = ruas.enderecos.at(i).toObject();
        const QString rua = e.value(QStringLiteral("logradouro")).toString();
        const QString cep = e.value(QStringLiteral("cep")).toString().remove(QLatin1Char('-'));
        // Only the chosen district: a street of another district found by the same look-up
        // does not go into this one.
        if (e.value(QStringLiteral("bairro")).toString() != ruas.nomeBairro || rua.trimmed().isEmpty()
            || QueryUtility::Cep::LerCepV2(cep) != 0)
            continue;
        // The district is created only on the first accepted entry, so a batch that is skipped
        // entirely inserts no district.
        if (bairro == 0) {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("insert into cepbr_bairro (id_cidade, bairro) values(:cidade,:bairro)"));
            q.bindValue(QStringLiteral(":cidade"), ruas.cidade);
            q.bindValue(QStringLiteral(":bairro"), ruas.nomeBairro);
            bairro = CadastroPostal::inserirComChave(q, "gravaBairro2");
            ok = bairro != 0;
            if (!ok)
                break;
        }
        // The first word becomes the type and the rest the name, e.g. "Rua das Flores" gives "Rua"
        // and "das Flores".
        const QString tipoRua = rua.split(QLatin1Char(' ')).value(0);
        const QString nome = rua.mid(tipoRua.size()).trimmed();
        QSqlQuery q(db);
        q.prepare(
            QStringLiteral("insert into cepbr_endereco (cep,logradouro,tipo_logradouro,complemento,local,id_cidade,"
                           "id_bairro) values(:cep,:rua,:tipo,:compl,:local,:id_cidade,:id_bairro )"));
        q.bindValue(QStringLiteral(":cep"), cep);
        q.bindValue(QStringLiteral(":rua"), nome);
        q.bindValue(QStringLiteral(":tipo"), tipoRua);
        q.bindValue(QStringLiteral(":compl"), e.value(QStringLiteral("complemento")).toString());
        q.bindValue(QStringLiteral(":local"), QString(QStringLiteral("")));
        q.bindValue(QStringLiteral(":id_cidade"), ruas.cidade);
        q.bindValue(QStringLiteral(":id_bairro"), bairro);
        ok = executarRuas(q, "gravaRua2");
        if (ok)
            ++r.gravadas;
    }
    // One fee row per district, and only when it has none.
    if (ok && r.gravadas > 0) {
        const std::optional<bool> tem = bairroTemTaxa(db, bairro, false);
        // A fee row is added only when the read succeeded and found none.
        ok = tem.has_value() && (*tem || inserirTaxaBairro(db, bairro, ruas.cidade, ruas.taxa));
    }
    // With nothing written the transaction is rolled back and Nenhuma is returned.
    if (ok && r.gravadas == 0) {
        t.rollback();
        r.status = StatusRua::Nenhuma;
        return r;
    }
    if (!terminar(t, ok, "cadastrarRuasCepbr")) {
        // Reset because the rollback discards the streets counted in the loop.
        r.gravadas = 0;
        return r;
    }
    r.status = StatusRua::Gravado;
    // The district key is returned as chave, including a district created here.
    r.chave = bairro;
    return r;
}

bool gravarDistancia(QSqlDatabase db, int rua, double km)
{
    // NaN, infinities and negative distances are refused; the update must change exactly one row.
    if (!std::isfinite(km) || km < 0)
        return false;
    return gravarNumaUnidade(db, [&] { return QueryUtility::Cep::AtualizarValorRua(rua, km, db) == 1; });
}

bool gravarTaxaBairro(QSqlDatabase db, int bairro, int cidade, Dinheiro taxa)
{
    // The permission check runs before any database work.
    if (!Permissoes::autorizar(Acao::AlterarTaxasEntrega)) {
        qCWarning(lcDelivery) << "taxa do bairro: escrita recusada ao papel" << sessao().tipo;
        return false;
    }
    Transacao t(db);
    bool ok = t.aberta();
    // The locking read decides between updating the district's fee and inserting the first fee
    // row.
    const std::optional<bool> tem = ok ? bairroTemTaxa(db, bairro, true) : std::nullopt;
    ok = tem.has_value();
    if (ok && *tem) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("update entrega set valor=:valor where bai_nu_sequencial=:bai_nu "));
        q.bindValue(QStringLiteral(":bai_nu"), bairro);
        q.bindValue(QStringLiteral(":valor"), taxa.paraVariant());
        ok = executarRuas(q, "atualizaEntrega");
    } else if (ok) {
        ok = inserirTaxaBairro(db, bairro, cidade, taxa);
    }
    return terminar(t, ok, "gravarTaxaBairro");
}

ResultadoRua gravarRua(QSqlDatabase db, const RuaEditada &rua)
{
    ResultadoRua r;
    const bool nova = rua.rua == 0;
    Transacao t(db);
    bool ok = t.aberta();
    // Checked only for a new street in district mode when a fee was supplied.
    if (ok && nova && rua.porBairro && rua.taxaBairro) {
        // The fee was asked because the district had none: another station may have given
        // it one since.
        const std::optional<bool> tem = bairroTemTaxa(db, rua.bairro, true);
        ok = tem.has_value();
        // The transaction is rolled back and Mudou is returned, so the caller does not add a
        // second fee row.
        if (ok && *tem) {
            t.rollback();
            r.status = StatusRua::Mudou;
            return r;
        }
    }
    int chave = 0;
    if (ok) {
        QSqlQuery q(db);
        if (nova) {
            q.prepare(QStringLiteral(
                "insert into log_logradouro (ufe_sg, loc_nu_sequencial,log_no,log_nome, "
                "bai_nu_sequencial_ini, cep, log_tipo_logradouro, log_no_sem_acento, log_status_tipo_log, ind_uop, ind_gru) "
                "values(:ufe, :loc, :log_no, :log_nome, :bai_nu, :cep, :tipo,:log_nosemacento, :status, :ind, "
                ":ind2 )"));
            q.bindValue(QStringLiteral(":ufe"), rua.uf);
            q.bindValue(QStringLiteral(":loc"), rua.cidade);
            q.bindValue(QStringLiteral(":bai_nu"), rua.bairro);
            q.bindValue(QStringLiteral(":log_nosemacento"), removeAcentos(rua.nome));
            q.bindValue(QStringLiteral(":status"), QStringLiteral("S"));
            q.bindValue(QStringLiteral(":ind"), QStringLiteral("N"));
            q.bindValue(QStringLiteral(":ind2"), QStringLiteral("N"));
        } else {
            q.prepare(QStringLiteral("update log_logradouro set log_no=:log_no, log_nome=:log_nome, cep=:cep, "
                                     "log_tipo_logradouro=:tipo, log_no_sem_acento=:log_nosemacento where "
                                     "log_nu_sequencial=:log_nu"));
            q.bindValue(QStringLiteral(":log_nosemacento"), removeAcentos(rua.nome));
            q.bindValue(QStringLiteral(":log_nu"), rua.rua);
        }
        q.bindValue(QStringLiteral(":log_no"), rua.nome);
        // Type and name are joined, e.g. "Avenida" and "Brasil" give "Avenida Brasil"; an empty
        // type leaves only the name.
        q.bindValue(QStringLiteral(":log_nome"), QStringLiteral("%1 %2").arg(rua.tipo, rua.nome).trimmed());
        q.bindValue(QStringLiteral(":cep"), rua.cep);
        q.bindValue(QStringLiteral(":tipo"), rua.tipo);
        if (nova)
            chave = CadastroPostal::inserirComChave(q, "GravaRua");
        else
            chave = executarRuas(q, "GravaRua") ? rua.rua : 0;
    }
    // ok is derived from chave again, so a transaction that never opened also ends here with chave
    // 0.
    ok = chave != 0 && CadastroPostal::ampliaFaixaBairro(db, rua.bairro, CadastroPostal::cepNumero(rua.cep));
    if (ok && rua.porBairro) {
        // Existing streets and districts that already have a fee get no new fee row.
        if (nova && rua.taxaBairro)
            ok = inserirTaxaNova(db, rua.bairro, rua.cidade, *rua.taxaBairro);
    } else if (ok && nova) {
        // By street the row holds the road distance, which "Calcular Distâncias" measures.
        ok = inserirDistanciaRua(db, chave, -1);
    }
    if (!terminar(t, ok, "gravarRua"))
        return r;
    r.status = StatusRua::Gravado;
    r.chave = chave;
    return r;
}

ResultadoRua gravarBairro(QSqlDatabase db, int bairro, int cidade, const QString &uf, const QString &nome)
{
    ResultadoRua r;
    Transacao t(db);
    bool ok = t.aberta();
    QSqlQuery q(db);
    // A new district starts with an empty CEP range, and on both paths the abbreviation is set to
    // the full name.
    if (ok && bairro == 0) {
        q.prepare(QStringLiteral("insert into log_bairro (ufe_sg, loc_nu_sequencial, bai_no, bai_no_abrev) "
                                 "values(:ufe, :loc, :bai, :bai2)"));
        q.bindValue(QStringLiteral(":ufe"), uf);
        q.bindValue(QStringLiteral(":loc"), cidade);
        q.bindValue(QStringLiteral(":bai"), nome);
        q.bindValue(QStringLiteral(":bai2"), nome);
        bairro = CadastroPostal::inserirComChave(q, "GravaBairro");
        ok = bairro != 0 && CadastroPostal::gravaFaixaBairro(db, true, bairro, CadastroPostal::FaixaCep());
    } else if (ok) {
        q.prepare(
            QStringLiteral("update log_bairro set bai_no=:bai, bai_no_abrev=:bai2 where bai_nu_sequencial=:bai_nu"));
        q.bindValue(QStringLiteral(":bai_nu"), bairro);
        q.bindValue(QStringLiteral(":bai"), nome);
        q.bindValue(QStringLiteral(":bai2"), nome);
        ok = executarRuas(q, "GravaBairro");
    }
    if (!terminar(t, ok, "gravarBairro"))
        return r;
    r.status = StatusRua::Gravado;
    r.chave = bairro;
    return r;
}

} // namespace ServicoRuas
