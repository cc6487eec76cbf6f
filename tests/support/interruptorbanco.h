// A loopback relay between the program and the test server that drops a session in the
// middle of a unit of work, as a server restart or a cut cable drops it while the program
// is between two statements. The program connects to porta() and every byte is passed on.
// Once armed, the relay waits for the first statement (prepared or plain) whose text holds
// the given piece - an insert, update or delete, answered by a single packet - and for the
// server's answer to its execution; then it runs the given action (a real server restart),
// drops the other sessions the restart took down, passes the answer on and drops the
// session, so the program finds the connection gone at its next statement. Other sessions, and those opened afterwards, are relayed as
// before. The relay has a thread of its own: the program waits inside the client library.
//
// armarPerdendoResposta is the other cut: the statement runs on the server (a COMMIT is
// committed) but its answer never reaches the program, and for a while the relay takes no
// new session, as a server out of reach would; the program cannot tell what happened.
//
// silenciar is a server that stops answering (a frozen host, SIGSTOP): every byte either
// way is held, new sessions are taken and get no greeting, and nothing is closed; retomar
// lets everything held through, as the host coming back would, and a session the program
// closed meanwhile is closed on the server after what it had sent. silenciarAtuais holds
// only the sessions open now. desligar is the server's machine gone: every session
// dropped and new ones refused until religar.
#pragma once

#include <QByteArray>
#include <QMutex>
#include <QThread>
#include <functional>

class InterruptorBanco
{
public:
    explicit InterruptorBanco(quint16 portaServidor);
    ~InterruptorBanco();
    InterruptorBanco(const InterruptorBanco &) = delete;
    InterruptorBanco &operator=(const InterruptorBanco &) = delete;

    quint16 porta() const { return m_porta; }
    // `acao` runs on the relay's thread while the program waits for the statement's answer.
    void armar(const QByteArray &trecho, std::function<void()> acao = nullptr);
    // The statement holding `trecho` runs; its answer is dropped with the session and new
    // sessions are refused for `foraDoArMs` milliseconds.
    void armarPerdendoResposta(const QByteArray &trecho, int foraDoArMs);
    void desarmar();
    // retomarEmMs: lets everything through by itself after that long (0: only retomar()).
    void silenciar(int retomarEmMs = 0);
    void silenciarAtuais();
    void retomar();
    void desligar();
    void religar();
    // New sessions are refused (accepted and closed at once) until this moment passes.
    bool foraDoAr() const;
    // The session was dropped at the armed statement since the last armar().
    bool disparou() const;

    class Rele;

private:
    friend class Rele;
    // Taken by the relay's thread: the statement holds the piece (the relay is disarmed).
    bool gatilho(const QByteArray &sql, std::function<void()> *acao, bool *perder);
    void marcarDisparo();

    QThread m_thread;
    Rele *m_rele = nullptr;
    quint16 m_porta = 0;
    mutable QMutex m_mutex;
    QByteArray m_trecho;
    std::function<void()> m_acao;
    bool m_disparou = false;
    bool m_perder = false;
    int m_foraDoArMs = 0;
    qint64 m_foraDoArAte = 0; // msecs since the epoch
    bool m_desligado = false;
};
