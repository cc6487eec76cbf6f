/*
 * Drives the withdrawal window against a test database built fresh for each test. The clock is
 * fixed one hour past the shift start, and the session is user 2 on station estacao1. Each test
 * opens a Retirada and points it with setModo at a shift start, a user and a printer choice. It
 * answers the window's dialogs through RespondeDialogos, then checks the retirada rows, the print
 * queue, the window's list and the description field. The helpers read the list's description
 * column, the table's rows as one string and the queue's size, and set up a printer whose device
 * is a file.
 */
#include "support/bancoteste.h"
#include "support/impressorasteste.h"
#include "support/respondedialogos.h"
#include "support/tratadores.h"
#include "cash/janelas/retirada.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "core/relogio.h"
#include "core/sessao.h"
#include "printing/gerenciadorimpressao.h"
#include "printing/impressao.h"
#include "support/sessaoteste.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

// Withdrawals of a shift: the list, a new one with its receipt, deletion.
class TstRetirada : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    // Shift start in seconds since the epoch; every row time below is an offset from it, and the
    // clock sits at INICIO + 3600.
    static constexpr qint64 INICIO = 1767394800;

    static QTableView *lista(Retirada &r) { return r.findChild<QTableView *>("tableView_retirada"); }
    // Reads column 3, the description, of every row of the window's model, in model order.
    static QStringList descricoes(Retirada &r)
    {
        QStringList l;
        auto *m = lista(r)->model();
        for (int i = 0; i < m->rowCount(); ++i)
            l << m->index(i, 3).data().toString();
        return l;
    }
    // Every withdrawal as one string ordered by id: user, value, time, mode and description joined
    // by '|', rows by ';'. With no rows group_concat gives NULL, read as an empty string, which is
    // what the refusal tests compare against.
    static QString retiradas()
    {
        return BancoTeste::valor("select group_concat(concat_ws('|', id_user, valor, data, modo, descricao) "
                                 "order by id_retirada separator ';') from retirada where data >= 0")
            .toString();
    }
    // Jobs still waiting in the print queue; a completed print run leaves none.
    static int jobs() { return BancoTeste::valor("select count(*) from fila_impressao").toInt(); }
    // A printer of this station that writes to a file of the working directory.
    static void impressoraArquivo()
    {
        // Printer 4 belongs to hostname estacao1, the session's station, and its nome_sistema
        // 'caixa' is the name the choice "caixa:estacao1" refers to.
        QVERIFY(BancoTeste::exec("insert into impressoras (id_impressora, nome_sistema, printer_name, hostname, path, "
                                 "fabricante) values (4, 'caixa', 'Caixa', 'estacao1', 'usbcaixa', 0)"));
        // The device is there, empty: a path that does not exist is a printer unplugged.
        QFile dispositivo(QStringLiteral("usbcaixa"));
        // Truncate leaves the file empty, so the bytes read back later are only this test's
        // receipt.
        QVERIFY(dispositivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
    }

private slots:
    void init()
    {
        // Builds the final schema anew for each test; cleanup destroys it, so no rows carry over
        // between tests.
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        // New withdrawals are stamped with this clock, so they land one hour after INICIO, inside
        // the shift.
        Relogio::fixar(QDateTime::fromSecsSinceEpoch(INICIO + 3600));
        alterarSessao([&](Sessao &s) {
            s.idUsuario = 2;
            s.tipo = 4;
        });
        alterarSessao([&](Sessao &s) { s.estacao = QStringLiteral("estacao1"); });
        // Print settings read by the window and the print run; the store name becomes the
        // receipt's first line.
        configuracoes().printModo = 0;
        temImpressora = true;
        configuracoes().nomeLoja = QStringLiteral("Pizzaria Bella Massa");
    }
    void cleanup()
    {
        Relogio::liberar();
        m_banco.destruir();
    }

    void listaDoTurno()
    {
        // Five rows: one second before the start, one at the start, one in mode 2, one by user 3,
        // one ten seconds in.
        QVERIFY(BancoTeste::exec(
            QStringLiteral("insert into retirada (id_user, valor, data, modo, descricao) values "
                           "(2, 10, %1, 1, 'antes'), (2, 20, %2, 1, 'troco'), (2, 30, %2, 2, 'outro modo'),"
                           "(3, 40, %2, 1, 'outro caixa'), (2, 50, %3, 1, 'gás')")
                .arg(INICIO - 1)
                .arg(INICIO)
                .arg(INICIO + 10)));
        Retirada r;
        r.setModo(nullptr, INICIO, 2, QString());
        // Only mode 1 rows of user 2 at or after INICIO show, so the start is inclusive: "troco"
        // at INICIO stays, "antes" one second earlier is left out.
        QCOMPARE(descricoes(r), (QStringList{"troco", QString::fromUtf8("gás")}));
        // Column 0 stays in the model but is hidden; column 2 shows the user's name rather than
        // the id.
        QVERIFY(lista(r)->isColumnHidden(0));
        QCOMPARE(lista(r)->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Hora"));
        QCOMPARE(lista(r)->model()->index(1, 2).data().toString(), QStringLiteral("Maria Caixa"));
    }

    void novaRetirada()
    {
        impressoraArquivo();
        Retirada r;
        // The printer choice is nome_sistema:hostname of the printer row made above.
        r.setModo(nullptr, INICIO, 2, QStringLiteral("caixa:estacao1"));
        RespondeDialogos d;
        // Keys 1, 2, dot, 3, 4, 5 enter 12.345, which is stored rounded to the cent as 12.35.
        d.setTratador(teclar({"1", "2", "Dot", "3", "4", "5"}));
        const QString longa = QString::fromUtf8("Compra de gás e troco para o motoboy da noite de sábado");
        QVERIFY(longa.size() > 50);
        r.findChild<QLineEdit *>("lineEdit_obs")->setText(longa);
        r.findChild<QPushButton *>("pushButton_nova")->click();
        // The row's time is the clock's, INICIO + 3600, not the shift start, and the description
        // keeps only its first 50 characters.
        QCOMPARE(retiradas(), QStringLiteral("2|12.35|%1|1|%2").arg(INICIO + 3600).arg(longa.left(50)));
        QCOMPARE(descricoes(r), QStringList{longa.left(50)});
        // The description is cleared only once a row is written; the refusal tests below show it
        // kept otherwise.
        QVERIFY(r.findChild<QLineEdit *>("lineEdit_obs")->text().isEmpty());

        // The receipt: a ready-made text job, printed as it is by the station's print run.
        const QByteArray recibo = "Pizzaria Bella Massa\r\n\r\nRetirada: R$12.35\r\nObs: " + longa.left(50).toUtf8()
            + "\r\nData:02/01/26\r\n\r\n";
        // One job on printer 4, with order, table and tab numbers all 0.
        QCOMPARE(BancoTeste::valor("select concat_ws('|', id_prt, pedido, tipo, nummesa, comanda) from fila_impressao")
                     .toString(),
                 QStringLiteral("4|0|11|0|0"));
        QCOMPARE(BancoTeste::valor("select texto from fila_impressao").toString().toUtf8(), recibo);
        // The print run of a cashier's station.
        estacaoDeImpressao(QStringLiteral("estacao1"));
        GerenciadorImpressao impressao;
        // The run writes the queued text to the device file and leaves the queue empty.
        QVERIFY(rodarImpressao(impressao));
        QFile impresso(QStringLiteral("usbcaixa"));
        QVERIFY(impresso.open(QIODevice::ReadOnly));
        // On the printer's own character table: accents as plain letters.
        QVERIFY(impresso.readAll().startsWith(QByteArray(recibo).replace("\xC3\xA1", "a") + RODAPE_IMPRESSAO));
        QCOMPARE(jobs(), 0);
    }

    // "Não Imprimir": recorded without a receipt. A printer gone since: nothing recorded.
    void semImpressoraOuImpressoraSumida_data()
    {
        // An empty name before the colon, or no choice at all, records the withdrawal without a
        // job; a name with no printer row records nothing.
        QTest::addColumn<QString>("impressora");
        QTest::addColumn<int>("linhas");
        QTest::newRow("não imprimir") << ":estacao1" << 1;
        QTest::newRow("nada escolhido") << "" << 1;
        QTest::newRow("impressora apagada") << "sumiu:estacao1" << 0;
    }
    void semImpressoraOuImpressoraSumida()
    {
        QFETCH(QString, impressora);
        QFETCH(int, linhas);
        Retirada r;
        r.setModo(nullptr, INICIO, 2, impressora);
        RespondeDialogos d;
        d.setTratador(teclar({"5"}));
        r.findChild<QPushButton *>("pushButton_nova")->click();
        QCOMPARE(BancoTeste::valor("select count(*) from retirada").toInt(), linhas);
        QCOMPARE(jobs(), 0);
        // A message titled "Retirada do Caixa" appears only when nothing is recorded: 1 - linhas
        // is 1 then, 0 otherwise.
        QCOMPARE(d.titulos().count("Retirada do Caixa"), 1 - linhas);
    }

    // Nothing above zero: nothing written, nothing printed, the description stays.
    void semValorNaoGrava_data()
    {
        QTest::addColumn<QStringList>("teclas");
        QTest::addColumn<bool>("enter");
        // With enter false the typed 5 is never confirmed, so the dialog closes without an amount.
        QTest::newRow("fechado") << QStringList{"5"} << false;
        QTest::newRow("zero") << QStringList{"0"} << true;
        // 0.004 rounds to 0.00 at the cent, so it counts as zero.
        QTest::newRow("menos de meio centavo") << QStringList{"0", "Dot", "0", "0", "4"} << true;
    }
    void semValorNaoGrava()
    {
        QFETCH(QStringList, teclas);
        QFETCH(bool, enter);
        Retirada r;
        r.setModo(nullptr, INICIO, 2, QString());
        RespondeDialogos d;
        d.setTratador(teclar(teclas, enter));
        r.findChild<QLineEdit *>("lineEdit_obs")->setText("gelo");
        r.findChild<QPushButton *>("pushButton_nova")->click();
        QCOMPARE(retiradas(), QString());
        QCOMPARE(jobs(), 0);
        QCOMPARE(r.findChild<QLineEdit *>("lineEdit_obs")->text(), QStringLiteral("gelo"));
    }

    void insercaoQueFalhaEhInformada()
    {
        impressoraArquivo();
        Retirada r;
        r.setModo(nullptr, INICIO, 2, QStringLiteral("caixa:estacao1"));
        // The column is dropped after setModo has filled the list, so only the insert meets the
        // missing column.
        QVERIFY(BancoTeste::exec("alter table retirada drop column descricao"));
        RespondeDialogos d;
        d.setTratador(teclar({"9"}));
        r.findChild<QLineEdit *>("lineEdit_obs")->setText("gelo");
        r.findChild<QPushButton *>("pushButton_nova")->click();
        QCOMPARE(d.textos().last(), QString::fromUtf8("Erro na gravação de dados!"));
        QCOMPARE(BancoTeste::valor("select count(*) from retirada").toInt(), 0);
        QCOMPARE(jobs(), 0);
        // A failed insert writes nothing and queues no receipt, and the description stays for
        // another try.
        QCOMPARE(r.findChild<QLineEdit *>("lineEdit_obs")->text(), QStringLiteral("gelo"));
    }

    void duploCliqueApaga()
    {
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into retirada (id_user, valor, data, modo, descricao) values "
                                                "(2, 20, %1, 1, 'troco'), (2, 50, %1, 1, 'gás')")
                                     .arg(INICIO + 5)));
        Retirada r;
        r.setModo(nullptr, INICIO, 2, QString());
        RespondeDialogos d;
        // The first confirmation is answered "Não", so both rows remain.
        d.responder(QString::fromUtf8("Não"));
        // Calls the double-click slot by name through the meta-object, with a cell of the first
        // row.
        QMetaObject::invokeMethod(&r, "on_tableView_retirada_doubleClicked",
                                  Q_ARG(QModelIndex, lista(r)->model()->index(0, 1)));
        QCOMPARE(descricoes(r).size(), 2);
        d.responder("Sim");
        QMetaObject::invokeMethod(&r, "on_tableView_retirada_doubleClicked",
                                  Q_ARG(QModelIndex, lista(r)->model()->index(0, 1)));
        QCOMPARE(d.titulos(), (QStringList{"Retirada de Valores do Caixa", "Retirada de Valores do Caixa"}));
        QCOMPARE(d.textos().last(), QStringLiteral("Confirma apagar retirada?"));
        // The "Sim" answer deletes the first row, "troco", from table and list; "gás" stays as
        // stored.
        QCOMPARE(descricoes(r), QStringList{QString::fromUtf8("gás")});
        QCOMPARE(retiradas(), QString::fromUtf8("2|50.00|%1|1|gás").arg(INICIO + 5));
    }
};

QTEST_MAIN(TstRetirada)
#include "tst_retirada.moc"
