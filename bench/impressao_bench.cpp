// The print run of a cashier station: an idle run (time and statements), 200 free-text
// jobs to a device-file printer, and how long a network printer that is off holds the
// screen in any 10 s of spooler ticks (a listener whose queue is full never answers).
// Usage: impressao_bench [idle runs, default 1000]
#include "bench/comum.h"
#include "core/globais.h"
#include "core/relogio.h"
#include "data/qu_impressao.h"
#include "printing/gerenciadorimpressao.h"
#include "printing/impressao.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <arpa/inet.h>
#include <cstdio>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A loopback port that accepts nothing: its accept queue is full, so connecting hangs.
int portaMuda(QList<int> &descritores)
{
    const int servidor = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(servidor, reinterpret_cast<sockaddr *>(&a), sizeof a);
    listen(servidor, 0);
    socklen_t n = sizeof a;
    getsockname(servidor, reinterpret_cast<sockaddr *>(&a), &n);
    descritores << servidor;
    for (int i = 0; i < 3; ++i) {
        const int c = socket(AF_INET, SOCK_STREAM, 0);
        fcntl(c, F_SETFL, O_NONBLOCK);
        ::connect(c, reinterpret_cast<sockaddr *>(&a), sizeof a);
        descritores << c;
    }
    usleep(200000);
    return ntohs(a.sin_port);
}

} // namespace

int main(int argc, char **argv)
{
    semTela();
    soAvisos();
    QApplication app(argc, argv);
    const int ociosas = argc > 1 ? std::atoi(argv[1]) : 1000;

    BancoTeste banco;
    if (!abrirBancoBench(banco, BancoTeste::Esquema::Final))
        return 1;
    hostname = QStringLiteral("caixa1");
    tipoUsuario = 4;
    temImpressora = true;
    BancoTeste::exec(QStringLiteral("delete from impressoras"));
    BancoTeste::exec(QStringLiteral("insert into impressoras (id_impressora, nome_sistema, printer_name, hostname, path, fabricante) "
                                    "values (1, 'USB', 'USB', 'caixa1', 'usbbench', 6)"));

    GerenciadorImpressao g;
    g.mgrPrinters(); // opens the run's connection
    const qlonglong antes = questions();
    QElapsedTimer relogio;
    relogio.start();
    qint64 maior = 0;
    for (int i = 0; i < ociosas; ++i) {
        QElapsedTimer uma;
        uma.start();
        g.mgrPrinters();
        maior = qMax(maior, uma.nsecsElapsed());
    }
    const double mediaMs = relogio.nsecsElapsed() / 1e6 / ociosas;
    const double comandos = double(questions() - antes - 1) / ociosas;
    std::printf("idle run: %.3f ms average, %.3f ms worst, %.2f statements per run (%d runs)\n", mediaMs,
                maior / 1e6, comandos, ociosas);

    const QString texto = QString::fromUtf8("Recebimento de conta\r\nMesa 12\r\nValor: R$ 123,45\r\n").repeated(5);
    for (int i = 0; i < 200; ++i)
        QueryUtility::GravarFilaImpressao(1, i, QString(), TipoTextoLivre, 0, 0, texto);
    relogio.restart();
    g.mgrPrinters();
    const double msLote = relogio.nsecsElapsed() / 1e6;
    const int restam = BancoTeste::valor(QStringLiteral("select count(*) from fila_impressao")).toInt();
    std::printf("200 free-text jobs to a device file: %.0f ms in one run, %d left, %lld bytes written\n", msLote,
                restam, static_cast<long long>(QFile(QStringLiteral("usbbench")).size()));

    QList<int> descritores;
    const int porta = portaMuda(descritores);
    BancoTeste::exec(QStringLiteral("update impressoras set path='127.0.0.1/%1'").arg(porta));
    QueryUtility::GravarFilaImpressao(1, 1, QString(), TipoGaveta, 0, 0, QString());
    // Spooler ticks every 2 s of the station's clock; the run's own wait adds to it.
    const QDateTime inicio = QDateTime::currentDateTime();
    qint64 agoraMs = 0;
    QList<QPair<qint64, qint64>> bloqueios; // start, length (ms)
    while (agoraMs < 60000) {
        Relogio::fixar(inicio.addMSecs(agoraMs));
        QElapsedTimer uma;
        uma.start();
        g.mgrPrinters();
        const qint64 ms = uma.elapsed();
        bloqueios << qMakePair(agoraMs, ms);
        agoraMs += ms + 2000;
    }
    Relogio::liberar();
    qint64 pior = 0;
    for (const auto &b : bloqueios) {
        qint64 soma = 0;
        for (const auto &c : bloqueios) {
            const qint64 ini = qMax(c.first, b.first);
            const qint64 fim = qMin(c.first + c.second, b.first + 10000);
            soma += qMax<qint64>(0, fim - ini);
        }
        pior = qMax(pior, soma);
    }
    int tentativas = 0;
    for (const auto &b : bloqueios)
        tentativas += b.second >= 1000 ? 1 : 0;
    std::printf("network printer off: %d runs in 60 s of ticks, %d waited for it, at most %lld ms blocked in any 10 s\n",
                int(bloqueios.size()), tentativas, static_cast<long long>(pior));
    for (int d : descritores)
        close(d);
    return 0;
}
