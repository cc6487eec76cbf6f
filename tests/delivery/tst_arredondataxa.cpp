#include "support/dinheiroteste.h"
#include "delivery/taxaentrega.h"

#include <QtTest>

// A fee by distance goes up to the store's step, the half real or the whole real, and a
// fee already on the step never moves.
class TstArredondaTaxa : public QObject
{
    Q_OBJECT

private slots:
    void passo_data()
    {
        QTest::addColumn<qint64>("taxa");
        QTest::addColumn<qint64>("meio");
        QTest::addColumn<qint64>("inteiro");
        QTest::newRow("no real fica") << qint64(400) << qint64(400) << qint64(400);
        QTest::newRow("no meio fica no meio") << qint64(450) << qint64(450) << qint64(500);
        QTest::newRow("um centavo acima do real") << qint64(401) << qint64(450) << qint64(500);
        QTest::newRow("um centavo abaixo do meio") << qint64(449) << qint64(450) << qint64(500);
        QTest::newRow("um centavo acima do meio") << qint64(451) << qint64(500) << qint64(500);
        QTest::newRow("um centavo") << qint64(1) << qint64(50) << qint64(100);
        QTest::newRow("sem taxa") << qint64(0) << qint64(0) << qint64(0);
    }
    void passo()
    {
        QFETCH(qint64, taxa);
        QFETCH(qint64, meio);
        QFETCH(qint64, inteiro);
        QCOMPARE(arredondaTaxaEntrega(Dinheiro::centavos(taxa), false), Dinheiro::centavos(meio));
        QCOMPARE(arredondaTaxaEntrega(Dinheiro::centavos(taxa), true), Dinheiro::centavos(inteiro));
    }

    // The distance price in reais: binary noise of km × price never steps it up.
    void daDistancia()
    {
        QCOMPARE(arredondaTaxaEntrega(Dinheiro::reais(3.0 * 1.5), false), Dinheiro::centavos(450));
        QCOMPARE(arredondaTaxaEntrega(Dinheiro::reais(0.1 + 0.2 + 3.7), true), Dinheiro::centavos(400));
        QCOMPARE(arredondaTaxaEntrega(Dinheiro::reais(4.3 * 1.5), false), Dinheiro::centavos(650));
    }
};

QTEST_GUILESS_MAIN(TstArredondaTaxa)
#include "tst_arredondataxa.moc"
