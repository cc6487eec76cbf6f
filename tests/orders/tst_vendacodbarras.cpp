/*
 * Tests reading weighing-scale barcodes and selling them into the cart, against a real test
 * database. `init` rebuilds the database for each test, logs in as user 2 at station caixa1, and
 * adds a cheese priced per kilo, a size with no price, and lines in other carts. `codigo` checks
 * `lerCodigo` alone. `venda` drives the window through its line edit and buttons, checking the
 * database with `carrinho`. Then it checks the total label, the visible columns, the error boxes
 * and deletion.
 */
#include "support/bancoteste.h"
#include "support/respondedialogos.h"
#include "support/widgets.h"
#include "core/globais.h"
#include "core/sessao.h"
#include "orders/janelas/vendacodbarras.h"
#include "support/sessaoteste.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

// Selling by barcode into maria's cart at station caixa1. Product 12345 is cheese sold at
// 45.90 a kilo.
class TstVendaCodBarras : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    // Returns the cart lines of user 2 at caixa1 as "menu entry|quantity to 3 decimals|price",
    // joined in insertion order. group_concat over no rows yields NULL, so an empty cart gives an
    // empty string.
    static QString carrinho()
    {
        return BancoTeste::valor(
                   "select group_concat(concat(id_cardapio, '|', round(qde, 3), '|', preco) order by id_cart) "
                   "from cart where id_usuario=2 and hostname='caixa1'")
            .toString();
    }
    // Types a code and presses OK, as a scanner followed by Enter would.
    static void ler(VendaCodBarras &v, const QString &codigo)
    {
        filho<QLineEdit>(&v, "lineEdit_codbarras")->setText(codigo);
        filho<QPushButton>(&v, "pushButton_ok")->click();
    }

