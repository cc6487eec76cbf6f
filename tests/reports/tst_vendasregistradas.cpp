/*
 * Checks that relatorio_itens and relatorio_ingredientes follow the order lines as the query layer
 * writes them. New lines add rows, quantity changes rewrite them, deleted lines and cancelled
 * orders remove them, a restored order brings them back, and joining an order into a table keeps
 * them. init seeds cheese as the single ingredient of price 1, plus a report row with no order
 * line. itens and ingredientes flatten each table into strings so a whole table compares at once,
 * with the hour written relative to HORA.
 */
#include "support/bancoteste.h"
#include "support/linhasteste.h"
#include "core/globais.h"
#include "data/qu_itens.h"
#include "data/qu_mesas.h"
#include "data/qu_pedidos.h"
#include "data/qu_relatorios.h"

#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QtTest>

// The database keeps the items-sold and consumption tables in step with the order lines,
// written through the query layer's own statements: new lines, changed quantities,
// deleted lines, cancelled and restored orders, orders joined into a table.
class TstVendasRegistradas : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    // Base moment for every line; the lines at HORA and HORA + 5 fall inside the HORA to HORA + 10
    // window that the period reports read.
    static constexpr qint64 HORA = 1710000000;

    // Order 50 (status as given) with a half Calabresa and two cans.
    static void pedido(int status = 1, int id = 50)
    {
        // The total 34.95 is the two lines' totals, 22.95 + 12.00.
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into pedido (id_pedido, status, horario, total) "
                                                "values (%1, %2, %3, 34.95)")
                                     .arg(id)
                                     .arg(status)
                                     .arg(HORA)));
        // The rows read back later are price 1 at half a unit for 22.95 at HORA, and price 3 at 2
        // units for 12.00 at HORA + 5.
        QVERIFY(QueryUtility::Itens::InsertDetalhe(
            id, {linhaTeste(1, HORA, 1, 45.90, 2, 22.95), linhaTeste(3, HORA + 5, 2, 6.00, 1, 12.00)}));
    }
    // "id_preco qtde preco" per row of relatorio_itens, by line.
    static QStringList itens()
    {
        QStringList r;
        // The seeded row has no order line and sorts first, which is why each expected list starts
        // with "2 1 42.50 -110000000" (1600000000 - 1710000000).
        QSqlQuery q(
            "select id_preco, qtde, preco, horaitem from relatorio_itens order by id_pedidodetalhe, id_controleitens");
        while (q.next())
            r << QStringLiteral("%1 %2 %3 %4")
                     .arg(q.value(0).toInt())
                     .arg(q.value(1).toDouble())
                     .arg(q.value(2).toDouble(), 0, 'f', 2)
                     .arg(q.value(3).toLongLong() - HORA);
        return r;
    }
    static QStringList ingredientes()
    {
        QStringList r;
        QSqlQuery q("select id_consumivel, qtde_item, preco from relatorio_ingredientes order by id_pedidodetalhe");
        while (q.next())
            r << QStringLiteral("%1 %2 %3")
                     .arg(q.value(0).toInt())
                     .arg(q.value(1).toDouble())
                     .arg(q.value(2).toDouble());
        return r;
    }

