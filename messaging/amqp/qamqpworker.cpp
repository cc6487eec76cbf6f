/*
 * Runs one client's AMQP broker connection on a detached thread of its own. The client queues
 * commands with enviar; the thread connects and logs in, then serves commands and incoming frames
 * in a poll loop, and posts events back to the client's thread through a queued call. The command
 * queue, the stop flag, the target object, the socket descriptor and the end flag are shared
 * between the threads and guarded by one mutex. An eventfd wakes the thread when a command or a
 * stop arrives. When reconnection is enabled, executar retries with a doubling back-off; each
 * connection gets a new session number, and commands stamped with another session are dropped.
 */
#include "messaging/amqp/qamqpworker.h"

#include "core/registro.h"

#include <QDebug>
#include <QMetaObject>

#include <amqp.h>
#include <amqp_tcp_socket.h>

#include <atomic>
#include <map>
#include <set>
#include <thread>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Connection numbers are unique in the process, so a command of an old connection can
// never be taken for one of the new.
std::atomic<quint64> g_ultimaSessao{0};

// Heartbeat interval in seconds asked for at login.
constexpr int HEARTBEAT_S = 30;
// Seconds the non-blocking TCP open may take before it fails.
constexpr int TEMPO_CONEXAO_S = 5;
// Seconds allowed for the login handshake and for each synchronous reply; a broker silent for
// longer makes that call fail.
constexpr int TEMPO_RESPOSTA_S = 10;
// RPC time-out for the polite close in fechar, so a stop is not held up by a broker that does not
// answer.
constexpr int TEMPO_FECHAMENTO_S = 1;
// Upper bound of servir's poll wait, so lerEntrada runs about once a second even when nothing
// arrives.
constexpr int CICLO_MS = 1000;

// Wraps a QByteArray's data without copying: the result points into b and stays valid only while b
// is alive and unchanged.
amqp_bytes_t bytes(const QByteArray &b)
{
    amqp_bytes_t r;
    r.len = size_t(b.size());
    r.bytes = const_cast<char *>(b.constData());
    return r;
}

// Copies a library buffer into an owned QByteArray, so the result outlives the envelope, message
// or frame that is destroyed right after.
QByteArray paraQByteArray(amqp_bytes_t b)
{
    return QByteArray(static_cast<const char *>(b.bytes), int(b.len));
}

// An amqp_table_t over a QAmqpTable; the keys and texts live as long as this object.
class Tabela
{
public:
    // Builds one entry per item of t. Booleans stay booleans, every integer type becomes a signed
    // 64-bit field, doubles become 64-bit floats, and any other type is sent as its UTF-8 text.
    explicit Tabela(const QAmqpTable &t)
    {
        m_entradas.reserve(size_t(t.size()));
        for (auto it = t.constBegin(); it != t.constEnd(); ++it) {
            // The key's UTF-8 bytes are kept in m_textos, so e.key points into memory owned by
            // this object.
            m_textos.push_back(it.key().toUtf8());
            amqp_table_entry_t e;
            e.key = bytes(m_textos.back());
            const QVariant &v = it.value();
            switch (v.userType()) {
            case QMetaType::Bool:
                e.value.kind = AMQP_FIELD_KIND_BOOLEAN;
                e.value.value.boolean = v.toBool();
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
                e.value.kind = AMQP_FIELD_KIND_I64;
                e.value.value.i64 = v.toLongLong();
                break;
            case QMetaType::Double:
                e.value.kind = AMQP_FIELD_KIND_F64;
                e.value.value.f64 = v.toDouble();
                break;
            default:
                // The text is stored beside the keys, so e.value also points into owned memory.
                m_textos.push_back(v.toString().toUtf8());
                e.value.kind = AMQP_FIELD_KIND_UTF8;
                e.value.value.bytes = bytes(m_textos.back());
                break;
            }
            m_entradas.push_back(e);
        }
        m_tabela.num_entries = int(m_entradas.size());
        // An empty table gets zero entries and a null pointer.
        m_tabela.entries = m_entradas.empty() ? nullptr : m_entradas.data();
    }
    // Returns a view that is valid only while this Tabela lives; this is why executarComando keeps
    // args until it returns.
    amqp_table_t tabela() const { return m_tabela; }

private:
    std::deque<QByteArray> m_textos; // deque: the bytes do not move as it grows
    std::vector<amqp_table_entry_t> m_entradas;
    amqp_table_t m_tabela;
};

