/*
 * Checks the catalogue queries of QueryUtility::Catalogo against a test database that BancoTeste
 * builds from the final schema and the catalogo.sql script. Before each slot runs, init pins the
 * clock through Relogio, because which prices are on sale depends on the weekday. buscaCardapio
 * and limiteCortaEntreCodigosIguais run every case twice, with and without an index led by
 * cardapio.id_preco. The database is rebuilt only when that choice changes. Two slots rename a
 * table to force a failure and rename it back before asserting, and uuidsDoMarketplace, the last
 * slot, writes uuids into preco.
 */
#include "support/bancoteste.h"
#include "core/relogio.h"
#include "data/qu_catalogo.h"

#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QtTest>

namespace {
// Falls on a Monday. init pins the clock to noon of this day before each slot.
const QDate SEGUNDA(2026, 12, 14);
// The Sunday just before SEGUNDA. Some prices are on sale only on that weekday.
const QDate DOMINGO(2026, 12, 13);

// Returns the text of column c for each row, in row order, so a whole result compares with one
// QCOMPARE. An empty model gives an empty list.
QStringList coluna(const QSqlQueryModel &m, int c)
{
    QStringList r;
    for (int i = 0; i < m.rowCount(); ++i)
        r << m.index(i, c).data().toString();
    return r;
}
} // namespace

class TstCatalogo : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    // Holds -1 until the first prepararBanco call, then 0 or 1 for the mode the database was last
    // built in. Since -1 matches neither mode, the first call always builds.
    int m_indexado = -1;

    // The search of every section takes another path when the catalogue is indexed by
    // price; both must give the same rows.
    bool prepararBanco(bool indexado)
    {
        // Only a change of mode rebuilds. The data rows come all unindexed first, then all
        // indexed, so one data-driven slot costs two builds rather than one per row.
        if (m_indexado == int(indexado))
            return true;
        if (!m_banco.criar(BancoTeste::Esquema::Final)
            || !m_banco.carregarScript(BancoTeste::arquivoProjeto("tests/support/catalogo.sql")))
            return false;
        QSqlQuery q;
        // Finds every index whose first column is id_preco, whatever its name. This catches both
        // an index the script may define and ix_teste.
        if (!q.exec("select distinct index_name from information_schema.statistics where "
                    "table_schema=database() and table_name='cardapio' and column_name='id_preco' "
                    "and seq_in_index=1"))
            return false;
        QStringList indices;
        while (q.next())
            indices << q.value(0).toString();
        // Indexed mode adds ix_teste only when no such index exists, so an existing one is reused.
        if (indexado && indices.isEmpty() && !BancoTeste::exec("create index ix_teste on cardapio (id_preco)"))
            return false;
        // Unindexed mode drops every index found, since any of them could send the search down the
        // indexed path.
        for (const QString &i : indices) {
            if (!indexado && !BancoTeste::exec(QStringLiteral("drop index `%1` on cardapio").arg(i)))
                return false;
        }
        m_indexado = int(indexado);
        return true;
    }