private slots:
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        // User and station must match the id_usuario=2 and hostname='caixa1' filter in `carrinho`,
        // or sold lines would not be seen.
        alterarSessao([&](Sessao &s) { s.idUsuario = 2; });
        alterarSessao([&](Sessao &s) { s.estacao = "caixa1"; });
        QVERIFY(BancoTeste::exec("insert into item (id_item, id_tipo, item_nome) values (20, 1, 'Queijo Minas')"));
        // Code 12345 sells at 45.90. Code 54321 has a price of 0, which drives the "Item sem preço
        // cadastrado!" case in `venda`.
        QVERIFY(BancoTeste::exec("insert into preco (id_preco, id_item, id_tamanho, id, preco, ativo) values "
                                 "(20, 20, 1, '12345', 45.90, 1), (21, 20, 2, '54321', 0, 1)"));
        QVERIFY(BancoTeste::exec("insert into cardapio (id_cardapio, id_menu, id_preco, ativo) values (20, 1, 20, 1), "
                                 "(21, 1, 21, 1)"));
        // Lines of other carts: another user here, maria at another station.
        QVERIFY(BancoTeste::exec("insert into cart (id_usuario, id_cardapio, qde, preco, hostname) values "
                                 "(3, 3, 1, 6, 'caixa1'), (2, 3, 2, 6, 'caixa2')"));
    }
    void cleanup() { m_banco.destruir(); }

    void codigo_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<QString>("produto");
        QTest::addColumn<double>("valor");
        // "2123450045904" splits as 2 | product 12345 | value 004590 | check digit 4. The value
        // digits read as thousandths give 4.590, so 4.59.
        QTest::newRow("balança") << "2123450045904" << true << "12345" << 4.59;
        // The last digit checks the others; it is no part of the value.
        QTest::newRow("dígito verificador fora") << "2123459999999" << true << "12345" << 999.999;
        // Only exactly 13 digits are accepted. On rejection the fetched `Codigo` keeps its
        // defaults, an empty product and 0.
        QTest::newRow("12 dígitos") << "212345004590" << false << "" << 0.0;
        QTest::newRow("14 dígitos") << "21234500459041" << false << "" << 0.0;
        QTest::newRow("letra") << "21234A0045904" << false << "" << 0.0;
        QTest::newRow("sinal") << "-123450045904" << false << "" << 0.0;
    }
    void codigo()
    {
        QFETCH(QString, texto);
        QFETCH(bool, valido);
        QFETCH(QString, produto);
        QFETCH(double, valor);
        VendaCodBarras::Codigo c;
        QCOMPARE(VendaCodBarras::lerCodigo(texto, &c), valido);
        QCOMPARE(c.produto, produto);
        QCOMPARE(c.valor, valor);
    }

    void venda()
    {
        RespondeDialogos respostas;
        VendaCodBarras v;
        auto *tabela = filho<QTableView>(&v, "tableView_cart");
        QCOMPARE(tabela->model()->rowCount(), 0);
        QCOMPARE(filho<QLabel>(&v, "label_total")->text(), QStringLiteral("R$0.00"));

        // 4.59 / 45.90 a kilo = 0.100 kg, stored with the kilo price, not the barcode value.
        ler(v, "2123450045904"); // 4.59 of cheese: 100 g
        // Value 009180 gives 9.18, and 9.18 / 45.90 = 0.200 kg.
        ler(v, "2123450091807"); // 9.18: 200 g
        QCOMPARE(carrinho(), QStringLiteral("20|0.100|45.90,20|0.200|45.90"));
        // 4.59 + 9.18 = 13.77. The line edit is emptied after each good read.
        QCOMPARE(filho<QLabel>(&v, "label_total")->text(), QStringLiteral("R$13.77"));
        QCOMPARE(filho<QLineEdit>(&v, "lineEdit_codbarras")->text(), QString());
        QCOMPARE(tabela->model()->rowCount(), 2);
        QStringList titulos;
        // Only visible headers are collected, so hidden key columns are ignored.
        for (int c = 0; c < tabela->model()->columnCount(); ++c)
            if (!tabela->isColumnHidden(c))
                titulos << tabela->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titulos, (QStringList{"Qtde", "Item", "Categ.", "Tamanho", "Preço"}));

        // Eleven digits are rejected as mistyped, 99999 matches no price row, and 54321 is found
        // but has no price. Each of these shows one box titled "Código de Barras".
        ler(v, "21234500459");
        ler(v, "2999990045904");
        ler(v, "2543210045904");
        QCOMPARE(respostas.titulos(), (QStringList{"Código de Barras", "Código de Barras", "Código de Barras"}));
        QCOMPARE(respostas.mensagens(),
                 (QStringList{"Digitação de código de barras inválido", "Item não encontrado",
                              "Item sem preço cadastrado!"}));
        // After a failed read the code stays in the line edit.
        QCOMPARE(filho<QLineEdit>(&v, "lineEdit_codbarras")->text(), QStringLiteral("2543210045904"));

        respostas.limpar();
        // The first press has nothing selected and gives the single "Selecione um item para
        // apagar" box. The slot is then invoked through the meta-object with a cell of row 0, the
        // 0.100 kg line, and the second press deletes that line.
        filho<QPushButton>(&v, "pushButton_apagar")->click();
        QMetaObject::invokeMethod(&v, "on_tableView_cart_clicked", Q_ARG(QModelIndex, tabela->model()->index(0, 5)));
        filho<QPushButton>(&v, "pushButton_apagar")->click();
        QCOMPARE(respostas.mensagens(), QStringList{"Selecione um item para apagar"});
        QCOMPARE(respostas.titulos(), QStringList{"Apagar Item"});
        QCOMPARE(carrinho(), QStringLiteral("20|0.200|45.90"));
        QCOMPARE(filho<QLabel>(&v, "label_total")->text(), QStringLiteral("R$9.18"));
        // Two other carts' lines plus the remaining 0.200 kg line: deleting never touches other
        // users or stations.
        QCOMPARE(BancoTeste::valor("select count(*) from cart").toInt(), 3);
    }
};

// `QTEST_MAIN` builds the application object the widgets need and runs every private slot as a
// test.
QTEST_MAIN(TstVendaCodBarras)
#include "tst_vendacodbarras.moc"
