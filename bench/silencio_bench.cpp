// The screen of a station whose shop server goes silent (a frozen host: SIGSTOP on a
// private server this bench starts): the longest the GUI thread is held, measured by a
// 10 ms pulse of its event loop, while the station goes on with its work every 250 ms in
// turn (a window's read, a unit of work, the background task's read, the print run's
// read); first with a read time-out too long to matter (as the connections were before),
// then with the program's. Also how soon the station works again once the server is back.
// Usage: silencio_bench [seconds the server stays stopped, default 30]
#include "bench/comum.h"
#include "core/conexaopropria.h"
#include "core/configconexao.h"
#include "core/transacao.h"
#include "core/vigiabanco.h"
#include "data/qu_interno.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <functional>
#include <thread>

namespace {

constexpr int PULSO_MS = 10;
constexpr int TAREFA_MS = 250;

pid_t g_servidor = 0;
void continuar()
{
    if (g_servidor > 0)
        ::kill(g_servidor, SIGCONT);
}

bool servidores(const QString &acao, const QString &pasta)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZQ_SO_MARIADB"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("bash"),
            {BancoTeste::arquivoProjeto(QStringLiteral("tests/support/servidores.sh")), acao, pasta});
    return p.waitForFinished(120000) && p.exitCode() == 0;
}

// Points the program and the fixtures at the server the bench started.
bool usarServidor(const QString &pasta)
{
    QFile env(pasta + QStringLiteral("/env"));
    if (!env.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &linha : env.readAll().split('\n'))
        if (linha.startsWith("export ")) {
            const QByteArray par = linha.mid(7);
            qputenv(par.left(par.indexOf('=')).constData(), par.mid(par.indexOf('=') + 1));
        }
    QFile pid(pasta + QStringLiteral("/mariadb/mariadbd.pid"));
    if (!pid.open(QIODevice::ReadOnly))
        return false;
    g_servidor = pid_t(pid.readAll().trimmed().toInt());
    return g_servidor > 0;
}

bool ler(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select count(*) from silencio"));
    return QueryUtility::Interno::executar(q, "bench") && q.next();
}

struct Fase
{
    qint64 maiorPausa = 0;  // the longest the pulse was held, ms
    qint64 maiorTarefa = 0; // the longest single piece of work, ms
    int falhas = 0;
    int tarefas = 0;
};

struct Resultado
{
    Fase normal, parado;
    qint64 voltaMs = -1; // from SIGCONT to four pieces of work in a row that worked
    double piso = 0;
    qlonglong instrucoes = 0;
};

