/*
 * Exercises the cashback window, which picks the customers who share an order's cashback. The
 * choice is stored in clienteCash per station hostname and per order id. Each test gets a seeded
 * database plus Carlos Dias (id 3), and works as station caixa1. The helpers read a table's
 * column, run a search, and double-click a row found by name, so each check goes through the
 * window's own views and signals. The last check credits the chosen customers through
 * GravarCashback and reads the split from the cashback table.
 */
#include "catalogue/apoiocatalogo.h"
#include "core/globais.h"
#include "customers/janelas/instalar.h"
#include "data/qu_fidelidade.h"
#include "loyalty/janelas/cashback.h"
#include "support/sessaoteste.h"

#include <QLabel>
#include <QLineEdit>

// Who shares an order's cashback: chosen per station and per order.
class TstCashback : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    // Reads column col of every row of the named table view as text.
    static QStringList coluna(Cashback &c, const char *tabela, int col)
    {
        QStringList l;
        const QAbstractItemModel *m = filho<QTableView>(&c, tabela)->model();
        for (int r = 0; r < m->rowCount(); ++r)
            l << m->index(r, col).data().toString();
        return l;
    }
    static void procurar(Cashback &c, const QString &texto)
    {
        filho<QLineEdit>(&c, "lineEdit_cashback")->setText(texto);
        filho<QPushButton>(&c, "pushButton_pesquisar")->click();
    }
    // In the customer table the name is in column 0; in the selection table it is in column 1,
    // because column 0 there is hidden. A missing name fails with that name.
    static void duploClique(Cashback &c, const char *tabela, const QString &nome)
    {
        QTableView *v = filho<QTableView>(&c, tabela);
        const int r = linhaCom(v->model(), tabela == QByteArray("tableView_clientes") ? 0 : 1, nome);
        QVERIFY2(r >= 0, qPrintable(nome));
        emit v->doubleClicked(v->model()->index(r, 0));
    }

