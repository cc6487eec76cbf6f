/*
 * Drives the Keypad window by clicking its buttons by object name. After each key sequence it
 * checks the text shown, the value in the caller's variable, and whether the window is still open.
 * setValor binds either a double or a Dinheiro, which the keypad writes back to. The rows show
 * that variable written on Enter or by setTexto, not while typing, and left alone when the window
 * is closed. The last tests go through digitaValor and digitaNovoValor, with RespondeDialogos
 * answering the window through a handler from support/tratadores.h.
 */
#include "access/janelas/keypad.h"
#include "support/respondedialogos.h"
#include "support/tratadores.h"

#include <QPushButton>
#include <QtTest>

// Key sequences on the keypad: the text typed, what reaches the caller's variable and
// whether the window is still open.
class TstKeypad : public QObject
{
    Q_OBJECT

    static QString botao(const QString &tecla)
    {
        // Lists only the labels whose button name is not "pushButtonKey" plus the label; digits
        // fall to that default in the return below. "+/-" maps to pushButtonKeyReturn.
        static const QHash<QString, QString> nomes = {{".", "pushButtonKeyDot"},      {",", "pushButtonKeyComma"},
                                                      {"Back", "pushButtonKeyBack"},  {"AC", "pushButtonKeyAC"},
                                                      {"+/-", "pushButtonKeyReturn"}, {"Enter", "pushButtonKeyEnter"}};
        return nomes.value(tecla, "pushButtonKey" + tecla);
    }

    static void teclar(Keypad &k, const QStringList &teclas)
    {
        for (const QString &t : teclas) {
            auto *b = k.findChild<QPushButton *>(botao(t));
            // A missing button fails the row, with the key's label as the message.
            QVERIFY2(b, qPrintable(t));
            b->click();
        }
    }

private slots:
    void sequencias_data()
    {
        QTest::addColumn<double>("inicial");
        QTest::addColumn<QStringList>("teclas");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<double>("valor");
        QTest::addColumn<bool>("aberto");

        // A zero start shows empty text, yet Enter still writes 0 and closes the window.
        QTest::newRow("zero mostra vazio, Enter grava 0") << 0.0 << QStringList{"Enter"} << "" << 0.0 << false;
        // A double start is shown with two decimals, so 12.5 reads "12.50"; the typed 3 makes
        // "12.503", which Enter writes as it is.
        QTest::newRow("12.5 vira 12.50 e recebe 3") << 12.5 << QStringList{"3", "Enter"} << "12.503" << 12.503 << false;
        QTest::newRow("zero no texto vazio nada faz") << 0.0 << QStringList{"0", "0"} << "" << 0.0 << true;
        QTest::newRow("ponto no vazio vira 0.") << 0.0 << QStringList{".", "0"} << "0.0" << 0.0 << true;
        // Once the text holds a point, a second point and a comma are both ignored.
        QTest::newRow("segundo ponto ignorado") << 0.0 << QStringList{"1", ".", "5", ".", ","} << "1.5" << 0.0 << true;
        QTest::newRow("virgula escreve ponto") << 0.0 << QStringList{"1", ",", "2", "Enter"} << "1.2" << 1.2 << false;
        // Back leaves a lone digit in place, and the value is unchanged because no Enter came.
        QTest::newRow("back em um digito fica") << 0.0 << QStringList{"7", "Back"} << "7" << 0.0 << true;
        QTest::newRow("back em 1.5 da 1") << 0.0 << QStringList{"1", ".", "5", "Back"} << "1" << 0.0 << true;
        QTest::newRow("back em -5 esvazia") << 0.0 << QStringList{"5", "+/-", "Back"} << "" << 0.0 << true;
        // The first Back gives "12.5" and the second gives "12."; the dangling point goes with it,
        // leaving "12". No Enter came, so 12.5 stays.
        QTest::newRow("back em 12.50 tira ponto pendente")
            << 12.5 << QStringList{"Back", "Back"} << "12" << 12.5 << true;
        QTest::newRow("sinal no vazio e de volta") << 0.0 << QStringList{"+/-", "+/-"} << "" << 0.0 << true;
        QTest::newRow("negativo") << 0.0 << QStringList{"4", "+/-", "Enter"} << "-4" << -4.0 << false;
        QTest::newRow("AC e novo valor") << 12.5 << QStringList{"AC", "9", "Enter"} << "9" << 9.0 << false;
        // A text that is no number writes nothing and keeps the window open.
        QTest::newRow("Enter em - preserva o valor")
            << 3.25 << QStringList{"AC", "+/-", "Enter"} << "-" << 3.25 << true;
        QTest::newRow("Enter em -. preserva o valor")
            << 3.25 << QStringList{"AC", "+/-", ".", "Enter"} << "-." << 3.25 << true;
    }
    void sequencias()
    {
        QFETCH(double, inicial);
        QFETCH(QStringList, teclas);
        QFETCH(QString, texto);
        QFETCH(double, valor);
        QFETCH(bool, aberto);

        // The keypad writes through the pointer, so alvo holds the result once the keys are
        // clicked.
        double alvo = inicial;
        Keypad k;
        k.setValor(&alvo);
        k.show();
        teclar(k, teclas);
        QCOMPARE(k.getTexto(), texto);
        QCOMPARE(alvo, valor);
        QCOMPARE(k.isVisible(), aberto);
    }

