// The print run of a cashier station: an idle run (time and statements), 200 free-text
// jobs to a device-file printer, and how long the screen is held while the spooler runs
// every 2 s with a network printer that is off (a listener whose queue is full never
// answers), measured by a 5 ms pulse of the event loop, against the same pulse with no
// job queued.
// Usage: impressao_bench [idle runs, default 1000] [seconds per pulse phase, default 30]
#include "bench/comum.h"
#include "core/globais.h"
#include "core/sessao.h"
#include "printing/estacaoimpressao.h"
#include "data/qu_impressao.h"
#include "printing/gerenciadorimpressao.h"
#include "printing/impressao.h"
#include "support/impressorasteste.h"
#include "support/sessaoteste.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <cstdio>

namespace {

constexpr int PULSO_MS = 5;
// A gap of the pulse longer than this is the loop held; shorter ones are the scheduler's.
constexpr int FOLGA_MS = 10;

// The print run's own time on the GUI thread: its calls from the spooler and every event
// delivered to it (the device's answers), as (start, length) in ms of one clock.
struct TempoDaExecucao
{
    QElapsedTimer relogio;
    const QObject *alvo = nullptr;
    QList<QPair<qint64, qint64>> trechos;

    template <typename F>
    void medir(F &&f)
    {
        const qint64 inicio = relogio.nsecsElapsed();
        f();
        trechos << qMakePair(inicio / 1000000, (relogio.nsecsElapsed() - inicio) / 1000000);
    }
};
TempoDaExecucao tempoExecucao;

class Aplicacao : public QApplication
{
public:
    using QApplication::QApplication;
    bool notify(QObject *receptor, QEvent *evento) override
    {
        if (receptor != tempoExecucao.alvo)
            return QApplication::notify(receptor, evento);
        bool r = false;
        tempoExecucao.medir([&] { r = QApplication::notify(receptor, evento); });
        return r;
    }
};

// The most the intervals cover in any 10 s.
qint64 piorEm10s(const QList<QPair<qint64, qint64>> &trechos)
{
    qint64 pior = 0;
    for (const auto &b : trechos) {
        qint64 soma = 0;
        for (const auto &c : trechos) {
            const qint64 ini = qMax(c.first, b.first);
            const qint64 fim = qMin(c.first + c.second, b.first + 10000);
            soma += qMax<qint64>(0, fim - ini);
        }
        pior = qMax(pior, soma);
    }
    return pior;
}

// Runs the spooler every 2 s for `segundos` while a 5 ms timer beats; returns the most the
// loop was held (gaps of the beat beyond its period) in any 10 s, the worst single gap,
// and the most the print run itself held it in any 10 s.
struct Pulso
{
    qint64 preso = 0;
    qint64 maiorFalha = 0;
    qint64 execucao = 0;
};
Pulso pulso(GerenciadorImpressao &g, int segundos)
{
    tempoExecucao.alvo = &g;
    tempoExecucao.trechos.clear();
    tempoExecucao.relogio.start();
    QList<QPair<qint64, qint64>> bloqueios; // start, length (ms)
    QElapsedTimer relogio;
    relogio.start();
    qint64 ultimo = 0;
    qint64 maiorFalha = 0;
    QTimer batida;
    batida.setTimerType(Qt::PreciseTimer);
    QObject::connect(&batida, &QTimer::timeout, [&] {
        const qint64 agora = relogio.elapsed();
        const qint64 falha = agora - ultimo;
        if (falha > FOLGA_MS)
            bloqueios << qMakePair(ultimo, falha - PULSO_MS);
        maiorFalha = qMax(maiorFalha, falha);
        ultimo = agora;
    });
    QTimer spooler;
    const auto rodar = [&g] { tempoExecucao.medir([&g] { g.mgrPrinters(); }); };
    QObject::connect(&spooler, &QTimer::timeout, rodar);
    QEventLoop laco;
    QTimer::singleShot(segundos * 1000, &laco, &QEventLoop::quit);
    batida.start(PULSO_MS);
    spooler.start(2000);
    QTimer::singleShot(0, rodar);
    laco.exec();
    return {piorEm10s(bloqueios), maiorFalha, piorEm10s(tempoExecucao.trechos)};
}

} // namespace