private slots:
    // Builds in indexed mode up front, so slots that choose no mode find a ready catalogue.
    void initTestCase() { QVERIFY(prepararBanco(true)); }
    void cleanupTestCase()
    {
        // Releases the pinned clock before the database is destroyed.
        Relogio::liberar();
        m_banco.destruir();
    }
    // Noon of a Monday. Slots that need another moment pin the clock again.
    void init() { Relogio::fixar(QDateTime(SEGUNDA, QTime(12, 0))); }

    void buscaCardapio_data()
    {
        QTest::addColumn<bool>("indexado");
        QTest::addColumn<int>("secao");
        QTest::addColumn<QString>("filtro");
        QTest::addColumn<QString>("tamanho");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<int>("ativo");
        QTest::addColumn<int>("limite");
        QTest::addColumn<QDate>("dia");
        QTest::addColumn<QStringList>("codigos");

        for (bool indexado : {false, true}) {
            // Names the row with an " [indexado]" suffix in indexed mode, so the two passes get
            // distinct names, and feeds indexado as the first column.
            auto linha = [indexado](const char *nome) -> QTestData & {
                return QTest::addRow("%s%s", nome, indexado ? " [indexado]" : "") << indexado;
            };
            // The expected lists are in code order, with a code repeated once per matching price.
            // On Monday two prices share P03.
            const QStringList todosSegunda{"B01", "P01", "P02", "P03", "P03"};
            linha("texto vazio lista tudo do dia") << 0 << ""
                                                   << ""
                                                   << "" << 1 << 50 << SEGUNDA << todosSegunda;
            // On Sunday more prices are on sale: a third P03 and P05 join the Monday list.
            linha("domingo tem bit 64") << 0 << ""
                                        << ""
                                        << "" << 1 << 50 << DOMINGO
                                        << QStringList{"B01", "P01", "P02", "P03", "P03", "P03", "P05"};
            // Each blank-separated word must appear somewhere in the name, in any order. "calab"
            // shows that a word may be a fragment.
            linha("palavras do nome em qualquer ordem") << 0 << "especial calab"
                                                        << ""
                                                        << "" << 1 << 50 << SEGUNDA << QStringList{"P01", "P02"};
            // Every word must match, so one word absent from every name empties the result.
            linha("palavra que falta no nome") << 0 << "calabresa frango"
                                               << ""
                                               << "" << 1 << 50 << SEGUNDA << QStringList{};
            // Two blanks leave an empty word between them. It matches every name, so the result is
            // the same as with one blank.
            linha("dois brancos dão palavra vazia") << 0 << "calabresa  especial"
                                                    << ""
                                                    << "" << 1 << 50 << SEGUNDA << QStringList{"P01", "P02"};
            // The quote acts like a blank, so this is the two-word search of the row above and
            // gives the same prices.
            linha("aspa conta como branco no nome") << 0 << "calabresa'especial"
                                                    << ""
                                                    << "" << 1 << 50 << SEGUNDA << QStringList{"P01", "P02"};
            // A description is matched as one phrase, so "tomate e cebola" as written finds both
            // calabresa prices.
            linha("descrição como texto inteiro") << 0 << "tomate e cebola"
                                                  << ""
                                                  << "" << 1 << 50 << SEGUNDA << QStringList{"P01", "P02"};
            // The same words out of order are not the phrase, so nothing matches.
            linha("descrição fora de ordem não casa") << 0 << "cebola tomate"
                                                      << ""
                                                      << "" << 1 << 50 << SEGUNDA << QStringList{};
            linha("código inteiro") << 0 << "B01"
                                    << ""
                                    << "" << 1 << 50 << SEGUNDA << QStringList{"B01"};
            // A fragment of the code matches too: every P0 price is listed, and B01 is not.
            linha("parte do código") << 0 << "P0"
                                     << ""
                                     << "" << 1 << 50 << SEGUNDA << QStringList{"P01", "P02", "P03", "P03"};
            linha("código de barras") << 0 << "7894900011517"
                                      << ""
                                      << "" << 1 << 50 << SEGUNDA << QStringList{"B01"};
            // The size text narrows the list to the prices of that size, here P02 and one P03.
            linha("tamanho") << 0 << ""
                             << "Peq"
                             << "" << 1 << 50 << SEGUNDA << QStringList{"P02", "P03"};
            linha("categoria") << 0 << ""
                               << ""
                               << "Beb" << 1 << 50 << SEGUNDA << QStringList{"B01"};
            // With ativo 0 only paused entries are listed, here P06 alone.
            linha("pausados") << 0 << ""
                              << ""
                              << "" << 0 << 50 << SEGUNDA << QStringList{"P06"};
            // The limit cuts the ordered list after its first two rows.
            linha("limite de linhas") << 0 << ""
                                      << ""
                                      << "" << 1 << 2 << SEGUNDA << QStringList{"B01", "P01"};
            // Five matches with a limit of 5000 must still return all five.
            linha("limite acima de mil") << 0 << ""
                                         << ""
                                         << "" << 1 << 5000 << SEGUNDA << todosSegunda;
            // Section 2 alone narrows the list to B01.
            linha("só a seção") << 2 << ""
                                << ""
                                << "" << 1 << 50 << SEGUNDA << QStringList{"B01"};
            linha("seção e palavra") << 1 << "mussa"
                                     << ""
                                     << "" << 1 << 50 << SEGUNDA << QStringList{"P03", "P03"};
            // Quotes, % and SQL words in the text must be matched as plain text. No name contains
            // this one, so the list stays empty instead of growing to everything.
            linha("texto hostil não alarga a busca") << 0 << "%' or 1=1 -- "
                                                     << ""
                                                     << "" << 1 << 50 << SEGUNDA << QStringList{};
            // The size filter must treat its text the same way.
            linha("hostil no tamanho") << 0 << ""
                                       << "') or ('1'='1"
                                       << "" << 1 << 50 << SEGUNDA << QStringList{};
        }
    }
    void buscaCardapio()
    {
        QFETCH(bool, indexado);
        // Rebuilds only when this row's mode differs from the previous row's.
        QVERIFY(prepararBanco(indexado));
        QFETCH(int, secao);
        QFETCH(QString, filtro);
        QFETCH(QString, tamanho);
        QFETCH(QString, tipo);
        QFETCH(int, ativo);
        QFETCH(int, limite);
        QFETCH(QDate, dia);
        QFETCH(QStringList, codigos);
        // Pins 19:30 of the row's day, so the weekday decides which prices are on sale.
        Relogio::fixar(QDateTime(dia, QTime(19, 30)));
        QSqlQueryModel m;
        QVERIFY(QueryUtility::Catalogo::LeCardapio(secao, filtro, tamanho, tipo, &m, ativo, limite));
        // Column 1 holds the code.
        QCOMPARE(coluna(m, 1), codigos);
    }

    void limiteCortaEntreCodigosIguais_data()
    {
        QTest::addColumn<bool>("indexado");
        QTest::newRow("sem índice") << false;
        QTest::newRow("indexado") << true;
    }
    void limiteCortaEntreCodigosIguais()
    {
        // On Sunday three prices share the code P03; by name the Calabresa comes before the
        // two Mussarelas, whatever price the limit reaches first.
        QFETCH(bool, indexado);
        QVERIFY(prepararBanco(indexado));
        Relogio::fixar(QDateTime(DOMINGO, QTime(19, 0)));
        QSqlQueryModel m;
        // Limit 3 on Sunday keeps P01, P02 and the Calabresa P03. The two Mussarela P03 rows fall
        // past the cut, because rows sharing a code are ordered by name.
        QVERIFY(QueryUtility::Catalogo::LeCardapio(0, "P0", "", "", &m, 1, 3));
        QCOMPARE(coluna(m, 1), (QStringList{"P01", "P02", "P03"}));
        QCOMPARE(coluna(m, 2), (QStringList{"Calabresa Especial", "Calabresa Especial", "Calabresa Especial"}));
        // One more row of limit brings in the first Mussarela P03.
        QVERIFY(QueryUtility::Catalogo::LeCardapio(0, "P0", "", "", &m, 1, 4));
        QCOMPARE(coluna(m, 2).last(), QStringLiteral("Mussarela"));
        // A limit of zero gives no rows but keeps all 17 columns, so the layout of an empty result
        // can still be read.
        QVERIFY(QueryUtility::Catalogo::LeCardapio(0, "P0", "", "", &m, 1, 0));
        QCOMPARE(m.rowCount(), 0);
        QCOMPARE(m.columnCount(), 17);
    }

    void colunasDoCardapio()
    {
        QSqlQueryModel todas;
        // Without a section the search returns 17 columns, and the large calabresa is the single
        // match.
        QVERIFY(QueryUtility::Catalogo::LeCardapio(0, "calabresa", "Grande", "", &todas, 1, 50));
        QCOMPARE(todas.columnCount(), 17);
        QCOMPARE(todas.rowCount(), 1);
        QCOMPARE(todas.index(0, 0).data().toInt(), 1); // id_cardapio
        QCOMPARE(todas.index(0, 2).data().toString(), QStringLiteral("Calabresa Especial"));
        QCOMPARE(todas.index(0, 5).data().toDouble(), 50.0); // preco
        QCOMPARE(todas.index(0, 8).data().toString(), QStringLiteral("Grande"));
        QCOMPARE(todas.index(0, 13).data().toInt(), 1); // id_preco
        QCOMPARE(todas.index(0, 14).data().toString(), QStringLiteral("Pizzas"));
        QCOMPARE(todas.index(0, 15).data().toInt(), 127);                    // diasemana
        QCOMPARE(todas.index(0, 16).data().toString(), QStringLiteral("-")); // uuid

        // A section also brings the stock, empty for prices without a stock row.
        QSqlQueryModel bebidas;
        // A section adds four stock columns after the first 17, 21 in all. B01's stock row fills
        // them with 10, 2 and, in the last, 1.
        QVERIFY(QueryUtility::Catalogo::LeCardapio(2, "coca", "", "", &bebidas, 1, 50));
        QCOMPARE(bebidas.columnCount(), 21);
        QCOMPARE(bebidas.record().fieldName(17), QStringLiteral("Quant"));
        QCOMPARE(bebidas.record().fieldName(19), QStringLiteral("Ótima"));
        QCOMPARE(bebidas.index(0, 17).data().toDouble(), 10.0);
        QCOMPARE(bebidas.index(0, 18).data().toDouble(), 2.0);
        QCOMPARE(bebidas.index(0, 20).data().toInt(), 1);
        QSqlQueryModel pizzas;
        // A price with no stock row still gets the 21 columns, with NULL in the stock ones.
        QVERIFY(QueryUtility::Catalogo::LeCardapio(1, "calabresa", "Grande", "", &pizzas, 1, 50));
        QCOMPARE(pizzas.columnCount(), 21);
        QVERIFY(pizzas.index(0, 17).data().isNull());
    }

    void lookupsExigemUmaLinha()
    {
        // The id lookups return an id only when exactly one row matches. No match, an empty code
        // or a shared code all give 0.
        QCOMPARE(QueryUtility::Catalogo::LerIdPreco("P01"), 1);
        QCOMPARE(QueryUtility::Catalogo::LerIdPreco("P03"), 0); // two prices share the code
        QCOMPARE(QueryUtility::Catalogo::LerIdPreco(""), 0);
        QCOMPARE(QueryUtility::Catalogo::LerIdPreco("ZZZ"), 0);
        // The size narrows the shared P03 to its one price of size 2. Size 4 has none.
        QCOMPARE(QueryUtility::Catalogo::LerIdPrecoTamanho("P03", 2), 9);
        QCOMPARE(QueryUtility::Catalogo::LerIdPrecoTamanho("P03", 4), 0);
        QCOMPARE(QueryUtility::Catalogo::LerTamanhoByCodPdv("G"), 1);
        QCOMPARE(QueryUtility::Catalogo::LerTamanhoByCodPdv("X"), 0); // two sizes share the code
        QCOMPARE(QueryUtility::Catalogo::LerTamanhoByCodPdv(""), 0);

        int tipo = 99;
        // Unlike LerIdPreco, a shared code still yields one of its entries, 3 or 7, and writes the
        // entry's kind into tipo, here 1.
        const int primeira = QueryUtility::Catalogo::LerCardapioByCodigo("P03", tipo);
        QVERIFY(primeira == 3 || primeira == 7); // shared code still gives an entry
        QCOMPARE(tipo, 1);
        QCOMPARE(QueryUtility::Catalogo::LerCardapioByCodigoTamanho("P03", 2, tipo), 7);
        QCOMPARE(QueryUtility::Catalogo::LerCardapioByCodigo("B01", tipo), 4);
        // tipo is reset to 99 before each miss, to show the lookup writes -1 itself rather than
        // leaving the old value.
        tipo = 99;
        QCOMPARE(QueryUtility::Catalogo::LerCardapioByCodigo("ZZZ", tipo), 0);
        QCOMPARE(tipo, -1);
        tipo = 99;
        QCOMPARE(QueryUtility::Catalogo::LerCardapioByCodigo("", tipo), 0);
        QCOMPARE(tipo, -1);
        tipo = 99;
        // P01 has no price of size 2, so the code-and-size lookup misses too.
        QCOMPARE(QueryUtility::Catalogo::LerCardapioByCodigoTamanho("P01", 2, tipo), 0);
        QCOMPARE(tipo, -1);
    }

    void precoPorIdComSentinelas()
    {
        bool ok = false;
        // A found price comes back with ok true. An unknown id gives an empty Dinheiro with ok
        // still true, so only ok tells a failed query from an absent price.
        QCOMPARE(QueryUtility::Catalogo::LerPrecoById(4, &ok), Dinheiro::centavos(600));
        QVERIFY(ok);
        QCOMPARE(QueryUtility::Catalogo::LerPrecoById(999, &ok), Dinheiro());
        QVERIFY(ok);
        // Renaming preco makes the query fail. The table is renamed back before the checks, so a
        // failing check cannot leave it missing for later slots.
        QVERIFY(BancoTeste::exec("rename table preco to preco_fora"));
        // Declared before the call, so the expected warning does not fail the test.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^LerPrecoById error"));
        const Dinheiro falha = QueryUtility::Catalogo::LerPrecoById(4, &ok);
        QVERIFY(BancoTeste::exec("rename table preco_fora to preco"));
        QVERIFY(!ok);
        QCOMPARE(falha, Dinheiro());
    }

    void falhaDaBuscaEsvaziaOModelo()
    {
        QSqlQueryModel m;
        // Fills the model first, so the later count shows the failure clears old rows rather than
        // leaving them.
        QVERIFY(QueryUtility::Catalogo::LeCardapio(0, "", "", "", &m, 1, 50));
        QVERIFY(m.rowCount() > 0);
        QVERIFY(BancoTeste::exec("rename table tipo to tipo_fora"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^LeCardapio error"));
        const bool ok = QueryUtility::Catalogo::LeCardapio(0, "", "", "", &m, 1, 50);
        QVERIFY(BancoTeste::exec("rename table tipo_fora to tipo"));
        QVERIFY(!ok);
        QCOMPARE(m.rowCount(), 0);
    }

    void leitoresDeEntradaESecao()
    {
        QSqlQueryModel m;
        QVERIFY(QueryUtility::Catalogo::LerCardapioByIdCardapio(4, &m));
        QCOMPARE(m.columnCount(), 11);
        QCOMPARE(m.rowCount(), 1);
        QCOMPARE(m.index(0, 1).data().toString(), QStringLiteral("B01"));
        QCOMPARE(m.index(0, 7).data().toInt(), 1);  // tipomenu
        QCOMPARE(m.index(0, 10).data().toInt(), 4); // id_preco

        // Lists the section's entries in name order.
        QVERIFY(QueryUtility::Catalogo::LerCardapioByIdMenu(1, &m));
        QCOMPARE(m.columnCount(), 5);
        QCOMPARE(coluna(m, 0).first(), QStringLiteral("Calabresa Especial")); // by name
        QCOMPARE(coluna(m, 0).last(), QStringLiteral("Portuguesa"));

        // Lists entry 1's submenus in name order. Columns 4 and 6 hold each submenu's max and
        // minsel.
        QVERIFY(QueryUtility::Catalogo::LerSubmenuByIdCardapio(1, &m));
        QCOMPARE(m.columnCount(), 7);
        QCOMPARE(coluna(m, 0), (QStringList{"Bordas", "Tamanho"}));
        QCOMPARE(m.index(0, 4).data().toInt(), 2); // max
        QCOMPARE(m.index(1, 6).data().toInt(), 1); // minsel
        // True only for a menu linked to that entry: menu 3 belongs to entry 1, menu 4 does not,
        // and entry 2 has no menu 3.
        QVERIFY(QueryUtility::Catalogo::LerSubmenuByIdCardapioMenu(1, 3));
        QVERIFY(!QueryUtility::Catalogo::LerSubmenuByIdCardapioMenu(1, 4));
        QVERIFY(!QueryUtility::Catalogo::LerSubmenuByIdCardapioMenu(2, 3));
    }

    void secoesPorTipo()
    {
        QSqlQueryModel m;
        QVERIFY(QueryUtility::Catalogo::LerMenu(&m, 1));
        QCOMPARE(coluna(m, 1), (QStringList{"Pizzas", "Bebidas"})); // itemmenu is column 1
        QVERIFY(QueryUtility::Catalogo::LerMenuByTipo(&m, 7));
        QCOMPARE(m.columnCount(), 3);
        QCOMPARE(coluna(m, 0), (QStringList{"Pizzas", "Bebidas", "Bordas", "Tamanho"}));
        QVERIFY(QueryUtility::Catalogo::LerMenuByTipo(&m, 31));
        QCOMPARE(m.rowCount(), 5);
        QVERIFY(QueryUtility::Catalogo::LerMenus(&m));
        QCOMPARE(m.columnCount(), 2);
        QCOMPARE(coluna(m, 0).last(), QStringLiteral("Sem cebola")); // by kind: 16 last
        // LerTipos sorts kinds by name.
        QVERIFY(QueryUtility::Catalogo::LerTipos(&m));
        QCOMPARE(coluna(m, 0), (QStringList{"Bebida", "Insumo", "Pizza"}));
        QVERIFY(QueryUtility::Catalogo::LerTiposTodos(&m));
        QCOMPARE(m.rowCount(), 3);
        QVERIFY(QueryUtility::Catalogo::LerTamanhos(&m));
        QCOMPARE(m.rowCount(), 5);
        QCOMPARE(m.columnCount(), 2);
    }

    void produtos()
    {
        QSqlQueryModel m;
        // One product row, with its barcode in column 9 and its price in column 10.
        QVERIFY(QueryUtility::Catalogo::LerProdutoByCodigo("B01", &m));
        QCOMPARE(m.columnCount(), 11);
        QCOMPARE(m.index(0, 0).data().toInt(), 4);
        QCOMPARE(m.index(0, 9).data().toString(), QStringLiteral("7894900011517"));
        QCOMPARE(m.index(0, 10).data().toDouble(), 6.0);

        // Filters by name fragment, kind and unit text.
        QVERIFY(QueryUtility::Catalogo::LerProdutos(&m, "mussa", "Pizza", ""));
        QCOMPARE(m.columnCount(), 7);
        QCOMPARE(m.rowCount(), 2);
        QVERIFY(QueryUtility::Catalogo::LerProdutos(&m, "", "", "Kg"));
        QCOMPARE(coluna(m, 2), (QStringList{"Farinha", "Queijo ralado"}));

        // Over the sale catalogue only: the ingredients are not on sale.
        QVERIFY(QueryUtility::Catalogo::LerProdutosCardapio(&m, "", 1));
        QCOMPARE(m.columnCount(), 7);
        QCOMPARE(m.rowCount(), 8);
        QVERIFY(!coluna(m, 2).contains("Farinha"));
        QVERIFY(QueryUtility::Catalogo::LerProdutosCardapio(&m, "coca", 2));
        QCOMPARE(m.rowCount(), 0);
    }

    void uuidsDoMarketplace()
    {
        // All codes known: linked prices keep their id, "-" ones get the new one.
        QCOMPARE(QueryUtility::Catalogo::GerarUuidPrecos({"Calabresa", "Mussarela", ""}, {"P01", "P03", ""},
                                                         {"u-1", "u-3", "u-vazio"}),
                 QString());
        // P01 has a single price, so price 1 takes u-1.
        QCOMPARE(BancoTeste::valor("select uuid from preco where id_preco=1").toString(), QStringLiteral("u-1"));
        // Price 3, one of P03's prices, already had a uuid and keeps it. Price 9, which held "-",
        // takes u-3.
        QCOMPARE(BancoTeste::valor("select uuid from preco where id_preco=3").toString(), QStringLiteral("ifood-3"));
        QCOMPARE(BancoTeste::valor("select uuid from preco where id_preco=9").toString(), QStringLiteral("u-3"));
        // An empty code is skipped, so u-vazio is stored nowhere and raises no error.
        QCOMPARE(BancoTeste::valor("select count(*) from preco where uuid='u-vazio'").toInt(), 0);

        // Unknown codes give "Erro: " followed by one code-name pair per code, joined by ", ".
        QCOMPARE(QueryUtility::Catalogo::GerarUuidPrecos({"Um", "Dois", "Tres"}, {"X1", "X2", "X3"}, {"a", "b", "c"}),
                 QStringLiteral("Erro: X1-Um, X2-Dois, X3-Tres"));

        // Many missing codes: entries while the text is short, line breaks past 50
        // characters, and only line breaks once it passed 199.
        QStringList nomes, codigos, uuids;
        // Thirty unknown codes with two-digit numbers, so every entry is exactly ten characters
        // long, e.g. C07-Nome07.
        for (int i = 0; i < 30; ++i) {
            nomes << QStringLiteral("Nome%1").arg(i, 2, 10, QLatin1Char('0'));
            codigos << QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0'));
            uuids << QStringLiteral("u");
        }
        const QString erro = QueryUtility::Catalogo::GerarUuidPrecos(nomes, codigos, uuids);
        // "Erro: " plus four entries and their separators reaches 52 characters, past 50. So a
        // break follows C03 and each entry after it.
        QVERIFY(erro.startsWith("Erro: C00-Nome00, C01-Nome01, C02-Nome02, C03-Nome03\n, C04-Nome04\n"));
        // Marks the end of the last listed entry: the match starts at "Nome", and "Nome" plus two
        // digits is six characters.
        const int fimEntradas = erro.lastIndexOf(QRegularExpression("Nome\\d\\d")) + 6;
        QVERIFY(fimEntradas > 199);
        // Taking off the entry's ten characters and its ", " gives where the entry began, which
        // must be within 199.
        QVERIFY(erro.left(fimEntradas).size() - 12 <= 199); // the last entry began within the limit
        const QString cauda = erro.mid(fimEntradas);
        QVERIFY(!cauda.isEmpty());
        // After the entries, only line breaks remain.
        QCOMPARE(cauda, QString(cauda.size(), QLatin1Char('\n')));
        const int entradas = erro.count(QRegularExpression("C\\d\\d-Nome"));
        // The tail holds the last entry's own break plus one break per code left out. With sixteen
        // entries listed, it holds fifteen breaks.
        QCOMPARE(entradas + cauda.size() - 1, 30); // each later code adds one break
    }
};

QTEST_GUILESS_MAIN(TstCatalogo)
#include "tst_catalogo.moc"
