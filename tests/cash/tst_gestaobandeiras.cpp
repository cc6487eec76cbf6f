/*
 * Tests the card-brand totals window, which sums card payments by brand name over the days chosen
 * on its start and end calendars. Each test starts from a fresh database that holds four brands,
 * two of them named Visa, with the clock fixed at 15:00 on DIA. venda writes an order and one
 * payment at the same moment. clicar selects a date and raises the calendar's click, and totais
 * reads the table's name and total columns into a map. The expected totals show which payments
 * count: by their order's time, over whole days.
 */
#include "support/bancoteste.h"
#include "cash/janelas/gestaobandeiras.h"
#include "core/relogio.h"

#include <QCalendarWidget>
#include <QTableView>
#include <QtTest>

using Totais = QMap<QString, double>;

// Card sales per brand over the days picked on the two calendars.
class TstGestaoBandeiras : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    // Also the fixed "today", so a calendar that is never clicked shows this date.
    const QDate DIA{2026, 3, 10};

    // Local date and time as seconds since the epoch, the unit that both horario and data hold.
    static qint64 s(const QDate &d, const QTime &t) { return QDateTime(d, t).toSecsSinceEpoch(); }
    static void clicar(GestaoBandeiras &g, const char *calendario, const QDate &d)
    {
        auto *c = g.findChild<QCalendarWidget *>(calendario);
        QVERIFY(c);
        c->setSelectedDate(d);
        // setSelectedDate does not emit clicked, because Qt only raises it for a user click, so
        // the signal is invoked by name to run the window's handler for that date.
        QMetaObject::invokeMethod(c, "clicked", Q_ARG(QDate, d));
    }
    static Totais totais(GestaoBandeiras &g)
    {
        Totais t;
        const QAbstractItemModel *m = g.findChild<QTableView *>("tableView")->model();
        // A table without a model reads as no rows, which is what the window shows before any
        // click.
        if (!m)
            return t;
        for (int r = 0; r < m->rowCount(); ++r)
            t[m->index(r, 0).data().toString()] = m->index(r, 1).data().toDouble();
        return t;
    }
    // One order at the moment with one payment.
    static void venda(int id, qint64 horario, int modo, int bandeira, double valor)
    {
        // Every order gets the same status, 16.
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into pedido (id_pedido, horario, status) values (%1, %2, 16)")
                                     .arg(id)
                                     .arg(horario)));
        // The payment's date starts equal to the order's time; umDiaInteiro later moves one of
        // them to show that the order's time decides.
        QVERIFY(
            BancoTeste::exec(QStringLiteral("insert into formapagto (id_pedido, valor, modopagto, id_bandeira, data) "
                                            "values (%1, %2, %3, %4, %5)")
                                 .arg(id)
                                 .arg(valor)
                                 .arg(modo)
                                 .arg(bandeira)
                                 .arg(horario)));
    }

