// Station command server: other stations ask this one to run its print queue ("print")
// or report dispatched orders ("entrega"). It listens only at the station the store's
// settings give a port (servidores), and obeys only commands signed with the shop's
// secret (core/comandoestacao.h); anything else is closed unanswered and logged with the
// peer's address. Each connection is served by its own thread, which only records the
// request; the main thread acts on it.
#pragma once

#include <QByteArray>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

class QTimer;

class MyServer : public QTcpServer
{
    Q_OBJECT
public:
    // Connections served at once, and of them from one peer address: a peer that opens
    // more is refused until one of its own ends, so it never takes the others' slots.
    static int maxConexoes;
    static int maxPorPar;

    explicit MyServer(QObject *parent = nullptr);
    ~MyServer() override;
    bool startServer();

protected:
    void incomingConnection(qintptr socketDescriptor) override;
};

class MyThread : public QThread
{
    Q_OBJECT
public:
    // A command is a short text: a connection that sends more than this at once is closed.
    static int maxBytes;
    // A connection that completes no command for this long is closed, and none stays open
    // longer than its deadline, however it trickles its bytes.
    static int tempoOciosoMs;
    static int prazoConexaoMs;
    // The protocol has no terminator: a command ends with a line end, when the peer closes
    // its side, or when nothing more arrives for this long after its last byte (a peer's
    // write reaches us in one piece or in pieces a few milliseconds apart).
    static int fimComandoMs;
    // Dispatched-order numbers waiting for the background task: any peer may send them,
    // so the list is bounded and holds each number once.
    static int maxEntregas;

    explicit MyThread(qintptr descritor, const QString &par, QObject *parent = nullptr);

    // The peer's address, as the server counts its connections.
    QString par() const { return m_par; }

    // The reply to one command (its signature already checked); records the request before
    // answering.
    static QByteArray tratarComando(const QByteArray &recebido);

signals:
    void error(QTcpSocket::SocketError socketerror);

public slots:
    void readyRead();
    void disconnected();

protected:
    void run() override;

private:
    // Answers each complete command held; with `tudo`, what is left is one command too.
    void tratarRecebidos(bool tudo);

    QTcpSocket *socket = nullptr;
    qintptr socketDescriptor;
    QString m_par;
    QByteArray m_recebido;
    QTimer *m_fimComando = nullptr;
    QTimer *m_ocioso = nullptr;
};
