// The iFood station's cost: requests of the task's iFood cycle when nothing happens,
// the CPU a request costs while iFood takes its time to answer, and the statements and time
// it takes to store a 30-line order.
// Usage: ifood_bench [seconds of the slow reply, default 20]
#include "bench/comum.h"
#include "core/conexaopropria.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "ifood/cliente.h"
#include "core/relogio.h"
#include "ifood/pedidos/pedidoifood.h"
#include "ifood/pedidos/recepcao.h"
#include "ifood/rede.h"
#include "ifood/tokens.h"
#include "support/falsoifood.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QSqlQuery>
#include <cstdio>
#include <sys/resource.h>

namespace {

// Returns the process's user plus system CPU time so far, in seconds. The microsecond parts of
// both are added and then divided by 1e6.
double cpuSegundos()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_utime.tv_sec + r.ru_stime.tv_sec + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

// Runs the task's iFood step as the main window does: token, then the cycle.
int ciclo(FalsoIfood &ifood)
{
    // The number of requests the fake server recorded before the step. The difference after it is
    // what one cycle sent.
    const int antes = ifood.pedidos().size();
    Ifood::renovaToken();
    Ifood::lerPedidosIfood(conexaoFundo(), Ifood::cliente().token);
    return ifood.pedidos().size() - antes;
}

} // namespace

