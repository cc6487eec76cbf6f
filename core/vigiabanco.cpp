#include "core/vigiabanco.h"

#include "core/clientemysql.h"
#include "core/registro.h"
#include "core/transacao.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMutex>
#include <QScopeGuard>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QWaitCondition>

#include <atomic>

namespace {

constexpr int INTERVALO_MS = 1000;
constexpr int NOVA_SONDA_MS = 2000;
// At the program's end: one try of every server, each given its connect time-out.
constexpr int TEMPO_FIM_MS = 30000;

std::atomic<bool> g_semResposta{false};
QMutex g_mutexVigias;
QSet<QString> &perdidas()
{
    static QSet<QString> s;
    return s;
}
// SemReconexao guards alive, by connection name (they may nest).
QHash<QString, int> &guardadas()
{
    static QHash<QString, int> h;
    return h;
}
QSet<const QSqlDriver *> &driversPerdidos()
{
    static QSet<const QSqlDriver *> s;
    return s;
}

bool sessaoUtil(const QSqlDatabase &db)
{
    return db.isOpen() && ClienteMysql::socket(ClienteMysql::handle(db)) >= 0;
}

// A unit of work, or a transaction kept from reconnecting, is open on the connection: a new
// session under it would run the rest of it outside, in autocommit.
bool emUnidade(const QSqlDatabase &db)
{
    if (Transacao::abertaEm(db))
        return true;
    QMutexLocker trava(&g_mutexVigias);
    return guardadas().contains(db.connectionName());
}

QString servidorDe(const QSqlDatabase &db)
{
    return EnderecoBanco{db.hostName(), db.port()}.texto();
}

} // namespace

// One try of the servers, in a thread of its own; the screen's thread may wait a moment
// for it.
struct VigiaBanco::Sonda
{
    QMutex mutex;
    QWaitCondition fim;
    int geracao = 0;
    bool rodando = false;
    bool pronta = false;
    bool consumida = false;
    bool ok = false;
    EnderecoBanco endereco;
};

VigiaBanco &VigiaBanco::instancia()
{
    // Never destroyed: a probe may still be waiting on a server when the program ends.
    static VigiaBanco *v = new VigiaBanco;
    return *v;
}

VigiaBanco::VigiaBanco() : m_sonda(std::make_shared<Sonda>())
{
    if (QCoreApplication::instance())
        moveToThread(QCoreApplication::instance()->thread());
    m_relogio.setInterval(INTERVALO_MS);
    m_relogio.moveToThread(thread());
    connect(&m_relogio, &QTimer::timeout, this, &VigiaBanco::verificarTodas);
    m_novaSonda.setSingleShot(true);
    m_novaSonda.setInterval(NOVA_SONDA_MS);
    m_novaSonda.moveToThread(thread());
    connect(&m_novaSonda, &QTimer::timeout, this, &VigiaBanco::iniciarSonda);
    // A probe still waiting on a silent server when the program ends would open and drop
    // its connection while the database layer is being torn down.
    qAddPostRoutine([] { VigiaBanco::instancia().esperarSonda(TEMPO_FIM_MS); });
}

bool VigiaBanco::esperarSonda(int ms)
{
    if (!m_threadSonda)
        return true;
    return m_threadSonda->wait(QDeadlineTimer(ms));
}

bool VigiaBanco::semResposta()
{
    return g_semResposta.load();
}

bool VigiaBanco::perdida(const QString &conexao)
{
    QMutexLocker trava(&g_mutexVigias);
    return perdidas().contains(conexao);
}

void VigiaBanco::guardada(const QString &conexao, bool inicio)
{
    QMutexLocker trava(&g_mutexVigias);
    int &n = guardadas()[conexao];
    n += inicio ? 1 : -1;
    if (n <= 0)
        guardadas().remove(conexao);
}

QString VigiaBanco::servidorAtual() const
{
    return m_servidor;
}

