/*
 * Tests the voucher window on a freshly built test database, with a fixed clock and an
 * administrator session whose user id is 2. Each test seeds customer or voucher rows with SQL and
 * opens the window with a search text. It then acts as the user by emitting doubleClicked on table
 * rows, while RespondeDialogos answers and records the message boxes. Results are checked twice:
 * in the window's table models and by querying the voucher table. init must run before each test
 * so the schema, clock and session exist, and cleanup releases the clock and drops the database.
 */
#include "catalogue/apoiocatalogo.h"
#include "support/tratadores.h"
#include "core/globais.h"
#include "core/relogio.h"
#include "loyalty/janelas/voucher.h"
#include "support/sessaoteste.h"

#include <QLabel>
#include <QLineEdit>
#include <QStyledItemDelegate>

// Vouchers: the customers and their vouchers, issuing one, deleting an unused one.
class TstVoucher : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    // Reads column c of every row of the named table's model as text, in model order, so whole
    // visible columns can be compared; an empty model gives an empty list.
    static QStringList coluna(Voucher &v, const char *tabela, int c)
    {
        QStringList l;
        const QAbstractItemModel *m = filho<QTableView>(&v, tabela)->model();
        for (int r = 0; r < m->rowCount(); ++r)
            l << m->index(r, c).data().toString();
        return l;
    }
    // All voucher rows as one string ordered by idVoucher: fields are joined by '|' in the order
    // customer, issue time, use time, value, user, and rows are joined by ';'. An empty use time
    // leaves two adjacent bars.
    static QString vouchers()
    {
        return BancoTeste::valor("select group_concat(concat_ws('|', idCliente, data, uso, valor, usuario) order by "
                                 "idVoucher separator ';') from voucher")
            .toString();
    }
    // Finds the first row showing texto in column col and emits doubleClicked on it, as a user's
    // double click would. If no row matches, QVERIFY2 fails the test and returns from this helper
    // only.
    static void duploClique(Voucher &v, const char *tabela, int col, const QString &texto)
    {
        QTableView *t = filho<QTableView>(&v, tabela);
        const int r = linhaCom(t->model(), col, texto);
        QVERIFY2(r >= 0, qPrintable(texto));
        emit t->doubleClicked(t->model()->index(r, col));
    }

