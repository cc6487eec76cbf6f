/*
 * Reads and writes the payment modes (modo_pag) and the credit card brands
 * (bandeira_cartaocredito). Each function prepares one statement, runs it through
 * Interno::executar under a label, and on success hands the executed query to the given model. The
 * payment-mode select is built from a column table that is checked against ColunaModoPagamento
 * when compiled. The brand lookups take a connection so that callers can run them inside their own
 * transaction.
 */
#include "data/qu_modopag.h"

#include "core/registro.h"
#include "data/qu_interno.h"

#include <QSqlQueryModel>

namespace {
using QueryUtility::Interno::ColunaSelect;
// Model column i holds the expression paired with enum value i, so views can read the result with
// ColunaModoPagamento names.
constexpr ColunaSelect COLUNAS_MODO_PAGAMENTO[] = {{ColunaModoPagamento::Nome, "modo_pagamento"},
                                                   {ColunaModoPagamento::Id, "id_modopag"},
                                                   {ColunaModoPagamento::Mask, "mask"},
                                                   {ColunaModoPagamento::Ordem, "ordem"}};
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_MODO_PAGAMENTO, ColunaModoPagamento::Quantas),
              "COLUNAS_MODO_PAGAMENTO: one expression per name of ColunaModoPagamento, in its order");
} // namespace

// Ordered by ordem. When the statement fails, the model is not given the query and keeps whatever
// it showed before.
bool QueryUtility::ModosPagamento::LerModosPagamento(int ativo, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select ") + Interno::colunasSelect(COLUNAS_MODO_PAGAMENTO)
              + QStringLiteral(" from modo_pag where ativo=:ativo order by ordem"));
    q.bindValue(QStringLiteral(":ativo"), ativo);
    if (!Interno::executar(q, "LerModosPagamento"))
        return false;
    modelo->setQuery(q);
    return true;
}

// select * gives the table's own column order, which no enum describes here.
bool QueryUtility::ModosPagamento::LerBandeiras(int ativo, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select * from bandeira_cartaocredito where ativo=:ativo "
                             "order by posicao asc"));
    q.bindValue(QStringLiteral(":ativo"), ativo);
    const bool ok = QueryUtility::Interno::executar(q, "LerBandeiras");
    if (!ok)
        return false;
    modelo->setQuery(q);
    return true;
}

// Id 0 inserts a new brand that is active; any other id updates that row and leaves its ativo flag
// alone, and an id with no row changes nothing. The code is stored uppercased, so "visa" is stored
// as "VISA".
bool QueryUtility::ModosPagamento::GravarBandeira(int id, const QString &nome, int posicao, const QString &codigo,
                                                  double taxa)
{
    QSqlQuery q;
    if (id != 0) {
        q.prepare(QStringLiteral("update bandeira_cartaocredito set nomebandeira=:nome, "
                                 "posicao=:posicao, codigo=:codigo, taxa=:taxa where id_bandeira=:id"));
        q.bindValue(QStringLiteral(":id"), id);
    } else {
        q.prepare(QStringLiteral("insert into bandeira_cartaocredito (nomebandeira, ativo, posicao, "
                                 "codigo, taxa) values (:nome, :ativo, :posicao, :codigo, :taxa) "));
        q.bindValue(QStringLiteral(":ativo"), 1);
    }
    q.bindValue(QStringLiteral(":nome"), nome);
    q.bindValue(QStringLiteral(":posicao"), posicao);
    // No code is an empty text, never NULL: the card sums tell the two apart.
    q.bindValue(QStringLiteral(":codigo"), codigo.isNull() ? QStringLiteral("") : codigo.toUpper());
    q.bindValue(QStringLiteral(":taxa"), taxa);
    const bool ok = QueryUtility::Interno::executar(q, "GravarBandeira");
    return ok;
}

bool QueryUtility::ModosPagamento::AtualizarBandeiraAtivo(int id, int ativo)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("update bandeira_cartaocredito set ativo=:ativo where id_bandeira=:id"));
    q.bindValue(QStringLiteral(":ativo"), ativo);
    q.bindValue(QStringLiteral(":id"), id);
    const bool ok = QueryUtility::Interno::executar(q, "AtualizarBandeiraAtivo");
    return ok;
}

// Returns 0 both when no brand has the code and when the statement fails. The code is compared
// exactly as given, while GravarBandeira stores codes uppercased.
int QueryUtility::ModosPagamento::LerBandeiraByCodigo(const QString &codigo, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT id_bandeira from bandeira_cartaocredito where codigo=:codigo limit 1"));
    q.bindValue(QStringLiteral(":codigo"), codigo);
    if (!q.exec())
        return 0;
    return Interno::primeiroValor(q, 0).toInt();
}

