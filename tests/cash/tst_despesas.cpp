/*
 * Drives the Despesas window through its widgets against a test database that is rebuilt for each
 * test, and checks both what the tables show and what lands in the despesas and itemdespesa
 * tables. Each test builds a fresh window after init has seeded four items and pinned the clock to
 * HOJE, so the window opens on that day. RespondeDialogos answers the dialogs, and its tratador is
 * swapped before each click that opens a keypad or calendar, so the order of setTratador and the
 * click matters. The helpers read a table column, serialise the stored expenses, signal a row
 * found by its text and pick a calendar day.
 */
#include "catalogue/apoiocatalogo.h"
#include "support/tratadores.h"
#include "cash/janelas/despesas.h"
#include "core/relogio.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>

// Expenses: the items, the expenses of a day, the report of a period.
class TstDespesas : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    // The day Relogio is pinned to in init. The date button first shows it in dd/MM/yy form, and
    // the report's default range starts and ends on it.
    const QDate HOJE{2026, 2, 5};

    // Reads one column of a named table's model, top to bottom, as display strings, so comparisons
    // see the formatting the window applies, such as grouped thousands and two decimals.
    static QStringList coluna(Despesas &d, const char *tabela, int col)
    {
        QStringList l;
        const QAbstractItemModel *m = filho<QTableView>(&d, tabela)->model();
        for (int r = 0; r < m->rowCount(); ++r)
            l << m->index(r, col).data().toString();
        return l;
    }
    // Serialises every stored expense as idItem|quant|valor|data|dia, with rows joined by ';' in
    // idDespesa order, so after split first() is the oldest row and last() the newest.
    static QString despesas()
    {
        return BancoTeste::valor(
                   "select group_concat(concat_ws('|', idItem, quant, valor, data, dia) order by idDespesa "
                   "separator ';') from despesas")
            .toString();
    }
    // Finds the first row whose column col shows texto and emits clicked or doubleClicked on that
    // cell, because the window reacts to these view signals. When no row matches, the test fails
    // with texto as its message.
    static void linha(Despesas &d, const char *tabela, int col, const QString &texto, bool duplo)
    {
        QTableView *v = filho<QTableView>(&d, tabela);
        const int r = linhaCom(v->model(), col, texto);
        QVERIFY2(r >= 0, qPrintable(texto));
        if (duplo)
            emit v->doubleClicked(v->model()->index(r, col));
        else
            emit v->clicked(v->model()->index(r, col));
    }
    // Sets the selected date before emitting clicked, so a slot that reads selectedDate sees the
    // same day as the signal argument.
    static void calendario(Despesas &d, const char *nome, const QDate &dia)
    {
        auto *c = filho<QCalendarWidget>(&d, nome);
        c->setSelectedDate(dia);
        emit c->clicked(dia);
    }