private slots:
    void init()
    {
        // an administrator's changes: the services check the role
        alterarSessao([&](Sessao &s) { s.tipo = 1; });
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        Relogio::fixar(QDateTime(QDate(2026, 12, 1), QTime(20, 5)));
        // User 2 is what an issued voucher records in its user column, and what the table resolves
        // to a name in column 6.
        alterarSessao([&](Sessao &s) { s.idUsuario = 2; });
    }
    void cleanup()
    {
        Relogio::liberar();
        m_banco.destruir();
    }

    void emitirVoucher()
    {
        // This voucher belongs to customer 2, not to the customer the search finds, so the voucher
        // table starts empty.
        QVERIFY(BancoTeste::exec("insert into voucher (idCliente, data, uso, valor, usuario) values "
                                 "(2, '01/11/26 10:00', '02/11/26 12:00', 10, 1)"));
        Voucher v;
        RespondeDialogos r;
        v.iniciar(nullptr, "Ana");
        QCOMPARE(filho<QLineEdit>(&v, "lineEdit_procura")->text(), QStringLiteral("Ana"));
        QCOMPARE(coluna(v, "tableView_usuarios", 1), QStringList{"Ana Souza"});
        QCOMPARE(coluna(v, "tableView_vouchers", 2), QStringList());

        // Closed without a value, or "Não": nothing issued.
        QString rotulo;
        // The label is read while the value dialog is open, which shows it names the customer only
        // during issuing; afterwards it goes back to its normal text.
        r.setTratador([&](QWidget *w) {
            rotulo = filho<QLabel>(&v, "label_voucher")->text();
            return teclar({"9"}, false)(w);
        });
        duploClique(v, "tableView_usuarios", 1, "Ana Souza");
        QCOMPARE(rotulo, QStringLiteral("Emitir voucher para Ana Souza"));
        QCOMPARE(r.mensagens(), QStringList());
        // Typing 2, 5, Dot, 5 enters 25.5; the confirmation shows it as 25.50 and, answered "Não",
        // stores nothing.
        r.setTratador(teclar({"2", "5", "Dot", "5"}));
        r.responder(QString::fromUtf8("Não"));
        duploClique(v, "tableView_usuarios", 1, "Ana Souza");
        QCOMPARE(r.titulos().last(), QStringLiteral("Emitir Voucher"));
        QCOMPARE(r.mensagens().last(), QString::fromUtf8("Confirma emissão de Voucher de R$25.50\npara Ana Souza"));
        QCOMPARE(BancoTeste::valor("select count(*) from voucher").toInt(), 1);
        QCOMPARE(filho<QLabel>(&v, "label_voucher")->text(), QStringLiteral("Vouchers Emitidos"));

        r.responder("Sim");
        duploClique(v, "tableView_usuarios", 1, "Ana Souza");
        // With "Sim" the new row holds customer 1, the fixed clock time as issue time, an empty
        // use time, 25.50 and user 2.
        QCOMPARE(vouchers().split(';').last(), QStringLiteral("1|01/12/26 20:05||25.50|2"));
        QCOMPARE(coluna(v, "tableView_vouchers", 2), QStringList{"Ana Souza"});
        QCOMPARE(coluna(v, "tableView_vouchers", 4), QStringList{"01/12/26 20:05"});
        QCOMPARE(coluna(v, "tableView_vouchers", 5), QStringList{QString()});
        QCOMPARE(coluna(v, "tableView_vouchers", 6), QStringList{"Maria Caixa"});
        auto *t = filho<QTableView>(&v, "tableView_vouchers");
        // Column 3 is formatted by its own item delegate, so the value is checked through
        // displayText rather than through the raw model data.
        auto *d = qobject_cast<QStyledItemDelegate *>(t->itemDelegateForColumn(3));
        QVERIFY(d);
        QCOMPARE(d->displayText(t->model()->index(0, 3).data(), QLocale()).trimmed(), QStringLiteral("25.50"));
        QCOMPARE(t->model()->headerData(4, Qt::Horizontal).toString(), QString::fromUtf8("Emissão"));

        // falharEm sets a before-insert failure on the voucher table, so the confirmed issue
        // cannot be stored and the window shows its save error.
        QVERIFY(falharEm("voucher", "before insert", "1"));
        r.responder("Sim");
        duploClique(v, "tableView_usuarios", 1, "Ana Souza");
        QCOMPARE(r.mensagens().last(), QString::fromUtf8("Erro na gravação de dados!"));
    }

    void apagarSoNaoUsado()
    {
        // Customer 2 gets voucher 1 (used) and vouchers 2 and 3 (unused); voucher 4 belongs to
        // customer 1 and must not appear in the list.
        QVERIFY(
            BancoTeste::exec("insert into voucher (idVoucher, idCliente, data, uso, valor, usuario) values "
                             "(1, 2, '01/11/26 10:00', '02/11/26 12:00', 10, 1), (2, 2, '01/11/26 10:00', '', 20, 1), "
                             "(3, 2, '01/11/26 10:00', '', 30, 1), (4, 1, '01/11/26 10:00', '', 40, 1)"));
        Voucher v;
        RespondeDialogos r;
        v.iniciar(nullptr, "Bruno");
        QCOMPARE(coluna(v, "tableView_vouchers", 0).size(), 3);
        // A used voucher is refused at once with an invalid-operation message, without asking for
        // confirmation.
        duploClique(v, "tableView_vouchers", 0, "1");
        QCOMPARE(r.titulos(), QStringList{QString::fromUtf8("Operação INválida")});
        QCOMPARE(r.mensagens(), QStringList{QString::fromUtf8("Voucher usado não pode ser apagado!")});

        r.responder(QString::fromUtf8("Não"));
        duploClique(v, "tableView_vouchers", 0, "2");
        QCOMPARE(BancoTeste::valor("select count(*) from voucher").toInt(), 4);
        r.responder("Sim");
        duploClique(v, "tableView_vouchers", 0, "2");
        QCOMPARE(BancoTeste::valor("select group_concat(idVoucher order by idVoucher) from voucher").toString(),
                 QStringLiteral("1,3,4"));
        QCOMPARE(coluna(v, "tableView_vouchers", 0).size(), 2);

        // Used at a bill after the list was read: it stays, and the user is told.
        QVERIFY(BancoTeste::exec("update voucher set uso='01/12/26 20:00' where idVoucher=3"));
        r.responder("Sim");
        duploClique(v, "tableView_vouchers", 0, "3");
        QCOMPARE(r.mensagens().last(), QString::fromUtf8("Voucher usado não pode ser apagado!"));
        // The list still showed voucher 3 as unused; the count staying at 3 shows the deletion is
        // checked against the database, not against the row read earlier.
        QCOMPARE(BancoTeste::valor("select count(*) from voucher").toInt(), 3);
    }

    // Twenty-five customers whose mobile numbers all contain 95555, each with one voucher: both
    // tables stop at 20 rows.
    void noMaximoVinte()
    {
        QSqlQuery q;
        for (int i = 0; i < 25; ++i) {
            QVERIFY(BancoTeste::exec(QStringLiteral("insert into cliente (id_cliente, nome, fone, celular) values "
                                                    "(%1, 'Carla %1', '', '(11) 95555-%2')")
                                         .arg(100 + i)
                                         .arg(1000 + i)));
            QVERIFY(BancoTeste::exec(QStringLiteral("insert into voucher (idCliente, data, uso, valor, usuario) values "
                                                    "(%1, '01/11/26 10:00', '', 5, 1)")
                                         .arg(100 + i)));
        }
        Voucher v;
        v.iniciar(nullptr, "95555"); // in the middle of the mobile numbers
        QCOMPARE(coluna(v, "tableView_usuarios", 1).size(), 20);
        QCOMPARE(coluna(v, "tableView_vouchers", 2).size(), 20);
        // The two words, in the opposite order to the name and in lower case, select only that
        // customer.
        filho<QLineEdit>(&v, "lineEdit_procura")->setText("112 carla");
        clicar(&v, "pushButton_procura");
        QCOMPARE(coluna(v, "tableView_usuarios", 1), QStringList{"Carla 112"});
    }
};

QTEST_MAIN(TstVoucher)
#include "tst_voucher.moc"
