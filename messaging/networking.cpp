/*
 * Sends Telegram Bot API requests. request builds the HTTPS URL from the configured host, port and
 * bot token, and encodes the parameters as a query, a form body or a multipart body. It then waits
 * for the reply with esperarResposta for up to tempoLimiteTelegram. On success the reply body is
 * returned; any failure returns an empty array and logs the error with the token masked.
 */
#include "messaging/networking.h"

#include "core/registro.h"
#include "messaging/enderecos.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <cstdlib>
#include <ctime>

// The value is kept as raw bytes through QVariant::toByteArray; text becomes its UTF-8.
HttpParameter::HttpParameter(const QVariant &valor, bool arquivo, const QString &tipo, const QString &nomeArquivo)
    : value(valor.toByteArray()), isFile(arquivo), mimeType(tipo), fileName(nomeArquivo)
{
}

namespace Telegram {

namespace {

// Qt's error text carries the whole URL, and the token is in its path.
QString semToken(QString texto, const QString &token)
{
    // Replacing an empty text would put the mask all through the message, so nothing is replaced.
    if (token.isEmpty())
        return texto;
    texto.replace(token, QStringLiteral("<token>"));
    // The percent-encoded form is masked too, since the token can appear that way inside an
    // encoded URL.
    texto.replace(QString::fromLatin1(QUrl::toPercentEncoding(token)), QStringLiteral("<token>"));
    return texto;
}

} // namespace

Networking::Networking(const QString &token, QObject *parent)
    : QObject(parent), m_nam(new QNetworkAccessManager(this)), m_token(token)
{
}

Networking::~Networking()
{
    delete m_nam;
}

// Characters the multipart boundary is drawn from.
const QByteArray &Networking::alfabetoBoundary()
{
    static const QByteArray alfabeto = QByteArrayLiteral(
        "qwertyuiopasdfghjklzxcvbnmQWERTYUIOPASDFGHJKLZXCVBNM1234567890"
        "-=[]\\;',./!@#$%^&*()_+{}|:\"<>?`~");
    return alfabeto;
}

// Joins key=value pairs with &, both parts percent-encoded, in ParameterList's order; an empty
// list gives an empty array.
QByteArray Networking::parameterToHttp(const ParameterList &params)
{
    QByteArray saida;
    for (auto it = params.constBegin(); it != params.constEnd(); ++it) {
        if (!saida.isEmpty())
            saida += '&';
        saida += QUrl::toPercentEncoding(it.key());
        saida += '=';
        saida += it.value().value.toPercentEncoding();
    }
    return saida;
}

// Adds four random characters at a time until the boundary is absent from the current file's
// value. Earlier files stay clear, because text that lacks the shorter boundary cannot contain a
// longer one that starts with it. Non-file values are not checked, and with no file parameter the
// boundary stays empty.
QByteArray Networking::generateMultipartBoundary(const ParameterList &params, const std::function<int()> &gerador)
{
    const QByteArray &alfabeto = alfabetoBoundary();
    QByteArray boundary;
    for (auto it = params.constBegin(); it != params.constEnd(); ++it) {
        if (!it.value().isFile)
            continue;
        while (boundary.isEmpty() || it.value().value.contains(boundary)) {
            for (int i = 0; i < 4; ++i)
                boundary += alfabeto.at(gerador() % alfabeto.size());
        }
    }
    return boundary;
}

// Each part is a --boundary line, a Content-Disposition with the name (plus the filename for a
// file), a Content-Type for a file, a blank line, the raw value and a CRLF; the body closes with
// --boundary--.
QByteArray Networking::generateMultipartBody(const ParameterList &params, const QByteArray &boundary)
{
    QByteArray corpo;
    for (auto it = params.constBegin(); it != params.constEnd(); ++it) {
        const HttpParameter &p = it.value();
        corpo += "--" + boundary + "\r\n";
        corpo += "Content-Disposition: form-data; name=\"" + it.key().toUtf8() + '"';
        if (p.isFile)
            corpo += "; filename=\"" + p.fileName.toUtf8() + '"';
        corpo += "\r\n";
        if (p.isFile)
            corpo += "Content-Type: " + p.mimeType.toUtf8() + "\r\n";
        corpo += "\r\n";
        corpo += p.value;
        corpo += "\r\n";
    }
    corpo += "--" + boundary + "--";
    return corpo;
}

QByteArray Networking::request(const QString &endpoint, const ParameterList &params, RequestKind kind)
{
    // Both checks return empty without any network call.
    if (endpoint.isEmpty()) {
        qCWarning(lcMessaging) << "Cannot do request without endpoint";
        return QByteArray();
    }
    if (m_token.isEmpty()) {
        qCWarning(lcMessaging) << "Cannot do request without a Telegram Bot Token";
        return QByteArray();
    }

    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(hostTelegram);
    // -1, or any other value that is not positive, keeps the HTTPS default port.
    if (portaTelegram > 0)
        url.setPort(portaTelegram);
    // E.g. the endpoint /sendMessage gives the path /bot<token>/sendMessage.
    url.setPath(QStringLiteral("/bot") + m_token + endpoint);

    QNetworkRequest req;
    req.setSslConfiguration(configuracaoTlsMensagens());

    QNetworkReply *reply = nullptr;
    switch (kind) {
    case Get: {
        const QByteArray consulta = parameterToHttp(params);
        if (!consulta.isEmpty())
            url.setQuery(QString::fromLatin1(consulta));
        req.setUrl(url);
        reply = m_nam->get(req);
        break;
    }
    case PostForm:
        req.setUrl(url);
        req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
        reply = m_nam->post(req, parameterToHttp(params));
        break;
    case PostMultipart: {
        // Seeded from the clock on each multipart request; the boundary only has to differ from
        // the file contents.
        std::srand(static_cast<unsigned>(std::time(nullptr)));
        const QByteArray boundary = generateMultipartBoundary(params, [] { return std::rand(); });
        const QByteArray corpo = generateMultipartBody(params, boundary);
        req.setUrl(url);
        req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("multipart/form-data; boundary=") + boundary);
        req.setHeader(QNetworkRequest::ContentLengthHeader, corpo.size());
        reply = m_nam->post(req, corpo);
        break;
    }
    default:
        qCCritical(lcMessaging) << "No valid method!";
        break;
    }

    if (!reply) {
        qCWarning(lcMessaging) << "Reply is NULL";
        return QByteArray();
    }

    // A silent server must not hold the caller forever; other events keep running meanwhile.
    const bool esgotado = !esperarResposta(reply, tempoLimiteTelegram);

    QByteArray corpo;
    // A reply that timed out was aborted, so it also has an error and takes this branch, with the
    // time-out logged first.
    if (reply->error() != QNetworkReply::NoError) {
        if (esgotado)
            qCCritical(lcMessaging) << "Telegram request timed out after" << tempoLimiteTelegram << "ms";
        qCCritical(lcMessaging).noquote() << QStringLiteral("[%1] %2")
                                                 .arg(static_cast<int>(reply->error()))
                                                 .arg(semToken(reply->errorString(), m_token));
    } else {
        corpo = reply->readAll();
    }
    // Deleted here on every path that got a reply.
    delete reply;
    return corpo;
}

} // namespace Telegram
