/*
 * Checks ShowItens, the dialog that lists the price rows LerProdutoByCodigo reads for one code and
 * returns the fields of the row picked. init() loads the catalogue script and gives price 9 a
 * barcode so getTexto() has a value to return. After setDados() the test checks the hidden columns
 * and the headers. It then runs exec() twice through RespondeDialogos: first closed without a
 * pick, then with a double-click sent to the slot through invokeMethod.
 */
#include "support/bancoteste.h"
#include "support/dinheiroteste.h"
#include "support/respondedialogos.h"
#include "data/qu_catalogo.h"
#include "orders/janelas/showitens.h"

#include <QSqlQueryModel>
#include <QTableView>
#include <QtTest>

// The price-row picker over the rows of one product code: catalogo.sql has three price
// rows with the code "P03" (Mussarela Grande 45.00 and Pequena 28.00, Calabresa Lata 9.00).
class TstShowItens : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

private slots:
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
        QVERIFY(m_banco.carregarScript(BancoTeste::arquivoProjeto("tests/support/catalogo.sql")));
        QVERIFY(BancoTeste::exec("update preco set cbarraspreco='789123' where id_preco=9"));
    }
    void cleanup() { m_banco.destruir(); }

    void escolheUmaLinha()
    {
        QSqlQueryModel m;
        QVERIFY(QueryUtility::Catalogo::LerProdutoByCodigo("P03", &m));
        QCOMPARE(m.rowCount(), 3);
        // The row of price 9 is found by its value, so the test does not depend on the query's row
        // order.
        int linha = -1;
        for (int r = 0; r < m.rowCount(); ++r)
            if (m.index(r, 0).data().toInt() == 9)
                linha = r;

        ShowItens s;
        s.setDados(&m);
        QTableView *v = s.findChild<QTableView *>("tableView_preco");
        for (int c : {0, 1, 2, 3, 9})
            QVERIFY(v->isColumnHidden(c));
        QCOMPARE(m.headerData(4, Qt::Horizontal).toString(), QString("Código"));
        QCOMPARE(m.headerData(10, Qt::Horizontal).toString(), QString("Preço (R$)"));

        // Closed without a pick: no price id, size or barcode, and exec() says so.
        RespondeDialogos respostas;
        QCOMPARE(s.exec(), int(QDialog::Rejected));
        QCOMPARE(s.getIdPreco(), 0);
        QCOMPARE(s.getIdTamanho(), 0);
        QCOMPARE(s.getTexto(), QString());
        // Without a pick, the type, item, name and price getters still return row 0's values,
        // while price id, size and barcode stay empty.
        QCOMPARE(s.getIdTipo(), m.index(0, 1).data().toInt());
        QCOMPARE(s.getIdItem(), m.index(0, 3).data().toInt());
        QCOMPARE(s.getNome(), m.index(0, 6).data().toString());
        QCOMPARE(s.getPreco(), Dinheiro::deVariant(m.index(0, 10).data()));

        // A double-click takes the whole row and accepts.
        respostas.setTratador([&](QWidget *w) {
            if (w != &s)
                return false;
            // The slot is invoked by name on column 5, a column that is not hidden. The getters
            // that follow show that the whole row is taken.
            QMetaObject::invokeMethod(&s, "on_tableView_preco_doubleClicked",
                                      Q_ARG(QModelIndex, v->model()->index(linha, 5)));
            return true;
        });
        QCOMPARE(s.exec(), int(QDialog::Accepted));
        QCOMPARE(s.getIdPreco(), 9);
        QCOMPARE(s.getIdTipo(), 1);
        QCOMPARE(s.getIdTamanho(), 2);
        QCOMPARE(s.getIdItem(), 2);
        QCOMPARE(s.getNome(), QString("queijo e oregano"));
        QCOMPARE(s.getTexto(), QString("789123"));
        QCOMPARE(s.getPreco(), Dinheiro::centavos(2800));
    }

    void modeloVazioNaoEscolhe()
    {
        QSqlQueryModel m;
        QVERIFY(QueryUtility::Catalogo::LerProdutoByCodigo("nada", &m));
        ShowItens s;
        s.setDados(&m);
        // An invalid index must neither accept the dialog (result 0) nor fill any field.
        QMetaObject::invokeMethod(&s, "on_tableView_preco_doubleClicked", Q_ARG(QModelIndex, QModelIndex()));
        QCOMPARE(s.result(), 0);
        QCOMPARE(s.getIdItem(), 0);
        QCOMPARE(s.getPreco(), Dinheiro());
    }
};

QTEST_MAIN(TstShowItens)
#include "tst_showitens.moc"
