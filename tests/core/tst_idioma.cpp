// The program's language on a machine set to another one (the tests run under LANG=C).
#include "core/idioma.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

class TstIdioma : public QObject
{
    Q_OBJECT
private slots:
    void portuguesDoBrasil()
    {
        QCOMPARE(QLocale().name(), QStringLiteral("C"));
        QVERIFY(instalarIdioma(qApp));
        QCOMPARE(QLocale().name(), QStringLiteral("pt_BR"));

        // Calendars name months and days in Portuguese.
        QCalendarWidget calendario;
        QCOMPARE(calendario.locale().monthName(12), QStringLiteral("dezembro"));
        QCOMPARE(calendario.locale().dayName(1, QLocale::ShortFormat), QStringLiteral("seg."));
        QCOMPARE(QLocale().toString(1500.5, 'f', 2), QStringLiteral("1.500,50"));

        // Qt's standard buttons speak Portuguese.
        QDialogButtonBox botoes(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes
                                | QDialogButtonBox::No | QDialogButtonBox::Close);
        QCOMPARE(botoes.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancelar"));
        QCOMPARE(botoes.button(QDialogButtonBox::Yes)->text(), QStringLiteral("&Sim"));
        QCOMPARE(botoes.button(QDialogButtonBox::No)->text(), QString::fromUtf8("&Não"));
        QCOMPARE(botoes.button(QDialogButtonBox::Close)->text(), QStringLiteral("Fechar"));
    }
};

QTEST_MAIN(TstIdioma)
#include "tst_idioma.moc"
