/*
 * Exercises ServicoEstoque on a test database rebuilt before every slot from the final schema plus
 * the catalogue and stock scripts, under an administrator session. The helpers below flatten whole
 * tables into ordered strings with group_concat, so one QCOMPARE checks every row, and an empty
 * table reads as an empty string. Failures are forced with triggers that signal the falha forcada
 * message. conflitarEscritas and conflitarInsercoes make the first N writes meet another station:
 * the data rows expect one conflict to end Gravado and three to end Conflito with nothing written.
 */
#include "core/globais.h"
#include "core/papel.h"
#include "support/bancoteste.h"
#include "support/conflito.h"
#include "stock/servicoestoque.h"
#include "support/sessaoteste.h"

#include <QtTest>
#include <limits>

// Registers StatusEstoque with the meta-type system so it can be a QTest column and be read back
// with QFETCH.
Q_DECLARE_METATYPE(StatusEstoque)

namespace {

// Reads the first value of a query as text; a NULL, such as group_concat over no rows, gives an
// empty string.
QString texto(const QString &sql)
{
    return BancoTeste::valor(sql).toString();
}

QString estoque()
{
    // Gives one entry per row as id_preco/qmin/qopt/quant, ordered by price; the expected strings
    // show these columns without trailing zeros, as in 12.5 or 100.
    return texto("select group_concat(concat_ws('/', id_preco, qmin + 0, qopt + 0, quant + 0) order by id_preco "
                 "separator ';') from estoque");
}

QString consumiveis()
{
    return texto("select group_concat(concat_ws('/', id_precoitem, embalagem + 0) order by id_precoitem separator ';') "
                 "from consumivel");
}

QString entradas()
{
    // Unlike estoque(), qtde is concatenated without + 0, so the expected text keeps its stored
    // scale, as in 2.0000, and data appears as raw seconds.
    return texto("select group_concat(concat_ws('/', notafiscal, descricao, qtde, data) order by id_entrada "
                 "separator ';') from entrada");
}

// Statement body that each trigger below runs to abort a write; the tests then look for falha
// forcada in the reported error.
const char *FALHA = "signal sqlstate '45000' set message_text='falha forcada'";

} // namespace

// The stock writes of the stock windows, on the shared catalogue and its stock: each writes
// all of its rows or none, runs again when another station's unit met it, and a stock typed
// over one that changed meanwhile is not written.
class TstServicoEstoque : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

