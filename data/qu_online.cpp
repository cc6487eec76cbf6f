/*
 * Reads and writes the settings rows of the two order integrations (ifood, ifood_lojas,
 * vorlandestino) and tracks integrated orders by their outside id. Settings reads fill a
 * QSqlQueryModel or return a list or a three-way int, and writes return the row id or a success
 * flag. Changing a status is a read followed by a write: MudarStatusCorrelationid picks the newest
 * pedido row with the id and decides from its status and age whether to write, and the update
 * repeats the age test. LerIdsExternos and RenovarIdExterno let an import find outside ids that
 * are already registered and take over stale registrations, with the horario<antes test deciding
 * between two imports.
 */
#include "data/qu_online.h"

#include "core/codigos.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "data/qu_interno.h"

#include <QSqlQueryModel>

// Uses the default connection. The model is filled only when the query ran, and an empty table
// returns false just as a failed statement does.
bool QueryUtility::Online::LerIfood(QSqlQueryModel *model)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select * from ifood"));
    if (!q.exec())
        return false;
    model->setQuery(q);
    return model->rowCount() > 0;
}

// Ids of the ifood_lojas rows with ativa=1, as text. A failed statement gives an empty list, the
// same result as having no active store.
QStringList QueryUtility::Online::LerIfoodLojasAtivas(const QSqlDatabase &db)
{
    QStringList lojas;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select id from ifood_lojas where ativa=1"));
    if (!q.exec())
        return lojas;
    while (q.next())
        lojas << q.value(0).toString();
    return lojas;
}

// The model is cleared first, so after a failed statement it is empty rather than still holding
// the previous result.
void QueryUtility::Online::LerVorlandestino(QSqlQueryModel *model, const QSqlDatabase &db)
{
    model->clear();
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select * from vorlandestino"));
    if (q.exec())
        model->setQuery(q);
}

int QueryUtility::Online::VorlandestinoLigado(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    // With limit 1 this only tests whether a row exists: a single switched-on row is enough to
    // return 1.
    q.prepare(QStringLiteral("select 1 from vorlandestino where ativo<>0 limit 1"));
    if (!Interno::executar(q, "VorlandestinoLigado"))
        return -1;
    return q.next() ? 1 : 0;
}

int QueryUtility::Online::GravarVorlandestino(int id, const QString &usuario, const QString &senha,
                                              const QString &token, bool ativo, const QString &host)
{
    QSqlQuery q;
    // -1 marks an insert, and 0 is treated as an existing id. The :id bind below is skipped on
    // insert because the insert text has no :id placeholder.
    if (id == -1)
        q.prepare(QStringLiteral("insert into vorlandestino (vd_user, vd_pass, token, ativo, hostname) "
                                 "value (:user, :pass, :token, :ativo, :hostname)"));
    else
        q.prepare(QStringLiteral("update vorlandestino set vd_user=:user, vd_pass=:pass, token=:token, "
                                 "ativo=:ativo, hostname=:hostname where id_vorlandestino=:id"));
    q.bindValue(QStringLiteral(":user"), Interno::textoNaoNulo(usuario));
    q.bindValue(QStringLiteral(":pass"), Interno::textoNaoNulo(senha));
    q.bindValue(QStringLiteral(":token"), Interno::textoNaoNulo(token));
    q.bindValue(QStringLiteral(":ativo"), ativo);
    q.bindValue(QStringLiteral(":hostname"), Interno::textoNaoNulo(host));
    if (id != -1)
        q.bindValue(QStringLiteral(":id"), id);
    const bool ok = QueryUtility::Interno::executar(q, "GravarVorlandestino");
    if (!ok)
        return -1;
    // On insert the new id is read from lastInsertId, so the driver must report it for the caller
    // to get a usable id.
    return id == -1 ? q.lastInsertId().toInt() : id;
}

bool QueryUtility::Online::ApagarVorlandestino(int id)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("delete from vorlandestino where id_vorlandestino=:id"));
    q.bindValue(QStringLiteral(":id"), id);
    return Interno::executar(q, "ApagarVorlandestino");
}

