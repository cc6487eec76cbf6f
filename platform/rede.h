// The one way a request reaches the online platform's web API: HTTPS to the configured
// host (or plain HTTP under "/prj" when the platform runs on this machine), the fixed Basic
// credentials and the store's key, JSON in and out, one access manager for the whole
// program and a time-out, so a silent platform never holds its caller for long.
// Every failure (no host, time-out, network or HTTP error, a body that is not JSON) comes
// back as a null document.
#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QSslCertificate>
#include <QString>

namespace Plataforma {

// The host name that means "this machine": the platform is then reached at baseLocal.
extern const QString hostLocal;
// Plain-HTTP base of a platform installed on this machine.
extern QString baseLocal;
// Port of the HTTPS host; -1 for the scheme's own. Tests point it at their fake.
extern int portaHttps;
// ms a request may take.
extern int tempoLimite;
// Added to the system's authorities, never in place of them.
extern QList<QSslCertificate> autoridadesExtras;

// The base the paths are appended to; empty while no host is configured.
QString urlBase();

QJsonDocument apiNetworkGet(const QString &caminho);
QJsonDocument apiNetworkPost(const QJsonObject &corpo, const QString &caminho);
QJsonDocument apiNetworkPut(const QJsonObject &corpo, const QString &caminho);

// The same, with the path written to the log as given (for paths that carry a secret).
QJsonDocument apiNetworkGet(const QString &caminho, const QString &caminhoLog);

// "status" of a write's reply: true only for the JSON value true.
bool statusOk(const QJsonDocument &resposta);

} // namespace Plataforma
