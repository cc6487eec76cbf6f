/*
 * Obtains and keeps the iFood access token. Under the merchant API, ifoodToken reads the stored
 * pair when it holds no token, compares the access and refresh expiries with the clock, and lets
 * renovar exchange the refresh token or take a pair another station stored. It sets
 * estadoIntegracao on failure and refreshes the cached list of active merchant ids. Under the POS
 * API, ifoodTokenPos asks for a password-grant token and counts its validity down in steps of 30
 * through tokenInfo. The stored pair lives on the background connection; the expiries are kept in
 * the shared client record.
 */
#include "ifood/tokens.h"

#include "core/conexaopropria.h"
#include "core/globais.h"
#include "ifood/cliente.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "core/sessao.h"
#include "data/qu_ifood.h"
#include "data/qu_online.h"
#include "ifood/rede.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUrl>

namespace Ifood {

namespace {

// The stored pair is read and renewed on the background work's connection: a pair iFood
// granted is written for good at once, never undone with a window's unit.
QSqlDatabase banco()
{
    return conexaoFundo();
}

// The merchant ids read for a token: the list is read again only when the token changes
// (or after releMerchants()).
QString tokenDosMerchants;
// Comma-joined ids, valid only while tokenDosMerchants equals the token in use.
QString idsDosMerchants;

qint64 segundosAte(const QDateTime &agora, const QDateTime &momento)
{
    // An invalid moment counts as 0 seconds, that is, already expired. A moment 90 s ahead gives
    // 90, and one 90 s past gives -90.
    return momento.isValid() ? agora.secsTo(momento) : 0;
}

// A pair another station stored and whose access token is still good is taken as it is.
bool usarParDaLinha(const QJsonObject &linha, const QDateTime &agora, QString *token)
{
    const QString t = linha.value(QStringLiteral("token")).toString();
    const QDateTime tk = lerExpiracao(linha.value(QStringLiteral("tkExpiresIn")).toString());
    // Needs strictly positive time left, so a token ending exactly now is not taken.
    if (t.isEmpty() || segundosAte(agora, tk) <= 0)
        return false;
    *token = t;
    // horaInicio holds the access token's expiry and tokenExpira the refresh token's, as
    // ifoodToken reads them.
    Ifood::cliente().horaInicio = tk;
    Ifood::cliente().tokenExpira = lerExpiracao(linha.value(QStringLiteral("rfExpiresIn")).toString());
    return true;
}

// Renews an expired access token. Only one station's pair survives in the row: the store
// is compare-and-set on the refresh token that was used, and a station that loses that
// race, or is refused because another one already renewed, takes the stored pair.
void renovar(QString *token, const QJsonObject &linha, const QDateTime &agora, const QString &clientId,
             const QString &clientSecret)
{
    // The row is checked again first: if another station renewed since it was read, that pair is
    // used and no refresh token is spent.
    if (usarParDaLinha(linha, agora, token)) {
        qCDebug(lcIfood) << "ifood_newSession: par renovado por outra estação";
        return;
    }
    const QString refresh = linha.value(QStringLiteral("refreshToken")).toString();
    // Besides the refresh token, ifoodOAuthToken also sends the client's authorization code
    // fields.
    const QJsonObject r = ifoodOAuthToken(refresh, clientId, clientSecret, QStringLiteral("refresh_token")).object();
    const QJsonValue erro = r.value(QStringLiteral("error"));
    const QString novo = r.value(QStringLiteral("accessToken")).toString();
    const QString novoRefresh = r.value(QStringLiteral("refreshToken")).toString();
    // Only a non-empty error object counts as a refusal; a reply missing either token is handled
    // the same way below.
    const bool recusado = erro.isObject() && !erro.toObject().isEmpty();
    if (recusado || novo.isEmpty() || novoRefresh.isEmpty()) {
        // Refused, or a reply without tokens: the stored pair is never overwritten.
        qCWarning(lcIfood) << "ifood_newSession: renovação recusada"
                           << erro.toObject().value(QStringLiteral("code")).toString();
        // The row is reread in case the refusal came because another station already renewed; with
        // no good pair there, estadoIntegracao becomes 6.
        if (!usarParDaLinha(QueryUtility::Ifood::LerTokenIfood(clientId, banco()), agora, token))
            estadoIntegracao = 6;
        return;
    }
    const int expiresIn = r.value(QStringLiteral("expiresIn")).toInt();
    // Passing &refresh makes the write conditional on the row still holding the refresh token that
    // was used. n is the count of rows written: 0 when another station changed the row first.
    const int n = QueryUtility::Ifood::GravarTokenIfood(clientId, expiresIn, novo, novoRefresh, agora, &refresh,
                                                        banco());
    // Lost the race and the stored pair is good: the pair just granted is dropped here and the
    // stored one used.
    if (n == 0 && usarParDaLinha(QueryUtility::Ifood::LerTokenIfood(clientId, banco()), agora, token)) {
        qCDebug(lcIfood) << "ifood_newSession: outra estação gravou antes";
        return;
    }
    qCDebug(lcIfood) << "ifood_newSession: renovado, validade" << expiresIn;
    *token = novo;
    // The access expiry is set 600 s early: expiresIn 21600 gives horaInicio 21000 s from now, so
    // renewal starts before iFood rejects the token. The refresh token is counted as good for 7
    // days.
    Ifood::cliente().horaInicio = agora.addSecs(expiresIn - 600);
    Ifood::cliente().tokenExpira = agora.addDays(7);
    // With n at 0 (lost race, no good stored pair) or negative (failed write), the new token is
    // still kept in memory, but estadoIntegracao becomes 8.
    if (n <= 0)
        estadoIntegracao = 8;
}

// False when the merchant list could not be read (the ids are then asked again next time).
bool lerMerchantsAtivos(const QString &token, QString *ids)
{
    ids->clear();
    if (token.isEmpty())
        return false;
    // A non-array reply (an error object or null) leaves the ids empty and returns false.
    const QJsonDocument d = ifoodMerchants(token);
    if (!d.isArray())
        return false;
    const QStringList ativas = QueryUtility::Online::LerIfoodLojasAtivas(banco());
    const QJsonArray lista = d.array();
    for (int i = 0; i < lista.size(); ++i) {
        const QJsonObject m = lista.at(i).toObject();
        const QString id = m.value(QStringLiteral("id")).toString();
        qCDebug(lcIfood) << "iFood_getID id " << i << m.value(QStringLiteral("name")).toString() << id;
        // Keeps only the merchants iFood lists that are also active locally, in iFood's order:
        // listed A, B, C with B and C active gives "B,C".
        if (ativas.contains(id)) {
            if (!ids->isEmpty())
                *ids += QLatin1Char(',');
            *ids += id;
        }
    }
    return true;
}

} // namespace

QDateTime lerExpiracao(const QString &texto)
{
    // Exactly 19 characters means no milliseconds. Any other length is tried with them, and a text
    // that fits neither gives an invalid QDateTime, which segundosAte treats as expired.
    if (texto.size() == 19)
        return QDateTime::fromString(texto, QStringLiteral("yyyy-MM-ddThh:mm:ss"));
    return QDateTime::fromString(texto, QStringLiteral("yyyy-MM-ddThh:mm:ss.zzz"));
}

QJsonDocument lerTokenIfood(const QString &clientId)
{
    return QJsonDocument(QueryUtility::Ifood::LerTokenIfood(clientId, banco()));
}

bool gravarTokenIfood(const QString &clientId, int expiresIn, const QString &accessToken, const QString &refreshToken,
                      const QDateTime &agora)
{
    // nullptr makes the write unconditional, unlike renovar's compare-and-set; any result of 0 or
    // more counts as success.
    return QueryUtility::Ifood::GravarTokenIfood(clientId, expiresIn, accessToken, refreshToken, agora, nullptr,
                                                 banco())
        >= 0;
}

QJsonDocument ifoodOAuthToken(const QString &refreshToken, const QString &clientId, const QString &clientSecret,
                              const QString &grantType)
{
    const QList<QPair<QString, QString>> campos = {
        {QStringLiteral("clientId"), clientId},
        {QStringLiteral("clientSecret"), clientSecret},
        {QStringLiteral("grantType"), grantType},
        {QStringLiteral("authorizationCode"), Ifood::cliente().authCode},
        {QStringLiteral("authorizationCodeVerifier"), Ifood::cliente().authCodeVerifier},
        {QStringLiteral("refreshToken"), refreshToken},
    };
    // The secrets travel in the body only, never in the address.
    QByteArray corpo;
    // Form encoding: each name and value is percent-encoded and joined with '&'. Empty values
    // still go, for example "refreshToken=" when there is no refresh token.
    for (const auto &c : campos) {
        if (!corpo.isEmpty())
            corpo += '&';
        corpo += QUrl::toPercentEncoding(c.first) + '=' + QUrl::toPercentEncoding(c.second);
    }
    // The empty token means the token request carries no Authorization header.
    QNetworkRequest req = requisicao(url(Api::Merchant, QStringLiteral("/authentication/v1.0/oauth/token")), QString());
    req.setRawHeader("accept", "application/json");
    req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    const Resposta r = enviar("POST", req, corpo);
    const QJsonDocument d = r.json();
    // Only the reply's key names are logged, never the token values.
    qCWarning(lcIfood) << "oauth/token" << nomeErro(r.erro) << r.status << "campos:" << d.object().keys();
    return d;
}

QString ifoodTokenPos(const QString &token, int &tokenInfo, const QString &clientId, const QString &clientSecret,
                      const QString &username, const QString &password, const QString &host)
{
    // Only the station named as the client's host, with the client active, fetches a POS token;
    // any other station gets an empty string.
    if (host != sessao().estacao || !Ifood::cliente().ativo)
        return QString();
    // Each call with more than 30 left takes 30 off and reuses the token: 100 goes to 70, then 40,
    // then 10, and the call that finds 10 asks for a new one.
    if (tokenInfo > 30 && !token.isEmpty()) {
        tokenInfo -= 30;
        return token;
    }
    // This grant takes its fields in the address.
    const QList<QPair<const char *, QString>> campos = {{"client_id", clientId},
                                                        {"client_secret", clientSecret},
                                                        {"grant_type", QStringLiteral("password")},
                                                        {"username", username},
                                                        {"password", password}};
    QString consulta;
    for (const auto &c : campos) {
        consulta += consulta.isEmpty() ? QStringLiteral("?") : QStringLiteral("&");
        consulta += QLatin1String(c.first) + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(c.second));
    }
    QNetworkRequest req = requisicao(url(Api::Pos, QStringLiteral("/oauth/token") + consulta), QString());
    req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    // The body is an empty JSON object; the credentials travel in the query string built above.
    const Resposta r = enviar("POST", req, QJsonDocument(QJsonObject()).toJson());
    const QString novo = r.json().object().value(QStringLiteral("access_token")).toString();
    qCWarning(lcIfood) << "ifoodTokenPos" << nomeErro(r.erro) << r.status
                       << (novo.isEmpty() ? "sem token" : "token recebido");
    // A failed request sets tokenInfo to 0, so the next call asks again.
    tokenInfo = novo.isEmpty() ? 0 : VALIDADE_TOKEN_POS;
    return novo;
}

