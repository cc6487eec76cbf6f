#include "catalogue/precosabores.h"
#include "core/globais.h"
#include "core/texto.h"

#include <QtTest>

// The one rule for the price of an item of several flavours, and the cent rounding that
// every money value of the catalogue goes through.
class TstPrecoSabores : public QObject
{
    Q_OBJECT

private slots:
    void precoDoItem_data()
    {
        QTest::addColumn<QList<double>>("precos");
        QTest::addColumn<double>("maior");
        QTest::addColumn<double>("media");
        QTest::newRow("dois sabores") << QList<double>{40.00, 50.00} << 50.00 << 45.00;
        QTest::newRow("ordem não importa") << QList<double>{50.00, 40.00} << 50.00 << 45.00;
        QTest::newRow("um sabor") << QList<double>{32.90} << 32.90 << 32.90;
        QTest::newRow("nenhum") << QList<double>{} << 0.0 << 0.0;
        QTest::newRow("dízima arredonda uma vez") << QList<double>{10.00, 10.01, 10.01} << 10.01 << 10.01;
        QTest::newRow("meio centavo sobe") << QList<double>{10.00, 10.01} << 10.01 << 10.01;
        QTest::newRow("abaixo do meio desce") << QList<double>{10.00, 10.00, 10.01} << 10.01 << 10.00;
        QTest::newRow("três sabores") << QList<double>{39.90, 45.50, 52.00} << 52.00 << 45.80;
        QTest::newRow("preço com ruído binário") << QList<double>{0.1 + 0.2, 0.3} << 0.30 << 0.30;
    }
    void precoDoItem()
    {
        QFETCH(QList<double>, precos);
        QFETCH(double, maior);
        QFETCH(double, media);
        QCOMPARE(precoSabores(precos, false), maior);
        QCOMPARE(precoSabores(precos, true), media);
    }

    void regraDaLoja()
    {
        const int antes = configLoja;
        configLoja = 0x2 | 0x4;
        QVERIFY(mediaSabores());
        configLoja = 0x4;
        QVERIFY(!mediaSabores());
        configLoja = antes;
    }

    void centavo_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<double>("esperado");
        QTest::newRow("meio centavo positivo") << 1.005 << 1.01;
        QTest::newRow("meio centavo negativo") << -1.005 << -1.01;
        QTest::newRow("soma inteira em centavos") << (68.54 + 92.31 + 5.15) << 166.00;
        QTest::newRow("produto") << (3 * 10.01) << 30.03;
        QTest::newRow("abaixo do meio") << 2.344999 << 2.34;
        QTest::newRow("zero") << 0.0 << 0.0;
        QTest::newRow("grande") << 123456789.125 << 123456789.13;
        QTest::newRow("não número") << std::nan("") << 0.0;
    }
    void centavo()
    {
        QFETCH(double, valor);
        QFETCH(double, esperado);
        QCOMPARE(arredondaCentavo(valor), esperado);
    }
};

QTEST_GUILESS_MAIN(TstPrecoSabores)
#include "tst_precosabores.moc"
