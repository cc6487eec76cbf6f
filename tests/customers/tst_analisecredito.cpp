/*
 * Drives the credit-analysis window against a fresh test database whose instalments sit around a
 * fixed clock. It checks which customers count as late, which instalments the detail table shows
 * for a clicked row, and how double-clicks move customers onto and off the judicial-collection
 * list. Each test builds the schema and fixes the clock in init, and cleanup undoes both, so
 * nothing carries over between tests. The static helpers read each view's model by column number,
 * so they break if the window's column layout changes. Dialogs are answered from a
 * RespondeDialogos queue, which also records every text shown.
 */
#include "support/bancoteste.h"
#include "support/respondedialogos.h"
#include "support/tabelas.h"
#include "support/widgets.h"
#include "core/relogio.h"
#include "customers/janelas/analisecredito.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

// Late customers and the judicial-collection list: who is late, the details of one
// customer, and moving customers onto and off the list.
class TstAnaliseCredito : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    // Local midnight of day d in month m, as epoch seconds, which is the form the instalment rows
    // store their due time in.
    static qint64 dia(int d, int m) { return QDateTime(QDate(2025, m, d), QTime(0, 0)).toSecsSinceEpoch(); }
    // Inserts one instalment row, unpaid unless pago is given. A failed QVERIFY here returns from
    // this helper only: the test is marked failed, but its caller goes on.
    static void parcela(int cliente, int pedido, int numero, double valor, qint64 data, int pago = 0)
    {
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into parcelamento (id_cliente, id_pedido, numparcela, parcela, "
                                                "data, pago) values (%1, %2, %3, %4, %5, %6)")
                                     .arg(cliente)
                                     .arg(pedido)
                                     .arg(numero)
                                     .arg(valor)
                                     .arg(data)
                                     .arg(pago)));
    }
    // The list's rows as "name:total" by the hidden id column.
    static QStringList lista(AnaliseCredito &a, const char *tabela, int colNome, int colTotal, int colId)
    {
        // The m check makes a view with no model yet read as an empty list.
        QAbstractItemModel *m = filho<QTableView>(&a, tabela)->model();
        QStringList r;
        for (int i = 0; m && i < m->rowCount(); ++i)
            r << QStringLiteral("%1 %2:%3")
                     .arg(m->index(i, colId).data().toString(), m->index(i, colNome).data().toString())
                     .arg(m->index(i, colTotal).data().toDouble());
        // Sorted so the comparison ignores row order. A row of customer 1 with a total of 10.0
        // reads "1 <name>:10", since arg(double) drops the trailing zeros.
        r.sort();
        return r;
    }
    // Returns column 0 of the first row whose id column equals id, which is the index the clicked
    // and doubleClicked signals carry, or an invalid index when no row matches. Unlike lista, it
    // assumes the view has a model.
    static QModelIndex linhaDoCliente(AnaliseCredito &a, const char *tabela, int colId, int id)
    {
        QAbstractItemModel *m = filho<QTableView>(&a, tabela)->model();
        for (int i = 0; i < m->rowCount(); ++i)
            if (m->index(i, colId).data().toInt() == id)
                return m->index(i, 0);
        return QModelIndex();
    }
    // Detail rows as "order/instalment", taken from columns 3 and 1 and kept in the view's order
    // rather than sorted.
    static QStringList detalhe(AnaliseCredito &a, const char *tabela)
    {
        QAbstractItemModel *m = filho<QTableView>(&a, tabela)->model();
        QStringList r;
        for (int i = 0; m && i < m->rowCount(); ++i)
            r << QStringLiteral("%1/%2").arg(m->index(i, 3).data().toString(), m->index(i, 1).data().toString());
        return r;
    }
    // Emits tabBarClicked after switching, since setCurrentIndex alone emits only currentChanged
    // and the tab's list is read right after this call.
    static void aba(AnaliseCredito &a, int i)
    {
        QTabWidget *t = filho<QTabWidget>(&a, "tabWidget");
        t->setCurrentIndex(i);
        emit t->tabBarClicked(i);
    }

