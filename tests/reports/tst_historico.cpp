/*
 * Tests the window that lists one customer's orders from the last 6 or 12 months before a fixed
 * clock and shows the lines of a clicked order. Before each test, init builds a fresh database and
 * pins the clock to Monday 15:00. It then seeds orders just inside and just outside each cutoff,
 * plus one order with three lines. Cleanup releases the clock and drops the database. Each test
 * sets the customer id, clicks the radio buttons or emits the orders table's clicked signal, then
 * reads the table models.
 */
#include "apoiorelatorios.h"

#include "core/relogio.h"
#include "reports/janelas/historico.h"

#include <QRadioButton>

using namespace relatorios;

// A customer's orders of the last 6 or 12 calendar months and the lines of one of them.
class TstHistorico : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    // Every cutoff in init is derived from this instant, so the seeded times stay aligned with the
    // pinned clock.
    const QDateTime m_agora{SEGUNDA, QTime(15, 0)};

    // Every order made here belongs to customer 1, and the total is spliced into the SQL unquoted,
    // so it must be a numeric literal.
    void pedido(int id, qint64 horario, const QString &total = "10")
    {
        QVERIFY(exec(QStringLiteral("insert into pedido (id_pedido, id_cliente, horario, total, user_entrada) "
                                    "values (%1, 1, %2, %3, 'maria')")
                         .arg(id)
                         .arg(horario)
                         .arg(total)));
    }

