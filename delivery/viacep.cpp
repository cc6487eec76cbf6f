/*
 * Looks addresses up on the ViaCEP web service over HTTPS. consultaCep and consultaRua pass their
 * path parts to pedir, which makes a GET against the program-wide host, port, time limit and extra
 * authorities. temEndereco then filters the parsed JSON, so callers get either found addresses or
 * an empty result. A bad CEP is refused before any request is sent.
 */
#include "delivery/viacep.h"

#include "core/registro.h"
#include "core/texto.h"
#include "messaging/enderecos.h"

#include <QDebug>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace ViaCep {

QString host = QStringLiteral("viacep.com.br");
int porta = -1;
int tempoLimite = 10000;
QList<QSslCertificate> autoridadesExtras;

namespace {

// The body of a GET of "/ws/<parts>/json"; null when it failed, was refused or timed out.
QByteArray pedir(const QStringList &partes)
{
    QString caminho = QStringLiteral("/ws");
    for (const QString &p : partes)
        caminho += QLatin1Char('/') + codificaUrl(p);
    caminho += QStringLiteral("/json");
    // The scheme is fixed; only a positive porta is written into the URL, so -1 leaves the HTTPS
    // default.
    QString base = QStringLiteral("https://") + host;
    if (porta > 0)
        base += QLatin1Char(':') + QString::number(porta);
    // The parts are already percent-encoded, so the text is parsed as encoded rather than encoded
    // again; StrictMode makes malformed text an invalid URL.
    const QUrl url = QUrl::fromEncoded((base + caminho).toLatin1(), QUrl::StrictMode);

    QNetworkAccessManager gerente;
    QNetworkRequest req(url);
    req.setSslConfiguration(configuracaoTls(autoridadesExtras));
    QNetworkReply *reply = gerente.get(req);

    QByteArray corpo;
    // On a timeout or an error corpo stays null, so the JSON parse afterwards yields an empty
    // object or array.
    if (!esperarResposta(reply, tempoLimite)) {
        qCWarning(lcDelivery) << "ViaCep timeout" << semDadosPessoais(caminho);
    } else if (reply->error() != QNetworkReply::NoError) {
        qCWarning(lcDelivery) << "ViaCep erro" << semDadosPessoais(caminho) << reply->error();
    } else {
        corpo = reply->readAll();
        // A successful but empty body is made non-null, so a null result marks only failures.
        if (corpo.isNull())
            corpo = QByteArray("");
    }
    delete reply;
    return corpo;
}

} // namespace

bool temEndereco(const QJsonObject &endereco)
{
    const QJsonValue erro = endereco.value(QStringLiteral("erro"));
    // The service's not-found flag is accepted either as a JSON boolean or as the text "true".
    if (erro.toBool(false) || erro.toString() == QLatin1String("true"))
        return false;
    return !endereco.value(QStringLiteral("cep")).toString().trimmed().isEmpty();
}

bool cepValido(const QString &cep)
{
    if (cep.size() != 8)
        return false;
    for (const QChar c : cep)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

QJsonObject consultaCep(const QString &cep)
{
    // An invalid CEP sends no request.
    if (!cepValido(cep))
        return QJsonObject();
    const QJsonObject r = QJsonDocument::fromJson(pedir({cep})).object();
    return temEndereco(r) ? r : QJsonObject();
}

QJsonArray consultaRua(const QString &uf, const QString &cidade, const QString &texto)
{
    QJsonArray enderecos;
    // A reply that is not a JSON array yields no entries, and array objects without a CEP are
    // dropped.
    for (const QJsonValue &v : QJsonDocument::fromJson(pedir({uf, cidade, texto})).array())
        if (temEndereco(v.toObject()))
            enderecos.append(v);
    return enderecos;
}

} // namespace ViaCep
