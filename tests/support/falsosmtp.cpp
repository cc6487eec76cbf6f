/*
 * Plays a scripted SMTP conversation over a TLS connection. When a connection arrives, the first
 * scripted reply (the greeting) is written. After that, each complete command line, or the end of
 * the DATA bytes, takes the next reply. After a reply starting with 354, ler() stops splitting on
 * CRLF and waits for CRLF.CRLF, keeping everything before it as the message. Replies go only to
 * the most recent connection.
 */
#include "falsosmtp.h"

#include <QSslSocket>
#include <QTimer>

FalsoSmtp::FalsoSmtp(const CertificadoTeste &cert, QObject *parent) : QObject(parent), m_servidor(cert)
{
    connect(&m_servidor, &ServidorTls::conexaoCifrada, this, &FalsoSmtp::conectou);
}

bool FalsoSmtp::iniciar()
{
    return m_servidor.ouvir();
}

QList<RespostaSmtp> FalsoSmtp::dialogoNormal()
{
    return {RespostaSmtp("220 mail.teste ESMTP\r\n"),
            RespostaSmtp("250-mail.teste\r\n250-AUTH LOGIN\r\n250 8BITMIME\r\n"),
            RespostaSmtp("250-mail.teste\r\n250 AUTH LOGIN\r\n"),
            RespostaSmtp("334 VXNlcm5hbWU6\r\n"),
            RespostaSmtp("334 UGFzc3dvcmQ6\r\n"),
            RespostaSmtp("235 2.7.0 Accepted\r\n"),
            RespostaSmtp("250 2.1.0 OK\r\n"),
            RespostaSmtp("250 2.1.5 OK\r\n"),
            RespostaSmtp("354 End data with <CR><LF>.<CR><LF>\r\n"),
            RespostaSmtp("250 2.0.0 queued\r\n"),
            RespostaSmtp("221 2.0.0 Bye\r\n")};
}

// A new connection replaces m_socket, so any earlier connection gets no further replies.
void FalsoSmtp::conectou(QSslSocket *s)
{
    m_socket = s;
    connect(s, &QSslSocket::readyRead, this, &FalsoSmtp::ler);
    connect(s, &QSslSocket::disconnected, this, [this] { m_fechou = true; });
    proxima();
}

void FalsoSmtp::proxima()
{
    // When the script is exhausted nothing is written, and the client waits in silence.
    if (m_respostas.isEmpty() || !m_socket)
        return;
    const RespostaSmtp r = m_respostas.takeFirst();
    // value(0) gives an empty array when a reply has no pieces, so this check cannot go out of
    // range.
    if (r.pedacos.value(0).startsWith("354"))
        m_modoDados = true;
    for (int i = 0; i < r.pedacos.size(); ++i) {
        const QByteArray pedaco = r.pedacos.at(i);
        // Delayed pieces hold a QPointer, so a socket closed in the meantime is skipped. With
        // intervalo 100 and three pieces, writes happen at 0, 100 and 200 ms.
        QPointer<QSslSocket> s = m_socket;
        if (i == 0 || r.intervalo == 0) {
            s->write(pedaco);
            s->flush();
        } else {
            QTimer::singleShot(r.intervalo * i, this, [s, pedaco] {
                if (s) {
                    s->write(pedaco);
                    s->flush();
                }
            });
        }
    }
}

void FalsoSmtp::ler()
{
    m_buffer += m_socket->readAll();
    for (;;) {
        if (m_modoDados) {
            // Everything the client wrote before its "\r\n.\r\n" terminator.
            const int fim = m_buffer.indexOf("\r\n.\r\n");
            if (fim < 0)
                return;
            m_dados = m_buffer.left(fim);
            // The 5 bytes of the terminator are dropped along with the message.
            m_buffer.remove(0, fim + 5);
            m_modoDados = false;
            m_fimDados = true;
            proxima();
            continue;
        }
        const int fim = m_buffer.indexOf("\r\n");
        if (fim < 0)
            return;
        m_comandos << m_buffer.left(fim);
        m_buffer.remove(0, fim + 2);
        // Each command line triggers exactly one reply; several lines in one read trigger one
        // reply each.
        proxima();
    }
}

void FalsoSmtp::fechar()
{
    if (m_socket)
        m_socket->disconnectFromHost();
}
