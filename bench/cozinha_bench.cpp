// The kitchen screen's refresh and the pass's tick over a shop of 200,000 orders, 40 of
// them in the kitchen with 8 lines each: statements and time.
#include "bench/comum.h"
#include "core/relogio.h"
#include "orders/janelas/cozinha.h"
#include "orders/janelas/finalizarpedido.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Orders generated by povoar, numbered 1 to 200,000.
constexpr int PEDIDOS = 200000;
constexpr int NA_COZINHA = 40;

bool exec(const QString &sql)
{
    return executarBench(sql);
}

// Every order has 8 lines; the last 40 orders are in the kitchen, 10 ready, the rest done.
bool povoar()
{
    // The recursion limit is raised so the CTEs can reach 1,600,000 rows. Status by order: above
    // 199,960 gives 2 (the 40 in the kitchen), 199,951 to 199,960 gives 4 (the 10 ready), and
    // every other order gives 16.
    return exec(QStringLiteral("set session max_recursive_iterations=2000000"))
        && exec(QStringLiteral("insert into pedido (id_pedido, status, nickname, limite, horario) "
                               "with recursive n(x) as (select 1 union all select x+1 from n where x<%1) "
                               "select x, if(x > %1 - %2, 2, if(x > %1 - %2 - 10, 4, 16)), 'Balcao', x, x from n")
                    .arg(PEDIDOS)
                    .arg(NA_COZINHA))
        && exec(
               QStringLiteral("insert into pedido_detalhe (id_pedido, id_cardapio, hora, qtde, fracao, obs) "
                              "with recursive n(x) as (select 0 union all select x+1 from n where x<%1*8-1) "
                              "select 1 + x div 8, 1 + mod(x, 4), x div 2, 1, 1, if(mod(x, 5)=0, 'sem sal', '') from n")
                   .arg(PEDIDOS))
        && exec(QStringLiteral("analyze table pedido, pedido_detalhe"));
}

template <typename F>
void medir(const char *nome, F &&f)
{
    // A first untimed call runs before the measure, keeping first-run work out of the figures.
    f();
    const MedidaRodadas t = ::medir(
        15, [&](int) { f(); }, Contagem::Servidor);
    std::printf("  %-32s %lld comandos  mediana %6.2f ms  pior %6.2f ms\n", nome, t.instrucoes, t.mediana, t.pior);
}

} // namespace

int main(int argc, char **argv)
{
    semTela();
    soAvisos();
    QApplication app(argc, argv);
    BancoTeste banco;
    if (!abrirBancoBench(banco, BancoTeste::Esquema::Final, true) || !povoar())
        return 1;
    std::printf("%d pedidos, %d na cozinha com 8 linhas cada\n", PEDIDOS, NA_COZINHA);
    Cozinha cozinha;
    medir("atualização da cozinha", [&] { cozinha.SearchData(); });
    FinalizarPedido *fila = cozinha.filaProntos();
    medir("tique da fila de prontos", [&] { fila->SearchData(); });
    return 0;
}
