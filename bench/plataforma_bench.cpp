// The online platform's client: statements the database runs per imported order (20
// orders of 10 lines in one reply, as the reception step imports them), and the
// connections 50 sequential requests open at the fake platform.
#include "bench/comum.h"
#include "core/globais.h"
#include "core/relogio.h"
#include "platform/api.h"
#include "platform/online/importacao.h"
#include "support/falsaplataforma.h"
#include "support/sessaoteste.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <cstdio>

namespace {

// Twenty orders of ten lines each make up one reply, and fifty requests go to the fake platform.
constexpr int PEDIDOS = 20;
constexpr int LINHAS = 10;
constexpr int REQUISICOES = 50;

// Statements the server ran for this session: prepared executions and the savepoints
// (the status query itself is neither).
qint64 comandos()
{
    // The session counters for prepared executions and the two savepoint statements are summed.
    // The `show status` query is neither of these, so taking a reading before and after a step
    // counts only that step's statements.
    QSqlQuery q;
    q.exec(QStringLiteral("show session status where variable_name in ('Com_stmt_execute', 'Com_savepoint', "
                          "'Com_rollback_to_savepoint')"));
    qint64 n = 0;
    while (q.next())
        n += q.value(1).toLongLong();
    return n;
}

QJsonArray resposta(int primeiro)
{
    const QStringList codigos{"101", "102", "201", "301"};
    QJsonArray r;
    for (int p = 0; p < PEDIDOS; ++p) {
        QJsonArray itens;
        for (int l = 0; l < LINHAS; ++l)
            itens << QJsonObject{{"id", codigos.at(l % codigos.size())},
                                 {"time", 1000 + l / 2},
                                 {"tipo", 0},
                                 {"qty", 1},
                                 {"preco", 45.9}};
        r << QJsonObject{{"pedido",
                          QJsonObject{{"id", primeiro + p},
                                      {"data", Relogio::agoraSegundos()},
                                      {"valor", "91.80"},
                                      {"desconto", "0"},
                                      {"taxa_entrega", "5"},
                                      {"troco_txt", ""},
                                      {"modo_pag", 2},
                                      {"codcartao", "VIS"}}},
                         {"usuario", QJsonObject{{"nome_user", "Cliente"}, {"mesa", 0}}},
                         {"itens", itens}};
    }
    return r;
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
    // Inserts the card brand that every order's `codcartao` names.
    QSqlQuery(QStringLiteral("insert into bandeira_cartaocredito (nomebandeira, codigo) values ('Visa', 'VIS')"));
    // Every imported order is written under user 2.
    alterarSessao([&](Sessao &s) { s.idUsuario = 2; });

    std::printf("importação de %d pedidos de %d linhas (uma resposta, uma transação):\n", PEDIDOS, LINHAS);
    // Each round starts its ids PEDIDOS further on (100000, 100020, 100040), so every round
    // imports new orders.
    for (int rodada = 0; rodada < 3; ++rodada) {
        const QJsonDocument doc(resposta(100000 + rodada * PEDIDOS));
        QSqlDatabase db = QSqlDatabase::database();
        const qint64 antes = comandos();
        QElapsedTimer t;
        t.start();
        db.transaction();
        const bool ok = Plataforma::inserirPedidoOnline(doc);
        // The transaction is committed whether or not the import succeeded, and the result is
        // shown as ok or FALHOU.
        db.commit();
        const double ms = t.nsecsElapsed() / 1e6;
        const qint64 n = comandos() - antes;
        // For example, 240 statements over 20 orders prints 12.00 per order.
        std::printf("  %s: %.1f ms, %lld comandos, %.2f por pedido\n", ok ? "ok" : "FALHOU", ms, n,
                    double(n) / PEDIDOS);
    }
    // Reuses the ids of round 0 (100000 to 100019), so every order in this reply is already
    // stored.
    const QJsonDocument repetida(resposta(100000));
    const qint64 antes = comandos();
    QSqlDatabase::database().transaction();
    Plataforma::inserirPedidoOnline(repetida);
    QSqlDatabase::database().commit();
    std::printf("  a mesma resposta outra vez (só duplicados): %lld comandos\n", comandos() - antes);

    FalsaPlataforma plataforma;
    if (!plataforma.iniciar())
        return 1;
    // Directs the platform client to the fake server started above.
    plataforma.apontar();
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < REQUISICOES; ++i)
        Plataforma::apiTeste();
    // The connection count is read from the fake platform after all requests have gone out in
    // sequence.
    std::printf("%d requisições em sequência: %.1f ms, %d conexões\n", REQUISICOES, t.nsecsElapsed() / 1e6,
                plataforma.conexoes());
    return 0;
}