    // Money typed on the keypad reaches the caller to the cent, half away from zero, as the
    // windows rounded the typed number before; it starts from the amount's own text.
    void dinheiro_data()
    {
        QTest::addColumn<qint64>("inicial");
        QTest::addColumn<QStringList>("teclas");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<qint64>("centavos");
        QTest::addColumn<bool>("aberto");

        // clang-format off
        QTest::newRow("zero mostra vazio") << qint64(0) << QStringList{"Enter"} << "" << qint64(0) << false;
        // 12.503 rounds to 1250 cents, while half a cent rounds up: 0.125 gives 13.
        QTest::newRow("12,50 recebe 3") << qint64(1250) << QStringList{"3", "Enter"} << "12.503" << qint64(1250) << false;
        QTest::newRow("meio centavo sobe") << qint64(0) << QStringList{"0", ".", "1", "2", "5", "Enter"} << "0.125" << qint64(13) << false;
        // The row needs 101 cents, which rounding 1.005 times 100 as a double would not give,
        // since that double lies just below 1.005 and the product is 100.4999....
        QTest::newRow("1.005 vira 1.01") << qint64(0) << QStringList{"1", ".", "0", "0", "5", "Enter"} << "1.005" << qint64(101) << false;
        // Rounding goes half away from zero on the negative side too: -2.005 gives -201, not -200.
        QTest::newRow("negativo arredonda para longe do zero") << qint64(0) << QStringList{"2", ".", "0", "0", "5", "+/-", "Enter"} << "-2.005" << qint64(-201) << false;
        QTest::newRow("sem Enter nada grava") << qint64(700) << QStringList{"AC", "9"} << "9" << qint64(700) << true;
        QTest::newRow("Enter em - preserva") << qint64(325) << QStringList{"AC", "+/-", "Enter"} << "-" << qint64(325) << true;
        // clang-format on
    }
    void dinheiro()
    {
        QFETCH(qint64, inicial);
        QFETCH(QStringList, teclas);
        QFETCH(QString, texto);
        QFETCH(qint64, centavos);
        QFETCH(bool, aberto);

        // Dinheiro::centavos builds the amount from whole cents, so each row's figures are in
        // cents.
        Dinheiro alvo = Dinheiro::centavos(inicial);
        Keypad k;
        k.setValor(&alvo);
        k.show();
        teclar(k, teclas);
        QCOMPARE(k.getTexto(), texto);
        QCOMPARE(alvo, Dinheiro::centavos(centavos));
        QCOMPARE(k.isVisible(), aberto);
    }

    void dinheiroInicialComDuasCasas()
    {
        Dinheiro v = Dinheiro::centavos(700);
        Keypad k;
        k.setValor(&v);
        // A Dinheiro amount is shown with two decimals and its sign: 700 cents reads "7.00" and
        // -305 reads "-3.05". Calling setValor again rebinds the keypad and rereads the text.
        QCOMPARE(k.getTexto(), QStringLiteral("7.00"));
        v = -Dinheiro::centavos(305);
        k.setValor(&v);
        QCOMPARE(k.getTexto(), QStringLiteral("-3.05"));
        // setTexto writes at once, without Enter, rounding 4.125 to 413 cents.
        k.setTexto(QStringLiteral("4.125"));
        QCOMPARE(v, Dinheiro::centavos(413));
    }

    void valorInicialComDuasCasas()
    {
        double v = 7.0;
        Keypad k;
        k.setValor(&v);
        QCOMPARE(k.getTexto(), QStringLiteral("7.00"));
    }

    void fecharPelaJanelaNaoGrava()
    {
        double v = 42.0;
        Keypad k;
        k.setValor(&v);
        k.show();
        // Enter writes the value; the second keypad is closed through the window instead, and the
        // typed 5 never reaches v.
        teclar(k, {"AC", "1", "Enter"});
        QCOMPARE(v, 1.0);
        v = 42.0;
        Keypad k2;
        k2.setValor(&v);
        k2.show();
        teclar(k2, {"AC", "5"});
        QVERIFY(k2.close());
        QCOMPARE(v, 42.0);
    }

