/*
 * A Qt Test suite that drives the ContasaPagar window against a test database built by BancoTeste.
 * The database is rebuilt for every test, with the clock fixed at 2028-01-20 10:00 and an
 * administrator session. Helpers seed unpaid bills at local midnight and read back each bill's due
 * date, its paid flag, and the paid-bills table. Tests find widgets by object name, answer modal
 * dialogs through RespondeDialogos, and check both what the views show and what the tables hold.
 * falharEm makes chosen writes fail so the warning and rollback paths can be checked; init and
 * cleanup bracket every test.
 */
#include "core/globais.h"
#include "catalogue/apoiocatalogo.h"
#include "support/tratadores.h"
#include "cash/janelas/contasapagar.h"
#include "core/relogio.h"
#include "support/sessaoteste.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTemporaryDir>

// Bills to pay: the due list and paying a bill, the paid list and its CSV, the register.
class TstContasaPagar : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    // Local midnight of the date as Unix seconds, the form the data column is compared in. Against
    // the fixed 10:00 clock this puts a bill dated a year or a month away on the near side of the
    // cut-off.
    static qint64 meiaNoite(const QDate &d) { return d.startOfDay().toSecsSinceEpoch(); }
    // Inserts an unpaid bill. valor goes in unquoted, so it must be a numeric literal, and obs is
    // quoted without escaping, so it must hold no single quote. periodo follows the codes checked
    // in proximoVencimento (0 one-off, 1 weekly, 2 monthly), and modo 1 shows as a bank slip. A
    // failed QVERIFY here only returns from this helper.
    static void conta(int id, const QDate &vence, const QString &obs, const QString &valor, int periodo, int modo = 0)
    {
        QVERIFY(BancoTeste::exec(
            QStringLiteral("insert into contasapagar (id_conta, data, observacao, pago, valor, periodo, "
                           "modopagto) values (%1, %2, '%3', 0, %4, %5, %6)")
                .arg(id)
                .arg(meiaNoite(vence))
                .arg(obs, valor)
                .arg(periodo)
                .arg(modo)));
    }
    // One string "dd/mm/yyyy|pago" per bill, so a single compare checks both the advanced due date
    // and the paid flag.
    static QString bill(int id)
    {
        return BancoTeste::valor(QStringLiteral("select concat_ws('|', from_unixtime(data,'%d/%m/%Y'), pago) from "
                                                "contasapagar where id_conta=%1")
                                     .arg(id))
            .toString();
    }
    // Every paid row in insertion order as "data|observacao|valor", joined by ';'. group_concat
    // over no rows gives NULL, which reads back as an empty QString, so QString() means nothing
    // was recorded.
    static QString pagas()
    {
        return BancoTeste::valor("select group_concat(concat_ws('|', data, observacao, valor) order by idPagas "
                                 "separator ';') from contaspagas")
            .toString();
    }
    static QTableView *tabela(ContasaPagar &c, const char *nome) { return filho<QTableView>(&c, nome); }
    // The descriptions shown, in the view's order.
    static QStringList descricoes(ContasaPagar &c, const char *nome)
    {
        QStringList l;
        const QAbstractItemModel *m = tabela(c, nome)->model();
        // The column is found by its header because the three views differ in layout. If no header
        // matches, coluna ends at columnCount, the index is invalid and every entry comes back
        // empty.
        int coluna = 0;
        while (coluna < m->columnCount()
               && m->headerData(coluna, Qt::Horizontal).toString() != QString::fromUtf8("Descrição"))
            ++coluna;
        for (int r = 0; r < m->rowCount(); ++r)
            l << m->index(r, coluna).data().toString();
        return l;
    }
    static void duploClique(ContasaPagar &c, const QString &descricao)
    {
        QTableView *v = tabela(c, "tableView_contas");
        // The row is matched on column 2 and the signal is emitted directly, so no mouse events or
        // visible window are needed. The failure message names the missing description.
        const int r = linhaCom(v->model(), 2, descricao);
        QVERIFY2(r >= 0, qPrintable(descricao));
        emit v->doubleClicked(v->model()->index(r, 1));
    }
    static void cliqueCadastro(ContasaPagar &c, const QString &descricao)
    {
        QTableView *v = tabela(c, "tableView_contasapagar");
        // Same for the register view, which reacts to a single click; column 3 is an arbitrary
        // cell in the matched row.
        const int r = linhaCom(v->model(), 2, descricao);
        QVERIFY2(r >= 0, qPrintable(descricao));
        emit v->clicked(v->model()->index(r, 3));
    }

