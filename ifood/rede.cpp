/*
 * Builds and sends the iFood HTTP requests. url() joins the chosen host, the optional port and an
 * already-encoded path. requisicao() adds TLS with the extra authorities, a network-only cache
 * rule and the bearer header. enviar() picks the access manager's call by method and hands the
 * reply to esperar(), which waits through esperarResposta, copies error, status and body into a
 * Resposta and schedules the reply's deletion. networkPost and networkGet wrap that path for JSON
 * calls and log the outcome.
 */
#include "ifood/rede.h"

#include "core/globais.h"
#include "core/configuracoes.h"
#include "core/registro.h"
#include "messaging/enderecos.h"

#include <QHttpMultiPart>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QSslConfiguration>
#include <QUrl>

namespace Ifood {

QString hostMerchant = QStringLiteral("merchant-api.ifood.com.br");
QString hostPos = QStringLiteral("pos-api.ifood.com.br");
// Only a positive value is written into the address; -1 or 0 leave the scheme's default port.
int porta = -1;
int tempoLimite = 30000;
int tempoLimiteAck = 10000;
QList<QSslCertificate> autoridadesExtras;

namespace {

// A limit of 0 or less falls back to tempoLimite: esperar(reply, 0) waits up to 30000 ms, and
// esperar(reply, tempoLimiteAck) up to 10000 ms. The fields are read even after a time-out, so a
// Resposta marked esgotado still carries whatever error, status and body the reply holds at that
// moment.
Resposta esperar(QNetworkReply *reply, int limiteMs)
{
    Resposta r;
    r.esgotado = !esperarResposta(reply, limiteMs > 0 ? limiteMs : tempoLimite);
    r.erro = reply->error();
    r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    r.corpo = reply->readAll();
    if (r.esgotado)
        qCDebug(lcIfood) << "iFood: sem resposta em" << (limiteMs > 0 ? limiteMs : tempoLimite) << "ms"
                         << reply->url().path();
    // The reply is released only when control returns to the event loop, after its data has been
    // copied out here; callers never get the pointer.
    reply->deleteLater();
    return r;
}

} // namespace

bool apiMerchant()
{
    // Any other value, including an empty or non-numeric setting (toInt gives 0), selects the POS
    // API.
    return configuracoes().ifoodVersaoApi.toInt() == 4;
}

QString url(Api api, const QString &caminho)
{
    QString base = QStringLiteral("https://") + (api == Api::Merchant ? hostMerchant : hostPos);
    if (porta > 0)
        base += QLatin1Char(':') + QString::number(porta);
    return base + caminho;
}

QString segmento(const QString &texto)
{
    // Every byte outside the unreserved characters is encoded, so a '/' or '?' in an id stays
    // inside its segment: "a/b" becomes "a%2Fb".
    return QString::fromLatin1(QUrl::toPercentEncoding(texto));
}

QJsonDocument Resposta::json() const
{
    // Parse errors are dropped, so an error page or an empty body gives a null document.
    return QJsonDocument::fromJson(corpo);
}

QNetworkRequest requisicao(const QString &url, const QString &token, bool semprePortador)
{
    // "%3A" stays as sent; the callers encode what they take from outside.
    QNetworkRequest req(QUrl(url, QUrl::TolerantMode));
    req.setSslConfiguration(configuracaoTls(autoridadesExtras));
    // Keeps the access manager's cache from answering a poll or token request with an earlier
    // reply.
    req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // With semprePortador and an empty token the header is "bearer " with nothing after it.
    if (!token.isEmpty() || semprePortador)
        req.setRawHeader("Authorization", "bearer " + token.toLocal8Bit());
    return req;
}

Resposta enviar(const QByteArray &metodo, const QNetworkRequest &req, const QByteArray &corpo, int limiteMs)
{
    QNetworkReply *reply = nullptr;
    // The method is compared byte for byte, so a lower-case "get" goes out through
    // sendCustomRequest.
    if (metodo == "GET")
        reply = gerenteRede()->get(req);
    else if (metodo == "POST")
        reply = gerenteRede()->post(req, corpo);
    else if (metodo == "PUT")
        reply = gerenteRede()->put(req, corpo);
    else
        reply = gerenteRede()->sendCustomRequest(req, metodo, corpo);
    return esperar(reply, limiteMs);
}

Resposta enviar(const QByteArray &metodo, const QNetworkRequest &req, QHttpMultiPart *partes, int limiteMs)
{
    QNetworkReply *reply = nullptr;
    if (metodo == "POST")
        reply = gerenteRede()->post(req, partes);
    else if (metodo == "PUT")
        reply = gerenteRede()->put(req, partes);
    else
        reply = gerenteRede()->sendCustomRequest(req, metodo, partes);
    // The parts then die with the reply that esperar() schedules for deletion, so the caller must
    // not delete them.
    partes->setParent(reply);
    return esperar(reply, limiteMs);
}

QString nomeErro(int erro)
{
    // valueToKey gives null for a code outside the enum, and the number itself is shown then.
    const char *nome = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(erro);
    return nome ? QString::fromLatin1(nome) : QString::number(erro);
}

int networkPost(const QString &url, const QString &token, const QJsonDocument &corpo)
{
    QNetworkRequest req = requisicao(url, token);
    req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    // toJson() uses its default indented format.
    const Resposta r = enviar("POST", req, corpo.isEmpty() ? QByteArray() : corpo.toJson());
    // The authorization value stays out of the log.
    if (r.erro == QNetworkReply::NoError)
        qCDebug(lcIfood) << "networkPost" << QUrl(url).path() << r.status;
    else
        qCWarning(lcIfood) << "networkPost" << QUrl(url).path() << nomeErro(r.erro) << r.status
                           << resumoDocumento(r.json().toJson(QJsonDocument::Compact));
    // The caller sees only the QNetworkReply error code; the HTTP status reaches only the log.
    return static_cast<int>(r.erro);
}

QJsonDocument networkGet(const QString &url, const QString &token, bool jsonContentType)
{
    QNetworkRequest req = requisicao(url, token, true);
    if (jsonContentType)
        req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    const Resposta r = enviar("GET", req);
    // A transport success with a non-2xx status also gives a null document.
    if (!r.sucesso()) {
        qCDebug(lcIfood) << "networkGet" << QUrl(url).path() << nomeErro(r.erro) << r.status;
        return QJsonDocument();
    }
    return r.json();
}

} // namespace Ifood