int main(int argc, char **argv)
{
    semTela();
    soAvisos();
    QApplication app(argc, argv);
    // Seconds the slow reply waits. A non-numeric argument gives 0 through atoi.
    const int segundosLento = argc > 1 ? std::atoi(argv[1]) : 20;

    BancoTeste banco;
    if (!abrirBancoBench(banco, BancoTeste::Esquema::Final))
        return 1;
    CertificadoTeste cert;
    if (!cert.gerar()) {
        std::fprintf(stderr, "certificado: %s\n", qPrintable(cert.erro()));
        return 1;
    }
    FalsoIfood ifood(cert);
    if (!ifood.iniciar())
        return 1;
    ifood.apontar(30000, 10000);

    // An authorized shop with two active merchants.
    BancoTeste::exec(QStringLiteral(
        "insert into ifood (client_id, token, tk_expire, rftoken, rftk_expire, ativo) values "
        "('cid', 'tk-1', date_add(now(), interval 5 hour), 'rf-1', date_add(now(), interval 6 day), 1)"));
    BancoTeste::exec(QStringLiteral("insert into ifood_lojas (name, corporateName, id, ativa) values "
                                    "('A','A','m-1',1), ('B','B','m-2',1)"));
    // Matches the client_id of the row inserted above.
    Ifood::cliente().clientId = QStringLiteral("cid");
    configuracoes().ifoodVersaoApi = QStringLiteral("4");
    configuracoes().ifoodStatusLoja = QStringLiteral("AVAILABLE");
    // Canned replies: two merchants, an open status for each, and an empty 204 for polling. An
    // idle cycle therefore finds no events.
    ifood.fixar("GET", QStringLiteral("/merchant/v1.0/merchants"),
                FalsoIfood::json(QByteArray(R"([{"id":"m-1","name":"A"},{"id":"m-2","name":"B"}])")));
    for (const char *m : {"m-1", "m-2"})
        ifood.fixar("GET", QStringLiteral("/merchant/v1.0/merchants/%1/status").arg(QLatin1String(m)),
                    FalsoIfood::json(QByteArray(R"([{"available":true,"message":{"title":"Aberta"}}])")));
    ifood.fixar("GET", QStringLiteral("/order/v1.0/events:polling"), FalsoIfood::vazio(204));

    // The first cycle is reported apart because it reads the token. The idle figure is the mean
    // over the ten cycles that follow.
    const int primeiro = ciclo(ifood);
    int ocioso = 0;
    for (int i = 0; i < 10; ++i)
        ocioso += ciclo(ifood);
    std::printf("ciclo do iFood (API de merchant, 2 lojas):\n");
    std::printf("  primeiro ciclo (token lido): %d requisições\n", primeiro);
    std::printf("  ciclo ocioso: %.1f requisições (enquete + status de cada loja)\n", ocioso / 10.0);

    // A reply that takes its time: the wait must sleep, not spin.
    RespostaHttp lenta = FalsoIfood::json(QByteArray("[]"));
    // The delay is in milliseconds. `enfileirar` queues this reply for the one GET on that path.
    lenta.atrasoMs = segundosLento * 1000;
    ifood.enfileirar("GET", QStringLiteral("/v1.0/lento"), lenta);
    const double cpu0 = cpuSegundos();
    QElapsedTimer parede;
    parede.start();
    Ifood::networkGet(Ifood::url(Ifood::Api::Pos, QStringLiteral("/v1.0/lento")), QStringLiteral("tk"), false);
    // CPU share = CPU seconds spent during the wait / wall seconds × 100. For example, 0.02 s of
    // CPU over 20 s shows 0.100%.
    const double segundos = parede.nsecsElapsed() / 1e9;
    std::printf("requisição respondida em %.1f s: CPU %.3f%% de um núcleo durante a espera\n", segundos,
                100.0 * (cpuSegundos() - cpu0) / segundos);

    // A 30-line order: 15 pizzas, each with its edge, every code its own product.
    BancoTeste::exec(QStringLiteral("insert into tipo (id_tipo, tipo) values (1, 'Pizza')"));
    BancoTeste::exec(QStringLiteral("insert into tamanho (id_tamanho, tamanho, codpdv) values (1, 'Grande', 'G')"));
    BancoTeste::exec(
        QStringLiteral("insert into menu (id_menu, itemmenu, tipomenu) values (1, 'Pizzas', 1), (2, 'Bordas', 2)"));
    QJsonArray itens;
    // Thirty products, each with its own code C<i>. Odd i goes to menu 1 (Pizzas), even i to menu
    // 2 (Bordas).
    for (int i = 1; i <= 30; ++i) {
        BancoTeste::exec(
            QStringLiteral("insert into item (id_item, id_tipo, item_nome) values (%1, 1, 'Item %1')").arg(i));
        BancoTeste::exec(QStringLiteral("insert into preco (id_preco, id_item, id_tamanho, id, preco, ativo) "
                                        "values (%1, %1, 1, 'C%1', 10, 1)")
                             .arg(i));
        BancoTeste::exec(
            QStringLiteral("insert into cardapio (id_cardapio, id_menu, id_preco, ativo) values (%1, %2, %1, 1)")
                .arg(i)
                .arg(i % 2 ? 1 : 2));
    }
    // Fifteen lines, each an odd code carrying the next even code as its option: C1 with C2, up to
    // C29 with C30.
    for (int i = 1; i <= 30; i += 2)
        itens.append(
            QJsonObject{{"externalCode", QStringLiteral("C%1").arg(i)},
                        {"quantity", 1},
                        {"unitPrice", 40},
                        {"options",
                         QJsonArray{QJsonObject{
                             {"externalCode", QStringLiteral("C%1").arg(i + 1)}, {"quantity", 1}, {"unitPrice", 5}}}}});
    bool gravou = true;
    const MedidaRodadas m = medir(20, [&](int n) {
        // The id changes each round, so each of the 20 rounds stores a new order. subTotal 675 is
        // 15 × (40 + 5).
        const QJsonObject pedido{{"id", QStringLiteral("bench-%1").arg(n)},
                                 {"orderType", "DELIVERY"},
                                 {"total", QJsonObject{{"subTotal", 675}, {"deliveryFee", 5}}},
                                 {"payments", QJsonObject{{"methods", QJsonArray{QJsonObject{{"method", "CASH"}}}}}},
                                 {"items", itens}};
        // Once a round fails, `gravou` stays false and `&&` skips storing in the remaining rounds.
        gravou = gravou
            && Ifood::entradaPedidoIfood(QSqlDatabase::database(), pedido.value("id").toString(), QJsonDocument(pedido))
                == Ifood::Entrada::Gravado;
    });
    if (!gravou) {
        std::fprintf(stderr, "pedido não gravado\n");
        return 1;
    }
    // Summarizes the 20 rounds with `descrever`.
    std::printf("pedido de 30 linhas (20 pedidos): %s\n", descrever(m).toUtf8().constData());
    return 0;
}
