// AMQP 0-9-1 client: one broker connection, served by a thread of its own; every signal
// of the client and of its exchanges and queues arrives in the thread that created it.
#pragma once

#include "messaging/amqp/qamqpmessage.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class QAmqpExchange;
class QAmqpQueue;
class QAmqpWorker;
struct QAmqpComando;
struct QAmqpEvento;

class QAmqpClient : public QObject
{
    Q_OBJECT
public:
    explicit QAmqpClient(QObject *parent = nullptr);
    // May be called at any moment, connecting included; it waits for the connection's
    // thread for a moment at most, then lets it end on its own.
    ~QAmqpClient() override;

    QString host() const { return m_host; }
    void setHost(const QString &host) { m_host = host; }
    QString virtualHost() const { return m_vhost; }
    void setVirtualHost(const QString &vhost) { m_vhost = vhost; }
    // 0 means the protocol's default port, 5672.
    quint16 port() const { return m_porta; }
    void setPort(quint16 port) { m_porta = port == 0 ? 5672 : port; }
    QString username() const { return m_usuario; }
    void setUsername(const QString &usuario) { m_usuario = usuario; }
    QString password() const { return m_senha; }
    void setPassword(const QString &senha) { m_senha = senha; }
    bool autoReconnect() const { return m_reconectar; }
    // Lost or failed connections are tried again, never sooner than 1 s apart (growing
    // to 10 s, or to the given time-out in ms when longer), and connected() comes again.
    void setAutoReconnect(bool value, int timeout = 0);

    bool isConnected() const { return m_conectado; }

    QAmqpExchange *createExchange(const QString &name = QString(), int channelNumber = -1);
    // A queue without a name: the broker names it when it is declared.
    QAmqpQueue *createQueue(int channelNumber = -1);
    // A queue of a given name (a durable one a peer reads later, say).
    QAmqpQueue *createQueue(const QString &name, int channelNumber = -1);

public slots:
    void connectToHost();
    void disconnectFromHost();

signals:
    void connected();
    void disconnected();

private:
    friend class QAmqpExchange;
    friend class QAmqpQueue;

    void enviar(QAmqpComando &c, quint64 sessaoObjeto);
    void tratarEvento(const QAmqpEvento &e);
    void pararWorker();
    int novoCanal(int pedido);
    quint64 registrar(QObject *obj);

    QString m_host;
    QString m_vhost = QStringLiteral("/");
    quint16 m_porta = 5672;
    QString m_usuario = QStringLiteral("guest");
    QString m_senha = QStringLiteral("guest");
    bool m_reconectar = false;
    int m_intervalo = 0;

    bool m_conectado = false;
    quint64 m_sessao = 0;
    int m_ultimoCanal = 0;
    quint64 m_ultimoObjeto = 0;
    QHash<quint64, QPointer<QObject>> m_objetos;
    std::shared_ptr<QAmqpWorker> m_worker;
};
