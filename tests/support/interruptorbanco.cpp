/*
 * Runs the relay as a Rele object on the wrapper's own thread. A loopback listener accepts each
 * program connection, opens a matching connection to the server and pairs the two in a Sessao,
 * which splits the program's bytes into whole packets to spot the armed statement. The public
 * methods hand their work to the relay's thread with blocking queued calls, so each returns only
 * after the relay has acted. The arming state sits in the wrapper behind a mutex, which gatilho
 * and marcarDisparo take from the relay's thread. Each session is owned by the shared pointers its
 * socket lambdas capture, and the relay keeps only weak pointers to it.
 */
#include "interruptorbanco.h"

#include <QDateTime>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QVector>
#include <algorithm>
#include <memory>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace {
// Client commands of the protocol that matter here.
constexpr char COM_QUERY = 0x03;
constexpr char COM_STMT_PREPARE = 0x16;
constexpr char COM_STMT_EXECUTE = 0x17;

// The length of the first whole packet of the buffer (header included), 0 when incomplete.
int pacote(const QByteArray &b)
{
    if (b.size() < 4)
        return 0;
    // The header is three length bytes, least significant first, then a sequence byte. For
    // example, 05 00 00 00 gives n = 4 + 5 = 9: a buffer of 8 bytes returns 0, and one of 12
    // returns 9, leaving 3 bytes for the next call.
    const int n = 4 + (uchar(b[0]) | uchar(b[1]) << 8 | uchar(b[2]) << 16);
    return b.size() >= n ? n : 0;
}

// One program connection paired with its server connection. Bytes that were read but not yet
// passed on wait in doPrograma and doServidor.
struct Sessao
{
    // Both QPointers go null once deleteLater has run, and the null checks in doPrograma and
    // doServidor rely on that.
    QPointer<QTcpSocket> programa;
    QPointer<QTcpSocket> servidor;
    QByteArray doPrograma;
    QByteArray doServidor;
    // Livre until a statement fires. A plain query goes straight to AguardaResposta, while a
    // prepare waits for its execute first, so the prepare's own reply passes through untouched.
    enum class Fase { Livre, AguardaExecucao, AguardaResposta } fase = Fase::Livre;
    // Filled from the wrapper by gatilho when this session's statement fires; they stay empty and
    // false in sessions that never fire.
    std::function<void()> acao;
    bool perder = false;
    // Held as a silent server holds them; the program may have closed its side meanwhile.
    bool silenciada = false;
    bool programaFechou = false;
    bool servidorFechou = false;

    // abort drops the connection at once, without flushing, and deleteLater defers deletion to the
    // relay thread's event loop.
    void fechar()
    {
        for (const QPointer<QTcpSocket> &lado : {programa, servidor})
            if (lado) {
                lado->abort();
                lado->deleteLater();
            }
    }
};
} // namespace

class InterruptorBanco::Rele : public QObject
{
public:
    Rele(InterruptorBanco *dono, quint16 destino) : m_dono(dono), m_destino(destino) { }

