#include "data/qu_chaves.h"

#include "data/qu_interno.h"

QueryUtility::ChaveGravada QueryUtility::LerChaveGravacao(const QString &chave, const QSqlDatabase &db)
{
    ChaveGravada c;
    if (chave.isEmpty()) {
        c.ok = true;
        return c;
    }
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select tipo, id_registro, momento from gravacao_chave where chave=:chave"));
    q.bindValue(QStringLiteral(":chave"), chave);
    if (!Interno::executar(q, "LerChaveGravacao"))
        return c;
    c.ok = true;
    if (q.next()) {
        c.gravada = true;
        c.tipo = q.value(0).toString();
        c.id = q.value(1).toInt();
        c.momento = q.value(2).toLongLong();
    }
    return c;
}

int QueryUtility::GravarChaveGravacao(const QString &chave, const QString &tipo, int id, qint64 momento,
                                      const QSqlDatabase &db)
{
    if (chave.isEmpty())
        return 1;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("insert into gravacao_chave (chave, tipo, id_registro, momento) "
                             "values (:chave, :tipo, :id, :momento)"));
    q.bindValue(QStringLiteral(":chave"), chave);
    q.bindValue(QStringLiteral(":tipo"), tipo);
    q.bindValue(QStringLiteral(":id"), id);
    q.bindValue(QStringLiteral(":momento"), momento);
    if (q.exec())
        return 1;
    // ER_DUP_ENTRY: an earlier try of the same write committed.
    if (q.lastError().nativeErrorCode() == QLatin1String("1062"))
        return 0;
    qCWarning(lcData) << "GravarChaveGravacao error:" << textoErro(q.lastError());
    return -1;
}
