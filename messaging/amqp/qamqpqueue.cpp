/*
 * Builds declare, bind and consume commands for a queue and hands them to the client with the
 * queue's id, channel and session. Each command sends the current m_nome, which stays empty for an
 * unnamed queue until the declare event fills it in.
 */
#include "messaging/amqp/qamqpqueue.h"

#include "messaging/amqp/qamqpclient.h"
#include "messaging/amqp/qamqpexchange.h"
#include "messaging/amqp/qamqpworker.h"

QAmqpQueue::QAmqpQueue(int canal, quint64 sessao, QAmqpClient *cliente)
    : QObject(cliente), m_cliente(cliente), m_canal(canal), m_sessao(sessao)
{
}

void QAmqpQueue::declare(int options, const QAmqpTable &args)
{
    QAmqpComando c;
    c.tipo = QAmqpComando::DeclararFila;
    c.objeto = m_id;
    c.canal = m_canal;
    c.nome = m_nome.toUtf8();
    c.opcoes = options;
    c.argumentos = args;
    m_cliente->enviar(c, m_sessao);
}

void QAmqpQueue::bind(const QString &exchangeName, const QString &key)
{
    QAmqpComando c;
    c.tipo = QAmqpComando::Ligar;
    c.objeto = m_id;
    c.canal = m_canal;
    // Uses the current name, so an unnamed queue must be bound after declared() to carry the
    // broker's name.
    c.nome = m_nome.toUtf8();
    c.exchange = exchangeName.toUtf8();
    c.chave = key.toUtf8();
    m_cliente->enviar(c, m_sessao);
}

void QAmqpQueue::bind(QAmqpExchange *exchange, const QString &key)
{
    if (exchange)
        bind(exchange->name(), key);
}

bool QAmqpQueue::consume(int options)
{
    // m_consumindo is set once a consume command is sent and is never cleared here, so each later
    // call returns false.
    if (!m_declarada || m_consumindo || !m_cliente->isConnected())
        return false;
    QAmqpComando c;
    c.tipo = QAmqpComando::Consumir;
    c.objeto = m_id;
    c.canal = m_canal;
    c.nome = m_nome.toUtf8();
    c.opcoes = options;
    m_cliente->enviar(c, m_sessao);
    m_consumindo = true;
    return true;
}
