// Customer search of the picker windows (LerClientes: every word in the name, or the whole
// text in a phone) over 100,000 customers.
#include "bench/basecliente.h"
#include "bench/comum.h"
#include "data/qu_clientes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQueryModel>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

void medir(const char *nome, const QString &texto, int vezes)
{
    int linhas = 0;
    const MedidaRodadas t = ::medir(vezes, [&](int) {
        QSqlQueryModel m;
        QueryUtility::LerClientes(nullptr, texto, &m);
        linhas = m.rowCount();
    });
    std::printf("%-34s %5d linhas  mín %7.2f  mediana %7.2f  pior %7.2f ms\n", nome, linhas, t.minimo, t.mediana,
                t.pior);
}

} // namespace

int main(int argc, char **argv)
{
    semTela();
    QApplication app(argc, argv);
    soAvisos();
    const int quantos = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int vezes = 30;

    BancoTeste banco;
    if (!abrirBancoBench(banco, BancoTeste::Esquema::Final))
        return 1;
    QElapsedTimer t;
    t.start();
    if (!BaseClientes::montar(quantos))
        return 1;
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
    if (qEnvironmentVariableIsSet("ZQ_BENCH_MANTER")) {
        std::printf("banco mantido: %s\n", qPrintable(banco.nome()));
        std::fflush(stdout);
        std::_Exit(0); // skips the fixture's teardown, which drops the database
    }
    return 0;
}