private slots:
    void init()
    {
        // an administrator's changes: the services check the role
        alterarSessao([&](Sessao &s) { s.tipo = 1; });
        // Each test starts from a freshly created final schema, so rows seeded by one test never
        // reach another.
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        // 10:00 rather than midnight: "now minus a year" and "now plus a month" then fall mid-day,
        // which the bills seeded at midnight in listaDeVencimentos sit on either side of.
        Relogio::fixar(QDateTime(QDate(2028, 1, 20), QTime(10, 0)));
    }
    void cleanup()
    {
        Relogio::liberar();
        m_banco.destruir();
    }

    // codigo is the period code the function writes back. Monthly dates clamp to the month's end
    // (31/01/2028 gives 29/02, 31/01/2027 gives 28/02), and each step starts from the stored date,
    // so 28/02 goes to 28/03, not back to 31. A one-off bill keeps its date.
    void proximoVencimento_data()
    {
        QTest::addColumn<QDate>("vencimento");
        QTest::addColumn<QString>("periodo");
        QTest::addColumn<QDate>("proximo");
        QTest::addColumn<int>("codigo");
        QTest::newRow("mensal 31/01 ano bissexto") << QDate(2028, 1, 31) << "Mensal" << QDate(2028, 2, 29) << 2;
        QTest::newRow("mensal 31/01") << QDate(2027, 1, 31) << "Mensal" << QDate(2027, 2, 28) << 2;
        QTest::newRow("mensal 28/02 não volta a 31") << QDate(2027, 2, 28) << "Mensal" << QDate(2027, 3, 28) << 2;
        QTest::newRow("mensal 31/03") << QDate(2027, 3, 31) << "Mensal" << QDate(2027, 4, 30) << 2;
        QTest::newRow("mensal dezembro") << QDate(2027, 12, 15) << "Mensal" << QDate(2028, 1, 15) << 2;
        QTest::newRow("semanal virada do ano") << QDate(2027, 12, 28) << "Semanal" << QDate(2028, 1, 4) << 1;
        QTest::newRow("único") << QDate(2027, 5, 5) << QString::fromUtf8("Único") << QDate(2027, 5, 5) << 0;
    }
    void proximoVencimento()
    {
        QFETCH(QDate, vencimento);
        QFETCH(QString, periodo);
        QFETCH(QDate, proximo);
        QFETCH(int, codigo);
        // Starting at -1 proves the function writes the code even for the one-off case, where it
        // is 0.
        int c = -1;
        QCOMPARE(ContasaPagar::proximoVencimento(vencimento, periodo, &c), proximo);
        QCOMPARE(c, codigo);
    }

    // The due list keeps unpaid bills after now minus one year and before now plus one month,
    // ordered by date. Bill 1 at 2027-01-20 00:00 falls before 10:00 that day and is out; bill 3
    // at 2028-02-20 00:00 falls before 10:00 and is in; bill 4 is too far ahead; bill 5 is paid.
    void listaDeVencimentos()
    {
        const QDate hoje(2028, 1, 20);
        conta(1, QDate(2027, 1, 20), "um ano atrás", "1", 0); // now - 1 year is 10:00 that day: out
        conta(2, QDate(2027, 1, 21), "atrasada", "2", 0);
        conta(3, QDate(2028, 2, 20), "no limite", "3", 0); // midnight, before now + 1 month
        conta(4, QDate(2028, 2, 21), "longe", "4", 0);
        conta(5, hoje, "paga", "5", 0);
        QVERIFY(BancoTeste::exec("update contasapagar set pago=1 where id_conta=5"));
        ContasaPagar c;
        QCOMPARE(descricoes(c, "tableView_contas"), (QStringList{"atrasada", "no limite"}));
        QVERIFY(tabela(c, "tableView_contas")->isColumnHidden(0));
        QVERIFY(tabela(c, "tableView_contas")->isColumnHidden(6)); // the amount as a number
        // The date column shows dd/MM/yyyy, not the stored seconds.
        QCOMPARE(tabela(c, "tableView_contas")->model()->index(0, 1).data().toString(), QStringLiteral("21/01/2027"));
        // The register holds every unpaid bill.
        filho<QTabWidget>(&c, "tabWidget")->setCurrentIndex(2);
        // Bills 1 to 4: the register ignores the date window and excludes only the paid bill.
        QCOMPARE(descricoes(c, "tableView_contasapagar").size(), 4);
        // Showing the register tab empties the due list's model.
        QCOMPARE(tabela(c, "tableView_contas")->model()->rowCount(), 0);
    }

    void pagarMensalAteOFimDoMes()
    {
        conta(1, QDate(2028, 1, 31), "aluguel", "1234.50", 2, 1);
        ContasaPagar c;
        RespondeDialogos d;
        // Shown with a thousands comma and two decimals; the raw number sits in hidden column 6.
        QCOMPARE(tabela(c, "tableView_contas")->model()->index(0, 3).data().toString(), QStringLiteral("1,234.50"));
        QCOMPARE(tabela(c, "tableView_contas")->model()->index(0, 4).data().toString(), QStringLiteral("Mensal"));
        QCOMPARE(tabela(c, "tableView_contas")->model()->index(0, 5).data().toString(),
                 QString::fromUtf8("Boleto Bancário"));

        // Declining the confirmation must leave both tables as they were.
        d.responder(QString::fromUtf8("Não"));
        duploClique(c, "aluguel");
        QCOMPARE(d.titulos(), QStringList{"Pagamento de conta?"});
        QCOMPARE(pagas(), QString());
        QCOMPARE(bill(1), QStringLiteral("31/01/2028|0"));

        d.responder("Sim");
        duploClique(c, "aluguel");
        // The payment is recorded with today's date (20/01), not the due date, and with the value
        // written to two decimals.
        QCOMPARE(pagas(), QStringLiteral("2028-01-20|aluguel|1234.50"));
        // A monthly bill stays unpaid and moves on one month, clamped from 31/01 to 29/02.
        QCOMPARE(bill(1), QStringLiteral("29/02/2028|0"));
        QCOMPARE(BancoTeste::valor("select data from contasapagar").toLongLong(), meiaNoite(QDate(2028, 2, 29)));
        // Due beyond a month from now: out of the due list until the month comes.
        QCOMPARE(descricoes(c, "tableView_contas"), QStringList());
        // From 10 Feb, 29 Feb is within a month, so a reload through pushButton_3 lists the bill
        // again.
        Relogio::fixar(QDateTime(QDate(2028, 2, 10), QTime(8, 0)));
        clicar(&c, "pushButton_3");
        d.responder("Sim");
        duploClique(c, "aluguel");
        // 29/02 gives 29/03, not 31/03: the clamped day carries forward.
        QCOMPARE(bill(1), QStringLiteral("29/03/2028|0"));
        QCOMPARE(BancoTeste::valor("select count(*) from contaspagas").toInt(), 2);
    }

    void semanalAtrasadaEUnica()
    {
        conta(1, QDate(2027, 12, 30), "gás", "80", 1);
        conta(2, QDate(2028, 1, 25), "conserto", "300", 0);
        ContasaPagar c;
        RespondeDialogos d;
        // One queued answer for each of the two confirmations that follow.
        d.responder(QStringList{"Sim", "Sim"});
        duploClique(c, QString::fromUtf8("gás"));
        // Seven days on from the due date, not from the payment: still overdue, still listed.
        QCOMPARE(bill(1), QStringLiteral("06/01/2028|0"));
        QVERIFY(descricoes(c, "tableView_contas").contains(QString::fromUtf8("gás")));
        duploClique(c, "conserto");
        // A one-off bill keeps its date and gets its paid flag set, which drops it from the due
        // list.
        QCOMPARE(bill(2), QStringLiteral("25/01/2028|1"));
        QCOMPARE(descricoes(c, "tableView_contas"), QStringList{QString::fromUtf8("gás")});
        QCOMPARE(pagas(), QString::fromUtf8("2028-01-20|gás|80.00;2028-01-20|conserto|300.00"));
    }

    void pagamentoQueFalhaDesfazTudo()
    {
        conta(1, QDate(2028, 1, 31), "aluguel", "900", 2);
        conta(2, QDate(2028, 1, 31), "luz", "200", 2);
        ContasaPagar c;
        RespondeDialogos d;
        // Only the update of bill 1 fails. The paid-bills insert made in the same payment must
        // vanish with it, so contaspagas stays empty.
        QVERIFY(falharEm("contasapagar", "before update", "old.id_conta = 1"));
        d.responder("Sim");
        duploClique(c, "aluguel");
        QCOMPARE(d.titulos().last(), QStringLiteral("Contas a pagar"));
        QCOMPARE(d.mensagens().last(), QString::fromUtf8("Erro na gravação de dados"));
        QCOMPARE(pagas(), QString());
        QCOMPARE(bill(1), QStringLiteral("31/01/2028|0"));

        // Paid at another station after the list was read: not paid a second time.
        QVERIFY(BancoTeste::exec(
            QStringLiteral("update contasapagar set data=%1 where id_conta=2").arg(meiaNoite(QDate(2028, 2, 29)))));
        // The list still holds the old due date, and the test expects the payment to be refused
        // rather than record a second payment.
        d.responder("Sim");
        duploClique(c, "luz");
        QCOMPARE(d.mensagens().last(), QString::fromUtf8("Erro na gravação de dados"));
        QCOMPARE(pagas(), QString());
        QCOMPARE(bill(2), QStringLiteral("29/02/2028|0"));

        // Its value changed at another station: not paid at the value the list showed.
        conta(3, QDate(2028, 1, 31), "água", "70", 2);
        // The reload makes the list show 70 before the stored value changes to 75 underneath it.
        clicar(&c, "pushButton_3");
        QVERIFY(BancoTeste::exec("update contasapagar set valor=75 where id_conta=3"));
        d.responder("Sim");
        duploClique(c, QString::fromUtf8("água"));
        QCOMPARE(d.mensagens().last(), QString::fromUtf8("Erro na gravação de dados"));
        QCOMPARE(pagas(), QString());
        QCOMPARE(bill(3), QStringLiteral("31/01/2028|0"));
    }

    void csvDasContasPagas()
    {
        QVERIFY(BancoTeste::exec("insert into contaspagas (data, observacao, valor) values ('2028-01-25', 'reforma', "
                                 "1234567.89), ('2028-01-20', 'gás', 80), ('2028-02-20', 'limite', 12.345), "
                                 "('2028-02-21', 'fora', 1), ('2028-01-19', 'antes', 1)"));
        ContasaPagar c;
        RespondeDialogos d;
        // The day picker answers 20/01/2028, and the period runs one month to 20/02/2028. The rows
        // dated 19/01 and 21/02 fall outside it; the rest are listed in date order.
        d.setTratador(escolherDia(QDate(2028, 1, 20)));
        filho<QTabWidget>(&c, "tabWidget")->setCurrentIndex(1);
        clicar(&c, "pushButton_datapagas");
        QCOMPARE(filho<QPushButton>(&c, "pushButton_datapagas")->text(), QStringLiteral("A partir de 20/01/2028"));
        QCOMPARE(descricoes(c, "tableView_pagas"), (QStringList{QString::fromUtf8("gás"), "reforma", "limite"}));

        QTemporaryDir pasta;
        QStringList pastas{pasta.path()};
        d.setTratador(arquivos(&pastas));
        clicar(&c, "pushButton_csv");
        QCOMPARE(d.mensagens().last(), QStringLiteral("Arquivo gravado com sucesso!"));
        QFile f(pasta.filePath("contaspagas.csv"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Compared byte for byte, so the encoding, the two-digit years in the period line, the ';'
        // separators and the empty trailing Pagamento column all count. The value 12.345 is
        // written as 12.35.
        QCOMPARE(f.readAll(),
                 QByteArray("Relat\xc3\xb3rio de contas pagas no per\xc3\xadodo\n"
                            "De 20/01/28 a 20/02/28\n"
                            "Data;Descri\xc3\xa7\xc3\xa3o;Valor(R$);Pagamento;\n"
                            "2028-01-20;g\xc3\xa1s;80.00;;\n"
                            "2028-01-25;reforma;1234567.89;;\n"
                            "2028-02-20;limite;12.35;;\n"));
        f.close();

        // A cancelled folder writes nothing; an empty list an empty file.
        d.setTratador(arquivos(&pastas)); // none queued: cancelled
        // Clears the recorded titles and messages so the next checks see only this attempt.
        d.limpar();
        QVERIFY(QFile::remove(pasta.filePath("contaspagas.csv")));
        clicar(&c, "pushButton_csv");
        // A cancelled folder choice leads to no save message and no file.
        QVERIFY(!d.titulos().contains("Gravar CSV"));
        QVERIFY(!QFile::exists(pasta.filePath("contaspagas.csv")));
        QVERIFY(BancoTeste::exec("delete from contaspagas"));
        pastas << pasta.path();
        // The day picker and the folder chooser are both answered by one combined handler.
        d.setTratador(qualquer({escolherDia(QDate(2028, 1, 20)), arquivos(&pastas)}));
        clicar(&c, "pushButton_datapagas");
        clicar(&c, "pushButton_csv");
        QCOMPARE(d.mensagens().last(), QStringLiteral("Arquivo gravado com sucesso!"));
        // With no paid bills, the file is written with zero bytes, not even the header lines.
        QCOMPARE(QFileInfo(pasta.filePath("contaspagas.csv")).size(), 0);
    }

    void cadastroNovoEAtualizacao()
    {
        ContasaPagar c;
        RespondeDialogos d;
        filho<QTabWidget>(&c, "tabWidget")->setCurrentIndex(2);
        // The checks in their order.
        clicar(&c, "pushButton_gravar");
        // Keypad presses on the value dialog: the dot and then "50" give 0.50.
        d.setTratador(teclar({"Dot", "5", "0"}));
        clicar(&c, "pushButton_valor");
        QCOMPARE(filho<QPushButton>(&c, "pushButton_valor")->text(), QStringLiteral("R$0.50"));
        clicar(&c, "pushButton_gravar");
        clicar(&c, "pushButton_hoje");
        QCOMPARE(filho<QLabel>(&c, "label_data")->text(), QStringLiteral("20/01/2028"));
        clicar(&c, "pushButton_gravar");
        QCOMPARE(d.mensagens(),
                 (QStringList{"Digite um valor para a conta", "Selecione uma Data",
                              QString::fromUtf8("Corrija Descrição da conta")}));
        QCOMPARE(BancoTeste::valor("select count(*) from contasapagar").toInt(), 0);

        auto *cal = filho<QCalendarWidget>(&c, "calendarWidget");
        // The selection is set and the signal emitted, since the window reacts to the clicked
        // signal.
        cal->setSelectedDate(QDate(2028, 3, 10));
        emit cal->clicked(QDate(2028, 3, 10));
        filho<QLineEdit>(&c, "lineEdit_nome")->setText("internet");
        clicar(&c, "radioButton_mensal");
        filho<QCheckBox>(&c, "checkBox_boleto")->setChecked(true);
        clicar(&c, "pushButton_gravar");
        QCOMPARE(BancoTeste::valor("select concat_ws('|', from_unixtime(data,'%d/%m/%Y'), observacao, pago, valor, "
                                   "periodo, modopagto) from contasapagar")
                     .toString(),
                 QStringLiteral("10/03/2028|internet|0|0.50|2|1"));
        // After a save the form resets: the button reads Novo again and the period goes back to
        // one-off.
        QCOMPARE(filho<QPushButton>(&c, "pushButton_gravar")->text(), QStringLiteral("Novo"));
        QVERIFY(filho<QRadioButton>(&c, "radioButton_unico")->isChecked());

        // A bill due before today keeps its date when saved without touching the calendar.
        conta(7, QDate(2027, 12, 1), "agua", "1234.5", 0, 1);
        conta(8, QDate(2028, 4, 1), "seguro", "10", 1, 0);
        clicar(&c, "pushButton"); // Limpar after a calendar pick shows that pick
        // Leaving the tab and coming back reloads the register so bills 7 and 8 appear.
        filho<QTabWidget>(&c, "tabWidget")->setCurrentIndex(0);
        filho<QTabWidget>(&c, "tabWidget")->setCurrentIndex(2);
        cliqueCadastro(c, "agua");
        // Picking a row loads the bill into the form and switches the save button to Atualizar.
        QCOMPARE(filho<QPushButton>(&c, "pushButton_gravar")->text(), QStringLiteral("Atualizar"));
        QCOMPARE(filho<QPushButton>(&c, "pushButton_valor")->text(), QStringLiteral("R$1,234.50"));
        QVERIFY(filho<QCheckBox>(&c, "checkBox_boleto")->isChecked());
        QCOMPARE(filho<QLabel>(&c, "label_data")->text(), QStringLiteral("01/12/2027"));
        cliqueCadastro(c, "seguro");
        QVERIFY(!filho<QCheckBox>(&c, "checkBox_boleto")->isChecked());
        QVERIFY(filho<QRadioButton>(&c, "radioButton_semanal")->isChecked());
        // Reloading bill 7 after bill 8 checks that the form takes the values of the row last
        // picked.
        cliqueCadastro(c, "agua");
        filho<QLineEdit>(&c, "lineEdit_nome")->setText(QString::fromUtf8("água"));
        clicar(&c, "pushButton_gravar");
        QCOMPARE(BancoTeste::valor("select concat_ws('|', from_unixtime(data,'%d/%m/%Y'), observacao, valor, periodo) "
                                   "from contasapagar where id_conta=7")
                     .toString(),
                 QString::fromUtf8("01/12/2027|água|1234.50|0"));
        // Three rows, so saving bill 7 updated it in place rather than inserting a copy.
        QCOMPARE(BancoTeste::valor("select count(*) from contasapagar").toInt(), 3);
    }

    void gravacaoQueFalhaAvisaEGuarda()
    {
        // The condition 1 makes every insert into the table fail until the trigger is dropped
        // below.
        QVERIFY(falharEm("contasapagar", "before insert", "1"));
        ContasaPagar c;
        RespondeDialogos d;
        filho<QTabWidget>(&c, "tabWidget")->setCurrentIndex(2);
        d.setTratador(teclar({"4", "2"}));
        clicar(&c, "pushButton_valor");
        clicar(&c, "pushButton_hoje");
        filho<QLineEdit>(&c, "lineEdit_nome")->setText("gelo");
        clicar(&c, "pushButton_gravar");
        QCOMPARE(d.mensagens().last(), QString::fromUtf8("Erro na gravação de dados!"));
        // The form keeps what was typed after a failed save, so the same click can retry.
        QCOMPARE(filho<QLineEdit>(&c, "lineEdit_nome")->text(), QStringLiteral("gelo"));
        QCOMPARE(filho<QPushButton>(&c, "pushButton_valor")->text(), QStringLiteral("R$42.00"));
        // The trigger name is the one falharEm gives to a table's insert trigger.
        QVERIFY(BancoTeste::exec("drop trigger falha_contasapagar_insert"));
        clicar(&c, "pushButton_gravar");
        QCOMPARE(BancoTeste::valor("select observacao from contasapagar").toString(), QStringLiteral("gelo"));
    }

    void apagar()
    {
        conta(1, QDate(2028, 2, 1), "gelo", "10", 0);
        ContasaPagar c;
        RespondeDialogos d;
        filho<QTabWidget>(&c, "tabWidget")->setCurrentIndex(2);
        // Delete with no bill picked reports that no bill was found and deletes nothing.
        clicar(&c, "pushButton_2");
        QCOMPARE(d.titulos().last(), QString::fromUtf8("Conta não encontrada"));
        cliqueCadastro(c, "gelo");
        d.responder(QString::fromUtf8("Não"));
        clicar(&c, "pushButton_2");
        QCOMPARE(BancoTeste::valor("select count(*) from contasapagar").toInt(), 1);
        // Declining the delete still clears the form.
        QCOMPARE(filho<QPushButton>(&c, "pushButton_gravar")->text(), QStringLiteral("Novo")); // cleared all the same
        cliqueCadastro(c, "gelo");
        d.responder("Sim");
        clicar(&c, "pushButton_2");
        // The confirmation is the last message: a successful delete shows nothing more.
        QCOMPARE(d.mensagens().last(), QStringLiteral("Confirma apagar conta?"));
        QCOMPARE(BancoTeste::valor("select count(*) from contasapagar").toInt(), 0);
        QCOMPARE(descricoes(c, "tableView_contasapagar"), QStringList());
    }

    void gerenteNaTag30()
    {
        // config tag 30 holds the chosen manager's email. The combo lists a Gerente/Adm entry
        // first, then only the users it accepts: user 3 is left out.
        QVERIFY(BancoTeste::exec("update usuario set email='111' where id_usuario=1"));
        QVERIFY(BancoTeste::exec("update usuario set email='222', tipo=2 where id_usuario=2"));
        QVERIFY(BancoTeste::exec("update usuario set email='333' where id_usuario=3")); // a rider: not listed
        {
            // Each window lives in its own scope, so the next one reads tag 30 fresh when it is
            // built.
            ContasaPagar c;
            auto *cb = filho<QComboBox>(&c, "comboBox_mgr");
            QCOMPARE(cb->count(), 3);
            QCOMPARE(cb->itemText(0), QStringLiteral("Gerente/Adm"));
            escolher(&c, "comboBox_mgr", "maria");
            QCOMPARE(BancoTeste::valor("select valor from config where tag=30").toString(), QStringLiteral("222"));
        }
        {
            ContasaPagar c;
            QCOMPARE(filho<QComboBox>(&c, "comboBox_mgr")->currentText(), QStringLiteral("maria"));
            escolher(&c, "comboBox_mgr", "Gerente/Adm");
            // Picking Gerente/Adm clears the stored value.
            QCOMPARE(BancoTeste::valor("select valor from config where tag=30").toString(), QString());
        }
        QVERIFY(BancoTeste::exec("update config set valor='999' where tag=30"));
        ContasaPagar c;
        // An email matching no listed user leaves the combo with no current item.
        QCOMPARE(filho<QComboBox>(&c, "comboBox_mgr")->currentIndex(), -1);
    }
};

// Builds main with an application object, which the widgets need.
QTEST_MAIN(TstContasaPagar)
#include "tst_contasapagar.moc"
