/*
 * Tests the report and purchase-entry queries of QueryUtility::Relatorios, each on a database
 * rebuilt from the final schema and catalogo.sql by init and dropped by cleanup, so no test sees
 * another test's rows. gravar fills one LinhaEntrada with fixed tax fields and writes it through
 * GravarEntradas, returning its error text, which is empty on success. The stored columns are then
 * read back with BancoTeste::valor. Failures are forced by renaming a table away and back.
 * OutraEstacao opens a second connection that holds its transaction while this one writes.
 */
#include "support/bancoteste.h"
#include "support/outraestacao.h"
#include "data/qu_relatorios.h"

#include <QSqlQueryModel>
#include <QtTest>

namespace {
// Unlike the search tests, keeps rows in query order and repeats, so comparisons also check the
// order the query returns.
QStringList coluna(const QSqlQueryModel &m, int c)
{
    QStringList r;
    for (int i = 0; i < m.rowCount(); ++i)
        r << m.index(i, c).data().toString();
    return r;
}

QString gravar(const QString &nota, const QString &descricao, double qtde, const QString &pisPerc,
               const QString &pisValor, const QString &cst = "01", const QString &cean = "789")
{
    // Only the code, description, quantity and the PIS texts and CST vary per call; cost 3.25, the
    // fiscal codes and COFINS 7.6/2.28 are the same for every line, which later checks rely on.
    QueryUtility::Relatorios::LinhaEntrada l;
    l.cean = cean;
    l.descricao = descricao;
    l.custo = 3.25;
    l.qtde = qtde;
    l.ncm = QStringLiteral("22021000");
    l.cfop = QStringLiteral("5102");
    l.csosn = QStringLiteral("102");
    l.orig = QStringLiteral("0");
    l.pisCst = l.cofinsCst = cst;
    l.pisPerc = pisPerc;
    l.pisValor = pisValor;
    l.cofinsPerc = QStringLiteral("7.6");
    l.cofinsValor = QStringLiteral("2.28");
    // The entry date 1765500000 is fixed so linhaDeNotaGuardaNumerosInteiros can read it back
    // exactly.
    return QueryUtility::Relatorios::GravarEntradas(1765500000, nota, {l});
}

bool colunaDecimal(const QString &coluna)
{
    // Reads the column's data_type for the current database from information_schema; anything but
    // "int" counts as decimal.
    return BancoTeste::valor(QStringLiteral("select data_type from information_schema.columns where "
                                            "table_schema=database() and table_name='entrada' and "
                                            "column_name='%1'")
                                 .arg(coluna))
               .toString()
        != QLatin1String("int");
}
} // namespace

class TstRelatorios : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

