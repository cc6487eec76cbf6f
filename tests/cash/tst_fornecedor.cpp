/*
 * Drives the supplier window. A search over customers fills tableView_clientes, a click on a
 * customer loads its stored CNPJ and state registration, and pushButton writes them to fornecedor.
 * init adds a customer whose name holds '%' and one with no name or phone; Ana Souza and Bruno
 * Lima are not inserted here and are expected from the database that criar builds. The search test
 * is data-driven, so each row reruns procura with its own text and expected names.
 */
#include "catalogue/apoiocatalogo.h"
#include "support/tratadores.h"
#include "cash/janelas/fornecedor.h"

#include <QLabel>
#include <QLineEdit>

// Suppliers: customers found by name or phone get their CNPJ and state registration.
class TstFornecedor : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    static QStringList coluna(Fornecedor &f, int c)
    {
        QStringList l;
        const QAbstractItemModel *m = filho<QTableView>(&f, "tableView_clientes")->model();
        // The m check covers a table that has no model yet, which is how coluna returns an empty
        // list before any search.
        for (int r = 0; m && r < m->rowCount(); ++r)
            l << m->index(r, c).data().toString();
        return l;
    }
    static void procurar(Fornecedor &f, const QString &texto)
    {
        filho<QLineEdit>(&f, "lineEdit_procura")->setText(texto);
        clicar(&f, "pushButton_procurar");
    }
    // Finds the row by the name in column 1 but clicks the given column, 2 by default, so
    // selection from any cell is exercised.
    static void escolherCliente(Fornecedor &f, const QString &nome, int coluna = 2)
    {
        QTableView *v = filho<QTableView>(&f, "tableView_clientes");
        const int r = linhaCom(v->model(), 1, nome);
        QVERIFY2(r >= 0, qPrintable(nome));
        emit v->clicked(v->model()->index(r, coluna));
    }
    static QString fornecedores()
    {
        // Serialises fornecedor rows as id_cliente|cnpj|insc_est in id_fornecedor order, and is
        // empty when the table is empty.
        return BancoTeste::valor(
                   "select group_concat(concat_ws('|', id_cliente, cnpj, insc_est) order by id_fornecedor "
                   "separator ';') from fornecedor")
            .toString();
    }

private slots:
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        QVERIFY(BancoTeste::exec("insert into cliente (id_cliente, nome, fone, celular) values "
                                 "(3, 'Distribuidora 100% Gelo', '(11) 4444-0000', NULL), (4, NULL, NULL, NULL)"));
    }
    void cleanup() { m_banco.destruir(); }

    void procura_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("nomes");
        QTest::newRow("nome") << "souza" << QStringList{"Ana Souza"};
        QTest::newRow("fone") << "3333-2222" << QStringList{"Bruno Lima"};
        QTest::newRow("celular no meio") << "98888" << QStringList{"Ana Souza"};
        QTest::newRow("por cento literal") << "0%" << QStringList{"Distribuidora 100% Gelo"};
        // '_' is not a single-character wildcard either, and no name contains it.
        QTest::newRow("sublinhado literal") << "_" << QStringList();
        // Customer 4, whose fields are all null, is the one left out.
        QTest::newRow("vazio: todos com algum dado")
            << "" << QStringList{"Ana Souza", "Bruno Lima", "Distribuidora 100% Gelo"};
    }
    void procura()
    {
        QFETCH(QString, texto);
        QFETCH(QStringList, nomes);
        Fornecedor f;
        f.setContexto(nullptr);
        // Nothing is listed until a search runs.
        QCOMPARE(coluna(f, 1), QStringList());
        procurar(f, texto);
        QCOMPARE(coluna(f, 1), nomes);
        QVERIFY(filho<QTableView>(&f, "tableView_clientes")->isColumnHidden(0));
        // Column 6 is the state registration.
        QCOMPARE(filho<QTableView>(&f, "tableView_clientes")->model()->headerData(6, Qt::Horizontal).toString(),
                 QStringLiteral("Inscr. Est."));
    }

    void gravaUmaLinhaPorCliente()
    {
        Fornecedor f;
        f.setContexto(nullptr);
        RespondeDialogos r;
        // Nobody picked: nothing written.
        clicar(&f, "pushButton");
        QCOMPARE(fornecedores(), QString());

        procurar(f, "a");
        // Clicking column 4 still selects Bruno Lima.
        escolherCliente(f, "Bruno Lima", 4);
        QCOMPARE(filho<QLabel>(&f, "label_nome")->text(), QStringLiteral("Bruno Lima"));
        QVERIFY(filho<QLineEdit>(&f, "lineEdit_cnpj")->text().isEmpty());
        filho<QLineEdit>(&f, "lineEdit_cnpj")->setText("12.345.678/0001-00"); // stored as typed, valid or not
        clicar(&f, "pushButton");
        // Bruno Lima is customer 2. concat_ws skips nulls, so the trailing '|' shows insc_est was
        // stored as an empty string.
        QCOMPARE(fornecedores(), QStringLiteral("2|12.345.678/0001-00|"));
        QCOMPARE(filho<QLabel>(&f, "label_nome")->text(), QString());
        QVERIFY(filho<QLineEdit>(&f, "lineEdit_cnpj")->text().isEmpty());
        // The list is refreshed after the save and shows the new CNPJ in column 5.
        QCOMPARE(coluna(f, 5).at(linhaCom(filho<QTableView>(&f, "tableView_clientes")->model(), 1, "Bruno Lima")),
                 QStringLiteral("12.345.678/0001-00"));

        // Picking the same customer again loads the stored CNPJ.
        escolherCliente(f, "Bruno Lima");
        QCOMPARE(filho<QLineEdit>(&f, "lineEdit_cnpj")->text(), QStringLiteral("12.345.678/0001-00"));
        filho<QLineEdit>(&f, "lineEdit_inscr_est")->setText("ISENTO");
        clicar(&f, "pushButton");
        QCOMPARE(fornecedores(), QStringLiteral("2|12.345.678/0001-00|ISENTO"));
        clicar(&f, "pushButton"); // picked nobody again after the save
        // The second save updated the existing row, so there is one row per customer.
        QCOMPARE(BancoTeste::valor("select count(*) from fornecedor").toInt(), 1);
        // No dialog appeared in any of these steps.
        QCOMPARE(r.quantidade(), 0);

        // A before-insert trigger makes Ana Souza's save fail, leaving one message and the entered
        // values in place.
        QVERIFY(falharEm("fornecedor", "before insert", "1"));
        escolherCliente(f, "Ana Souza");
        filho<QLineEdit>(&f, "lineEdit_cnpj")->setText("1");
        clicar(&f, "pushButton");
        QCOMPARE(r.mensagens(), QStringList{QString::fromUtf8("Erro na gravação de dados!")});
        QCOMPARE(filho<QLabel>(&f, "label_nome")->text(), QStringLiteral("Ana Souza"));
        QCOMPARE(filho<QLineEdit>(&f, "lineEdit_cnpj")->text(), QStringLiteral("1"));
    }
};

QTEST_MAIN(TstFornecedor)
#include "tst_fornecedor.moc"
