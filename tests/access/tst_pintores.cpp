/*
 * Tests RegraCor's colour rules for deadlines, stock levels, schedules, NCM codes and due dates
 * against fixed moments. It then paints ColorDelegate, ColorQuantDelegate and
 * ColorDeadLineDelegate into an image to see the colour that reaches the screen, and checks
 * SpinBoxDelegate's editor range and write-back. A case that fixes Relogio has it released in
 * cleanup.
 */
#include "access/janelas/pintores.h"
#include "core/relogio.h"

#include <QPainter>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

// Colour rules of the row painters, and what a painter really puts on screen.
class TstPintores : public QObject
{
    Q_OBJECT

    static QColor corNoCentro(QAbstractItemDelegate *d, QAbstractItemModel *m, int linha, int coluna)
    {
        QImage img(40, 20, QImage::Format_ARGB32);
        // The image starts black, so a delegate that paints no background reads back as black
        // rather than as a row colour.
        img.fill(Qt::black);
        QPainter p(&img);
        QStyleOptionViewItem op;
        op.rect = QRect(0, 0, 40, 20);
        op.state = QStyle::State_Enabled;
        d->paint(&p, op, m->index(linha, coluna));
        p.end();
        // A pixel near the corner is read, inside the cell but away from any text the delegate
        // draws.
        return img.pixelColor(1, 1);
    }

private slots:
    void cleanup() { Relogio::liberar(); }

    void prazo_data()
    {
        QTest::addColumn<qint64>("inicio");
        QTest::addColumn<qint64>("limite");
        QTest::addColumn<qint64>("agora");
        QTest::addColumn<QString>("cor");
        const qint64 s = 1700000000;
        // A span of zero seconds reads as red.
        QTest::newRow("limite igual ao inicio") << s << s << s << "red";
        // Now before the start gives light green.
        QTest::newRow("inicio no futuro") << s + 500 << s + 1500 << s << "lightgreen";
        QTest::newRow("49%") << s << s + 100 << s + 49 << "lightgreen";
        // 499 of 1000 seconds, 49.9%, is still under the 50% step and stays light green.
        QTest::newRow("49,9% trunca") << s << s + 1000 << s + 499 << "lightgreen";
        QTest::newRow("50%") << s << s + 100 << s + 50 << "yellow";
        QTest::newRow("84%") << s << s + 100 << s + 84 << "yellow";
        QTest::newRow("85%") << s << s + 100 << s + 85 << "red";
        QTest::newRow("passou do limite") << s << s + 100 << s + 5000 << "red";
        // 64-bit moments past 2038 keep the arithmetic right.
        const qint64 d = 2556154799LL;
        QTest::newRow("depois de 2038") << d << d + 3600 << d + 1800 << "yellow";
    }
    void prazo()
    {
        QFETCH(qint64, inicio);
        QFETCH(qint64, limite);
        QFETCH(qint64, agora);
        QFETCH(QString, cor);
        QCOMPARE(RegraCor::corPrazo(inicio, limite, agora), cor);
    }

    void estoque_data()
    {
        QTest::addColumn<double>("minimo");
        QTest::addColumn<double>("otimo");
        QTest::addColumn<double>("atual");
        QTest::addColumn<QString>("cor");
        QTest::newRow("acima do otimo") << 2.0 << 10.0 << 10.5 << "lightgreen";
        // Equal to the optimum is already yellow; only above it is light green.
        QTest::newRow("igual ao otimo") << 2.0 << 10.0 << 10.0 << "yellow";
        QTest::newRow("entre") << 2.0 << 10.0 << 3.0 << "yellow";
        // Equal to the minimum is already red.
        QTest::newRow("igual ao minimo") << 2.0 << 10.0 << 2.0 << "red";
        QTest::newRow("abaixo") << 2.0 << 10.0 << -1.0 << "red";
    }
    void estoque()
    {
        QFETCH(double, minimo);
        QFETCH(double, otimo);
        QFETCH(double, atual);
        QFETCH(QString, cor);
        QCOMPARE(RegraCor::corEstoque(minimo, otimo, atual), cor);
    }

    void agendamento_data()
    {
        QTest::addColumn<qint64>("momento");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("cor");
        const qint64 agora = 1700000000;
        // A moment of 0 means no schedule and reads light green.
        QTest::newRow("sem agendamento") << qint64(0) << 1 << "lightgreen";
        QTest::newRow("chegou a hora") << agora << 1 << "lightgreen";
        QTest::newRow("futuro") << agora + 1 << 1 << "red";
        // With status 128 or 4096 a future moment is light green, where status 1 or 2 gives red.
        QTest::newRow("futuro em integracao") << agora + 600 << 128 << "lightgreen";
        QTest::newRow("futuro integr agend") << agora + 600 << 4096 << "lightgreen";
        QTest::newRow("futuro depois de 2038") << qint64(2556154799LL) << 2 << "red";
    }
    void agendamento()
    {
        QFETCH(qint64, momento);
        QFETCH(int, status);
        QFETCH(QString, cor);
        QCOMPARE(RegraCor::corAgendamento(momento, status, 1700000000), cor);
    }

