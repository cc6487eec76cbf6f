/*
 * Tests the window that shows what a table's order has already paid. mostrar takes the order id,
 * the table number, the amount paid in advance and the total. It fills the labels and a table of
 * that order's payment rows, whose columns show data through their delegates.
 */
#include "support/bancoteste.h"
#include "support/widgets.h"
#include "cash/janelas/mostraantecipado.h"

#include <QLabel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QtTest>

// What a table's bill shows as paid in advance.
class TstMostraAntecipado : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    static QString texto(QObject *j, const char *nome) { return filho<QLabel>(j, nome)->text(); }
    // The cell as its column's delegate shows it.
    static QString mostrado(QTableView *v, int linha, int coluna)
    {
        // The column's delegate is used so a cell reads as the window shows it, with mode codes as
        // names and dates formatted; a column without one shows the raw value.
        auto *d = qobject_cast<QStyledItemDelegate *>(v->itemDelegateForColumn(coluna));
        const QVariant valor = v->model()->index(linha, coluna).data();
        return d ? d->displayText(valor, QLocale()) : valor.toString();
    }

private slots:
    void init() { QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true)); }
    void cleanup() { m_banco.destruir(); }

    void pagamentosDaMesa()
    {
        // Order 70 has three payments, one of them with code 999; order 71 has one, which must not
        // appear in 70's table.
        QVERIFY(BancoTeste::exec("insert into formapagto (id_pedido, valor, modopagto, data) values "
                                 "(70, 50.00, 1, 1767394800), (70, 60.50, 2, 1767395000), (70, 5, 999, 1767395100), "
                                 "(71, 1000, 1, 1767395100)"));
        MostraAntecipado m;
        m.mostrar(70, 7, Dinheiro::reais(115.50), Dinheiro::reais(100.00));
        QCOMPARE(m.windowTitle(), QStringLiteral("Pagamento Parcial"));
        QCOMPARE(texto(&m, "label_mesa"), QStringLiteral("Mesa 7"));
        QCOMPARE(texto(&m, "label_antecipado"), QStringLiteral("R$115.50"));
        QCOMPARE(texto(&m, "label_total"), QStringLiteral("R$100.00"));
        // The remainder is the total minus the advance: 100.00 - 115.50 = -15.50, shown with its
        // sign.
        QCOMPARE(texto(&m, "label_restante"), QStringLiteral("R$-15.50"));
        auto *v = filho<QTableView>(&m, "tableView_pagtoParcial");
        QCOMPARE(v->model()->rowCount(), 3);
        QCOMPARE(v->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Modo Pagto"));
        QStringList modos;
        for (int r = 0; r < 3; ++r)
            modos << mostrado(v, r, 2);
        // The rows are sorted because their order is not fixed; code 999 has no payment kind and
        // shows ABERTO.
        modos.sort();
        QCOMPARE(modos.first(), QStringLiteral("ABERTO"));
        QCOMPARE(mostrado(v, 0, 0), QStringLiteral("02/01/26 20:00"));

        MostraAntecipado parcial;
        parcial.mostrar(71, 12, Dinheiro::reais(1000), Dinheiro::reais(1234.5));
        // 1234.50 - 1000.00 = 234.50.
        QCOMPARE(texto(&parcial, "label_restante"), QStringLiteral("R$234.50"));

        // A total summed in double (0.70 + 0.10 is just under 0.80) paid in full leaves nothing, not "-0.00".
        MostraAntecipado quitada;
        quitada.mostrar(71, 3, Dinheiro::reais(0.80), Dinheiro::reais(0.70 + 0.10));
        QCOMPARE(texto(&quitada, "label_restante"), QStringLiteral("R$0.00"));
    }
};

QTEST_MAIN(TstMostraAntecipado)
#include "tst_mostraantecipado.moc"