// Turns a library reply into a log text. A library error gives the library's message; a connection
// or channel close from the broker gives its code and text, e.g. code 404 becomes "404 " followed
// by the reply text.
QString textoResposta(const amqp_rpc_reply_t &r)
{
    switch (r.reply_type) {
    case AMQP_RESPONSE_NORMAL:
        return QStringLiteral("ok");
    case AMQP_RESPONSE_NONE:
        return QStringLiteral("sem resposta");
    case AMQP_RESPONSE_LIBRARY_EXCEPTION:
        return QString::fromUtf8(amqp_error_string2(r.library_error));
    case AMQP_RESPONSE_SERVER_EXCEPTION:
        if (r.reply.id == AMQP_CONNECTION_CLOSE_METHOD) {
            auto *m = static_cast<amqp_connection_close_t *>(r.reply.decoded);
            return QStringLiteral("%1 %2").arg(m->reply_code).arg(QString::fromUtf8(paraQByteArray(m->reply_text)));
        }
        if (r.reply.id == AMQP_CHANNEL_CLOSE_METHOD) {
            auto *m = static_cast<amqp_channel_close_t *>(r.reply.decoded);
            return QStringLiteral("%1 %2").arg(m->reply_code).arg(QString::fromUtf8(paraQByteArray(m->reply_text)));
        }
        // Any other broker method is shown by its id in hexadecimal.
        return QStringLiteral("método %1").arg(r.reply.id, 0, 16);
    }
    return QString();
}

} // namespace

// Per-connection state: created by conectar, deleted by fechar, and used only on the worker
// thread, so it needs no lock.
struct QAmqpWorker::Conexao
{
    amqp_connection_state_t estado = nullptr;
    // Process-wide number from g_ultimaSessao; it is stamped on every event and compared with each
    // command's sessao.
    quint64 sessao = 0;
    std::set<int> canais;                      // channels open on this connection
    // Holds the next delivery tag the broker will give on a channel. It starts at 1 after
    // confirm.select and goes up by one per publish.
    std::map<int, quint64> proximaConfirmacao; // channels in confirm mode: next tag
    // A publication the broker has not confirmed yet: the exchange that sent it and, for a
    // mandatory one, what identifies it when the broker returns it unroutable.
    struct Pendente
    {
        // Id of the exchange object that published; it is put into the confirmation event.
        quint64 objeto = 0;
        QByteArray exchange, chave, corpo;
        // Set when a basic.return matched this publication, so its later ack is reported as
        // NaoEntregue.
        bool devolvida = false;
    };
    // Ordered by tag, so a multiple ack can walk from the lowest tag up and stop past the acked
    // one.
    std::map<int, std::map<quint64, Pendente>> pendentes; // channel -> tag -> publication
    // Filled when a consume succeeds, so each delivery reaches the queue object that asked for it.
    std::map<QByteArray, quint64> consumidores;           // consumer tag -> queue object
};

// The eventfd is non-blocking, so the drains in aguardar and servir never block.
QAmqpWorker::QAmqpWorker(const QAmqpParametros &p, QObject *alvo, Entrega entrega)
    : m_param(p), m_alvo(alvo), m_entrega(std::move(entrega))
{
    m_eventFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

QAmqpWorker::~QAmqpWorker()
{
    if (m_eventFd >= 0)
        ::close(m_eventFd);
}

void QAmqpWorker::iniciar(const std::shared_ptr<QAmqpWorker> &w)
{
    // The thread keeps the state alive; the client may let go of it at any moment.
    std::thread([w] { w->executar(); }).detach();
}

// Callable from any thread. Commands queued while no connection is up wait in m_comandos; the next
// servir either runs them or drops them by session.
void QAmqpWorker::enviar(const QAmqpComando &c)
{
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_comandos.push_back(c);
    }
    acordar();
}

// m_alvo is cleared first, so postar drops every event from here on, even if the thread keeps
// running. The wait is split in two: e.g. esperaMs 900 waits up to 600 ms for the polite close,
// then shuts the socket down and waits up to 300 ms more.
bool QAmqpWorker::parar(int esperaMs)
{
    std::unique_lock<std::mutex> l(m_mutex);
    m_alvo = nullptr;
    m_parar = true;
    acordar();
    const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(esperaMs);
    // First a polite close; if the thread sits in a blocking call (a login the broker
    // never answers), breaking its socket ends that call at once.
    if (m_fim.wait_until(l, limite - std::chrono::milliseconds(esperaMs / 3), [this] { return m_terminado; }))
        return true;
    // m_sockFd is -1 while no socket is open (before conectar and after fechar), so there is
    // nothing to break.
    if (m_sockFd >= 0)
        ::shutdown(m_sockFd, SHUT_RDWR);
    // False leaves the thread running detached; it still holds its own shared pointer.
    return m_fim.wait_until(l, limite, [this] { return m_terminado; });
}

