// What this station holds of its iFood account: the credentials read from the `ifood` row
// at start, the access token in use and the state of the polling and of the merchant. One
// object per program; the free functions of this folder and the windows read and write it.
//
// Every reader runs on the GUI thread: the requests wait in a local event loop on that
// thread (rede.h), never on a thread of their own, so no lock is needed.
#pragma once

#include <QDateTime>
#include <QMap>
#include <QString>

class QSqlRecord;

namespace Ifood {

struct Cliente
{
    // From the `ifood` row.
    bool ativo = false;
    QString clientId;
    QString clientSecret;
    QString username;
    QString password;
    QString merchantId;
    QString hostname; // the station that talks to iFood
    int taxa = 0;
    int roundMode = 0;
    QString authCode;
    QString authCodeVerifier;

    // The access token and its lifetimes.
    QString token;
    int tokenInfo = 0;                                   // POS API: calls left before a new grant
    QDateTime horaInicio = QDateTime::currentDateTime(); // the access token expires
    QDateTime tokenExpira;                               // the refresh token expires
    QString textoToken;                                  // active merchant ids read with the token, joined by ","
    QString listaCatalogo;                               // the same, read again for the catalogue

    // Polling and merchant state.
    QDateTime ultimoPolling;
    QDateTime proximoPolling;
    bool merchantOk = false;
    QString statusTexto;
    QString correlationId;
    int contErro = 0; // orders that failed in a row
    // Orders this station could not store yet, or whose refusal iFood has not taken: one
    // line for the cashier per order id. The online queue shows them and the alarm stays
    // on while there is one.
    QMap<QString, QString> pendentes;

    // Takes the credentials of the `ifood` row.
    void lerConta(const QSqlRecord &linha);
};

// The program's one client.
Cliente &cliente();

} // namespace Ifood
