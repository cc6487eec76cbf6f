/*
 * Checks the cart arithmetic: linhasCarrinho gives each line's display text and its Dinheiro
 * value, and somaCarrinho gives the total. The test asserts that the texts parse back to those
 * values and that they add up to the total. preencher builds a model holding every column up to
 * PromoLigado and fills only the five columns a Linha carries. cleanup resets configLoja so one
 * row's average setting cannot leak into the next.
 */
#include "support/dinheiroteste.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "orders/carrinho.h"

#include <QStandardItemModel>
#include <QtTest>

using namespace ColunaCarrinho;

// One cart line: menu kind (1 a flavour or item, 0 an add-on), entry moment, quantity,
// price as the driver hands a decimal column, name.
struct Linha
{
    int tipoMenu;
    qint64 hora;
    double qde;
    QString preco;
    QString nome;
};
// Needed so QList<Linha> can be a QTest data column.
Q_DECLARE_METATYPE(QList<Linha>)

// The cart's lines and value as the sales window and the production screen show them: each
// line shows the value the cart charges for it, and the cart's value is their sum.
class TstCarrinho : public QObject
{
    Q_OBJECT

    static void preencher(QStandardItemModel &m, const QList<Linha> &linhas)
    {
        // Columns run from 0 to PromoLigado, so every index the cart reads exists even when left
        // blank.
        m.setColumnCount(PromoLigado + 1);
        for (const Linha &l : linhas) {
            QList<QStandardItem *> itens;
            for (int c = 0; c <= PromoLigado; ++c)
                itens << new QStandardItem();
            itens[TipoMenu]->setData(l.tipoMenu, Qt::DisplayRole);
            itens[Hora]->setData(l.hora, Qt::DisplayRole);
            itens[Qde]->setData(l.qde, Qt::DisplayRole);
            itens[Preco]->setData(l.preco, Qt::DisplayRole);
            itens[ItemNome]->setData(l.nome, Qt::DisplayRole);
            m.appendRow(itens);
        }
    }

private slots:
    void cleanup() { configuracoes().configLoja = 0; }

    void valores_data()
    {
        QTest::addColumn<bool>("media");
        QTest::addColumn<QList<Linha>>("linhas");
        QTest::addColumn<QStringList>("valores"); // the "value" cell of each line
        QTest::addColumn<double>("soma");
        // 0.412 × 39.90 = 16.4388, which is charged and shown as 16.44.
        QTest::newRow("item pesado mostra o valor cobrado")
            << false << QList<Linha>{{1, 1000, 0.412, "39.90", "Picanha"}} << QStringList{"16.44"} << 16.44;
        // 0.333 × 10.00 = 3.33, and a whole value shows without decimals ("30"), giving 33.33 in
        // all.
        QTest::newRow("adicional fracionado")
            << false << QList<Linha>{{1, 1000, 1, "30.00", "Prato"}, {0, 1000, 0.333, "10.00", "Molho"}}
            << QStringList{"30", "3.33"} << 33.33;
        // With the average rule, (10.00 + 10.01) / 2 = 10.005 rounds to 10.01 before × 3, giving
        // 30.03. Rounding after would give 30.015. The value appears on the first flavour only.
        QTest::newRow("média arredonda antes da quantidade")
            << true << QList<Linha>{{1, 1000, 3, "10.00", "A"}, {1, 1000, 3, "10.01", "B"}} << QStringList{"30.03", ""}
            << 30.03;
        // Both flavours share time 1000, so the dearer one, 50, is charged on the first line and
        // the second is blank. The border adds 8, and the drink at another time is its own group:
        // 0.5 × 30 = 15. In all, 73.
        QTest::newRow("meia a meia, maior valor, com borda e bebida")
            << false
            << QList<Linha>{{1, 1000, 1, "40.00", "Calabresa"},
                            {1, 1000, 1, "50.00", "Mussarela"},
                            {0, 1000, 1, "8.00", "Borda"},
                            {1, 2000, 0.5, "30.00", "Cola"}}
            << QStringList{"50", "", "8", "15"} << 73.0;
        // Each 0.5 × 0.01 = 0.005 rounds to 0.01 by itself, giving 0.02. Rounding only the sum
        // would give 0.01.
        QTest::newRow("adicionais arredondam cada um")
            << false << QList<Linha>{{0, 1000, 0.5, "0.01", "Sal"}, {0, 1000, 0.5, "0.01", "Pimenta"}}
            << QStringList{"0.01", "0.01"} << 0.02;
    }
    void valores()
    {
        QFETCH(bool, media);
        QFETCH(QList<Linha>, linhas);
        QFETCH(QStringList, valores);
        QFETCH(double, soma);
        // In this test, bit 0x2 of configLoja turns the average rule on.
        configuracoes().configLoja = media ? 0x2 : 0;
        QStandardItemModel m;
        preencher(m, linhas);
        const QList<LinhaCarrinho> mostradas = linhasCarrinho(&m);
        QStringList obtidos;
        Dinheiro somaMostrada;
        for (const LinhaCarrinho &l : mostradas) {
            obtidos << l.valor;
            // A blank value means another line carries the charge, so it is left out of the shown
            // sum.
            if (!l.valor.isEmpty()) {
                // The shown text must parse back to exactly the value the cart charges for that
                // line.
                QCOMPARE(Dinheiro::deTexto(l.valor), l.valorLinha);
                somaMostrada += l.valorLinha;
            }
        }
        QCOMPARE(obtidos, valores);
        QCOMPARE(somaCarrinho(&m), Dinheiro::reais(soma));
        // The total must equal the sum of what the lines show.
        QCOMPARE(somaMostrada, Dinheiro::reais(soma));
    }
};

// QStandardItemModel needs no widgets, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TstCarrinho)
#include "tst_carrinho.moc"
