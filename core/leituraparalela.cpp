#include "core/leituraparalela.h"

#include "core/conexaopropria.h"
#include "core/registro.h"
#include "core/utilitarios.h"
#include "core/vigiabanco.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMutex>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QWaitCondition>

#include <sched.h>
#include <vector>

struct LeituraParalela::Estado
{
    enum Situacao { Pendente, Lida, Falhou };
    QMutex mutex;
    QWaitCondition fim;
    QVector<Situacao> situacao;
    // Carried by the statement of every part as a comment: the server's list of sessions
    // shows which of them read this read now.
    QString marca;
    QVector<QVector<QVariantList>> partes;
    bool cancelada = false;
    QDeadlineTimer prazo;

    bool cancelado()
    {
        QMutexLocker trava(&mutex);
        return cancelada;
    }
    void concluir(int indice, bool ok, const QVector<QVariantList> &linhas)
    {
        QMutexLocker trava(&mutex);
        situacao[indice] = ok ? Lida : Falhou;
        if (ok)
            partes[indice] = linhas;
        fim.wakeAll();
    }
    // Waits for part `indice`; false when it failed or the time ran out.
    bool esperar(int indice)
    {
        QMutexLocker trava(&mutex);
        while (situacao.at(indice) == Pendente)
            if (!fim.wait(&mutex, prazo)) {
                qCWarning(lcCore) << "leitura paralela: sem resposta a tempo";
                return false;
            }
        return situacao.at(indice) == Lida;
    }
};

namespace {

constexpr int MAXIMO_PARTES = 4;

class Trabalhador : public QThread
{
public:
    explicit Trabalhador(int numero) : m_nome(QStringLiteral("zq_parte_%1").arg(numero))
    {
        m_contexto.moveToThread(this);
        start();
    }
    ~Trabalhador() override
    {
        quit();
        wait();
    }

