/*
 * Tests the store-reading and station-nickname queries against a test database that is built
 * before each test and destroyed after it. The restaurant reader is checked column by column
 * through the ColunaLoja positions. It is also checked with no store row, and with a broken or
 * missing table, where the caller's model must keep its earlier rows. The nickname writer and
 * reader are checked for first writes, overwrites per hostname, and rows that already exist empty
 * or repeated.
 */
#include "support/bancoteste.h"
#include "data/qu_loja.h"

#include <QSqlQueryModel>
#include <QtTest>
#include <cmath>

class TstLoja : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

private slots:
    // Runs before every test function, so each one sees a new database with the final schema and
    // the store row that colunasPorPosicao reads. cleanup destroys it after each.
    void init() { QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true)); }
    void cleanup() { m_banco.destruir(); }

    void colunasPorPosicao()
    {
        // Gives site, facebook, config and the couvert fields known non-default values, so every
        // position checked below compares against something set here.
        QVERIFY(BancoTeste::exec("update loja set site='123:ABC', facebook='chave-maps', config=258, "
                                 "valcouvert='5.50', ligacouvert=1, numvias=2"));
        QSqlQueryModel m;
        QVERIFY(QueryUtility::Loja::LerRestaurante(&m));
        QCOMPARE(m.rowCount(), 1);
        // The ColunaLoja positions must follow the query's column order. Adding or reordering a
        // selected column shifts these indices and this count.
        QCOMPARE(m.columnCount(), 25);
        auto col = [&m](int c) { return m.index(0, c).data(); };
        QCOMPARE(col(ColunaLoja::Nome).toString(), QStringLiteral("Pizzaria Bella Massa"));
        QCOMPARE(col(ColunaLoja::Endereco).toString(), QStringLiteral("Rua Augusta"));
        QCOMPARE(col(ColunaLoja::Numero).toString(), QStringLiteral("1200"));
        QCOMPARE(col(ColunaLoja::Cidade).toString(), QString::fromUtf8("São Paulo"));
        QCOMPARE(col(ColunaLoja::Cep).toString(), QStringLiteral("01305000"));
        QCOMPARE(col(ColunaLoja::InscrEst).toString(), QStringLiteral("110042490114"));
        QCOMPARE(col(ColunaLoja::Cnpj).toString(), QStringLiteral("12345678000195"));
        QCOMPARE(col(ColunaLoja::Site).toString(), QStringLiteral("123:ABC"));
        QCOMPARE(col(ColunaLoja::Facebook).toString(), QStringLiteral("chave-maps"));
        QCOMPARE(col(ColunaLoja::IdLoja).toInt(), 1);
        QCOMPARE(col(ColunaLoja::Config).toInt(), 258);
        QCOMPARE(col(ColunaLoja::HoraAbertura).toString(), QStringLiteral("18:00"));
        QCOMPARE(col(ColunaLoja::InscrMunicipal).toString(), QStringLiteral("12345678"));
        QCOMPARE(col(ColunaLoja::QteMesas).toInt(), 10);
        QCOMPARE(col(ColunaLoja::NumVias).toInt(), 2);
        QCOMPARE(col(ColunaLoja::TaxaExtraCondo).toDouble(), 2.0);
        QCOMPARE(col(ColunaLoja::TaxaServico).toDouble(), 10.0);
        // Compared as text, so the stored decimal must come back as '5.50' with both places.
        QCOMPARE(col(ColunaLoja::ValCouvert).toString(), QStringLiteral("5.50"));
        QCOMPARE(col(ColunaLoja::LigaCouvert).toInt(), 1);
        // For these two positions only the column name is checked, not a value.
        QCOMPARE(m.record().fieldName(ColunaLoja::Coord), QStringLiteral("coord"));
        QCOMPARE(m.record().fieldName(ColunaLoja::ImprimeCupom), QStringLiteral("imprimecupom"));

        // The single-value readers must agree with the model's row.
        QCOMPARE(QueryUtility::Loja::LerTaxaServico(), 10.0);
        QCOMPARE(QueryUtility::Loja::LerSite(), QStringLiteral("123:ABC"));
    }

    void semLinhaDeLoja()
    {
        // With no store row the reader still succeeds with an empty model. The single readers then
        // give 0.0 and a null string.
        QVERIFY(BancoTeste::exec("delete from loja"));
        QSqlQueryModel m;
        QVERIFY(QueryUtility::Loja::LerRestaurante(&m));
        QCOMPARE(m.rowCount(), 0);
        QCOMPARE(QueryUtility::Loja::LerTaxaServico(), 0.0);
        QCOMPARE(QueryUtility::Loja::LerSite(), QString());
    }

    void falhaDeixaModeloComoEstava()
    {
        QSqlQueryModel m;
        QVERIFY(QueryUtility::Loja::LerRestaurante(&m));
        // Dropping coord makes the next read fail. The model still holds the one row from the
        // first read, so a failed query leaves the caller's model untouched.
        QVERIFY(BancoTeste::exec("alter table loja drop column coord"));
        // The failure logs a warning starting with 'ler restaurante'. ignoreMessage silences it,
        // and the test fails if it never appears.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^ler restaurante"));
        QVERIFY(!QueryUtility::Loja::LerRestaurante(&m));
        QCOMPARE(m.rowCount(), 1);
        QVERIFY(BancoTeste::exec("drop table loja"));
        // With the table gone, the service-rate reader returns NaN, where an empty table gives
        // 0.0, so an error can be told apart from a missing row. The site reader gives a null
        // string in both cases.
        QVERIFY(std::isnan(QueryUtility::Loja::LerTaxaServico()));
        QCOMPARE(QueryUtility::Loja::LerSite(), QString());
    }

    void apelidoDaEstacao()
    {
        // A hostname with no row reads as a null string.
        QCOMPARE(QueryUtility::Loja::LerApelido("caixa1"), QString());
        QVERIFY(QueryUtility::Loja::GravarApelido("Balcão", "caixa1"));
        QVERIFY(QueryUtility::Loja::GravarApelido("Cozinha", "cozinha"));
        QCOMPARE(QueryUtility::Loja::LerApelido("caixa1"), QStringLiteral("Balcão"));
        // A second write for caixa1 replaces its nickname instead of adding a row. The count below
        // stays at 2, one per hostname.
        QVERIFY(QueryUtility::Loja::GravarApelido("Frente", "caixa1"));
        QCOMPARE(QueryUtility::Loja::LerApelido("caixa1"), QStringLiteral("Frente"));
        QCOMPARE(QueryUtility::Loja::LerApelido("cozinha"), QStringLiteral("Cozinha"));
        QCOMPARE(BancoTeste::valor("select count(*) from nickname").toInt(), 2);
        // Hostnames match exactly: caixa does not find caixa1's row.
        QCOMPARE(QueryUtility::Loja::LerApelido("caixa"), QString());
    }

    void apelidoVazioOuRepetido()
    {
        QVERIFY(BancoTeste::exec("insert into nickname (hostname, apelido) values ('bar', '')"));
        QVERIFY(QueryUtility::Loja::GravarApelido("Bar", "bar")); // the empty row is updated, not doubled
        QCOMPARE(BancoTeste::valor("select count(*) from nickname where hostname='bar'").toInt(), 1);
        QCOMPARE(QueryUtility::Loja::LerApelido("bar"), QStringLiteral("Bar"));
        // With two rows for one hostname, the write changes both, as the count of 2 shows, and the
        // read returns the new name.
        QVERIFY(BancoTeste::exec("insert into nickname (hostname, apelido) values ('bar', 'Bar 2')"));
        QVERIFY(QueryUtility::Loja::GravarApelido("Bar novo", "bar"));
        QCOMPARE(BancoTeste::valor("select count(*) from nickname where apelido='Bar novo'").toInt(), 2);
        QCOMPARE(QueryUtility::Loja::LerApelido("bar"), QStringLiteral("Bar novo"));
    }
};

QTEST_GUILESS_MAIN(TstLoja)
#include "tst_loja.moc"