private slots:
    void init()
    {
        // an administrator's changes: the services check the role
        alterarSessao([&](Sessao &s) { s.tipo = 1; });
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
        QVERIFY(m_banco.carregarScript(BancoTeste::arquivoProjeto(QStringLiteral("tests/support/catalogo.sql"))));
        QVERIFY(m_banco.carregarScript(BancoTeste::arquivoProjeto(QStringLiteral("tests/support/estoque.sql"))));
    }
    void cleanup() { m_banco.destruir(); }

    // A stock entry refuses the figures no shop means, whatever the window let through, and
    // writes nothing; an adjustment to zero (a stock counted empty) is a figure it takes.
    void entradaRecusaFiguras_data()
    {
        QTest::addColumn<int>("operacao"); // 0 adjust, 1 add to the price, 2 a new price
        QTest::addColumn<double>("quantidade");
        QTest::addColumn<double>("preco");
        QTest::addColumn<QString>("mensagem"); // empty: taken
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        const QString zero = QStringLiteral("A quantidade deve ser maior que zero.");
        const QString invalida = QStringLiteral("Quantidade inválida.");
        // clang-format off
        QTest::newRow("somar zero") << 1 << 0.0 << 4.0 << zero;
        QTest::newRow("somar negativa") << 1 << -3.0 << 4.0 << zero;
        QTest::newRow("somar NaN") << 1 << nan << 4.0 << invalida;
        QTest::newRow("somar infinita") << 1 << inf << 4.0 << invalida;
        QTest::newRow("somar enorme") << 1 << 1e9 << 4.0 << QStringLiteral("Quantidade grande demais.");
        QTest::newRow("somar preco negativo") << 1 << 2.0 << -4.0 << QStringLiteral("O preço de venda não pode ser negativo.");
        QTest::newRow("cadastrar zero") << 2 << 0.0 << 4.0 << zero;
        QTest::newRow("cadastrar NaN") << 2 << nan << 4.0 << invalida;
        QTest::newRow("ajustar negativa") << 0 << -1.0 << 4.0 << QStringLiteral("A quantidade não pode ser negativa.");
        QTest::newRow("ajustar NaN") << 0 << nan << 4.0 << invalida;
        QTest::newRow("ajustar a zero") << 0 << 0.0 << 4.0 << QString();
        // clang-format on
    }
    void entradaRecusaFiguras()
    {
        QFETCH(int, operacao);
        QFETCH(double, quantidade);
        QFETCH(double, preco);
        QFETCH(QString, mensagem);
        // Stock, price count and keys are captured first, so a refusal can be shown to have
        // changed none of them.
        const QString antes = estoque();
        const QString precos = texto("select count(*) from preco");
        EntradaEstoque l;
        l.descricao = QStringLiteral("Coca Cola");
        // Adding and adjusting use the existing Coca Cola item 3 with price 4, while a new price
        // (operation 2) starts with both ids at 0.
        l.idItem = operacao == 2 ? 0 : 3;
        l.idPreco = operacao == 2 ? 0 : 4;
        l.idTipo = 1;
        l.idTamanho = 1;
        l.idMenu = 1;
        l.codigo = QStringLiteral("999");
        l.precoVenda = Dinheiro::reais(preco);
        l.quantidade = quantidade;
        l.chave = QStringLiteral("chave-figuras");
        QString dito;
        ServicoEstoque s;
        // Picks the call by operation: 0 ajustar, 1 somarAoPreco, 2 cadastrarPreco. Each reports
        // its refusal text through dito.
        const StatusEstoque st = operacao == 0 ? s.ajustar(l, &dito)
            : operacao == 1                    ? s.somarAoPreco(l, &dito)
                                               : s.cadastrarPreco(l, &dito);
        // An empty message means the figure is taken, as when adjusting to zero: the write must go
        // through and the stock string must differ.
        if (mensagem.isEmpty()) {
            QCOMPARE(st, StatusEstoque::Gravado);
            QVERIFY(estoque() != antes);
            return;
        }
        QCOMPARE(st, StatusEstoque::Recusado);
        QCOMPARE(dito, mensagem);
        QCOMPARE(estoque(), antes);
        QCOMPARE(texto("select count(*) from preco"), precos);
        // A refused entry also records no row in gravacao_chave for its key.
        QCOMPARE(texto("select count(*) from gravacao_chave"), QStringLiteral("0"));
    }

    // Coca Cola (price 4, row 1): minimum 2, optimum 5, 10 in stock.
    void atualizarCampos_data()
    {
        QTest::addColumn<QVariant>("qmin");
        QTest::addColumn<QVariant>("quant");
        QTest::addColumn<QString>("antes"); // another station's change before the save
        QTest::addColumn<int>("conflitos");
        QTest::addColumn<StatusEstoque>("status");
        QTest::addColumn<QString>("depois");

        // An invalid QVariant leaves that field out of the write. In "só o mínimo" only qmin
        // becomes 3, and the 7 another station left in stock stays.
        const QVariant nada;
        // clang-format off
        QTest::newRow("estoque digitado") << nada << QVariant(12.5) << QString() << 0
                                          << StatusEstoque::Gravado << "4/2/5/12.5";
        QTest::newRow("só o mínimo: a venda de outra estação fica")
            << QVariant(3) << nada << "update estoque set quant=7 where id_estoque=1" << 0
            << StatusEstoque::Gravado << "4/3/5/7";
        // Typing a stock over one that moved from 10 to 9 gives Mudou and writes neither field, so
        // qmin stays 2 as well.
        QTest::newRow("estoque mudou em outra estação")
            << QVariant(3) << QVariant(12.5) << "update estoque set quant=9 where id_estoque=1" << 0
            << StatusEstoque::Mudou << "4/2/5/9";
        // A deleted row also reads as Mudou, and the empty table flattens to an empty string.
        QTest::newRow("linha apagada em outra estação")
            << nada << QVariant(12.5) << "delete from estoque where id_estoque=1" << 0
            << StatusEstoque::Mudou << QString();
        QTest::newRow("a gravação falha")
            << QVariant(3) << QVariant(12.5)
            << QStringLiteral("create trigger falha before update on estoque for each row %1").arg(FALHA) << 0
            << StatusEstoque::Falhou << "4/2/5/10";
        QTest::newRow("outra estação uma vez: grava na segunda")
            << QVariant(3) << QVariant(12.5) << QString() << 1 << StatusEstoque::Gravado << "4/3/5/12.5";
        QTest::newRow("outra estação sempre") << QVariant(3) << QVariant(12.5) << QString() << 3
                                              << StatusEstoque::Conflito << "4/2/5/10";
        // clang-format on
    }
    void atualizarCampos()
    {
        QFETCH(QVariant, qmin);
        QFETCH(QVariant, quant);
        QFETCH(QString, antes);
        QFETCH(int, conflitos);
        QFETCH(StatusEstoque, status);
        QFETCH(QString, depois);
        // Only row 1 is kept, so estoque() lists Coca Cola alone and each expected string has one
        // entry.
        QVERIFY(BancoTeste::exec("delete from estoque where id_estoque<>1"));
        if (!antes.isEmpty())
            QVERIFY(BancoTeste::exec(antes));
        if (conflitos > 0)
            QVERIFY(conflitarEscritas(QSqlDatabase::database(), "estoque", "update", conflitos));
        CamposEstoque c;
        c.idEstoque = 1;
        c.qmin = qmin;
        c.quant = quant;
        // quantVista is the stock the user saw, 10. Per the rows above, a typed stock is written
        // only while the stored quant still equals it.
        c.quantVista = 10;
        QCOMPARE(ServicoEstoque().atualizarCampos(c), status);
        QCOMPARE(estoque(), depois);
    }

    // A stored fraction read back compares equal: a stock nobody else touched is written.
    void estoqueFracionadoNaoPareceMudado()
    {
        CamposEstoque c;
        c.idEstoque = 3;
        c.quant = 100.0;
        // The seen value is read back from the database as a double, and the test expects it to
        // equal the stored fraction, so the write of 100 goes through.
        c.quantVista = BancoTeste::valor("select quant from estoque where id_estoque=3").toDouble();
        QCOMPARE(ServicoEstoque().atualizarCampos(c), StatusEstoque::Gravado);
        QCOMPARE(texto("select quant + 0 from estoque where id_estoque=3"), QStringLiteral("100"));
    }

    // Prices given stock rows (estoque) or made ingredients (consumivel): one that has its
    // row already keeps it; a failure or a conflict leaves none of the batch behind.
    void linhasPorPreco_data()
    {
        QTest::addColumn<bool>("ingredientes");
        QTest::addColumn<QString>("antes");
        QTest::addColumn<int>("conflitos");
        QTest::addColumn<StatusEstoque>("status");
        QTest::addColumn<QString>("depois");

        // Before any write, prices 4, 7 and 8 have stock rows and 7 and 8 are ingredients; a
        // failed or conflicting batch must leave exactly this.
        const QString estoqueAntes = QStringLiteral("4/2/5/10;7/1000/3000/2500;8/0/1000/333.333");
        const QString consumiveisAntes = QStringLiteral("7/1000;8/500");
        // clang-format off
        QTest::newRow("estoque") << false << QString() << 0 << StatusEstoque::Gravado
                                 << "2/0/0/0;3/0/0/0;4/2/5/10;7/1000/3000/2500;8/0/1000/333.333";
        // The trigger refuses only price 3, yet price 2 does not remain either: the batch is all
        // or nothing.
        QTest::newRow("estoque: uma linha falha")
            << false
            << QStringLiteral("create trigger falha before insert on estoque for each row begin if new.id_preco=3 "
                              "then %1; end if; end").arg(FALHA)
            << 0 << StatusEstoque::Falhou << estoqueAntes;
        QTest::newRow("estoque: outra estação uma vez") << false << QString() << 1 << StatusEstoque::Gravado
                                 << "2/0/0/0;3/0/0/0;4/2/5/10;7/1000/3000/2500;8/0/1000/333.333";
        QTest::newRow("estoque: outra estação sempre") << false << QString() << 3 << StatusEstoque::Conflito
                                                       << estoqueAntes;
        QTest::newRow("ingredientes") << true << QString() << 0 << StatusEstoque::Gravado
                                      << "2/0;3/0;4/0;7/1000;8/500";
        QTest::newRow("ingredientes: uma linha falha")
            << true
            << QStringLiteral("create trigger falha before insert on consumivel for each row begin if "
                              "new.id_precoitem=3 then %1; end if; end").arg(FALHA)
            << 0 << StatusEstoque::Falhou << consumiveisAntes;
        QTest::newRow("ingredientes: outra estação uma vez") << true << QString() << 1 << StatusEstoque::Gravado
                                                             << "2/0;3/0;4/0;7/1000;8/500";
        // clang-format on
    }
    void linhasPorPreco()
    {
        QFETCH(bool, ingredientes);
        QFETCH(QString, antes);
        QFETCH(int, conflitos);
        QFETCH(StatusEstoque, status);
        QFETCH(QString, depois);
        if (!antes.isEmpty())
            QVERIFY(BancoTeste::exec(antes));
        const char *tabela = ingredientes ? "consumivel" : "estoque";
        if (conflitos > 0)
            QVERIFY(conflitarInsercoes(QSqlDatabase::database(), tabela, conflitos));
        // Price 4 has its stock row; 7 is an ingredient already.
        const QVariantList precos = ingredientes ? QVariantList{2, 3, 4, 7} : QVariantList{2, 3, 4};
        ServicoEstoque s;
        // Price 4 keeps its 2/5/10 row and 7 keeps embalagem 1000, while the new rows start at
        // zero: 2 and 3 in stock, and 2, 3 and 4 as ingredients.
        QCOMPARE(ingredientes ? s.registrarConsumiveis(precos) : s.definirEstoque(precos), status);
        QCOMPARE(ingredientes ? consumiveis() : estoque(), depois);
    }

    // An invoice's lines go in together; a line the server refuses is named by its position
    // and leaves none of them.
    // Stock rows and invoice lines deleted change the stock: a cashier's press deletes
    // nothing, a manager's deletes all the rows picked in one unit.
    void apagarPedeOPapel()
    {
        QVERIFY(BancoTeste::exec("insert into estoque (id_estoque, id_preco, quant) values (901, 1, 4), (902, 2, 5)"));
        QVERIFY(
            BancoTeste::exec("insert into entrada (id_entrada, descricao, qtde) values (801, 'a', 1), (802, 'b', 2)"));
        // Reads both counts as "stock|entries", so each role check compares one string: 2|2 before
        // and 0|0 after.
        const auto contar = [] {
            return BancoTeste::valor("select concat((select count(*) from estoque where id_estoque in (901, 902)), "
                                     "'|', (select count(*) from entrada where id_entrada in (801, 802)))")
                .toString();
        };
        alterarSessao([&](Sessao &s) { s.tipo = static_cast<int>(Papel::Caixa); });
        // A cashier's session gets Recusado for both deletions and leaves all four rows.
        QCOMPARE(ServicoEstoque().apagarEstoques({901, 902}), StatusEstoque::Recusado);
        QCOMPARE(ServicoEstoque().apagarEntradas({801, 802}), StatusEstoque::Recusado);
        QCOMPARE(contar(), QStringLiteral("2|2"));
        alterarSessao([&](Sessao &s) { s.tipo = static_cast<int>(Papel::Gerente); });
        // Under the manager role both deletions, two rows each, go through.
        QCOMPARE(ServicoEstoque().apagarEstoques({901, 902}), StatusEstoque::Gravado);
        QCOMPARE(ServicoEstoque().apagarEntradas({801, 802}), StatusEstoque::Gravado);
        QCOMPARE(contar(), QStringLiteral("0|0"));
    }

    void lerNota_data()
    {
        QTest::addColumn<QString>("antes");
        QTest::addColumn<int>("conflitos");
        QTest::addColumn<StatusEstoque>("status");
        QTest::addColumn<int>("linhaErro");
        QTest::addColumn<QString>("depois");

        // clang-format off
        QTest::newRow("nota inteira") << QString() << 0 << StatusEstoque::Gravado << -1
                                      << "123/Farinha/2.0000/1700000000;123/Queijo/1.5000/1700000000;123/Sal/3.0000/1700000000";
        // The trigger refuses Queijo, the second line, so linhaErro is its zero-based position 1
        // and none of the three lines remains.
        QTest::newRow("a segunda linha é recusada")
            << QStringLiteral("create trigger falha before insert on entrada for each row begin if "
                              "new.descricao='Queijo' then %1; end if; end").arg(FALHA)
            << 0 << StatusEstoque::Falhou << 1 << QString();
        // After one conflict the retry writes the invoice once: three rows, with no line written
        // twice.
        QTest::newRow("outra estação uma vez: uma nota só") << QString() << 1 << StatusEstoque::Gravado << -1
                                      << "123/Farinha/2.0000/1700000000;123/Queijo/1.5000/1700000000;123/Sal/3.0000/1700000000";
        // Three conflicts end in Conflito, with no line written and no line named.
        QTest::newRow("outra estação sempre") << QString() << 3 << StatusEstoque::Conflito << -1 << QString();
        // clang-format on
    }
    void lerNota()
    {
        QFETCH(QString, antes);
        QFETCH(int, conflitos);
        QFETCH(StatusEstoque, status);
        QFETCH(int, linhaErro);
        QFETCH(QString, depois);
        if (!antes.isEmpty())
            QVERIFY(BancoTeste::exec(antes));
        if (conflitos > 0)
            QVERIFY(conflitarInsercoes(QSqlDatabase::database(), "entrada", conflitos));
        QList<QueryUtility::Relatorios::LinhaEntrada> linhas;
        // Builds three lines in the order Farinha, Queijo, Sal, each with cean "C-" plus its
        // description, for example C-Queijo.
        for (const auto &l : {qMakePair(QStringLiteral("Farinha"), 2.0), qMakePair(QStringLiteral("Queijo"), 1.5),
                              qMakePair(QStringLiteral("Sal"), 3.0)}) {
            QueryUtility::Relatorios::LinhaEntrada e;
            e.descricao = l.first;
            e.qtde = l.second;
            e.cean = QStringLiteral("C-") + l.first;
            linhas << e;
        }
        // Reads them as invoice 123 at time 1700000000, which the expected rows show stored as
        // data.
        const ResultadoNota r = ServicoEstoque().lerNota(1700000000, QStringLiteral("123"), linhas);
        QCOMPARE(r.status, status);
        QCOMPARE(r.linhaErro, linhaErro);
        // Only a refused line brings the server's text into r.erro.
        if (linhaErro >= 0)
            QVERIFY2(r.erro.contains(QStringLiteral("falha forcada")), qPrintable(r.erro));
        QCOMPARE(entradas(), depois);
    }
};

QTEST_GUILESS_MAIN(TstServicoEstoque)
#include "tst_servicoestoque.moc"
