/*
 * Tests the stock queries against the shared catalogue fixture plus the ingredient rows in
 * INGREDIENTES. It covers single-row draws by stock id or by price, the sale-time draw that
 * deactivates a sold-out price, ingredient checks and draws for menu items, whole-sale and
 * whole-order draws, and the listing, filtering and writing of stock, consumables, amounts and
 * units. init rebuilds the database before every slot, so each one starts with Coca Cola stock at
 * 10, flour at 10 and cheese at 3. One slot counts the statements a whole-sale draw sends, using
 * the session's statement counter. Another holds a second connection to show how a draw behaves
 * when another station sells the same last unit.
 */
#include "support/bancoteste.h"
#include "support/outraestacao.h"
#include "data/qu_estoque.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QtTest>

namespace {
// The order check lists this text when a line fails on a controlled ingredient rather than on the
// product's own stock.
const QString FALTA_INGREDIENTES = QStringLiteral("Ingredientes controlados em Falta no momento");

// Catalogue entries of the shared fixture used here: 1 Calabresa (uses 0.5 of flour and 2 of
// grated cheese per unit), 2 Calabresa small (no ingredients), 3 Mussarela (2 of cheese),
// 4 Coca Cola (controlled stock 10). Ingredient stock: flour id 2 (10, controlled),
// cheese id 3 (3, controlled).
const char *const INGREDIENTES = R"(
    insert into consumivel (id_consumivel, id_precoitem, embalagem) values (1, 7, 1000), (2, 8, 500);
    insert into quant_ingrediente (id_quantingr, id_consumivel, quant) values (1, 1, 0.5), (2, 2, 2);
    insert into relacaoconsumiveis (id_relconsumiveis, id_preco, id_quantingr) values (1, 1, 1), (2, 1, 2), (3, 3, 2);
    insert into estoque (id_estoque, id_preco, quant, qmin, qopt, controle) values (2, 7, 10, 2, 5, 1), (3, 8, 3, 1, 4, 1);
)";

double quant(int idEstoque)
{
    // Reads the table directly, so a test sees exactly what a draw left in the row.
    return BancoTeste::valor(QStringLiteral("select quant from estoque where id_estoque=%1").arg(idEstoque)).toDouble();
}

// Statements this connection has sent so far (the question itself included).
qint64 perguntas()
{
    // Two readings taken around a call differ by the statements that call sent, plus one for the
    // closing reading itself.
    return BancoTeste::valor("select variable_value from information_schema.session_status where "
                             "variable_name='QUESTIONS'")
        .toLongLong();
}

// Gathers column c of every row as text, in model order, so ordering and filtering can be compared
// as a single list.
QStringList coluna(const QSqlQueryModel &m, int c)
{
    QStringList r;
    for (int i = 0; i < m.rowCount(); ++i)
        r << m.index(i, c).data().toString();
    return r;
}
} // namespace

class TstEstoque : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

