/*
 * Tests the promotion queries against a database whose clock is fixed with Relogio::fixar before
 * each call, so results depend only on the dated rows inserted in initTestCase. Rows of tipo 2,
 * the happy hours, are checked through LerPromocaoHorario, which returns a flag and may rewrite a
 * price passed by reference. Rows of tipo 1, the quantity promotions, are checked through
 * lerPromocao, LerQuantPromo and LerPromocaoCardapio. One holiday row, stored as day/month, is
 * read by LerFeriado, and the happy-hour rows expect false on that day. The slots run in
 * declaration order, so promocaoDoItem still sees the clock set last in promocoesPorQuantidade.
 */
#include "support/bancoteste.h"
#include "support/dinheiroteste.h"
#include "core/relogio.h"
#include "data/qu_promocao.h"

#include <QSqlQueryModel>
#include <QtTest>

namespace {
// Builds epoch seconds from a local date and time; the em() values in horario_data are local too,
// so limits and test times agree in any time zone.
qint64 momento(int a, int m, int d, int h, int min)
{
    return QDateTime(QDate(a, m, d), QTime(h, min)).toSecsSinceEpoch();
}

// Inserts one promocao row by formatting numbers into SQL and returns whether it ran. dias is used
// as a weekday mask: 127 has all seven bits set, and the comment below gives 16 as Friday and 64
// as Sunday.
bool promocao(int idPreco, int tipo, int nItens, qint64 inicio, qint64 fim, int dias, double valor)
{
    return BancoTeste::exec(QStringLiteral("insert into promocao (idPreco, tipoPromo, nItens, startDate, "
                                           "endDate, diaSemana, preco) values (%1,%2,%3,%4,%5,%6,%7)")
                                .arg(idPreco)
                                .arg(tipo)
                                .arg(nItens)
                                .arg(inicio)
                                .arg(fim)
                                .arg(dias)
                                .arg(valor));
}
} // namespace

class TstPromocao : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

