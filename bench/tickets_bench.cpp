// The order forms the print run builds: the customer's ticket of a 30-line delivery order
// (eight half-and-half pizzas with an add-on, in pairs of equal ones, and drinks) and
// the preparation job of a printer routed to grill, kitchen and drinks (mask 14):
// statements per ticket and time per ticket on the private test server.
// Usage: tickets_bench [repetições, default 200]
#include "bench/comum.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "core/relogio.h"
#include "printing/impressao.h"
#include "printing/tickets/pedidoimpresso.h"
#include "support/sessaoteste.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <cstdio>

namespace {

// Inserts order 5000 with 30 lines and two payments at fixed ids; it returns false at the first
// insert that fails.
bool pedido30Linhas()
{
    QSqlQuery q;
    if (!q.exec(QStringLiteral("insert into pedido (id_pedido, status, user_entrada, id_cliente, id_endereco, horario, "
                               "limite, total, desconto, entrega, pagamento, embalagem, obsfinal, nickname) values "
                               "(5000, 2, 'maria', 200, 200, 1710022500, 1710025800, 500, 10, 5, 2, 1, "
                               "'Interfone quebrado', 'Caixa 1')")))
        return false;
    // Eight pizzas of two flavours with an add-on (three lines each), in pairs of equal
    // ones entered apart; the drinks are lines of their own.
    q.prepare(QStringLiteral("insert into pedido_detalhe (id_pedido, id_cardapio, hora, qtde, fracao, preco) "
                             "values (5000, :c, :h, :q, :f, :p)"));
    int linhas = 0;
    // Eight pizzas of three lines make 24 lines. (i / 2) % 2 gives the second flavour: orders 0
    // and 1 take 201, 2 and 3 take 206 at 45.0, 4 and 5 take 201, and 6 and 7 take 206.
    for (int i = 0; i < 8; ++i) {
        const qint64 hora = 1710022000 + i;
        const int outro = (i / 2) % 2 ? 206 : 201;
        // Each row is catalogue entry, fraction and price: fraction 2 for the two halves and 1 for
        // the add-on.
        const QList<QVariantList> item = {{200, 2, 40.0}, {outro, 2, outro == 206 ? 45.0 : 50.0}, {204, 1, 5.0}};
        for (const QVariantList &l : item) {
            q.bindValue(QStringLiteral(":c"), l.at(0));
            q.bindValue(QStringLiteral(":h"), hora);
            q.bindValue(QStringLiteral(":q"), 1);
            q.bindValue(QStringLiteral(":f"), l.at(1));
            q.bindValue(QStringLiteral(":p"), l.at(2));
            if (!q.exec())
                return false;
            ++linhas;
        }
    }
    // Drinks fill the order up to 30 lines: six lines, i from 0 to 5, alternating 202 at 6.0 and
    // 207 at 10.0, quantity 1 + i % 3.
    for (int i = 0; linhas < 30; ++i, ++linhas) {
        q.bindValue(QStringLiteral(":c"), i % 2 ? 207 : 202);
        q.bindValue(QStringLiteral(":h"), 1710022100 + i);
        q.bindValue(QStringLiteral(":q"), 1 + i % 3);
        q.bindValue(QStringLiteral(":f"), 1);
        q.bindValue(QStringLiteral(":p"), i % 2 ? 10.0 : 6.0);
        if (!q.exec())
            return false;
    }
    // The payments add up to 200 + 295 = 495, which is 500 − 10 + 5 from the order's total,
    // discount and delivery.
    return q.exec(QStringLiteral("insert into formapagto (id_pedido, valor, troco, modopagto, id_bandeira) values "
                                 "(5000, 200, 0, 2, 200), (5000, 295, 300, 1, 0)"));
}

struct Medida
{
    qlonglong comandos = 0;
    double mediaMs = 0;
    double piorMs = 0;
    int bytes = 0;
};

// A first pass over the bits counts statements and bytes; then each repetition builds the same
// output into a fresh buffer and times it.
Medida medir(const TrabalhoImpressao &t, const QList<int> &bits, int repeticoes)
{
    Medida m;
    const qlonglong antes = questions();
    QByteArray bloco;
    for (int bit : bits)
        imprimePedido(t, bit, bloco);
    m.comandos = questions() - antes - 1; // less the reading itself
    m.bytes = bloco.size();
    QElapsedTimer relogio;
    double total = 0;
    for (int i = 0; i < repeticoes; ++i) {
        QByteArray b;
        relogio.start();
        for (int bit : bits)
            imprimePedido(t, bit, b);
        // Taken in nanoseconds for sub-millisecond resolution; start() resets the timer at each
        // repetition.
        const double ms = relogio.nsecsElapsed() / 1e6;
        total += ms;
        m.piorMs = qMax(m.piorMs, ms);
    }
    m.mediaMs = total / repeticoes;
    return m;
}

} // namespace

