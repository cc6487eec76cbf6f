// A queue on a client's channel; received messages wait in it, oldest first, and each
// arrival is announced by messageReceived().
#pragma once

#include "messaging/amqp/qamqpmessage.h"

#include <QObject>
#include <QQueue>
#include <QString>

class QAmqpClient;
class QAmqpExchange;

class QAmqpQueue : public QObject, public QQueue<QAmqpMessage>
{
    Q_OBJECT
public:
    enum QueueOption {
        NoOptions = 0x0,
        Passive = 0x01,
        Durable = 0x02,
        Exclusive = 0x04,
        AutoDelete = 0x08,
        NoWait = 0x10
    };
    enum ConsumeOption { coNoLocal = 0x01, coNoAck = 0x02, coExclusive = 0x04, coNoWait = 0x08 };

    // The broker's name for it once declared.
    QString name() const { return m_nome; }
    int channelNumber() const { return m_canal; }
    bool isDeclared() const { return m_declarada; }
    bool isConsuming() const { return m_consumindo; }

    void declare(int options = Durable | AutoDelete, const QAmqpTable &args = QAmqpTable());
    void bind(const QString &exchangeName, const QString &key);
    void bind(QAmqpExchange *exchange, const QString &key);
    // False when the queue is not declared yet or already consuming.
    bool consume(int options = NoOptions);

signals:
    void declared();
    void bound();
    void messageReceived();

private:
    friend class QAmqpClient;
    QAmqpQueue(int canal, quint64 sessao, QAmqpClient *cliente);

    QAmqpClient *m_cliente;
    QString m_nome;
    int m_canal;
    quint64 m_id = 0;
    quint64 m_sessao;
    bool m_declarada = false;
    bool m_consumindo = false;
};