// The caller writes the LIKE pattern, wildcards included, e.g. "%visa%". Only the first match is
// returned, with 0 for none or for a failed statement.
int QueryUtility::ModosPagamento::LerBandeiraLikeNome(const QString &padrao, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT id_bandeira from bandeira_cartaocredito where nomebandeira like "
                             ":codigo limit 1"));
    q.bindValue(QStringLiteral(":codigo"), padrao);
    if (!q.exec())
        return 0;
    return Interno::primeiroValor(q, 0).toInt();
}

// Same update-or-insert rule as GravarBandeira, keyed on id 0; a new mode always starts active.
bool QueryUtility::ModosPagamento::GravarModoPagamento(int id, const QString &descricao, int posicao, int mask)
{
    QSqlQuery q;
    if (id != 0) {
        q.prepare(QStringLiteral("update modo_pag set modo_pagamento=:descricao, ordem=:posicao, mask=:mask "
                                 "where id_modopag=:id"));
        q.bindValue(QStringLiteral(":id"), id);
    } else {
        q.prepare(QStringLiteral("insert into modo_pag (modo_pagamento, ordem, mask, ativo) values "
                                 "(:descricao, :posicao, :mask, 1)"));
    }
    q.bindValue(QStringLiteral(":descricao"), descricao);
    q.bindValue(QStringLiteral(":posicao"), posicao);
    q.bindValue(QStringLiteral(":mask"), mask);
    return Interno::executar(q, "GravarModoPagamento");
}

// The statement runs as a batch, so each bound list needs one entry per row. Every entry of flags
// is the same ativo value, e.g. ids {3,5} give flags {1,1}. An empty id list returns true without
// running anything.
bool QueryUtility::ModosPagamento::AtivarModosPagamento(const QVariantList &ids, int ativo)
{
    if (ids.isEmpty())
        return true;
    QVariantList flags;
    for (int i = 0; i < ids.size(); ++i)
        flags << ativo;
    QSqlQuery q;
    q.prepare(QStringLiteral("update modo_pag set ativo=:ativo where id_modopag=:id"));
    q.bindValue(QStringLiteral(":ativo"), flags);
    q.bindValue(QStringLiteral(":id"), ids);
    return Interno::executarLote(q, "AtivarModos");
}

// Three results: -1 when the statement failed, 1 when at least one formapagto row uses the brand,
// and 0 otherwise.
int QueryUtility::ModosPagamento::BandeiraEmUso(int idBandeira)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select 1 from formapagto where id_bandeira=:id limit 1"));
    q.bindValue(QStringLiteral(":id"), idBandeira);
    if (!Interno::executar(q, "BandeiraEmUso"))
        return -1;
    return q.next() ? 1 : 0;
}

// The imported brand starts active with a rate of 0, and its code is stored exactly as given,
// without the uppercasing GravarBandeira applies.
bool QueryUtility::ModosPagamento::InserirBandeiraImportada(const QString &nome, int posicao, const QString &codigo)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("insert into bandeira_cartaocredito (nomebandeira, ativo, posicao, codigo,taxa) "
                             "values (:nome,1,:pos,:cod, 0)"));
    q.bindValue(QStringLiteral(":nome"), nome);
    q.bindValue(QStringLiteral(":pos"), posicao);
    q.bindValue(QStringLiteral(":cod"), codigo);
    return Interno::executar(q, "GravarBandeirasCSV");
}

// The not-exists clause makes a brand that is still in use simply not deleted; it does not make
// the statement fail, so callers that need to know should check BandeiraEmUso.
bool QueryUtility::ModosPagamento::ApagarBandeiraSemUso(int idBandeira)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("delete from bandeira_cartaocredito where id_bandeira=:id and not exists "
                             "(select 1 from formapagto where formapagto.id_bandeira=:id2)"));
    q.bindValue(QStringLiteral(":id"), idBandeira);
    q.bindValue(QStringLiteral(":id2"), idBandeira);
    return Interno::executar(q, "ApagarBandeira");
}

// Returns at most maximo (name, mask) pairs, and none when maximo is 0 or less. There is no order
// by, so the order is whatever the database returns. A failed statement gives the same empty list
// as having no active modes.
QList<QPair<QString, int>> QueryUtility::ModosPagamento::LerModosAtivos(int maximo)
{
    QList<QPair<QString, int>> modos;
    QSqlQuery q;
    if (q.exec(QStringLiteral("select modo_pagamento, mask from modo_pag where ativo=1 "))) {
        while (modos.size() < maximo && q.next())
            modos.append({q.value(0).toString(), q.value(1).toInt()});
    }
    return modos;
}
