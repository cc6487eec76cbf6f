// Login to a ready main window on an up-to-date database (wall time and statements the
// server received), then the CPU an idle cashier station costs with its timers running.
// Usage: principal_bench [seconds idle, default 60]
#include "bench/comum.h"
#include "core/globais.h"
#include "core/janelas/login.h"
#include "mainwindow/janelas/principal.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>
#include <cstdio>
#include <sys/resource.h>

namespace {

double cpuSegundos()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_utime.tv_sec + r.ru_stime.tv_sec + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    semTela();
    QApplication app(argc, argv);
    const int segundosOcioso = argc > 1 ? std::atoi(argv[1]) : 60;

    BancoTeste banco;
    if (!abrirBancoBench(banco, BancoTeste::Esquema::Final, true))
        return 1;
    BancoTeste::exec(QStringLiteral("delete from usuario where id_usuario <> 2")); // maria, CAIXA

    double msLogin = 0;
    qlonglong comandos = 0;
    double cpuOcioso = 0;
    QElapsedTimer relogio;
    Login::setExecutorPrincipal([&] {
        Principal p;
        p.startReceiver();
        msLogin = relogio.nsecsElapsed() / 1e6;
        comandos = questions() - comandos - 1; // the reading itself counts once
        primeiroSpooler = false;               // no sales window to open here
        const double cpu0 = cpuSegundos();
        QElapsedTimer parede;
        parede.start();
        QTimer::singleShot(segundosOcioso * 1000, &p, &QDialog::accept);
        p.exec();
        cpuOcioso = (cpuSegundos() - cpu0) / (parede.nsecsElapsed() / 1e9);
    });

    Login login;
    login.findChild<QLineEdit *>(QStringLiteral("lineEdit_user"))->setText(QStringLiteral("maria"));
    login.findChild<QLineEdit *>(QStringLiteral("lineEdit_pass"))->setText(QStringLiteral("caixa123"));
    comandos = questions();
    relogio.start();
    login.findChild<QPushButton *>(QStringLiteral("pushButton_login"))->click();

    std::printf("login até a janela principal pronta: %8.1f ms, %lld comandos ao servidor\n", msLogin, comandos);
    std::printf("estação de caixa ociosa por %d s:      %8.2f %% de um núcleo\n", segundosOcioso, cpuOcioso * 100);
    return 0;
}
