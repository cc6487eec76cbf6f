// Settings of the two order integrations (iFood and the online platform) and the
// lookups of integrated orders by their outside id (pedido.correlationid).
#pragma once

#include <QString>
#include <QStringList>

class QSqlQueryModel;

namespace QueryUtility {

// True when the iFood settings were read and there is at least one row.
bool LerIfood(QSqlQueryModel *model);
QStringList LerIfoodLojasAtivas();
void LerVorlandestino(QSqlQueryModel *model);

// Rows of platform orders with this outside id entered in the last 24 hours (the
// import's duplicate guard); 0 when none, -1 when the statement failed.
int LerPedidoByCorrelationid(int correlationId);

// Sets the status of the integrated order with this outside id and keeps the old one in
// oldstatus. False when there is no such order, when it is cancelled, when it is older
// than 24 hours or when the update failed.
bool AtualizarStatusCorrelationid(const QString &correlationId, int status);

} // namespace QueryUtility
