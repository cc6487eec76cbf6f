/*
 * Generic deletes, the cluster check and the text-length limits of the query layer. Both delete
 * functions accept a table and key column only when their "table.column" pair is in their own
 * fixed set, because those names are pasted into the statement text where they cannot be bound.
 * The single-row delete and the list delete keep separate sets. NoDeCluster caches one answer per
 * host, port and database for the life of the process, and LerLimitesTexto reads the column limits
 * from the server's catalogue.
 */
#include "data/qu_geral.h"

#include "core/globais.h"
#include "core/registro.h"
#include "data/qu_interno.h"

#include <QSet>

namespace {

// Every (table, key) pair the windows delete by; the names are pasted into the
// statement, so nothing else may pass.
const QSet<QString> &paresPermitidos()
{
    static const QSet<QString> pares = {
        "bloqueados.idBloqueados",
        "mesa.id_mesa",
        "pedido.id_pedido",
        "formapagto.id_pedido",
        "transferencia.id_pedido",
        "parcelamento.id_pedido",
        "parcelamento.id_parcela",
        "cart.id_usuario",
        "cart.id_cart",
        "pedido_detalhe.id_pedidodetalhe",
        "extracondo.bai_nu_sequencial",
        "contasapagar.id_conta",
        "modo_pag.id_modopag",
        "bandeira_cartaocredito.id_bandeira",
        "quant_ingrediente.id_quantingr",
        "relacaoconsumiveis.id_relconsumiveis",
        "rua_condominio.id_ruacondo",
        "vale.id_vale",
        "voucher.idVoucher",
    };
    return pares;
}

// The pairs DeleteListIdTable takes; a pair listed only in the other set is refused there.
const QSet<QString> &paresPermitidosLista()
{
    static const QSet<QString> pares = {
        "est_tam.id_esttam",
        "consumivel.id_consumivel",
        "estoque.id_estoque",
        "entrada.id_entrada",
    };
    return pares;
}

} // namespace

bool QueryUtility::Geral::DeleteIdTable(int id, const QString &tabela, const QString &coluna)
{
    // The lookup key joins the two names with a dot, so "mesa" and "id_mesa" give "mesa.id_mesa".
    // The id is pasted in as a formatted number, so it needs no binding.
    if (!paresPermitidos().contains(tabela + QLatin1Char('.') + coluna)) {
        qCWarning(lcData) << "DeleteIdTable error: tabela ou coluna não permitida" << tabela << coluna;
        return false;
    }
    QSqlQuery q;
    q.prepare(QStringLiteral("delete from %1 where %2=%3").arg(tabela, coluna, QString::number(id)));
    return Interno::executar(q, "DeleteIdTable");
}

bool QueryUtility::Geral::DeleteListIdTable(const QVariantList &ids, const QString &coluna, const QString &tabela)
{
    if (!paresPermitidosLista().contains(tabela + QLatin1Char('.') + coluna)) {
        qCWarning(lcData) << "DeleteListIdTable error: tabela ou coluna não permitida" << tabela << coluna;
        return false;
    }
    // An empty list deletes nothing and counts as success, without reaching the server.
    if (ids.isEmpty())
        return true;
    QSqlQuery q;
    q.prepare(QStringLiteral("delete from %1 where %2=:apagar").arg(tabela, coluna));
    // The whole list is bound to the one placeholder, so the statement runs as a batch with one
    // delete per id.
    q.bindValue(QStringLiteral(":apagar"), ids);
    return Interno::executarLote(q, "DeleteListIdTable");
}

bool QueryUtility::Geral::NoDeCluster()
{
    static QHash<QString, bool> respostas;
    const QSqlDatabase db = QSqlDatabase::database();
    // The cache key is "host:port/database", so pointing the default connection at another server
    // or database asks again.
    const QString chave = QStringLiteral("%1:%2/%3").arg(db.hostName()).arg(db.port()).arg(db.databaseName());
    const auto it = respostas.constFind(chave);
    if (it != respostas.constEnd())
        return it.value();
    QSqlQuery q(db);
    // A server without the variable (not MariaDB) is no node either.
    if (!q.exec(QStringLiteral("select @@wsrep_on")))
        return respostas[chave] = false;
    return respostas[chave] = q.next() && q.value(0).toInt() == 1;
}

bool QueryUtility::Geral::LerLimitesTexto(QHash<QString, int> *limites)
{
    QSqlQuery q;
    if (!q.exec(QStringLiteral("select table_name, column_name, character_maximum_length from "
                               "information_schema.columns where table_schema=database() and "
                               "character_maximum_length is not null")))
        return false;
    // The map is not cleared first; keys read here overwrite equal keys already in it.
    while (q.next())
        limites->insert(q.value(0).toString().toLower() + QLatin1Char('.') + q.value(1).toString().toLower(),
                        q.value(2).toInt());
    return true;
}
