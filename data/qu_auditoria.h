// The audit trail: what users do and which writes fail, station by station, as rows of
// auditoria and, when a folder is set (dirLogAuditoria), as lines of "<folder>/<host>.log".
// Nothing reads them back; they are for a manager to follow a day afterwards.
#pragma once

#include <QSqlDatabase>
#include <QString>

namespace QueryUtility::Auditoria {

// Writes the event when auditoriaLigada is on. forcar writes the row even with the trail
// off and deletes it again at once: the main window's keep-alive of the connection; it
// never reaches the log file. Failures are silent.
void GravarAuditoria(const QString &evento, bool forcar = false, const QSqlDatabase &db = QSqlDatabase::database());

} // namespace QueryUtility::Auditoria