bool QAmqpWorker::terminado() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_terminado;
}

// Adds 1 to the eventfd counter. Several wake-ups before a read collapse into one, and a failed
// write is ignored because any nonzero counter already wakes the poll.
void QAmqpWorker::acordar()
{
    if (m_eventFd >= 0) {
        const quint64 um = 1;
        ssize_t n = ::write(m_eventFd, &um, sizeof um);
        (void)n;
    }
}

bool QAmqpWorker::deveParar() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_parar;
}

// Sleeps up to ms. Each eventfd signal ends the poll early only so the stop flag is checked again;
// a command signal just resumes the wait.
bool QAmqpWorker::aguardar(int ms)
{
    const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!deveParar()) {
        const auto falta =
            std::chrono::duration_cast<std::chrono::milliseconds>(limite - std::chrono::steady_clock::now()).count();
        if (falta <= 0)
            return true;
        pollfd p{m_eventFd, POLLIN, 0};
        if (::poll(&p, 1, int(falta)) > 0) {
            // The counter is drained; otherwise poll would return at once on every turn.
            quint64 v;
            ssize_t n = ::read(m_eventFd, &v, sizeof v);
            (void)n;
        }
    }
    return false;
}

// Runs on the worker thread. The lock is held across the check and the queueing, so parar cannot
// clear m_alvo between them.
void QAmqpWorker::postar(const QAmqpEvento &e)
{
    std::lock_guard<std::mutex> l(m_mutex);
    if (!m_alvo)
        return;
    // Queued to the client's thread; a client deleted meanwhile drops the call with it.
    Entrega entrega = m_entrega;
    QMetaObject::invokeMethod(
        m_alvo, [entrega, e] { entrega(e); }, Qt::QueuedConnection);
}

// Thread body. The first try connects at once; later tries happen only when reconectar is set and
// first wait espera. That wait doubles up to esperaMaxima and resets after a success: with
// intervaloMs 0 the waits are 1, 2, 4, 8, 10, 10 s. A failed try posts no event.
void QAmqpWorker::executar()
{
    int espera = qMax(ESPERA_MINIMA_MS, m_param.intervaloMs);
    const int esperaMaxima = qMax(ESPERA_MAXIMA_MS, m_param.intervaloMs);
    bool primeira = true;
    while (!deveParar()) {
        if (!primeira) {
            // aguardar returns false on a stop, which ends the loop just as a disabled reconnect
            // does.
            if (!m_param.reconectar || !aguardar(espera))
                break;
            espera = qMin(espera * 2, esperaMaxima);
        }
        primeira = false;
        Conexao *c = conectar();
        if (!c)
            continue;
        espera = qMax(ESPERA_MINIMA_MS, m_param.intervaloMs);
        QAmqpEvento ev;
        ev.tipo = QAmqpEvento::Conectado;
        ev.sessao = c->sessao;
        postar(ev);
        const Resultado r = servir(*c);
        // servir returns Ok only on a stop, so only a stop gets the orderly connection.close; a
        // lost connection is only destroyed.
        fechar(c, r != Perdida);
        // ev is reused, so Desconectado carries the same session number as Conectado.
        ev.tipo = QAmqpEvento::Desconectado;
        postar(ev);
    }
    // Set under the lock and signalled, so the wait in parar wakes.
    std::lock_guard<std::mutex> l(m_mutex);
    m_terminado = true;
    m_fim.notify_all();
}

