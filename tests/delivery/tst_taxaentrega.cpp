/*
 * Checks the delivery fee by distance in two ways. regra calls taxaPorDistancia row by row against
 * a fixed rule of 1.50 per km with a 5.00 minimum. doBanco calls taxaEntregaKm, which reads the
 * rule and the distance bands from a test database. The rows show that a band price replaces the
 * distance price as it is, that a band of 0 or no band falls back to km × price, and that a
 * negative distance gives no fee.
 */
#include "support/bancoteste.h"
#include "support/dinheiroteste.h"
#include "data/qu_config.h"
#include "delivery/taxaentrega.h"

#include <QtTest>

// The fee of a distance: per km with a minimum, rounded up, unless a band prices it.
class TstTaxaEntrega : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    // -1 in the tables: no fee (no band, no distance).
    static std::optional<Dinheiro> taxa(double reais)
    {
        // Turns a table value into an optional fee, so the -1 rows compare as std::nullopt.
        return reais < 0 ? std::nullopt : std::optional<Dinheiro>(Dinheiro::reais(reais));
    }
    // Both sides of each check go through texto, so a failing QCOMPARE prints readable amounts and
    // "nenhuma" when there is no fee.
    static QString texto(std::optional<Dinheiro> t) { return t ? t->texto() : QStringLiteral("nenhuma"); }

private slots:
    void regra_data()
    {
        QTest::addColumn<double>("km");
        QTest::addColumn<bool>("inteiro");
        QTest::addColumn<double>("faixa");
        QTest::addColumn<double>("taxa");
        // 1.50 per km, at least 5.00.
        QTest::newRow("abaixo do mínimo") << 2.1 << false << -1.0 << 5.0;
        QTest::newRow("zero km paga o mínimo") << 0.0 << true << -1.0 << 5.0;
        // 4.3 × 1.50 = 6.45, which is raised to the next half real, 6.50; the next row raises it
        // to the whole real, 7.00.
        QTest::newRow("meio real acima") << 4.3 << false << -1.0 << 6.5;
        QTest::newRow("real inteiro acima") << 4.3 << true << -1.0 << 7.0;
        QTest::newRow("meio real fica") << 5.0 << false << -1.0 << 7.5;
        QTest::newRow("meio real sobe no modo inteiro") << 5.0 << true << -1.0 << 8.0;
        QTest::newRow("valor inteiro fica") << 6.0 << true << -1.0 << 9.0;
        QTest::newRow("faixa substitui sem arredondar") << 3.1 << true << 8.25 << 8.25;
        // A band of 2.00 is kept even though the minimum is 5.00, so the minimum binds only the
        // distance price.
        QTest::newRow("faixa abaixo do mínimo vale") << 6.0 << false << 2.0 << 2.0;
        QTest::newRow("faixa de taxa zero cai na regra") << 4.3 << false << 0.0 << 6.5;
        // A negative distance gives no fee even when a band of 5.00 is passed.
        QTest::newRow("negativa: sem distância") << -1.0 << false << 5.0 << -1.0;
        QTest::newRow("negativa pequena") << -0.01 << true << -1.0 << -1.0;
    }
    void regra()
    {
        QFETCH(double, km);
        QFETCH(bool, inteiro);
        QFETCH(double, faixa);
        QFETCH(double, taxa);
        RegraTaxaKm r;
        r.precoKm = Dinheiro::reais(1.5);
        r.minimo = Dinheiro::reais(5);
        r.arredondaInteiro = inteiro;
        QCOMPARE(texto(taxaPorDistancia(km, r, TstTaxaEntrega::taxa(faixa))), texto(TstTaxaEntrega::taxa(taxa)));
    }

    // The stored settings and bands: 3 km → 5.00, 6 km → 8.00.
    void doBanco()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, false));
        // With no settings stored, the fee is the amount 0.00 and not std::nullopt.
        QCOMPARE(texto(taxaEntregaKm(4.3)), QStringLiteral("0.00")); // nothing set: no fee
        QVERIFY(QueryUtility::Config::GravarConfig(TagConfig::TaxaKm, "1.50"));
        QVERIFY(QueryUtility::Config::GravarConfig(TagConfig::TaxaMinimaKm, "5.00"));
        QVERIFY(BancoTeste::exec("insert into faixakm (km, preco) values (3, 5.00), (6, 8.00)"));
        const struct
        {
            double km;
            double taxa;
        } casos[] = {{3.0, 5.0}, {3.1, 8.0}, {6.0, 8.0}, {6.5, 10.0}, {8.1, 13.0}, {-1, -1}};
        for (const auto &c : casos)
            QVERIFY2(taxaEntregaKm(c.km) == taxa(c.taxa),
                     qPrintable(QString::number(c.km) + " → " + texto(taxaEntregaKm(c.km))));

        // "1" is the store settings' "Valor X.5 X.0": up to the half real.
        QVERIFY(QueryUtility::Config::GravarConfig(TagConfig::ArredondaTaxaKm, "1"));
        // 8.1 × 1.50 = 12.15, which is now raised only to 12.50.
        QCOMPARE(texto(taxaEntregaKm(8.1)), QStringLiteral("12.50"));
        // A band whose fee is 0 leaves the distance price.
        QVERIFY(BancoTeste::exec("insert into faixakm (km, preco) values (9, 0)"));
        QCOMPARE(texto(taxaEntregaKm(8.1)), QStringLiteral("12.50"));
        // ArredondaTaxaKm stored as "1" reads back as arredondaInteiro false, and "0" reads back
        // as true.
        const RegraTaxaKm r = lerRegraTaxaKm();
        QCOMPARE(r.precoKm, Dinheiro::reais(1.5));
        QCOMPARE(r.minimo, Dinheiro::reais(5.0));
        QVERIFY(!r.arredondaInteiro);
        QVERIFY(QueryUtility::Config::GravarConfig(TagConfig::ArredondaTaxaKm, "0"));
        QVERIFY(lerRegraTaxaKm().arredondaInteiro);
    }

    // Drops the test database once, after the last case.
    void cleanupTestCase() { m_banco.destruir(); }
};

// No GUI application is needed, since the cases only touch the database and the fee functions.
QTEST_GUILESS_MAIN(TstTaxaEntrega)
#include "tst_taxaentrega.moc"
