/*
 * Tests the catalogue's money rules as data-driven Qt test cases. It covers the unit price of a
 * multi-flavour item under the highest-value and average rules, and the value of a whole item with
 * quantity and add-ons. It also covers how an item's value is split across its order lines, how
 * stored line values take precedence over the rule, how the store setting picks the rule, and cent
 * rounding. Helpers in the anonymous namespace parse compact pipe-separated strings into
 * LinhaValor records and turn Dinheiro lists into text, so expected splits can be written as
 * strings. Most data-driven slots check each case under both rules against the matching column.
 */
#include "catalogue/precosabores.h"
#include "support/dinheiroteste.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "core/texto.h"

#include <QtTest>

// The one rule for the price of an item of several flavours, and the cent rounding that
// every money value of the catalogue goes through.
namespace {

// moment|menu kind|fraction|quantity|price[|stored value]
QList<LinhaValor> linhasValor(const QStringList &linhas)
{
    // Fields are read by position, so the first five must be present; a missing sixth field
    // becomes a stored value of zero, which the tests treat as a line saved without its value.
    QList<LinhaValor> entrada;
    for (const QString &l : linhas) {
        const QStringList c = l.split('|');
        // Quantity is parsed as a double so weighed amounts like 0.412 and negative returns fit,
        // and both money fields go through Dinheiro::deTexto.
        entrada.append({c.at(0).toLongLong(), c.at(1).toInt(), c.at(2).toInt(), c.at(3).toDouble(),
                        Dinheiro::deTexto(c.at(4)), Dinheiro::deTexto(c.value(5, QStringLiteral("0")))});
    }
    return entrada;
}

RegraSabores regra(bool media)
{
    // True selects the average rule and false the highest-value rule, so the loops over {false,
    // true} cover both.
    return media ? RegraSabores::Media : RegraSabores::MaiorValor;
}

QStringList textos(const QList<Dinheiro> &valores)
{
    // Text such as "16.67" lets a whole list of line values compare in one QCOMPARE against the
    // string columns, and a failure prints readable amounts.
    QStringList r;
    for (Dinheiro d : valores)
        r << d.texto();
    return r;
}

} // namespace

// Each data-driven slot reads its _data rows through QFETCH, so the fetched names and types must
// match the addColumn calls exactly.
class TstPrecoSabores : public QObject
{
    Q_OBJECT

private slots:
    void precoDoItem_data()
    {
        QTest::addColumn<QList<double>>("precos");
        QTest::addColumn<double>("maior");
        QTest::addColumn<double>("media");
        // Highest of 40 and 50 is 50; average (40 + 50) / 2 = 45.
        QTest::newRow("dois sabores") << QList<double>{40.00, 50.00} << 50.00 << 45.00;
        QTest::newRow("ordem não importa") << QList<double>{50.00, 40.00} << 50.00 << 45.00;
        QTest::newRow("um sabor") << QList<double>{32.90} << 32.90 << 32.90;
        // An empty list is expected to give zero under both rules.
        QTest::newRow("nenhum") << QList<double>{} << 0.0 << 0.0;
        // Average 30.02 / 3 = 10.0066… rounds up to 10.01.
        QTest::newRow("dízima arredonda uma vez") << QList<double>{10.00, 10.01, 10.01} << 10.01 << 10.01;
        // Average 10.005 is exactly half a cent and rounds up to 10.01.
        QTest::newRow("meio centavo sobe") << QList<double>{10.00, 10.01} << 10.01 << 10.01;
        // Average 30.01 / 3 = 10.0033… is below half a cent and rounds down to 10.00.
        QTest::newRow("abaixo do meio desce") << QList<double>{10.00, 10.00, 10.01} << 10.01 << 10.00;
        // Average 137.40 / 3 = 45.80 exactly; the highest is 52.00.
        QTest::newRow("três sabores") << QList<double>{39.90, 45.50, 52.00} << 52.00 << 45.80;
        // 0.1 + 0.2 is 0.30000000000000004 as a double; Dinheiro::reais must turn it into the same
        // 30 cents as 0.3.
        QTest::newRow("preço com ruído binário") << QList<double>{0.1 + 0.2, 0.3} << 0.30 << 0.30;
    }
    void precoDoItem()
    {
        QFETCH(QList<double>, precos);
        QFETCH(double, maior);
        QFETCH(double, media);
        QList<Dinheiro> centavos;
        // Prices become Dinheiro before the rule runs, so the rule works on cent values rather
        // than raw doubles.
        for (double p : precos)
            centavos << Dinheiro::reais(p);
        QCOMPARE(precoSabores(centavos, RegraSabores::MaiorValor), Dinheiro::reais(maior));
        QCOMPARE(precoSabores(centavos, RegraSabores::Media), Dinheiro::reais(media));
    }