    void setTexto_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("lido");
        // Eleven digits come back as typed, with no exponent or grouping.
        QTest::newRow("telefone") << "11987654321" << 11987654321.0 << "11987654321";
        // A zero text reads back empty, as a zero start does; "abc" writes 0 yet keeps its text.
        QTest::newRow("zero lido como vazio") << "0" << 0.0 << "";
        QTest::newRow("nao numero grava 0") << "abc" << 0.0 << "abc";
    }
    void setTexto()
    {
        QFETCH(QString, texto);
        QFETCH(double, valor);
        QFETCH(QString, lido);
        double v = 5.0;
        Keypad k;
        k.setValor(&v);
        k.setTexto(texto);
        QCOMPARE(v, valor);
        QCOMPARE(k.getTexto(), lido);
    }

    void atalhosDoTeclado()
    {
        double v = 0;
        Keypad k;
        k.setValor(&v);
        k.show();
        // Keyboard shortcuts reach the buttons only in the active window, hence the wait for
        // activation first.
        QApplication::setActiveWindow(&k);
        QVERIFY(QTest::qWaitForWindowActive(&k));
        // A shortcut animates its button, which clicks a moment later.
        const auto tecla = [&k](Qt::Key t) {
            QTest::keyClick(&k, t);
            QTest::qWait(150);
        };
        for (Qt::Key t : {Qt::Key_8, Qt::Key_Comma, Qt::Key_2, Qt::Key_5, Qt::Key_Backspace})
            tecla(t);
        // The comma wrote a point and Backspace dropped the 5, so "8.25" became "8.2".
        QCOMPARE(k.getTexto(), QStringLiteral("8.2"));
        tecla(Qt::Key_Enter);
        QCOMPARE(v, 8.2);
        QVERIFY(!k.isVisible());
    }

    // The entry functions the windows call: the keypad opened, answered and closed.
    void tecladoDigitaValor()
    {
        RespondeDialogos r;
        double v = -5;
        // ::teclar is the handler from support/tratadores.h, not this class's static teclar, which
        // the scope operator passes over.
        r.setTratador(::teclar({}, false));
        // The return value reports a change: -5 became 5, so true; the repeat with 5 leaves the
        // value equal and gives false.
        QVERIFY(digitaValor(&v)); // closed at once: the sign is dropped
        QCOMPARE(v, 5.0);
        QVERIFY(!digitaValor(&v));
        QCOMPARE(v, 5.0);

        r.setTratador(::teclar({"AC", "1", "2", "Dot", "5"}));
        QVERIFY(digitaValor(&v));
        QCOMPARE(v, 12.5);
        r.setTratador(::teclar({"AC", "1", "2", "Dot", "5"}));
        QVERIFY(!digitaValor(&v)); // the same value is no change
        QCOMPARE(v, 12.5);
    }

    void tecladoNovoValor()
    {
        RespondeDialogos r;
        r.setTratador(::teclar({}, false));
        // digitaNovoValor returns the amount instead of writing through a pointer. Closed at once,
        // -3.5 comes back as 3.5; with AC and 7 the list has no Enter, yet 7 is returned.
        QCOMPARE(digitaNovoValor(-3.5), 3.5);
        r.setTratador(::teclar({"AC", "7"}));
        QCOMPARE(digitaNovoValor(-3.5), 7.0);
    }

    // Money on the keypad: the sign dropped, rounded to the cent; a typed value that rounds
    // to the amount already there is no change.
    void tecladoDinheiro()
    {
        RespondeDialogos r;
        Dinheiro v = -Dinheiro::centavos(500);
        r.setTratador(::teclar({}, false));
        QVERIFY(digitaValor(&v));
        QCOMPARE(v, Dinheiro::centavos(500));
        QVERIFY(!digitaValor(&v));

        r.setTratador(::teclar({"AC", "1", "2", "Dot", "5", "0", "5"}));
        QVERIFY(digitaValor(&v));
        // 12.505 rounds half away from zero to 1251 cents; the next entry, 12.514, also rounds to
        // 1251, equal to the amount held, so the call gives false.
        QCOMPARE(v, Dinheiro::centavos(1251));
        r.setTratador(::teclar({"AC", "1", "2", "Dot", "5", "1", "4"}));
        QVERIFY(!digitaValor(&v));
        QCOMPARE(v, Dinheiro::centavos(1251));

        r.setTratador(::teclar({}, false));
        QCOMPARE(digitaNovoValor(-Dinheiro::centavos(350)), Dinheiro::centavos(350));
        r.setTratador(::teclar({"AC", "0", "Dot", "1", "2", "5"}));
        // A typed 0.125 returns 13 cents, the half cent rounded up.
        QCOMPARE(digitaNovoValor(Dinheiro::centavos(350)), Dinheiro::centavos(13));
    }
};

QTEST_MAIN(TstKeypad)
#include "tst_keypad.moc"