void VigiaBanco::vigiar(const QString &conexao, const OpcoesSessao &opcoes)
{
    m_vigiadas[conexao].opcoes = opcoes;
    achada(conexao);
    // A new driver may sit where a removed one was.
    if (QSqlDatabase::contains(conexao)) {
        QMutexLocker trava(&g_mutexVigias);
        driversPerdidos().remove(QSqlDatabase::database(conexao, false).driver());
    }
    if (QThread::currentThread() == thread() && !m_relogio.isActive())
        m_relogio.start();
}

void VigiaBanco::naoAbriu(const QString &conexao, const OpcoesSessao &opcoes)
{
    vigiar(conexao, opcoes);
    marcarPerdida(conexao);
    entrarSemResposta(conexao);
}

void VigiaBanco::esquecer(const QString &conexao)
{
    if (!m_vigiadas.contains(conexao))
        return;
    achada(conexao);
    m_vigiadas.remove(conexao);
}

bool VigiaBanco::verificar(const QSqlDatabase &db)
{
    if (QThread::currentThread() != thread())
        return db.isOpen();
    const QString nome = db.connectionName();
    const auto it = m_vigiadas.constFind(nome);
    if (it == m_vigiadas.constEnd())
        return db.isOpen();
    if (!it->perdida && sessaoUtil(db))
        return true;
    marcarPerdida(nome);
    // Decided once its unit is over; meanwhile nothing more reaches the server on it. A
    // session lost again while the connections are being opened again waits for the next
    // look.
    if (emUnidade(db) || g_semResposta || m_reabrindo)
        return false;
    // Just lost: a server that restarted or dropped an idle session answers at once. The
    // connection opens again between two statements, never under one: the one that failed
    // has returned from the client library.
    iniciarSonda();
    EnderecoBanco endereco;
    if (!aguardarSonda(TempoBanco::SONDA_MS, &endereco)) {
        entrarSemResposta(nome);
        return false;
    }
    reabrirPerdidas(endereco);
    return !m_vigiadas.value(nome).perdida;
}

bool VigiaBanco::responde(const QSqlDatabase &db)
{
    if (!verificar(db))
        return false;
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("select 1")))
        return true;
    verificar(db);
    return false;
}

void VigiaBanco::falhou(const QSqlDriver *driver)
{
    retomar(driver);
}

bool VigiaBanco::retomar(const QSqlDriver *driver)
{
    if (!driver || QThread::currentThread() != thread())
        return false;
    for (const QString &nome : m_vigiadas.keys()) {
        if (!QSqlDatabase::contains(nome))
            continue;
        const QSqlDatabase db = QSqlDatabase::database(nome, false);
        if (db.driver() == driver)
            return verificar(db);
    }
    return false;
}

bool VigiaBanco::driverPerdido(const QSqlDriver *driver)
{
    QMutexLocker trava(&g_mutexVigias);
    return driversPerdidos().contains(driver);
}

void VigiaBanco::driverDestruido(const QSqlDriver *driver)
{
    QMutexLocker trava(&g_mutexVigias);
    driversPerdidos().remove(driver);
}

void VigiaBanco::verificarTodas()
{
    for (const QString &nome : m_vigiadas.keys()) {
        if (!QSqlDatabase::contains(nome)) {
            // Removed (a login, a test's end): nothing of it to reopen.
            if (m_vigiadas.value(nome).perdida)
                esquecer(nome);
            continue;
        }
        const QSqlDatabase db = QSqlDatabase::database(nome, false);
        if (!emUnidade(db) && (m_vigiadas.value(nome).perdida ? !g_semResposta : !sessaoUtil(db)))
            verificar(db);
    }
    bool rodando = false;
    {
        QMutexLocker trava(&m_sonda->mutex);
        rodando = m_sonda->rodando;
    }
    if (g_semResposta && !rodando && !m_novaSonda.isActive())
        iniciarSonda();
}

