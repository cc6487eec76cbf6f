/*
 * Holds the hosts, ports, time-outs and extra certificate authorities that the messaging clients
 * share. It also builds their TLS settings, shares one network access manager, and waits for a web
 * reply within a time limit.
 */
#include "messaging/enderecos.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

QString hostTelegram = QStringLiteral("api.telegram.org");
int portaTelegram = -1;
int tempoLimiteTelegram = 30000;
QString hostSmtp = QStringLiteral("smtp.gmail.com");
int portaSmtp = 465;
int tempoLimiteSmtp = 30000;

QList<QSslCertificate> autoridadesExtrasMensagens;

QSslConfiguration configuracaoTls(const QList<QSslCertificate> &autoridadesExtras)
{
    QSslConfiguration c = QSslConfiguration::defaultConfiguration();
    if (!autoridadesExtras.isEmpty()) {
        QList<QSslCertificate> cas = c.caCertificates();
        cas << autoridadesExtras;
        c.setCaCertificates(cas);
    }
    return c;
}

QSslConfiguration configuracaoTlsMensagens()
{
    return configuracaoTls(autoridadesExtrasMensagens);
}

QNetworkAccessManager *gerenteRede()
{
    // The QPointer becomes null if the application deletes the manager, and the next call then
    // makes a new one.
    static QPointer<QNetworkAccessManager> g;
    if (!g)
        g = new QNetworkAccessManager(QCoreApplication::instance());
    return g;
}

bool esperarResposta(QNetworkReply *reply, int limiteMs)
{
    if (reply->isFinished())
        return true;
    QEventLoop laco;
    QTimer limite;
    limite.setSingleShot(true);
    QObject::connect(reply, &QNetworkReply::finished, &laco, &QEventLoop::quit);
    QObject::connect(&limite, &QTimer::timeout, &laco, &QEventLoop::quit);
    limite.start(limiteMs);
    // The loop ends on whichever comes first, the reply's finished signal or the timer.
    laco.exec();
    if (reply->isFinished())
        return true;
    // Disconnected before abort, since abort emits finished and laco is about to go out of scope.
    QObject::disconnect(reply, nullptr, &laco, nullptr);
    reply->abort();
    return false;
}
