// The one way a request reaches iFood: program-wide hosts of both API generations, one
// access manager, a wait that lets the program's other events run and a time-out, so a
// silent iFood never holds the background task. The status reports, polls, order reads,
// token requests and the catalogue's PUT, PATCH and multipart calls all go through here.
#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QList>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QString>
#include <QUrlQuery>

class QHttpMultiPart;

namespace Ifood {

enum class Api { Merchant, Pos };

// Where the two APIs live. The scheme stays HTTPS; tests point the hosts at 127.0.0.1.
extern QString hostMerchant;
extern QString hostPos;
extern int porta;          // -1: the HTTPS port
extern int tempoLimite;    // ms any request may take
extern int tempoLimiteAck; // ms for the merchant events acknowledgment
// Added to the system's authorities, never in place of them.
extern QList<QSslCertificate> autoridadesExtras;

// True when the API generation setting selects the merchant API ("4").
bool apiMerchant();

// "https://host[:porta]" followed by the path, which must already be percent-encoded
// where it needs to be (see segmento()).
QString url(Api api, const QString &caminho);
// One path segment taken from outside (order or merchant ids), percent-encoded.
QString segmento(const QString &texto);

struct Resposta
{
    QNetworkReply::NetworkError erro = QNetworkReply::UnknownNetworkError;
    int status = 0; // HTTP status, 0 without a reply
    QByteArray corpo;
    bool esgotado = false; // ended by the time-out
    bool ok() const { return erro == QNetworkReply::NoError; }
    // A 2xx answer: only then is the body what was asked for, not an error object.
    bool sucesso() const { return ok() && status >= 200 && status < 300; }
    // The body as JSON; a null document when it is empty or not JSON.
    QJsonDocument json() const;
};

// A request that always goes to the network, with TLS set up and, when the token is not
// empty or `semprePortador` is set, "Authorization: bearer <token>".
QNetworkRequest requisicao(const QString &url, const QString &token, bool semprePortador = false);

// Sends and waits up to limiteMs (tempoLimite when 0).
Resposta enviar(const QByteArray &metodo, const QNetworkRequest &req, const QByteArray &corpo = {}, int limiteMs = 0);
// Multipart body; the parts object is deleted with the request.
Resposta enviar(const QByteArray &metodo, const QNetworkRequest &req, QHttpMultiPart *partes, int limiteMs = 0);

// POST with content type JSON: an empty document goes as an empty body, any other as
// indented JSON. The result is the network error code, 0 on success (HTTP errors too).
int networkPost(const QString &url, const QString &token, const QJsonDocument &corpo);
// GET: "bearer " is sent even with an empty token; the body parsed, null when it is not
// JSON or the answer was not a 2xx (an error body is never taken for the document asked).
QJsonDocument networkGet(const QString &url, const QString &token, bool jsonContentType);

// The name of a network error code, for debug lines.
QString nomeErro(int erro);

} // namespace Ifood
