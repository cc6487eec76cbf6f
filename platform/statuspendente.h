// The statuses the platform must hear about its orders (accepted 1, rejected or cancelled
// 4) are kept in the database with the order's own change, in the same unit, and sent
// after the commit; what the platform does not take is sent again by the background task
// until it does. A crash or a network failure then never loses a notice, and a status is
// sent by one station at a time.
#pragma once

#include <QSqlDatabase>
#include <QString>

namespace Plataforma {

// Keeps the status of the platform order `correlationId` (local order idPedido) to send,
// inside the caller's unit on db.
bool guardarStatus(int idPedido, const QString &correlationId, int status, const QString &infoFinal,
                   const QSqlDatabase &db = QSqlDatabase::database());
// Sends the kept statuses that are due, oldest first (of one platform order when given),
// each taken for one try so that no other run sends it meanwhile; one the platform does
// not take waits a little longer before each new try. No unit may be open on db. The
// number still kept for that order (or in all), -1 when they could not be read.
int enviarStatusPendentes(const QSqlDatabase &db = QSqlDatabase::database(), const QString &correlationId = QString());

// The wait after a try the platform did not take: grows with the tries up to its ceiling.
qint64 esperaNovaTentativa(int tentativas);

} // namespace Plataforma