// Opens TCP, publishes the socket for parar, then logs in. On any failure it returns null after
// destroying the library state.
QAmqpWorker::Conexao *QAmqpWorker::conectar()
{
    amqp_connection_state_t estado = amqp_new_connection();
    amqp_socket_t *sock = amqp_tcp_socket_new(estado);
    if (!sock) {
        amqp_destroy_connection(estado);
        return nullptr;
    }
    timeval tv{TEMPO_CONEXAO_S, 0};
    const int st = amqp_socket_open_noblock(sock, m_param.host.constData(), m_param.porta, &tv);
    if (st != AMQP_STATUS_OK) {
        qCWarning(lcMessaging) << "QAmqpClient" << m_param.host << m_param.porta
                               << "conexão falhou:" << amqp_error_string2(st);
        amqp_destroy_connection(estado);
        return nullptr;
    }
    {
        // If a stop came during the open, the socket is shut down at once, so the login that
        // follows fails instead of waiting on the broker.
        std::lock_guard<std::mutex> l(m_mutex);
        m_sockFd = amqp_get_sockfd(estado);
        if (m_parar)
            ::shutdown(m_sockFd, SHUT_RDWR);
    }
    timeval rpc{TEMPO_RESPOSTA_S, 0};
    amqp_set_handshake_timeout(estado, &rpc);
    amqp_set_rpc_timeout(estado, &rpc);
    const QByteArray vhost = m_param.vhost.isEmpty() ? QByteArray("/") : m_param.vhost;
    // Channel max 0, the default frame size, HEARTBEAT_S and PLAIN authentication; this call
    // blocks up to TEMPO_RESPOSTA_S.
    const amqp_rpc_reply_t r = amqp_login(estado, vhost.constData(), 0, AMQP_DEFAULT_FRAME_SIZE, HEARTBEAT_S,
                                          AMQP_SASL_METHOD_PLAIN, m_param.usuario.constData(),
                                          m_param.senha.constData());
    if (r.reply_type != AMQP_RESPONSE_NORMAL) {
        qCWarning(lcMessaging) << "QAmqpClient" << m_param.host << m_param.porta << "login falhou:" << textoResposta(r);
        // The failed state goes through fechar unordered, which also resets m_sockFd; no session
        // number is taken for it.
        auto *falha = new Conexao;
        falha->estado = estado;
        fechar(falha, false);
        return nullptr;
    }
    auto *c = new Conexao;
    c->estado = estado;
    // Pre-increment, so the first session is 1 and 0 never names a connection.
    c->sessao = ++g_ultimaSessao;
    return c;
}

// Destroys the library state and deletes c. With ordenado, the broker is first sent
// connection.close. m_sockFd is reset under the lock before the destroy, so parar never shuts down
// a descriptor the library has closed.
void QAmqpWorker::fechar(Conexao *c, bool ordenado)
{
    if (ordenado) {
        // The broker is told; it must not hold the stop for long.
        timeval curto{TEMPO_FECHAMENTO_S, 0};
        amqp_set_rpc_timeout(c->estado, &curto);
        amqp_connection_close(c->estado, AMQP_REPLY_SUCCESS);
    }
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_sockFd = -1;
    }
    amqp_destroy_connection(c->estado);
    delete c;
}

// Serves one connection until a stop (Ok) or a loss (Perdida); a FalhaCanal from a command keeps
// the connection going. Each turn runs the queued commands, then the frames the library already
// buffered, then polls the socket and the eventfd for at most CICLO_MS.
QAmqpWorker::Resultado QAmqpWorker::servir(Conexao &c)
{
    const int fd = amqp_get_sockfd(c.estado);
    for (;;) {
        // Commands of this connection, in the order the GUI side sent them.
        for (;;) {
            QAmqpComando cmd;
            {
                std::lock_guard<std::mutex> l(m_mutex);
                // Checked before each command, so a stop is obeyed between commands rather than
                // after a long queue.
                if (m_parar)
                    return Ok;
                if (m_comandos.empty())
                    break;
                // The command is copied out and run after the lock is released, so enviar is not
                // blocked by a broker call.
                cmd = m_comandos.front();
                m_comandos.pop_front();
            }
            // After a reconnect from session 3 to 4, for example, a command stamped 3 belongs to
            // the gone connection and is dropped.
            if (cmd.sessao != c.sessao) {
                qCDebug(lcMessaging) << "QAmqpClient: comando de uma conexão anterior descartado";
                continue;
            }
            if (executarComando(c, cmd) == Perdida)
                return Perdida;
        }
        // Frames the library already holds (read while it waited for an answer).
        while (amqp_frames_enqueued(c.estado) || amqp_data_in_buffer(c.estado)) {
            if (lerEntrada(c) == Perdida)
                return Perdida;
        }
        pollfd p[2] = {{fd, POLLIN, 0}, {m_eventFd, POLLIN, 0}};
        const int n = ::poll(p, 2, CICLO_MS);
        // The eventfd is drained; the wake-up only serves to reach the command loop on the next
        // turn.
        if (n > 0 && (p[1].revents & POLLIN)) {
            quint64 v;
            ssize_t lidos = ::read(m_eventFd, &v, sizeof v);
            (void)lidos;
        }
        // Also on the time-out: the library sends and checks heartbeats there.
        if (n == 0 || (p[0].revents & (POLLIN | POLLERR | POLLHUP))) {
            if (lerEntrada(c) == Perdida)
                return Perdida;
        }
    }
}