private slots:
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        Relogio::fixar(m_agora);
        const qint64 seisMeses = m_agora.addMonths(-6).toSecsSinceEpoch();
        pedido(1010, seisMeses);                                     // exactly at the cutoff
        pedido(1009, seisMeses - 1);                                 // a second before it
        pedido(1008, m_agora.addMonths(-12).toSecsSinceEpoch() - 1); // older than a year
        pedido(1011, m_agora.addSecs(-3600).toSecsSinceEpoch(), "57.90");
        // This order belongs to customer 2 and is dated at epoch zero, so customer 1's lists must
        // never show it.
        QVERIFY(exec("insert into pedido (id_pedido, id_cliente, horario) values (1012, 2, 0)"));
        // Half Calabresa, half Mussarela, two cans (fraction 2 in a one-option section).
        QVERIFY(exec(
            QStringLiteral("insert into pedido_detalhe (id_pedido, id_cardapio, hora, qtde, fracao, preco, obs) values "
                           "(1011, 1, %1, 1, 2, 45.90, 'sem cebola'), (1011, 2, %2, 1, 2, 42.50, ''), "
                           "(1011, 3, %3, 2, 2, 6.00, '')")
                .arg(m_agora.toSecsSinceEpoch() - 3600)
                .arg(m_agora.toSecsSinceEpoch() - 3599)
                .arg(m_agora.toSecsSinceEpoch() - 3500)));
    }
    void cleanup()
    {
        Relogio::liberar();
        m_banco.destruir();
    }

    void pedidosPorMeses()
    {
        Historico w;
        w.setIdCliente(1);
        auto *v = filho<QTableView>(&w, "tableView_pedidos");
        // Rows come newest first, and the 6-month bound is inclusive: 1010, exactly at the cutoff,
        // is listed, while 1009, one second earlier, is not.
        QCOMPARE(coluna(v->model(), 0), (QStringList{"1011", "1010"}));
        QCOMPARE(v->model()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Valor (R$)"));
        QCOMPARE(v->model()->headerData(8, Qt::Horizontal).toString(), QStringLiteral("Data"));
        for (int c = 0; c < v->model()->columnCount(); ++c)
            QCOMPARE(v->isColumnHidden(c), !QList<int>({0, 2, 5, 8}).contains(c));
        // The order number shows short, as on the tickets.
        QCOMPARE(v->itemDelegateForColumn(0)->metaObject()->className(), "NumeroPedidoDelegate");

        filho<QRadioButton>(&w, "radioButton_12meses")->click();
        // 1009 now falls inside the window, but 1008, one second past the 12-month cutoff, stays
        // out.
        QCOMPARE(coluna(v->model(), 0), (QStringList{"1011", "1010", "1009"}));
        filho<QRadioButton>(&w, "radioButton_6meses")->click();
        QCOMPARE(v->model()->rowCount(), 2);
    }

    void linhasDoPedido()
    {
        Historico w;
        w.setIdCliente(1);
        auto *v = filho<QTableView>(&w, "tableView_pedidos");
        // Row 0 is order 1011, the newest, so a click on any of its cells should load that order's
        // lines.
        QMetaObject::invokeMethod(v, "clicked", Q_ARG(QModelIndex, v->model()->index(0, 2)));
        auto *d = filho<QTableView>(&w, "tableView_detalhes")->model();
        QCOMPARE(d->columnCount(), 6);
        QCOMPARE(d->headerData(1, Qt::Horizontal).toString(), QString::fromUtf8("Descrição"));
        // The pizza lines get a "1/2" prefix, but the drink's fraction of 2 adds none.
        QCOMPARE(coluna(d, 1), (QStringList{"1/2 Calabresa", "1/2 Mussarela", "Refrigerante Cola"}));
        QCOMPARE(coluna(d, 2), (QStringList{"Pizzas", "Pizzas", "Bebidas"}));
        QCOMPARE(coluna(d, 4), (QStringList{"sem cebola", "", ""}));
        // The value is quantity times price, so the two cans give 2 × 6.00 = 12.00.
        QCOMPARE(coluna(d, 5), (QStringList{"45.90", "42.50", "12.00"}));

        // A customer without orders: a click does nothing.
        w.setIdCliente(3);
        QMetaObject::invokeMethod(v, "clicked", Q_ARG(QModelIndex, QModelIndex()));
        // The invalid index leaves the previous order's three lines in place.
        QCOMPARE(filho<QTableView>(&w, "tableView_detalhes")->model()->rowCount(), 3);
    }

    // A line's value is its quantity times its price, to the cent, half away from zero: the
    // binary product of 0.5 and 0.57 lies just under 0.285 and must still show 0.29.
    void valorDaLinhaAoCentavo_data()
    {
        QTest::addColumn<QString>("qtde");
        QTest::addColumn<QString>("preco");
        QTest::addColumn<QString>("valor");
        // clang-format off
        QTest::newRow("meio centavo acima") << "0.5" << "0.57" << "0.29";
        // 1.5 × 0.01 = 0.015, exactly half a cent, which rounds up to 0.02.
        QTest::newRow("meio centavo minimo") << "1.5" << "0.01" << "0.02";
        // A fractional quantity: 0.412 × 39.90 = 16.4388, which rounds to 16.44.
        QTest::newRow("peso") << "0.412" << "39.90" << "16.44";
        // 3 × 10.01 should show exactly 30.03, with no binary drift in the last cent.
        QTest::newRow("soma de precos") << "3" << "10.01" << "30.03";
        // clang-format on
    }
    void valorDaLinhaAoCentavo()
    {
        QFETCH(QString, qtde);
        QFETCH(QString, preco);
        QFETCH(QString, valor);
        // Dropping the seeded lines leaves the inserted line as the only row, so column 5 holds a
        // single value.
        QVERIFY(exec("delete from pedido_detalhe where id_pedido=1011"));
        QVERIFY(
            exec(QStringLiteral("insert into pedido_detalhe (id_pedido, id_cardapio, hora, qtde, fracao, preco, obs) "
                                "values (1011, 3, 1, %1, 1, %2, '')")
                     .arg(qtde, preco)));
        Historico w;
        w.setIdCliente(1);
        auto *v = filho<QTableView>(&w, "tableView_pedidos");
        QMetaObject::invokeMethod(v, "clicked", Q_ARG(QModelIndex, v->model()->index(0, 2)));
        QCOMPARE(coluna(filho<QTableView>(&w, "tableView_detalhes")->model(), 5), QStringList{valor});
    }
};

QTEST_MAIN(TstHistorico)
#include "tst_historico.moc"
