#include "ifood/pedidos/recepcao.h"

#include "core/codigos.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "platform/cliente.h"
#include "ifood/cliente.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "core/trabalhofundo.h"
#include "data/qu_auditoria.h"
#include "ifood/pedidos/pedidoifood.h"
#include "ifood/rede.h"
#include "ifood/status.h"
#include "ifood/tokens.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QVector>

#include <algorithm>
#include <functional>
#include <limits>

namespace Ifood {

namespace {

// A status event (cancelled, cancellation asked) whose order is not stored waits for it
// this long, unacknowledged: its PLACED comes within minutes, and the order then ends with
// the status. Past that there is no order to wait for.
constexpr qint64 ESPERA_PEDIDO_MS = 60 * 60 * 1000;

QSet<QString> recusados;                 // refused here, and iFood took the cancellation
QHash<QString, QDateTime> vistosSemData; // status events without a creation time: first seen
QHash<QString, QDateTime> pendenteEm;    // last offer of each order in the client's pendentes

QString texto(const QJsonValue &v)
{
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

qint64 criadoEm(const QJsonObject &ev)
{
    QDateTime d = QDateTime::fromString(ev.value(QStringLiteral("createdAt")).toString().trimmed(), Qt::ISODateWithMs);
    if (!d.isValid())
        return -1;
    if (d.timeSpec() == Qt::LocalTime)
        d.setTimeSpec(Qt::UTC);
    return d.toMSecsSinceEpoch();
}

// The events of one poll in the order iFood created them, whatever the order of the list:
// a cancellation listed before its order is handled after it. Those without a readable
// time keep their place after the others.
QVector<QJsonObject> emOrdemDeCriacao(const QJsonArray &eventos)
{
    QVector<QPair<qint64, QJsonObject>> v;
    for (const QJsonValue &e : eventos) {
        const QJsonObject o = e.toObject();
        const qint64 t = criadoEm(o);
        v.append({t < 0 ? std::numeric_limits<qint64>::max() : t, o});
    }
    std::stable_sort(v.begin(), v.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QVector<QJsonObject> r;
    for (const auto &p : qAsConst(v))
        r.append(p.second);
    return r;
}

// The orders a CANCELLED event of this poll names: iFood itself says they are cancelled.
QSet<QString> canceladosNoIfood(const QVector<QJsonObject> &eventos, const char *codigo, const char *pedido)
{
    QSet<QString> r;
    for (const QJsonObject &e : eventos)
        if (e.value(QLatin1String(codigo)).toString() == QLatin1String("CANCELLED"))
            r.insert(texto(e.value(QLatin1String(pedido))));
    return r;
}

// What the cashier reads about an order that is not stored; the alarm stays on meanwhile.
void pendente(const QString &pedido, const QJsonDocument &documento, const QString &motivo)
{
    const QJsonObject o = documento.object();
    QString rotulo = texto(o.value(QStringLiteral("displayId")));
    if (rotulo.isEmpty())
        rotulo = texto(o.value(QStringLiteral("shortReference")));
    rotulo = rotulo.isEmpty() ? pedido : QLatin1Char('#') + rotulo;
    Ifood::cliente().pendentes.insert(pedido, QStringLiteral("Pedido iFood %1: %2").arg(rotulo, motivo));
    pendenteEm.insert(pedido, Relogio::agora());
    Plataforma::cliente().novoPedido = true;
}

void resolvido(const QString &pedido)
{
    Ifood::cliente().pendentes.remove(pedido);
    pendenteEm.remove(pedido);
}

// An order iFood no longer offers (it gave up on it) stops being shown after a while.
void esquecePendentesAntigos()
{
    const QDateTime agora = Relogio::agora();
    for (auto it = pendenteEm.begin(); it != pendenteEm.end();) {
        if (it.value().msecsTo(agora) > ESPERA_PEDIDO_MS) {
            Ifood::cliente().pendentes.remove(it.key());
            it = pendenteEm.erase(it);
        } else {
            ++it;
        }
    }
}

QString motivoFalha(const QString &pedido)
{
    return QStringLiteral("não foi gravado (tentativa %1 de 3); nova tentativa no próximo ciclo")
        .arg(falhasIntake(pedido));
}

const QString MOTIVO_SEM_BANCO = QStringLiteral(
    "o banco de dados não gravou o pedido; nova tentativa quando ele responder");
const QString MOTIVO_SEM_DETALHES = QStringLiteral(
    "o iFood ainda não mandou os detalhes do pedido; nova tentativa no próximo ciclo");
const QString MOTIVO_CANCELAMENTO = QStringLiteral(
    "não pôde ser gravado e o iFood não confirmou o cancelamento; nova tentativa no próximo ciclo");

// An order refused here whose cancellation iFood accepted: nothing more to wait for.
void recusado(const QString &pedido)
{
    recusados.insert(pedido);
    resolvido(pedido);
}

// Writes the status a cancellation event brings to its order. True when the event may be
// acknowledged: the status is written (or the order is cancelled or too old for it), or
// there is no order and none will come. An order still to be stored keeps the event.
bool aplicaStatus(const QSqlDatabase &db, const QString &evento, qint64 criado, const QString &pedido, int status,
                  bool *escrito)
{
    *escrito = false;
    switch (atualizaStatusPedidoIfood(pedido, status, db)) {
    case QueryUtility::Online::MudancaStatus::Mudou:
        *escrito = true;
        vistosSemData.remove(evento);
        return true;
    case QueryUtility::Online::MudancaStatus::Mantida:
        vistosSemData.remove(evento);
        return true;
    case QueryUtility::Online::MudancaStatus::Falhou:
        return false;
    case QueryUtility::Online::MudancaStatus::SemPedido:
        break;
    }
    if (recusados.contains(pedido))
        return true;
    if (Ifood::cliente().pendentes.contains(pedido))
        return false;
    const QDateTime agora = Relogio::agora();
    if (criado < 0) {
        auto it = vistosSemData.find(evento);
        if (it == vistosSemData.end())
            it = vistosSemData.insert(evento, agora);
        criado = it.value().toMSecsSinceEpoch();
    }
    const bool esperou = agora.toMSecsSinceEpoch() - criado > ESPERA_PEDIDO_MS;
    if (esperou)
        vistosSemData.remove(evento);
    else
        qCDebug(lcIfood) << "iFood: status para pedido ainda não gravado" << pedido;
    return esperou;
}

// A status event the first pass could not apply, for a second pass once the poll's
// orders are in.
struct Adiado
{
    QJsonObject ack;
    QString evento, pedido;
    qint64 criado;
    int status;
};

// One order's intake (its lines resolved against the catalogue, all written in one unit)
// on the background worker's own connection: an order of tens of thousands of items takes
// seconds, and the screen is served meanwhile.
Entrada entradaFundo(const QSqlDatabase &db, const std::function<Entrada(const QSqlDatabase &)> &entrada)
{
    Entrada e = Entrada::SemBanco;
    TrabalhoFundo::executar(db, [&](const QSqlDatabase &proprio) { e = entrada(proprio); });
    return e;
}

Entrada entradaOrders2v3(const QSqlDatabase &db, const QString &idPedido, const QString &token,
                         QJsonDocument *documento)
{
    if (token.isEmpty())
        return Entrada::Falhou;
    if (correlationIdExiste(idPedido, db))
        return Entrada::JaGravado;
    *documento = networkGet(url(Api::Pos, QStringLiteral("/v3.0/orders/%1").arg(segmento(idPedido))), token, false);
    qCDebug(lcIfood) << "iFood_Orders2v3" << idPedido << (documento->isObject() ? "recebido" : "vazio");
    if (!documento->isObject() || documento->object().isEmpty())
        return Entrada::SemDetalhes;
    const QJsonDocument &pedido = *documento;
    return entradaFundo(db, [&](const QSqlDatabase &proprio) { return entradaPedidoPos(proprio, idPedido, pedido); });
}

// At most one "iFood_error:" audit line every 180 s.
void auditaErro(const QSqlDatabase &db)
{
    const QDateTime agora = Relogio::agora();
    if (estadoIntegracao == 0 || (Ifood::cliente().proximoPolling.isValid() && agora < Ifood::cliente().proximoPolling))
        return;
    QueryUtility::Auditoria::GravarAuditoria(QStringLiteral("iFood_error:%1").arg(estadoIntegracao), false, db);
    Ifood::cliente().proximoPolling = agora.addSecs(180);
}

bool confirmadoNoPos(const QString &codigo)
{
    static const QStringList codigos = {QStringLiteral("CONFIRMED"), QStringLiteral("CONCLUDED"),
                                        QStringLiteral("DISPATCHED"), QStringLiteral("DELIVERED"),
                                        QStringLiteral("INTEGRATED")};
    return codigos.contains(codigo);
}

// A POS PLACED event; true when it may be acknowledged: its order is stored, or refused
// and iFood accepted the cancellation or cancelled it itself (`canceladoNoIfood`).
bool colocadoPos(const QSqlDatabase &db, const QString &pedido, const QString &token, bool canceladoNoIfood)
{
    QJsonDocument documento;
    const Entrada e = entradaOrders2v3(db, pedido, token, &documento);
    bool confirmar = false;
    switch (e) {
    case Entrada::Gravado:
        Plataforma::cliente().novoPedido = true;
        qCDebug(lcIfood) << "iFood_Pooling2V3 >> ok";
        if (ifoodIntegrado(pedido, token)) {
            QueryUtility::Auditoria::GravarAuditoria(QStringLiteral("iFood_Integration2"), false, db);
        } else {
            estadoIntegracao = 2;
            qCDebug(lcIfood) << "erro iFood_Integration2" << 2;
        }
        resolvido(pedido);
        confirmar = true;
        break;
    case Entrada::JaGravado:
        resolvido(pedido);
        confirmar = true;
        break;
    case Entrada::SemDetalhes:
        pendente(pedido, documento, MOTIVO_SEM_DETALHES);
        break;
    case Entrada::SemBanco:
        pendente(pedido, documento, MOTIVO_SEM_BANCO);
        break;
    case Entrada::Falhou:
        qCDebug(lcIfood) << "erro iFood_Orders2 >> rejection " << pedido;
        pendente(pedido, documento, motivoFalha(pedido));
        break;
    case Entrada::Rejeitado:
        qCDebug(lcIfood) << "erro iFood_Orders2 >> rejection " << pedido;
        estadoIntegracao = 3;
        Plataforma::cliente().novoPedido = true;
        // Acknowledged only once iFood took the cancellation back, or cancelled the order
        // itself; else offered again.
        confirmar = (ifoodIntegrado(pedido, token)
                     && ifoodSolicitaCancelamentoPos(801, QStringLiteral("Problemas ao receber os itens do pedido"),
                                                     pedido, token))
            || canceladoNoIfood;
        if (confirmar)
            recusado(pedido);
        else
            pendente(pedido, documento, MOTIVO_CANCELAMENTO);
        break;
    }
    auditaErro(db);
    return confirmar;
}

// A merchant-API PLACED event with its fetched document; true when it may be acknowledged.
bool colocadoMerchant(const QSqlDatabase &db, const QString &pedido, const QJsonDocument &documento,
                      const QString &token, bool canceladoNoIfood, bool *resultado)
{
    if (correlationIdExiste(pedido, db)) {
        resolvido(pedido);
        return true;
    }
    Plataforma::cliente().novoPedido = true;
    if (!documento.isObject() || documento.object().isEmpty()) {
        pendente(pedido, documento, MOTIVO_SEM_DETALHES);
        return false;
    }
    switch (
        entradaFundo(db, [&](const QSqlDatabase &proprio) { return entradaPedidoIfood(proprio, pedido, documento); })) {
    case Entrada::Gravado:
    case Entrada::JaGravado:
        *resultado = true;
        resolvido(pedido);
        return true;
    case Entrada::SemBanco:
        *resultado = false;
        estadoIntegracao = 2;
        pendente(pedido, documento, MOTIVO_SEM_BANCO);
        return false;
    case Entrada::SemDetalhes:
    case Entrada::Falhou:
        *resultado = false;
        estadoIntegracao = 2;
        pendente(pedido, documento, motivoFalha(pedido));
        return false;
    case Entrada::Rejeitado:
        *resultado = false;
        estadoIntegracao = 2;
        // Acknowledged only once iFood took the cancellation back, or cancelled the order
        // itself; else offered again.
        if (ifoodSolicitaCancelamento(501, QStringLiteral("PROBLEMAS DE SISTEMA"), pedido, token) || canceladoNoIfood) {
            recusado(pedido);
            return true;
        }
        pendente(pedido, documento, MOTIVO_CANCELAMENTO);
        return false;
    }
    return false;
}

} // namespace

void esqueceEstado()
{
    esqueceFalhas();
    recusados.clear();
    vistosSemData.clear();
    pendenteEm.clear();
    Ifood::cliente().pendentes.clear();
}

bool iFood_Orders2v3(const QSqlDatabase &db, const QString &idPedido, const QString &token)
{
    QJsonDocument documento;
    const Entrada e = entradaOrders2v3(db, idPedido, token, &documento);
    return e == Entrada::Gravado || e == Entrada::JaGravado;
}

bool iFood_Pooling2V3(const QSqlDatabase &db, const QString &token)
{
    if (token.isEmpty())
        return false;
    const QJsonDocument d = networkGet(url(Api::Pos, QStringLiteral("/v2.0/events%3Apolling")), token, false);
    const QVector<QJsonObject> eventos = emOrdemDeCriacao(d.array());
    qCDebug(lcIfood) << "iFood_Pooling2V3 " << eventos.size() << "eventos";
    const QSet<QString> cancelados = canceladosNoIfood(eventos, "code", "correlationId");
    esquecePendentesAntigos();
    Ifood::cliente().ultimoPolling = Relogio::agora();

    QJsonArray ack;
    QVector<Adiado> adiados;
    for (int i = 0; i < eventos.size(); ++i) {
        const QJsonObject &ev = eventos.at(i);
        const QString codigo = ev.value(QStringLiteral("code")).toString();
        const QString id = texto(ev.value(QStringLiteral("id")));
        const QString pedido = texto(ev.value(QStringLiteral("correlationId")));
        const QJsonObject entrada{{QStringLiteral("id"), id}};
        qCDebug(lcIfood) << "order " << i << codigo << id;
        // A PLACED is acknowledged once its order is stored or iFood took it back, and a
        // cancellation or its request once the order shows it: never before.
        bool confirmar = confirmadoNoPos(codigo);
        int status = 0;
        if (codigo == QLatin1String("PLACED")) {
            confirmar = colocadoPos(db, pedido, token, cancelados.contains(pedido));
        } else if (codigo == QLatin1String("CANCELLATION_REQUESTED")) {
            qCDebug(lcIfood) << "CANCELLATION_REQUESTED " << pedido;
            status = StatusPedido::CancReq;
        } else if (codigo == QLatin1String("CANCELLED")) {
            qCDebug(lcIfood) << "CANCELLED - troca status do pedido para ST_CANCELIFOOD" << pedido;
            status = StatusPedido::CancIfood;
        }
        if (status != 0) {
            bool escrito = false;
            confirmar = aplicaStatus(db, id, criadoEm(ev), pedido, status, &escrito);
            if (!confirmar)
                adiados.append({entrada, id, pedido, criadoEm(ev), status});
        }
        if (confirmar)
            ack.append(entrada);
    }
    // A cancellation listed before its order: the order may be in by now.
    for (const Adiado &a : qAsConst(adiados)) {
        bool escrito = false;
        if (aplicaStatus(db, a.evento, a.criado, a.pedido, a.status, &escrito))
            ack.append(a.ack);
    }
    if (!ack.isEmpty()) {
        qCDebug(lcIfood) << "vai limpar pooling" << ack.size();
        ifoodConfirmaEventos(QJsonDocument(ack), token);
    }
    return estadoIntegracao != 0;
}

QJsonDocument iFood_Pooling4(const QString &token, const QString &merchantIds)
{
    QNetworkRequest req = requisicao(
        url(Api::Merchant, QStringLiteral("/order/v1.0/events:polling?groups=ORDER_STATUS,DELIVERY")), token, true);
    req.setRawHeader("accept", "application/json");
    if (!merchantIds.isEmpty())
        req.setRawHeader("x-polling-merchants", merchantIds.toUtf8());
    const Resposta r = enviar("GET", req);
    // An error answer lists no events, whatever its body holds.
    const QJsonDocument d = r.sucesso() ? r.json() : QJsonDocument();
    qCDebug(lcIfood) << "iFood_Pooling4" << nomeErro(r.erro) << r.status << (d.isArray() ? d.array().size() : 0)
                     << "eventos";
    return d;
}

QJsonDocument ifoodLerPedido(const QString &idPedido, const QString &token)
{
    QNetworkRequest req = requisicao(url(Api::Merchant, QStringLiteral("/order/v1.0/orders/") + segmento(idPedido)),
                                     token, true);
    req.setRawHeader("accept", "application/json");
    const Resposta r = enviar("GET", req);
    // 404 is "not ready yet"; any error body is not the order.
    if (!r.sucesso()) {
        qCDebug(lcIfood) << "ifoodLerPedido" << idPedido << nomeErro(r.erro) << r.status;
        return QJsonDocument();
    }
    return r.json();
}

bool iFoodAckV4(const QJsonDocument &corpo, const QString &token)
{
    QNetworkRequest req = requisicao(url(Api::Merchant, QStringLiteral("/order/v1.0/events/acknowledgment")), token,
                                     true);
    req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    qCDebug(lcIfood) << "iFoodAckV4" << corpo.array().size() << "eventos";
    const Resposta r = enviar("POST", req, corpo.toJson(), tempoLimiteAck);
    if (r.esgotado) {
        qCDebug(lcIfood) << "timeout " << nomeErro(r.erro);
        return false;
    }
    if (!r.ok()) {
        qCDebug(lcIfood) << "saiu > error iFoodAckV4" << nomeErro(r.erro) << r.status;
        return false;
    }
    qCDebug(lcIfood) << "saiu > OK iFoodAckV4" << r.status;
    return true;
}

bool processOrder(const QSqlDatabase &db, const QJsonDocument &eventos, const QString &token)
{
    const QVector<QJsonObject> lista = emOrdemDeCriacao(eventos.array());
    esquecePendentesAntigos();
    const QJsonObject metadata{{QStringLiteral("additionalProp1"), QJsonObject()},
                               {QStringLiteral("additionalProp2"), QJsonObject()},
                               {QStringLiteral("additionalProp3"), QJsonObject()}};
    QVector<QJsonObject> entradas;
    for (int i = 0; i < lista.size(); ++i) {
        const QJsonObject &ev = lista.at(i);
        QJsonObject e;
        for (const char *chave : {"createdAt", "fullCode", "code", "orderId", "id"})
            e.insert(QLatin1String(chave), texto(ev.value(QLatin1String(chave))));
        e.insert(QStringLiteral("metadata"), metadata);
        qCDebug(lcIfood) << "order " << i << e.value(QStringLiteral("code")).toString()
                         << e.value(QStringLiteral("id")).toString() << e.value(QStringLiteral("orderId")).toString();
        entradas.append(e);
    }
    if (entradas.isEmpty())
        return false;
    const QSet<QString> cancelados = canceladosNoIfood(entradas, "fullCode", "orderId");

    bool resultado = false;
    QJsonArray ack;
    QVector<Adiado> adiados;
    for (const QJsonObject &e : qAsConst(entradas)) {
        const QString pedido = e.value(QStringLiteral("orderId")).toString();
        const QString codigo = e.value(QStringLiteral("fullCode")).toString();
        const QJsonDocument documento = ifoodLerPedido(pedido, token);
        bool confirmar = true;
        if (codigo == QLatin1String("PLACED"))
            confirmar = colocadoMerchant(db, pedido, documento, token, cancelados.contains(pedido), &resultado);
        if (codigo == QLatin1String("CANCELLED")) {
            qCDebug(lcIfood) << "CANCELLED - troca status do pedido para ST_CANCELIFOOD" << pedido;
            const QString evento = e.value(QStringLiteral("id")).toString();
            confirmar = aplicaStatus(db, evento, criadoEm(e), pedido, StatusPedido::CancIfood, &resultado);
            if (!confirmar)
                adiados.append({e, evento, pedido, criadoEm(e), StatusPedido::CancIfood});
            Plataforma::cliente().novoPedido = true;
            estadoIntegracao = 5;
        }
        if (confirmar)
            ack.append(e);
    }
    // A cancellation listed before its order: the order may be in by now.
    for (const Adiado &a : qAsConst(adiados))
        if (aplicaStatus(db, a.evento, a.criado, a.pedido, a.status, &resultado))
            ack.append(a.ack);
    if (!ack.isEmpty())
        iFoodAckV4(QJsonDocument(ack), token);
    return resultado;
}

bool iFood_getStatus(const QString &merchantId, const QString &token)
{
    const QJsonDocument d = networkGet(
        url(Api::Merchant, QStringLiteral("/merchant/v1.0/merchants/%1/status").arg(segmento(merchantId))), token,
        false);
    qCDebug(lcIfood) << "merchantId" << merchantId;
    const QJsonArray lista = d.array();
    for (const QJsonValue &v : lista) {
        const QJsonObject o = v.toObject();
        Ifood::cliente().statusTexto =
            o.value(QStringLiteral("message")).toObject().value(QStringLiteral("title")).toString();
        Ifood::cliente().merchantOk = o.value(QStringLiteral("available")).toBool();
    }
    qCDebug(lcIfood) << "iFood_getStatus" << Ifood::cliente().merchantOk << Ifood::cliente().statusTexto;
    return !lista.isEmpty();
}

bool ifoodStatusMerchants(const QString &token)
{
    if (Ifood::cliente().listaCatalogo.isEmpty())
        Ifood::cliente().listaCatalogo = ifoodMerchantsAtivos(token);
    bool ok = false;
    for (const QString &id : Ifood::cliente().listaCatalogo.split(QLatin1Char(','))) {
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

int lerPedidosIfood(const QSqlDatabase &db, const QString &token)
{
    // The waits below let timers run: a cycle never starts inside another.
    static bool rodando = false;
    if (rodando)
        return 0;
    rodando = true;
    if (!apiMerchant()) {
        iFood_Pooling2V3(db, token);
    } else if (configuracoes().ifoodStatusLoja == QLatin1String("AVAILABLE") && !token.isEmpty()) {
        Ifood::cliente().ultimoPolling = Relogio::agora();
        const QJsonDocument eventos = iFood_Pooling4(token, Ifood::cliente().textoToken);
        processOrder(db, eventos, token);
        ifoodVerificaMerchants(token);
    }
    rodando = false;
    return 0;
}

} // namespace Ifood