void VigiaBanco::marcarPerdida(const QString &nome)
{
    Vigiada &v = m_vigiadas[nome];
    if (v.perdida)
        return;
    v.perdida = true;
    const QSqlDatabase db = QSqlDatabase::contains(nome) ? QSqlDatabase::database(nome, false) : QSqlDatabase();
    v.driver = db.driver();
    {
        QMutexLocker trava(&g_mutexVigias);
        perdidas().insert(nome);
        // The program's driver refuses its statements: none reaches the library, which
        // would wait on the server again to reopen the session.
        if (v.driver)
            driversPerdidos().insert(v.driver);
    }
    ClienteMysql::religar(ClienteMysql::handle(db), false);
    qCWarning(lcCore) << "conexão" << nome << "perdida";
}

void VigiaBanco::achada(const QString &nome)
{
    Vigiada &v = m_vigiadas[nome];
    v.perdida = false;
    QMutexLocker trava(&g_mutexVigias);
    perdidas().remove(nome);
    if (v.driver)
        driversPerdidos().remove(v.driver);
    v.driver = nullptr;
}

void VigiaBanco::entrarSemResposta(const QString &nome)
{
    if (!g_semResposta.exchange(true)) {
        const QString servidor = QSqlDatabase::contains(nome) ? servidorDe(QSqlDatabase::database(nome, false))
                                                              : QString();
        qCWarning(lcCore) << "servidor do banco sem resposta:" << servidor;
        // The other connections on that server would each wait out their own time-out
        // first: they are lost too, and their statements refused at once.
        for (const QString &outra : m_vigiadas.keys()) {
            if (outra == nome || !QSqlDatabase::contains(outra))
                continue;
            const QSqlDatabase db = QSqlDatabase::database(outra, false);
            if (db.isOpen() && servidorDe(db) == servidor)
                marcarPerdida(outra);
        }
        emit semRespostaDoServidor(servidor, TempoBanco::resposta());
    }
    bool rodando = false;
    {
        QMutexLocker trava(&m_sonda->mutex);
        rodando = m_sonda->rodando;
    }
    if (!rodando && !m_novaSonda.isActive())
        m_novaSonda.start();
}

QVector<EnderecoBanco> VigiaBanco::ordemDaSonda() const
{
    QVector<EnderecoBanco> lista = servidoresBanco();
    const QSqlDatabase padrao = QSqlDatabase::database(QSqlDatabase::defaultConnection, false);
    if (!padrao.isValid())
        return lista;
    const EnderecoBanco atual{padrao.hostName(), padrao.port()};
    const int i = lista.indexOf(atual);
    if (i < 0) {
        lista.prepend(atual);
        return lista;
    }
    // A lost server is tried last, the next one first; a default connection still alive
    // keeps its server.
    if (m_vigiadas.value(QString::fromLatin1(QSqlDatabase::defaultConnection)).perdida)
        return lista.mid(i + 1) + lista.mid(0, i + 1);
    lista.move(i, 0);
    return lista;
}

