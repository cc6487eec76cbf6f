// Loopback TLS servers for the tests: a throw-away certificate made by openssl for
// 127.0.0.1/localhost, and a server that hands out encrypted connections.
#pragma once

#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTcpServer>
#include <QTemporaryDir>

class QSslSocket;

class CertificadoTeste
{
public:
    // Runs openssl once; false (with the reason in erro()) when it fails.
    bool gerar();
    QSslCertificate certificado() const { return m_cert; }
    QSslKey chave() const { return m_chave; }
    QString arquivoCertificado() const { return m_dir.filePath(QStringLiteral("cert.pem")); }
    QString arquivoChave() const { return m_dir.filePath(QStringLiteral("chave.pem")); }
    QString erro() const { return m_erro; }

private:
    QTemporaryDir m_dir;
    QSslCertificate m_cert;
    QSslKey m_chave;
    QString m_erro;
};

// One certificate for every loopback fake of the process, so that openssl runs once; null
// (with a warning) when it could not be made.
CertificadoTeste &certificadoComum();

class ServidorTls : public QTcpServer
{
    Q_OBJECT
public:
    explicit ServidorTls(const CertificadoTeste &cert, QObject *parent = nullptr);
    bool ouvir() { return listen(QHostAddress::LocalHost, 0); }
    quint16 porta() const { return serverPort(); }
    int conexoes() const { return m_conexoes; }

signals:
    // The handshake is done; the socket belongs to the server.
    void conexaoCifrada(QSslSocket *socket);

protected:
    void incomingConnection(qintptr descritor) override;

private:
    QSslCertificate m_cert;
    QSslKey m_chave;
    int m_conexoes = 0;
};
