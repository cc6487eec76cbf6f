// Goods of a consigned order given back or changed through the service: the lines, the
// stock of each and the order's total as its lines make it, all or nothing.
#include "support/bancoteste.h"
#include "support/dinheiroteste.h"
#include "core/transacao.h"
#include "data/qu_itens.h"
#include "sales/servicoconsignacao.h"

#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QtTest>

using namespace ServicoConsignacao;

namespace {

QString consulta(const QString &sql)
{
    // The first column of the first row as a string.
    return BancoTeste::valor(sql).toString();
}

// Everything a change may write: the order's lines, its total and the stock.
QString tudo()
{
    // Lines as cardapio:qtde:obs in line order, then the stored total, then the stock quantities
    // by id, all joined by " / ". concat_ws skips NULL parts, so with the order gone only the
    // stock is left, as in "6,-2,3".
    return consulta("select concat_ws(' / ', (select group_concat(concat_ws(':', id_cardapio, qtde, obs) order by "
                    "id_pedidodetalhe) from pedido_detalhe where id_pedido=300), (select total from pedido where "
                    "id_pedido=300), (select group_concat(quant order by id_estoque) from estoque))");
}

// The order's lines as the window shows them.
QList<LinhaMostrada> mostradas(const QList<qint64> &entradas)
{
    // Reads the lines the way the window shows them, and keeps the rows whose hora is among the
    // given entries; entry 10 is the pizza with its edge and entry 20 the drinks.
    QSqlQueryModel m;
    QueryUtility::Itens::LerItensPedido(300, &m);
    QList<LinhaMostrada> r;
    for (int i = 0; i < m.rowCount(); ++i)
        if (entradas.contains(linhaMostrada(&m, i).hora))
            r << linhaMostrada(&m, i);
    return r;
}

} // namespace

// Lets QFETCH carry these types in the data columns.
Q_DECLARE_METATYPE(QList<qint64>)
Q_DECLARE_METATYPE(ServicoConsignacao::Status)

class TstServicoConsignacao : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    // On failure, the message shows the SQL that failed.
    static void exec(const char *sql) { QVERIFY2(BancoTeste::exec(QString::fromUtf8(sql)), sql); }