private slots:
    // Runs before every test, so each starts from the same catalog and no leftover rows.
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
        QVERIFY(m_banco.carregarScript(BancoTeste::arquivoProjeto("tests/support/catalogo.sql")));
    }
    void cleanup() { m_banco.destruir(); }

    void vendasPorPreco()
    {
        // The rows at 999 and 2001 fall just outside the range and must not count: price 1 sums to
        // 3 units and 150, price 4 to 3 units and 18.
        QVERIFY(BancoTeste::exec("insert into relatorio_itens (horaitem, id_preco, qtde, preco) values "
                                 "(1000, 1, 2, 100), (2000, 1, 1, 50), (2000, 4, 3, 18), (999, 4, 1, 6), "
                                 "(2001, 4, 10, 60)"));
        QSqlQueryModel m;
        QVERIFY(QueryUtility::Relatorios::RelatorioItens(1000, 2000, &m)); // both ends included
        QCOMPARE(m.columnCount(), 8);
        // Column 7 is the price id; 150 is more than 18, so price 1 comes first.
        QCOMPARE(coluna(m, 7), (QStringList{"1", "4"})); // largest total first
        QCOMPARE(m.index(0, 0).data().toInt(), 2);       // rows
        QCOMPARE(m.index(0, 1).data().toString(), QStringLiteral("Calabresa Especial"));
        QCOMPARE(m.index(0, 3).data().toString(), QStringLiteral("Grande"));
        QCOMPARE(m.index(0, 4).data().toDouble(), 3.0);   // soma_qtde
        QCOMPARE(m.index(0, 5).data().toDouble(), 150.0); // soma
        QCOMPARE(m.index(0, 6).data().toDouble(), 50.0);  // current unit price
        QCOMPARE(m.index(1, 5).data().toDouble(), 18.0);

        QVERIFY(QueryUtility::Relatorios::RelatorioItens(5000, 6000, &m));
        QCOMPARE(m.rowCount(), 0);
    }

    void consumoPorIngrediente()
    {
        // Flour bought by the kilo and in small bags: two consumables of one item.
        QVERIFY(BancoTeste::exec("insert into preco (id_preco, id_item, id_tamanho, id, preco) values "
                                 "(11, 6, 2, 'I03', 4)"));
        QVERIFY(BancoTeste::exec("insert into consumivel (id_consumivel, id_precoitem, embalagem) values "
                                 "(1, 7, 1000), (3, 11, 100)"));
        // Between 1000 and 2000, consumable 1 sums 2+1=3 units and 20+10=30, and consumable 3 has
        // 5 units; the row at 3000 is outside.
        QVERIFY(BancoTeste::exec("insert into relatorio_ingredientes (hora, id_consumivel, qtde_item, preco) "
                                 "values (1000, 1, 2, 20), (1500, 1, 1, 10), (1500, 3, 5, 4), (3000, 3, 9, 9)"));
        QSqlQueryModel m;
        QVERIFY(QueryUtility::Relatorios::RelatorioIngredientes(1000, 2000, &m));
        QCOMPARE(m.columnCount(), 6);
        QCOMPARE(m.rowCount(), 2);
        QHash<QString, int> linha;
        for (int i = 0; i < m.rowCount(); ++i)
            linha[m.index(i, 3).data().toString()] = i;
        QCOMPARE(m.index(linha["Kg"], 0).data().toString(), QStringLiteral("Farinha"));
        QCOMPARE(m.index(linha["Kg"], 1).data().toDouble(), 3.0);
        QCOMPARE(m.index(linha["Kg"], 2).data().toDouble(), 1000.0);
        QCOMPARE(m.index(linha["Kg"], 4).data().toDouble(), 30.0);
        // 10 equals the 30 total divided by the 3 units.
        QCOMPARE(m.index(linha["Kg"], 5).data().toDouble(), 10.0);
        QCOMPARE(m.index(linha["Pequena"], 1).data().toDouble(), 5.0);
        QCOMPARE(m.index(linha["Pequena"], 2).data().toDouble(), 100.0);

        QVERIFY(QueryUtility::Relatorios::RelatorioIngredientes(5000, 6000, &m));
        QCOMPARE(m.rowCount(), 0);
    }

    void linhaDeNotaGuardaNumerosInteiros()
    {
        QCOMPARE(gravar("123", "Farinha 1kg", 10, "7", "0.7"), QString());
        QCOMPARE(gravar("12a", "Queijo", 1, "abc", "", "xx"), QString());
        // Each new line starts with entrada and qtde_ins at 0, not yet entered into stock.
        QCOMPARE(BancoTeste::valor("select count(*) from entrada where entrada=0 and qtde_ins=0").toInt(), 2);
        QCOMPARE(BancoTeste::valor("select notafiscal from entrada where descricao='Farinha 1kg'").toInt(), 123);
        QCOMPARE(BancoTeste::valor("select pisperc from entrada where descricao='Farinha 1kg'").toDouble(), 7.0);
        QCOMPARE(BancoTeste::valor("select csosn from entrada where descricao='Farinha 1kg'").toInt(), 102);
        // The CST text "01" is stored as the number 1.
        QCOMPARE(BancoTeste::valor("select piscst from entrada where descricao='Farinha 1kg'").toInt(), 1);
        QCOMPARE(BancoTeste::valor("select data from entrada where descricao='Farinha 1kg'").toLongLong(),
                 1765500000LL);
        // Texts that are not numbers are stored as 0.
        QCOMPARE(BancoTeste::valor("select notafiscal from entrada where descricao='Queijo'").toInt(), 0);
        QCOMPARE(BancoTeste::valor("select pisperc from entrada where descricao='Queijo'").toDouble(), 0.0);
        QCOMPARE(BancoTeste::valor("select piscst from entrada where descricao='Queijo'").toInt(), 0);
    }

    void linhaDeNotaGuardaDecimais()
    {
        // These columns must not be int, or 1.65 and 2.5 would not read back as written.
        QVERIFY(colunaDecimal("pisperc"));
        QVERIFY(colunaDecimal("qtde"));
        QCOMPARE(gravar("77", "Oleo", 2.5, "1.65", "0.41"), QString());
        QCOMPARE(BancoTeste::valor("select pisperc from entrada").toDouble(), 1.65);
        QCOMPARE(BancoTeste::valor("select pisvaliq from entrada").toDouble(), 0.41);
        QCOMPARE(BancoTeste::valor("select cofinsperc from entrada").toDouble(), 7.6);
        QCOMPARE(BancoTeste::valor("select cofinsvaliq from entrada").toDouble(), 2.28);
        QCOMPARE(BancoTeste::valor("select qtde from entrada").toDouble(), 2.5);
    }

    void falhaDaGravacaoDevolveOTexto()
    {
        // Renaming the table away makes the write fail. ignoreMessage also fails the test if the
        // expected warning is not logged. The table is renamed back before the check, so a failed
        // check does not leave it missing.
        QVERIFY(BancoTeste::exec("rename table entrada to entrada_fora"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^GravarEntradas error"));
        const QString erro = gravar("1", "x", 1, "0", "0");
        QVERIFY(BancoTeste::exec("rename table entrada_fora to entrada"));
        // The returned error text names the missing table.
        QVERIFY(erro.contains("entrada"));
    }

    void linhasAEsperaDeEstoque()
    {
        QCOMPARE(gravar("1", "Oleo de soja 900ml", 12, "0", "0", "01", "7891107101621"), QString());
        QCOMPARE(gravar("1", "Farinha de trigo 1kg", 10, "0", "0", "01", "7896005800010"), QString());
        QCOMPARE(gravar("1", "Acucar refinado", 5, "0", "0", "01", "7891910000197"), QString());
        QSqlQueryModel m;
        QVERIFY(QueryUtility::Relatorios::LerEntrada("", &m));
        QCOMPARE(m.columnCount(), 9);
        // The query returns the lines sorted by description; row 0 is the sugar line with its
        // barcode and gravar's cost of 3.25.
        QCOMPARE(coluna(m, 3), (QStringList{"Acucar refinado", "Farinha de trigo 1kg", "Oleo de soja 900ml"}));
        QCOMPARE(m.index(0, 4).data().toString(), QStringLiteral("7891910000197"));
        QCOMPARE(m.index(0, 5).data().toDouble(), 3.25);

        // Words may come in any order, and a barcode prefix matches too.
        QVERIFY(QueryUtility::Relatorios::LerEntrada("trigo farinha", &m));
        QCOMPARE(coluna(m, 3), QStringList{"Farinha de trigo 1kg"});
        QVERIFY(QueryUtility::Relatorios::LerEntrada("78911071", &m)); // barcode
        QCOMPARE(coluna(m, 3), QStringList{"Oleo de soja 900ml"});
        QVERIFY(QueryUtility::Relatorios::LerEntrada("x') or ('1'='1", &m));
        QCOMPARE(m.rowCount(), 0);

        // Partly in stock: still listed with what went in; wholly in: gone.
        const int idOleo = BancoTeste::valor("select id_entrada from entrada where cean='7891107101621'").toInt();
        // Marking renames the line and adds 4.5 of its 12 units; column 8 shows what has gone in
        // so far.
        QCOMPARE(QueryUtility::Relatorios::MarcarEntrada(idOleo, "Oleo de soja", 4.5), 1);
        QVERIFY(QueryUtility::Relatorios::LerEntrada("soja", &m));
        QCOMPARE(m.rowCount(), 1);
        QCOMPARE(m.index(0, 3).data().toString(), QStringLiteral("Oleo de soja"));
        QCOMPARE(m.index(0, 8).data().toDouble(), 4.5);
        // 4.5 + 7.5 = 12 equals the line's quantity, so the line closes and leaves the list.
        QCOMPARE(QueryUtility::Relatorios::MarcarEntrada(idOleo, "Oleo de soja", 7.5), 1);
        QVERIFY(QueryUtility::Relatorios::LerEntrada("soja", &m));
        QCOMPARE(m.rowCount(), 0);
        QCOMPARE(BancoTeste::valor(QStringLiteral("select qtde_ins from entrada where id_entrada=%1").arg(idOleo))
                     .toDouble(),
                 12.0);
        // A closed line is not marked again: another station entered it.
        QCOMPARE(QueryUtility::Relatorios::MarcarEntrada(idOleo, "Oleo de soja", 12), 0);
        // An unknown id marks nothing and returns 0.
        QCOMPARE(QueryUtility::Relatorios::MarcarEntrada(99999, "nada", 1), 0);
        // Nothing to add to an open line still counts as marked.
        const int idAcucar = BancoTeste::valor("select id_entrada from entrada where cean='7891910000197'").toInt();
        QCOMPARE(QueryUtility::Relatorios::MarcarEntrada(idAcucar, "Acucar refinado", 0), 1);
    }

    void notaJaLida()
    {
        QVERIFY(!QueryUtility::Relatorios::NotaFiscalLida(4711));
        QCOMPARE(gravar("4711", "Oleo", 1, "0", "0"), QString());
        QVERIFY(QueryUtility::Relatorios::NotaFiscalLida(4711));
        QCOMPARE(gravar("", "Sem numero", 1, "0", "0"), QString());
        QVERIFY(!QueryUtility::Relatorios::NotaFiscalLida(0));
    }

    void somaAoEstoque()
    {
        // No stock row yet: one is made, not controlled, minimum and optimum 0.
        QVERIFY(QueryUtility::Relatorios::SomarEstoque(2, 6));
        QCOMPARE(BancoTeste::valor("select concat(quant,'/',qmin,'/',qopt,'/',controle) from estoque "
                                   "where id_preco=2")
                     .toString(),
                 QStringLiteral("6/0/0/0"));
        // 6 + 1.5 = 7.5 on the same row; no second row is made.
        QVERIFY(QueryUtility::Relatorios::SomarEstoque(2, 1.5));
        QVERIFY(QueryUtility::Relatorios::SomarEstoque(4, 2)); // the fixture's controlled row
        QCOMPARE(BancoTeste::valor("select quant from estoque where id_preco=2").toDouble(), 7.5);
        QCOMPARE(BancoTeste::valor("select count(*) from estoque where id_preco=2").toInt(), 1);
        // The fixture's row held 10 before 2 was added, and its controle flag stays 1.
        QCOMPARE(BancoTeste::valor("select quant from estoque where id_preco=4").toDouble(), 12.0);
        QCOMPARE(BancoTeste::valor("select controle from estoque where id_preco=4").toInt(), 1);
    }

    void duasEstacoesSomamAoMesmoTempo()
    {
        // The other station adds 5 and holds its transaction; this one adds 3 meanwhile.
        OutraEstacao outra(m_banco.config());
        QVERIFY(outra.segurar({"update estoque set quant=quant+5 where id_preco=4"}, 400));
        QVERIFY(QueryUtility::Relatorios::SomarEstoque(4, 3));
        QVERIFY(outra.terminar());
        // 10 + 5 + 3 = 18: neither station's addition is lost.
        QCOMPARE(BancoTeste::valor("select quant from estoque where id_preco=4").toDouble(), 18.0);
    }

    void duasEstacoesCriamAMesmaLinhaDeEstoque()
    {
        // The other station makes the first stock row of a price and holds it; this one
        // adds meanwhile: one row with both quantities.
        OutraEstacao outra(m_banco.config());
        QVERIFY(outra.segurar({"insert into estoque (id_preco, qmin, qopt, quant) values (2, 0, 0, 5)"}, 400));
        QVERIFY(QueryUtility::Relatorios::SomarEstoque(2, 3));
        QVERIFY(outra.terminar());
        // One row holding 5 + 3 = 8: the pending insert of the other station is neither duplicated
        // nor overwritten.
        QCOMPARE(BancoTeste::valor("select count(*) from estoque where id_preco=2").toInt(), 1);
        QCOMPARE(BancoTeste::valor("select quant from estoque where id_preco=2").toDouble(), 8.0);
    }

    void falhaDaSomaEhInformada()
    {
        QVERIFY(BancoTeste::exec("rename table estoque to estoque_fora"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^SomarEstoque error"));
        // The result is kept before the table is renamed back, so the check sees the failed call.
        const bool ok = QueryUtility::Relatorios::SomarEstoque(4, 1);
        QVERIFY(BancoTeste::exec("rename table estoque_fora to estoque"));
        QVERIFY(!ok);
    }

    void faixasDeMarkup()
    {
        QVERIFY(BancoTeste::exec("insert into perc_venda (nomefaixa, percentual) values ('Bebidas', 80), "
                                 "('Insumos', 35.5)"));
        QSqlQueryModel m;
        QVERIFY(QueryUtility::Relatorios::LerPercVenda(&m));
        QCOMPARE(m.columnCount(), 3);
        QCOMPARE(coluna(m, 1), (QStringList{"Bebidas", "Insumos"}));
        QCOMPARE(m.index(1, 2).data().toDouble(), 35.5);

        // Id 0 adds a new band, while an existing id changes that band's name and percentage.
        QVERIFY(QueryUtility::Relatorios::GravarFaixa(0, "Massas", 12.5));
        const int id = BancoTeste::valor("select id_percvenda from perc_venda where nomefaixa='Bebidas'").toInt();
        QVERIFY(QueryUtility::Relatorios::GravarFaixa(id, "Bebidas frias", 5));
        QVERIFY(QueryUtility::Relatorios::LerFaixas(&m));
        // The expected order matches ascending percentage: 5, 12.5, 35.5.
        QCOMPARE(coluna(m, 1), (QStringList{"Bebidas frias", "Massas", "Insumos"}));
        QCOMPARE(m.index(1, 2).data().toDouble(), 12.5);
    }
};

QTEST_GUILESS_MAIN(TstRelatorios)
#include "tst_relatorios.moc"