private slots:
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
        // The catalogue comes first because the ingredient rows below refer to its prices 1, 3, 7
        // and 8.
        QVERIFY(m_banco.carregarScript(BancoTeste::arquivoProjeto("tests/support/catalogo.sql")));
        // The script is run one statement at a time. The whitespace piece after the last ';' is
        // skipped, not sent as an empty statement.
        for (const QString &s : QString(INGREDIENTES).split(';', Qt::SkipEmptyParts)) {
            if (!s.trimmed().isEmpty())
                QVERIFY(BancoTeste::exec(s));
        }
    }
    void cleanup() { m_banco.destruir(); }

    // These are cases for the sale-time draw on price 2, which has no stock row until row 10 is
    // added. The draw never lowers an uncontrolled row (1.0 stays 1.0). A controlled short row,
    // such as 2.9 against 3, is refused and left as it was. Reaching exactly zero turns the price
    // inactive.
    void baixaDoItemVendido_data()
    {
        QTest::addColumn<bool>("temEstoque");
        QTest::addColumn<int>("controle");
        QTest::addColumn<double>("estoque");
        QTest::addColumn<double>("venda");
        QTest::addColumn<bool>("resultado");
        QTest::addColumn<double>("depois");
        QTest::addColumn<int>("ativo");
        QTest::newRow("sem linha de estoque") << false << 0 << 0.0 << 5.0 << true << 0.0 << 1;
        QTest::newRow("não controlado") << true << 0 << 1.0 << 5.0 << true << 1.0 << 1;
        QTest::newRow("em falta") << true << 1 << 2.0 << 3.0 << false << 2.0 << 1;
        QTest::newRow("exatamente o que resta") << true << 1 << 3.0 << 3.0 << true << 0.0 << 0;
        QTest::newRow("uma unidade a menos") << true << 1 << 3.0 << 2.0 << true << 1.0 << 1;
        QTest::newRow("meia unidade") << true << 1 << 1.5 << 0.5 << true << 1.0 << 1;
        QTest::newRow("última meia unidade") << true << 1 << 0.5 << 0.5 << true << 0.0 << 0;
        QTest::newRow("estoque fracionário curto") << true << 1 << 2.9 << 3.0 << false << 2.9 << 1;
        // In binary, 0.1 + 0.2 is slightly above 0.3, yet the draw empties 0.3 and deactivates the
        // price instead of reporting it short.
        QTest::newRow("soma de décimos") << true << 1 << 0.3 << 0.1 + 0.2 << true << 0.0 << 0;
    }
    void baixaDoItemVendido()
    {
        QFETCH(bool, temEstoque);
        QFETCH(int, controle);
        QFETCH(double, estoque);
        QFETCH(double, venda);
        QFETCH(bool, resultado);
        QFETCH(double, depois);
        QFETCH(int, ativo);
        // Without a stock row the draw must still succeed and leave the price active.
        if (temEstoque)
            QVERIFY(BancoTeste::exec(QStringLiteral("insert into estoque (id_estoque, id_preco, quant, qmin, "
                                                    "qopt, controle) values (10, 2, %1, 0, 0, %2)")
                                         .arg(estoque)
                                         .arg(controle)));
        QCOMPARE(QueryUtility::Estoque::atualizaEstoquefromCart(2, venda), resultado);
        if (temEstoque)
            QVERIFY(qAbs(quant(10) - depois) < 1e-9);
        // The price's active flag shows whether the draw took it off sale; only draws that reach
        // zero clear it.
        QCOMPARE(BancoTeste::valor("select ativo from preco where id_preco=2").toInt(), ativo);
    }

    void duasEstacoesVendemAUltimaUnidade()
    {
        // The other station sells the last can and holds its transaction a moment; this
        // station read the stock before that sale was committed.
        QVERIFY(BancoTeste::exec("update estoque set quant=1 where id_estoque=1"));
        // The second station opens its own connection with the same settings, so its transaction
        // is separate from this test's default connection.
        OutraEstacao outra(m_banco.config());
        QVERIFY(outra.segurar({"update estoque set quant=quant-1 where id_estoque=1 and quant>=1"}, 400));
        // This station's draw must fail. The other station's sale takes the last can.
        QVERIFY(!QueryUtility::Estoque::atualizaEstoquefromCart(4, 1));
        QVERIFY(outra.terminar());
        // The final 0, not -1, shows that only one of the two sales drew the can.
        QCOMPARE(quant(1), 0.0);
    }

    void baixaDeUmaLinha()
    {
        // Cheese row 3 holds 3 and is controlled, so drawing 4 is refused.
        QVERIFY(!QueryUtility::Estoque::BaixarEstoque(3, 4)); // controlled and short: untouched
        QCOMPARE(quant(3), 3.0);
        QVERIFY(QueryUtility::Estoque::BaixarEstoque(3, 2.5));
        QCOMPARE(quant(3), 0.5);
        QVERIFY(BancoTeste::exec("update estoque set controle=0 where id_estoque=3"));
        // With control off, the same kind of draw is allowed to go negative: 0.5 - 2 = -1.5.
        QVERIFY(QueryUtility::Estoque::BaixarEstoque(3, 2)); // not controlled: may go below zero
        QCOMPARE(quant(3), -1.5);
        // Stock id 0 with amount 0 is what the ingredient check returns for a product without
        // ingredients, and it succeeds.
        QVERIFY(QueryUtility::Estoque::BaixarEstoque(0, 0));   // nothing to draw
        // A missing row counts as success here, although TirarEstoque reports the same row as
        // short.
        QVERIFY(QueryUtility::Estoque::BaixarEstoque(999, 1)); // no such stock row
    }

    // The one stock decrement: what a sale, a consignment and a put-back do to a stock row.
    void regraDaBaixa_data()
    {
        QTest::addColumn<QVariant>("controle"); // NULL: never set
        QTest::addColumn<double>("antes");
        QTest::addColumn<double>("tirar");
        QTest::addColumn<bool>("feita");
        QTest::addColumn<double>("depois");
        // Each case runs through both entry points below and must give the same outcome and the
        // same quantity.
        QTest::newRow("controlado com saldo") << QVariant(1) << 3.0 << 2.5 << true << 0.5;
        QTest::newRow("controlado leva o último") << QVariant(1) << 3.0 << 3.0 << true << 0.0;
        QTest::newRow("controlado curto fica como está") << QVariant(1) << 3.0 << 4.0 << false << 3.0;
        QTest::newRow("sem controle fica negativo") << QVariant(0) << 3.0 << 5.0 << true << -2.0;
        // A NULL control flag behaves as no control, so the row may go to -1.
        QTest::newRow("controle nunca definido") << QVariant() << 1.0 << 2.0 << true << -1.0;
        // A negative amount puts stock back. This is never refused, even on a controlled row, and
        // 3 + 2 = 5.
        QTest::newRow("devolução nunca é recusada") << QVariant(1) << 3.0 << -2.0 << true << 5.0;
        QTest::newRow("devolução sobre saldo negativo") << QVariant(1) << -1.0 << -2.0 << true << 1.0;
        QTest::newRow("devolução menor que o saldo negativo") << QVariant(1) << -3.0 << -1.0 << true << -2.0;
        // Three tenths summed in binary exceed 0.3 slightly. The draw still empties the row rather
        // than calling it short.
        QTest::newRow("ruído binário não falta") << QVariant(1) << 0.3 << (0.1 + 0.1 + 0.1) << true << 0.0;
        // 3 - 1.23456 = 1.76544, which the row keeps at four decimal places as 1.7654.
        QTest::newRow("fração guardada em quatro casas") << QVariant(1) << 3.0 << 1.23456 << true << 1.7654;
        QTest::newRow("nada a tirar") << QVariant(1) << 3.0 << 0.0 << true << 3.0;
        // 0.00004 is below the fourth decimal place, so it draws nothing and a row at 0 is not
        // short.
        QTest::newRow("abaixo da precisão é nada") << QVariant(1) << 0.0 << 0.00004 << true << 0.0;
    }
    void regraDaBaixa()
    {
        QFETCH(QVariant, controle);
        QFETCH(double, antes);
        QFETCH(double, tirar);
        QFETCH(bool, feita);
        QFETCH(double, depois);
        QSqlQuery q;
        // The update is prepared once and run again before the second path, so both paths start
        // from the same row. Binding the values lets an empty QVariant write SQL NULL into
        // controle.
        q.prepare("update estoque set quant=:quant, controle=:controle where id_estoque=3");
        q.bindValue(":quant", antes);
        q.bindValue(":controle", controle);
        QVERIFY(q.exec());
        // By its stock row, as a sale draws, and by its price, as a consignment moves it.
        QCOMPARE(QueryUtility::Estoque::BaixarEstoque(3, tirar), feita);
        QCOMPARE(quant(3), depois);
        QVERIFY(q.exec());
        // Price 8 is the cheese, whose stock row is 3, so this path must reach the same row and
        // leave the same quantity.
        QCOMPARE(QueryUtility::Estoque::BaixarEstoquePreco(8, tirar), feita);
        QCOMPARE(quant(3), depois);
        // Drawing nothing from an existing row is Feita, whatever quantity the row holds.
        QCOMPARE(QueryUtility::Estoque::TirarEstoque(3, 0.0), QueryUtility::Estoque::Baixa::Feita);
    }

    void baixaPorPrecoSemEstoque()
    {
        // A price without a stock row is not stock-controlled: nothing to move, none made.
        const int linhas = BancoTeste::valor("select count(*) from estoque").toInt();
        QVERIFY(QueryUtility::Estoque::BaixarEstoquePreco(2, 5));
        QVERIFY(QueryUtility::Estoque::BaixarEstoquePreco(2, -5));
        QCOMPARE(BancoTeste::valor("select count(*) from estoque").toInt(), linhas);
        // A row that is gone has nothing to draw; TirarEstoque alone cannot tell it from short.
        QCOMPARE(QueryUtility::Estoque::TirarEstoque(999, 1), QueryUtility::Estoque::Baixa::Curta);
        QVERIFY(QueryUtility::Estoque::BaixarEstoque(999, 1));
    }

    void todosOsIngredientesSaoBaixados()
    {
        int status = -1, idEstoque = -1;
        double necessario = -1;
        // The check must pass before any draw, with 10 of flour and 3 of cheese against needs of
        // 0.5 and 2.
        QVERIFY(QueryUtility::Estoque::LerEstoqueIngredientesCardapio(1, 1, status, idEstoque, necessario));
        QVERIFY(QueryUtility::Estoque::BaixarEstoqueIngredientes(1, 1));
        // Per unit Calabresa takes 0.5 flour and 2 cheese: 10 - 0.5 = 9.5 and 3 - 2 = 1.
        QCOMPARE(quant(2), 9.5); // half a unit of flour is drawn, not cut to zero
        QCOMPARE(quant(3), 1.0);

        // Half a unit halves both needs: 9.5 - 0.25 = 9.25 and 1 - 1 = 0.
        QVERIFY(QueryUtility::Estoque::BaixarEstoqueIngredientes(1, 0.5)); // half a pizza
        QCOMPARE(quant(2), 9.25);
        QCOMPARE(quant(3), 0.0);
    }

    void ingredienteCurtoBarraAVenda()
    {
        // Two pizzas need 4 of cheese, 3 are left: the second ingredient is the short one.
        int status = -1, idEstoque = -1;
        double necessario = -1;
        // The failing check names the short stock row and the total need for the requested
        // quantity, 2 × 2 = 4 of cheese.
        QVERIFY(!QueryUtility::Estoque::LerEstoqueIngredientesCardapio(1, 2, status, idEstoque, necessario));
        QCOMPARE(idEstoque, 3);
        QCOMPARE(necessario, 4.0);
        QCOMPARE(quant(2), 10.0); // the check draws nothing
        // The draw is refused as a whole, and the cheese row keeps its 3.
        QVERIFY(!QueryUtility::Estoque::BaixarEstoqueIngredientes(1, 2));
        QCOMPARE(quant(3), 3.0);
    }

    void ingredienteLigadoDuasVezesSomaANecessidade()
    {
        // Linking Mussarela to amount 2 a second time makes it need 2 + 2 = 4 of cheese, more than
        // the 3 in stock.
        QVERIFY(BancoTeste::exec("insert into relacaoconsumiveis (id_preco, id_quantingr) values (3, 2)"));
        int status, idEstoque;
        double necessario;
        QVERIFY(!QueryUtility::Estoque::LerEstoqueIngredientesCardapio(3, 1, status, idEstoque, necessario));
        QCOMPARE(necessario, 4.0);
    }

    void produtoSemIngredientes()
    {
        int status = -1, idEstoque = -1;
        double necessario = -1;
        // With no ingredients the check passes, with status 3, stock id 0 and need 0. The two
        // calls that follow accept these values as a no-op.
        QVERIFY(QueryUtility::Estoque::LerEstoqueIngredientesCardapio(4, 3, status, idEstoque, necessario));
        QCOMPARE(status, 3);
        QCOMPARE(idEstoque, 0);
        QCOMPARE(necessario, 0.0);
        QVERIFY(QueryUtility::Estoque::BaixarEstoque(idEstoque, necessario));
        QVERIFY(QueryUtility::Estoque::BaixarEstoqueIngredientes(4, 3));
        // An unknown menu item also passes, as one without ingredients.
        QVERIFY(QueryUtility::Estoque::LerEstoqueIngredientesCardapio(999, 1, status, idEstoque, necessario));
    }

    // Mussarela needs 2 of cheese, and the optimum is 4. Status 3 means above the optimum, 2 means
    // between minimum and optimum, and 1 means at or below the minimum. A short row fails only
    // when controlled. A short uncontrolled row passes with status 3.
    void situacaoDoIngrediente_data()
    {
        QTest::addColumn<double>("estoque");
        QTest::addColumn<double>("minimo");
        QTest::addColumn<int>("controle");
        QTest::addColumn<bool>("resultado");
        QTest::addColumn<int>("status");
        // Mussarela needs 2 of cheese; optimum 4.
        QTest::newRow("acima do ótimo") << 10.0 << 1.0 << 1 << true << 3;
        QTest::newRow("entre mínimo e ótimo") << 3.0 << 1.0 << 1 << true << 2;
        QTest::newRow("no mínimo") << 2.0 << 2.0 << 1 << true << 1;
        QTest::newRow("curto e controlado") << 1.0 << 2.0 << 1 << false << 1;
        QTest::newRow("curto sem controle") << 1.0 << 2.0 << 0 << true << 3;
    }
    void situacaoDoIngrediente()
    {
        QFETCH(double, estoque);
        QFETCH(double, minimo);
        QFETCH(int, controle);
        QFETCH(bool, resultado);
        QFETCH(int, status);
        // Only the cheese row is rewritten for each case; Mussarela's need stays 2.
        QVERIFY(BancoTeste::exec(QStringLiteral("update estoque set quant=%1, qmin=%2, qopt=4, controle=%3 "
                                                "where id_estoque=3")
                                     .arg(estoque)
                                     .arg(minimo)
                                     .arg(controle)));
        int st = -1, idEstoque = -1;
        double necessario = -1;
        QCOMPARE(QueryUtility::Estoque::LerEstoqueIngredientesCardapio(3, 1, st, idEstoque, necessario), resultado);
        QCOMPARE(st, status);
        // Whether the check passes or fails, it reports the cheese row and the need of 2.
        QCOMPARE(idEstoque, 3);
        QCOMPARE(necessario, 2.0);
    }

    void piorIngredienteEhInformado()
    {
        // Flour above its optimum (3), cheese between minimum and optimum (2): cheese is
        // reported whichever order the database gives.
        int status = -1, idEstoque = -1;
        double necessario = -1;
        QVERIFY(BancoTeste::exec("update estoque set quant=3 where id_estoque=3"));
        // The lower of the two statuses wins: flour's 3 is passed over for cheese's 2, along with
        // cheese's row and need.
        QVERIFY(QueryUtility::Estoque::LerEstoqueIngredientesCardapio(1, 1, status, idEstoque, necessario));
        QCOMPARE(status, 2);
        QCOMPARE(idEstoque, 3);
        QCOMPARE(necessario, 2.0);
    }

    void pedidoComFaltasDesfeitoNaTransacao()
    {
        // Line 1: 11 cans, 10 in stock. Line 2: two pizzas, cheese short. Line 3 passes.
        QVERIFY(BancoTeste::exec("insert into pedido_detalhe (id_pedido, id_cardapio, qtde) values "
                                 "(50, 4, 11), (50, 1, 2), (50, 3, 1)"));
        // The check runs inside the caller's transaction. Rolling it back must return every row to
        // its fixture value, whatever the passing line drew.
        QSqlDatabase db = QSqlDatabase::database();
        QVERIFY(db.transaction());
        const QStringList falta = QueryUtility::Estoque::VerificarIngredientesFalta(50);
        QVERIFY(db.rollback());
        QCOMPARE(falta, (QStringList{"Coca Cola", FALTA_INGREDIENTES}));
        QCOMPARE(quant(1), 10.0);
        QCOMPARE(quant(2), 10.0);
        QCOMPARE(quant(3), 3.0);
    }

    // A whole sale at once: every stock row read in one statement and drawn once with one
    // guarded statement, whatever the number of lines that use it.
    void vendaInteira_data()
    {
        QTest::addColumn<double>("cocas");
        QTest::addColumn<double>("mussarelas");
        QTest::addColumn<int>("resultado");
        QTest::addColumn<QStringList>("semEstoque");
        QTest::addColumn<bool>("faltaIngrediente");
        QTest::addColumn<QList<double>>("depois"); // coca, flour, cheese
        // Five cans leave 10 - 5 = 5. Flour goes 10 - 0.5 = 9.5. Cheese needs 2 for Calabresa plus
        // 0.5 × 2 for Mussarela, 3 in all, leaving 0.
        QTest::newRow("tudo passa") << 3.0 << 0.5 << int(QueryUtility::Estoque::Baixa::Feita) << QStringList() << false
                                    << QList<double>{5.0, 9.5, 0.0};
        // 2 + 9 = 11 cans against 10 leaves the Coca Cola row untouched and names it. Flour and
        // cheese are still drawn, to 9.5 and 1.
        QTest::newRow("coca curta") << 9.0 << 0.0 << int(QueryUtility::Estoque::Baixa::Curta)
                                    << QStringList{"Coca Cola"} << false << QList<double>{10.0, 9.5, 1.0};
        // Cheese needs 2 + 1 × 2 = 4 against 3, so only the cheese row is kept and the ingredient
        // flag is set. Cans and flour are still drawn.
        QTest::newRow("queijo curto") << 3.0 << 1.0 << int(QueryUtility::Estoque::Baixa::Curta) << QStringList() << true
                                      << QList<double>{5.0, 9.5, 3.0};
    }
    void vendaInteira()
    {
        QFETCH(double, cocas);
        QFETCH(double, mussarelas);
        QFETCH(int, resultado);
        QFETCH(QStringList, semEstoque);
        QFETCH(bool, faltaIngrediente);
        QFETCH(QList<double>, depois);
        // Two lines of Coca Cola (2 + cocas), a Calabresa (0.5 flour, 2 cheese) and Mussarela.
        QList<QueryUtility::Estoque::LinhaBaixa> linhas{
            {4, 2, "Coca Cola"}, {1, 1, "Calabresa"}, {4, cocas, "Coca Cola"}};
        if (mussarelas > 0)
            linhas.append({3, mussarelas, "Mussarela"});
        const qint64 antes = perguntas();
        // Both outputs start with the wrong values, so the checks prove the call overwrites them.
        QStringList nomes{"lixo"};
        bool falta = !faltaIngrediente;
        QCOMPARE(int(QueryUtility::Estoque::BaixarEstoqueVenda(linhas, &nomes, &falta)), resultado);
        // The reading, then one statement per row: coca, flour, cheese (and the question).
        QCOMPARE(perguntas() - antes, 5);
        QCOMPARE(nomes, semEstoque);
        QCOMPARE(falta, faltaIngrediente);
        QCOMPARE((QList<double>{quant(1), quant(2), quant(3)}), depois);
    }

    void vendaQueEsgotaTiraDoCardapio()
    {
        // 0.25 + 9.75 is exactly 10, so the row empties and price 4 goes inactive. The output
        // arguments may be left out.
        QCOMPARE(QueryUtility::Estoque::BaixarEstoqueVenda({{4, 0.25, "Coca"}, {4, 9.75, "Coca"}}),
                 QueryUtility::Estoque::Baixa::Feita);
        QCOMPARE(quant(1), 0.0);
        QCOMPARE(BancoTeste::valor("select ativo from preco where id_preco=4").toInt(), 0);
        // An empty sale draws nothing and is Feita.
        QCOMPARE(QueryUtility::Estoque::BaixarEstoqueVenda({}), QueryUtility::Estoque::Baixa::Feita);
    }

    void pedidoQuePassaBaixaTudo()
    {
        QVERIFY(BancoTeste::exec("insert into pedido_detalhe (id_pedido, id_cardapio, qtde) values "
                                 "(51, 4, 2), (51, 1, 1)"));
        // Without a caller transaction, a passing order keeps its draws: 10 - 2 = 8 cans, 10 - 0.5
        // = 9.5 flour, 3 - 2 = 1 cheese.
        QCOMPARE(QueryUtility::Estoque::VerificarIngredientesFalta(51), QStringList());
        QCOMPARE(quant(1), 8.0);
        QCOMPARE(quant(2), 9.5);
        QCOMPARE(quant(3), 1.0);
        // An order with no lines has nothing short.
        QCOMPARE(QueryUtility::Estoque::VerificarIngredientesFalta(999), QStringList());
    }

    void listaDeEstoque()
    {
        QSqlQueryModel m;
        // With no filters, the three fixture stock rows come back by descending id. Column 14
        // holds the consumable's package size.
        QVERIFY(QueryUtility::Estoque::LerEstoque(&m, "", "", "", 200));
        QCOMPARE(m.columnCount(), 15);
        QCOMPARE(coluna(m, 0), (QStringList{"3", "2", "1"})); // newest first
        QCOMPARE(m.index(0, 3).data().toString(), QStringLiteral("Queijo ralado"));
        QCOMPARE(m.index(0, 8).data().toDouble(), 3.0);    // quant
        QCOMPARE(m.index(0, 14).data().toDouble(), 500.0); // embalagem
        QVERIFY(m.index(2, 14).data().isNull());           // not a consumable

        // The words match in any order, so "ralado queijo" finds Queijo ralado alone.
        QVERIFY(QueryUtility::Estoque::LerEstoque(&m, "ralado queijo", "", "", 200));
        QCOMPARE(coluna(m, 0), QStringList{"3"});
        // A fragment of the product code matches both ingredient rows and not the drink.
        QVERIFY(QueryUtility::Estoque::LerEstoque(&m, "I0", "", "", 200)); // product code
        QCOMPARE(coluna(m, 0), (QStringList{"3", "2"}));
        QVERIFY(QueryUtility::Estoque::LerEstoque(&m, "", "Bebida", "", 200));
        QCOMPARE(coluna(m, 0), QStringList{"1"});
        QVERIFY(QueryUtility::Estoque::LerEstoque(&m, "", "", "Kg", 1));
        QCOMPARE(coluna(m, 0), QStringList{"3"});
        // Text with quotes and an always-true clause is matched as plain text, so no row comes
        // back.
        QVERIFY(QueryUtility::Estoque::LerEstoque(&m, "x') or ('1'='1", "", "", 200));
        QCOMPARE(m.rowCount(), 0);
    }

    void estoqueControlado()
    {
        QVERIFY(BancoTeste::exec("update estoque set quant=0 where id_estoque=1"));
        QVERIFY(BancoTeste::exec("update estoque set quant=-1 where id_estoque=2"));
        QVERIFY(BancoTeste::exec("update estoque set quant=0.5 where id_estoque=3"));
        // This extra row for price 1 is uncontrolled and at 0. Its absence below shows that only
        // controlled rows are listed.
        QVERIFY(BancoTeste::exec("insert into estoque (id_preco, quant, controle) values (1, 0, 0)"));
        QSqlQueryModel m;
        QueryUtility::Estoque::LerEstoqueControlado(&m);
        QCOMPARE(m.columnCount(), 6);
        // Only the three controlled rows appear.
        QCOMPARE(coluna(m, 0), (QStringList{"Coca Cola", "Farinha", "Queijo ralado"}));
        // Nothing left, or less than nothing: out.
        QCOMPARE(coluna(m, 5), (QStringList{"EM FALTA", "EM FALTA", "ESTOQUE"}));
    }

    void apagaEstoqueDoProduto()
    {
        // Removing flour's stock also removes its consumable (2 becomes 1), its amount (2 becomes
        // 1) and relation 1, which used that amount. Relations 2 and 3 remain.
        QueryUtility::Estoque::ApagarEstoqueProduto(7); // flour is a consumable
        QCOMPARE(BancoTeste::valor("select count(*) from estoque where id_preco=7").toInt(), 0);
        QCOMPARE(BancoTeste::valor("select count(*) from consumivel").toInt(), 1);
        QCOMPARE(BancoTeste::valor("select count(*) from quant_ingrediente").toInt(), 1);
        QCOMPARE(
            BancoTeste::valor("select group_concat(id_relconsumiveis order by 1) from relacaoconsumiveis").toString(),
            QStringLiteral("2,3"));

        // For a price without a consumable, only the stock row goes. That leaves cheese's row 3
        // alone, and the consumable count stays 1.
        QueryUtility::Estoque::ApagarEstoqueProduto(4); // Coca Cola is no consumable
        QCOMPARE(BancoTeste::valor("select count(*) from estoque").toInt(), 1);
        QCOMPARE(BancoTeste::valor("select count(*) from consumivel").toInt(), 1);
    }

    void produtoUsaCadaQuantidadeUmaVez()
    {
        // Calabresa uses amount 1 already; Calabresa small gets it once, asked twice.
        QVERIFY(QueryUtility::Estoque::GravarRelacoesConsumo({1, 2, 2}, {1, 1, 1}));
        // The 3 fixture links plus one new link for price 2 make 4. The repeated pair and the
        // existing pair add nothing.
        QCOMPARE(BancoTeste::valor("select count(*) from relacaoconsumiveis").toInt(), 4);
        QCOMPARE(
            BancoTeste::valor("select count(*) from relacaoconsumiveis where id_preco=2 and id_quantingr=1").toInt(),
            1);
        QCOMPARE(
            BancoTeste::valor("select count(*) from relacaoconsumiveis where id_preco=1 and id_quantingr=1").toInt(),
            1);
    }

    void gravacoesEConsumiveis()
    {
        // Prices 1 and 3 had no stock row, so both are created. The last list gives their
        // quantities.
        QVERIFY(QueryUtility::Estoque::GravarEstoque({1, 3}, {1, 2}, {5, 6}, {7.5, 8}));
        QCOMPARE(BancoTeste::valor("select quant from estoque where id_preco=1").toDouble(), 7.5);
        // A price has one stock row: one that has it already keeps it as it is.
        QVERIFY(QueryUtility::Estoque::GravarEstoque({4, 1}, {0, 0}, {0, 0}, {0, 0}));
        QCOMPARE(BancoTeste::valor("select count(*) from estoque where id_preco in (1, 4)").toInt(), 2);
        QCOMPARE(BancoTeste::valor("select quant from estoque where id_preco=4").toDouble(), 10.0);
        // A direct second insert for price 4 is rejected, so the table holds one stock row per
        // price.
        QVERIFY(!BancoTeste::exec("insert into estoque (id_preco) values (4)"));
        const int idNovo = BancoTeste::valor("select id_estoque from estoque where id_preco=3").toInt();
        // The three values land as minimum, optimum and quantity, in that order.
        QVERIFY(QueryUtility::Estoque::AtualizarItemEstoque(idNovo, 0.5, 1.5, 2.25));
        QCOMPARE(BancoTeste::valor(QStringLiteral("select concat(qmin,'/',qopt,'/',quant) from estoque "
                                                  "where id_estoque=%1")
                                       .arg(idNovo))
                     .toString(),
                 QStringLiteral("0.5/1.5/2.25"));

        QSqlQueryModel m;
        // Menu item 4 resolves to Coca Cola's stock row 1, with quantity 10.
        QVERIFY(QueryUtility::Estoque::LerEstoqueCardapio(4, &m));
        QCOMPARE(m.columnCount(), 7);
        QCOMPARE(m.index(0, 0).data().toInt(), 1);
        QCOMPARE(m.index(0, 2).data().toDouble(), 10.0);
        QCOMPARE(m.index(0, 6).data().toInt(), 1);

        QVERIFY(QueryUtility::Estoque::GravarConsumivel({1}, {12.5}));
        // Price 1 already has a consumable with 12.5 and price 7 one with 1000. Both are kept, and
        // the 3s are ignored.
        QVERIFY(QueryUtility::Estoque::GravarConsumivel({1, 7}, {3, 3}));
        QCOMPARE(BancoTeste::valor("select group_concat(embalagem order by id_precoitem) from consumivel "
                                   "where id_precoitem in (1, 7)")
                     .toString(),
                 QStringLiteral("12.5,1000"));
        const int idCons = BancoTeste::valor("select id_consumivel from consumivel where id_precoitem=1").toInt();
        QVERIFY(QueryUtility::Estoque::AtualizarConsumivel(idCons, 8));
        // Among the Calabresa prices only price 1 has a consumable, so one row comes back, showing
        // the package size 8 just written.
        QVERIFY(QueryUtility::Estoque::LerConsumiveisFiltro(&m, "calab"));
        QCOMPARE(m.columnCount(), 6);
        QCOMPARE(m.rowCount(), 1);
        QCOMPARE(m.index(0, 4).data().toDouble(), 8.0);

        // Calabresa's two ingredients come back with their names in column 4 and flour's amount of
        // 0.5 in column 5.
        QVERIFY(QueryUtility::Estoque::LerIngredientes(1, &m));
        QCOMPARE(m.columnCount(), 10);
        QCOMPARE(coluna(m, 4), (QStringList{"Farinha", "Queijo ralado"}));
        QCOMPARE(m.index(0, 5).data().toDouble(), 0.5);
        // A fragment inside the name is enough to find Farinha alone.
        QVERIFY(QueryUtility::Estoque::LerConsumiveisQuant(&m, "inha"));
        QCOMPARE(m.columnCount(), 7);
        QCOMPARE(coluna(m, 3), QStringList{"Farinha"});
        QCOMPARE(m.index(0, 4).data().toDouble(), 0.5);
        QVERIFY(QueryUtility::Estoque::LerConsumiveisQuant(&m, ""));
        QCOMPARE(m.rowCount(), 3); // the new consumable has no amount yet

        // Written only what is given: a sale between reading and writing is kept.
        QVERIFY(BancoTeste::exec("update estoque set quant=quant-1 where id_estoque=2"));
        // An empty QVariant leaves its column as it is. Minimum becomes 3.5, the optimum stays 5,
        // and quantity stays 9, the 10 less the sale made meanwhile.
        QVERIFY(QueryUtility::Estoque::AtualizarCamposEstoque(2, 3.5, QVariant(), QVariant()));
        QCOMPARE(BancoTeste::valor("select concat(qmin,'/',qopt,'/',quant) from estoque where id_estoque=2").toString(),
                 QStringLiteral("3.5/5/9"));
        // With every field empty there is nothing to write, and the call still succeeds.
        QVERIFY(QueryUtility::Estoque::AtualizarCamposEstoque(2, QVariant(), QVariant(), QVariant()));

        // Id 0 inserts a new unit. Passing an existing id below rewrites that row instead of
        // adding a second one.
        QVERIFY(QueryUtility::Estoque::GravarEstTam(0, "Saco", 25, 1, "Kg"));
        const int idUnid = BancoTeste::valor("select id_esttam from est_tam where nome_unidade='Saco'").toInt();
        QVERIFY(QueryUtility::Estoque::GravarEstTam(idUnid, "Saco grande", 50, 1, "Kg"));
        QVERIFY(QueryUtility::Estoque::LerEstTam(&m));
        QCOMPARE(m.rowCount(), 1);
        QCOMPARE(m.index(0, 1).data().toString(), QStringLiteral("Saco grande"));
        QCOMPARE(m.index(0, 2).data().toDouble(), 50.0);
    }
};

QTEST_GUILESS_MAIN(TstEstoque)
#include "tst_estoque.moc"