private slots:
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        // With the clock fixed, the end calendar's default date is DIA, as checked at fim().
        Relogio::fixar(QDateTime(DIA, QTime(15, 0)));
        // Ids 1 and 3 share the name Visa but have different codes; id 4 is PIX.
        QVERIFY(BancoTeste::exec(
            "insert into bandeira_cartaocredito (id_bandeira, nomebandeira, ativo, posicao, codigo, taxa) "
            "values (1, 'Visa', 1, 1, 'VI', 2), (2, 'Elo', 1, 2, 'EL', 3), (3, 'Visa', 1, 3, 'VD', 1), "
            "(4, 'PIX', 1, 4, 'PIX', 0)"));
    }
    void cleanup()
    {
        // The clock is released before the database is dropped, so later tests see real time
        // again.
        Relogio::liberar();
        m_banco.destruir();
    }

    void umDiaInteiro()
    {
        // Midnight and 23:59:59 are the two ends of the day, and both fall inside it.
        venda(1, s(DIA, QTime(0, 0, 0)), 2, 1, 10.00);
        venda(2, s(DIA, QTime(23, 59, 59)), 2, 3, 5.25); // another brand of the same name
        venda(3, s(DIA, QTime(12, 0)), 2, 2, 30.00);
        venda(4, s(DIA, QTime(12, 0)), 2, 4, 7.00); // PIX is a brand too
        // One second before DIA and the first second after it: both stay out until the end
        // calendar moves to DIA+1.
        venda(5, s(DIA.addDays(-1), QTime(23, 59, 59)), 2, 1, 100.00);
        venda(6, s(DIA.addDays(1), QTime(0, 0, 0)), 2, 1, 100.00);
        venda(7, s(DIA, QTime(12, 0)), 1, 1, 200.00);   // cash
        venda(8, s(DIA, QTime(12, 0)), 16, 1, 300.00);  // several modes
        venda(9, s(DIA, QTime(12, 0)), 2, 0, 400.00);   // card without a brand
        venda(10, s(DIA, QTime(12, 0)), 2, 99, 500.00); // a brand deleted since
        // A payment taken the next day counts on the day of its order.
        QVERIFY(BancoTeste::exec(
            QStringLiteral("update formapagto set data=%1 where id_pedido=3").arg(s(DIA.addDays(1), QTime(1, 0)))));

        GestaoBandeiras g;
        QCOMPARE(totais(g), Totais()); // nothing before a click
        clicar(g, "calendarWidget_inicio", DIA);
        QCOMPARE(g.inicio(), s(DIA, QTime(0, 0, 0)));
        QCOMPARE(g.fim(), s(DIA, QTime(23, 59, 59))); // the end calendar, not clicked, shows today
        // Visa is 10 + 5.25 = 15.25 from brands 1 and 3. Elo keeps 30 although its payment is
        // dated the next day, and PIX adds 7. Cash, mode 16, brand 0 and brand 99 add nothing.
        QCOMPARE(totais(g), (Totais{{"Visa", 15.25}, {"Elo", 30.0}, {"PIX", 7.0}}));
        const QAbstractItemModel *m = g.findChild<QTableView *>("tableView")->model();
        QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Bandeira"));
        QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Total (R$)"));

        clicar(g, "calendarWidget_final", DIA.addDays(1));
        // Moving the end to DIA+1 adds order 6 (100 at midnight) to Visa: 15.25 + 100 = 115.25.
        // Order 5 is still before the start.
        QCOMPARE(totais(g), (Totais{{"Visa", 115.25}, {"Elo", 30.0}, {"PIX", 7.0}}));
    }

    void inicioDepoisDoFimEsvazia()
    {
        venda(1, s(DIA, QTime(9, 0)), 2, 1, 10.00);
        venda(2, s(DIA.addDays(2), QTime(9, 0)), 2, 2, 20.00);
        GestaoBandeiras g;
        clicar(g, "calendarWidget_final", DIA);
        QCOMPARE(totais(g), (Totais{{"Visa", 10.0}}));
        // A start after the end (DIA+2 against DIA) gives an empty table, not a swapped range.
        clicar(g, "calendarWidget_inicio", DIA.addDays(2));
        QCOMPARE(totais(g), Totais());
        clicar(g, "calendarWidget_final", DIA.addDays(3));
        QCOMPARE(totais(g), (Totais{{"Elo", 20.0}}));
        clicar(g, "calendarWidget_inicio", DIA.addDays(-5));
        // The range DIA-5 to DIA+3 now covers both sales.
        QCOMPARE(totais(g), (Totais{{"Visa", 10.0}, {"Elo", 20.0}}));

        // A period without card sales keeps its two headers.
        clicar(g, "calendarWidget_final", DIA.addDays(-1));
        // The range DIA-5 to DIA-1 holds no sale.
        QCOMPARE(totais(g), Totais());
        const QAbstractItemModel *m = g.findChild<QTableView *>("tableView")->model();
        QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Total (R$)"));
    }
};

QTEST_MAIN(TstGestaoBandeiras)
#include "tst_gestaobandeiras.moc"
