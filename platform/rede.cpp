/*
 * Every request to the platform goes through trocar, which adds the base address, the TLS
 * authorities, the Basic credentials and the store's key, then waits for the reply and hands back
 * its JSON. The public functions only choose the method, the body and the path that is logged.
 * urlBase decides between the local HTTP base and HTTPS with an optional port, and the shared
 * globals at the top let tests redirect both.
 */
#include "platform/rede.h"

#include "core/globais.h"
#include "platform/cliente.h"
#include "core/registro.h"
#include "messaging/enderecos.h"

#include <QDebug>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace Plataforma {

const QString hostLocal = QStringLiteral("localhost");
QString baseLocal = QStringLiteral("http://localhost/prj");
int portaHttps = -1;
int tempoLimite = 10000;
QList<QSslCertificate> autoridadesExtras;

namespace {

// The platform reads these as they stand, for every store.
const QByteArray USUARIO_BASIC = QByteArrayLiteral("admin");
const QByteArray SENHA_BASIC = QByteArrayLiteral("VentoSalgado2049");

// Takes the enum key's name through Qt's meta-object data; a value with no key is logged as its
// number.
QString nomeErro(QNetworkReply::NetworkError erro)
{
    const char *nome = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(erro);
    return nome ? QString::fromLatin1(nome) : QString::number(erro);
}

// corpo must be non-null for POST and PUT. Any method other than GET or POST is sent as PUT. The
// reply is deleted on every exit. The log path keeps only its first four '/'-fields, so
// "/v1/pedidos/55/itens" logs as "/v1/pedidos/55".
QJsonDocument trocar(const char *tag, const QByteArray &metodo, const QString &caminho, const QJsonObject *corpo,
                     const QString &caminhoTexto)
{
    // Only the endpoint reaches the log: the rest of a path may hold a customer's address
    // or a key, and a body the customer's data.
    const QString caminhoLog = caminhoTexto.section(QLatin1Char('/'), 0, 3);
    const QString base = urlBase();
    if (base.isEmpty()) {
        // No configured platform: nothing leaves, least of all the credentials.
        qCDebug(lcPlatform) << tag << "sem host da plataforma" << caminhoLog;
        return QJsonDocument();
    }
    QNetworkRequest req(QUrl(base + caminho, QUrl::TolerantMode));
    req.setSslConfiguration(configuracaoTls(autoridadesExtras));
    req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    // Basic scheme: base64 of "user:password".
    req.setRawHeader("Authorization", "Basic " + (USUARIO_BASIC + ':' + SENHA_BASIC).toBase64());
    req.setRawHeader("X-API-KEY", Plataforma::cliente().chaveApi.toLocal8Bit());

    QNetworkReply *reply = nullptr;
    if (metodo == "GET")
        reply = gerenteRede()->get(req);
    else if (metodo == "POST")
        reply = gerenteRede()->post(req, QJsonDocument(*corpo).toJson());
    else
        reply = gerenteRede()->put(req, QJsonDocument(*corpo).toJson());

    if (!esperarResposta(reply, tempoLimite)) {
        qCWarning(lcPlatform) << tag << "sem resposta" << caminhoLog;
        delete reply;
        return QJsonDocument();
    }
    if (reply->error() != QNetworkReply::NoError) {
        qCWarning(lcPlatform) << tag << "erro" << caminhoLog << nomeErro(reply->error());
        delete reply;
        return QJsonDocument();
    }
    const QByteArray resposta = reply->readAll();
    qCDebug(lcPlatform) << tag << "ok" << caminhoLog << resumoDocumento(resposta);
    // fromJson gives a null document for a body that is not JSON, so callers see it the same way
    // as a network failure.
    const QJsonDocument doc = QJsonDocument::fromJson(resposta);
    delete reply;
    return doc;
}

} // namespace

QString urlBase()
{
    if (Plataforma::cliente().host.isEmpty())
        return QString();
    if (Plataforma::cliente().host == hostLocal)
        return baseLocal;
    QString base = QStringLiteral("https://") + Plataforma::cliente().host;
    if (portaHttps > 0)
        base += QLatin1Char(':') + QString::number(portaHttps);
    return base;
}

QJsonDocument apiNetworkGet(const QString &caminho)
{
    return trocar("apiNetworkGet", "GET", caminho, nullptr, caminho);
}

// trocar still cuts caminhoLog to its first four '/'-fields before logging it.
QJsonDocument apiNetworkGet(const QString &caminho, const QString &caminhoLog)
{
    return trocar("apiNetworkGet", "GET", caminho, nullptr, caminhoLog);
}

QJsonDocument apiNetworkPost(const QJsonObject &corpo, const QString &caminho)
{
    return trocar("apiNetworkPost", "POST", caminho, &corpo, caminho);
}

QJsonDocument apiNetworkPut(const QJsonObject &corpo, const QString &caminho)
{
    return trocar("apiNetworkPut", "PUT", caminho, &corpo, caminho);
}

bool statusOk(const QJsonDocument &resposta)
{
    // A null document, a missing key or a non-boolean value (even the string "true") all give
    // false.
    return resposta.object().value(QStringLiteral("status")).toBool(false);
}

} // namespace Plataforma
