/*
 * Tests AberturaCaixa, the window where a manager sets each cashier's change fund, against a test
 * database that init builds fresh and cleanup drops, with the clock frozen at AGORA and the
 * session role set to 2. Each test builds the window and drives it through helpers: one reads
 * cashier names from column 1 of its table, and another invokes the click slot for a named row.
 * RespondeDialogos answers the Keypad and confirmation dialogs the window opens. Results are read
 * back from the caixa table through fundo. Maria Caixa, user 2, is expected from the database
 * BancoTeste creates; init adds only users 7 and 8.
 */
#include "support/bancoteste.h"
#include "support/respondedialogos.h"
#include "support/tratadores.h"
#include "access/janelas/keypad.h"
#include "cash/janelas/aberturacaixa.h"
#include "core/globais.h"
#include "core/relogio.h"
#include "support/sessaoteste.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>

// The cashiers' change funds: who is listed, what a click changes, and what it leaves alone.
class TstAberturaCaixa : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    // The same instant shown as "02/01/2026" in label_datasistema. It is also the date stored with
    // a fund written while the clock is frozen.
    static constexpr qint64 AGORA = 1767394800;

    // Finds the view by object name. Callers dereference the result without a check, so renaming
    // the view in the form breaks every test.
    static QTableView *tabela(AberturaCaixa &a) { return a.findChild<QTableView *>("tableView_caixa"); }
    // Reads the model the view shows, in row order, so a sort applied through the view changes
    // this list, as ordenadoEditaALinhaClicada relies on.
    static QStringList nomes(AberturaCaixa &a)
    {
        QStringList l;
        auto *m = tabela(a)->model();
        for (int r = 0; r < m->rowCount(); ++r)
            l << m->index(r, 1).data().toString();
        return l;
    }
    // Calls the slot by name through the meta-object, passing an index from the view's own model,
    // as a real click would. If no row carries the name, QFAIL records a failure and leaves only
    // this helper.
    static void clicarLinha(AberturaCaixa &a, const QString &nome)
    {
        auto *m = tabela(a)->model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 1).data().toString() == nome) {
                QMetaObject::invokeMethod(&a, "on_tableView_caixa_clicked", Q_ARG(QModelIndex, m->index(r, 1)));
                return;
            }
        QFAIL(qPrintable("sem linha " + nome));
    }
    // concat_ws skips NULLs, so a user with no caixa row yields just "0". One row of 150 written
    // at AGORA yields "1|150.00|1767394800".
    static QString fundo(int usuario)
    {
        return BancoTeste::valor(
                   QStringLiteral("select concat_ws('|', count(*), max(valor_abertura), max(data)) from caixa "
                                  "where id_usuario=%1")
                       .arg(usuario))
            .toString();
    }

