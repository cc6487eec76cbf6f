#include "support/dinheiroteste.h"
#include "loyalty/regracashback.h"

#include <QtTest>

// The credit a sale earns, the same whichever window closes the sale.
class TstRegraCashback : public QObject
{
    Q_OBJECT

private slots:
    void credito_data()
    {
        QTest::addColumn<qint64>("venda");
        QTest::addColumn<int>("percentual");
        QTest::addColumn<qint64>("credito");
        QTest::newRow("3 % de 9,50 é 0,29") << qint64(950) << 3 << qint64(29);
        QTest::newRow("meio centavo sobe") << qint64(12345) << 10 << qint64(1235);
        QTest::newRow("abaixo do meio desce") << qint64(12344) << 10 << qint64(1234);
        QTest::newRow("exato") << qint64(10000) << 5 << qint64(500);
        QTest::newRow("venda de centavos") << qint64(16) << 3 << qint64(0);
        QTest::newRow("venda de 17 centavos") << qint64(17) << 3 << qint64(1);
        QTest::newRow("sem percentual") << qint64(10000) << 0 << qint64(0);
        QTest::newRow("percentual negativo não tira") << qint64(10000) << -5 << qint64(0);
        QTest::newRow("estorno não credita") << qint64(-10000) << 5 << qint64(0);
        QTest::newRow("cem por cento") << qint64(4321) << 100 << qint64(4321);
    }
    void credito()
    {
        QFETCH(qint64, venda);
        QFETCH(int, percentual);
        QFETCH(qint64, credito);
        QCOMPARE(creditoCashback(Dinheiro::centavos(venda), percentual), Dinheiro::centavos(credito));
    }

    // Every total a shop charges, at every whole percentage a shop sets: the credit is the
    // exact share rounded half away from zero, so 0.285 never becomes 0.28.
    void exatoAoCentavo()
    {
        for (qint64 venda = 0; venda <= 20000; venda += 1)
            for (int p = 1; p <= 20; p += 2) {
                const qint64 doisX = 2 * venda * p; // twice the credit in hundredths of a cent
                const qint64 esperado = (doisX + 100) / 200;
                const Dinheiro obtido = creditoCashback(Dinheiro::centavos(venda), p);
                if (obtido.emCentavos() != esperado)
                    QFAIL(qPrintable(QStringLiteral("%1 %2 %: %3").arg(venda).arg(p).arg(obtido.texto())));
            }
    }
};

QTEST_GUILESS_MAIN(TstRegraCashback)
#include "tst_regracashback.moc"