    void ncmEVencimento()
    {
        QCOMPARE(RegraCor::corNcm(""), QStringLiteral("red"));
        QCOMPARE(RegraCor::corNcm("21069090"), QStringLiteral("green"));

        const QDateTime agora(QDate(2024, 3, 10), QTime(15, 0));
        const auto seg = [](const QDate &d, const QTime &t) { return QDateTime(d, t).toSecsSinceEpoch(); };
        // The due date goes by day: a minute into today is light green, a minute before midnight
        // yesterday is red.
        QCOMPARE(RegraCor::corVencimento(seg(QDate(2024, 3, 10), QTime(0, 1)), agora), QStringLiteral("lightgreen"));
        QCOMPARE(RegraCor::corVencimento(seg(QDate(2024, 3, 9), QTime(23, 59)), agora), QStringLiteral("red"));
        QCOMPARE(RegraCor::corVencimento(seg(QDate(2024, 3, 9), QTime(0, 0)), agora), QStringLiteral("red"));
        QCOMPARE(RegraCor::corVencimento(seg(QDate(2050, 12, 31), QTime(23, 59)), agora), QStringLiteral("lightgreen"));
    }

    void pintaALinhaPelasColunas()
    {
        // Start in column 1, limit in column 2: 90% used paints red, 10% light green.
        Relogio::fixar(QDateTime::fromSecsSinceEpoch(1700000090));
        QStandardItemModel m(2, 3);
        m.setData(m.index(0, 1), 1700000000);
        m.setData(m.index(0, 2), 1700000100);
        m.setData(m.index(1, 1), 1700000080);
        m.setData(m.index(1, 2), 1700000180);
        // The delegate reads start and limit from columns 1 and 2 but paints the row, so column 0
        // shows the colour.
        ColorDelegate d(nullptr, 1, 2);
        QCOMPARE(corNoCentro(&d, &m, 0, 0), QColor("red"));
        QCOMPARE(corNoCentro(&d, &m, 1, 0), QColor("lightgreen"));

        // The quantities where the list puts them: minimum, optimum, current.
        QStandardItemModel e(1, 4);
        e.setData(e.index(0, 3), 2.0);
        e.setData(e.index(0, 1), 10.0);
        e.setData(e.index(0, 2), 10.0);
        // Minimum 2 in column 3, optimum 10 in column 1, current 10 in column 2: equal to the
        // optimum, yellow.
        ColorQuantDelegate q(nullptr, 3, 1, 2);
        QCOMPARE(corNoCentro(&q, &e, 0, 0), QColor("yellow"));

        // The due day read from the column given (an empty one would read as long past).
        QStandardItemModel v(1, 3);
        v.setData(v.index(0, 2), QDateTime(QDate(2023, 12, 1), QTime(12, 0)).toSecsSinceEpoch());
        ColorDeadLineDelegate aVencer(nullptr, 2);
        // The clock stays fixed from above, and the due day in column 2 reads light green.
        QCOMPARE(corNoCentro(&aVencer, &v, 0, 0), QColor("lightgreen"));
    }

    void spinBoxDeQuantidade()
    {
        QStandardItemModel m(1, 1);
        m.setData(m.index(0, 0), 0);
        QWidget pai;
        SpinBoxDelegate d;
        QStyleOptionViewItem op;
        QWidget *editor = d.createEditor(&pai, op, m.index(0, 0));
        auto *spin = qobject_cast<QSpinBox *>(editor);
        QVERIFY(spin);
        // The editor allows 1 to 100.
        QCOMPARE(spin->minimum(), 1);
        QCOMPARE(spin->maximum(), 100);
        d.setEditorData(editor, m.index(0, 0));
        // A stored 0 is below the minimum, so the editor shows 1, and writing back stores 1.
        QCOMPARE(spin->value(), 1);
        d.setModelData(editor, &m, m.index(0, 0));
        QCOMPARE(m.data(m.index(0, 0)).toInt(), 1);
        spin->setValue(7);
        d.setModelData(editor, &m, m.index(0, 0));
        QCOMPARE(m.data(m.index(0, 0)).toInt(), 7);
    }
};

// QTEST_MAIN gives a GUI application, which the painters and widget editors need.
QTEST_MAIN(TstPintores)
#include "tst_pintores.moc"
