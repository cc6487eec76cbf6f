// Customer search of the picker windows (LerClientes: every word in the name, or the whole
// text in a phone) over 100,000 customers (or the number given); each search's rows are
// compared with the search as it was before its index.
#include "bench/basecliente.h"
#include "bench/comum.h"
#include "support/buscaclientesantes.h"
#include "data/qu_clientes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQueryModel>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Count of searches whose rows differ from buscaClientesAntes. A count above zero makes main exit
// with 1.
int diferentes = 0;

// Shadows ::medir of comum.h, so the calls below name the global one explicitly. It times
// LerClientes on vezes runs and the pre-index search on fewer runs, then prints both figures and
// whether the two searches agree.
void medir(const char *nome, const QString &texto, int vezes)
{
    QList<int> ids;
    const MedidaRodadas t = ::medir(vezes, [&](int) {
        QSqlQueryModel m;
        QueryUtility::Clientes::LerClientes(nullptr, texto, &m);
        // Cleared on each run, so ids holds only the last run's rows, which are the ones compared
        // below.
        ids.clear();
        // Column 0 of each row is taken as the customer id.
        for (int i = 0; i < m.rowCount(); ++i)
            ids << m.index(i, 0).data().toInt();
    });
    // The slower search gets a tenth of the runs, but at least three: vezes 30 gives 3, and vezes
    // 50 would give 5.
    const MedidaRodadas antes = ::medir(qMax(3, vezes / 10), [&](int) { buscaClientesAntes(texto); });
    // QList equality is ordered, so the same ids in another order count as different.
    const bool igual = ids == buscaClientesAntes(texto);
    diferentes += igual ? 0 : 1;
    std::printf("%-34s %5d linhas%s\n  com o índice  %s\n  sem o índice  %s\n", nome, int(ids.size()),
                igual ? "" : "  DIFERENTE DA BUSCA SEM ÍNDICE", descrever(t).toUtf8().constData(),
                descrever(antes).toUtf8().constData());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    semTela();
    QApplication app(argc, argv);
    soAvisos();
    // An optional first argument sets the number of customers. atoi gives 0 for text that is not a
    // number.
    const int quantos = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int vezes = 30;

    BancoTeste banco;
    if (!abrirBancoBench(banco, BancoTeste::Esquema::Final))
        return 1;
    QElapsedTimer t;
    t.start();
    if (!BaseClientes::montar(quantos))
        return 1;
    // The printed count is read back from the table, so it shows what montar really wrote rather
    // than what was asked.
    std::printf("%d clientes gerados em %.1f s; %d buscas de cada, LerClientes (até 20 linhas):\n",
                BancoTeste::valor("select count(*) from cliente").toInt(), t.elapsed() / 1000.0, vezes);

    medir("palavra comum (ana)", "ana", vezes);
    medir("duas palavras (maria silva)", "maria silva", vezes);
    medir("três palavras (costa silva ana)", "costa silva ana", vezes);
    medir("nome raro (zuleica)", "zuleica", vezes);
    medir("nada encontrado (xyzw)", "xyzw", vezes);
    medir("telefone inteiro (2345-0001)", "2345-0001", vezes);
    medir("pedaço de celular (91234)", "91234", vezes);
    medir("texto vazio", "", vezes);
    medir("acento e caixa (ANTÔNIO)", "ANTÔNIO", vezes);
    medir("sem acento (antonio cavalcanti)", "antonio cavalcanti", vezes);
    medir("pedaço raro (eica pra)", "eica pra", vezes);
    medir("uma letra rara (z)", "z", vezes);
    medir("curinga que não casa (50%)", "50%", vezes);
    medir("sublinhado (a_a)", "a_a", vezes);
    medir("começo de telefone ((11) 2)", "(11) 2", vezes);
    std::printf("buscas diferentes da busca sem índice: %d\n", diferentes);
    if (qEnvironmentVariableIsSet("ZQ_BENCH_MANTER")) {
        std::printf("banco mantido: %s\n", qPrintable(banco.nome()));
        std::fflush(stdout);
        // The comparison's result still decides the exit status when the database is kept.
        std::_Exit(diferentes == 0 ? 0 : 1); // skips the fixture's teardown, which drops the database
    }
    return diferentes == 0 ? 0 : 1;
}
