// What the shop tells iFood about an order (confirmed, ready, dispatched, delivered,
// cancellation asked, the customer's cancellation answered, integrated, events seen), each
// through the API generation set at the moment of the call, and the local look-ups of
// iFood orders by their iFood id.
#pragma once

#include "data/qu_online.h"

#include <QJsonDocument>
#include <QSqlDatabase>
#include <QString>

namespace Ifood {

// True when iFood accepted. The ready report and the cancellation requests send nothing
// and answer false with an empty token; the others then go without authorization.
bool ifoodConfirma(const QString &idPedido, const QString &token);
bool ifoodProntoRetirar(const QString &idPedido, const QString &token);
bool ifoodDespacha(const QString &idPedido, const QString &token);
bool ifoodSolicitaCancelamento(int codigo, const QString &motivo, const QString &idPedido, const QString &token);
// POS API only: false under the merchant API, nothing sent.
bool ifoodAceitaCancelamento(const QString &idPedido, const QString &token);
bool ifoodNegaCancelamento(const QString &idPedido, const QString &token);
// POS API: reported with the current iFood client's token; the merchant API has no such
// report and answers true.
bool ifoodEntregue(const QString &idPedido);

// POS API, whatever the generation setting (the POS events poll).
bool ifoodIntegrado(const QString &idPedido, const QString &token);
bool ifoodSolicitaCancelamentoPos(int codigo, const QString &detalhes, const QString &idPedido, const QString &token);
bool ifoodConfirmaEventos(const QJsonDocument &eventos, const QString &token);

// Reports an order that another station sent out as dispatched, or as ready when it is
// collected at the counter; renews the iFood client's token first.
bool atualStatusIfood(const QString &idPedido, const QString &obsfinal);

// An order with this iFood id entered in the last 24 hours.
bool correlationIdExiste(const QString &idPedido, const QSqlDatabase &db = QSqlDatabase::database());
// The status an event brings, on the order with this iFood id (see MudarStatusCorrelationid).
QueryUtility::Online::MudancaStatus atualizaStatusPedidoIfood(const QString &idPedido, int status,
                                                              const QSqlDatabase &db = QSqlDatabase::database());

} // namespace Ifood
