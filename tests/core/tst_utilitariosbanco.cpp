// The utility functions that read the database: settings readers, the delivery-shift
// test, the opening hour and the cash-closing statements.
#include "support/bancoteste.h"
#include "core/relogio.h"
#include "core/texto.h"
#include "core/utilitarios.h"
#include "data/qu_config.h"
#include "data/leituraconfig.h"

#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QtTest>

class TstUtilitariosBanco : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    // Reads this connection's server counter of executed prepared statements; column 1 of the
    // status row holds the count, and -1 comes back when the server returns no row.
    static int execucoes()
    {
        QSqlQuery q("show session status like 'Com_stmt_execute'");
        return q.next() ? q.value(1).toInt() : -1;
    }

private slots:
    void init() { QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true)); }
    void cleanup()
    {
        // Undoes any Relogio::fixar of the test, so a later test reads the real clock unless it
        // fixes its own.
        Relogio::liberar();
        m_banco.destruir();
    }

    void leitoresDeConfig()
    {
        int base = 1, qtde = 1;
        // Both outputs start at 1 so each comparison proves the reader wrote them; with no Comanda
        // tag stored it falls back to base 9999 and quantity 0, and an empty value gives the same
        // fallback.
        lerConfigPar(base, qtde);
        QCOMPARE(base, 9999);
        QCOMPARE(qtde, 0);
        QVERIFY(QueryUtility::Config::GravarConfig(TagConfig::Comanda, ""));
        lerConfigPar(base, qtde);
        QCOMPARE(base, 9999);
        QCOMPARE(qtde, 0);
        // A value in base:quantity form is split on the colon: "100:20" yields base 100 and
        // quantity 20, while a bare "200" sets only the base and leaves quantity 0.
        QVERIFY(QueryUtility::Config::GravarConfig(TagConfig::Comanda, QStringLiteral("%1:%2").arg(100).arg(20)));
        lerConfigPar(base, qtde);
        QCOMPARE(base, 100);
        QCOMPARE(qtde, 20);
        QVERIFY(QueryUtility::Config::GravarConfig(TagConfig::Comanda, "200"));
        lerConfigPar(base, qtde);
        QCOMPARE(base, 200);
        QCOMPARE(qtde, 0);

        // lerConfigInt gives 0 for an absent tag and also for text that is not a number, such as
        // "um" after "1" had been stored.
        QCOMPARE(lerConfigInt(TagConfig::ArredondaTaxaKm), 0);
        QVERIFY(QueryUtility::Config::GravarConfig(TagConfig::ArredondaTaxaKm, "1"));
        QCOMPARE(lerConfigInt(TagConfig::ArredondaTaxaKm), 1);
        QVERIFY(QueryUtility::Config::GravarConfig(TagConfig::ArredondaTaxaKm, "um"));
        QCOMPARE(lerConfigInt(TagConfig::ArredondaTaxaKm), 0);
    }

    // Shift times are hyphen-joined start-end pairs; flags hold one pair per weekday, Monday
    // first, where 2 marks that shift red and 1 leaves it normal. Example: Monday 12:00 lies in
    // 11:00-15:00, the first shift, and Monday's pair is 2:1, so the expected result is red.
    void turnos_data()
    {
        QTest::addColumn<QString>("turnos");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QDateTime>("agora");
        QTest::addColumn<bool>("vermelho");
        const QString dois = "11:00-15:00-18:00-23:00";
        const QString segunda = "2:1:1:1:1:1:1:1:1:1:1:1:1:2"; // Monday 2/1, Sunday 1/2
        const QDate seg(2024, 3, 11), dom(2024, 3, 10);
        // clang-format off
        QTest::newRow("segunda 20h: turno 2 normal") << dois << segunda << QDateTime(seg, QTime(20, 0)) << false;
        QTest::newRow("segunda 12h: turno 1 vermelho") << dois << segunda << QDateTime(seg, QTime(12, 0)) << true;
        QTest::newRow("inicio incluido") << dois << segunda << QDateTime(seg, QTime(11, 0)) << true;
        QTest::newRow("fim incluido") << dois << segunda << QDateTime(seg, QTime(15, 0)) << true;
        QTest::newRow("um segundo depois") << dois << segunda << QDateTime(seg, QTime(15, 0, 1)) << false;
        QTest::newRow("fora dos turnos") << dois << segunda << QDateTime(seg, QTime(16, 0)) << false;
        QTest::newRow("domingo turno 2") << dois << segunda << QDateTime(dom, QTime(19, 0)) << true;
        QTest::newRow("domingo turno 1") << dois << segunda << QDateTime(dom, QTime(12, 0)) << false;
        QTest::newRow("sem flags") << dois << QString() << QDateTime(seg, QTime(12, 0)) << false;
        QTest::newRow("flags curtas") << dois << "2" << QDateTime(dom, QTime(19, 0)) << false;
        QTest::newRow("so um turno") << "11:00-15:00" << segunda << QDateTime(seg, QTime(12, 0)) << true;
        // A trailing start with no end forms no shift, so Monday 19:00 is not red even though the
        // second flag slot holds 2.
        QTest::newRow("par incompleto") << "11:00-15:00-18:00" << "1:2" << QDateTime(seg, QTime(19, 0)) << false;
        // A shift whose end is earlier than its start, or equal to it, matches no time: 23:00
        // against 22:00-02:00 and 12:00 against 12:00-12:00 both stay normal.
        QTest::newRow("atravessa meia-noite") << "22:00-02:00" << "2:2" << QDateTime(seg, QTime(23, 0)) << false;
        QTest::newRow("inicio igual ao fim") << "12:00-12:00" << "2:2" << QDateTime(seg, QTime(12, 0)) << false;
        QTest::newRow("hora ilegivel") << "xx-15:00" << "2:2" << QDateTime(seg, QTime(12, 0)) << false;
        // 13:00 lies in both 10:00-20:00 (flag 2) and 12:00-14:00 (flag 1); the later shift
        // decides, so the result is normal.
        QTest::newRow("turnos sobrepostos: vale o segundo") << "10:00-20:00-12:00-14:00" << "2:1"
                                                           << QDateTime(seg, QTime(13, 0)) << false;
        // clang-format on
    }
    void turnos()
    {
        QFETCH(QString, turnos);
        QFETCH(QString, flags);
        QFETCH(QDateTime, agora);
        QFETCH(bool, vermelho);
        QVERIFY(QueryUtility::Config::GravarConfig(TagConfig::TurnosEntrega, turnos));
        // Rows with a null flags string leave the FlagsTurnos tag unwritten, which is how "sem
        // flags" tests an absent tag rather than an empty one.
        if (!flags.isNull())
            QVERIFY(QueryUtility::Config::GravarConfig(TagConfig::FlagsTurnos, flags));
        Relogio::fixar(agora);
        // The counter is read around the call so that the check must cost exactly one
        // prepared-statement execution on the server, whatever the row.
        const int antes = execucoes();
        QCOMPARE(verificaTurno(), vermelho);
        QCOMPARE(execucoes() - antes, 1);
    }

    void turnosSemConfiguracao()
    {
        Relogio::fixar(QDateTime(QDate(2024, 3, 11), QTime(12, 0)));
        QVERIFY(!verificaTurno());
        QVERIFY(QueryUtility::Config::GravarConfig(TagConfig::FlagsTurnos, "2:2"));
        QVERIFY(!verificaTurno()); // flags without shift times
    }

    void horaAbertura()
    {
        QCOMPARE(lerHoraAbertura(), QStringLiteral("18:00"));
        Relogio::fixar(QDateTime(QDate(2024, 3, 10), QTime(2, 30)));
        // At 02:30 on 10 March the clock is before the 18:00 opening, so the business day began at
        // 18:00 on 9 March and calculaInicioDia returns that moment in epoch seconds.
        QCOMPARE(QDateTime::fromSecsSinceEpoch(calculaInicioDia(lerHoraAbertura())),
                 QDateTime(QDate(2024, 3, 9), QTime(18, 0)));
        QVERIFY(BancoTeste::exec("delete from loja"));
        QCOMPARE(lerHoraAbertura(), QString());
    }

    void fechamentoDeCaixa()
    {
        // The shop's server runs in the shop's time zone.
        QVERIFY(BancoTeste::exec("set time_zone='-03:00'"));
        // Opening at 18:00:05 and closing six hours later puts the close at 00:00:05 on the next
        // day, so the dates in columns 3 and 5 differ.
        const qint64 abre = QDateTime(QDate(2024, 3, 9), QTime(18, 0, 5)).toSecsSinceEpoch();
        const qint64 fecha = abre + 6 * 3600;
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into fechamentocaixa (id_fechacaixa, id_usuario, "
                                                "hor_abertura, horario) values (7, 2, %1, %2)")
                                     .arg(abre)
                                     .arg(fecha)));
        QSqlQueryModel m;
        QVERIFY(lerFechamentoCaixa(7, &m));
        QCOMPARE(m.rowCount(), 1);
        QCOMPARE(m.columnCount(), 7);
        QCOMPARE(m.index(0, 0).data().toInt(), 7);
        QCOMPARE(m.index(0, 1).data().toLongLong(), abre);
        QCOMPARE(m.index(0, 2).data().toLongLong(), fecha);
        QCOMPARE(m.headerData(3, Qt::Horizontal).toString(), QStringLiteral("Data Abertura"));
        QCOMPARE(m.index(0, 3).data().toString(), QStringLiteral("09/03/2024"));
        QCOMPARE(m.index(0, 4).data().toString(), QStringLiteral("18:00:05"));
        QCOMPARE(m.index(0, 5).data().toString(), QStringLiteral("10/03/2024"));
        QCOMPARE(m.index(0, 6).data().toString(), QStringLiteral("00:00:05"));

        QVERIFY(BancoTeste::exec("drop table fechamentocaixa"));
        // Once the table is gone the query fails, the reader returns false and the model keeps its
        // earlier result instead of being cleared.
        QVERIFY(!lerFechamentoCaixa(7, &m));
        QCOMPARE(m.rowCount(), 1); // left as it was
    }

    // Closed shift 1 counts only lines timed 1000 to 2000: order 1 gives quantity over fraction
    // 2/1 + 1/2 = 2.5 in one group. Open shift 2 also takes order 2's line at 2500, adding 3.
    // Order 3's line at 900 precedes the opening, and the cancelled orders and the orphan line add
    // nothing to either.
    void totaisPorCategoria()
    {
        // Shift 1 closed (1000..2000); shift 2 still open (closing equals opening).
        QVERIFY(BancoTeste::exec("insert into fechamentocaixa (id_fechacaixa, id_usuario, hor_abertura, horario) "
                                 "values (1, 2, 1000, 2000), (2, 2, 1000, 1000)"));
        // Order 4 was cancelled, 5 cancelled by iFood; the line of order 9 lost its order.
        QVERIFY(BancoTeste::exec("insert into pedido (id_pedido, status) values (1, 16), (2, 1), (3, 16), (4, 32), "
                                 "(5, 32384)"));
        QVERIFY(
            BancoTeste::exec("insert into pedido_detalhe (id_pedido, id_cardapio, hora, qtde, fracao, preco) values "
                             "(1, 1, 1500, 2, 1, 45.90), (1, 2, 1600, 1, 2, 42.50), "
                             "(2, 3, 2500, 3, 1, 6.00), (3, 1, 900, 5, 1, 45.90), "
                             "(4, 1, 1500, 7, 1, 45.90), (5, 3, 1700, 4, 1, 6.00), (9, 1, 1800, 6, 1, 45.90)"));
        // Flattens each row to its first two columns and its total, as "Pizzas/Grande=2.5";
        // QString::number drops trailing zeros, so 3.00 reads as 3.
        auto totais = [](const QSqlQueryModel &m) {
            QStringList r;
            for (int i = 0; i < m.rowCount(); ++i)
                r << QStringLiteral("%1/%2=%3")
                         .arg(m.index(i, 0).data().toString(), m.index(i, 1).data().toString(),
                              QString::number(m.index(i, 2).data().toDouble()));
            return r;
        };
        QSqlQueryModel fechado, aberto;
        QVERIFY(lerTotaisCategoria(1, 1000, 2000, &fechado));
        QCOMPARE(totais(fechado), QStringList{"Pizzas/Grande=2.5"});
        QCOMPARE(fechado.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Total"));
        QVERIFY(lerTotaisCategoria(2, 1000, 1000, &aberto));
        QCOMPARE(totais(aberto), (QStringList{"Pizzas/Grande=2.5", "Bebidas/Lata=3"}));
        // A shift without sales has no rows at all.
        QVERIFY(BancoTeste::exec("insert into fechamentocaixa (id_fechacaixa, id_usuario, hor_abertura, horario) "
                                 "values (3, 2, 5000, 6000)"));
        QSqlQueryModel vazio;
        QVERIFY(lerTotaisCategoria(3, 5000, 6000, &vazio));
        QCOMPARE(vazio.rowCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TstUtilitariosBanco)
#include "tst_utilitariosbanco.moc"