// Reads at most one thing without waiting. A delivery becomes a Mensagem event, a time-out means
// nothing was pending, and another frame goes to tratarQuadro; any other error ends the
// connection.
QAmqpWorker::Resultado QAmqpWorker::lerEntrada(Conexao &c)
{
    // Frees library buffers from earlier reads; the previous envelope has already been copied and
    // destroyed.
    amqp_maybe_release_buffers(c.estado);
    amqp_envelope_t env;
    timeval zero{0, 0};
    // The zero time-out makes this return AMQP_STATUS_TIMEOUT at once when nothing is pending.
    const amqp_rpc_reply_t r = amqp_consume_message(c.estado, &env, &zero, 0);
    if (r.reply_type == AMQP_RESPONSE_NORMAL) {
        QAmqpEvento ev;
        ev.tipo = QAmqpEvento::Mensagem;
        ev.sessao = c.sessao;
        // A delivery whose consumer tag is not in consumidores is posted with objeto 0.
        ev.objeto = c.consumidores.count(paraQByteArray(env.consumer_tag))
            ? c.consumidores[paraQByteArray(env.consumer_tag)]
            : 0;
        // Only the body is carried into the event.
        ev.mensagem = QAmqpMessage(paraQByteArray(env.message.body));
        amqp_destroy_envelope(&env);
        postar(ev);
        return Ok;
    }
    if (r.reply_type == AMQP_RESPONSE_LIBRARY_EXCEPTION) {
        if (r.library_error == AMQP_STATUS_TIMEOUT)
            return Ok;
        if (r.library_error == AMQP_STATUS_UNEXPECTED_STATE) {
            // Not a delivery: an acknowledgement, a returned message or a close.
            amqp_frame_t quadro;
            // The waiting frame is read here, because consume_message leaves a frame that is not a
            // delivery to the caller.
            if (amqp_simple_wait_frame(c.estado, &quadro) != AMQP_STATUS_OK)
                return Perdida;
            return tratarQuadro(c, &quadro);
        }
    }
    qCDebug(lcMessaging) << "QAmqpClient" << m_param.host << m_param.porta << "conexão perdida:" << textoResposta(r);
    return Perdida;
}

