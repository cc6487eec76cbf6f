/*
 * Opens the advances window on a fresh database and drives it as a user would, answering its
 * keypads and dialogs through RespondeDialogos handlers. Each test then checks the stored
 * advances, the print queue, labels and table cells. The clock is pinned to 15 March 2026 18:30
 * and the session is user 2 at estacao1, so every new advance is dated then and its receipt goes
 * to the printer mapped to that station. Users 3 and 4 have salaries and user 5 has none until
 * salarioEFolha sets one. The tests cover the monthly limit, the keypad reset, a competing
 * station, failures, not printing, deletion and salary edits.
 */
#include "catalogue/apoiocatalogo.h"
#include "support/outraestacao.h"
#include "support/tratadores.h"
#include "cash/janelas/vales.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "core/relogio.h"
#include "core/sessao.h"
#include "support/sessaoteste.h"

#include <QLabel>
#include <QTableWidget>

// Staff advances: the limit of the salary, the receipt, the month's list, the salary.
class TstVales : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    // Its epoch seconds are the date of every advance the window records and the comanda of its
    // receipt job.
    const QDateTime AGORA{QDate(2026, 3, 15), QTime(18, 30)};

    // Converts a local date and time to epoch seconds, the form vale.data is stored in; the time
    // defaults to midnight.
    static qint64 s(const QDate &d, const QTime &t = QTime(0, 0)) { return QDateTime(d, t).toSecsSinceEpoch(); }
    // Inserts an advance for usuario recorded by user 1, mode 0, bypassing the window and its
    // limit.
    static void vale(int usuario, double valor, qint64 data)
    {
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into vale (id_usuario, id_caixa, valor, data, modo) values "
                                                "(%1, 1, %2, %3, 0)")
                                     .arg(usuario)
                                     .arg(valor)
                                     .arg(data)));
    }
    // setCurrentIndex alone does not emit activated, which the window reacts to, so it is emitted
    // by hand. Index 0 means no member, so a name that is not found fails the check.
    static void escolherColaborador(Vales &v, const QString &nome)
    {
        auto *cb = filho<QComboBox>(&v, "comboBox_colaborador");
        cb->setCurrentIndex(cb->findText(nome));
        QVERIFY(cb->currentIndex() > 0);
        emit cb->activated(cb->currentIndex());
    }
    // Reads one column top to bottom. A cell without an item reads as empty, which is how the
    // single blank row of an empty month shows.
    static QStringList celulas(Vales &v, int coluna)
    {
        QStringList l;
        auto *t = filho<QTableWidget>(&v, "tableWidget_colab");
        for (int r = 0; r < t->rowCount(); ++r)
            l << (t->item(r, coluna) ? t->item(r, coluna)->text() : QString());
        return l;
    }
    static QString vales()
    {
        // Every advance in id order as one string, so stored fields compare exactly.
        return BancoTeste::valor("select group_concat(concat_ws('|', id_usuario, id_caixa, valor, data, modo) order by "
                                 "id_vale separator ';') from vale")
            .toString();
    }
    static QString jobs()
    {
        // The print queue in id order as printer|pedido|tipo|nummesa|comanda per job.
        return BancoTeste::valor("select group_concat(concat_ws('|', id_prt, pedido, tipo, nummesa, comanda) order by "
                                 "id_filaimpressao separator ';') from fila_impressao")
            .toString();
    }

