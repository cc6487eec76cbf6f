// A message taken from a broker queue, and the small types the AMQP classes share.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QMetaType>
#include <QVariant>
#include <QVariantHash>

// Arguments of a declare or bind: text, whole-number, real and true/false values.
typedef QVariantHash QAmqpTable;

class QAmqpMessage
{
public:
    // Publish properties the layer puts on the wire.
    enum Property {
        ContentType,
        ContentEncoding,
        DeliveryMode,
        Priority,
        CorrelationId,
        ReplyTo,
        Expiration,
        MessageId,
        Type,
        UserId,
        AppId
    };
    typedef QHash<Property, QVariant> PropertyHash;

    QAmqpMessage() = default;
    explicit QAmqpMessage(const QByteArray &payload) : m_payload(payload) { }

    QByteArray payload() const { return m_payload; }

private:
    QByteArray m_payload;
};

inline uint qHash(QAmqpMessage::Property p, uint seed = 0)
{
    return ::qHash(int(p), seed);
}

Q_DECLARE_METATYPE(QAmqpMessage)