void VigiaBanco::iniciarSonda()
{
    const std::shared_ptr<Sonda> s = m_sonda;
    // The default connection's settings, or those of another watched one while it is away
    // (between a login and the main window).
    QSqlDatabase padrao = QSqlDatabase::database(QSqlDatabase::defaultConnection, false);
    for (auto it = m_vigiadas.constBegin(); !padrao.isValid() && it != m_vigiadas.constEnd(); ++it)
        if (QSqlDatabase::contains(it.key()))
            padrao = QSqlDatabase::database(it.key(), false);
    if (!padrao.isValid()) {
        // Nothing left to reopen.
        for (auto it = m_vigiadas.begin(); it != m_vigiadas.end(); ++it)
            it->perdida = false;
        {
            QMutexLocker trava(&g_mutexVigias);
            perdidas().clear();
        }
        g_semResposta = false;
        return;
    }
    int geracao = 0;
    {
        QMutexLocker trava(&s->mutex);
        if (s->rodando)
            return;
        s->rodando = true;
        s->pronta = s->consumida = s->ok = false;
        geracao = ++s->geracao;
    }
    const QVector<EnderecoBanco> ordem = ordemDaSonda();
    const QString driver = padrao.driverName();
    const QString banco = padrao.databaseName();
    const QString usuario = padrao.userName();
    const QString senha = padrao.password();
    VigiaBanco *vigia = this;
    QThread *t = QThread::create([=] {
        const QString nome = QStringLiteral("zq_sonda");
        bool ok = false;
        EnderecoBanco achado;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(driver, nome);
            db.setDatabaseName(banco);
            db.setUserName(usuario);
            db.setPassword(senha);
            db.setConnectOptions(opcoesCliente(OpcoesSessao{-1, false}));
            for (const EnderecoBanco &e : ordem) {
                db.setHostName(e.host);
                db.setPort(e.porta);
                if (!db.open())
                    continue;
                {
                    QSqlQuery q(db);
                    ok = q.exec(QStringLiteral("select 1")) && q.next();
                }
                db.close();
                if (ok) {
                    achado = e;
                    break;
                }
            }
        }
        QSqlDatabase::removeDatabase(nome);
        {
            QMutexLocker trava(&s->mutex);
            s->pronta = true;
            s->ok = ok;
            s->endereco = achado;
            s->rodando = false;
            s->fim.wakeAll();
        }
        QMetaObject::invokeMethod(
            vigia, [vigia, geracao] { vigia->sondaConcluida(geracao); }, Qt::QueuedConnection);
    });
    connect(t, &QThread::finished, t, &QObject::deleteLater);
    m_threadSonda = t;
    t->start();
}

bool VigiaBanco::aguardarSonda(int ms, EnderecoBanco *endereco)
{
    QMutexLocker trava(&m_sonda->mutex);
    const QDeadlineTimer prazo(ms);
    while (!m_sonda->pronta)
        if (!m_sonda->fim.wait(&m_sonda->mutex, prazo))
            return false;
    if (m_sonda->consumida || !m_sonda->ok)
        return false;
    m_sonda->consumida = true;
    *endereco = m_sonda->endereco;
    return true;
}

void VigiaBanco::sondaConcluida(int geracao)
{
    EnderecoBanco endereco;
    bool ok = false;
    {
        QMutexLocker trava(&m_sonda->mutex);
        if (geracao != m_sonda->geracao || m_sonda->consumida)
            return;
        m_sonda->consumida = true;
        ok = m_sonda->ok;
        endereco = m_sonda->endereco;
    }
    if (ok)
        reabrirPerdidas(endereco);
    if (g_semResposta && !m_novaSonda.isActive())
        m_novaSonda.start();
}

bool VigiaBanco::reabrirPerdidas(const EnderecoBanco &endereco)
{
    m_reabrindo = true;
    const auto fim = qScopeGuard([this] { m_reabrindo = false; });
    // The server answers: a connection that does not open again here (its database gone,
    // a unit still open on it) stays lost and is tried again at the next look.
    bool todas = true;
    for (const QString &nome : m_vigiadas.keys()) {
        Vigiada &v = m_vigiadas[nome];
        if (!v.perdida)
            continue;
        if (QSqlDatabase::contains(nome)) {
            QSqlDatabase db = QSqlDatabase::database(nome, false);
            if (emUnidade(db)) {
                todas = false;
                continue;
            }
            db.close();
            db.setHostName(endereco.host);
            db.setPort(endereco.porta);
            db.setConnectOptions(opcoesCliente(v.opcoes));
            if (!db.open()) {
                qCWarning(lcCore) << "conexão" << nome << endereco.texto() << textoErro(db.lastError());
                todas = false;
                continue;
            }
            achada(nome);
            prepararSessao(db, v.opcoes);
        } else {
            achada(nome);
        }
    }
    m_servidor = endereco.texto();
    if (g_semResposta.exchange(false)) {
        qCInfo(lcCore) << "servidor do banco respondeu:" << m_servidor;
        emit conexaoRestabelecida(m_servidor);
    }
    return todas;
}