int main(int argc, char **argv)
{
    semTela();
    soAvisos();
    QCoreApplication app(argc, argv);
    // atoi turns a non-numeric argument into 0.
    const int repeticoes = argc > 1 ? std::atoi(argv[1]) : 200;

    BancoTeste banco;
    if (!abrirBancoBench(banco, BancoTeste::Esquema::Final, true)
        || !banco.carregarScript(BancoTeste::arquivoProjeto(QStringLiteral("tests/support/impressao.sql")))
        || !pedido30Linhas()) {
        std::fprintf(stderr, "fixture não carregou\n");
        return 1;
    }
    // The clock is set 900 s after the order's time and 2,400 s before its limit.
    Relogio::fixar(QDateTime::fromSecsSinceEpoch(1710023400));
    alterarSessao([&](Sessao &s) { s.estacao = QStringLiteral("caixa1"); });
    configuracoes().nomeLoja = QStringLiteral("Pizzaria Bella Massa");
    configuracoes().tipoEstabelecimento = 0;
    configuracoes().colunasImpressora = 48;

    TrabalhoImpressao t;
    t.pedido = 5000;
    t.fabricante = 6;
    t.nickname = QStringLiteral("Caixa 1");
    t.tipo = TipoPedido;
    const Medida cupom = medir(t, {DestinoCupom}, repeticoes);
    std::printf("cupom do cliente, 30 linhas: %lld comandos, %.2f ms em média, %.2f ms no pior caso, %d bytes\n",
                cupom.comandos, cupom.mediaMs, cupom.piorMs, cupom.bytes);
    // The same customer ticket with the html flag on and fabricante 0.
    t.html = true;
    t.fabricante = 0;
    const Medida html = medir(t, {DestinoCupom}, repeticoes);
    std::printf("o mesmo em HTML: %lld comandos, %.2f ms em média, %.2f ms no pior caso\n", html.comandos, html.mediaMs,
                html.piorMs);

    t.html = false;
    t.fabricante = 6;
    // FlagPreparo switches the same order to the preparation job; each destination is first
    // measured alone.
    t.tipo = TipoPedido | FlagPreparo;
    for (int bit : {DestinoChapa, DestinoCozinha, DestinoBebidas}) {
        const Medida p = medir(t, {bit}, repeticoes);
        std::printf("preparo, bit %d: %lld comandos, %.2f ms em média, %.2f ms no pior caso, %d bytes\n", bit,
                    p.comandos, p.mediaMs, p.piorMs, p.bytes);
    }
    // All three destinations in one pass; the statement count is divided by 3 for a per-ticket
    // figure.
    const Medida todos = medir(t, {DestinoChapa, DestinoCozinha, DestinoBebidas}, repeticoes);
    std::printf("trabalho de preparo, máscara 14: %lld comandos (%.1f por ticket), %.2f ms em média\n", todos.comandos,
                todos.comandos / 3.0, todos.mediaMs);
    return 0;
}