private slots:
    void init()
    {
        // Rebuilds the schema, pins the clock to HOJE at 19:00 and seeds four items. Item 3's '%'
        // is used by the literal-filter check in itens.
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
        Relogio::fixar(QDateTime(HOJE, QTime(19, 0)));
        QVERIFY(BancoTeste::exec("insert into itemdespesa (idItem, descricao) values (1, 'Gás'), (2, 'Gelo'), "
                                 "(3, '100% limpo'), (4, 'Farinha')"));
    }
    void cleanup()
    {
        // Unpins the clock before the database goes, so no later test inherits the fixed time.
        Relogio::liberar();
        m_banco.destruir();
    }

    void itens()
    {
        Despesas d;
        RespondeDialogos r;
        // The four seeded items are listed, and column 0, the id, stays hidden.
        QCOMPARE(coluna(d, "tableView_itens", 1).size(), 4);
        QVERIFY(filho<QTableView>(&d, "tableView_itens")->isColumnHidden(0));
        // With the line empty, Novo only shows a Cadastrar message and writes nothing.
        clicar(&d, "pushButton_novo");
        QCOMPARE(r.titulos(), QStringList{"Cadastrar"});
        QCOMPARE(r.mensagens(), QStringList{QString::fromUtf8("Item com Descrição vazia")});

        filho<QLineEdit>(&d, "lineEdit_novo")->setText("Sacolas");
        clicar(&d, "pushButton_novo");
        QVERIFY(coluna(d, "tableView_itens", 1).contains("Sacolas"));
        QVERIFY(filho<QLineEdit>(&d, "lineEdit_novo")->text().isEmpty());

        // A click picks the item for renaming.
        linha(d, "tableView_itens", 1, "Gelo", false);
        QCOMPARE(filho<QPushButton>(&d, "pushButton_novo")->text(), QStringLiteral("Atualizar"));
        QCOMPARE(filho<QLineEdit>(&d, "lineEdit_novo")->text(), QStringLiteral("Gelo"));
        filho<QLineEdit>(&d, "lineEdit_novo")->setText("Gelo em cubos");
        clicar(&d, "pushButton_novo");
        QCOMPARE(BancoTeste::valor("select descricao from itemdespesa where idItem=2").toString(),
                 QStringLiteral("Gelo em cubos"));
        // Four seeded items plus Sacolas: the rename updated idItem 2 instead of adding a row.
        QCOMPARE(BancoTeste::valor("select count(*) from itemdespesa").toInt(), 5);

        // The filter is a plain substring: "%" stands for itself.
        filho<QLineEdit>(&d, "lineEdit_filtrar")->setText("0%");
        clicar(&d, "pushButton_filtrar");
        QCOMPARE(coluna(d, "tableView_itens", 1), QStringList{"100% limpo"});
        // 'g' also matches the capital G of Gás, so the filter ignores case. Farinha, Sacolas and
        // 100% limpo contain no g.
        filho<QLineEdit>(&d, "lineEdit_filtrar")->setText("g");
        clicar(&d, "pushButton_filtrar");
        QCOMPARE(coluna(d, "tableView_itens", 1), (QStringList{QString::fromUtf8("Gás"), "Gelo em cubos"}));
    }

    void despesasDoDia()
    {
        // All three rows share today's dia, but only the first has data exactly equal to today's
        // text. The second's data is cut short, and the third's names another day.
        QVERIFY(BancoTeste::exec("insert into despesas (idItem, quant, valor, data, dia) values "
                                 "(1, 1, 100, '05/02/26', '2026-02-05'), (2, 2, 8, '05/02/2', '2026-02-05'), "
                                 "(2, 3, 9, '04/02/26', '2026-02-05')"));
        Despesas d;
        RespondeDialogos r;
        QCOMPARE(filho<QPushButton>(&d, "pushButton_data")->text(), QStringLiteral("05/02/26"));
        // Only the exact day text: no wildcard, no other day stored with this `dia`.
        QCOMPARE(coluna(d, "tableView_despesas", 2), QStringList{QString::fromUtf8("Gás")});

        // Ok without an amount, then without a quantity.
        clicar(&d, "pushButton_ok");
        QCOMPARE(r.mensagens(), QStringList{"Digite o valor da despesa!!!"});
        // The keypad reads digits and Dot: 1, 2, 3, 4, Dot, 5 gives 1234.5, which is shown with
        // two decimals as R$1234.50.
        r.setTratador(teclar({"1", "2", "3", "4", "Dot", "5"}));
        clicar(&d, "pushButton_preco");
        QCOMPARE(filho<QPushButton>(&d, "pushButton_preco")->text(), QStringLiteral("R$1234.50"));
        // With an amount but no item or quantity, Ok neither writes anything nor shows another
        // message.
        clicar(&d, "pushButton_ok");
        QCOMPARE(r.mensagens().size(), 1);
        QCOMPARE(BancoTeste::valor("select count(*) from despesas").toInt(), 3);

        // A new expense on the day picked: an item by double click and its quantity.
        r.setTratador(qualquer({escolherDia(QDate(2026, 1, 20)), teclar({"2", "Dot", "5"})}));
        clicar(&d, "pushButton_data");
        QCOMPARE(filho<QPushButton>(&d, "pushButton_data")->text(), QStringLiteral("20/01/26"));
        // The double click asks for the item's quantity; 2, Dot, 5 gives 2.50.
        linha(d, "tableView_itens", 1, "Farinha", true);
        QCOMPARE(filho<QLabel>(&d, "label_item")->text(), QStringLiteral("Farinha qtde: 2.50"));
        clicar(&d, "pushButton_ok");
        // The new row stores the picked day both as dd/MM/yy text and as the dia date, and it
        // takes the amount still held on the price button.
        QCOMPARE(despesas().split(';').last(), QStringLiteral("4|2.50|1234.50|20/01/26|2026-01-20"));
        // The table now shows the picked day, whose only row is the new one, with its amount
        // grouped by thousands.
        QCOMPARE(coluna(d, "tableView_despesas", 4), QStringList{"1,234.50"});
        // The amount as a number, for the window to read, is not shown.
        QVERIFY(filho<QTableView>(&d, "tableView_despesas")->isColumnHidden(5));
        // The item label is cleared, so the next Ok needs a fresh pick.
        QVERIFY(filho<QLabel>(&d, "label_item")->text().isEmpty());

        // A click on a day row, then Ok with a freshly picked item and quantity, updates that
        // row's quantity, amount and day; its item stays.
        r.setTratador(qualquer({escolherDia(QDate(2026, 2, 5)), teclar({"4"})}));
        clicar(&d, "pushButton_data");
        linha(d, "tableView_despesas", 2, QString::fromUtf8("Gás"), false);
        linha(d, "tableView_itens", 1, "Gelo", true);
        r.setTratador(teclar({"5", "0"}));
        clicar(&d, "pushButton_preco");
        r.setTratador(escolherDia(QDate(2026, 2, 6)));
        clicar(&d, "pushButton_data");
        clicar(&d, "pushButton_ok");
        // Row 1 keeps idItem 1 even though Gelo was picked. Quantity 4, amount 50 and the new day
        // replace the old values.
        QCOMPARE(despesas().split(';').first(), QStringLiteral("1|4.00|50.00|06/02/26|2026-02-06"));
        // Three seeded rows plus the earlier insert: the update added nothing.
        QCOMPARE(BancoTeste::valor("select count(*) from despesas").toInt(), 4);

        // A double click corrects a row: the keypad opens on its quantity, the amount in full.
        r.setTratador(teclar({"AC", "Dot", "5"}));
        linha(d, "tableView_despesas", 2, QString::fromUtf8("Gás"), true);
        QCOMPARE(filho<QLabel>(&d, "label_item")->text(), QString::fromUtf8("Gás qtde: 0.50"));
        QCOMPARE(filho<QPushButton>(&d, "pushButton_preco")->text(), QStringLiteral("R$50.00"));
        clicar(&d, "pushButton_ok");
        // Only the quantity changed; the amount and the day are the ones the double click loaded.
        QCOMPARE(despesas().split(';').first(), QStringLiteral("1|0.50|50.00|06/02/26|2026-02-06"));
    }

    void apagarEFalhas()
    {
        QVERIFY(BancoTeste::exec("insert into despesas (idDespesa, idItem, quant, valor, data, dia) values "
                                 "(1, 1, 1, 100, '05/02/26', '2026-02-05'), (2, 2, 1, 5, '05/02/26', '2026-02-05')"));
        Despesas d;
        RespondeDialogos r;
        // Apagar with no row selected only warns.
        clicar(&d, "pushButton_apagar");
        QCOMPARE(r.mensagens().last(), QStringLiteral("Selecione uma despesa para apagar!!!"));
        linha(d, "tableView_despesas", 2, "Gelo", false);
        // Answering Não to the confirmation keeps both rows.
        r.responder(QString::fromUtf8("Não"));
        clicar(&d, "pushButton_apagar");
        QCOMPARE(BancoTeste::valor("select count(*) from despesas").toInt(), 2);
        r.responder("Sim");
        clicar(&d, "pushButton_apagar");
        QCOMPARE(r.titulos().last(), QStringLiteral("Apagar"));
        QCOMPARE(BancoTeste::valor("select group_concat(idDespesa) from despesas").toString(), QStringLiteral("1"));

        // Failed writes are told, and what was entered stays for another try.
        QVERIFY(falharEm("despesas", "before insert", "1"));
        r.setTratador(teclar({"7"}));
        linha(d, "tableView_itens", 1, "Farinha", true);
        clicar(&d, "pushButton_preco");
        clicar(&d, "pushButton_ok");
        QCOMPARE(r.mensagens().last(), QString::fromUtf8("Erro na gravação de dados!"));
        // The picked item and quantity survive the failure, so a second Ok succeeds without
        // re-entry once the trigger is gone.
        QCOMPARE(filho<QLabel>(&d, "label_item")->text(), QStringLiteral("Farinha qtde: 7.00"));
        QVERIFY(BancoTeste::exec("drop trigger falha_despesas_insert"));
        clicar(&d, "pushButton_ok");
        // The delete left one row, and the retried insert adds a second.
        QCOMPARE(BancoTeste::valor("select count(*) from despesas").toInt(), 2);

        QVERIFY(falharEm("despesas", "before delete", "1"));
        linha(d, "tableView_despesas", 2, QString::fromUtf8("Gás"), false);
        r.responder("Sim");
        clicar(&d, "pushButton_apagar");
        QCOMPARE(r.mensagens().last(), QString::fromUtf8("Erro na gravação de dados!"));
        // The failed delete leaves both rows and reports the same write error.
        QCOMPARE(BancoTeste::valor("select count(*) from despesas").toInt(), 2);

        QVERIFY(falharEm("itemdespesa", "before update", "1"));
        linha(d, "tableView_itens", 1, "Gelo", false);
        filho<QLineEdit>(&d, "lineEdit_novo")->setText("Gelo seco");
        clicar(&d, "pushButton_novo");
        QCOMPARE(r.mensagens().last(), QString::fromUtf8("Erro na gravação de dados!"));
        // The typed name stays in the field for another try.
        QCOMPARE(filho<QLineEdit>(&d, "lineEdit_novo")->text(), QStringLiteral("Gelo seco"));
    }

    void relatorios()
    {
        // Five rows placed around the window's default range; at start only the row on HOJE falls
        // inside it.
        QVERIFY(BancoTeste::exec("insert into despesas (idItem, quant, valor, data, dia) values "
                                 "(1, 1, 1234.50, '05/02/26', '2026-02-05'), (2, 2, 10, '20/01/26', '2026-01-20'), "
                                 "(2, 1, 5.25, '31/01/26', '2026-01-31'), (4, 3, 7, '01/03/26', '2026-03-01'), "
                                 "(1, 1, 99, '19/01/26', '2026-01-19')"));
        Despesas d;
        RespondeDialogos r;
        // The opening total covers only today's row.
        QCOMPARE(filho<QLabel>(&d, "label_despesa")->text(), QStringLiteral("Despesas: R$1234.50"));
        calendario(d, "calendarWidget_inicio", QDate(2026, 1, 20));
        // With the start moved, the rows from that day up to today are listed in day order, while
        // the earlier row and the later row stay out.
        QCOMPARE(coluna(d, "tableView_relatorio", 1), (QStringList{"20/01/26", "31/01/26", "05/02/26"}));
        // 10 + 5.25 + 1234.50 = 1249.75.
        QCOMPARE(filho<QLabel>(&d, "label_despesa")->text(), QStringLiteral("Despesas: R$1249.75"));
        QVERIFY(!filho<QTableView>(&d, "tableView_relatorio")->isColumnHidden(1));

        clicar(&d, "pushButton_diario");
        QCOMPARE(filho<QPushButton>(&d, "pushButton_diario")->text(), QStringLiteral("Agrupado"));
        // Agrupado sums per item over the same range and hides the day column. Gelo has 2 + 1 = 3
        // for 10 + 5.25 = 15.25, and Gás has 1 for 1234.50, so the total is unchanged.
        QCOMPARE(coluna(d, "tableView_relatorio", 2), (QStringList{"Gelo", QString::fromUtf8("Gás")}));
        const QStringList quant = coluna(d, "tableView_relatorio", 3);
        QCOMPARE(quant.size(), 2);
        // The quantities are compared as numbers, not as their display text.
        QCOMPARE(quant.at(0).toDouble(), 3.0);
        QCOMPARE(quant.at(1).toDouble(), 1.0);
        QCOMPARE(coluna(d, "tableView_relatorio", 4), (QStringList{"15.25", "1,234.50"}));
        QCOMPARE(filho<QLabel>(&d, "label_despesa")->text(), QStringLiteral("Despesas: R$1249.75"));
        QVERIFY(filho<QTableView>(&d, "tableView_relatorio")->isColumnHidden(1));
        QVERIFY(filho<QTableView>(&d, "tableView_relatorio")->isColumnHidden(5));
        // A second click switches back; the button text names the mode now shown.
        clicar(&d, "pushButton_diario");
        QCOMPARE(filho<QPushButton>(&d, "pushButton_diario")->text(), QString::fromUtf8("Diário"));

        // Clamps: a start after the end becomes the end, an end before the start the start.
        calendario(d, "calendarWidget_inicio", QDate(2026, 3, 1));
        QCOMPARE(r.mensagens().last(), QString::fromUtf8("Data Inválida (maior que final)!!!"));
        // The start, clamped to the end (today), leaves only today's row.
        QCOMPARE(coluna(d, "tableView_relatorio", 1), QStringList{"05/02/26"});
        calendario(d, "calendarWidget_final", QDate(2026, 3, 1));
        // Moving the end forward brings in the later row.
        QCOMPARE(coluna(d, "tableView_relatorio", 1), (QStringList{"05/02/26", "01/03/26"}));
        calendario(d, "calendarWidget_final", QDate(2026, 1, 1));
        QCOMPARE(r.mensagens().last(), QString::fromUtf8("Data Inválida (menor que inicial)!!!"));
        // The end is clamped to the start, which is still today, so one row remains.
        QCOMPARE(coluna(d, "tableView_relatorio", 1), QStringList{"05/02/26"});
    }
};

QTEST_MAIN(TstDespesas)
#include "tst_despesas.moc"