Resultado rodar(int limite, int segundosParado)
{
    Resultado r;
    TempoBanco::definirLimite(limite);
    BancoTeste banco;
    if (!banco.criar(BancoTeste::Esquema::Vazio)
        || !executarBench("create table silencio (id int primary key) engine=InnoDB"))
        return r;
    ConexaoPropria impressao(QStringLiteral("zq_bench_impressao"), {0, false, true});
    QVector<double> pisos;
    for (int i = 0; i < 21; ++i)
        pisos << rodadaPiso();
    std::sort(pisos.begin(), pisos.end());
    r.piso = pisos.at(pisos.size() / 2);
    const qlonglong antes = questions();

    int proximoId = 1;
    const QVector<std::function<bool()>> trabalho = {
        [] { return ler(QSqlDatabase::database()); },
        [&proximoId] {
            Transacao t;
            if (!t)
                return false;
            QSqlQuery q;
            q.prepare(QStringLiteral("insert into silencio values (?)"));
            q.addBindValue(proximoId++);
            return QueryUtility::Interno::executar(q, "bench") && t.commit();
        },
        [] { return ler(conexaoFundo()); },
        [&impressao] { return ler(impressao.db()); },
    };

    QElapsedTimer relogio;
    relogio.start();
    qint64 ultimoPulso = 0;
    Fase *fase = &r.normal;
    QTimer pulso;
    QObject::connect(&pulso, &QTimer::timeout, [&] {
        const qint64 agora = relogio.elapsed();
        fase->maiorPausa = qMax(fase->maiorPausa, agora - ultimoPulso);
        ultimoPulso = agora;
    });
    int vez = 0;
    int seguidas = 0;
    // Written by the thread that resumes the server: the screen's may be held meanwhile.
    std::atomic<qint64> continuouEm{-1};
    QEventLoop laco;
    QTimer tarefa;
    QObject::connect(&tarefa, &QTimer::timeout, [&] {
        QElapsedTimer t;
        t.start();
        const bool ok = trabalho.at(vez++ % trabalho.size())();
        fase->maiorTarefa = qMax(fase->maiorTarefa, t.elapsed());
        ++fase->tarefas;
        if (!ok)
            ++fase->falhas;
        if (continuouEm >= 0) {
            seguidas = ok ? seguidas + 1 : 0;
            if (seguidas == trabalho.size() || relogio.elapsed() - continuouEm > 120000) {
                r.voltaMs = seguidas == trabalho.size() ? relogio.elapsed() - continuouEm : -1;
                laco.quit();
            }
        }
    });
    std::thread retomada;
    QTimer::singleShot(3000, [&] {
        fase = &r.parado;
        ::kill(g_servidor, SIGSTOP);
        retomada = std::thread([&relogio, &continuouEm, segundosParado] {
            std::this_thread::sleep_for(std::chrono::seconds(segundosParado));
            continuar();
            continuouEm = relogio.elapsed();
        });
    });
    pulso.start(PULSO_MS);
    tarefa.start(TAREFA_MS);
    ultimoPulso = relogio.elapsed();
    laco.exec();
    pulso.stop();
    tarefa.stop();
    if (retomada.joinable())
        retomada.join();
    r.instrucoes = questions() - antes;
    return r;
}

void imprimirResultado(const char *nome, int limite, int segundosParado, const Resultado &r)
{
    const auto razao = [&r](qint64 ms) { return r.piso > 0 ? ms / r.piso : 0.0; };
    std::printf("%s (tempo-limite %d s, servidor parado %d s), piso %.3f ms\n", nome, limite, segundosParado, r.piso);
    std::printf("  servidor respondendo: tela presa no máximo %6lld ms (%9.0f× piso), %d tarefas, %d falhas\n",
                r.normal.maiorPausa, razao(r.normal.maiorPausa), r.normal.tarefas, r.normal.falhas);
    std::printf("  servidor parado:      tela presa no máximo %6lld ms (%9.0f× piso), tarefa mais longa %lld ms, "
                "%d tarefas, %d falhas\n",
                r.parado.maiorPausa, razao(r.parado.maiorPausa), r.parado.maiorTarefa, r.parado.tarefas,
                r.parado.falhas);
    std::printf("  de volta: a estação trabalha de novo %lld ms depois; %lld instruções no servidor\n", r.voltaMs,
                r.instrucoes);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    semTela();
    QCoreApplication app(argc, argv);
    soAvisos();
    const int parado = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 30;
    QTemporaryDir pasta(QStringLiteral("/dev/shm/zqsilencio.XXXXXX"));
    if (!pasta.isValid() || !servidores(QStringLiteral("start"), pasta.path()) || !usarServidor(pasta.path())) {
        std::fprintf(stderr, "servidor privado não iniciou\n");
        return 1;
    }
    std::atexit(continuar);
    // As the connections were before: nothing limits the wait for an answer.
    const int antes = 3600;
    imprimirResultado("sem tempo-limite de leitura (como antes)", antes, parado, rodar(antes, parado));
    const int programa = 10;
    imprimirResultado("com o tempo-limite do programa", programa, parado, rodar(programa, parado));
    continuar();
    servidores(QStringLiteral("stop"), pasta.path());
    return 0;
}