int main(int argc, char **argv)
{
    semTela();
    soAvisos();
    Aplicacao app(argc, argv);
    const int ociosas = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int segundos = argc > 2 ? std::atoi(argv[2]) : 30;

    BancoTeste banco;
    if (!abrirBancoBench(banco, BancoTeste::Esquema::Final))
        return 1;
    alterarSessao([&](Sessao &s) { s.estacao = QStringLiteral("caixa1"); });
    alterarSessao([&](Sessao &s) { s.tipo = 4; });
    caixaNaEstacao = true;
    temImpressora = true;
    BancoTeste::exec(QStringLiteral("delete from impressoras"));
    BancoTeste::exec(QStringLiteral(
        "insert into impressoras (id_impressora, nome_sistema, printer_name, hostname, path, fabricante) "
        "values (1, 'USB', 'USB', 'caixa1', 'usbbench', 6)"));

    GerenciadorImpressao g;
    g.mgrPrinters(); // opens the run's connection
    const MedidaRodadas ociosa = medir(
        ociosas, [&g](int) { g.mgrPrinters(); }, Contagem::Servidor);
    std::printf("idle run (%d runs): %s\n", ociosas, descrever(ociosa).toUtf8().constData());

    const QString texto = QString::fromUtf8("Recebimento de conta\r\nMesa 12\r\nValor: R$ 123,45\r\n").repeated(5);
    for (int i = 0; i < 200; ++i)
        QueryUtility::Impressao::GravarFilaImpressao(1, i, QString(), TipoTextoLivre, 0, 0, texto);
    const double piso = rodadaPiso();
    QElapsedTimer relogio;
    relogio.start();
    rodarImpressao(g, 60000);
    const double msLote = relogio.nsecsElapsed() / 1e6;
    const int restam = BancoTeste::valor(QStringLiteral("select count(*) from fila_impressao")).toInt();
    std::printf("200 free-text jobs to a device file: %.0f ms in one run (piso %.3f ms), %d left, %lld bytes written\n",
                msLote, piso, restam, static_cast<long long>(QFile(QStringLiteral("usbbench")).size()));

    const auto descrever = [](const char *nome, int segundos, const Pulso &p) {
        std::printf("%s (%d s): pulse held at most %lld ms in any 10 s, longest gap %lld ms; "
                    "the print run on the GUI thread at most %lld ms in any 10 s (piso %.3f ms)\n",
                    nome, segundos, static_cast<long long>(p.preso), static_cast<long long>(p.maiorFalha),
                    static_cast<long long>(p.execucao), rodadaPiso());
    };
    descrever("no job queued", segundos, pulso(g, segundos));

    RedeMuda muda;
    BancoTeste::exec(QStringLiteral("update impressoras set path='%1'").arg(muda.endereco()));
    QueryUtility::Impressao::GravarFilaImpressao(1, 1, QString(), TipoGaveta, 0, 0, QString());
    descrever("network printer off", segundos, pulso(g, segundos));

    // The printer comes back: the job prints once.
    QTcpServer volta;
    volta.listen(QHostAddress::LocalHost);
    QByteArray recebido;
    QObject::connect(&volta, &QTcpServer::newConnection, [&] {
        QTcpSocket *s = volta.nextPendingConnection();
        QObject::connect(s, &QTcpSocket::readyRead, [s, &recebido] { recebido += s->readAll(); });
    });
    BancoTeste::exec(QStringLiteral("update impressoras set path='127.0.0.1/%1'").arg(volta.serverPort()));
    pulso(g, 15);
    std::printf("printer back: %lld bytes received, %d jobs left\n", static_cast<long long>(recebido.size()),
                BancoTeste::valor(QStringLiteral("select count(*) from fila_impressao")).toInt());
    return 0;
}
