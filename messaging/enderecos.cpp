#include "messaging/enderecos.h"

QString hostTelegram = QStringLiteral("api.telegram.org");
int portaTelegram = -1;
int tempoLimiteTelegram = 30000;
QString hostSmtp = QStringLiteral("smtp.gmail.com");
int portaSmtp = 465;
int tempoLimiteSmtp = 30000;

QList<QSslCertificate> autoridadesExtrasMensagens;

QSslConfiguration configuracaoTlsMensagens()
{
    QSslConfiguration c = QSslConfiguration::defaultConfiguration();
    if (!autoridadesExtrasMensagens.isEmpty()) {
        QList<QSslCertificate> cas = c.caCertificates();
        cas << autoridadesExtrasMensagens;
        c.setCaCertificates(cas);
    }
    return c;
}
