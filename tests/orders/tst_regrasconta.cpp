/*
 * Data-driven checks of the bill rules from regrasconta: service fee, artistic cover charge and
 * discount combined with a voucher. Each rule has a _data slot whose rows, in cents, feed the
 * matching slot that fetches them and compares the rule's result against Dinheiro values.
 */
#include "support/dinheiroteste.h"
#include "orders/regrasconta.h"

#include <QtTest>

// The two charges a table's bill adds, as both the bill window and the printed bill take them.
class TstRegrasConta : public QObject
{
    Q_OBJECT

private slots:
    // The fee is the sum divided by the divisor, rounded to the nearest cent with halves going up,
    // and a divisor of zero or less charges nothing.
    void taxaDeServico_data()
    {
        QTest::addColumn<qint64>("soma");
        QTest::addColumn<double>("divisor");
        QTest::addColumn<qint64>("taxa");
        QTest::newRow("10 cobra dez por cento") << qint64(10000) << 10.0 << qint64(1000);
        QTest::newRow("8 cobra doze e meio") << qint64(10000) << 8.0 << qint64(1250);
        // 12345 / 10 = 1234.5, so the half cent rounds up to 1235.
        QTest::newRow("meio centavo sobe") << qint64(12345) << 10.0 << qint64(1235);
        QTest::newRow("abaixo do meio desce") << qint64(12344) << 10.0 << qint64(1234);
        // 10000 / 3 = 3333.33…, which rounds down to 3333.
        QTest::newRow("dízima") << qint64(10000) << 3.0 << qint64(3333);
        QTest::newRow("zero não cobra") << qint64(10000) << 0.0 << qint64(0);
        QTest::newRow("negativo não cobra") << qint64(10000) << -10.0 << qint64(0);
        QTest::newRow("conta vazia") << qint64(0) << 10.0 << qint64(0);
    }
    void taxaDeServico()
    {
        QFETCH(qint64, soma);
        QFETCH(double, divisor);
        QFETCH(qint64, taxa);
        QCOMPARE(taxaServico(Dinheiro::centavos(soma), divisor), Dinheiro::centavos(taxa));
    }

    // The cover is people times the per-person price; a count of zero or below gives zero rather
    // than a negative charge.
    void couvertArtistico_data()
    {
        QTest::addColumn<int>("pessoas");
        QTest::addColumn<qint64>("porPessoa");
        QTest::addColumn<qint64>("couvert");
        QTest::newRow("quatro pessoas") << 4 << qint64(1250) << qint64(5000);
        QTest::newRow("uma pessoa") << 1 << qint64(799) << qint64(799);
        QTest::newRow("ninguém") << 0 << qint64(1250) << qint64(0);
        QTest::newRow("contagem negativa não desconta") << -2 << qint64(1250) << qint64(0);
        QTest::newRow("sem couvert na casa") << 6 << qint64(0) << qint64(0);
        // 37 × 1001 = 37037, a product with no rounding.
        QTest::newRow("mesa grande") << 37 << qint64(1001) << qint64(37037);
    }
    void couvertArtistico()
    {
        QFETCH(int, pessoas);
        QFETCH(qint64, porPessoa);
        QFETCH(qint64, couvert);
        // The leading :: reaches the free function, since the fetched local named couvert hides
        // it.
        QCOMPARE(::couvert(pessoas, Dinheiro::centavos(porPessoa)), Dinheiro::centavos(couvert));
    }

    // The stored discount holds the voucher of a bill closed at the till; a voucher stored
    // alone (more than the discount) is taken off besides.
    void descontoComVoucher_data()
    {
        QTest::addColumn<qint64>("desconto");
        QTest::addColumn<qint64>("voucher");
        QTest::addColumn<qint64>("tirado");
        // clang-format off
        QTest::newRow("nenhum") << qint64(0) << qint64(0) << qint64(0);
        QTest::newRow("só desconto") << qint64(500) << qint64(0) << qint64(500);
        QTest::newRow("desconto que inclui o voucher") << qint64(1500) << qint64(1000) << qint64(1500);
        QTest::newRow("desconto igual ao voucher") << qint64(1000) << qint64(1000) << qint64(1000);
        QTest::newRow("voucher guardado sozinho") << qint64(0) << qint64(1000) << qint64(1000);
        // The discount is below the voucher, so both are taken off: 300 + 1000 = 1300.
        QTest::newRow("desconto abaixo do voucher") << qint64(300) << qint64(1000) << qint64(1300);
        // clang-format on
    }
    void descontoComVoucher()
    {
        QFETCH(qint64, desconto);
        QFETCH(qint64, voucher);
        QFETCH(qint64, tirado);
        // :: is needed because this slot's own name hides the free function.
        QCOMPARE(::descontoComVoucher(Dinheiro::centavos(desconto), Dinheiro::centavos(voucher)),
                 Dinheiro::centavos(tirado));
    }
};

// Runs the slots without a GUI application; the moc include is needed because the Q_OBJECT class
// is declared in this .cpp.
QTEST_GUILESS_MAIN(TstRegrasConta)
#include "tst_regrasconta.moc"
