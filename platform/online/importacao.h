// Platform orders into the shop's database: each open order of the platform becomes one
// order in status 128 ("INTEGRAÇÂO"), with its lines and, unless it is a table order, its
// payment, once: its platform number is registered with it (pedido_externo).
#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QString>

namespace Plataforma {

// The source name of platform orders (pedido.user_entrada, pedido_externo.origem).
extern const QString ORIGEM;

// The address text of an imported order (pedido.obsfinal): thirteen ":"-separated fields
// (a ":" inside a value becomes "-") and, when the platform sent one, the final info as
// it came.
QString textoEndereco(const QJsonObject &usuario, const QString &infoFinal);
// The final info of that text: everything after its thirteenth ":".
QString infoFinal(const QString &obsfinal);

// Imports the reply of the open-orders request on db, each order in a unit of its own (no
// unit of the caller may be open on db): an order that cannot be written (a product code
// without a sale entry, a refused statement) is undone alone and reported through
// estadoIntegracao 4 and the platform client's pedidoErro; one that met another station's
// unit is written again. Orders registered in the last 24 hours are skipped. False when
// the duplicate check failed or the database could not be reached: the orders not stored
// are offered again later.
bool inserirPedidoOnline(const QJsonDocument &pedidos, const QSqlDatabase &db = QSqlDatabase::database());

} // namespace Plataforma
