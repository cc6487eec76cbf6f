/*
 * Tests Calendario's conversions between epoch seconds and local dates, the start of a day that
 * has no midnight, and zero read as today from Relogio's pinned clock. It also tests that the
 * picker closes only on a clicked day, and that LerString returns text only through its OK button.
 * Times are built in Qt::LocalTime, so the expected values follow the machine's time zone, and the
 * day-without-midnight case holds only in São Paulo's.
 */
#include "access/janelas/calendario.h"
#include "access/janelas/lerstring.h"
#include "core/relogio.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// The date picker's conversions in the shop's time zone, and the one-line prompt.
class TstCalendario : public QObject
{
    Q_OBJECT

    static qint64 local(int a, int m, int d, int h, int min, int s = 0)
    {
        // Wall-clock time to epoch seconds, so the data rows read as local dates and times.
        return QDateTime(QDate(a, m, d), QTime(h, min, s), Qt::LocalTime).toSecsSinceEpoch();
    }

private slots:
    // zeroEhHoje pins the clock; releasing it after every test keeps later tests on real time.
    void cleanup() { Relogio::liberar(); }

    void idaEVolta_data()
    {
        QTest::addColumn<qint64>("segundos");
        QTest::addColumn<QDate>("data");
        QTest::addColumn<qint64>("meiaNoite");
        // Each row: a moment, the date it falls on, and that date's start, which segundosDaData
        // must return instead of the moment.
        QTest::newRow("23:59 fica no mesmo dia")
            << local(2024, 5, 17, 23, 59, 59) << QDate(2024, 5, 17) << local(2024, 5, 17, 0, 0);
        QTest::newRow("primeiro segundo") << local(2024, 5, 17, 0, 0) << QDate(2024, 5, 17) << local(2024, 5, 17, 0, 0);
        // Past the 32-bit second range and, below, before the epoch, where seconds are negative.
        QTest::newRow("depois de 2038") << local(2040, 2, 29, 13, 0) << QDate(2040, 2, 29) << local(2040, 2, 29, 0, 0);
        QTest::newRow("fim padrao 2050") << qint64(2556154799LL) << QDate(2050, 12, 31) << local(2050, 12, 31, 0, 0);
        QTest::newRow("antes de 1970") << local(1969, 12, 30, 10, 0) << QDate(1969, 12, 30)
                                       << local(1969, 12, 30, 0, 0);
    }
    void idaEVolta()
    {
        QFETCH(qint64, segundos);
        QFETCH(QDate, data);
        QFETCH(qint64, meiaNoite);
        Calendario c;
        c.dataDeSegundos(segundos);
        QCOMPARE(c.selectedDate(), data);
        QCOMPARE(c.segundosDaData(), meiaNoite);
        // Converting the day's start back must land on the same date.
        QCOMPARE(Calendario::dataDoMomento(c.segundosDaData()), data);
    }

    void diaSemMeiaNoite()
    {
        // São Paulo skipped 00:00-01:00 on 04/11/2018: the day starts at 01:00.
        const QDate dia(2018, 11, 4);
        // The first second that exists that day, here 01:00.
        const qint64 inicio = Calendario::inicioDoDia(dia);
        QCOMPARE(Calendario::dataDoMomento(inicio), dia);
        // One second earlier belongs to the previous day.
        QCOMPARE(Calendario::dataDoMomento(inicio - 1), dia.addDays(-1));
        QCOMPARE(QDateTime::fromSecsSinceEpoch(inicio).time(), QTime(1, 0));
    }

    void zeroEhHoje()
    {
        Relogio::fixar(QDateTime(QDate(2031, 7, 9), QTime(10, 30)));
        Calendario c;
        c.setSelectedDate(QDate(2020, 1, 1));
        // Zero replaces the earlier selection with Relogio's today.
        c.dataDeSegundos(0);
        QCOMPARE(c.selectedDate(), QDate(2031, 7, 9));
    }

    void soCliqueNoDiaFecha()
    {
        Calendario c;
        c.dataDeSegundos(local(2024, 5, 17, 12, 0));
        c.setDateRange(QDate(2024, 5, 10), QDate(2024, 5, 20));
        c.show();
        auto *cal = c.findChild<QCalendarWidget *>("calendarWidget");
        QVERIFY(cal);
        // Turning the month page must not close the picker.
        cal->showNextMonth();
        QVERIFY(c.isVisible());
        cal->setSelectedDate(QDate(2024, 6, 1)); // outside the range: held to its end
        QCOMPARE(c.selectedDate(), QDate(2024, 5, 20));
        cal->setSelectedDate(QDate(2024, 5, 19));
        // Only the clicked signal closes it; setting the date alone above did not.
        emit cal->clicked(QDate(2024, 5, 19));
        QVERIFY(!c.isVisible());
        // The result is the chosen day's start, not the moment first shown.
        QCOMPARE(c.segundosDaData(), local(2024, 5, 19, 0, 0));
    }

    void lerStringSoComOk()
    {
        LerString l;
        l.setMensagem("Coordenadas do endereço", "", "Digite o endereço ou cole as coordenadas aqui");
        auto *campo = l.findChild<QLineEdit *>("lineEdit_str");
        QCOMPARE(campo->placeholderText(), QStringLiteral("Digite o endereço ou cole as coordenadas aqui"));
        l.show();
        campo->setText("-23.5,-46.6");
        // Closing without OK returns empty text, even though something was typed.
        QVERIFY(l.close());
        QCOMPARE(l.getTexto(), QString());

        LerString l2;
        l2.setMensagem("Endereço", "Rua B", "");
        l2.show();
        // OK with the untouched initial text returns that text.
        l2.findChild<QPushButton *>("pushButton_ok")->click();
        QVERIFY(!l2.isVisible());
        QCOMPARE(l2.getTexto(), QStringLiteral("Rua B"));
    }
};

QTEST_MAIN(TstCalendario)
#include "tst_calendario.moc"