private slots:
    // The customer window opens through the hook its subsystem installs, as in the program.
    void initTestCase() { instalarClientes(); }
    // Carlos Dias has only a mobile number, which procura searches by a fragment in its middle.
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        alterarSessao([&](Sessao &s) { s.estacao = QStringLiteral("caixa1"); });
        QVERIFY(BancoTeste::exec("insert into cliente (id_cliente, nome, fone, celular) values "
                                 "(3, 'Carlos Dias', '', '(11) 97654-3210')"));
    }
    void cleanup() { m_banco.destruir(); }

    void rotulos()
    {
        // setModo with order 0 labels the window counter/delivery; in the second window, the order
        // id 55 goes with table 7, and the label shows the 7.
        Cashback balcao;
        balcao.setModo(nullptr, 0, 0);
        QCOMPARE(filho<QLabel>(&balcao, "label")->text(),
                 QString::fromUtf8("Seleção de Clientes para CashBack (Balcão/Deliv)"));
        Cashback mesa;
        mesa.setModo(nullptr, 55, 7);
        QCOMPARE(filho<QLabel>(&mesa, "label")->text(),
                 QString::fromUtf8("Seleção de Clientes para CashBack (Mesa:7)"));
    }

    void cadastrarAbreOCadastroDeClientes()
    {
        // Records every dialog the button opens; the check looks for class Cliente with that title
        // among them.
        RespondeDialogos r;
        Cashback c;
        c.setModo(nullptr, 0, 0);
        filho<QPushButton>(&c, "pushButton_cadastrar")->click();
        QStringList janelas;
        for (const DialogoVisto &d : r.vistos())
            janelas << d.classe + ": " + d.titulo;
        QVERIFY2(janelas.contains("Cliente: Cadastro de Cliente"), qPrintable(janelas.join(", ")));
    }

    void procura()
    {
        // 205 more customers push the total past 200, so the empty search is capped at 200 rows.
        for (int i = 0; i < 205; ++i)
            QVERIFY(BancoTeste::exec(
                QStringLiteral("insert into cliente (nome, fone, celular) values ('Zé %1', '', '')").arg(1000 + i)));
        Cashback c;
        c.setModo(nullptr, 0, 0);
        procurar(c, "");
        QCOMPARE(coluna(c, "tableView_clientes", 0).size(), 200);
        QCOMPARE(coluna(c, "tableView_clientes", 0).first(), QStringLiteral("Ana Souza"));
        // Column 3 of the result stays hidden.
        QVERIFY(filho<QTableView>(&c, "tableView_clientes")->isColumnHidden(3));
        procurar(c, "765"); // in the middle of the mobile number
        QCOMPARE(coluna(c, "tableView_clientes", 0), QStringList{"Carlos Dias"});
        procurar(c, "lima");
        QCOMPARE(coluna(c, "tableView_clientes", 0), QStringList{"Bruno Lima"});
    }

    void escolhaPorEstacaoEPedido()
    {
        // Existing choices: caixa2 for order 0 chose customer 1, and caixa1 for order 55 chose
        // customer 2. So this window, on caixa1 and order 0, starts with none.
        QVERIFY(BancoTeste::exec("insert into clienteCash (hostname, idPedido, idCliente) values "
                                 "('caixa2', 0, 1), ('caixa1', 55, 2)"));
        Cashback c;
        RespondeDialogos r;
        c.setModo(nullptr, 0, 0);
        QCOMPARE(coluna(c, "tableView_selecao", 1), QStringList());
        procurar(c, "");
        duploClique(c, "tableView_clientes", "Ana Souza");
        duploClique(c, "tableView_clientes", "Ana Souza"); // once is enough
        duploClique(c, "tableView_clientes", "Carlos Dias");
        duploClique(c, "tableView_clientes", "Bruno Lima");
        QCOMPARE(coluna(c, "tableView_selecao", 1), (QStringList{"Ana Souza", "Carlos Dias", "Bruno Lima"}));
        QVERIFY(filho<QTableView>(&c, "tableView_selecao")->isColumnHidden(0));
        // Adding customers raises no dialog.
        QCOMPARE(r.quantidade(), 0);
        // Stored in the order of the clicks: Ana (1), Carlos (3), Bruno (2).
        QCOMPARE(QueryUtility::Fidelidade::LerClienteCash(0, "1"), (QList<int>{1, 3, 2}));

        duploClique(c, "tableView_selecao", "Carlos Dias");
        QCOMPARE(coluna(c, "tableView_selecao", 1), (QStringList{"Ana Souza", "Bruno Lima"}));

        // The table's order keeps its own choice; another station's is not seen.
        Cashback mesa;
        mesa.setModo(nullptr, 55, 7);
        // Order 55 shows only its own Bruno, and caixa2 sees only its own Ana.
        QCOMPARE(coluna(mesa, "tableView_selecao", 1), QStringList{"Bruno Lima"});
        alterarSessao([&](Sessao &s) { s.estacao = QStringLiteral("caixa2"); });
        Cashback outra;
        outra.setModo(nullptr, 0, 0);
        QCOMPARE(coluna(outra, "tableView_selecao", 1), QStringList{"Ana Souza"});
        alterarSessao([&](Sessao &s) { s.estacao = QStringLiteral("caixa1"); });

        // The sale finished with that choice: the credit goes in whole cents to each.
        duploClique(c, "tableView_clientes", "Carlos Dias");
        QVERIFY(QueryUtility::Fidelidade::GravarCashback(90, Dinheiro::reais(10.00),
                                                         QueryUtility::Fidelidade::LerClienteCash(0, "1"), "1"));
        QCOMPARE(
            BancoTeste::valor("select group_concat(concat(idCliente, ':', valor) order by idCashback) from cashback")
                .toString(),
            QStringLiteral("1:3.33,2:3.33,3:3.34"));
    }

    void gravacaoQueFalhaAvisa()
    {
        Cashback c;
        RespondeDialogos r;
        c.setModo(nullptr, 0, 0);
        procurar(c, "Ana");
        // A trigger makes the insert into clienteCash fail; the window reports the error, and the
        // selection stays empty.
        QVERIFY(falharEm("clienteCash", "before insert", "1"));
        duploClique(c, "tableView_clientes", "Ana Souza");
        QCOMPARE(r.mensagens(), QStringList{QString::fromUtf8("Erro na gravação de dados!")});
        QCOMPARE(coluna(c, "tableView_selecao", 1), QStringList());
    }
};

QTEST_MAIN(TstCashback)
#include "tst_cashback.moc"