QAmqpWorker::Resultado QAmqpWorker::tratarQuadro(Conexao &c, const void *q)
{
    const auto *quadro = static_cast<const amqp_frame_t *>(q);
    // Non-method frames are ignored.
    if (quadro->frame_type != AMQP_FRAME_METHOD)
        return Ok;
    const int canal = quadro->channel;
    switch (quadro->payload.method.id) {
    case AMQP_BASIC_ACK_METHOD:
    case AMQP_BASIC_NACK_METHOD: {
        quint64 tag;
        bool varios;
        const bool aceito = quadro->payload.method.id == AMQP_BASIC_ACK_METHOD;
        if (aceito) {
            auto *m = static_cast<amqp_basic_ack_t *>(quadro->payload.method.decoded);
            tag = m->delivery_tag;
            varios = m->multiple;
        } else {
            auto *m = static_cast<amqp_basic_nack_t *>(quadro->payload.method.decoded);
            tag = m->delivery_tag;
            varios = m->multiple;
        }
        // With multiple set, every pending tag up to and including tag is settled; otherwise only
        // that one. E.g. with tags 3, 4 and 5 pending, ack 4 multiple settles 3 and 4, and without
        // multiple only 4; the ordered walk stops at 5.
        auto &pend = c.pendentes[canal];
        for (auto it = pend.begin(); it != pend.end() && it->first <= tag;) {
            if (it->first == tag || varios) {
                // A returned message is confirmed too, once the broker found no queue for it:
                // for the sender it was not taken.
                if (!aceito)
                    qCWarning(lcMessaging) << "QAmqpClient: o broker recusou uma publicação no canal" << canal;
                QAmqpEvento ev;
                // Confirmada only for an ack of a publication that was not returned; a nack or a
                // returned publication gives NaoEntregue.
                ev.tipo = aceito && !it->second.devolvida ? QAmqpEvento::Confirmada : QAmqpEvento::NaoEntregue;
                ev.sessao = c.sessao;
                ev.objeto = it->second.objeto;
                postar(ev);
                it = pend.erase(it);
            } else {
                ++it;
            }
        }
        return Ok;
    }
    case AMQP_BASIC_RETURN_METHOD: {
        // An unroutable mandatory message; the broker confirms it after this. Its content is
        // read so the stream stays in step, and tells which publication it was.
        auto *m = static_cast<amqp_basic_return_t *>(quadro->payload.method.decoded);
        const QByteArray exchange = paraQByteArray(m->exchange);
        const QByteArray chave = paraQByteArray(m->routing_key);
        amqp_message_t msg;
        // The body is read even if it is not needed, so the stream stays in step; a failed read
        // loses the connection.
        const amqp_rpc_reply_t r = amqp_read_message(c.estado, canal, &msg, 0);
        if (r.reply_type != AMQP_RESPONSE_NORMAL)
            return Perdida;
        const QByteArray corpo = paraQByteArray(msg.body);
        amqp_destroy_message(&msg);
        qCDebug(lcMessaging) << "QAmqpClient: mensagem devolvida pelo broker no canal" << canal;
        // Compared on exchange, routing key and body; only the first unmarked match in tag order
        // is marked, so identical pending messages are marked one per return.
        for (auto &p : c.pendentes[canal]) {
            Conexao::Pendente &pub = p.second;
            if (!pub.devolvida && pub.exchange == exchange && pub.chave == chave && pub.corpo == corpo) {
                pub.devolvida = true;
                break;
            }
        }
        return Ok;
    }
    case AMQP_BASIC_CANCEL_METHOD:
        // Only logged; the consumer's entry stays in consumidores.
        qCDebug(lcMessaging) << "QAmqpClient: o broker cancelou um consumidor no canal" << canal;
        return Ok;
    case AMQP_CHANNEL_CLOSE_METHOD: {
        auto *m = static_cast<amqp_channel_close_t *>(quadro->payload.method.decoded);
        qCDebug(lcMessaging) << "QAmqpClient: canal" << canal << "fechado pelo broker:" << m->reply_code
                             << paraQByteArray(m->reply_text);
        // The close is answered with close-ok. The channel's state is forgotten, so the next
        // command on it opens it again and turns confirm mode on afresh; its pending publications
        // are dropped without events.
        amqp_channel_close_ok_t ok{0};
        amqp_send_method(c.estado, amqp_channel_t(canal), AMQP_CHANNEL_CLOSE_OK_METHOD, &ok);
        c.canais.erase(canal);
        c.proximaConfirmacao.erase(canal);
        c.pendentes.erase(canal);
        // servir ends only on Perdida, so after this the connection goes on.
        return FalhaCanal;
    }
    case AMQP_CONNECTION_CLOSE_METHOD: {
        auto *m = static_cast<amqp_connection_close_t *>(quadro->payload.method.decoded);
        qCDebug(lcMessaging) << "QAmqpClient: conexão fechada pelo broker:" << m->reply_code
                             << paraQByteArray(m->reply_text);
        amqp_connection_close_ok_t ok{0};
        // Answered with close-ok on channel 0; after that the connection counts as lost.
        amqp_send_method(c.estado, 0, AMQP_CONNECTION_CLOSE_OK_METHOD, &ok);
        return Perdida;
    }
    default:
        return Ok;
    }
}

