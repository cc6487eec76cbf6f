/*
 * Writes condominiums and their inner streets through a given connection, each call inside its own
 * Transacao that is committed only after every statement has run. Deleting first checks with a
 * locking read whether a customer address points at the condominium or inner street, and reports
 * EmUso instead of deleting. Failures are logged under the delivery category and returned as 0,
 * false or Falhou.
 */
#include "delivery/servicocondominio.h"

#include "core/registro.h"
#include "core/texto.h"
#include "core/transacao.h"
#include "data/qu_interno.h"

#include <QSqlError>
#include <QSqlQuery>
#include <optional>

namespace {

bool executar(QSqlQuery &q, const char *tag)
{
    // Runs the query and logs failures under the given tag in the delivery category.
    return QueryUtility::Interno::executar(q, tag, lcDelivery);
}

// A customer's address on the condominium's inner streets (or on the one inner street),
// locked until the unit ends; nothing when the read failed.
std::optional<bool> emUso(QSqlDatabase db, const QString &sql, int id)
{
    QSqlQuery q(db);
    q.prepare(sql);
    q.bindValue(QStringLiteral(":id"), id);
    if (!executar(q, "condominio em uso"))
        return std::nullopt;
    // true when at least one address row exists; with limit 1 at most one row is read.
    return q.next();
}

} // namespace

namespace ServicoCondominio {

int cadastrar(QSqlDatabase db, const DadosCondominio &c)
{
    // Only creates: a nonzero id returns 0 before the transaction opens.
    if (c.id != 0)
        return 0;
    Transacao t(db);
    if (!t)
        return 0;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("insert into condominio (log_nu_sequencial, nome_condo, numero, valor, percentual, extra) "
                             "values (:log, :nome, :num, :valor, :perc, :extra)"));
    q.bindValue(QStringLiteral(":log"), c.rua);
    q.bindValue(QStringLiteral(":nome"), c.nome);
    q.bindValue(QStringLiteral(":num"), c.numero);
    q.bindValue(QStringLiteral(":valor"), c.valor.paraVariant());
    q.bindValue(QStringLiteral(":perc"), c.percentual);
    q.bindValue(QStringLiteral(":extra"), c.extra.paraVariant());
    if (!executar(q, "GravaCondo"))
        return 0;
    const int chave = q.lastInsertId().toInt();
    // A key of 0 or less counts as a failure, and the transaction is not committed.
    if (chave <= 0 || !t.commit())
        return 0;
    return chave;
}

bool atualizar(QSqlDatabase db, const DadosCondominio &c)
{
    Transacao t(db);
    if (!t)
        return false;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("update condominio set nome_condo=:nomecondo, numero=:numero, valor=:valor, "
                             "percentual=:percentual, extra=:extra where id_condominio=:id_condominio "));
    q.bindValue(QStringLiteral(":id_condominio"), c.id);
    q.bindValue(QStringLiteral(":nomecondo"), c.nome);
    q.bindValue(QStringLiteral(":numero"), c.numero);
    q.bindValue(QStringLiteral(":valor"), c.valor.paraVariant());
    q.bindValue(QStringLiteral(":percentual"), c.percentual);
    q.bindValue(QStringLiteral(":extra"), c.extra.paraVariant());
    // Success means the statement ran and committed; the number of rows changed is not checked, so
    // an unknown id also returns true.
    return executar(q, "gravar condominio") && t.commit();
}

StatusCondominio apagar(QSqlDatabase db, int id)
{
    Transacao t(db);
    if (!t) {
        qCWarning(lcDelivery) << "apagar condominio" << textoErro(db.lastError());
        return StatusCondominio::Falhou;
    }
    // The join finds addresses on any inner street of the condominium and locks them for the rest
    // of the transaction.
    const std::optional<bool> uso = emUso(
        db,
        QStringLiteral("select endereco.id_endereco from endereco inner join rua_condominio on "
                       "endereco.id_ruacondo=rua_condominio.id_ruacondo where rua_condominio.id_condominio=:id "
                       "limit 1 for update"),
        id);
    if (!uso)
        return StatusCondominio::Falhou;
    if (*uso)
        return StatusCondominio::EmUso;
    QSqlQuery q(db);
    // The inner streets are deleted before the condominium, in the same transaction; if either
    // delete fails, nothing is committed.
    q.prepare(QStringLiteral("delete from rua_condominio where id_condominio=:id"));
    q.bindValue(QStringLiteral(":id"), id);
    bool ok = executar(q, "apagar condominio");
    if (ok) {
        q.prepare(QStringLiteral("delete from condominio where id_condominio=:id_condominio"));
        q.bindValue(QStringLiteral(":id_condominio"), id);
        ok = executar(q, "apagar condominio");
    }
    if (!ok || !t.commit()) {
        qCWarning(lcDelivery) << "apagar condominio" << textoErro(db.lastError());
        return StatusCondominio::Falhou;
    }
    return StatusCondominio::Gravado;
}

bool gravarRua(QSqlDatabase db, int idRua, int idCondominio, const QString &nome)
{
    // An inner street belongs to a condominium.
    if (idRua == 0 && idCondominio == 0)
        return false;
    Transacao t(db);
    if (!t)
        return false;
    QSqlQuery q(db);
    // A rename uses only idRua, and idCondominio is not read.
    if (idRua != 0) {
        q.prepare(QStringLiteral("update rua_condominio set nomerua=:nomerua where id_ruacondo=:idruacondo "));
        q.bindValue(QStringLiteral(":idruacondo"), idRua);
    } else {
        q.prepare(QStringLiteral("insert into rua_condominio (id_condominio, nomerua) values (:id, :nomerua)"));
        q.bindValue(QStringLiteral(":id"), idCondominio);
    }
    q.bindValue(QStringLiteral(":nomerua"), nome);
    return executar(q, "GravaRuaCondominio") && t.commit();
}

StatusCondominio apagarRua(QSqlDatabase db, int idRua)
{
    Transacao t(db);
    if (!t)
        return StatusCondominio::Falhou;
    // Addresses on this inner street stay locked until the delete commits.
    const std::optional<bool> uso = emUso(
        db, QStringLiteral("select id_endereco from endereco where id_ruacondo=:id limit 1 for update"), idRua);
    if (!uso)
        return StatusCondominio::Falhou;
    if (*uso)
        return StatusCondominio::EmUso;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("delete from rua_condominio where id_ruacondo=:id"));
    q.bindValue(QStringLiteral(":id"), idRua);
    if (!executar(q, "apagar rua condominio") || !t.commit())
        return StatusCondominio::Falhou;
    return StatusCondominio::Gravado;
}

} // namespace ServicoCondominio
