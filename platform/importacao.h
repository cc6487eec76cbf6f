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

// Imports the reply of the open-orders request inside the caller's transaction on db. Each
// order is written under a savepoint: an order that cannot be written (a product code
// without a sale entry, a refused statement) is undone alone and reported through
// estadoIntegracao 4 and the platform client's pedidoErro. Orders registered in the last
// 24 hours are skipped. False only when the duplicate check itself failed: the caller
// rolls back and tries again later.
bool inserirPedidoOnline(const QJsonDocument &pedidos, const QSqlDatabase &db = QSqlDatabase::database());

} // namespace Plataforma
