// Cost of the start-up schema upgrade on a database that is already up to date: the
// statements sent to the server and the wall time, against the one-lookup-per-migration
// way it used to work.
#include "bench/comum.h"
#include "core/atualizacao.h"
#include "data/qu_atualizacao.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <cstdio>

namespace {

int status(const char *nome)
{
    QSqlQuery q;
    q.exec(QStringLiteral("show session status like '%1'").arg(QLatin1String(nome)));
    return q.next() ? q.value(1).toInt() : -1;
}

// Every step with its own lookup in the record table, as each start used to do.
void umaConsultaPorMigracao()
{
    QSqlQuery silenciosa;
    for (const Atualizacao::Passo &p : Atualizacao::passos()) {
        const QString sql = QString::fromUtf8(p.sql);
        if (p.tipo == Atualizacao::Tipo::Migracao)
            QueryUtility::Atualizacao::GravarAtualizacao(p.numero, sql);
        else if (p.tipo == Atualizacao::Tipo::Silencioso) {
            silenciosa.prepare(sql);
            silenciosa.exec();
        } else
            QueryUtility::Atualizacao::ExecutarSql(sql);
    }
}

template <typename F>
void medir(const char *nome, int partidas, F partida)
{
    const int q0 = status("Questions"), p0 = status("Com_stmt_prepare");
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < partidas; ++i)
        partida();
    const double ms = t.nsecsElapsed() / 1e6 / partidas;
    // The readings of the counters are statements too: two fall inside the window.
    const double comandos = (status("Questions") - q0 - 2) / double(partidas);
    const double preparos = (status("Com_stmt_prepare") - p0) / double(partidas);
    std::printf("%-34s %7.1f comandos  %7.1f preparos  %8.2f ms por partida\n", nome, comandos, preparos, ms);
}

} // namespace

int main(int argc, char **argv)
{
    semTela();
    QApplication app(argc, argv);
    const int partidas = argc > 1 ? std::atoi(argv[1]) : 20;

    BancoTeste banco;
    if (!abrirBancoBench(banco, BancoTeste::Esquema::Final, true))
        return 1;
    atualizaTabelas(nullptr); // warm-up; an up-to-date database shows nothing

    std::printf("partida em banco em dia, média de %d partidas:\n", partidas);
    medir("atualizaTabelas", partidas, [] { atualizaTabelas(nullptr); });
    medir("uma consulta por migração", partidas, umaConsultaPorMigracao);
    return 0;
}
