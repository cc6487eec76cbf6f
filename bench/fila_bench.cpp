// The online-order queue over a shop with 200,000 orders of which a dozen wait: the time
// of the queue's list as the window reads it (the waiting statuses one by one) beside the
// order screens' bit-mask list over the same period. Also the connections 300 item
// uploads open at the fake platform.
#include "bench/comum.h"
#include "core/codigos.h"
#include "core/globais.h"
#include "core/relogio.h"
#include "data/qu_pedidos.h"
#include "platform/api.h"
#include "support/falsaplataforma.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <cstdio>

namespace {

constexpr int PEDIDOS = 200000;
constexpr int DIAS = 200;
constexpr int RODADAS = 30;
constexpr int UPLOADS = 300;

bool exec(const QString &sql)
{
    return BancoTeste::exec(sql);
}

// Finished and cancelled orders over the days; every 16,000th is an online order still
// waiting, in one of the queue's statuses.
bool povoar(qint64 fim)
{
    const QString pedidos =
        QStringLiteral(
            "insert into pedido (id_pedido, status, pagamento, horario, limite, user_entrada, correlationid, total, "
            "obsfinal, dadosUser) "
            "with recursive n(x) as (select 1 union all select x+1 from n where x<%1) "
            "select x, if(mod(x, 16000) = 0, elt(1 + mod(x div 16000, 5), 128, 1024, 4096, 8192, 32384), "
            "elt(1 + mod(x, 3), 16, 16, 32)), 32, %2 - (%1 - x) * %3, %2 - (%1 - x) * %3 + 2400, "
            "elt(1 + mod(x, 3), 'IFOOD', 'VORLANDEST', 'maria'), concat('ext-', x), 50 + mod(x, 40), '', '{}' from n")
            .arg(PEDIDOS)
            .arg(fim)
            .arg(qint64(DIAS) * 86400 / PEDIDOS);
    return exec(QStringLiteral("set session max_recursive_iterations=1000000")) && exec(pedidos)
        && exec(QStringLiteral("analyze table pedido"));
}

} // namespace

int main(int argc, char *argv[])
{
    semTela();
    QApplication app(argc, argv);
    soAvisos();
    BancoTeste banco;
    if (!abrirBancoBench(banco, BancoTeste::Esquema::Final, true))
        return 1;
    const qint64 agora = Relogio::agoraSegundos();
    if (!povoar(agora))
        return 1;

    QSqlQueryModel m;
    const double fila = medir(RODADAS, [&](int) {
                            QueryUtility::Pedidos::LerPedidosOnline(agora + 86400, &m);
                            while (m.canFetchMore())
                                m.fetchMore();
                        }).mediana;
    const int linhas = m.rowCount();
    const double mascara = medir(RODADAS, [&](int) {
                               QueryUtility::Pedidos::LerPedidos(StatusPedido::FilaOnline, QString(), QString(),
                                                                 QString(), QString(), 0xffff, 0, agora + 86400, &m,
                                                                 false);
                               while (m.canFetchMore())
                                   m.fetchMore();
                           }).mediana;
    std::printf("%d pedidos, %d aguardando na fila:\n", PEDIDOS, linhas);
    std::printf("  lista da fila (status um a um): %.2f ms (mediana de %d)\n", fila, RODADAS);
    std::printf("  lista por máscara de status (para comparar): %.2f ms, %d linhas\n", mascara, m.rowCount());

    FalsaPlataforma plataforma;
    if (!plataforma.iniciar())
        return 1;
    plataforma.apontar();
    QElapsedTimer t;
    t.start();
    int aceitos = 0;
    for (int i = 0; i < UPLOADS; ++i)
        aceitos += Plataforma::apiInsereItem(17, QStringLiteral("P%1").arg(i), QStringLiteral("Item %1").arg(i),
                                             QString(), 3, 4, Dinheiro::reais(10.5), 8, 3, 127, 0);
    std::printf("%d uploads (%d aceitos): %.1f ms, %d conexões\n", UPLOADS, aceitos, t.nsecsElapsed() / 1e6,
                plataforma.conexoes());
    return 0;
}