private slots:
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        Relogio::fixar(AGORA);
        alterarSessao([&](Sessao &s) {
            // Advances are recorded by user 2, so that id is what lands in id_caixa.
            s.idUsuario = 2;
            s.tipo = 4;
        });
        alterarSessao([&](Sessao &s) { s.estacao = QStringLiteral("estacao1"); });
        configuracoes().printModo = 0;
        // Printer 4 is at estacao1, and button 13 in lugar_prt maps the station to it, making it
        // the receipt printer for advances.
        QVERIFY(BancoTeste::exec("insert into impressoras (id_impressora, nome_sistema, printer_name, hostname, path, "
                                 "fabricante) values (4, 'caixa', 'Caixa', 'estacao1', 'usbcaixa', 0)"));
        QVERIFY(
            BancoTeste::exec("insert into lugar_prt (cod_botao, hostname, id_impressora) values (13, 'estacao1', 4)"));
        // Users 3 and 4 earn 1000.00 and 1500.50, which make the payroll of 2500.50.
        QVERIFY(BancoTeste::exec("insert into salario (id_salario, id_user, salario) values (1, 3, 1000.00), "
                                 "(2, 4, 1500.50)"));
    }
    void cleanup()
    {
        Relogio::liberar();
        m_banco.destruir();
    }

    void limiteDoSalario()
    {
        vale(3, 600, s(QDate(2026, 3, 1))); // the month's first second counts
        // One second before March and the first of April fall outside the month, and user 4's
        // advance belongs to another member, so only 600 counts for user 3.
        vale(3, 999, s(QDate(2026, 2, 28), QTime(23, 59, 59)));
        vale(3, 999, s(QDate(2026, 4, 1)));
        vale(4, 999, s(QDate(2026, 3, 2)));
        Vales v(nullptr);
        RespondeDialogos r;
        escolherColaborador(v, QString::fromUtf8("João Entregador"));
        QCOMPARE(filho<QPushButton>(&v, "pushButton_salario")->text(), QStringLiteral("R$1000.00"));
        QCOMPARE(celulas(v, 3), QStringList{"600.00"});
        QCOMPARE(filho<QLabel>(&v, "label_total")->text(), QStringLiteral("Vales: R$600.00"));

        // 400.01 would bring March to 1000.01, over the 1000 salary, so it is refused and nothing
        // is written.
        r.setTratador(teclar({"4", "0", "0", "Dot", "0", "1"}));
        clicar(&v, "pushButton_valor");
        QCOMPARE(r.titulos().last(), QStringLiteral("Valor excedeu limite"));
        QCOMPARE(r.mensagens().last(), QString::fromUtf8("Usuário excede limites para vales"));
        QCOMPARE(BancoTeste::valor("select count(*) from vale").toInt(), 4);

        // 400 brings the month to exactly 1000 and is accepted, so the limit is inclusive.
        r.setTratador(teclar({"4", "0", "0"}));
        clicar(&v, "pushButton_valor");
        // The advance is stored for user 3, recorded by user 2, at AGORA, with mode 0.
        QCOMPARE(vales().split(';').last(), QStringLiteral("3|2|400.00|%1|0").arg(AGORA.toSecsSinceEpoch()));
        const int id = BancoTeste::valor("select max(id_vale) from vale").toInt();
        // One receipt job on printer 4, whose pedido is the new advance's id, with type 9, table 0
        // and the moment as comanda.
        QCOMPARE(jobs(), QStringLiteral("4|%1|9|0|%2").arg(id).arg(AGORA.toSecsSinceEpoch()));
        QCOMPARE(celulas(v, 3), (QStringList{"600.00", "400.00"}));
        QCOMPARE(celulas(v, 0), (QStringList{"01/03/2026", "15/03/2026"}));
        QCOMPARE(celulas(v, 1),
                 (QStringList{QString::fromUtf8("João Entregador"), QString::fromUtf8("João Entregador")}));
        // Column 2 names who recorded each advance: user 1 for the inserted one and the session's
        // user for the new one.
        QCOMPARE(celulas(v, 2), (QStringList{"Administrador", "Maria Caixa"}));
        QCOMPARE(filho<QLabel>(&v, "label_total")->text(), QStringLiteral("Vales: R$1000.00"));
    }

    // The keypad opens empty every time: closed without a value, nothing is recorded again.
    void semValorNadaGrava()
    {
        Vales v(nullptr);
        RespondeDialogos r;
        // With no member chosen, the window asks for one and records nothing.
        clicar(&v, "pushButton_valor");
        QCOMPARE(r.titulos(), QStringList{"Escolha o Colaborador"});
        escolherColaborador(v, QString::fromUtf8("João Entregador"));
        QString aberto;
        // The handler notes the keypad's text as it opens, then types 50, which is recorded.
        r.setTratador([&](QWidget *w) {
            if (auto *k = qobject_cast<Keypad *>(w))
                aberto = k->getTexto();
            return teclar({"5", "0"})(w);
        });
        clicar(&v, "pushButton_valor");
        QCOMPARE(BancoTeste::valor("select count(*) from vale").toInt(), 1);
        r.setTratador([&](QWidget *w) {
            if (auto *k = qobject_cast<Keypad *>(w))
                aberto = k->getTexto();
            return teclar({"7"}, false)(w);
        });
        clicar(&v, "pushButton_valor");
        // The keypad showed nothing on opening, though 50 and then 7 had been typed in earlier
        // rounds.
        QCOMPARE(aberto, QString());
        r.setTratador(teclar({"0"}));
        // A value of 0 records nothing, leaving the one advance and its one receipt.
        clicar(&v, "pushButton_valor");
        QCOMPARE(BancoTeste::valor("select count(*) from vale").toInt(), 1);
        QCOMPARE(BancoTeste::valor("select count(*) from fila_impressao").toInt(), 1);

        // Without a salary nothing above zero passes.
        escolherColaborador(v, "Rita Cozinha");
        // With no salary row the limit is zero, so even 0.01 is refused.
        r.setTratador(teclar({"0", "Dot", "0", "1"}));
        clicar(&v, "pushButton_valor");
        QCOMPARE(r.titulos().last(), QStringLiteral("Valor excedeu limite"));
        QCOMPARE(BancoTeste::valor("select count(*) from vale").toInt(), 1);
    }

    // A past month on screen: the limit is still the current month's.
    void limiteDoMesCorrente()
    {
        vale(3, 1000, s(QDate(2026, 2, 10)));
        // February already holds 1000 and March holds 900.
        vale(3, 900, s(QDate(2026, 3, 10)));
        Vales v(nullptr);
        RespondeDialogos r;
        escolherColaborador(v, QString::fromUtf8("João Entregador"));
        r.setTratador(escolherDia(QDate(2026, 2, 20)));
        // The date picker moves the list to February 2026.
        clicar(&v, "pushButton_data");
        QCOMPARE(filho<QPushButton>(&v, "pushButton_data")->text(), QStringLiteral("02/2026"));
        QCOMPARE(celulas(v, 3), QStringList{"1000.00"});
        // Accepted although February is at the salary, because the check sums the current month:
        // 900 + 100 = 1000.
        r.setTratador(teclar({"1", "0", "0"}));
        clicar(&v, "pushButton_valor");
        QCOMPARE(BancoTeste::valor("select count(*) from vale").toInt(), 3);
        // March is now at 1000, so 0.01 more is refused.
        r.setTratador(teclar({"0", "Dot", "0", "1"}));
        clicar(&v, "pushButton_valor");
        QCOMPARE(r.mensagens().last(), QString::fromUtf8("Usuário excede limites para vales"));
        QCOMPARE(celulas(v, 3), QStringList{"1000.00"}); // the new advance is dated now: not in February
    }

    // Another station records an advance of the same member at the same moment.
    void duasEstacoesNoLimite()
    {
        vale(3, 600, s(QDate(2026, 3, 5)));
        Vales v(nullptr);
        RespondeDialogos r;
        escolherColaborador(v, QString::fromUtf8("João Entregador"));
        OutraEstacao outra(m_banco.config());
        // The other station locks user 3's salary row and adds 400 for the same moment, keeping
        // that for 400 while this station tries its own 400.
        QVERIFY(outra.segurar({"select salario from salario where id_user=3 for update",
                               QStringLiteral("insert into vale (id_usuario, id_caixa, valor, data, modo) values "
                                              "(3, 1, 400, %1, 0)")
                                   .arg(AGORA.toSecsSinceEpoch())},
                              400));
        r.setTratador(teclar({"4", "0", "0"}));
        // On its own, 600 + 400 would fit. The window is expected to wait on the salary row, then
        // see 1000 and refuse.
        clicar(&v, "pushButton_valor");
        QVERIFY(outra.terminar());
        QCOMPARE(r.mensagens().last(), QString::fromUtf8("Usuário excede limites para vales"));
        // Only the other station's 400 joined the 600, and no receipt was queued.
        QCOMPARE(BancoTeste::valor("select sum(valor) from vale where id_usuario=3").toDouble(), 1000.0);
        QCOMPARE(BancoTeste::valor("select count(*) from fila_impressao").toInt(), 0);
    }

    void falhaNaoImprime_data()
    {
        QTest::addColumn<QString>("falha");
        // Dropping the table makes the advance fail; deleting the printers leaves its receipt
        // nowhere to go.
        QTest::newRow("vale recusado") << "drop table vale";
        QTest::newRow("impressora apagada") << "delete from impressoras";
    }
    void falhaNaoImprime()
    {
        QFETCH(QString, falha);
        Vales v(nullptr);
        RespondeDialogos r;
        escolherColaborador(v, QString::fromUtf8("João Entregador"));
        QVERIFY(BancoTeste::exec(falha));
        r.setTratador(teclar({"5"}));
        clicar(&v, "pushButton_valor");
        QCOMPARE(r.mensagens().last(), QString::fromUtf8("Erro na gravação de dados!"));
        QCOMPARE(BancoTeste::valor("select count(*) from fila_impressao").toInt(), 0);
        // With the printers gone, no advance remains either, so the record and its receipt stand
        // or fall together.
        QVERIFY(BancoTeste::valor("select count(*) from vale").toInt() <= 0);
    }

    void naoImprimirGravaSemRecibo()
    {
        // "Não Imprimir" chosen at this station, else its only printer would be taken.
        QVERIFY(BancoTeste::exec("delete from lugar_prt"));
        QVERIFY(
            BancoTeste::exec("insert into lugar_prt (cod_botao, hostname, id_impressora) values (13, 'estacao1', 0)"));
        Vales v(nullptr);
        RespondeDialogos r;
        QCOMPARE(filho<QComboBox>(&v, "comboBox_impressora")->currentText(), QString::fromUtf8("Não Imprimir"));
        escolherColaborador(v, QString::fromUtf8("João Entregador"));
        r.setTratador(teclar({"5"}));
        clicar(&v, "pushButton_valor");
        // The advance is stored, but no receipt is queued.
        QCOMPARE(BancoTeste::valor("select count(*) from vale").toInt(), 1);
        QCOMPARE(jobs(), QString());
        // The choice of printer is kept for the station.
        escolher(&v, "comboBox_impressora", "Caixa:estacao1");
        QCOMPARE(
            BancoTeste::valor("select id_impressora from lugar_prt where cod_botao=13 and hostname='estacao1'").toInt(),
            4);
    }

    void apagarVale()
    {
        vale(3, 100, s(QDate(2026, 3, 5)));
        vale(3, 50, s(QDate(2026, 3, 6)));
        Vales v(nullptr);
        RespondeDialogos r;
        auto *t = filho<QTableWidget>(&v, "tableWidget_colab");
        escolherColaborador(v, QString::fromUtf8("João Entregador"));
        // Answering No to the delete question keeps both rows.
        r.responder(QString::fromUtf8("Não"));
        emit t->doubleClicked(t->model()->index(1, 0));
        QCOMPARE(celulas(v, 3), (QStringList{"100.00", "50.00"}));
        // Yes deletes the double-clicked second row, the 50.
        r.responder("Sim");
        emit t->doubleClicked(t->model()->index(1, 0));
        QCOMPARE(r.titulos(), (QStringList{"Apagar Vale", "Apagar Vale"}));
        QCOMPARE(celulas(v, 3), QStringList{"100.00"});
        QCOMPARE(BancoTeste::valor("select sum(valor) from vale").toDouble(), 100.0);

        // A month without advances shows one empty row, and it deletes nothing.
        escolherColaborador(v, "Rita Cozinha");
        QCOMPARE(celulas(v, 3), QStringList{QString()});
        QCOMPARE(filho<QLabel>(&v, "label_total")->text(), QStringLiteral("Vales: R$0.00"));
        // Double-clicking the blank row asks nothing, so the dialog count stays at 2.
        emit t->doubleClicked(t->model()->index(0, 0));
        QCOMPARE(r.quantidade(), 2);
    }

    void salarioEFolha()
    {
        Vales v(nullptr);
        RespondeDialogos r;
        // The payroll sums users 3 and 4: 1000 + 1500.50.
        QCOMPARE(filho<QLabel>(&v, "label_folha")->text(), QStringLiteral("Folha de Pagamento: R$2500.50"));
        auto *folha = filho<QTableView>(&v, "tableView_folha");
        QVERIFY(folha->isColumnHidden(1) && folha->isColumnHidden(2) && folha->isColumnHidden(6));
        QCOMPARE(folha->model()->headerData(5, Qt::Horizontal).toString(), QString::fromUtf8("Salário (R$)"));
        for (int l = 0; l < folha->model()->rowCount(); ++l)
            QCOMPARE(folha->model()->index(l, 1).data().toString(), QString()); // no password digests

        escolherColaborador(v, "Rita Cozinha");
        r.setTratador(teclar({"1", "2", "0", "0"}));
        clicar(&v, "pushButton_salario");
        // AC clears 1200 before 1300 is typed. User 5 ends with one salary row, so the second
        // value replaced the first rather than adding a row.
        r.setTratador(teclar({"AC", "1", "3", "0", "0"}));
        clicar(&v, "pushButton_salario");
        QCOMPARE(BancoTeste::valor("select group_concat(salario) from salario where id_user=5").toString(),
                 QStringLiteral("1300.00"));
        QCOMPARE(filho<QPushButton>(&v, "pushButton_salario")->text(), QStringLiteral("R$ 1300.00"));
        const int linha = linhaCom(folha->model(), 0, "rita");
        // The payroll table shows the new salary in column 5 of the member's row.
        QCOMPARE(folha->model()->index(linha, 5).data().toDouble(), 1300.0);
        QCOMPARE(filho<QLabel>(&v, "label_folha")->text(), QStringLiteral("Folha de Pagamento: R$2500.50"));

        // The same value again writes nothing; nobody chosen cannot get a salary.
        QVERIFY(falharEm("salario", "before update", "1"));
        r.setTratador(teclar({"AC", "1", "3", "0", "0"}));
        clicar(&v, "pushButton_salario");
        QCOMPARE(r.mensagens(), QStringList());
        auto *cb = filho<QComboBox>(&v, "comboBox_colaborador");
        // Index 0 is no member. Setting a salary then fails with the Salário error, and the button
        // shows R$ 0.00.
        cb->setCurrentIndex(0);
        emit cb->activated(0);
        r.setTratador(teclar({"5"}));
        clicar(&v, "pushButton_salario");
        QCOMPARE(r.titulos().last(), QString::fromUtf8("Salário"));
        QCOMPARE(r.mensagens().last(), QString::fromUtf8("Erro na gravação de dados!!!"));
        QCOMPARE(filho<QPushButton>(&v, "pushButton_salario")->text(), QStringLiteral("R$ 0.00"));
    }
};

// QTEST_MAIN builds a full application, which the window's widgets need.
QTEST_MAIN(TstVales)
#include "tst_vales.moc"