// Checks the reply of the last synchronous call. A channel close from the broker is answered and
// forgets the channel (FalhaCanal); any other failure is Perdida, after answering a connection
// close if that was the cause.
QAmqpWorker::Resultado QAmqpWorker::verificarResposta(Conexao &c, int canal, const char *operacao)
{
    const amqp_rpc_reply_t r = amqp_get_rpc_reply(c.estado);
    if (r.reply_type == AMQP_RESPONSE_NORMAL)
        return Ok;
    qCWarning(lcMessaging) << "QAmqpClient:" << operacao << "falhou no canal" << canal << ":" << textoResposta(r);
    if (r.reply_type == AMQP_RESPONSE_SERVER_EXCEPTION && r.reply.id == AMQP_CHANNEL_CLOSE_METHOD) {
        amqp_channel_close_ok_t ok{0};
        amqp_send_method(c.estado, amqp_channel_t(canal), AMQP_CHANNEL_CLOSE_OK_METHOD, &ok);
        c.canais.erase(canal);
        c.proximaConfirmacao.erase(canal);
        c.pendentes.erase(canal);
        return FalhaCanal;
    }
    if (r.reply_type == AMQP_RESPONSE_SERVER_EXCEPTION && r.reply.id == AMQP_CONNECTION_CLOSE_METHOD) {
        amqp_connection_close_ok_t ok{0};
        amqp_send_method(c.estado, 0, AMQP_CONNECTION_CLOSE_OK_METHOD, &ok);
    }
    return Perdida;
}

// Opens a channel the first time a command uses it; later commands find it in canais.
QAmqpWorker::Resultado QAmqpWorker::abrirCanal(Conexao &c, int canal)
{
    if (c.canais.count(canal))
        return Ok;
    amqp_channel_open(c.estado, amqp_channel_t(canal));
    const Resultado r = verificarResposta(c, canal, "abrir canal");
    if (r == Ok)
        c.canais.insert(canal);
    return r;
}