int QueryUtility::Online::LerPedidoByCorrelationid(int correlationId)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select id_pedido from pedido where correlationid=:id and horario>=:data "
                             "and user_entrada=:entrada"));
    // The column is text: compared as text it can use its index and "12" never
    // matches "12abc".
    q.bindValue(QStringLiteral(":id"), QString::number(correlationId));
    // Counts only orders entered by VORLANDEST from one Interno::UM_DIA before now. The result is
    // the row count the driver reports for the select.
    q.bindValue(QStringLiteral(":data"), Relogio::agoraSegundos() - Interno::UM_DIA);
    q.bindValue(QStringLiteral(":entrada"), QStringLiteral("VORLANDEST"));
    if (!q.exec())
        return -1;
    return q.size();
}

QueryUtility::Online::MudancaStatus QueryUtility::Online::MudarStatusCorrelationid(const QString &correlationId,
                                                                                   int status, const QSqlDatabase &db)
{
    QSqlQuery busca(db);
    // Orders by id_pedido desc and reads one row, so only the newest order with this outside id is
    // considered, whatever its age. Older orders sharing the id are never updated.
    busca.prepare(QStringLiteral("select id_pedido,status,horario from pedido where correlationid=:id "
                                 "order by id_pedido desc"));
    busca.bindValue(QStringLiteral(":id"), correlationId);
    if (!Interno::executar(busca, "MudarStatusCorrelationid"))
        return MudancaStatus::Falhou;
    if (!busca.next())
        return MudancaStatus::SemPedido;
    const int idPedido = busca.value(0).toInt();
    const int antigo = busca.value(1).toInt();
    const qint64 limite = Relogio::agoraSegundos() - Interno::UM_DIA;
    // An order older than a day is no longer followed.
    if (antigo == StatusPedido::Cancelado || busca.value(2).toLongLong() < limite)
        return MudancaStatus::Mantida;

    QSqlQuery q(db);
    // id_pedido already picks one row. horario>=:hora repeats the age test at write time with the
    // same limit computed above. && is MySQL's AND.
    q.prepare(QStringLiteral("update pedido set status=:status, oldstatus=:old where id_pedido=:id && horario>=:hora"));
    q.bindValue(QStringLiteral(":status"), status);
    q.bindValue(QStringLiteral(":old"), antigo);
    q.bindValue(QStringLiteral(":id"), idPedido);
    q.bindValue(QStringLiteral(":hora"), limite);
    return Interno::executar(q, "MudarStatusCorrelationid") ? MudancaStatus::Mudou : MudancaStatus::Falhou;
}

bool QueryUtility::Online::AtualizarStatusCorrelationid(const QString &correlationId, int status,
                                                        const QSqlDatabase &db)
{
    return MudarStatusCorrelationid(correlationId, status, db) == MudancaStatus::Mudou;
}

bool QueryUtility::Online::LerIdsExternos(const QString &origem, const QStringList &ids,
                                          QHash<QString, qint64> *horarios, const QSqlDatabase &db)
{
    // Cleared first, so after an empty list or a failed statement the map holds nothing.
    horarios->clear();
    if (ids.isEmpty())
        return true;
    QStringList marcas;
    // Builds one ? placeholder per id so the whole list goes into a single IN (...): three ids
    // give "in (?,?,?)". They are bound after origem, in list order.
    for (int i = 0; i < ids.size(); ++i)
        marcas << QStringLiteral("?");
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select id_externo, horario from pedido_externo where origem=? and id_externo in (%1)")
                  .arg(marcas.join(QLatin1Char(','))));
    q.addBindValue(origem);
    for (const QString &id : ids)
        q.addBindValue(id);
    if (!Interno::executar(q, "LerIdsExternos"))
        return false;
    while (q.next())
        horarios->insert(q.value(0).toString(), q.value(1).toLongLong());
    return true;
}

int QueryUtility::Online::RenovarIdExterno(const QString &origem, const QString &idExterno, int idPedido,
                                           qint64 horario, qint64 antesDe, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    // The horario<:antes guard makes the takeover conditional. If another import has already
    // renewed the row with a later horario, no row changes and 0 comes back.
    q.prepare(QStringLiteral("update pedido_externo set id_pedido=:pedido, horario=:horario "
                             "where origem=:origem and id_externo=:id and horario<:antes"));
    q.bindValue(QStringLiteral(":pedido"), idPedido);
    q.bindValue(QStringLiteral(":horario"), horario);
    q.bindValue(QStringLiteral(":origem"), origem);
    q.bindValue(QStringLiteral(":id"), idExterno);
    q.bindValue(QStringLiteral(":antes"), antesDe);
    if (!Interno::executar(q, "RenovarIdExterno"))
        return -1;
    return q.numRowsAffected() > 0 ? 1 : 0;
}
