// An exchange on a client's channel. Declares and publishes; publications are confirmed
// by the broker: published() tells the sender that one was taken, notDelivered() that the
// broker refused one or, published with poMandatory, found no queue to route it to.
#pragma once

#include "messaging/amqp/qamqpmessage.h"

#include <QObject>
#include <QString>

class QAmqpClient;

class QAmqpExchange : public QObject
{
    Q_OBJECT
public:
    enum ExchangeType { Direct, FanOut, Topic, Headers };
    enum ExchangeOption {
        NoOptions = 0x0,
        Passive = 0x01,
        Durable = 0x02,
        AutoDelete = 0x04,
        Internal = 0x08,
        NoWait = 0x10
    };
    Q_DECLARE_FLAGS(ExchangeOptions, ExchangeOption)
    enum PublishOption { poNoOptions = 0x0, poMandatory = 0x01, poImmediate = 0x02 };

    QString name() const { return m_nome; }
    int channelNumber() const { return m_canal; }
    bool isDeclared() const { return m_declarada; }

    void declare(ExchangeType type = Direct, ExchangeOptions options = NoOptions,
                 const QAmqpTable &args = QAmqpTable());
    // The text goes as UTF-8 with content type "text/plain" unless the properties say else.
    void publish(const QString &message, const QString &routingKey,
                 const QAmqpMessage::PropertyHash &properties = QAmqpMessage::PropertyHash(),
                 int publishOptions = poNoOptions);

signals:
    void declared();
    void published();    // one per message the broker has taken
    void notDelivered(); // one per message it refused, or returned unroutable (poMandatory)

private:
    friend class QAmqpClient;
    QAmqpExchange(const QString &nome, int canal, quint64 sessao, QAmqpClient *cliente);

    QAmqpClient *m_cliente;
    QString m_nome;
    int m_canal;
    quint64 m_id = 0;
    quint64 m_sessao;
    bool m_declarada = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(QAmqpExchange::ExchangeOptions)
