/*
 * Makes a self-signed test certificate with openssl and serves TLS on loopback with it. gerar()
 * must succeed before a ServidorTls is built, because the constructor copies the certificate and
 * key as they are at that moment. incomingConnection() wraps each accepted descriptor in a
 * QSslSocket and starts the server handshake; conexaoCifrada is emitted only once the socket is
 * encrypted.
 */
#include "servidortls.h"

#include <QDebug>
#include <QFile>
#include <QProcess>
#include <QSslSocket>

bool CertificadoTeste::gerar()
{
    if (!m_dir.isValid()) {
        m_erro = QStringLiteral("pasta temporária");
        return false;
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("openssl"),
            {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
             QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
             QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=localhost"),
             QStringLiteral("-addext"), QStringLiteral("subjectAltName=DNS:localhost,IP:127.0.0.1"),
             QStringLiteral("-keyout"), arquivoChave(), QStringLiteral("-out"), arquivoCertificado()});
    // Merged channels put openssl's error text into erro(); a run that takes over 30 s counts as
    // failed.
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        m_erro = QString::fromLocal8Bit(p.readAll());
        return false;
    }
    QFile c(arquivoCertificado());
    QFile k(arquivoChave());
    if (!c.open(QIODevice::ReadOnly) || !k.open(QIODevice::ReadOnly)) {
        m_erro = QStringLiteral("leitura do certificado");
        return false;
    }
    m_cert = QSslCertificate(c.readAll(), QSsl::Pem);
    m_chave = QSslKey(k.readAll(), QSsl::Ec, QSsl::Pem);
    if (m_cert.isNull() || m_chave.isNull()) {
        m_erro = QStringLiteral("certificado ou chave inválidos");
        return false;
    }
    return true;
}

CertificadoTeste &certificadoComum()
{
    static CertificadoTeste c;
    // The static initialiser runs gerar() on the first call only; a failure brings a warning on
    // every call.
    static const bool gerado = c.gerar();
    if (!gerado)
        qWarning() << "sem certificado de teste:" << c.erro();
    return c;
}

ServidorTls::ServidorTls(const CertificadoTeste &cert, QObject *parent)
    : QTcpServer(parent), m_cert(cert.certificado()), m_chave(cert.chave())
{
}

void ServidorTls::incomingConnection(qintptr descritor)
{
    // The count goes up before the descriptor is checked, so a connection that fails here still
    // counts.
    ++m_conexoes;
    auto *s = new QSslSocket(this);
    if (!s->setSocketDescriptor(descritor)) {
        delete s;
        return;
    }
    s->setLocalCertificate(m_cert);
    s->setPrivateKey(m_chave);
    s->setPeerVerifyMode(QSslSocket::VerifyNone); // the clients here carry no certificate
    connect(s, &QSslSocket::encrypted, this, [this, s] { emit conexaoCifrada(s); });
    connect(s, &QSslSocket::disconnected, s, &QObject::deleteLater);
    s->startServerEncryption();
}
