// Watches the connections of the screen's thread: the default one, the background work's
// and the print run's. A server that stops answering (a frozen host, a pulled cable) makes
// a statement give up after the time-out, and the client library drops the session; the
// station must not then wait on that server again at every statement, nor at every
// reopening the library would try by itself. So a dropped session is looked at here: when
// the server answers within a moment (it restarted, it dropped an idle session) the
// connection opens again at once; otherwise the connection is lost: it stops reconnecting
// by itself, so its statements fail at once, the user is told, and a thread of its own
// tries the configured servers (the next one first when several are named) until one
// answers. Then every lost connection opens again there, with all its session options.
//
// A connection with a unit of work open is never reopened under it: the unit fails, and the
// connection is decided once it is rolled back.
#pragma once

#include "core/configconexao.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QTimer>

#include <memory>

class QSqlDriver;
class QThread;

class VigiaBanco : public QObject
{
    Q_OBJECT
public:
    static VigiaBanco &instancia();

    // Watches a connection of this thread, to be opened again with these options.
    void vigiar(const QString &conexao, const OpcoesSessao &opcoes);
    // Watches a connection of this thread that could not be opened: it is lost from the start.
    void naoAbriu(const QString &conexao, const OpcoesSessao &opcoes);
    void esquecer(const QString &conexao);

    // Whether db's session can be used now. A session just lost is dealt with as the top of
    // this file says (the screen waits at most TempoBanco::SONDA_MS for it). A connection
    // not watched, or of another thread: only whether it is open.
    bool verificar(const QSqlDatabase &db);
    // Whether the connection's server answers now (verificar, then a round trip): asked
    // before work that would take in what it could not store.
    bool responde(const QSqlDatabase &db);
    // Told by the program's driver right after a statement of it failed: a lost session is
    // decided as above.
    void falhou(const QSqlDriver *driver);
    // Asked by the program's driver before a statement on a lost connection: one whose
    // server answers again (or that was kept lost only while a unit was open on it) opens
    // again now, so the statement runs. False while it stays lost.
    bool retomar(const QSqlDriver *driver);
    // The program's driver of a lost connection refuses its statements. Any thread.
    static bool driverPerdido(const QSqlDriver *driver);
    static void driverDestruido(const QSqlDriver *driver);
    // Looks at every watched connection now (a timer does it every second).
    void verificarTodas();

    // A SemReconexao guard begins or ends on the connection: while one lives, a lost
    // session is not opened again under it either. Any thread.
    static void guardada(const QString &conexao, bool inicio);

    // No server answers: lost connections wait for one. Any thread.
    static bool semResposta();
    // The connection is lost and waits for a server. Any thread.
    static bool perdida(const QString &conexao);

    // The server of the last reconnection, as "host:port".
    QString servidorAtual() const;

    // Waits, up to `ms`, for a try of the servers still running in its thread: the program
    // must not end under it, since it uses the database layer that the end tears down.
    // True when none runs any more. Runs by itself when the application object goes.
    bool esperarSonda(int ms);

signals:
    // The server stopped answering; `servidor` is "host:port", `segundos` the time-out.
    void semRespostaDoServidor(const QString &servidor, int segundos);
    // Every lost connection is open again, on `servidor`.
    void conexaoRestabelecida(const QString &servidor);

private:
    VigiaBanco();

    struct Vigiada
    {
        OpcoesSessao opcoes;
        bool perdida = false;
        const QSqlDriver *driver = nullptr; // of the lost connection
    };
    struct Sonda;

    void marcarPerdida(const QString &nome);
    void achada(const QString &nome);
    void entrarSemResposta(const QString &nome);
    void iniciarSonda();
    bool aguardarSonda(int ms, EnderecoBanco *endereco);
    void sondaConcluida(int geracao);
    bool reabrirPerdidas(const EnderecoBanco &endereco);
    QVector<EnderecoBanco> ordemDaSonda() const;

    QHash<QString, Vigiada> m_vigiadas;
    QTimer m_relogio;
    QTimer m_novaSonda;
    std::shared_ptr<Sonda> m_sonda;
    QPointer<QThread> m_threadSonda;
    QString m_servidor;
    bool m_reabrindo = false;
};
