/*
 * Checks three helpers the report windows share: classesABC gives each value an A, B or C class,
 * blocosRelatorio splits a title and its lines into message-sized blocks, and percentual divides
 * by a total that may be zero. Each data table pairs an input with the exact output expected, so a
 * change to any rule shows up as a failing row.
 */
#include "reports/textorelatorio.h"

#include <QtTest>

// The rules the report windows share: ABC classes, Telegram blocks and shares.
class TstTextoRelatorio : public QObject
{
    Q_OBJECT

    static QString letras(const QList<QChar> &classes)
    {
        // Joins the class letters into one string, so a whole classification is compared at once
        // and a failure prints readable text such as "AABCC".
        QString r;
        for (QChar c : classes)
            r += c;
        return r;
    }

private slots:
    void curvaABC_data()
    {
        QTest::addColumn<QList<double>>("valores");
        QTest::addColumn<QString>("classes");
        // The class follows the share of the total that comes before the row. Here the total is
        // 100, so the shares before each row are 0 and 50 (A), 90 (B), and 95 and 98 (C). In the
        // next row, 94 % before the last row still gives B, so B and C split between 94 % and 95
        // %.
        QTest::newRow("50/40/5/3/2") << QList<double>{50, 40, 5, 3, 2} << "AABCC";
        QTest::newRow("70/10/8/6/6") << QList<double>{70, 10, 8, 6, 6} << "AABBB";
        QTest::newRow("um item") << QList<double>{12.5} << "A";
        QTest::newRow("dois itens iguais") << QList<double>{10, 10} << "AA";
        // 79.99 % before the row still lets it into A; exactly 80 % does not.
        QTest::newRow("limite de 80 em centavos") << QList<double>{79.99, 0.01, 15, 5} << "AABC";
        // In doubles 0.7 + 0.1 falls short of 0.8 and would let the third row into A.
        QTest::newRow("contas em centavos") << QList<double>{0.7, 0.1, 0.15, 0.05} << "AABC";
        // With a zero total there is no share to compute, and every row is still expected to be A.
        QTest::newRow("tudo zero") << QList<double>{0, 0} << "AA";
        QTest::newRow("nenhum") << QList<double>{} << "";
    }
    void curvaABC()
    {
        QFETCH(QList<double>, valores);
        QFETCH(QString, classes);
        QCOMPARE(letras(classesABC(valores)), classes);
    }

    void blocosDoTelegram_data()
    {
        QTest::addColumn<int>("linhas");
        QTest::addColumn<QList<int>>("porMensagem"); // lines in each message
        // Even with no lines, one message goes out holding only the title.
        QTest::newRow("nenhuma linha: só o título") << 0 << QList<int>{0};
        QTest::newRow("30") << 30 << QList<int>{30};
        QTest::newRow("31") << 31 << QList<int>{31};
        // The first message holds the title plus 31 lines and each later one holds 30, so 62 lines
        // split as 31 + 30 + 1.
        QTest::newRow("32") << 32 << QList<int>{31, 1};
        QTest::newRow("61") << 61 << QList<int>{31, 30};
        QTest::newRow("62") << 62 << QList<int>{31, 30, 1};
    }
    void blocosDoTelegram()
    {
        QFETCH(int, linhas);
        QFETCH(QList<int>, porMensagem);
        QStringList l;
        for (int i = 0; i < linhas; ++i)
            l << QStringLiteral("linha %1\n").arg(i);
        const QStringList blocos = blocosRelatorio(QStringLiteral("Título\n"), l);
        QCOMPARE(blocos.size(), porMensagem.size());
        int n = 0;
        // Rebuilds each expected block by taking the lines in order through n, with the title only
        // at the front of block 0.
        for (int k = 0; k < blocos.size(); ++k) {
            QString esperado = k == 0 ? QStringLiteral("Título\n") : QString();
            for (int i = 0; i < porMensagem.at(k); ++i)
                esperado += l.at(n++);
            QCOMPARE(blocos.at(k), esperado);
        }
        // An empty title with no lines gives no block at all, unlike the zero-line row, where the
        // title alone still makes one message.
        QVERIFY(blocosRelatorio(QString(), {}).isEmpty());
    }

    void percentualDeZero()
    {
        // A zero total returns 0.0 rather than dividing; 25 of 200 gives 12.5.
        QCOMPARE(percentual(5, 0), 0.0);
        QCOMPARE(percentual(25, 200), 12.5);
    }
};

QTEST_GUILESS_MAIN(TstTextoRelatorio)
#include "tst_textorelatorio.moc"
