/*
 * Runs one broker connection through a QAmqpWorker that connectToHost creates and that
 * disconnectFromHost or the destructor stops. Exchanges and queues made here get a channel and a
 * registry id, and send their commands through enviar, tagged with the session current when they
 * were made. The worker reports back through tratarEvento: connect and disconnect events change
 * this client's state, and every other event is passed to the registered object with its id.
 */
#include "messaging/amqp/qamqpclient.h"

#include "core/registro.h"
#include "messaging/amqp/qamqpexchange.h"
#include "messaging/amqp/qamqpqueue.h"
#include "messaging/amqp/qamqpworker.h"

#include <QDebug>

namespace {
// How long the GUI thread waits for a connection's thread to close politely.
constexpr int ESPERA_PARADA_MS = 300;
} // namespace

QAmqpClient::QAmqpClient(QObject *parent) : QObject(parent) { }

QAmqpClient::~QAmqpClient()
{
    pararWorker();
}

void QAmqpClient::setAutoReconnect(bool value, int timeout)
{
    m_reconectar = value;
    m_intervalo = qMax(0, timeout);
}

void QAmqpClient::connectToHost()
{
    // A second call while a worker is still alive, whether connected or still trying, does
    // nothing.
    if (m_worker && !m_worker->terminado())
        return; // already connected or trying
    if (m_host.isEmpty()) {
        qCDebug(lcMessaging) << "QAmqpClient: sem host, nada a conectar";
        return;
    }
    QAmqpParametros p;
    p.host = m_host.toUtf8();
    p.vhost = m_vhost.toUtf8();
    p.porta = m_porta;
    p.usuario = m_usuario.toUtf8();
    p.senha = m_senha.toUtf8();
    p.reconectar = m_reconectar;
    p.intervaloMs = m_intervalo;
    // The settings are copied into the parameters as UTF-8 when the worker is made, so later
    // setters only affect the next connection.
    m_worker = std::make_shared<QAmqpWorker>(p, this, [this](const QAmqpEvento &e) { tratarEvento(e); });
    QAmqpWorker::iniciar(m_worker);
}

void QAmqpClient::disconnectFromHost()
{
    pararWorker();
    if (m_conectado) {
        m_conectado = false;
        emit disconnected();
    }
}

void QAmqpClient::pararWorker()
{
    if (!m_worker)
        return;
    // parar waits at most ESPERA_PARADA_MS; if the worker has not finished by then, the client
    // still drops its reference and goes on.
    if (!m_worker->parar(ESPERA_PARADA_MS))
        qCDebug(lcMessaging) << "QAmqpClient: a conexão com" << m_host << "termina em segundo plano";
    m_worker.reset();
}

int QAmqpClient::novoCanal(int pedido)
{
    // A positive channel the caller asks for is used as given, even if it was already handed out.
    if (pedido > 0)
        return pedido;
    // One channel per exchange or queue, so a failure closes only that one.
    if (++m_ultimoCanal > 65535)
        m_ultimoCanal = 1;
    return m_ultimoCanal;
}

quint64 QAmqpClient::registrar(QObject *obj)
{
    const quint64 id = ++m_ultimoObjeto;
    m_objetos.insert(id, obj);
    return id;
}

QAmqpExchange *QAmqpClient::createExchange(const QString &name, int channelNumber)
{
    auto *e = new QAmqpExchange(name, novoCanal(channelNumber), m_sessao, this);
    e->m_id = registrar(e);
    return e;
}

QAmqpQueue *QAmqpClient::createQueue(int channelNumber)
{
    return createQueue(QString(), channelNumber);
}

QAmqpQueue *QAmqpClient::createQueue(const QString &name, int channelNumber)
{
    auto *q = new QAmqpQueue(novoCanal(channelNumber), m_sessao, this);
    q->m_nome = name;
    q->m_id = registrar(q);
    return q;
}

void QAmqpClient::enviar(QAmqpComando &c, quint64 sessaoObjeto)
{
    // Commands sent while disconnected are dropped, not kept for later.
    if (!m_worker || !m_conectado) {
        qCWarning(lcMessaging) << "QAmqpClient: não conectado; comando ignorado";
        return;
    }
    // An object made before the first connection belongs to the current one.
    c.sessao = sessaoObjeto ? sessaoObjeto : m_sessao;
    m_worker->enviar(c);
}

void QAmqpClient::tratarEvento(const QAmqpEvento &e)
{
    switch (e.tipo) {
    case QAmqpEvento::Conectado:
        m_sessao = e.sessao;
        m_conectado = true;
        emit connected();
        return;
    case QAmqpEvento::Desconectado:
        // A disconnect from an older session is ignored, so a worker that is still ending cannot
        // mark a newer connection as lost.
        if (e.sessao == m_sessao && m_conectado) {
            m_conectado = false;
            emit disconnected();
        }
        return;
    default:
        break;
    }
    // value() returns null both for unknown ids and for objects already destroyed, since QPointer
    // clears itself; the entry is removed in either case.
    QObject *obj = m_objetos.value(e.objeto);
    if (!obj) {
        m_objetos.remove(e.objeto);
        return;
    }
    // Only one cast can succeed, so an event of the other kind is ignored.
    auto *ex = qobject_cast<QAmqpExchange *>(obj);
    auto *q = qobject_cast<QAmqpQueue *>(obj);
    switch (e.tipo) {
    case QAmqpEvento::ExchangeDeclarada:
        if (ex) {
            ex->m_declarada = true;
            emit ex->declared();
        }
        break;
    case QAmqpEvento::Confirmada:
        if (ex)
            emit ex->published();
        break;
    case QAmqpEvento::NaoEntregue:
        if (ex)
            emit ex->notDelivered();
        break;
    case QAmqpEvento::FilaDeclarada:
        if (q) {
            // The broker's name replaces the requested one, which gives an unnamed queue its name.
            q->m_nome = QString::fromUtf8(e.texto);
            q->m_declarada = true;
            emit q->declared();
        }
        break;
    case QAmqpEvento::Ligada:
        if (q)
            emit q->bound();
        break;
    case QAmqpEvento::Consumindo:
        break;
    case QAmqpEvento::Mensagem:
        if (q) {
            q->enqueue(e.mensagem);
            emit q->messageReceived();
        }
        break;
    default:
        break;
    }
}
