/*
 * Runs the SQL statements behind platform orders: which sale entries are sold by weight, the
 * warning kept with an imported order, and a queue of statuses in status_plataforma. The queue's
 * calls follow an order. GuardarStatusPlataforma writes a row that is due at once (proxima 0).
 * LerStatusPlataformaDevidos lists the rows whose proxima has passed. ReservarStatusPlataforma
 * claims one by pushing proxima ahead and counting the try, and ApagarStatusPlataforma removes it
 * once delivered. Each function runs on the connection it is given; all but the count report
 * failure as false.
 */
#include "data/qu_plataforma.h"

#include "data/qu_interno.h"

using namespace QueryUtility::Interno;

bool QueryUtility::Plataforma::LerCardapiosPorPeso(const QList<int> &idsCardapio, QHash<int, bool> *porPeso,
                                                   const QSqlDatabase &db)
{
    // porPeso is cleared first, so a failed statement also leaves it empty.
    porPeso->clear();
    // An empty list returns before the statement is built, since "in ()" with no markers is not
    // valid SQL.
    if (idsCardapio.isEmpty())
        return true;
    QSqlQuery q(db);
    // coalesce turns a price with no vendafrac into 1, so it counts as not by weight; only
    // vendafrac 0 maps to true. There is one marker per id, bound in the same order below.
    q.prepare(QStringLiteral("select cardapio.id_cardapio, coalesce(preco.vendafrac, 1) from cardapio "
                             "join preco on preco.id_preco=cardapio.id_preco where cardapio.id_cardapio in (%1)")
                  .arg(marcadores(idsCardapio.size())));
    for (int id : idsCardapio)
        q.addBindValue(id);
    if (!executar(q, "LerCardapiosPorPeso"))
        return false;
    while (q.next())
        porPeso->insert(q.value(0).toInt(), q.value(1).toInt() == 0);
    return true;
}

bool QueryUtility::Plataforma::GravarAvisoExterno(const QString &origem, const QString &idExterno, const QString &aviso,
                                                  const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("update pedido_externo set aviso=:aviso where origem=:origem and id_externo=:id"));
    // A null warning is stored as an empty string, and a longer one is cut to its first 255
    // characters.
    q.bindValue(QStringLiteral(":aviso"), aviso.isNull() ? QStringLiteral("") : aviso.left(255));
    q.bindValue(QStringLiteral(":origem"), origem);
    q.bindValue(QStringLiteral(":id"), idExterno);
    return executar(q, "GravarAvisoExterno");
}

bool QueryUtility::Plataforma::GuardarStatusPlataforma(int idPedido, const QString &correlationId, int status,
                                                       const QString &infoFinal, qint64 agora, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    // A new row starts due at once (proxima 0, no tries). When the insert hits an existing unique
    // key, that row is reset the same way with the new text and time, so it is sent again.
    q.prepare(QStringLiteral(
        "insert into status_plataforma (id_pedido, correlationid, status, info_final, criado, tentativas, proxima) "
        "values (:pedido, :corr, :status, :info, :agora, 0, 0) on duplicate key update id_pedido=values(id_pedido), "
        "info_final=values(info_final), criado=values(criado), tentativas=0, proxima=0"));
    q.bindValue(QStringLiteral(":pedido"), idPedido);
    q.bindValue(QStringLiteral(":corr"), correlationId);
    q.bindValue(QStringLiteral(":status"), status);
    q.bindValue(QStringLiteral(":info"), infoFinal.isNull() ? QStringLiteral("") : infoFinal);
    q.bindValue(QStringLiteral(":agora"), agora);
    return executar(q, "GuardarStatusPlataforma");
}

bool QueryUtility::Plataforma::LerStatusPlataformaDevidos(qint64 agora, const QString &correlationId,
                                                          QList<StatusPlataforma> *lista, const QSqlDatabase &db)
{
    lista->clear();
    QSqlQuery q(db);
    q.prepare(
        QStringLiteral("select id, id_pedido, correlationid, status, info_final, tentativas from status_plataforma "
                       "where proxima<=:agora%1 order by id")
            .arg(correlationId.isEmpty() ? QString() : QStringLiteral(" and correlationid=:corr")));
    q.bindValue(QStringLiteral(":agora"), agora);
    if (!correlationId.isEmpty())
        q.bindValue(QStringLiteral(":corr"), correlationId);
    if (!executar(q, "LerStatusPlataformaDevidos"))
        return false;
    while (q.next())
        lista->append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString(), q.value(3).toInt(),
                       q.value(4).toString(), q.value(5).toInt()});
    return true;
}

bool QueryUtility::Plataforma::ReservarStatusPlataforma(int id, qint64 agora, qint64 ate, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    // The proxima<=:agora test makes the claim a compare-and-set. Say two stations read the row as
    // due at agora 100 and the first moves proxima to 160: the second update then matches no row
    // and returns false.
    q.prepare(QStringLiteral("update status_plataforma set proxima=:ate, tentativas=tentativas+1 "
                             "where id=:id and proxima<=:agora"));
    q.bindValue(QStringLiteral(":ate"), ate);
    q.bindValue(QStringLiteral(":id"), id);
    q.bindValue(QStringLiteral(":agora"), agora);
    return executar(q, "ReservarStatusPlataforma") && q.numRowsAffected() == 1;
}

bool QueryUtility::Plataforma::ApagarStatusPlataforma(int id, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("delete from status_plataforma where id=:id"));
    q.bindValue(QStringLiteral(":id"), id);
    return executar(q, "ApagarStatusPlataforma");
}

int QueryUtility::Plataforma::ContarStatusPlataforma(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("select count(*) from status_plataforma"))) {
        qCWarning(lcData) << "ContarStatusPlataforma error:" << textoErro(q.lastError());
        return -1;
    }
    // A failed exec returns -1; a result with no row gives 0.
    return q.next() ? q.value(0).toInt() : 0;
}
