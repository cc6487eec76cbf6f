#include "core/leituraparalela.h"

#include "core/conexaopropria.h"
#include "core/registro.h"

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
    QMutex mutex;
    QWaitCondition fim;
    int pendentes = 0;
    bool certo = true;
    QVector<QVariantList> linhas;

    void concluir(int indice, bool ok, const QVariantList &linha)
    {
        QMutexLocker trava(&mutex);
        if (ok)
            linhas[indice] = linha;
        else
            certo = false;
        if (--pendentes == 0)
            fim.wakeAll();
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
            &m_contexto, [this, padrao, sql, valores, estado, indice] { executar(padrao, sql, valores, *estado, indice); },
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
        if (!m_conexao)
            m_conexao = std::make_unique<ConexaoPropria>(m_nome, ConexaoPropria::Opcoes{});
        QVariantList linha;
        bool certo = false;
        // A session lost since the last read (a server restarted, a connection killed) is
        // opened again once; a server that does not answer is not waited for twice.
        for (int tentativa = 0; tentativa < 2 && !certo; ++tentativa) {
            QSqlDatabase db = m_conexao->db(padrao, tentativa > 0);
            if (!db.isOpen())
                break;
            QSqlQuery q(db);
            q.setForwardOnly(true);
            q.prepare(sql);
            for (auto v = valores.cbegin(); v != valores.cend(); ++v)
                q.bindValue(v.key(), v.value());
            if (!q.exec()) {
                qCWarning(lcCore) << "leitura paralela:" << textoErro(q.lastError());
                continue;
            }
            if (q.next())
                for (int c = 0; c < q.record().count(); ++c)
                    linha << q.value(c);
            certo = true;
        }
        estado.concluir(indice, certo, linha);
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

int LeituraParalela::partes() { return qBound(1, QThread::idealThreadCount(), MAXIMO_PARTES); }

bool LeituraParalela::iniciar(const QString &sql, const QVector<QVariantMap> &valores)
{
    m_estado.reset();
    const ConexaoPropria::Parametros padrao = ConexaoPropria::Parametros::daPadrao();
    if (!padrao.valido() || valores.isEmpty() || valores.size() > MAXIMO_PARTES)
        return false;
    Reserva &r = reserva();
    QMutexLocker trava(&r.mutex);
    if (r.encerrada || !QCoreApplication::instance())
        return false;
    if (r.trabalhadores.empty())
        qAddPostRoutine(encerrarTrabalhadores);
    while (r.trabalhadores.size() < size_t(valores.size()))
        r.trabalhadores.push_back(std::make_unique<Trabalhador>(int(r.trabalhadores.size()) + 1));
    auto estado = std::make_shared<Estado>();
    estado->pendentes = valores.size();
    estado->linhas.resize(valores.size());
    for (int i = 0; i < valores.size(); ++i)
        r.trabalhadores[size_t(i)]->ler(padrao, sql, valores.at(i), estado, i);
    m_estado = estado;
    return true;
}

bool LeituraParalela::esperar(QVector<QVariantList> *linhas)
{
    const std::shared_ptr<Estado> estado = std::move(m_estado);
    if (!estado)
        return false;
    QMutexLocker trava(&estado->mutex);
    QDeadlineTimer prazo(PRAZO_MS);
    while (estado->pendentes > 0)
        if (!estado->fim.wait(&estado->mutex, prazo)) {
            qCWarning(lcCore) << "leitura paralela: sem resposta em" << PRAZO_MS / 1000 << "s";
            return false;
        }
    if (!estado->certo)
        return false;
    *linhas = estado->linhas;
    return true;
}
