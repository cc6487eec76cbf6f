/*
 * Keeps the program's one iFood client and fills it from a row of the `ifood` table.
 */
#include "ifood/cliente.h"

#include <QSqlRecord>

namespace Ifood {

Cliente &cliente()
{
    // A function-local static: built on the first call and the same object for every later caller.
    static Cliente c;
    return c;
}

void Cliente::lerConta(const QSqlRecord &f)
{
    // Any nonzero number counts as active. A null, missing or non-numeric column reads as 0, so
    // the account stays inactive.
    ativo = f.value(QStringLiteral("ativo")).toInt() != 0;
    clientId = f.value(QStringLiteral("client_id")).toString();
    clientSecret = f.value(QStringLiteral("client_secret")).toString();
    username = f.value(QStringLiteral("username")).toString();
    password = f.value(QStringLiteral("password")).toString();
    merchantId = f.value(QStringLiteral("merchant_id")).toString();
    hostname = f.value(QStringLiteral("hostname")).toString();
    taxa = f.value(QStringLiteral("taxa")).toInt();
    roundMode = f.value(QStringLiteral("round_mode")).toInt();
    authCode = f.value(QStringLiteral("authCode")).toString();
    authCodeVerifier = f.value(QStringLiteral("authCodeVerifier")).toString();
}

} // namespace Ifood
