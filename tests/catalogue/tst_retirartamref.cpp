/*
 * Checks the retirartamref dialog and the semParte function: a code split at dots into parts, a
 * spin box choosing the part to drop counted from 1 with 0 for none, and a label showing the code
 * without that part. getValor gives the chosen part only after confirming.
 */
#include "catalogue/janelas/retirartamref.h"
#include "catalogue/servicocatalogo.h"
#include "apoiocatalogo.h"

#include <QLabel>
#include <QSpinBox>

// Taking the size part out of a supplier's reference code.
class TstRetirarTamRef : public QObject
{
    Q_OBJECT
private slots:
    // Parts are counted from 1 and 0 drops nothing.
    void codigoSemAParte_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<int>("parte");
        QTest::addColumn<QString>("alterado");
        QTest::newRow("nenhuma") << "1234.P.AZ" << 0 << "1234.P.AZ";
        QTest::newRow("do meio") << "1234.P.AZ" << 2 << "1234.AZ";
        QTest::newRow("primeira") << "1234.P.AZ" << 1 << "P.AZ";
        QTest::newRow("ultima") << "1234.P.AZ" << 3 << "1234.P";
        // Empty parts count; leading ones vanish because no separator starts the text.
        QTest::newRow("vazias, tira A") << ".A..B" << 2 << "B";
        // The parts of .A..B are "", "A", "", "B"; dropping part 4 leaves .A., which without its
        // leading empty part becomes A.
        QTest::newRow("vazias, tira B") << ".A..B" << 4 << "A.";
        QTest::newRow("vazias, tira a primeira") << ".A..B" << 1 << "A..B";
    }
    void codigoSemAParte()
    {
        QFETCH(QString, codigo);
        QFETCH(int, parte);
        QFETCH(QString, alterado);
        retirartamref d;
        d.setCodigo(codigo);
        auto *spin = filho<QSpinBox>(&d, "spinBox");
        // The spin box allows one part per dot plus one: 1234.P.AZ has two dots, so at most 3.
        QCOMPARE(spin->maximum(), codigo.count('.') + 1);
        spin->setValue(parte);
        QCOMPARE(filho<QLabel>(&d, "label_codAlterado")->text(), alterado);
        QCOMPARE(filho<QLabel>(&d, "label_codOrig")->text(), codigo);
        // The free function must give the same text the label shows.
        QCOMPARE(semParte(codigo, parte), alterado);
    }

    // Only confirming returns the chosen part; cancelling or closing the dialog leaves getValor at
    // 0.
    void soConfirmarDevolveAParte()
    {
        {
            retirartamref d;
            d.setCodigo("1234.P.AZ");
            filho<QSpinBox>(&d, "spinBox")->setValue(2);
            filho<QPushButton>(&d, "pushButton_confirma")->click();
            QCOMPARE(d.getValor(), 2);
        }
        {
            retirartamref d;
            d.setCodigo("1234.P.AZ");
            filho<QSpinBox>(&d, "spinBox")->setValue(2);
            filho<QPushButton>(&d, "pushButton_cancela")->click();
            QCOMPARE(d.getValor(), 0);
        }
        {
            retirartamref d;
            d.setCodigo("1234.P.AZ");
            filho<QSpinBox>(&d, "spinBox")->setValue(3);
            d.close();
            QCOMPARE(d.getValor(), 0);
        }
    }

    // A code without dots is a single part, so there is nothing to choose: the spin box is
    // disabled and confirming still returns 0.
    void codigoSemPontoNaoTemParte()
    {
        retirartamref d;
        d.setCodigo("ABC123");
        auto *spin = filho<QSpinBox>(&d, "spinBox");
        QVERIFY(!spin->isEnabled());
        filho<QPushButton>(&d, "pushButton_confirma")->click();
        QCOMPARE(d.getValor(), 0);
        QCOMPARE(filho<QLabel>(&d, "label_codAlterado")->text(), QStringLiteral("ABC123"));
    }
};

QTEST_MAIN(TstRetirarTamRef)
#include "tst_retirartamref.moc"