    void ler(const ConexaoPropria::Parametros &padrao, const QString &sql, const QVariantMap &valores,
             const std::shared_ptr<LeituraParalela::Estado> &estado, int indice)
    {
        QMetaObject::invokeMethod(
            &m_contexto,
            [this, padrao, sql, valores, estado, indice] {
                if (estado->cancelado())
                    estado->concluir(indice, false, {});
                else
                    executar(padrao, sql, valores, *estado, indice);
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
    void executar(const ConexaoPropria::Parametros &padrao, const QString &sql, const QVariantMap &valores,
                  LeituraParalela::Estado &estado, int indice)
    {
        // Reopened by hand below, never by the driver.
        if (!m_conexao)
            m_conexao = std::make_unique<ConexaoPropria>(m_nome, ConexaoPropria::Opcoes{-1, false});
        QVector<QVariantList> linhas;
        bool certo = false;
        // A session lost since the last read (a server restarted, a connection killed) is
        // opened again once; a server that does not answer is not waited for twice.
        for (int tentativa = 0; tentativa < 2 && !certo; ++tentativa) {
            QSqlDatabase db = m_conexao->db(padrao, tentativa > 0);
            if (!db.isOpen() || estado.cancelado())
                break;
            QSqlQuery q(db);
            q.setForwardOnly(true);
            q.prepare(sql + QStringLiteral("\n/* %1 */").arg(estado.marca));
            vincularValores(q, valores);
            if (!q.exec()) {
                // A read the caller gave up is not read again (its statement was stopped).
                if (estado.cancelado())
                    break;
                qCWarning(lcCore) << "leitura paralela:" << textoErro(q.lastError());
                continue;
            }
            linhas.clear();
            const int colunas = q.record().count();
            while (q.next()) {
                QVariantList linha;
                for (int c = 0; c < colunas; ++c)
                    linha << q.value(c);
                linhas << linha;
            }
            certo = true;
        }
        estado.concluir(indice, certo, linhas);
    }

    QString m_nome;
    QObject m_contexto;
    std::unique_ptr<ConexaoPropria> m_conexao;
};

struct Reserva
{
    QMutex mutex;
    std::vector<std::unique_ptr<Trabalhador>> trabalhadores;
    bool encerrada = false;
};

Reserva &reserva()
{
    // Never destroyed: the workers stop when the application ends, before Qt's own
    // connection list goes.
    static Reserva *r = new Reserva;
    return *r;
}

void encerrarTrabalhadores()
{
    Reserva &r = reserva();
    QMutexLocker trava(&r.mutex);
    r.encerrada = true;
    r.trabalhadores.clear();
}

} // namespace

int LeituraParalela::processadores()
{
    // The processors this process may run on (a container's or taskset's share), not the
    // machine's: parts beyond them only wait on each other. Qt's count ignores the affinity.
    cpu_set_t conjunto;
    CPU_ZERO(&conjunto);
    if (sched_getaffinity(0, sizeof(conjunto), &conjunto) == 0)
        return qMax(1, CPU_COUNT(&conjunto));
    return qMax(1, QThread::idealThreadCount());
}

int LeituraParalela::partes()
{
    return qBound(1, processadores(), MAXIMO_PARTES);
}

LeituraParalela::~LeituraParalela()
{
    cancelar();
}

bool LeituraParalela::iniciar(const QString &sql, const QVector<QVariantMap> &valores, int trabalhadores)
{
    cancelar();
    m_estado.reset();
    const ConexaoPropria::Parametros padrao = ConexaoPropria::Parametros::daPadrao();
    // A server that does not answer is not asked by four more sessions.
    if (!padrao.valido() || valores.isEmpty() || VigiaBanco::semResposta())
        return false;
    const int usados = qBound(1, trabalhadores > 0 ? trabalhadores : valores.size(), MAXIMO_PARTES);
    Reserva &r = reserva();
    QMutexLocker trava(&r.mutex);
    if (r.encerrada || !QCoreApplication::instance())
        return false;
    if (r.trabalhadores.empty())
        qAddPostRoutine(encerrarTrabalhadores);
    while (r.trabalhadores.size() < size_t(usados))
        r.trabalhadores.push_back(std::make_unique<Trabalhador>(int(r.trabalhadores.size()) + 1));
    auto estado = std::make_shared<Estado>();
    estado->situacao.fill(Estado::Pendente, valores.size());
    estado->marca =
        QStringLiteral("zq-leitura-%1").arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
    estado->partes.resize(valores.size());
    // The caller waits no longer than a statement would.
    estado->prazo = QDeadlineTimer(TempoBanco::resposta() * 1000);
    for (int i = 0; i < valores.size(); ++i)
        r.trabalhadores[size_t(i % usados)]->ler(padrao, sql, valores.at(i), estado, i);
    m_estado = estado;
    return true;
}

bool LeituraParalela::esperarParte(int indice, QVector<QVariantList> *linhas)
{
    if (!m_estado || indice < 0 || indice >= m_estado->partes.size() || !m_estado->esperar(indice))
        return false;
    QMutexLocker trava(&m_estado->mutex);
    *linhas = m_estado->partes.at(indice);
    return true;
}

bool LeituraParalela::esperar(QVector<QVector<QVariantList>> *partes)
{
    if (!m_estado)
        return false;
    for (int i = 0; i < m_estado->partes.size(); ++i)
        if (!m_estado->esperar(i)) {
            cancelar();
            m_estado.reset();
            return false;
        }
    QMutexLocker trava(&m_estado->mutex);
    *partes = m_estado->partes;
    trava.unlock();
    m_estado.reset();
    return true;
}

void LeituraParalela::cancelar()
{
    if (!m_estado)
        return;
    QMutexLocker trava(&m_estado->mutex);
    m_estado->cancelada = true;
}

void LeituraParalela::interromper()
{
    if (!m_estado)
        return;
    bool pendente = false;
    QString marca;
    {
        QMutexLocker trava(&m_estado->mutex);
        m_estado->cancelada = true;
        pendente = m_estado->situacao.contains(Estado::Pendente);
        marca = m_estado->marca;
    }
    m_estado.reset();
    if (!pendente)
        return;
    // Only the sessions reading this read now are stopped: found by the mark their
    // statement carries, never by a number kept from earlier (after a server restart, or
    // on another server of a cluster, that number is another station's session). A part
    // that ended meanwhile is not found; a stop refused leaves the part to end on its own.
    QSqlQuery q;
    q.prepare(
        QStringLiteral("select id from information_schema.processlist where info like ? and id <> connection_id()"));
    q.addBindValue(QStringLiteral("%/* ") + marca + QStringLiteral(" */%"));
    if (!q.exec())
        return;
    QVector<qint64> sessoes;
    while (q.next())
        sessoes << q.value(0).toLongLong();
    for (qint64 sessao : qAsConst(sessoes))
        q.exec(QStringLiteral("kill query %1").arg(sessao));
}
