// Login to a ready main window on an up-to-date database (wall time and statements the
// server received), then the CPU an idle cashier station costs with its timers running.
// Usage: principal_bench [seconds idle, default 60]
#include "bench/comum.h"
#include "core/globais.h"
#include "core/senhas.h"
#include "access/janelas/login.h"
#include "mainwindow/janelas/principal.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>
#include <algorithm>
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
    // Her password stored as a shop's is after its first login (an older form would be
    // stored again during the measured one), and what its Argon2id check alone costs here:
    // deliberate, the price of a leaked table not being reversed.
    const QString guardada = Senhas::guardar(QStringLiteral("caixa123"));
    {
        QSqlQuery q;
        q.prepare(QStringLiteral("update usuario set password=:p where id_usuario=2"));
        q.bindValue(QStringLiteral(":p"), guardada);
        q.exec();
    }
    // Seven logins, each after a check of the password alone: the median of each and of
    // what a login costs besides its check.
    constexpr int RODADAS = 7;
    QVector<double> logins, conferencias, restos, pisos;
    qlonglong comandos = 0;
    double cpuOcioso = 0;
    QElapsedTimer relogio;
    for (int rodada = 0; rodada < RODADAS; ++rodada) {
        const bool ultima = rodada == RODADAS - 1;
        pisos << rodadaPiso();
        QElapsedTimer t;
        t.start();
        Senhas::conferir(guardada, QStringLiteral("caixa123"));
        conferencias << t.nsecsElapsed() / 1e6;
        double msLogin = 0;
        Login::setExecutorPrincipal([&] {
            Principal p;
            p.startReceiver();
            msLogin = relogio.nsecsElapsed() / 1e6;
            comandos = questions() - comandos - 1; // the reading itself counts once
            primeiroSpooler = false;               // no sales window to open here
            const double cpu0 = cpuSegundos();
            QElapsedTimer parede;
            parede.start();
            QTimer::singleShot(ultima ? segundosOcioso * 1000 : 0, &p, &QDialog::accept);
            p.exec();
            if (ultima)
                cpuOcioso = (cpuSegundos() - cpu0) / (parede.nsecsElapsed() / 1e9);
        });
        Login login;
        login.findChild<QLineEdit *>(QStringLiteral("lineEdit_user"))->setText(QStringLiteral("maria"));
        login.findChild<QLineEdit *>(QStringLiteral("lineEdit_pass"))->setText(QStringLiteral("caixa123"));
        comandos = questions();
        relogio.start();
        login.findChild<QPushButton *>(QStringLiteral("pushButton_login"))->click();
        logins << msLogin;
        restos << msLogin - conferencias.last();
    }
    const auto mediana = [](QVector<double> v) {
        std::sort(v.begin(), v.end());
        return v.at(v.size() / 2);
    };
    std::printf("login até a janela principal pronta: %8.1f ms (mediana de %d), %lld comandos ao servidor\n",
                mediana(logins), RODADAS, comandos);
    std::printf("  a conferência da senha (Argon2id) à parte: %.1f ms; o login menos ela: %.1f ms\n",
                mediana(conferencias), mediana(restos));
    std::printf("  piso (select 1 na mesma conexão, mediana): %.3f ms\n", mediana(pisos));
    std::printf("  o primeiro do programa: %.1f ms, menos a conferência %.1f ms\n", logins.first(), restos.first());
    std::printf("estação de caixa ociosa por %d s:      %8.2f %% de um núcleo\n", segundosOcioso, cpuOcioso * 100);
    return 0;
}