QJsonDocument ifoodMerchants(const QString &token)
{
    // semprePortador is set, so the header goes even with an empty token.
    QNetworkRequest req = requisicao(url(Api::Merchant, QStringLiteral("/merchant/v1.0/merchants")), token, true);
    req.setRawHeader("accept", "application/json");
    return enviar("GET", req).json();
}

QString ifoodMerchantsAtivos(const QString &token)
{
    // The cache is keyed on the token; an empty token always rereads, and lerMerchantsAtivos then
    // fails at once.
    if (token.isEmpty() || token != tokenDosMerchants) {
        QString ids;
        // On failure the cache is left as it was and empty text is returned; tokenDosMerchants is
        // not updated, so the next call with this token tries again.
        if (!lerMerchantsAtivos(token, &ids))
            return ids;
        tokenDosMerchants = token;
        idsDosMerchants = ids;
    }
    return idsDosMerchants;
}

void releMerchants()
{
    tokenDosMerchants.clear();
    idsDosMerchants.clear();
    // Also empties the client's listaCatalogo.
    Ifood::cliente().listaCatalogo.clear();
}

QString ifoodToken(QString token, int &tokenInfo, const QString &clientId, const QString &clientSecret,
                   const QString &username, const QString &password, const QString &host)
{
    // The POS branch never reads or writes the stored pair.
    if (!apiMerchant())
        return ifoodTokenPos(token, tokenInfo, clientId, clientSecret, username, password, host);

    QJsonObject linha;
    bool lida = false;
    // With no token in memory, the row supplies the token and both expiries. An absent row gives
    // empty text and invalid times, so both counts below come out as 0.
    if (token.isEmpty()) {
        linha = QueryUtility::Ifood::LerTokenIfood(clientId, banco());
        lida = true;
        token = linha.value(QStringLiteral("token")).toString();
        Ifood::cliente().horaInicio = lerExpiracao(linha.value(QStringLiteral("tkExpiresIn")).toString());
        Ifood::cliente().tokenExpira = lerExpiracao(linha.value(QStringLiteral("rfExpiresIn")).toString());
        qCDebug(lcIfood) << "readToken" << (linha.isEmpty() ? "sem linha" : "lida");
    }
    const QDateTime agora = Relogio::agora();
    const qint64 segAcesso = segundosAte(agora, Ifood::cliente().horaInicio);
    const qint64 segRefresh = segundosAte(agora, Ifood::cliente().tokenExpira);
    qCDebug(lcIfood) << "token expira em" << Ifood::cliente().horaInicio.toString(Qt::ISODate);
    qCDebug(lcIfood) << "rftoken expira em" << Ifood::cliente().tokenExpira.toString(Qt::ISODate);
    qCDebug(lcIfood) << "seg de validade para token" << segAcesso;
    qCDebug(lcIfood) << "rftoken valido por " << segRefresh;

    // Renews only when the access token has expired and the refresh token still has time:
    // segAcesso -5 with segRefresh 3000 renews, while segAcesso 120 keeps the token.
    if (segAcesso <= 0 && segRefresh > 0) {
        // The row already read is reused, so it is not queried twice.
        renovar(&token, lida ? linha : QueryUtility::Ifood::LerTokenIfood(clientId, banco()), agora, clientId,
                clientSecret);
    } else if (segRefresh < 0) {
        estadoIntegracao = 9; // the shop must authorize the system again
    }
    // Runs after the branches above, so an empty token turns a 9 into 7.
    if (token.isEmpty())
        estadoIntegracao = 7;

    if (!token.isEmpty())
        Ifood::cliente().textoToken = ifoodMerchantsAtivos(token);
    return token;
}

QString renovaToken()
{
    Cliente &c = cliente();
    // The result is written back to the shared client, so an empty answer also clears the token it
    // held.
    c.token = ifoodToken(c.token, c.tokenInfo, c.clientId, c.clientSecret, c.username, c.password, c.hostname);
    return c.token;
}

QString renovaTokenPos()
{
    Cliente &c = cliente();
    // Same write-back as renovaToken, but always by the POS password grant, whatever the API
    // setting.
    c.token = ifoodTokenPos(c.token, c.tokenInfo, c.clientId, c.clientSecret, c.username, c.password, c.hostname);
    return c.token;
}

} // namespace Ifood