private slots:
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        // Noon on the fixed day, so the instalment due at that day's midnight is already late
        // while the one due the next day is not.
        Relogio::fixar(QDateTime(QDate(2025, 3, 10), QTime(12, 0)));
        // Customer 3 carries the same name as fixture customer 1, which lets the details check
        // prove that the pick goes by id.
        QVERIFY(BancoTeste::exec("insert into cliente (id_cliente, nome, fone, celular) values "
                                 "(3, 'Ana Souza', '', '(21) 99999-0003'), (4, 'Carla Dias', '', '')"));
        QVERIFY(BancoTeste::exec(
            "insert into pedido (id_pedido, id_cliente, total, status, pagamento) values "
            "(11, 1, 35, 256, 128), (12, 2, 30, 256, 128), (13, 3, 7, 256, 128), (14, 4, 50, 256, 128)"));
        parcela(1, 11, 1, 5, dia(10, 2), 1); // paid
        parcela(1, 11, 2, 10, dia(10, 3));   // due today: late since midnight
        parcela(1, 11, 3, 20, dia(10, 4));   // not due yet
        parcela(2, 12, 1, 30, dia(11, 3));   // not due yet
        parcela(3, 13, 1, 7, dia(1, 3));     // a namesake, late
        parcela(4, 14, 1, 50, dia(1, 1));    // in judicial collection
        // Customer 4 is already on the judicial list, which keeps it off the late list despite its
        // late unpaid instalment.
        QVERIFY(BancoTeste::exec("insert into judicial (idCliente, data) values (4, 1735700400)"));
    }
    void cleanup()
    {
        Relogio::liberar();
        m_banco.destruir();
    }

    void atrasadosEJudicial()
    {
        RespondeDialogos r;
        AnaliseCredito a;
        // Customer 1 counts only the instalment due today (10), while the paid one and the later
        // one stay out. Customer 2 is not due yet, and customer 4 sits in judicial collection.
        QCOMPARE(lista(a, "tableView_listaclientes", 2, 1, 5), (QStringList{"1 Ana Souza:10", "3 Ana Souza:7"}));
        // The details are the clicked customer's, not a namesake's.
        emit filho<QTableView>(&a, "tableView_listaclientes")
            ->clicked(linhaDoCliente(a, "tableView_listaclientes", 5, 1));
        // Only customer 1's unpaid instalments of order 11 appear, including the one not yet due,
        // and none of the namesake's.
        QCOMPARE(detalhe(a, "tableView_detalheparcelas"), (QStringList{"11/2", "11/3"}));

        // Queued before the double-click so the confirmation box is answered as it opens.
        r.responder("Sim");
        emit filho<QTableView>(&a, "tableView_listaclientes")
            ->doubleClicked(linhaDoCliente(a, "tableView_listaclientes", 5, 1));
        QCOMPARE(r.textos(), QStringList{"Confirma Cobrança Judicial?"});
        // Once confirmed, customer 1 leaves the late list and the detail table is emptied.
        QCOMPARE(lista(a, "tableView_listaclientes", 2, 1, 5), QStringList{"3 Ana Souza:7"});
        QCOMPARE(detalhe(a, "tableView_detalheparcelas"), QStringList());

        // The judicial list: every unpaid instalment counts once, each customer apart.
        QVERIFY(BancoTeste::exec("insert into judicial (idCliente, data) values (4, 1738378800)"));
        aba(a, 1);
        // Customer 1's total is 30, its two unpaid instalments of 10 and 20 without the paid 5.
        // Customer 4 shows 50 once, although the row just inserted gives it two judicial rows; a
        // count per judicial row would read 100.
        QCOMPARE(lista(a, "tableView_judicial", 1, 2, 3), (QStringList{"1 Ana Souza:30", "4 Carla Dias:50"}));
        QCOMPARE(filho<QTableView>(&a, "tableView_judicial")->model()->index(0, 0).data().toString().size(), 14);
        emit filho<QTableView>(&a, "tableView_judicial")->clicked(linhaDoCliente(a, "tableView_judicial", 3, 1));
        // Unlike the late-list details, these details include the paid instalment 1.
        QCOMPARE(detalhe(a, "tableView_detjudicial"), (QStringList{"11/1", "11/2", "11/3"}));
        // A lowercase fragment of customer 4's name leaves only its row, so the filter ignores
        // case.
        filho<QLineEdit>(&a, "lineEdit_judicial")->setText("carla");
        filho<QPushButton>(&a, "pushButton_judicial")->click();
        QCOMPARE(lista(a, "tableView_judicial", 1, 2, 3), QStringList{"4 Carla Dias:50"});

        // The first removal is refused and the row stays; the second is confirmed.
        r.responder({"Não", "Sim"});
        aba(a, 1);
        emit filho<QTableView>(&a, "tableView_judicial")->doubleClicked(linhaDoCliente(a, "tableView_judicial", 3, 1));
        QCOMPARE(contarSql("select count(*) from judicial where idCliente=1"), 1);
        emit filho<QTableView>(&a, "tableView_judicial")->doubleClicked(linhaDoCliente(a, "tableView_judicial", 3, 1));
        QCOMPARE(lista(a, "tableView_judicial", 1, 2, 3), QStringList{"4 Carla Dias:50"});
        // Off the judicial list, customer 1 is late again on the first tab.
        aba(a, 0);
        QCOMPARE(lista(a, "tableView_listaclientes", 2, 1, 5), (QStringList{"1 Ana Souza:10", "3 Ana Souza:7"}));
    }

    void umaLinhaPorCliente()
    {
        RespondeDialogos r;
        AnaliseCredito a;
        r.responder({"Sim", "Sim"});
        QTableView *v = filho<QTableView>(&a, "tableView_listaclientes");
        // Taken before the direct insert, as a list read earlier would hold it.
        const QModelIndex ana = linhaDoCliente(a, "tableView_listaclientes", 5, 3);
        // Puts customer 3 on the judicial list by calling inserirJudicial by name through the
        // meta-object, so it must be a slot or invokable.
        QMetaObject::invokeMethod(&a, "inserirJudicial", Qt::DirectConnection, Q_ARG(int, 3));
        emit v->doubleClicked(ana);
        // With both confirmations answered yes, customer 3 still has only one judicial row.
        QCOMPARE(contarSql("select count(*) from judicial where idCliente=3"), 1);
    }

    void filtro()
    {
        RespondeDialogos r;
        AnaliseCredito a;
        // A lone % must match no customer, so the typed % is not taken as a wildcard.
        filho<QLineEdit>(&a, "lineEdit_cliente")->setText("%");
        filho<QPushButton>(&a, "pushButton_filtrarcred")->click();
        QCOMPARE(lista(a, "tableView_listaclientes", 2, 1, 5), QStringList());
        // The lowercase surname matches both customers who share it.
        filho<QLineEdit>(&a, "lineEdit_cliente")->setText("souza");
        filho<QPushButton>(&a, "pushButton_filtrarcred")->click();
        QCOMPARE(lista(a, "tableView_listaclientes", 2, 1, 5).size(), 2);
    }
};

QTEST_MAIN(TstAnaliseCredito)
#include "tst_analisecredito.moc"
