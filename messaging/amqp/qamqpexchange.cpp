/*
 * Builds declare and publish commands for an exchange and hands them to the client. Each command
 * carries the exchange's registry id, its channel and the session it was made under. The results
 * come back as signals on this object.
 */
#include "messaging/amqp/qamqpexchange.h"

#include "messaging/amqp/qamqpclient.h"
#include "messaging/amqp/qamqpworker.h"

QAmqpExchange::QAmqpExchange(const QString &nome, int canal, quint64 sessao, QAmqpClient *cliente)
    : QObject(cliente), m_cliente(cliente), m_nome(nome), m_canal(canal), m_sessao(sessao)
{
}

void QAmqpExchange::declare(ExchangeType type, ExchangeOptions options, const QAmqpTable &args)
{
    // Indexed by ExchangeType: the table's order must match the enum's, Direct first and Headers
    // last.
    static const char *const tipos[] = {"direct", "fanout", "topic", "headers"};
    QAmqpComando c;
    c.tipo = QAmqpComando::DeclararExchange;
    c.objeto = m_id;
    c.canal = m_canal;
    c.nome = m_nome.toUtf8();
    c.tipoExchange = tipos[type];
    c.opcoes = int(options);
    c.argumentos = args;
    m_cliente->enviar(c, m_sessao);
}

void QAmqpExchange::publish(const QString &message, const QString &routingKey,
                            const QAmqpMessage::PropertyHash &properties, int publishOptions)
{
    QAmqpComando c;
    c.tipo = QAmqpComando::Publicar;
    c.objeto = m_id;
    c.canal = m_canal;
    // A publication names the exchange in the exchange field, not in the name field a declare
    // uses.
    c.exchange = m_nome.toUtf8();
    c.chave = routingKey.toUtf8();
    c.corpo = message.toUtf8();
    c.opcoes = publishOptions;
    c.propriedades = properties;
    m_cliente->enviar(c, m_sessao);
}