    // The value of an item as every window and ticket charges it: the flavours' unit price
    // (rounded once) times the item's quantity, each add-on's quantity times its price,
    // each product rounded to the cent on its own.
    void valorDoItem_data()
    {
        QTest::addColumn<QList<double>>("sabores");
        QTest::addColumn<double>("quantidade");
        QTest::addColumn<QList<double>>("adicionais"); // quantity, price, quantity, price...
        QTest::addColumn<double>("maior");
        QTest::addColumn<double>("media");
        QTest::newRow("meia a meia com borda")
            << QList<double>{40.00, 50.00} << 1.0 << QList<double>{1, 5.00} << 55.00 << 50.00;
        QTest::newRow("quantidade dobra sabores, não os adicionais")
            << QList<double>{40.00, 50.00} << 2.0 << QList<double>{1, 5.00} << 105.00 << 95.00;
        QTest::newRow("média arredonda antes da quantidade")
            << QList<double>{10.00, 10.01} << 3.0 << QList<double>{} << 30.03 << 30.03;
        QTest::newRow("média de três abaixo do meio")
            << QList<double>{10.00, 10.00, 10.01} << 3.0 << QList<double>{} << 30.03 << 30.00;
        // 0.412 × 39.90 = 16.4388, rounded to 16.44.
        QTest::newRow("pesado: 0,412 kg a 39,90") << QList<double>{39.90} << 0.412 << QList<double>{} << 16.44 << 16.44;
        QTest::newRow("cada adicional arredonda sozinho")
            << QList<double>{} << 0.0 << QList<double>{0.5, 0.01, 0.5, 0.01} << 0.02 << 0.02;
        QTest::newRow("adicional com quantidade")
            << QList<double>{30.00} << 1.0 << QList<double>{3, 2.50, 1, 4.00} << 41.50 << 41.50;
        QTest::newRow("só adicionais") << QList<double>{} << 1.0 << QList<double>{2, 3.00} << 6.00 << 6.00;
        QTest::newRow("nada") << QList<double>{} << 1.0 << QList<double>{} << 0.0 << 0.0;
        // A quantity of −1 makes the whole value negative: −50 and −45.
        QTest::newRow("devolução de um item")
            << QList<double>{40.00, 50.00} << -1.0 << QList<double>{} << -50.00 << -45.00;
    }
    void valorDoItem()
    {
        QFETCH(QList<double>, sabores);
        QFETCH(double, quantidade);
        QFETCH(QList<double>, adicionais);
        QFETCH(double, maior);
        QFETCH(double, media);
        QList<Dinheiro> precos;
        for (double p : sabores)
            precos << Dinheiro::reais(p);
        QList<AdicionalItem> extras;
        // The add-on list is read in quantity/price pairs; the i + 1 bound skips a trailing
        // unpaired entry.
        for (int i = 0; i + 1 < adicionais.size(); i += 2)
            extras.append({adicionais.at(i), Dinheiro::reais(adicionais.at(i + 1))});
        QCOMPARE(valorItem(precos, quantidade, extras, RegraSabores::MaiorValor), Dinheiro::reais(maior));
        QCOMPARE(valorItem(precos, quantidade, extras, RegraSabores::Media), Dinheiro::reais(media));
    }