    // Returns 0 when listening fails, and the constructor stores that as the port.
    quint16 escutar()
    {
        m_escuta = new QTcpServer(this);
        if (!m_escuta->listen(QHostAddress::LocalHost, 0))
            return 0;
        connect(m_escuta, &QTcpServer::newConnection, this, &Rele::aceitar);
        return m_escuta->serverPort();
    }

private:
    void aceitar()
    {
        while (QTcpSocket *programa = m_escuta->nextPendingConnection()) {
            programa->setParent(this);
            // Refused connections are accepted and then aborted, so the program sees an immediate
            // close rather than a refusal at connect time.
            if (m_dono->foraDoAr() || m_dono->m_desligado) {
                programa->abort();
                programa->deleteLater();
                continue;
            }
            auto *servidor = new QTcpSocket(this);
            // The connection is made synchronously, so both sides exist before any bytes flow; the
            // relay thread blocks here for up to 5000 ms.
            servidor->connectToHost(QHostAddress::LocalHost, m_destino);
            auto s = std::make_shared<Sessao>();
            // Weak pointers to freed sessions are pruned before each addition, so the list does
            // not grow with every connection.
            m_sessoes.erase(std::remove_if(m_sessoes.begin(), m_sessoes.end(),
                                           [](const std::weak_ptr<Sessao> &f) { return f.expired(); }),
                            m_sessoes.end());
            m_sessoes.append(s);
            s->programa = programa;
            s->servidor = servidor;
            if (!servidor->waitForConnected(5000)) {
                s->fechar();
                continue;
            }
            // A session accepted while silenciar(true) holds new ones starts silenced, so the
            // server's greeting stays in doServidor.
            s->silenciada = m_silenciarNovas;
            connect(programa, &QTcpSocket::readyRead, this, [this, s] { doPrograma(*s); });
            connect(servidor, &QTcpSocket::readyRead, this, [this, s] { doServidor(*s); });
            // While the session is silenced, a close is only recorded, so retomar can pass on the
            // held bytes first. Otherwise, one side closing drops both sides.
            connect(programa, &QTcpSocket::disconnected, this, [s] {
                if (s->silenciada)
                    s->programaFechou = true;
                else
                    s->fechar();
            });
            connect(servidor, &QTcpSocket::disconnected, this, [s] {
                if (s->silenciada)
                    s->servidorFechou = true;
                else
                    s->fechar();
            });
        }
    }

public:
    // Each call cancels any pending automatic resume, and a positive delay schedules one. novas
    // only decides whether sessions accepted later start silenced; the current ones are silenced
    // either way.
    void silenciar(bool novas, int retomarEmMs = 0)
    {
        if (!m_retomar) {
            m_retomar = new QTimer(this);
            m_retomar->setSingleShot(true);
            connect(m_retomar, &QTimer::timeout, this, [this] { retomar(); });
        }
        m_retomar->stop();
        if (retomarEmMs > 0)
            m_retomar->start(retomarEmMs);
        m_silenciarNovas = novas;
        for (const std::weak_ptr<Sessao> &fraca : qAsConst(m_sessoes))
            if (const auto s = fraca.lock())
                s->silenciada = true;
    }
    // The program's held bytes go to the server before anything else. A session with a side that
    // closed meanwhile is then flushed and closed; otherwise the server's held bytes are passed on
    // to the program.
    void retomar()
    {
        if (m_retomar)
            m_retomar->stop();
        m_silenciarNovas = false;
        for (const std::weak_ptr<Sessao> &fraca : qAsConst(m_sessoes)) {
            const auto s = fraca.lock();
            if (!s || !s->silenciada)
                continue;
            s->silenciada = false;
            if (s->programa)
                s->doPrograma.append(s->programa->readAll());
            doPrograma(*s);
            if (s->programaFechou || s->servidorFechou) {
                if (s->servidor)
                    s->servidor->flush();
                s->fechar();
                continue;
            }
            doServidor(*s);
        }
    }
    void derrubarTodas()
    {
        for (const std::weak_ptr<Sessao> &fraca : qAsConst(m_sessoes))
            if (const auto s = fraca.lock())
                s->fechar();
    }

private:
    // Only whole packets are forwarded, one at a time, so each one can be checked; a partial
    // packet waits in doPrograma for the rest.
    void doPrograma(Sessao &s)
    {
        if (!s.programa || !s.servidor)
            return;
        s.doPrograma.append(s.programa->readAll());
        if (s.silenciada)
            return;
        while (const int n = pacote(s.doPrograma)) {
            // A command starts its exchange at sequence 0.
            const char comando = s.doPrograma.at(3) == 0 && n > 4 ? s.doPrograma.at(4) : 0;
            // The statement text starts after the command byte, at offset 5. gatilho clears the
            // piece when it matches, so at most one session fires per arming.
            if (s.fase == Sessao::Fase::Livre && (comando == COM_QUERY || comando == COM_STMT_PREPARE)
                && m_dono->gatilho(s.doPrograma.mid(5, n - 5), &s.acao, &s.perder))
                s.fase = comando == COM_QUERY ? Sessao::Fase::AguardaResposta : Sessao::Fase::AguardaExecucao;
            else if (s.fase == Sessao::Fase::AguardaExecucao && comando == COM_STMT_EXECUTE)
                s.fase = Sessao::Fase::AguardaResposta;
            s.servidor->write(s.doPrograma.constData(), n);
            s.doPrograma.remove(0, n);
        }
    }

    void doServidor(Sessao &s)
    {
        if (!s.programa || !s.servidor)
            return;
        s.doServidor.append(s.servidor->readAll());
        if (s.silenciada || s.doServidor.isEmpty())
            return;
        // Outside AguardaResposta, everything the server sent passes through as it came. Inside
        // it, the relay waits for a whole packet and takes that as the statement's answer.
        if (s.fase != Sessao::Fase::AguardaResposta) {
            s.programa->write(s.doServidor);
            s.doServidor.clear();
            return;
        }
        const int n = pacote(s.doServidor);
        if (!n)
            return;
        if (s.perder) {
            // Done on the server, never told: the program finds only a dropped session.
            m_dono->marcarDisparo();
            s.fechar();
            return;
        }
        // The statement ran inside the program's transaction; the rest of the unit will
        // find the session gone.
        if (s.acao) {
            s.acao();
            // The restart took every other session down with it; drop them now, not
            // whenever this thread gets to their closing, so the program's next statement
            // on any of them meets a closed session instead of a half-dead one.
            for (const std::weak_ptr<Sessao> &fraca : qAsConst(m_sessoes))
                if (const auto outra = fraca.lock(); outra && outra.get() != &s)
                    outra->fechar();
        }
        // The answer is held back and leaves with the close itself, so the program reads it
        // from a session already gone: what it sends next is refused, and its following
        // write fails, as after a restart in an idle moment.
        s.programa->flush();
        // The raw descriptor is written with send, bypassing QTcpSocket's buffer, and only the
        // first n bytes go out.
        const int fd = int(s.programa->socketDescriptor());
        const int retem = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_CORK, &retem, sizeof retem);
        ::send(fd, s.doServidor.constData(), size_t(n), MSG_NOSIGNAL);
        m_dono->marcarDisparo();
        s.fechar();
    }

    InterruptorBanco *m_dono;
    quint16 m_destino;
    QTcpServer *m_escuta = nullptr;
    QVector<std::weak_ptr<Sessao>> m_sessoes;
    bool m_silenciarNovas = false;
    QTimer *m_retomar = nullptr;
};