private slots:
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        // A consigned order: a pizza of two flavours with its edge (one entry, at 10) and two
        // drinks (at 20), worth 58 + 12.
        exec("insert into pedido (id_pedido, status, pagamento, id_cliente, id_endereco, total, horario) values "
             "(300, 1, 8, 1, 1, 70, 1718400000)");
        exec("insert into pedido_detalhe (id_pedido, id_cardapio, qtde, preco, fracao, hora, obs) values "
             "(300, 1, 1, 40, 2, 10, ''), (300, 2, 1, 50, 2, 10, ''), (300, 4, 1, 8, 1, 10, ''), "
             "(300, 3, 2, 6, 1, 20, '')");
        // Stock ids 1, 2 and 3 hold prices 1, 4 and 3, starting at 5, -3 and 1.
        exec("insert into estoque (id_estoque, id_preco, quant, controle) values (1, 1, 5, 1), (2, 4, -3, 1), "
             "(3, 3, 1, 1)");
    }
    void cleanup() { m_banco.destruir(); }

    void mudancas_data()
    {
        QTest::addColumn<QString>("operacao");
        QTest::addColumn<QList<qint64>>("entradas");
        QTest::addColumn<double>("qtde");
        QTest::addColumn<QString>("antes"); // another station's statement after the lines were shown
        QTest::addColumn<Status>("status");
        QTest::addColumn<QString>("depois"); // empty: as it was

        // clang-format off
        QTest::newRow("uma entrada devolvida, cada linha ao seu estoque")
            << "devolver" << QList<qint64>{10} << 0.0 << QString()
            << Status::Gravado << "3:2: / 12.00 / 6,-2,1";
        // Returning both entries removes the order entirely; stock 3 gets its 2 cans back, going
        // from 1 to 3.
        QTest::newRow("a última entrada leva o pedido")
            << "devolver" << QList<qint64>{10, 20} << 0.0 << QString()
            << Status::Gravado << "6,-2,3";
        // The stored 999 is ignored and the total is recomputed from the lines that stay, 58.00 as
        // init sets them.
        QTest::newRow("total guardado desatualizado: o das linhas que ficam")
            << "devolver" << QList<qint64>{20} << 0.0 << "update pedido set total=999 where id_pedido=300"
            << Status::Gravado << "1:1:,2:1:,4:1: / 58.00 / 5,-3,3";
        // A line that differs from what was shown gives Mudou, and nothing is written.
        QTest::newRow("linha da entrada alterada em outra estação")
            << "devolver" << QList<qint64>{20} << 0.0 << "update pedido_detalhe set qtde=3 where id_cardapio=3"
            << Status::Mudou << QString();
        QTest::newRow("linha da entrada já devolvida em outra estação")
            << "devolver" << QList<qint64>{10} << 0.0 << "delete from pedido_detalhe where id_cardapio=4"
            << Status::Mudou << QString();
        // Two cans become one: the one returned raises stock 3 to 2, the line gets the obs given,
        // and the total goes from 58 + 12 to 58 + 6 = 64.00.
        QTest::newRow("quantidade alterada, a diferença ao estoque")
            << "alterar" << QList<qint64>{20} << 1.0 << QString()
            << Status::Gravado << "1:1:,2:1:,4:1:,3:1:devolveu / 64.00 / 5,-3,2";
        // Quantity zero takes the whole entry out and gives the same result as returning it.
        QTest::newRow("quantidade zero apaga a entrada")
            << "alterar" << QList<qint64>{10} << 0.0 << QString()
            << Status::Gravado << "3:2: / 12.00 / 6,-2,1";
        QTest::newRow("alteração sobre linha mudada em outra estação")
            << "alterar" << QList<qint64>{10} << 2.0 << "update pedido_detalhe set qtde=2 where id_cardapio=2"
            << Status::Mudou << QString();
        // clang-format on
    }
    void mudancas()
    {
        QFETCH(QString, operacao);
        QFETCH(QList<qint64>, entradas);
        QFETCH(double, qtde);
        QFETCH(QString, antes);
        QFETCH(Status, status);
        QFETCH(QString, depois);
        const QList<LinhaMostrada> linhas = mostradas(entradas);
        QVERIFY(!linhas.isEmpty());
        if (!antes.isEmpty())
            QVERIFY(BancoTeste::exec(antes));
        // Read after the other station's statement, so an unchanged result is compared with that
        // state.
        const QString inicial = tudo();
        const Resultado r = operacao == "devolver"
            ? devolver(QSqlDatabase::database(), linhas)
            : alterar(QSqlDatabase::database(), linhas, qtde, QStringLiteral("devolveu"));
        QCOMPARE(r.status, status);
        // An error text is present exactly when the status is not Gravado.
        QCOMPARE(r.texto.isEmpty(), status == Status::Gravado);
        QCOMPARE(tudo(), depois.isEmpty() ? inicial : depois);
        // Neither outcome may leave a transaction open.
        QVERIFY(!Transacao::algumaAberta());
    }

    // The customer's open consignment is the oldest of their consigned orders.
    void consignadoAbertoDoCliente()
    {
        // Order 310 is customer 1's second consigned order, 320 belongs to customer 2, and 330 is
        // customer 1's but not consigned (pagamento 1).
        exec("insert into pedido (id_pedido, status, pagamento, id_cliente, id_endereco, total, horario) values "
             "(310, 1, 8, 1, 1, 25.5, 1718400000), (320, 1, 8, 2, 2, 40, 1718400000), "
             "(330, 1, 1, 1, 1, 99, 1718400000)");
        const Consignado c = consignadoAberto(1);
        QCOMPARE(c.idPedido, 300);
        // The 70.00 stored for order 300 reads back as 7000 cents.
        QCOMPARE(c.valor, Dinheiro::centavos(7000));
        // Customer 3 has no order at all, so id 0 comes back.
        QCOMPARE(consignadoAberto(3).idPedido, 0);
        // Customer 0 would read every customer's consignments.
        QCOMPARE(consignadoAberto(0).idPedido, 0);
    }
};

QTEST_GUILESS_MAIN(TstServicoConsignacao)
#include "tst_servicoconsignacao.moc"