    // What each order line is worth: the flavours of an item add up, to the cent, to what
    // the item is charged (highest or average), the last flavour taking the odd cents; a
    // line of one flavour and an add-on are worth their price times their own quantity.
    // A line: moment|menu kind|fraction|quantity|price.
    void valoresDasLinhas_data()
    {
        QTest::addColumn<QStringList>("linhas");
        QTest::addColumn<QStringList>("maior");
        QTest::addColumn<QStringList>("media");
        // The item's 56 (highest) or 54 (average) is split into two equal halves.
        QTest::newRow("meia calabresa, meia margherita")
            << QStringList{"10|1|2|1|52.00", "10|1|2|1|56.00"} << QStringList{"28.00", "28.00"}
            << QStringList{"27.00", "27.00"};
        // Highest 50.03 / 3 = 16.676… gives 16.67 twice, and the last takes 50.03 − 33.34 = 16.69;
        // average 135.03 / 3 = 45.01 gives 15.00, 15.00, 15.01.
        QTest::newRow("três sabores, o resto no último")
            << QStringList{"10|1|3|1|40.00", "10|1|3|1|45.00", "10|1|3|1|50.03"}
            << QStringList{"16.67", "16.67", "16.69"} << QStringList{"15.00", "15.00", "15.01"};
        // Quantity 2 doubles each half: 2 × 56 / 2 = 56 and 2 × 54 / 2 = 54.
        QTest::newRow("duas pizzas iguais") << QStringList{"10|1|2|2|52.00", "10|1|2|2|56.00"}
                                            << QStringList{"56.00", "56.00"} << QStringList{"54.00", "54.00"};
        // The menu-kind-2 line keeps its 8.00 and the moment-20 line is 0.5 × 6.00 = 3.00; only
        // the two moment-10 halves share 50 or 45.
        QTest::newRow("borda e bebida por conta própria")
            << QStringList{"10|1|2|1|40.00", "10|1|2|1|50.00", "10|2|1|1|8.00", "20|1|1|0.5|6.00"}
            << QStringList{"25.00", "25.00", "8.00", "3.00"} << QStringList{"22.50", "22.50", "8.00", "3.00"};
        // Lines group by moment: the moment-11 pair splits 31.01 into 15.50 and 15.51, and its
        // average 30.505 rounds to 30.51, split into 15.25 and 15.26.
        QTest::newRow("duas pizzas, dois itens")
            << QStringList{"10|1|2|1|40.00", "10|1|2|1|50.00", "11|1|2|1|30.00", "11|1|2|1|31.01"}
            << QStringList{"25.00", "25.00", "15.50", "15.51"} << QStringList{"22.50", "22.50", "15.25", "15.26"};
        // Fraction 3 with only two lines present: the item's 50 or 45 is split over the two lines
        // that exist, not over three.
        QTest::newRow("sabor que falta: reparte entre os que estão")
            << QStringList{"10|1|3|1|40.00", "10|1|3|1|50.00"} << QStringList{"25.00", "25.00"}
            << QStringList{"22.50", "22.50"};
        QTest::newRow("pesado") << QStringList{"10|1|1|0.412|39.90"} << QStringList{"16.44"} << QStringList{"16.44"};
        QTest::newRow("devolução") << QStringList{"10|1|2|-1|40.00", "10|1|2|-1|50.00"}
                                   << QStringList{"-25.00", "-25.00"} << QStringList{"-22.50", "-22.50"};
    }
    void valoresDasLinhas()
    {
        QFETCH(QStringList, linhas);
        QFETCH(QStringList, maior);
        QFETCH(QStringList, media);
        const QList<LinhaValor> entrada = linhasValor(linhas);
        // Each case runs under both rules and is compared with the column for that rule.
        for (bool usaMedia : {false, true}) {
            QCOMPARE(textos(valoresLinhas(entrada, regra(usaMedia))), usaMedia ? media : maior);
            // A line stored without its value is charged what the rule makes of it.
            QCOMPARE(textos(::valoresCobrados(entrada, regra(usaMedia))), usaMedia ? media : maior);
        }
    }

