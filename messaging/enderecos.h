// Where the messaging clients connect, and which extra certificate authorities they trust.
// Program-wide so that the whole program (and the tests) can point them elsewhere; the
// schemes stay HTTPS and SMTPS.
#pragma once

#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QString>

extern QString hostTelegram;    // Bot API host
extern int portaTelegram;       // -1: the HTTPS port
extern int tempoLimiteTelegram; // ms a Bot API request may take before it is abandoned
extern QString hostSmtp;        // the maker's mail server
extern int portaSmtp;           // implicit TLS
extern int tempoLimiteSmtp;     // ms

// Added to the system's authorities, never in place of them; certificate checking stays on.
extern QList<QSslCertificate> autoridadesExtrasMensagens;

// The system's TLS settings with extra authorities added (never in place of the system's).
QSslConfiguration configuracaoTls(const QList<QSslCertificate> &autoridadesExtras);
// The TLS settings every messaging connection uses.
QSslConfiguration configuracaoTlsMensagens();

// The access manager the web service clients share, so that their connections are reused.
QNetworkAccessManager *gerenteRede();

// Waits for a web service's reply in a local event loop (the program's other events keep
// running) for at most limiteMs; a reply still running then is aborted (its error becomes
// OperationCanceledError). False when it did not finish in time.
bool esperarResposta(QNetworkReply *reply, int limiteMs);
