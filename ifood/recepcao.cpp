/*
 * Runs one iFood reception cycle. lerPedidosIfood picks the POS poll (iFood_Pooling2V3) or, when
 * apiMerchant() holds, the Merchant poll (iFood_Pooling4), then processOrder and a merchant status
 * read. Each poll walks its events, hands PLACED orders to the order intake, turns cancellation
 * codes into order statuses through atualizaStatusPedidoIfood, and collects what to acknowledge,
 * sent in one request after the loop. The functions share globals: estadoIntegracao,
 * novoPedidoOnline, ifoodUltimoPolling and the merchant status fields.
 */
#include "ifood/recepcao.h"

#include "core/globais.h"
#include "core/relogio.h"
#include "data/qu_auditoria.h"
#include "ifood/pedidoifood.h"
#include "ifood/rede.h"
#include "ifood/status.h"
#include "ifood/tokens.h"

#include <QJsonArray>
#include <QJsonObject>

namespace Ifood {

namespace {

// Numbers are written with 15 significant digits, so a numeric id such as 15000000000 stays
// "15000000000" instead of exponent form. Any other non-string value gives toString's empty
// result.
QString texto(const QJsonValue &v)
{
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

// Checks run cheapest first: an empty token fails with no request, and a correlationId already
// stored answers JaGravado without fetching. Otherwise the fetched document, possibly empty after
// a network error, goes to entradaPedidoPos, which decides the outcome.
Entrada entradaOrders2v3(Login *holder, const QString &idPedido, const QString &token)
{
    if (token.isEmpty())
        return Entrada::Falhou;
    if (correlationIdExiste(idPedido))
        return Entrada::JaGravado;
    const QJsonDocument d =
        networkGet(url(Api::Pos, QStringLiteral("/v3.0/orders/%1").arg(segmento(idPedido))), token, false);
    qDebug() << "iFood_Orders2v3" << idPedido << (d.isObject() ? "recebido" : "vazio");
    return entradaPedidoPos(holder, idPedido, d);
}

// At most one "iFood_error:" audit line every 180 s.
void auditaErro()
{
    const QDateTime agora = Relogio::agora();
    // An invalid ifoodProximoPolling lets the first error through. Example: an error audited at
    // 10:00:00 blocks another at 10:02:00, and one at 10:03:00 is written.
    if (estadoIntegracao == 0 || (ifoodProximoPolling.isValid() && agora < ifoodProximoPolling))
        return;
    QueryUtility::GravarAuditoria(QStringLiteral("iFood_error:%1").arg(estadoIntegracao));
    ifoodProximoPolling = agora.addSecs(180);
}

// Codes in this list start out acknowledged in the poll that brings them, after any status update
// below runs. PLACED and unknown codes are absent, so they start unacknowledged.
bool confirmadoNoPos(const QString &codigo)
{
    static const QStringList codigos = {QStringLiteral("CONFIRMED"), QStringLiteral("CANCELLED"),
                                        QStringLiteral("CONCLUDED"), QStringLiteral("DISPATCHED"),
                                        QStringLiteral("DELIVERED"), QStringLiteral("INTEGRATED"),
                                        QStringLiteral("CANCELLATION_REQUESTED")};
    return codigos.contains(codigo);
}

} // namespace

// Falhou and Rejeitado both give false, so a caller cannot tell a failed fetch from a refused
// order.
bool iFood_Orders2v3(Login *holder, const QString &idPedido, const QString &token)
{
    const Entrada e = entradaOrders2v3(holder, idPedido, token);
    return e == Entrada::Gravado || e == Entrada::JaGravado;
}

// An empty token returns before ifoodUltimoPolling is touched. A failed GET still updates
// ifoodUltimoPolling and yields no events. estadoIntegracao is set to 2 or 3 here but never reset,
// so the result can reflect an earlier cycle.
bool iFood_Pooling2V3(Login *holder, const QString &token)
{
    if (token.isEmpty())
        return false;
    const QJsonDocument d = networkGet(url(Api::Pos, QStringLiteral("/v2.0/events%3Apolling")), token, false);
    const QJsonArray eventos = d.array();
    qDebug() << "iFood_Pooling2V3 " << eventos.size() << "eventos";
    ifoodUltimoPolling = Relogio::agora();

    QJsonArray ack;
    for (int i = 0; i < eventos.size(); ++i) {
        const QJsonObject ev = eventos.at(i).toObject();
        const QString codigo = ev.value(QStringLiteral("code")).toString();
        const QString id = texto(ev.value(QStringLiteral("id")));
        const QString pedido = texto(ev.value(QStringLiteral("correlationId")));
        qDebug() << "order " << i << codigo << id;
        // PLACED is acknowledged once its order is stored or refused for good, and a
        // cancellation request once the order shows it: never before.
        bool confirmar = confirmadoNoPos(codigo);
        if (codigo == QLatin1String("PLACED")) {
            // Falhou is the only outcome left unacknowledged, so the order stays among iFood's
            // pending events. A stored order is acknowledged even when ifoodIntegrado fails. A
            // refused one is acknowledged whether or not the cancellation request was made.
            switch (entradaOrders2v3(holder, pedido, token)) {
            case Entrada::Gravado:
                novoPedidoOnline = true;
                qDebug() << "iFood_Pooling2V3 >> ok";
                if (ifoodIntegrado(pedido, token)) {
                    QueryUtility::GravarAuditoria(QStringLiteral("iFood_Integration2"));
                } else {
                    estadoIntegracao = 2;
                    qDebug() << "erro iFood_Integration2" << 2;
                }
                confirmar = true;
                break;
            case Entrada::JaGravado:
                confirmar = true;
                break;
            case Entrada::Falhou:
                qDebug() << "erro iFood_Orders2 >> rejection " << pedido;
                break;
            case Entrada::Rejeitado:
                qDebug() << "erro iFood_Orders2 >> rejection " << pedido;
                estadoIntegracao = 3;
                novoPedidoOnline = true;
                if (ifoodIntegrado(pedido, token))
                    ifoodSolicitaCancelamentoPos(801, QStringLiteral("Problemas ao receber os itens do pedido"),
                                                 pedido, token);
                confirmar = true;
                break;
            }
            // Runs after every PLACED event, so an error state left by an earlier event or cycle
            // is also audited here.
            auditaErro();
        } else if (codigo == QLatin1String("CANCELLATION_REQUESTED")) {
            qDebug() << "CANCELLATION_REQUESTED " << pedido;
            atualizaStatusPedidoIfood(pedido, ST_CANC_REQ);
        } else if (codigo == QLatin1String("CANCELLED")) {
            qDebug() << "CANCELLED - troca status do pedido para ST_CANCELIFOOD" << pedido;
            atualizaStatusPedidoIfood(pedido, ST_CANC_IFOOD);
        }
        if (confirmar)
            ack.append(QJsonObject{{QStringLiteral("id"), id}});
    }
    if (!ack.isEmpty()) {
        qDebug() << "vai limpar pooling" << ack.size();
        // Sent once, after the whole list, so no event is acknowledged before its order was
        // handled. The call's result is not checked.
        ifoodConfirmaEventos(QJsonDocument(ack), token);
    }
    return estadoIntegracao != 0;
}

// The body from r.json() is returned whatever the status. A non-array answer reaches processOrder
// as an empty list.
QJsonDocument iFood_Pooling4(const QString &token, const QString &merchantIds)
{
    QNetworkRequest req = requisicao(
        url(Api::Merchant, QStringLiteral("/order/v1.0/events:polling?groups=ORDER_STATUS,DELIVERY")), token, true);
    req.setRawHeader("accept", "application/json");
    if (!merchantIds.isEmpty())
        req.setRawHeader("x-polling-merchants", merchantIds.toUtf8());
    const Resposta r = enviar("GET", req);
    const QJsonDocument d = r.json();
    qDebug() << "iFood_Pooling4" << nomeErro(r.erro) << r.status << (d.isArray() ? d.array().size() : 0) << "eventos";
    return d;
}

// Returns r.json() without checking the status, so an error answer reaches entradaPedidoIfood as
// its document.
QJsonDocument ifoodLerPedido(const QString &idPedido, const QString &token)
{
    QNetworkRequest req =
        requisicao(url(Api::Merchant, QStringLiteral("/order/v1.0/orders/") + segmento(idPedido)), token, true);
    req.setRawHeader("accept", "application/json");
    return enviar("GET", req).json();
}

// A timeout and any other failure both return false. They differ only in the log line.
bool iFoodAckV4(const QJsonDocument &corpo, const QString &token)
{
    QNetworkRequest req =
        requisicao(url(Api::Merchant, QStringLiteral("/order/v1.0/events/acknowledgment")), token, true);
    req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    qDebug() << "iFoodAckV4" << corpo.array().size() << "eventos";
    const Resposta r = enviar("POST", req, corpo.toJson(), tempoLimiteAck);
    if (r.esgotado) {
        qDebug() << "timeout " << nomeErro(r.erro);
        return false;
    }
    if (!r.ok()) {
        qDebug() << "saiu > error iFoodAckV4" << nomeErro(r.erro) << r.status;
        return false;
    }
    qDebug() << "saiu > OK iFoodAckV4" << r.status;
    return true;
}

// The first pass rebuilds each event from five fields, all as strings, plus a fixed metadata
// object. These rebuilt objects are what gets acknowledged. An empty or non-array poll returns
// false and sends nothing.
bool processOrder(Login *holder, const QJsonDocument &eventos, const QString &token)
{
    const QJsonArray lista = eventos.array();
    const QJsonObject metadata{{QStringLiteral("additionalProp1"), QJsonObject()},
                               {QStringLiteral("additionalProp2"), QJsonObject()},
                               {QStringLiteral("additionalProp3"), QJsonObject()}};
    QJsonArray entradas;
    for (int i = 0; i < lista.size(); ++i) {
        const QJsonObject ev = lista.at(i).toObject();
        QJsonObject e;
        for (const char *chave : {"createdAt", "fullCode", "code", "orderId", "id"})
            e.insert(QLatin1String(chave), texto(ev.value(QLatin1String(chave))));
        e.insert(QStringLiteral("metadata"), metadata);
        qDebug() << "order " << i << e.value(QStringLiteral("code")).toString()
                 << e.value(QStringLiteral("id")).toString() << e.value(QStringLiteral("orderId")).toString();
        entradas.append(e);
    }
    if (entradas.isEmpty())
        return false;

    bool resultado = false;
    QJsonArray ack;
    for (const QJsonValue &v : qAsConst(entradas)) {
        const QJsonObject e = v.toObject();
        const QString pedido = e.value(QStringLiteral("orderId")).toString();
        const QString codigo = e.value(QStringLiteral("fullCode")).toString();
        // The order is read for every event, CANCELLED included, before its code is checked.
        const QJsonDocument documento = ifoodLerPedido(pedido, token);
        bool confirmar = true;
        // A PLACED event whose correlationId is already stored skips the intake but is still
        // acknowledged.
        if (codigo == QLatin1String("PLACED") && !correlationIdExiste(pedido)) {
            switch (entradaPedidoIfood(holder, pedido, documento)) {
            case Entrada::Gravado:
                resultado = true;
                novoPedidoOnline = true;
                break;
            case Entrada::JaGravado:
                resultado = true;
                break;
            case Entrada::Falhou:
                // Not acknowledged: the next poll offers it again.
                resultado = false;
                confirmar = false;
                break;
            case Entrada::Rejeitado:
                resultado = false;
                novoPedidoOnline = true;
                estadoIntegracao = 2;
                // The refused order is acknowledged whatever this request returns.
                ifoodSolicitaCancelamento(501, QStringLiteral("PROBLEMAS DE SISTEMA"), pedido, token);
                break;
            }
        }
        // The result is that of the last event touched. Example: a stored PLACED, then a CANCELLED
        // whose update fails, gives false. Setting estadoIntegracao to 5 overwrites a 2 from a
        // rejection earlier in the same poll.
        if (codigo == QLatin1String("CANCELLED")) {
            qDebug() << "CANCELLED - troca status do pedido para ST_CANCELIFOOD" << pedido;
            resultado = atualizaStatusPedidoIfood(pedido, ST_CANC_IFOOD);
            novoPedidoOnline = true;
            estadoIntegracao = 5;
        }
        if (confirmar)
            ack.append(e);
    }
    // The acknowledgment result is ignored. A failure here leaves the handled events
    // unacknowledged.
    if (!ack.isEmpty())
        iFoodAckV4(QJsonDocument(ack), token);
    return resultado;
}

bool iFood_getStatus(const QString &merchantId, const QString &token)
{
    const QJsonDocument d = networkGet(
        url(Api::Merchant, QStringLiteral("/merchant/v1.0/merchants/%1/status").arg(segmento(merchantId))), token,
        false);
    qDebug() << "merchantId" << merchantId;
    const QJsonArray lista = d.array();
    // Each entry overwrites the two globals, so with several entries the last one wins. An empty
    // or failed answer leaves them unchanged and returns false.
    for (const QJsonValue &v : lista) {
        const QJsonObject o = v.toObject();
        ifoodStatusTexto = o.value(QStringLiteral("message")).toObject().value(QStringLiteral("title")).toString();
        ifoodMerchantOk = o.value(QStringLiteral("available")).toBool();
    }
    qDebug() << "iFood_getStatus" << ifoodMerchantOk << ifoodStatusTexto;
    return !lista.isEmpty();
}

bool ifoodStatusMerchants(const QString &token)
{
    // The merchant list is filled once, then reused as a comma-separated string.
    if (ifoodListaCatalogo.isEmpty())
        ifoodListaCatalogo = ifoodMerchantsAtivos(token);
    bool ok = false;
    // Stops at the first merchant with no status. For "a,b", a failing on a leaves b unread. True
    // only when every merchant answered.
    for (const QString &id : ifoodListaCatalogo.split(QLatin1Char(','))) {
        ok = iFood_getStatus(id, token);
        if (!ok)
            break;
    }
    return ok;
}

bool ifoodVerificaMerchants(const QString &token)
{
    if (!apiMerchant())
        return false;
    return ifoodStatusMerchants(token);
}

// Always returns 0, even on a failed or skipped cycle.
int lerPedidosIfood(Login *holder, const QString &token)
{
    // The waits below let timers run: a cycle never starts inside another.
    static bool rodando = false;
    // A reentrant call does nothing and returns 0 at once, without polling.
    if (rodando)
        return 0;
    rodando = true;
    if (!apiMerchant()) {
        // The POS path ignores ifoodStatusLoja and its result is dropped. An empty token is
        // rejected inside iFood_Pooling2V3.
        iFood_Pooling2V3(holder, token);
    } else if (ifoodStatusLoja == QLatin1String("AVAILABLE") && !token.isEmpty()) {
        ifoodUltimoPolling = Relogio::agora();
        // ifoodTextoToken is sent as the x-polling-merchants header. When it is empty, the header
        // is omitted.
        const QJsonDocument eventos = iFood_Pooling4(token, ifoodTextoToken);
        processOrder(holder, eventos, token);
        ifoodVerificaMerchants(token);
    }
    rodando = false;
    return 0;
}

} // namespace Ifood