    // What each line was charged is what the sale stored, whatever the store's rule is now;
    // only a line stored without a value takes its part by the rule.
    // A line: moment|menu kind|fraction|quantity|price|stored value.
    void valoresCobrados_data()
    {
        QTest::addColumn<QStringList>("linhas");
        QTest::addColumn<QStringList>("maior");
        QTest::addColumn<QStringList>("media");
        // clang-format off
        QTest::newRow("vendida pela média, lida com a regra do maior")
            << QStringList{"10|1|2|1|40.00|22.50", "10|1|2|1|50.00|22.50"}
            << QStringList{"22.50", "22.50"} << QStringList{"22.50", "22.50"};
        // The stored 16.67, 16.67, 16.69 come back unchanged under the average rule, which alone
        // would give 15.00, 15.00, 15.01.
        QTest::newRow("vendida pelo maior, lida com a regra da média")
            << QStringList{"10|1|3|1|40.00|16.67", "10|1|3|1|45.00|16.67", "10|1|3|1|50.03|16.69"}
            << QStringList{"16.67", "16.67", "16.69"} << QStringList{"16.67", "16.67", "16.69"};
        // Stored values are returned as they are: 2 × 8.00 = 16.00 and 0.5 × 6.00 = 3.00.
        QTest::newRow("adicional e item inteiro guardados")
            << QStringList{"10|2|1|2|8.00|16.00", "20|1|1|0.5|6.00|3.00"}
            << QStringList{"16.00", "3.00"} << QStringList{"16.00", "3.00"};
        // Every stored value is zero, so each line takes its part by the rule passed in.
        QTest::newRow("pedido antigo sem valores: a regra de agora")
            << QStringList{"10|1|2|1|40.00|0", "10|1|2|1|50.00|0", "11|2|1|1|8.00|0"}
            << QStringList{"25.00", "25.00", "8.00"} << QStringList{"22.50", "22.50", "8.00"};
        // The moment-10 pair keeps its stored 22.50 under both rules; only the moment-11 pair,
        // stored as zero, is split by the rule.
        QTest::newRow("só a linha sem valor segue a regra")
            << QStringList{"10|1|2|1|40.00|22.50", "10|1|2|1|50.00|22.50", "11|1|2|1|30.00|0", "11|1|2|1|31.01|0"}
            << QStringList{"22.50", "22.50", "15.50", "15.51"} << QStringList{"22.50", "22.50", "15.25", "15.26"};
        // Negative stored values come back unchanged as well.
        QTest::newRow("devolução guardada")
            << QStringList{"10|1|2|-1|40.00|-22.50", "10|1|2|-1|50.00|-22.50"}
            << QStringList{"-22.50", "-22.50"} << QStringList{"-22.50", "-22.50"};
        // clang-format on
    }
    void valoresCobrados()
    {
        QFETCH(QStringList, linhas);
        QFETCH(QStringList, maior);
        QFETCH(QStringList, media);
        const QList<LinhaValor> entrada = linhasValor(linhas);
        for (bool usaMedia : {false, true})
            QCOMPARE(textos(::valoresCobrados(entrada, regra(usaMedia))), usaMedia ? media : maior);
    }

    void regraDaLoja()
    {
        // configuracoes() is shared by every test, so the old configLoja is saved and written back
        // afterwards; the average rule is expected when bit 0x2 is set, and the highest-value rule
        // when only 0x4 is.
        const int antes = configuracoes().configLoja;
        configuracoes().configLoja = 0x2 | 0x4;
        QCOMPARE(regraSabores(), RegraSabores::Media);
        configuracoes().configLoja = 0x4;
        QCOMPARE(regraSabores(), RegraSabores::MaiorValor);
        configuracoes().configLoja = antes;
    }

    void centavo_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<double>("esperado");
        // As a double, 1.005 lies slightly below 1.005, yet 1.01 is expected, so the rounding must
        // treat it as a half cent.
        QTest::newRow("meio centavo positivo") << 1.005 << 1.01;
        // A negative half cent rounds away from zero, to −1.01.
        QTest::newRow("meio centavo negativo") << -1.005 << -1.01;
        // The double sum carries binary error and must still land on exactly 166.00.
        QTest::newRow("soma inteira em centavos") << (68.54 + 92.31 + 5.15) << 166.00;
        QTest::newRow("produto") << (3 * 10.01) << 30.03;
        QTest::newRow("abaixo do meio") << 2.344999 << 2.34;
        QTest::newRow("zero") << 0.0 << 0.0;
        // Large values keep cent precision: .125 rounds to .13.
        QTest::newRow("grande") << 123456789.125 << 123456789.13;
        // NaN is expected to become zero.
        QTest::newRow("não número") << std::nan("") << 0.0;
    }
    void centavo()
    {
        QFETCH(double, valor);
        QFETCH(double, esperado);
        // A round trip through Dinheiro and back to a double shows the cent rounding.
        QCOMPARE(Dinheiro::reais(valor).emReais(), esperado);
    }
};

// Runs the tests with a QCoreApplication and no GUI; the moc include supplies the meta-object code
// for the Q_OBJECT class defined in this source file.
QTEST_GUILESS_MAIN(TstPrecoSabores)
#include "tst_precosabores.moc"
