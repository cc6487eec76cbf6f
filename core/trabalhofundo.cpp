/*
 * Runs tasks on one worker thread created on first use and stopped by a post routine when the
 * application object goes away. Each task is posted as a queued call to m_contexto, which lives in
 * that thread, so tasks run one after another in posting order. The worker's connection is created
 * by the first task, reused by later ones, and released in run() after the event loop ends.
 * Completion is sent back to the caller's context object, and executar turns this into a blocking
 * call by running a local event loop until its own completion callback quits it.
 */
#include "core/trabalhofundo.h"

#include "core/conexaopropria.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMutex>
#include <QPointer>
#include <QThread>

#include <memory>

namespace {

class TrabalhadorFundo : public QThread
{
public:
    TrabalhadorFundo()
    {
        setObjectName(QStringLiteral("zq_trabalho_fundo"));
        // The context object is moved before start(), so calls queued before the thread's loop
        // runs are kept and delivered once exec() begins.
        m_contexto.moveToThread(this);
        start();
    }
    ~TrabalhadorFundo() override
    {
        quit();
        wait();
    }

    void executar(const ConexaoPropria::Parametros &modelo, TrabalhoFundo::Tarefa tarefa, std::function<void()> fim)
    {
        QMetaObject::invokeMethod(
            &m_contexto,
            [this, modelo, tarefa = std::move(tarefa), fim = std::move(fim)] {
                // Statements wait 5 s at most for a row another station holds, as the
                // background task's do; reads see what other stations announced.
                if (!m_conexao)
                    m_conexao = std::make_unique<ConexaoPropria>(QStringLiteral("zq_trabalho_fundo"),
                                                                 ConexaoPropria::Opcoes{5, true, true});
                // When the first call leaves the connection closed, a second call with true is
                // made; the task runs either way and is handed the connection open or not.
                QSqlDatabase db = m_conexao->db(modelo, false);
                if (!db.isOpen())
                    db = m_conexao->db(modelo, true);
                tarefa(db);
                fim();
            },
            Qt::QueuedConnection);
    }

protected:
    void run() override
    {
        exec();
        // The connection is closed in the thread that opened it.
        m_conexao.reset();
    }

private:
    QObject m_contexto;
    std::unique_ptr<ConexaoPropria> m_conexao;
};

QMutex g_mutexFundo;
std::unique_ptr<TrabalhadorFundo> g_trabalhadorFundo;

void encerrarTrabalhoFundo()
{
    QMutexLocker trava(&g_mutexFundo);
    g_trabalhadorFundo.reset();
}

TrabalhadorFundo &trabalhadorFundo()
{
    QMutexLocker trava(&g_mutexFundo);
    if (!g_trabalhadorFundo) {
        g_trabalhadorFundo = std::make_unique<TrabalhadorFundo>();
        // Stopped while the application still exists, before Qt's connection list goes.
        qAddPostRoutine(encerrarTrabalhoFundo);
    }
    return *g_trabalhadorFundo;
}

} // namespace

namespace TrabalhoFundo {

void iniciar(const QSqlDatabase &modelo, Tarefa tarefa, QObject *contexto, std::function<void()> fim)
{
    // The guard is checked in the worker thread, and fim is then posted to the context's own
    // thread, so fim never runs in the worker.
    QPointer<QObject> alvo(contexto);
    trabalhadorFundo().executar(ConexaoPropria::Parametros::de(modelo), std::move(tarefa),
                                [alvo, fim = std::move(fim)] {
                                    if (alvo)
                                        QMetaObject::invokeMethod(alvo, fim, Qt::QueuedConnection);
                                });
}

void executar(const QSqlDatabase &modelo, Tarefa tarefa)
{
    QEventLoop laco;
    bool terminou = false;
    // laco is the context, so fim runs in this thread from laco's own loop. laco and terminou stay
    // valid because this function only returns after fim quits the loop.
    iniciar(modelo, std::move(tarefa), &laco, [&] {
        terminou = true;
        laco.quit();
    });
    if (!terminou)
        laco.exec();
}

} // namespace TrabalhoFundo
