// Sends one e-mail (a text part and file attachments) over SMTP with TLS from the first
// byte and AUTH LOGIN. One object per mail: it is created on the heap, driven by the
// server's replies and deletes itself when the dialogue ends, well or badly.
#pragma once

#include <QAbstractSocket>
#include <QObject>
#include <QString>
#include <QStringList>

class QSslSocket;
class QTimer;

class Smtp : public QObject
{
    Q_OBJECT
public:
    Smtp(const QString &user, const QString &pass, const QString &host, int port = 465, int timeout = 30000);
    ~Smtp() override;

    void sendMail(const QString &from, const QString &to, const QString &subject, const QString &body,
                  const QStringList &files = QStringList());

    // The DATA bytes for a mail: CRLF line ends and dot-stuffing applied, without the
    // final "." line. Empty when an attachment exists but cannot be read.
    static QByteArray montaMensagem(const QString &from, const QString &to, const QString &subject, const QString &body,
                                    const QStringList &files, bool *ok = nullptr);

signals:
    // "Message sent" once the server took the message, "Failed to send message" otherwise.
    void status(const QString &texto);
    // A failure the user should read (a file that cannot be attached, an unexpected reply);
    // the window that sends shows it.
    void aviso(const QString &titulo, const QString &texto);

private slots:
    void stateChanged(QAbstractSocket::SocketState socketState);
    void errorReceived(QAbstractSocket::SocketError socketError);
    void disconnected();
    void connected();
    void readyRead();

private:
    enum Estado {
        Tls = 1,
        Auth = 2,
        User = 3,
        Pass = 4,
        Rcpt = 5,
        Mail = 6,
        Data = 7,
        Init = 8,
        Body = 9,
        Quit = 10,
        Close = 11
    };

    void processaResposta(const QString &codigo);
    void escreve(const QByteArray &bytes);
    void falhou();
    void encerra();

    QString user;
    QString pass;
    QString host;
    int port;
    int timeout;
    QString from;
    QString rcpt;
    QByteArray message;
    QString response;
    int state = 0;
    QSslSocket *socket;
    QTimer *limite;         // a silent server must not keep the object alive
    bool concluido = false; // status already emitted
    bool encerrando = false;
};
