// The private RabbitMQ node that the test script starts (ZQ_AMQP_* in the environment),
// its command-line tools, and nodes of a test's own for tests that stop the broker.
#pragma once

#include "messaging/amqp/qamqpclient.h"
#include "messaging/amqp/qamqpexchange.h"
#include "messaging/amqp/qamqpqueue.h"

#include <QCoreApplication>
#include <QString>
#include <QThread>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class BrokerTeste
{
public:
    // False when the environment names no broker (the tests then skip).
    static bool disponivel();
    static QString host();
    static quint16 porta();

    // rabbitmqctl against a node folder (default: the shared node); its output lines
    // (tab-separated columns, no headers). Empty on failure, with a warning.
    static QStringList rabbitmqctl(const QStringList &args, const QString &pastaNo = QString());
    static bool rabbitmqctl(const QStringList &args, const QString &pastaNo, QStringList *saida);
    // amqp-publish of the Debian tools: a peer that is not this program's layer. An empty
    // vhost is the node's default one ("/").
    static bool publicarExterno(const QString &exchange, const QString &texto, quint16 porta = 0,
                                const QString &vhost = QString());

    // A virtual host of this test process's own on the shared node, made on first use (the
    // guest account may use it). Tests that listen on the fan-out "logs" use it, so what
    // other tests publish there at the same time never reaches them. Empty on failure.
    static QString vhostProprio();

    // Runs the event loop until cond() holds or ms pass; returns cond().
    static bool aguardar(const std::function<bool()> &cond, int ms);

    // A node of the test's own, from the same script the test run uses.
    class NoPrivado
    {
    public:
        NoPrivado();
        ~NoPrivado();
        bool iniciar(); // waits until the port answers; the port stays the same on restart
        void parar();
        quint16 porta() const { return m_porta; }
        QString pasta() const;

    private:
        std::unique_ptr<QTemporaryDir> m_dir;
        quint16 m_porta = 0;
        bool m_rodando = false;
    };
};

// The declare, bind and consume chain, run again at every connected(): a fan-out
// exchange, a broker-named exclusive queue bound with its own name, consumed without acks.
struct CadeiaTeste : QObject
{
    QAmqpClient *cliente;
    QString exchange;
    QList<QAmqpQueue *> filas; // one per connection
    int prontas = 0;           // chains that reached consume
    QStringList recebidas;
    bool foraDaThread = false; // a signal seen outside the GUI thread

    CadeiaTeste(QAmqpClient *c, const QString &ex) : cliente(c), exchange(ex)
    {
        connect(c, &QAmqpClient::connected, this, &CadeiaTeste::conectou);
    }
    void marcarThread()
    {
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            foraDaThread = true;
    }
    void conectou()
    {
        marcarThread();
        QAmqpExchange *ex = cliente->createExchange(exchange);
        connect(ex, &QAmqpExchange::declared, this, [this] {
            marcarThread();
            QAmqpQueue *q = cliente->createQueue();
            filas.append(q);
            connect(q, &QAmqpQueue::declared, this, [this, q] {
                marcarThread();
                q->bind(exchange, q->name());
            });
            connect(q, &QAmqpQueue::bound, this, [this, q] {
                marcarThread();
                if (q->consume(QAmqpQueue::coNoAck))
                    ++prontas;
            });
            connect(q, &QAmqpQueue::messageReceived, this, [this, q] {
                marcarThread();
                recebidas.append(QString::fromUtf8(q->dequeue().payload()));
            });
            q->declare(QAmqpQueue::Exclusive);
        });
        ex->declare(QAmqpExchange::FanOut);
    }
};
