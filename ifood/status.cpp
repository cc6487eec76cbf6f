/*
 * Sends the order status reports to iFood as POSTs built by enviarStatus. The path template's %1
 * takes the percent-encoded order id, the host follows the Api given, and networkPost's 0 result
 * means accepted. relatar picks the merchant or POS path from apiMerchant() at each call, so a
 * change of setting applies to the next report. atualStatusIfood works out the order's type,
 * renews the token and reports dispatch or ready. The last two functions pass straight to the
 * query layer.
 */
#include "ifood/status.h"

#include "core/conexaopropria.h"
#include "core/globais.h"
#include "ifood/cliente.h"
#include "core/registro.h"
#include "data/qu_ifood.h"
#include "data/qu_online.h"
#include "ifood/rede.h"
#include "ifood/tokens.h"

#include <QJsonObject>

namespace Ifood {

namespace {

int enviarStatus(Api api, const QString &caminho, const QString &idPedido, const QString &token,
                 const QJsonDocument &corpo = QJsonDocument())
{
    // An id "ab/1" in "/v1.0/orders/%1/statuses/dispatch" becomes
    // "/v1.0/orders/ab%2F1/statuses/dispatch"; the default null corpo goes as an empty body.
    return networkPost(url(api, caminho.arg(segmento(idPedido))), token, corpo);
}

// The report of the generation in use: merchant path, or POS path when `pos` is not null.
bool relatar(const char *merchant, const char *pos, const QString &idPedido, const QString &token)
{
    // No body is sent, and the result is true only when networkPost returns 0.
    if (apiMerchant())
        return enviarStatus(Api::Merchant, QLatin1String(merchant), idPedido, token) == 0;
    return enviarStatus(Api::Pos, QLatin1String(pos), idPedido, token) == 0;
}

} // namespace

bool ifoodConfirma(const QString &idPedido, const QString &token)
{
    // Read here only to name the log line; relatar reads the setting again itself.
    const bool merchant = apiMerchant();
    const bool ok = relatar("/order/v1.0/orders/%1/confirm", "/v1.0/orders/%1/statuses/confirmation", idPedido, token);
    if (!ok)
        qCWarning(lcIfood) << (merchant ? "iFood_Confirmation4" : "iFood_Confirmation2") << "nok";
    return ok;
}

bool ifoodProntoRetirar(const QString &idPedido, const QString &token)
{
    // Only this report checks the token; ifoodConfirma and ifoodDespacha send even with an empty
    // token.
    if (token.isEmpty())
        return false;
    return relatar("/order/v1.0/orders/%1/readyToPickup", "/v2.0/orders/%1/statuses/readyToDeliver", idPedido, token);
}

bool ifoodDespacha(const QString &idPedido, const QString &token)
{
    qCDebug(lcIfood) << "iFood_Dispatch2" << idPedido;
    return relatar("/order/v1.0/orders/%1/dispatch", "/v1.0/orders/%1/statuses/dispatch", idPedido, token);
}

bool ifoodSolicitaCancelamento(int codigo, const QString &motivo, const QString &idPedido, const QString &token)
{
    // Under the POS API the motivo text is passed on as the details field.
    if (!apiMerchant())
        return ifoodSolicitaCancelamentoPos(codigo, motivo, idPedido, token);
    qCDebug(lcIfood) << "iFood_CancellationRequestedV4" << idPedido;
    if (token.isEmpty())
        return false;
    // The merchant API gets cancellationCode as a string (501 becomes "501"), while the POS call
    // below sends the number itself.
    const QJsonObject corpo{{QStringLiteral("cancellationCode"), QString::number(codigo)},
                            {QStringLiteral("reason"), motivo}};
    const bool ok = enviarStatus(Api::Merchant, QStringLiteral("/order/v1.0/orders/%1/requestCancellation"), idPedido,
                                 token, QJsonDocument(corpo))
        == 0;
    if (!ok)
        qCWarning(lcIfood) << "iFood_CancellationRequestedV4"
                           << "nok";
    return ok;
}

bool ifoodSolicitaCancelamentoPos(int codigo, const QString &detalhes, const QString &idPedido, const QString &token)
{
    if (token.isEmpty())
        return false;
    const QJsonObject corpo{{QStringLiteral("cancellationCode"), codigo}, {QStringLiteral("details"), detalhes}};
    const bool ok = enviarStatus(Api::Pos, QStringLiteral("/v3.0/orders/%1/statuses/cancellationRequested"), idPedido,
                                 token, QJsonDocument(corpo))
        == 0;
    if (!ok)
        qCWarning(lcIfood) << "iFood_CancellationRequestedV3"
                           << "nok";
    return ok;
}

bool ifoodAceitaCancelamento(const QString &idPedido, const QString &token)
{
    // Under the merchant API nothing is sent and false is returned.
    if (apiMerchant())
        return false;
    return enviarStatus(Api::Pos, QStringLiteral("/v2.0/orders/%1/statuses/consumerCancellationAccepted"), idPedido,
                        token)
        == 0;
}

bool ifoodNegaCancelamento(const QString &idPedido, const QString &token)
{
    // Same rule as ifoodAceitaCancelamento: merchant API, nothing sent, false.
    if (apiMerchant())
        return false;
    return enviarStatus(Api::Pos, QStringLiteral("/v2.0/orders/%1/statuses/consumerCancellationDenied"), idPedido,
                        token)
        == 0;
}

bool ifoodEntregue(const QString &idPedido)
{
    // True so the caller treats the delivery as reported, though nothing is sent.
    if (apiMerchant())
        return true;
    // Takes the global client's token, not a parameter, and sends even when that token is empty.
    const bool ok = enviarStatus(Api::Pos, QStringLiteral("/v1.0/orders/%1/statuses/delivery"), idPedido,
                                 Ifood::cliente().token)
        == 0;
    if (!ok)
        qCWarning(lcIfood) << "iFood_Delivery2"
                           << "nok";
    return ok;
}

bool ifoodIntegrado(const QString &idPedido, const QString &token)
{
    // Always the POS path, whatever apiMerchant() says.
    const bool ok = enviarStatus(Api::Pos, QStringLiteral("/v1.0/orders/%1/statuses/integration"), idPedido, token)
        == 0;
    if (!ok)
        qCWarning(lcIfood) << "iFood_Integration2"
                           << "nok";
    return ok;
}

bool ifoodConfirmaEventos(const QJsonDocument &eventos, const QString &token)
{
    // The whole events document is the body as given; no encoding happens here.
    return networkPost(url(Api::Pos, QStringLiteral("/v1.0/events/acknowledgment")), token, eventos) == 0;
}

bool atualStatusIfood(const QString &idPedido, const QString &obsfinal)
{
    // The type the intake recorded in dadosUser; an older order only has it as the ninth
    // field of its remark. Only the background task calls this: its own connection.
    QString tipo = QJsonDocument::fromJson(
                       QueryUtility::Ifood::LerDadosUserCorrelationid(idPedido, conexaoFundo()).toUtf8())
                       .object()
                       .value(QStringLiteral("modo"))
                       .toString();
    if (tipo.isEmpty()) {
        const QStringList campos = obsfinal.split(QLatin1Char(':'));
        // The remark is split on ':'. With nine or more fields, field index 8 is the type; with
        // fewer, DELIVERY is assumed.
        tipo = campos.size() >= 9 ? campos.at(8) : QStringLiteral("DELIVERY");
    }
    // renovaToken refreshes cliente().token in place; an empty token afterwards means nothing is
    // sent and false is returned.
    renovaToken();
    bool ok = false;
    if (!Ifood::cliente().token.isEmpty())
        ok = tipo == QLatin1String("DELIVERY") ? ifoodDespacha(idPedido, Ifood::cliente().token)
                                               : ifoodProntoRetirar(idPedido, Ifood::cliente().token);
    qCDebug(lcIfood) << "atualStatusIfood" << ok << idPedido;
    return ok;
}

bool correlationIdExiste(const QString &idPedido, const QSqlDatabase &db)
{
    return QueryUtility::Ifood::PedidoCorrelationidRecente(idPedido, db);
}

QueryUtility::Online::MudancaStatus atualizaStatusPedidoIfood(const QString &idPedido, int status,
                                                              const QSqlDatabase &db)
{
    return QueryUtility::Online::MudarStatusCorrelationid(idPedido, status, db);
}

} // namespace Ifood
