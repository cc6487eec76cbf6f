// The audit trail written for the windows: what a user did or which write failed, as the
// station's event (data/qu_auditoria.h). One statement, its own unit: the trail never holds
// or undoes the work it records, and a failure to write it stays silent.
#pragma once

#include <QSqlDatabase>
#include <QString>

namespace ServicoAuditoria {

// The event, when the trail is on; on `db` when it is the background worker's connection.
void registrar(const QString &evento, const QSqlDatabase &db = QSqlDatabase::database());
// The main window's keep-alive of a connection: a row written and deleted at once, trail on
// or off.
void manterConexao(const QSqlDatabase &db);

} // namespace ServicoAuditoria
