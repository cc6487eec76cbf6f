// Station command server: other stations ask this one to run its print queue ("print")
// or report dispatched orders ("entrega"). Each connection is served by its own thread,
// which only records the request; the main thread acts on it.
#pragma once

#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

class MyServer : public QTcpServer
{
    Q_OBJECT
public:
    // Connections served at once; more are refused until one ends.
    static int maxConexoes;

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
    // A command is a short text: a connection that sends more than this at once, or says
    // nothing for this long, is closed.
    static int maxBytes;
    static int tempoOciosoMs;
    // Dispatched-order numbers waiting for the background task: any peer may send them,
    // so the list is bounded and holds each number once.
    static int maxEntregas;

    explicit MyThread(qintptr descritor, QObject *parent = nullptr);

    // The reply to one received text; records the request before answering.
    static QByteArray tratarComando(const QByteArray &recebido);

signals:
    void error(QTcpSocket::SocketError socketerror);

public slots:
    void readyRead();
    void disconnected();

protected:
    void run() override;

private:
    QTcpSocket *socket = nullptr;
    qintptr socketDescriptor;
};
