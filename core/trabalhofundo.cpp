#include "core/trabalhofundo.h"

#include "core/conexaopropria.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMutex>
#include <QPointer>
#include <QThread>

#include <memory>

namespace {

class Trabalhador : public QThread
{
public:
    Trabalhador()
    {
        setObjectName(QStringLiteral("zq_trabalho_fundo"));
        m_contexto.moveToThread(this);
        start();
    }
    ~Trabalhador() override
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

QMutex g_mutex;
std::unique_ptr<Trabalhador> g_trabalhador;

void encerrar()
{
    QMutexLocker trava(&g_mutex);
    g_trabalhador.reset();
}

Trabalhador &trabalhador()
{
    QMutexLocker trava(&g_mutex);
    if (!g_trabalhador) {
        g_trabalhador = std::make_unique<Trabalhador>();
        // Stopped while the application still exists, before Qt's connection list goes.
        qAddPostRoutine(encerrar);
    }
    return *g_trabalhador;
}

} // namespace

namespace TrabalhoFundo {

void iniciar(const QSqlDatabase &modelo, Tarefa tarefa, QObject *contexto, std::function<void()> fim)
{
    QPointer<QObject> alvo(contexto);
    trabalhador().executar(ConexaoPropria::Parametros::de(modelo), std::move(tarefa), [alvo, fim = std::move(fim)] {
        if (alvo)
            QMetaObject::invokeMethod(alvo, fim, Qt::QueuedConnection);
    });
}

void executar(const QSqlDatabase &modelo, Tarefa tarefa)
{
    QEventLoop laco;
    bool terminou = false;
    iniciar(modelo, std::move(tarefa), &laco, [&] {
        terminou = true;
        laco.quit();
    });
    if (!terminou)
        laco.exec();
}

} // namespace TrabalhoFundo
