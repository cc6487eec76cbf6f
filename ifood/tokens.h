// iFood access tokens of both API generations. Under the merchant API every station shares
// the pair stored in the `ifood` row of the client id and renews it with the refresh token;
// under the POS API the iFood station asks for one with the password grant.
#pragma once

#include <QDateTime>
#include <QJsonDocument>
#include <QString>

namespace Ifood {

// The token to send, from the values passed (renovaToken passes the client's). May leave
// 6, 7, 8 or 9 in estadoIntegracao (merchant API).
QString ifoodToken(QString token, int &tokenInfo, const QString &clientId, const QString &clientSecret,
                   const QString &username, const QString &password, const QString &host);
// The POS API token: empty away from the iFood station or with the integration off; a
// granted token serves the next calls while tokenInfo counts down.
QString ifoodTokenPos(const QString &token, int &tokenInfo, const QString &clientId, const QString &clientSecret,
                      const QString &username, const QString &password, const QString &host);

// The same with the client's credentials; the result is also the client's token.
QString renovaToken();
QString renovaTokenPos();

// The stored pair of a client id ("token", "tkExpiresIn", "refreshToken", "rfExpiresIn").
QJsonDocument lerTokenIfood(const QString &clientId);
// Stores a pair obtained at `agora`; whether the statement ran.
bool gravarTokenIfood(const QString &clientId, int expiresIn, const QString &accessToken, const QString &refreshToken,
                      const QDateTime &agora);
// The merchant API's token request ("refresh_token" or "authorization_code"); the reply
// document, null when it is not JSON.
QJsonDocument ifoodOAuthToken(const QString &refreshToken, const QString &clientId, const QString &clientSecret,
                              const QString &grantType);
// The merchants the token reaches (the reply array of GET /merchant/v1.0/merchants).
QJsonDocument ifoodMerchants(const QString &token);
// Ids of those merchants that are active in ifood_lojas, joined by ","; read once per token.
QString ifoodMerchantsAtivos(const QString &token);
// The merchant ids (and the client's listaCatalogo) are read again at the next use, after
// ifood_lojas changed.
void releMerchants();

// An expiry read back from the row: "yyyy-MM-ddThh:mm:ss", with or without ".zzz".
QDateTime lerExpiracao(const QString &texto);

// The POS countdown set after a grant: about six hours of calls every 30 s.
constexpr int VALIDADE_TOKEN_POS = 21599;

} // namespace Ifood