private slots:
    void initTestCase()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
        QVERIFY(m_banco.carregarScript(BancoTeste::arquivoProjeto("tests/support/catalogo.sql")));
        // The promocao column of preco holds the happy-hour price, so prices 2, 3 and 5 expect 25,
        // 40 and 30 in horario; price 1's 35 is not set here and comes from catalogo.sql.
        QVERIFY(BancoTeste::exec("update preco set promocao=25 where id_preco=2"));
        QVERIFY(BancoTeste::exec("update preco set promocao=40 where id_preco=3"));
        QVERIFY(BancoTeste::exec("update preco set promocao=30 where id_preco=5"));
        QVERIFY(BancoTeste::exec("insert into feriado (data, descricao) values ('25/12', 'Natal')"));
        // Happy hours: price 1 every day 18:00-20:00, price 2 every day 22:00-02:00,
        // price 3 on Fridays 22:00-02:00, price 5 on Sundays 18:00-20:00.
        QVERIFY(promocao(1, 2, 0, momento(2026, 12, 1, 18, 0), momento(2027, 12, 31, 20, 0), 127, 0));
        // The end time 02:00 is earlier in the day than the 22:00 start, so the window crosses
        // midnight; horario expects it to run up to and including 02:00 the next morning.
        QVERIFY(promocao(2, 2, 0, momento(2026, 12, 1, 22, 0), momento(2027, 12, 31, 2, 0), 127, 0));
        QVERIFY(promocao(3, 2, 0, momento(2026, 12, 1, 22, 0), momento(2027, 12, 31, 2, 0), 16, 0));
        QVERIFY(promocao(5, 2, 0, momento(2026, 12, 1, 18, 0), momento(2027, 12, 31, 20, 0), 64, 0));
        // Quantity promotions.
        QVERIFY(promocao(1, 1, 3, momento(2026, 12, 1, 0, 0), momento(2026, 12, 31, 23, 59), 127, 5));
        QVERIFY(promocao(2, 1, 0, momento(2026, 12, 1, 0, 0), momento(2026, 12, 31, 23, 59), 127, 4));
        QVERIFY(promocao(3, 1, 2, momento(2026, 12, 1, 0, 0), momento(2026, 12, 31, 23, 59), 64, 3));
        // Only November 2026, so this row has ended before any December date used in
        // promocoesPorQuantidade.
        QVERIFY(promocao(4, 1, 2, momento(2026, 11, 1, 0, 0), momento(2026, 11, 30, 23, 59), 127, 1));
    }
    void cleanupTestCase()
    {
        // Releases the clock fixed by the tests before the database is dropped.
        Relogio::liberar();
        m_banco.destruir();
    }

    void horario_data()
    {
        QTest::addColumn<int>("idPreco");
        QTest::addColumn<QDateTime>("agora");
        QTest::addColumn<bool>("resultado");
        QTest::addColumn<double>("preco");
        // 999 matches the 99900 cents put in lido before each call; rows expecting it check that
        // the price is left unchanged.
        const double regular = 999; // the caller's primed price, left untouched
        auto em = [](int a, int m, int d, int h, int min) { return QDateTime(QDate(a, m, d), QTime(h, min)); };

        QTest::newRow("18:00 abre") << 1 << em(2026, 12, 14, 18, 0) << true << 35.0;
        QTest::newRow("20:00 ainda vale") << 1 << em(2026, 12, 14, 20, 0) << true << 35.0;
        // Both window limits are inclusive: 18:00 and 20:00 give 35, while 20:01 and 17:59 keep
        // 999 yet still return true, unlike the holiday and out-of-range rows, which return false.
        QTest::newRow("20:01 regular") << 1 << em(2026, 12, 14, 20, 1) << true << regular;
        QTest::newRow("17:59 regular") << 1 << em(2026, 12, 14, 17, 59) << true << regular;
        QTest::newRow("feriado") << 1 << em(2026, 12, 25, 19, 0) << false << regular;
        // The holiday is stored as '25/12', with no year, so it blocks 25 December 2027 as well as
        // 2026.
        QTest::newRow("feriado no ano seguinte") << 1 << em(2027, 12, 25, 19, 0) << false << regular;
        QTest::newRow("antes do prazo") << 1 << em(2026, 11, 30, 19, 0) << false << regular;
        QTest::newRow("prazo vencido") << 1 << em(2028, 1, 5, 19, 0) << false << regular;
        // 13 December 2026 is a Sunday, which bit 64 selects; the Monday after it is outside the
        // mask and returns false.
        QTest::newRow("domingo com bit 64") << 5 << em(2026, 12, 13, 19, 0) << true << 30.0;
        QTest::newRow("segunda fora dos dias") << 5 << em(2026, 12, 14, 19, 0) << false << regular;

        QTest::newRow("meia-noite: 22:00") << 2 << em(2026, 12, 14, 22, 0) << true << 25.0;
        QTest::newRow("meia-noite: 23:59") << 2 << em(2026, 12, 14, 23, 59) << true << 25.0;
        QTest::newRow("meia-noite: 01:00 do dia seguinte") << 2 << em(2026, 12, 15, 1, 0) << true << 25.0;
        QTest::newRow("meia-noite: 02:00 incluído") << 2 << em(2026, 12, 15, 2, 0) << true << 25.0;
        QTest::newRow("meia-noite: 02:01 regular") << 2 << em(2026, 12, 15, 2, 1) << true << regular;
        QTest::newRow("meia-noite: 21:59 regular") << 2 << em(2026, 12, 15, 21, 59) << true << regular;
        // At 01:00 on 26 December the window opened at 22:00 on the 25th, a holiday, so no
        // promotional price is applied.
        QTest::newRow("meia-noite: começou no feriado") << 2 << em(2026, 12, 26, 1, 0) << true << regular;

        // Friday-only window: after midnight it is Saturday, but the window began on Friday.
        QTest::newRow("sexta 23:00") << 3 << em(2026, 12, 18, 23, 0) << true << 40.0;
        // 19 December 2026 is a Saturday, but at 01:00 the window opened on Friday the 18th, so
        // Friday's bit applies; at 01:00 on Friday the window opened on Thursday, which the mask
        // excludes.
        QTest::newRow("sábado 01:00, aberta na sexta") << 3 << em(2026, 12, 19, 1, 0) << true << 40.0;
        QTest::newRow("sexta 01:00, quinta fora") << 3 << em(2026, 12, 18, 1, 0) << true << regular;
        QTest::newRow("sábado 23:00") << 3 << em(2026, 12, 19, 23, 0) << false << regular;
    }
    void horario()
    {
        QFETCH(int, idPreco);
        QFETCH(QDateTime, agora);
        QFETCH(bool, resultado);
        QFETCH(double, preco);
        Relogio::fixar(agora);
        Dinheiro lido = Dinheiro::centavos(99900);
        // The flag is compared first, then the price left in lido, as reais, with the caller's 999
        // unless a promotion applied.
        QCOMPARE(QueryUtility::Promocao::LerPromocaoHorario(idPreco, lido), resultado);
        QCOMPARE(lido, Dinheiro::reais(preco));
    }

    void feriadoPorDiaEMes()
    {
        QVERIFY(QueryUtility::Promocao::LerFeriado("25/12"));
        QVERIFY(!QueryUtility::Promocao::LerFeriado("24/12"));
        // Only the exact day/month text matches: a date with the year does not, and a quoted
        // condition does not make every row match.
        QVERIFY(!QueryUtility::Promocao::LerFeriado("25/12/2026"));
        QVERIFY(!QueryUtility::Promocao::LerFeriado("x' or '1'='1"));
    }

    void promocoesPorQuantidade()
    {
        QSqlQueryModel m;
        // At noon on Monday only price 1's quantity row is listed: price 3's row is Sunday-only,
        // price 4's ended in November, and the test expects price 2's row, which has nItens 0,
        // never to appear.
        Relogio::fixar(QDateTime(QDate(2026, 12, 14), QTime(12, 0))); // Monday
        QueryUtility::Promocao::lerPromocao(&m);
        QCOMPARE(m.columnCount(), 5);
        QCOMPARE(m.rowCount(), 1);
        QCOMPARE(m.index(0, 0).data().toInt(), 1);      // idPreco
        QCOMPARE(m.index(0, 1).data().toInt(), 3);      // nitens
        QCOMPARE(m.index(0, 2).data().toDouble(), 5.0); // preco
        // Column 3 holds the start date as stored, in epoch seconds.
        QCOMPARE(m.index(0, 3).data().toLongLong(), momento(2026, 12, 1, 0, 0));

        Relogio::fixar(QDateTime(QDate(2026, 12, 13), QTime(12, 0))); // Sunday
        QueryUtility::Promocao::lerPromocao(&m);
        // On Sunday price 3's row, with weekday mask 64, joins price 1's.
        QCOMPARE(m.rowCount(), 2);

        // All quantity rows end on 31 December 2026.
        Relogio::fixar(QDateTime(QDate(2027, 1, 4), QTime(12, 0))); // all ended
        QueryUtility::Promocao::lerPromocao(&m);
        QCOMPARE(m.rowCount(), 0);
    }

    void promocaoDoItem()
    {
        QCOMPARE(QueryUtility::Promocao::LerQuantPromo(2), 3);
        // 2500 cents is the 25 set in preco.promocao for price 2 in initTestCase; an unknown id
        // gives 0 and a default Dinheiro.
        QCOMPARE(QueryUtility::Promocao::LerPromocaoCardapio(2), Dinheiro::centavos(2500));
        QCOMPARE(QueryUtility::Promocao::LerQuantPromo(1), 0);
        QCOMPARE(QueryUtility::Promocao::LerQuantPromo(999), 0);
        QCOMPARE(QueryUtility::Promocao::LerPromocaoCardapio(999), Dinheiro());
    }
};

QTEST_GUILESS_MAIN(TstPromocao)
#include "tst_promocao.moc"
