#include "messaging/enderecos.h"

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

QSslConfiguration configuracaoTlsMensagens() { return configuracaoTls(autoridadesExtrasMensagens); }
