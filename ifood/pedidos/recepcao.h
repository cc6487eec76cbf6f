// Order reception from iFood, run by the main window's task every 30 s at the iFood
// station: the events poll of the API generation in use, the intake of new orders, the
// statuses of cancelled ones, and the acknowledgment of what was dealt with. A new order
// is acknowledged only once it is stored, or refused and cancelled at iFood (the request
// accepted, or iFood's own cancellation in the same poll); a cancellation only once the
// order shows it. So a dropped connection, an error
// answer or a restart neither loses an order nor stores it twice. What could not be
// stored yet is in the client's pendentes for the cashier.
#pragma once

#include <QJsonDocument>
#include <QSqlDatabase>
#include <QString>

namespace Ifood {

// One cycle, on the background work's connection; always 0.
int lerPedidosIfood(const QSqlDatabase &db, const QString &token);
// What the reception keeps in memory (failure counts, refused and pending orders), as a
// restart leaves it.
void esqueceEstado();

// --- POS API ----------------------------------------------------------------------
// One events poll; true when estadoIntegracao is not 0 afterwards.
bool iFood_Pooling2V3(const QSqlDatabase &db, const QString &token);
// Fetches and stores one order; true when it is stored (now or before).
bool iFood_Orders2v3(const QSqlDatabase &db, const QString &idPedido, const QString &token);

// --- Merchant API -------------------------------------------------------------------
// GET of the pending events, with "x-polling-merchants" only when ids are given.
QJsonDocument iFood_Pooling4(const QString &token, const QString &merchantIds);
// Handles one poll's events; the result of the last insertion or status change.
bool processOrder(const QSqlDatabase &db, const QJsonDocument &eventos, const QString &token);
QJsonDocument ifoodLerPedido(const QString &idPedido, const QString &token);
// Acknowledges events; gives up after tempoLimiteAck.
bool iFoodAckV4(const QJsonDocument &corpo, const QString &token);
bool ifoodVerificaMerchants(const QString &token);
bool ifoodStatusMerchants(const QString &token);
// Reads one merchant's status into the client's statusTexto and merchantOk.
bool iFood_getStatus(const QString &merchantId, const QString &token);

} // namespace Ifood
