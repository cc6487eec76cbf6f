#include "data/qu_online.h"

#include "core/relogio.h"
#include "data/qu_interno.h"

#include <QSqlQueryModel>

namespace {
constexpr qint64 UM_DIA = 24 * 60 * 60;
constexpr int STATUS_CANCELADO = 32;
}

bool QueryUtility::LerIfood(QSqlQueryModel *model)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select * from ifood"));
    if (!q.exec())
        return false;
    model->setQuery(q);
    return model->rowCount() > 0;
}

QStringList QueryUtility::LerIfoodLojasAtivas()
{
    QStringList lojas;
    QSqlQuery q;
    q.prepare(QStringLiteral("select id from ifood_lojas where ativa=1"));
    if (!q.exec())
        return lojas;
    while (q.next())
        lojas << q.value(0).toString();
    return lojas;
}

void QueryUtility::LerVorlandestino(QSqlQueryModel *model)
{
    model->clear();
    QSqlQuery q;
    q.prepare(QStringLiteral("select * from vorlandestino"));
    if (q.exec())
        model->setQuery(q);
}

int QueryUtility::LerPedidoByCorrelationid(int correlationId)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select id_pedido from pedido where correlationid=:id and horario>=:data "
                             "and user_entrada=:entrada"));
    // The column is text: compared as text it can use its index and "12" never
    // matches "12abc".
    q.bindValue(QStringLiteral(":id"), QString::number(correlationId));
    q.bindValue(QStringLiteral(":data"), Relogio::agoraSegundos() - UM_DIA);
    q.bindValue(QStringLiteral(":entrada"), QStringLiteral("VORLANDEST"));
    if (!q.exec())
        return -1;
    return q.size();
}

bool QueryUtility::AtualizarStatusCorrelationid(const QString &correlationId, int status)
{
    QSqlQuery busca;
    busca.prepare(QStringLiteral("select id_pedido,status,horario from pedido where correlationid=:id "
                                 "order by id_pedido desc"));
    busca.bindValue(QStringLiteral(":id"), correlationId);
    if (!busca.exec() || !busca.next())
        return false;
    const int idPedido = busca.value(0).toInt();
    const int antigo = busca.value(1).toInt();
    if (antigo == STATUS_CANCELADO)
        return false;
    const qint64 limite = Relogio::agoraSegundos() - UM_DIA;
    // An order older than a day is no longer followed: that is not a success.
    if (busca.value(2).toLongLong() < limite)
        return false;

    QSqlQuery q;
    q.prepare(QStringLiteral("update pedido set status=:status, oldstatus=:old where id_pedido=:id && horario>=:hora"));
    q.bindValue(QStringLiteral(":status"), status);
    q.bindValue(QStringLiteral(":old"), antigo);
    q.bindValue(QStringLiteral(":id"), idPedido);
    q.bindValue(QStringLiteral(":hora"), limite);
    return q.exec();
}