private slots:
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        // Cheese bought by the kilo at 40.00; a Calabresa takes 250 g of it.
        for (const char *s :
             {"insert into tamanho (id_tamanho, tamanho) values (3, 'Kg')",
              "insert into item (id_item, id_tipo, item_nome) values (10, 1, 'Queijo')",
              "insert into preco (id_preco, id_item, id_tamanho, preco) values (10, 10, 3, 40.00)",
              "insert into consumivel (id_consumivel, id_precoitem, embalagem) values (1, 10, 1)",
              "insert into quant_ingrediente (id_quantingr, id_consumivel, quant) values (1, 1, 0.25)",
              "insert into relacaoconsumiveis (id_preco, id_quantingr) values (1, 1)",
              // A row that came with the database, before any order line.
              "insert into relatorio_itens (horaitem, id_preco, qtde, preco) values (1600000000, 2, 1, 42.5)"})
            QVERIFY2(BancoTeste::exec(s), s);
    }
    void cleanup() { m_banco.destruir(); }

    void linhasNovasContam()
    {
        pedido();
        // A flavour of a two-flavour pizza is half a pizza, at half its price.
        QCOMPARE(itens(), (QStringList{"2 1 42.50 -110000000", "1 0.5 22.95 0", "3 2 12.00 5"}));
        // Half a Calabresa takes 0.25 × 0.5 = 0.125 kg of cheese, and 0.125 × 40.00 gives 5.
        QCOMPARE(ingredientes(), QStringList{"1 0.125 5"});
        // The period report reads what was sold.
        QSqlQueryModel m;
        // The window leaves out the seeded row at 1600000000, so only the two sold lines come
        // back.
        QVERIFY(QueryUtility::Relatorios::RelatorioItens(HORA, HORA + 10, &m));
        QCOMPARE(m.rowCount(), 2);
        QCOMPARE(m.index(0, 1).data().toString(), QStringLiteral("Calabresa"));
        QVERIFY(QueryUtility::Relatorios::RelatorioIngredientes(HORA, HORA + 10, &m));
        QCOMPARE(m.rowCount(), 1);
        QCOMPARE(m.index(0, 0).data().toString(), QStringLiteral("Queijo"));
        QCOMPARE(m.index(0, 4).data().toDouble(), 5.0);
    }

    void quantidadeAlteradaEApagada()
    {
        pedido();
        QSqlQueryModel linhas;
        // Finds the cans' row by the name in column 4, since the row order of the model is not
        // fixed here.
        QueryUtility::Itens::LerItensPedido(50, &linhas);
        int lata = -1;
        for (int r = 0; r < linhas.rowCount(); ++r)
            if (linhas.index(r, 4).data().toString().startsWith("Refrigerante"))
                lata = r;
        QVERIFY(lata >= 0);
        // Quantity 3 rewrites the row as 3 × 6.00 = 18.00 and keeps its moment, HORA + 5.
        QVERIFY(QueryUtility::Itens::AtualizarItemPedido(lata, &linhas, 3, "gelada"));
        QCOMPARE(itens(), (QStringList{"2 1 42.50 -110000000", "1 0.5 22.95 0", "3 3 18.00 5"}));
        // Quantity 0 deletes the line, and its report row goes with it; the cheese row stays
        // because the cans use no ingredient.
        QVERIFY(QueryUtility::Itens::AtualizarItemPedido(lata, &linhas, 0, QString()));
        QCOMPARE(itens(), (QStringList{"2 1 42.50 -110000000", "1 0.5 22.95 0"}));
        QCOMPARE(ingredientes().size(), 1);
    }

    void cancelamentoTiraERestauraDevolve_data()
    {
        QTest::addColumn<int>("cancelado");
        QTest::newRow("CANCELADO") << 32;
        QTest::newRow("CANC IFOOD") << 32384;
    }
    void cancelamentoTiraERestauraDevolve()
    {
        QFETCH(int, cancelado);
        pedido();
        // A second order, 51, with the same lines; after 50 is cancelled, only 51's 2 line-backed
        // rows remain.
        pedido(16, 51);
        QVERIFY(QueryUtility::Pedidos::AtualizarStatusPedidos({cancelado}, {50}));
        QCOMPARE(BancoTeste::valor("select count(*) from relatorio_itens where id_pedidodetalhe>0").toInt(), 2);
        QCOMPARE(ingredientes().size(), 1); // order 51's pizza
        // From one cancelled status to another changes nothing; back in play, it counts again.
        QVERIFY(QueryUtility::Pedidos::AtualizarStatusPedidos({cancelado == 32 ? 32384 : 32}, {50}));
        QCOMPARE(BancoTeste::valor("select count(*) from relatorio_itens where id_pedidodetalhe>0").toInt(), 2);
        QVERIFY(QueryUtility::Pedidos::AtualizarStatusPedidos({16}, {50}));
        // Setting order 50 back to 16 writes its 2 rows again: 4 line-backed rows and 2 ingredient
        // rows.
        QCOMPARE(BancoTeste::valor("select count(*) from relatorio_itens where id_pedidodetalhe>0").toInt(), 4);
        QCOMPARE(ingredientes().size(), 2);
        // Other changes of the order leave the rows alone.
        QVERIFY(QueryUtility::Pedidos::AtualizarStatusPedidos({4}, {50}));
        // Without the filter, the seeded row counts too: 4 + 1 = 5.
        QCOMPARE(BancoTeste::valor("select count(*) from relatorio_itens").toInt(), 5);
    }

    void linhaDePedidoCanceladoNaoConta()
    {
        // The order is cancelled before its line exists, so the insert must not add a row.
        QVERIFY(BancoTeste::exec(
            QStringLiteral("insert into pedido (id_pedido, status, horario) values (52, 32, %1)").arg(HORA)));
        QVERIFY(QueryUtility::Itens::InsertDetalhe(52, {linhaTeste(3, HORA, 1, 6.00, 1, 6.00)}));
        QCOMPARE(itens(), QStringList{"2 1 42.50 -110000000"});
    }

    void fracaoZeroNaoImpedeALinha()
    {
        QVERIFY(BancoTeste::exec(
            QStringLiteral("insert into pedido (id_pedido, status, horario) values (53, 1, %1)").arg(HORA)));
        // A line with fraction 0 and moment 0 still gets a row, with quantity 2 and the order's
        // moment HORA.
        QVERIFY(QueryUtility::Itens::InsertDetalhe(53, {linhaTeste(3, 0, 2, 6.00, 0, 12.00)}));
        // A line without its own moment takes the order's.
        QCOMPARE(itens().last(), QStringLiteral("3 2 12.00 0"));
    }

    void pedidoJuntoNaMesaLevaAsLinhas()
    {
        // Table number 7, named Varanda, is open as mesa 3 and already holds order 60.
        QVERIFY(BancoTeste::exec("insert into defmesa (numero, nummesa, apelido) values (7, 'Varanda', 'V')"));
        QVERIFY(BancoTeste::exec(
            "insert into mesa (id_mesa, num_mesa, abertura_mesa, fechamento_mesa) values (3, 7, 1, 0)"));
        QVERIFY(BancoTeste::exec(
            QStringLiteral("insert into pedido (id_pedido, status, horario, id_mesa) values (60, 1, %1, 3)")
                .arg(HORA)));
        pedido();
        const QStringList antes = itens();
        int idMesa = 0;
        qint64 comanda = 0;
        // Joining order 50 into Varanda hands its lines to order 60 and deletes order 50, while
        // the report rows stay exactly as they were.
        QVERIFY(QueryUtility::Mesas::JuntarPedidoMesaPorNome(50, "Varanda", idMesa, comanda));
        QCOMPARE(idMesa, 60);
        QCOMPARE(BancoTeste::valor("select count(*) from pedido where id_pedido=50").toInt(), 0);
        QCOMPARE(itens(), antes);
        QCOMPARE(ingredientes().size(), 1);
    }
};

QTEST_GUILESS_MAIN(TstVendasRegistradas)
#include "tst_vendasregistradas.moc"