private slots:
    // Bia is inactive yet listaSoCaixas expects her in the list, so the listing does not filter on
    // ativo. Gil, with tipo 2, must not appear.
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        // A second cashier (inactive) and a manager, who is never listed.
        QVERIFY(BancoTeste::exec("insert into usuario (id_usuario, username, nome, tipo, ativo) values "
                                 "(7, 'bia', 'Bia Caixa', 4, 0), (8, 'gil', 'Gil Gerente', 2, 1)"));
        // Freezing the clock makes the stored date and the shown system date predictable;
        // Relogio::avancar later moves it by exact seconds.
        Relogio::fixar(QDateTime::fromSecsSinceEpoch(AGORA));
        // a manager sets the funds: the service checks the role
        alterarSessao([&](Sessao &s) { s.tipo = 2; });
    }
    // The role is reset and the clock released before the database is dropped, so the next test's
    // init starts from the same state.
    void cleanup()
    {
        alterarSessao([&](Sessao &s) { s.tipo = 0; });
        Relogio::liberar();
        m_banco.destruir();
    }

    // Order matters: Maria is expected before Bia. Columns 0 and 4 must stay hidden, while column
    // 1 holds the name the helpers read.
    void listaSoCaixas()
    {
        AberturaCaixa a(nullptr);
        QCOMPARE(nomes(a), (QStringList{"Maria Caixa", "Bia Caixa"}));
        QCOMPARE(a.findChild<QLabel *>("label_datasistema")->text(), QStringLiteral("02/01/2026"));
        QVERIFY(tabela(a)->isColumnHidden(0));
        QVERIFY(tabela(a)->isColumnHidden(4));
    }

    // The first click finds no caixa row for user 2 and inserts one. The second click, 60 seconds
    // later, updates that same row: the count stays 1 and only the value and date change.
    void primeiraVezInsereDepoisAtualiza()
    {
        AberturaCaixa a(nullptr);
        RespondeDialogos r;
        // AC clears the keypad and 1, 5, 0 give 150, which the window stores as 150.00.
        r.setTratador(teclar({"AC", "1", "5", "0"}));
        r.responder("Sim");
        clicarLinha(a, "Maria Caixa");
        QCOMPARE(r.titulos().last(), QStringLiteral("Alterar valor"));
        // With no stored fund, "Valor Anterior" is followed by nothing.
        QCOMPARE(r.textos().last(), QStringLiteral("Maria Caixa\nValor Anterior: R$ \nNovo Valor: R$ 150.00"));
        QCOMPARE(fundo(2), QStringLiteral("1|150.00|%1").arg(AGORA));

        Relogio::avancar(60);
        // The keypad starts on the stored value.
        QString mostrado;
        // Wraps teclar to capture the keypad's text before any key is pressed, then forwards
        // teclar's result so the keys are still typed.
        r.setTratador([&](QWidget *w) {
            if (auto *k = qobject_cast<Keypad *>(w))
                mostrado = k->getTexto();
            return teclar({"AC", "1", "2", "5"})(w);
        });
        r.responder("Sim");
        clicarLinha(a, "Maria Caixa");
        QCOMPARE(mostrado, QStringLiteral("150.00"));
        QCOMPARE(r.textos().last(), QStringLiteral("Maria Caixa\nValor Anterior: R$ 150.00\nNovo Valor: R$ 125.00"));
        // The date is AGORA + 60 because the clock was advanced before this second write.
        QCOMPARE(fundo(2), QStringLiteral("1|125.00|%1").arg(AGORA + 60));
        // The edit to Maria leaves user 7 without a row.
        QCOMPARE(fundo(7), QStringLiteral("0"));
    }

    // Unchanged or cancelled: no question and no write (the stored fund stays).
    void semMudancaNaoPergunta_data()
    {
        // The keys typed into the keypad; enter says whether Enter follows them.
        QTest::addColumn<QStringList>("teclas");
        QTest::addColumn<bool>("enter");
        // AC without Enter closes the keypad without a value.
        QTest::newRow("fechado sem valor") << QStringList{"AC"} << false;
        // Typing 80 over the stored 80.00 is treated as unchanged.
        QTest::newRow("mesmo valor") << QStringList{"AC", "8", "0"} << true;
        // Enter alone accepts the preloaded 80.00.
        QTest::newRow("enter no valor guardado") << QStringList{} << true;
        // Without AC, the 1 is added to the shown 80.00. The resulting change is under a cent and
        // counts as no change.
        QTest::newRow("menos de um centavo") << QStringList{"1"} << true;
    }
    void semMudancaNaoPergunta()
    {
        QFETCH(QStringList, teclas);
        QFETCH(bool, enter);
        // The fund of 80 with date 5 lets the final check prove that nothing was rewritten:
        // neither the value nor the date moves.
        QVERIFY(BancoTeste::exec("insert into caixa (id_usuario, valor_abertura, data) values (2, 80, 5)"));
        AberturaCaixa a(nullptr);
        RespondeDialogos r;
        r.setTratador(teclar(teclas, enter));
        clicarLinha(a, "Maria Caixa");
        // At least one dialog was seen and every one was a Keypad, so no confirmation question was
        // asked.
        QVERIFY(r.quantidade() > 0);
        for (const DialogoVisto &d : r.vistos())
            QCOMPARE(d.classe, QStringLiteral("Keypad"));
        QCOMPARE(fundo(2), QStringLiteral("1|80.00|5"));
    }

    // The title check proves the question was asked for Bia. Answering "Não" leaves user 7 with no
    // row.
    void naoConfirmadoNaoGrava()
    {
        AberturaCaixa a(nullptr);
        RespondeDialogos r;
        r.setTratador(teclar({"AC", "9", "9"}));
        r.responder(QString::fromUtf8("Não"));
        clicarLinha(a, "Bia Caixa");
        QCOMPARE(r.titulos().last(), QStringLiteral("Alterar valor"));
        QCOMPARE(fundo(7), QStringLiteral("0"));
    }

    // Sorted by a header, a click still edits the cashier on that line.
    void ordenadoEditaALinhaClicada()
    {
        AberturaCaixa a(nullptr);
        // After sorting, Bia is on the first line. The click must edit the cashier shown on that
        // line, not whoever sat there before the sort.
        tabela(a)->sortByColumn(1, Qt::AscendingOrder);
        QCOMPARE(nomes(a), (QStringList{"Bia Caixa", "Maria Caixa"}));
        RespondeDialogos r;
        r.setTratador(teclar({"AC", "7", "0"}));
        r.responder("Sim");
        clicarLinha(a, "Bia Caixa");
        QVERIFY(r.textos().last().startsWith("Bia Caixa\n"));
        QCOMPARE(fundo(7), QStringLiteral("1|70.00|%1").arg(AGORA));
        // Maria, now on the second line, is untouched.
        QCOMPARE(fundo(2), QStringLiteral("0"));
    }
};

// QTEST_MAIN creates the application object the widgets need and runs each private slot. The moc
// include is required because the Q_OBJECT class lives in this .cpp.
QTEST_MAIN(TstAberturaCaixa)
#include "tst_aberturacaixa.moc"
