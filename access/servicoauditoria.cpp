/*
 * Both calls go to GravarAuditoria, and only the flag sets them apart: false for an event, true
 * for the keep-alive.
 */
#include "access/servicoauditoria.h"

#include "data/qu_auditoria.h"

void ServicoAuditoria::registrar(const QString &evento, const QSqlDatabase &db)
{
    QueryUtility::Auditoria::GravarAuditoria(evento, false, db);
}

void ServicoAuditoria::manterConexao(const QSqlDatabase &db)
{
    QueryUtility::Auditoria::GravarAuditoria(QStringLiteral("keepAlive"), true, db);
}
