#include "core/leituraparalela.h"

#include "core/conexaopropria.h"
#include "core/registro.h"
#include "core/utilitarios.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMutex>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QWaitCondition>

#include <vector>

struct LeituraParalela::Estado
{
    enum Situacao { Pendente, Lida, Falhou };
    QMutex mutex;
    QWaitCondition fim;
    QVector<Situacao> situacao;
    // The server session reading each part now (0: none).
    QVector<qint64> sessao;
    QVector<QVector<QVariantList>> partes;
    bool cancelada = false;
    QDeadlineTimer prazo;

    bool cancelado()
    {
        QMutexLocker trava(&mutex);
        return cancelada;
    }
    // Marks part `indice` as read by `sessao`; false once the read is cancelled.
    bool comecar(int indice, qint64 sessaoAtual)
    {
        QMutexLocker trava(&mutex);
        if (cancelada)
            return false;
        sessao[indice] = sessaoAtual;
        return true;
    }
    void concluir(int indice, bool ok, const QVector<QVariantList> &linhas)
    {
        QMutexLocker trava(&mutex);
        sessao[indice] = 0;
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
constexpr int PRAZO_MS = 60000;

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
        // Reopened by hand below, never by the driver: the session's number stays known.
        if (!m_conexao)
            m_conexao = std::make_unique<ConexaoPropria>(m_nome, ConexaoPropria::Opcoes{-1, false});
        QVector<QVariantList> linhas;
        bool certo = false;
        // A session lost since the last read (a server restarted, a connection killed) is
        // opened again once; a server that does not answer is not waited for twice.
        for (int tentativa = 0; tentativa < 2 && !certo; ++tentativa) {
            QSqlDatabase db = m_conexao->db(padrao, tentativa > 0);
            if (!db.isOpen())
                break;
            if (m_sessaoDe != m_conexao->aberturas()) {
                m_sessao = sessao(db);
                m_sessaoDe = m_conexao->aberturas();
            }
            if (!estado.comecar(indice, m_sessao))
                break;
            QSqlQuery q(db);
            q.setForwardOnly(true);
            q.prepare(sql);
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

    static qint64 sessao(const QSqlDatabase &db)
    {
        QSqlQuery q(db);
        return q.exec(QStringLiteral("select connection_id()")) && q.next() ? q.value(0).toLongLong() : 0;
    }

    QString m_nome;
    QObject m_contexto;
    std::unique_ptr<ConexaoPropria> m_conexao;
    // The server's number of the session, asked once per opening.
    qint64 m_sessao = 0;
    int m_sessaoDe = -1;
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

int LeituraParalela::partes() { return qBound(1, QThread::idealThreadCount(), MAXIMO_PARTES); }

LeituraParalela::~LeituraParalela() { cancelar(); }

bool LeituraParalela::iniciar(const QString &sql, const QVector<QVariantMap> &valores, int trabalhadores)
{
    cancelar();
    m_estado.reset();
    const ConexaoPropria::Parametros padrao = ConexaoPropria::Parametros::daPadrao();
    if (!padrao.valido() || valores.isEmpty())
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
    estado->sessao.fill(0, valores.size());
    estado->partes.resize(valores.size());
    estado->prazo = QDeadlineTimer(PRAZO_MS);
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
    QVector<qint64> sessoes;
    {
        QMutexLocker trava(&m_estado->mutex);
        m_estado->cancelada = true;
        for (int i = 0; i < m_estado->situacao.size(); ++i)
            if (m_estado->situacao.at(i) == Estado::Pendente && m_estado->sessao.at(i) > 0)
                sessoes << m_estado->sessao.at(i);
    }
    m_estado.reset();
    // A session whose part ended meanwhile is idle (the server keeps no stop for an idle
    // session) or on a part of this read, dropped anyway; a part of another read that it
    // stops is read again. A stop refused leaves the part to end on its own.
    QSqlQuery q;
    for (qint64 sessao : sessoes)
        q.exec(QStringLiteral("kill query %1").arg(sessao));
}