// Blocks until the relay is listening on its thread, so porta() holds the port, or 0, once the
// constructor returns.
InterruptorBanco::InterruptorBanco(quint16 portaServidor)
{
    m_rele = new Rele(this, portaServidor);
    m_rele->moveToThread(&m_thread);
    m_thread.start();
    QMetaObject::invokeMethod(
        m_rele, [this] { m_porta = m_rele->escutar(); }, Qt::BlockingQueuedConnection);
}

// The relay is deleted on its own thread, where its sockets and timer live, before that thread is
// stopped.
InterruptorBanco::~InterruptorBanco()
{
    QMetaObject::invokeMethod(
        m_rele, [this] { delete m_rele; }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

// Replaces any earlier piece and action, and clears the fired flag.
void InterruptorBanco::armar(const QByteArray &trecho, std::function<void()> acao)
{
    QMutexLocker trava(&m_mutex);
    m_trecho = trecho;
    m_acao = std::move(acao);
    m_disparou = false;
}

// gatilho turns foraDoArMs into a deadline counted from the moment the statement is seen, not from
// this call.
void InterruptorBanco::armarPerdendoResposta(const QByteArray &trecho, int foraDoArMs)
{
    QMutexLocker trava(&m_mutex);
    m_trecho = trecho;
    m_acao = nullptr;
    m_perder = true;
    m_foraDoArMs = foraDoArMs;
    m_disparou = false;
}

void InterruptorBanco::desarmar()
{
    QMutexLocker trava(&m_mutex);
    m_trecho.clear();
    m_acao = nullptr;
    m_perder = false;
    // Zeroing the deadline ends any out-of-air window at once.
    m_foraDoArAte = 0;
}

void InterruptorBanco::silenciar(int retomarEmMs)
{
    QMetaObject::invokeMethod(
        m_rele, [this, retomarEmMs] { m_rele->silenciar(true, retomarEmMs); }, Qt::BlockingQueuedConnection);
}

void InterruptorBanco::silenciarAtuais()
{
    QMetaObject::invokeMethod(
        m_rele, [this] { m_rele->silenciar(false); }, Qt::BlockingQueuedConnection);
}

void InterruptorBanco::retomar()
{
    QMetaObject::invokeMethod(
        m_rele, [this] { m_rele->retomar(); }, Qt::BlockingQueuedConnection);
}

void InterruptorBanco::desligar()
{
    QMetaObject::invokeMethod(
        m_rele,
        [this] {
            // m_desligado is read only in aceitar on the relay's thread, so it is set on that
            // thread without the mutex.
            m_desligado = true;
            m_rele->derrubarTodas();
        },
        Qt::BlockingQueuedConnection);
}

void InterruptorBanco::religar()
{
    QMetaObject::invokeMethod(
        m_rele, [this] { m_desligado = false; }, Qt::BlockingQueuedConnection);
}

bool InterruptorBanco::foraDoAr() const
{
    QMutexLocker trava(&m_mutex);
    // For example, a trigger at 1000 ms with foraDoArMs 2000 sets the deadline to 3000: a
    // connection at 2500 is refused, and one at 3000 is accepted.
    return QDateTime::currentMSecsSinceEpoch() < m_foraDoArAte;
}

bool InterruptorBanco::disparou() const
{
    QMutexLocker trava(&m_mutex);
    return m_disparou;
}

bool InterruptorBanco::gatilho(const QByteArray &sql, std::function<void()> *acao, bool *perder)
{
    QMutexLocker trava(&m_mutex);
    // A substring match on the statement's bytes; an empty piece means the relay is disarmed.
    if (m_trecho.isEmpty() || !sql.contains(m_trecho))
        return false;
    m_trecho.clear();
    *acao = std::move(m_acao);
    m_acao = nullptr;
    *perder = m_perder;
    if (m_perder) {
        m_perder = false;
        m_foraDoArAte = QDateTime::currentMSecsSinceEpoch() + m_foraDoArMs;
    }
    return true;
}

void InterruptorBanco::marcarDisparo()
{
    QMutexLocker trava(&m_mutex);
    m_disparou = true;
}