// Runs one command on its channel, opening the channel first. On success the matching event with
// the command's objeto is posted. A publication posts nothing here: it is reported later by
// tratarQuadro when the broker acks or nacks it.
QAmqpWorker::Resultado QAmqpWorker::executarComando(Conexao &c, const QAmqpComando &cmd)
{
    Resultado r = abrirCanal(c, cmd.canal);
    if (r != Ok)
        return r;
    const amqp_channel_t ch = amqp_channel_t(cmd.canal);
    // Kept until the function returns, because the tables passed to the library point into it.
    const Tabela args(cmd.argumentos);
    QAmqpEvento ev;
    ev.sessao = c.sessao;
    ev.objeto = cmd.objeto;

    switch (cmd.tipo) {
    case QAmqpComando::DeclararExchange:
        // Options: 1 passive, 2 durable, 4 auto-delete, 8 internal.
        amqp_exchange_declare(c.estado, ch, bytes(cmd.nome), bytes(cmd.tipoExchange), (cmd.opcoes & 1) != 0,
                              (cmd.opcoes & 2) != 0, (cmd.opcoes & 4) != 0, (cmd.opcoes & 8) != 0, args.tabela());
        r = verificarResposta(c, cmd.canal, "declarar exchange");
        ev.tipo = QAmqpEvento::ExchangeDeclarada;
        break;
    case QAmqpComando::DeclararFila: {
        // Options: 1 passive, 2 durable, 4 exclusive, 8 auto-delete.
        amqp_queue_declare_ok_t *ok = amqp_queue_declare(c.estado, ch, bytes(cmd.nome), (cmd.opcoes & 1) != 0,
                                                         (cmd.opcoes & 2) != 0, (cmd.opcoes & 4) != 0,
                                                         (cmd.opcoes & 8) != 0, args.tabela());
        r = verificarResposta(c, cmd.canal, "declarar fila");
        // ok is null on failure. ev.texto gets the queue name from the broker, which for an empty
        // nome is the name the broker chose.
        if (r == Ok && ok)
            ev.texto = paraQByteArray(ok->queue);
        ev.tipo = QAmqpEvento::FilaDeclarada;
        break;
    }
    case QAmqpComando::Ligar:
        amqp_queue_bind(c.estado, ch, bytes(cmd.nome), bytes(cmd.exchange), bytes(cmd.chave), args.tabela());
        r = verificarResposta(c, cmd.canal, "ligar fila");
        ev.tipo = QAmqpEvento::Ligada;
        break;
    case QAmqpComando::Consumir: {
        // Options: 1 no-local, 2 no-ack, 4 exclusive.
        amqp_basic_consume_ok_t *ok = amqp_basic_consume(c.estado, ch, bytes(cmd.nome), amqp_empty_bytes,
                                                         (cmd.opcoes & 1) != 0, (cmd.opcoes & 2) != 0,
                                                         (cmd.opcoes & 4) != 0, args.tabela());
        r = verificarResposta(c, cmd.canal, "consumir fila");
        if (r == Ok && ok) {
            ev.texto = paraQByteArray(ok->consumer_tag);
            c.consumidores[ev.texto] = cmd.objeto;
        }
        ev.tipo = QAmqpEvento::Consumindo;
        break;
    }
    case QAmqpComando::Publicar: {
        // Confirm mode, so the sender learns when the broker has taken the message.
        if (!c.proximaConfirmacao.count(cmd.canal)) {
            amqp_confirm_select(c.estado, ch);
            r = verificarResposta(c, cmd.canal, "modo de confirmação");
            if (r != Ok)
                return r;
            c.proximaConfirmacao[cmd.canal] = 1;
        }
        amqp_basic_properties_t props;
        props._flags = 0;
        // One owned buffer per property index, alive until the publish, since the props fields
        // point into them; property numbers used here must stay below 11.
        QByteArray textos[11];
        auto texto = [&](QAmqpMessage::Property p, amqp_flags_t flag, amqp_bytes_t *campo,
                         const QByteArray &padrao = QByteArray()) {
            textos[p] = cmd.propriedades.contains(p) ? cmd.propriedades.value(p).toString().toUtf8() : padrao;
            // A property that was not given sets no flag unless it has a default; only ContentType
            // has one, text/plain.
            if (!cmd.propriedades.contains(p) && padrao.isEmpty())
                return;
            props._flags |= flag;
            *campo = bytes(textos[p]);
        };
        texto(QAmqpMessage::ContentType, AMQP_BASIC_CONTENT_TYPE_FLAG, &props.content_type, "text/plain");
        texto(QAmqpMessage::ContentEncoding, AMQP_BASIC_CONTENT_ENCODING_FLAG, &props.content_encoding);
        texto(QAmqpMessage::CorrelationId, AMQP_BASIC_CORRELATION_ID_FLAG, &props.correlation_id);
        texto(QAmqpMessage::ReplyTo, AMQP_BASIC_REPLY_TO_FLAG, &props.reply_to);
        texto(QAmqpMessage::Expiration, AMQP_BASIC_EXPIRATION_FLAG, &props.expiration);
        texto(QAmqpMessage::MessageId, AMQP_BASIC_MESSAGE_ID_FLAG, &props.message_id);
        texto(QAmqpMessage::Type, AMQP_BASIC_TYPE_FLAG, &props.type);
        texto(QAmqpMessage::UserId, AMQP_BASIC_USER_ID_FLAG, &props.user_id);
        texto(QAmqpMessage::AppId, AMQP_BASIC_APP_ID_FLAG, &props.app_id);
        if (cmd.propriedades.contains(QAmqpMessage::DeliveryMode)) {
            props._flags |= AMQP_BASIC_DELIVERY_MODE_FLAG;
            // The cast keeps only the low byte of the value.
            props.delivery_mode = uint8_t(cmd.propriedades.value(QAmqpMessage::DeliveryMode).toInt());
        }
        if (cmd.propriedades.contains(QAmqpMessage::Priority)) {
            props._flags |= AMQP_BASIC_PRIORITY_FLAG;
            props.priority = uint8_t(cmd.propriedades.value(QAmqpMessage::Priority).toInt());
        }
        // Options: 1 mandatory, 2 immediate.
        const int st = amqp_basic_publish(c.estado, ch, bytes(cmd.exchange), bytes(cmd.chave), (cmd.opcoes & 1) != 0,
                                          (cmd.opcoes & 2) != 0, &props, bytes(cmd.corpo));
        // basic_publish only sends, so a failure here means the socket cannot be used and the
        // connection is given up.
        if (st != AMQP_STATUS_OK) {
            qCWarning(lcMessaging) << "QAmqpClient: publicação falhou:" << amqp_error_string2(st);
            return Perdida;
        }
        Conexao::Pendente pub;
        pub.objeto = cmd.objeto;
        // Only a mandatory publication keeps exchange, key and body, since only it can come back
        // in a basic.return.
        if (cmd.opcoes & 1) {
            pub.exchange = cmd.exchange;
            pub.chave = cmd.chave;
            pub.corpo = cmd.corpo;
        }
        // Stored under the channel's next tag, then the tag advances: the first publish after
        // confirm.select gets tag 1, the next gets 2.
        c.pendentes[cmd.canal][c.proximaConfirmacao[cmd.canal]++] = pub;
        return Ok;
    }
    }
    // Posted only on success; a failed declare, bind or consume sends no event back.
    if (r == Ok)
        postar(ev);
    return r;
}
