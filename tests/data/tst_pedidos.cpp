/*
 * Exercises the order-header queries against a freshly built database with the clock pinned to
 * m_agora. It covers the import insert GravarPedido, LerPedidos with its masks, text search,
 * column layout, 500-row cap and totals, the single-order and per-customer reads, and the closing,
 * status and payment updates. Rows are written with raw SQL, mostly through diaDePedidos, whose
 * five orders differ in status, payment, address, source and delivery person, so each filter keeps
 * its own subset. A config row with tag 63 switches between the CEPORG and CEPNOVO address bases,
 * which changes what a search text can match.
 */
#include "support/bancoteste.h"
#include "core/relogio.h"
#include "data/qu_contas.h"
#include "data/qu_pedidos.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QtTest>

// Order headers: the import insert, the order lists and the closing and status updates.
class TstPedidos : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    // Fixed instant handed to Relogio in init; all order times are offsets from it.
    const QDateTime m_agora{QDate(2024, 5, 10), QTime(20, 0)};

    qint64 agora() const { return m_agora.toSecsSinceEpoch(); }
    // Returns the raw variant so each check picks its conversion; coluna is pasted into the SQL,
    // which lets callers pass expressions like cast(desconto as char).
    static QVariant campo(const QString &coluna, int id)
    {
        return BancoTeste::valor(QString("select %1 from pedido where id_pedido=%2").arg(coluna).arg(id));
    }
    // Order ids from column 0 in model row order; the lists are expected with the highest order
    // number first.
    static QList<int> ids(const QSqlQueryModel &m)
    {
        QList<int> r;
        for (int i = 0; i < m.rowCount(); ++i)
            r << m.index(i, 0).data().toInt();
        return r;
    }
    // A small day of orders (the customers and addresses come from the shared fixture:
    // Ana has address 1 in Consolação, Bruno address 2 in Cambuí).
    bool diaDePedidos()
    {
        // Times t, t+60, t+120 and t+180 fall inside the one-hour window the list checks use,
        // while order 4 sits a day earlier, which is why it never appears in their results. Orders
        // 1 and 2 belong to customer 1 and order 3 to customer 2. Order 3 alone has the IFOOD
        // source, a cashier and a correlation id.
        const qint64 t = agora();
        return BancoTeste::exec(
            QString("insert into pedido (id_pedido, status, pagamento, id_endereco, id_cliente, horario, user_entrada, "
                    "user_caixa, user_entrega, obsfinal, correlationid, total, couvert) values "
                    "(1, 1, 0, 0, 1, %1, 'maria', '', '', 'sem cebola', NULL, 10.00, 0),"
                    "(2, 2, 1, 1, 1, %1 + 60, 'maria', '', '', NULL, NULL, 1234.50, 3.00),"
                    "(3, 16, 2, 2, 2, %1 + 120, 'IFOOD', 'Maria Caixa', 'joao', NULL, 'IFD-555', 50.00, 0),"
                    "(4, 32, 32, 0, 0, %1 - 86400, 'maria', '', '', NULL, NULL, 5.00, 0),"
                    "(5, 4, 1, 0, 0, %1 + 180, 'pedro', '', 'Mesa 3', NULL, NULL, 7.00, 0)")
                .arg(t));
    }

private slots:
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        Relogio::fixar(m_agora);
    }
    void cleanup()
    {
        Relogio::liberar();
        m_banco.destruir();
    }

    void gravaPedidoImportado()
    {
        QJsonObject cliente{{"nome", "Cláudia"}, {"fone", "11999990000"}};
        QueryUtility::Pedidos::PedidoNovo p;
        p.userEntrada = "VORLANDEST";
        // Amounts are given in cents so the stored decimals can be compared exactly; the voucher
        // of -1 cent checks that a negative amount keeps its sign.
        p.desconto = Dinheiro::centavos(250);
        p.entrega = Dinheiro::centavos(700);
        p.total = Dinheiro::centavos(5750);
        p.horario = agora();
        p.limite = agora() + 2400;
        p.status = 128;
        p.pagamento = 32;
        p.troco = Dinheiro::centavos(1050);
        p.idEntrada = 2;
        p.embalagem = 1;
        p.obsFinal = "Interfone 12";
        p.nickname = "Vorlandestino";
        p.correlationId = "9001";
        p.dadosUser = cliente;
        p.voucher = Dinheiro::centavos(-1);
        p.merchantValor = Dinheiro::centavos(1999);
        // GravarPedido returns the new order's id, and 0 when the insert fails.
        const int id = QueryUtility::Pedidos::GravarPedido(p);
        QVERIFY(id > 0);
        QCOMPARE(campo("user_entrada", id).toString(), QStringLiteral("VORLANDEST"));
        QCOMPARE(campo("status", id).toInt(), 128);
        // The amounts as the columns keep them, to the cent.
        const QList<QPair<const char *, QString>> valores = {{"desconto", "2.50"}, {"entrega", "7.00"},
                                                             {"total", "57.50"},   {"troco", "10.50"},
                                                             {"voucher", "-0.01"}, {"merchantvalor", "19.99"}};
        // Casting to char reads the decimal column's exact text, so 5750 cents must come back as
        // 57.50 rather than a rounded double.
        for (const auto &v : valores)
            QCOMPARE(campo(QString("cast(%1 as char)").arg(v.first), id).toString(), v.second);
        QCOMPARE(campo("limite", id).toLongLong(), agora() + 2400);
        QCOMPARE(campo("id_entrada", id).toInt(), 2);
        QCOMPARE(campo("embalagem", id).toInt(), 1);
        QCOMPARE(campo("correlationid", id).toString(), QStringLiteral("9001"));
        // servico is not set on this PedidoNovo and is stored as zero.
        QCOMPARE(campo("servico", id).toDouble(), 0.0);
        // The customer data is stored as JSON text; parsing it back compares objects, so key order
        // does not matter.
        QCOMPARE(QJsonDocument::fromJson(campo("dadosUser", id).toString().toUtf8()).object(), cliente);

        // A tax number longer than its column is refused by the server: no id.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^GravarPedido error"));
        QueryUtility::Pedidos::PedidoNovo longo;
        longo.userEntrada = "VORLANDEST";
        longo.total = Dinheiro::centavos(100);
        longo.horario = longo.limite = agora();
        longo.status = 128;
        longo.idEntrada = 2;
        longo.embalagem = 1;
        longo.nickname = "Vorlandestino";
        // Eighteen characters, longer than the cpf column.
        longo.cpf = "123456789012345678";
        longo.correlationId = "9002";
        QCOMPARE(QueryUtility::Pedidos::GravarPedido(longo), 0);
        // Only the first order exists: the refused insert left no row.
        QCOMPARE(BancoTeste::valor("select count(*) from pedido").toInt(), 1);
    }

    void listaDePedidosFiltros_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("pagto");
        QTest::addColumn<bool>("soEntrega");
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<QString>("entrega");
        QTest::addColumn<QString>("procura");
        QTest::addColumn<QList<int>>("esperado");
        const QString org = "CEPORG", novo = "CEPNOVO";
        // clang-format off
        QTest::newRow("tudo, mais novo primeiro") << org << 65535 << 65535 << false << "" << "" << "" << QList<int>{5, 3, 2, 1};
        // A status mask of 0 matches no order.
        QTest::newRow("mascara de status 0") << org << 0 << 65535 << false << "" << "" << "" << QList<int>{};
        // Mask 2 matches only order 2, the one with status 2.
        QTest::newRow("so cozinha") << org << 2 << 65535 << false << "" << "" << "" << QList<int>{2};
        // Mask 1 keeps orders 2 and 5, paid with 1, and order 1, whose payment 0 passes any mask.
        QTest::newRow("pagamento 0 passa qualquer mascara") << org << 65535 << 1 << false << "" << "" << "" << QList<int>{5, 2, 1};
        QTest::newRow("so entregas e entrada") << org << 65535 << 65535 << true << "" << "" << "" << QList<int>{3, 2, 1};
        QTest::newRow("origem") << org << 65535 << 65535 << false << "IFOOD" << "" << "" << QList<int>{3};
        QTest::newRow("entregador") << org << 65535 << 65535 << false << "" << "joao" << "" << QList<int>{3};
        QTest::newRow("cliente sem endereco pelo nome") << org << 65535 << 65535 << false << "" << "" << "Ana" << QList<int>{2, 1};
        QTest::newRow("observacao") << org << 65535 << 65535 << false << "" << "" << "cebola" << QList<int>{1};
        // In the CEPORG base the neighbourhood text finds order 2 but the correlation id is not
        // searched; in CEPNOVO both order 3's neighbourhood and its correlation id match.
        QTest::newRow("bairro base antiga") << org << 65535 << 65535 << false << "" << "" << "Consola" << QList<int>{2};
        QTest::newRow("id externo nao na base antiga") << org << 65535 << 65535 << false << "" << "" << "IFD-555" << QList<int>{};
        QTest::newRow("bairro base nova") << novo << 65535 << 65535 << false << "" << "" << "Cambu" << QList<int>{3};
        QTest::newRow("id externo na base nova") << novo << 65535 << 65535 << false << "" << "" << "IFD-555" << QList<int>{3};
        // A quote in the search text matches nothing instead of turning the filter into a
        // condition that holds for every row.
        QTest::newRow("aspas nao quebram") << novo << 65535 << 65535 << false << "" << "" << "a' or '1'='1" << QList<int>{};
        // clang-format on
    }
    void listaDePedidosFiltros()
    {
        QFETCH(QString, base);
        QFETCH(int, status);
        QFETCH(int, pagto);
        QFETCH(bool, soEntrega);
        QFETCH(QString, entrada);
        QFETCH(QString, entrega);
        QFETCH(QString, procura);
        QFETCH(QList<int>, esperado);
        QVERIFY(diaDePedidos());
        // Config tag 63 picks the address base the search uses.
        QVERIFY(BancoTeste::exec(QString("insert into config (tag, valor) values (63, '%1')").arg(base)));
        QSqlQueryModel m;
        const QString hora = QueryUtility::Pedidos::LerPedidos(status, entrada, "", entrega, procura, pagto,
                                                               agora() - 3600, agora() + 3600, &m, soEntrega);
        // The returned text must be 20:00, the hour and minute of m_agora.
        QCOMPARE(hora, QStringLiteral("20:00"));
        QCOMPARE(ids(m), esperado);
    }

    // The list reads the period's orders by their numbers, bounded by the lowest and highest
    // number of the period's days: an order stored late with an earlier time, and one whose
    // time moved to another day, are found in the days they belong to, and the totals count
    // what the list shows.
    void listaAchaPedidosForaDeOrdem()
    {
        const qint64 t = agora();
        const qint64 dia = 86400;
        QVERIFY(BancoTeste::exec(
            QString(
                "insert into pedido (id_pedido, status, pagamento, horario, user_entrada, user_caixa, user_entrega, total, "
                "id_endereco) values (10, 16, 1, %1, 'maria', '', '', 10.00, 0), (11, 16, 1, %1 - 40 * %2, 'maria', '', '', "
                "20.00, 0), (12, 16, 1, %1 - %2, 'maria', '', '', 30.00, 0), (13, 16, 1, %1 - 20 * %2 + 5, 'maria', '', "
                "'', 40.00, 0)")
                .arg(t)
                .arg(dia)));
        // Order 10 is stored with time t and then moved 20 days back. Its number is lower than
        // order 13's but its time is 5 seconds earlier, while orders 11 and 12, numbered between
        // them, lie in other days.
        QVERIFY(BancoTeste::exec(QString("update pedido set horario=%1 where id_pedido=10").arg(t - 20 * dia)));
        // Runs a full list over the window and returns the ids shown with the total value it
        // reports.
        const auto lista = [&](qint64 de, qint64 ate) {
            QSqlQueryModel m;
            QueryUtility::Pedidos::TotaisPedidos totais;
            QueryUtility::Pedidos::LerPedidos(65535, "", "", "", "", 65535, de, ate, &m, false, &totais);
            return qMakePair(ids(m), totais.valor);
        };
        // The window from 25 to 15 days back finds 13 and 10, 40 + 10 = 50; the window from 10 to
        // 5 days back has no orders and reports an empty total.
        QCOMPARE(lista(t - 25 * dia, t - 15 * dia), qMakePair(QList<int>{13, 10}, Dinheiro::reais(50.0)));
        QCOMPARE(lista(t - 45 * dia, t - 35 * dia), qMakePair(QList<int>{11}, Dinheiro::reais(20.0)));
        QCOMPARE(lista(t - 2 * dia, t), qMakePair(QList<int>{12}, Dinheiro::reais(30.0)));
        QCOMPARE(lista(t - 50 * dia, t), qMakePair(QList<int>{13, 12, 11, 10}, Dinheiro::reais(100.0)));
        QCOMPARE(lista(t - 10 * dia, t - 5 * dia), qMakePair(QList<int>{}, Dinheiro()));
        QVERIFY(BancoTeste::exec("delete from pedido where id_pedido=13"));
        // With order 13 deleted, order 10 is still found in its day and the total drops to 10.
        QCOMPARE(lista(t - 25 * dia, t - 15 * dia), qMakePair(QList<int>{10}, Dinheiro::reais(10.0)));
    }

    // A search takes the customer the list shows: the order's own, or else its address's.
    void procuraPeloClienteQueALinhaMostra_data()
    {
        QTest::addColumn<QString>("procura");
        QTest::addColumn<QList<int>>("esperado");
        // With customer 2's name the order's own customer wins: order 24 matches although its
        // address is customer 1's.
        QTest::newRow("cliente do pedido, endereco de outro") << "Bruno" << QList<int>{24, 22, 21};
        // An order with customer 0 or NULL shows and matches its address's customer, so 20 and 23
        // match but 24 does not.
        QTest::newRow("sem cliente no pedido: o do endereco") << "Ana" << QList<int>{23, 20};
        QTest::newRow("cliente nulo no pedido: o do endereco") << "Souza" << QList<int>{23, 20};
        QTest::newRow("bairro do endereco") << "Cambu" << QList<int>{22};
        // A number text matches the order number: 21 alone.
        QTest::newRow("numero do pedido") << "21" << QList<int>{21};
        QTest::newRow("nada") << "Zeca" << QList<int>{};
    }
    void procuraPeloClienteQueALinhaMostra()
    {
        QFETCH(QString, procura);
        QFETCH(QList<int>, esperado);
        // 20: Ana's order at her address; 21: Bruno's at the counter; 22: Bruno's order to
        // Bruno's address; 23: no customer on the order (NULL), Ana's address; 24: Bruno's
        // order sent to Ana's address shows Bruno.
        QVERIFY(BancoTeste::exec(
            QString(
                "insert into pedido (id_pedido, status, pagamento, horario, user_entrada, user_caixa, user_entrega, total, "
                "id_endereco, id_cliente) values (20, 16, 1, %1, 'maria', '', '', 1.00, 1, 0), (21, 16, 1, %1, 'maria', '', "
                "'', 2.00, 0, 2), (22, 16, 1, %1, 'maria', '', '', 4.00, 2, 2), (23, 16, 1, %1, 'maria', '', '', 8.00, 1, "
                "NULL), (24, 16, 1, %1, 'maria', '', '', 16.00, 1, 2)")
                .arg(agora())));
        QSqlQueryModel m;
        QueryUtility::Pedidos::TotaisPedidos totais;
        QueryUtility::Pedidos::LerPedidos(65535, "", "", "", procura, 65535, agora() - 60, agora() + 60, &m, false,
                                          &totais);
        QCOMPARE(ids(m), esperado);
        Dinheiro soma;
        // Totals 1, 2, 4, 8 and 16 are distinct powers of two, so the summed value names exactly
        // which orders were counted; for customer 2's name it must be 16 + 4 + 2 = 22.
        for (int i = 0; i < m.rowCount(); ++i)
            soma += Dinheiro::reais(m.index(i, ColunaPedido::Total).data().toDouble());
        QCOMPARE(totais.pedidos, esperado.size());
        QCOMPARE(totais.valor, soma);
    }

    void listaDePedidosColunas_data()
    {
        QTest::addColumn<QString>("base");
        QTest::newRow("base antiga") << "CEPORG";
        QTest::newRow("base nova") << "CEPNOVO";
    }
    void listaDePedidosColunas()
    {
        QFETCH(QString, base);
        QVERIFY(diaDePedidos());
        QVERIFY(BancoTeste::exec(QString("insert into config (tag, valor) values (63, '%1')").arg(base)));
        QSqlQueryModel m;
        QueryUtility::Pedidos::LerPedidos(65535, "", "", "", "", 65535, agora() - 3600, agora() + 3600, &m, false);
        // The shown columns, then the money the program reads, by name and as numbers.
        QCOMPARE(m.columnCount(), QueryUtility::Pedidos::COLUNAS_LISTA_PEDIDOS + 6);
        QCOMPARE(m.record(0).indexOf("total_exato"), QueryUtility::Pedidos::COLUNAS_LISTA_PEDIDOS);
        // Four rows, as order 4 is outside the window.
        QCOMPARE(m.rowCount(), 4);
        const auto v = [&](int linha, int coluna) { return m.index(linha, coluna).data(); };
        // row 2 is order 2: Ana's delivery to Consolação
        QCOMPARE(v(2, ColunaPedido::Id).toInt(), 2);
        QCOMPARE(v(2, ColunaPedido::Status).toInt(), 2);
        // The displayed total is server-formatted text with a thousands separator; the exact
        // amount comes from total_exato, read as cents.
        QCOMPARE(v(2, ColunaPedido::Total).toString(), QStringLiteral("1,234.50")); // formatted by the server
        QCOMPARE(QueryUtility::Contas::dinheiroDaLinha(&m, 2, "total_exato"), Dinheiro::centavos(123450));
        QCOMPARE(QueryUtility::Contas::dinheiroDaLinha(&m, 2, "couvert_exato"), Dinheiro::centavos(300));
        QCOMPARE(v(2, ColunaPedido::Cliente).toString(), QStringLiteral("Ana Souza"));
        QCOMPARE(v(2, ColunaPedido::Bairro).toString(), QStringLiteral("Consolação"));
        QCOMPARE(v(2, ColunaPedido::IdEndereco).toInt(), 1);
        QCOMPARE(v(2, ColunaPedido::Couvert).toString(), QStringLiteral("3.00"));
        // order 1 was taken at the counter for Ana: no address, but her name shows
        QCOMPARE(v(3, ColunaPedido::Id).toInt(), 1);
        QCOMPARE(v(3, ColunaPedido::Cliente).toString(), QStringLiteral("Ana Souza"));
        QCOMPARE(v(3, ColunaPedido::ObsFinal).toString(), QStringLiteral("sem cebola"));
        // Row 1 is order 3, the only one with a correlation id.
        QCOMPARE(v(1, ColunaPedido::CorrelationId).toString(), QStringLiteral("IFD-555"));
    }

    // The totals of a full list read from the orders (the list stops at 500): the table
    // orders' value and people (a table that is gone counts no one), the other orders apart,
    // with a search text and without one.
    void totaisDeMesasNaListaCheia_data()
    {
        QTest::addColumn<QString>("procura");
        QTest::newRow("sem texto") << QString();
        QTest::newRow("com texto") << QStringLiteral("cebola");
    }
    void totaisDeMesasNaListaCheia()
    {
        QFETCH(QString, procura);
        // Tables 1 and 2 seat 3 and 4 people; no table 99 is created.
        QVERIFY(BancoTeste::exec("insert into mesa (id_mesa, num_mesa, num_pessoas) values (1, 1, 3), (2, 2, 4)"));
        QStringList valores;
        for (int i = 1; i <= 520; ++i) {
            // Orders 100, 200, 300, 400 and 500 go to table 1, 250 to table 2 and 350 to the
            // absent table 99. That gives seven orders with a table at 25 each, the rest at 10.
            // People add up to 5 × 3 + 4 = 19, as the missing table counts none.
            const int mesa = i % 100 == 0 ? 1 : i == 250 ? 2 : i == 350 ? 99 : 0;
            // Order i is i seconds before now, so all 520 fall inside the hour.
            valores << QString("(%1, 16, 1, %2, 'maria', '', '', 'sem cebola', %3, %4)")
                           .arg(i)
                           .arg(agora() - i)
                           .arg(mesa ? "25.00" : "10.00")
                           .arg(mesa);
        }
        QVERIFY(BancoTeste::exec("insert into pedido (id_pedido, status, pagamento, horario, user_entrada, user_caixa, "
                                 "user_entrega, obsfinal, total, id_mesa) values "
                                 + valores.join(',')));
        QSqlQueryModel m;
        QueryUtility::Pedidos::TotaisPedidos t;
        QueryUtility::Pedidos::LerPedidos(65535, "", "", "", procura, 65535, agora() - 3600, agora(), &m, false, &t);
        QCOMPARE(m.rowCount(), 500);
        // daLista is set only when a search text is given. The totals then cover the 500 listed
        // rows, and SomarPedidos is called to get the period's totals, after which daLista is
        // false. Without a text the totals already cover the period.
        QCOMPARE(t.daLista, !procura.isEmpty());
        if (t.daLista) {
            // A search's full list: the 500 listed (orders 21 to 520, the seven of tables
            // among them), and the period's when asked.
            QCOMPARE(t.pedidos, 500);
            QCOMPARE(t.valor, Dinheiro::reais(7 * 25.0 + 493 * 10.0));
            QCOMPARE(t.valorMesas, Dinheiro::reais(7 * 25.0));
            QCOMPARE(t.pessoas, 5 * 3 + 4);
            QCOMPARE(t.outros, 493);
            QVERIFY(QueryUtility::Pedidos::SomarPedidos(65535, "", "", "", procura, 65535, agora() - 3600, agora(),
                                                        false, &t));
            QVERIFY(!t.daLista);
        }
        // Period totals on either path: all 520 orders, 513 of them without a table.
        QCOMPARE(t.pedidos, 520);
        QCOMPARE(t.valor, Dinheiro::reais(7 * 25.0 + 513 * 10.0));
        QCOMPARE(t.valorMesas, Dinheiro::reais(7 * 25.0));
        QCOMPARE(t.pessoas, 5 * 3 + 4);
        QCOMPARE(t.valorOutros, Dinheiro::reais(513 * 10.0));
        QCOMPARE(t.outros, 513);
    }

    void listaDePedidosLimite500()
    {
        QStringList valores;
        for (int i = 1; i <= 520; ++i)
            valores << QString("(%1, 1, %2, 'maria', '', '')").arg(i).arg(agora() - i);
        QVERIFY(BancoTeste::exec(
            "insert into pedido (id_pedido, status, horario, user_entrada, user_caixa, user_entrega) values "
            + valores.join(',')));
        QSqlQueryModel m;
        QueryUtility::Pedidos::LerPedidos(65535, "", "", "", "", 65535, agora() - 86400, agora(), &m, false);
        QCOMPARE(m.rowCount(), 500);
        // Listed by order number, highest first: the first row is 520 and the cap cuts off orders
        // 1 to 20.
        QCOMPARE(m.index(0, ColunaPedido::Id).data().toInt(), 520);
        QCOMPARE(m.index(499, ColunaPedido::Id).data().toInt(), 21);
    }

    void umPedido()
    {
        QVERIFY(diaDePedidos());
        QSqlQueryModel m;
        QVERIFY(QueryUtility::Pedidos::LerPedido(1, &m));
        // The single-order read has 23 columns; column 10 holds the customer's name even for order
        // 1, which has no address.
        QCOMPARE(m.columnCount(), 23);
        QCOMPARE(m.rowCount(), 1);
        QCOMPARE(m.index(0, 10).data().toString(), QStringLiteral("Ana Souza"));
        QCOMPARE(m.index(0, 22).data().toInt(), 1);
        QVERIFY(QueryUtility::Pedidos::LerPedido(2, &m));
        QCOMPARE(m.index(0, 11).data().toString(), QStringLiteral("Consolação"));
        // An unknown order still returns true, with no rows.
        QVERIFY(QueryUtility::Pedidos::LerPedido(99, &m));
        QCOMPARE(m.rowCount(), 0);
    }

    void historicoDoClienteSoDele()
    {
        QVERIFY(diaDePedidos());
        QSqlQueryModel m;
        // The second argument is a lower bound on the order time; customer 1's history is orders 2
        // and 1, highest first.
        QueryUtility::Pedidos::lerPedidosbyCliente(1, int(agora() - 3600), &m);
        QCOMPARE(m.columnCount(), 29);
        QCOMPARE(ids(m), (QList<int>{2, 1})); // Bruno (id 2) is not Ana's history
        QCOMPARE(m.index(0, 10).data().toString(), QStringLiteral("Ana Souza"));
        QCOMPARE(m.index(0, 22).data().toInt(), 1);
        QueryUtility::Pedidos::lerPedidosbyCliente(2, int(agora() - 3600), &m);
        QCOMPARE(ids(m), (QList<int>{3}));
        // From t+61 on, both of customer 1's orders, at t and t+60, are too old and the history is
        // empty.
        QueryUtility::Pedidos::lerPedidosbyCliente(1, int(agora() + 61), &m);
        QCOMPARE(ids(m), (QList<int>{}));
    }

    void fechamentoDoPedido_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("doCaixa");
        // Statuses 16, 256 and 2048 record the cashier on the order; 32 and 64 leave the cashier
        // name empty and its id 0.
        QTest::newRow("finalizado") << 16 << true;
        QTest::newRow("carne") << 256 << true;
        QTest::newRow("fechamento 2048") << 2048 << true;
        QTest::newRow("cancelado") << 32 << false;
        QTest::newRow("consignado") << 64 << false;
    }
    void fechamentoDoPedido()
    {
        QFETCH(int, status);
        QFETCH(bool, doCaixa);
        QVERIFY(diaDePedidos());
        QVERIFY(QueryUtility::Pedidos::AtualizarPedidoFechamento(2, Dinheiro::reais(5.0), Dinheiro::reais(4.5),
                                                                 Dinheiro::reais(90.0), 2, status, 2, "Maria Caixa",
                                                                 Dinheiro::reais(10.0), Dinheiro::reais(6.0)));
        // 15 equals the 5 discount plus the 10 voucher passed in, and merchantvalor gets the same
        // 15; target becomes CART for every status in the table.
        QCOMPARE(campo("desconto", 2).toDouble(), 15.0);
        QCOMPARE(campo("merchantvalor", 2).toDouble(), 15.0);
        QCOMPARE(campo("voucher", 2).toDouble(), 10.0);
        QCOMPARE(campo("servico", 2).toDouble(), 4.5);
        QCOMPARE(campo("total", 2).toDouble(), 90.0);
        QCOMPARE(campo("couvert", 2).toDouble(), 6.0);
        QCOMPARE(campo("pagamento", 2).toInt(), 2);
        QCOMPARE(campo("status", 2).toInt(), status);
        QCOMPARE(campo("target", 2).toString(), QStringLiteral("CART"));
        QCOMPARE(campo("user_caixa", 2).toString(), doCaixa ? QStringLiteral("Maria Caixa") : QString(""));
        QCOMPARE(campo("id_caixa", 2).toInt(), doCaixa ? 2 : 0);
    }

    void fechamentoComCliente()
    {
        QVERIFY(diaDePedidos());
        QVERIFY(BancoTeste::exec("update pedido set merchantvalor=1, couvert=2, target='X' where id_pedido=5"));
        QVERIFY(QueryUtility::Pedidos::AtualizarPedidoFechamentoCliente(
            5, Dinheiro::reais(5.0), Dinheiro(), Dinheiro::reais(30.0), 128, 256, 2, "Maria Caixa",
            Dinheiro::reais(10.0), 2, 2, Dinheiro::reais(8.0)));
        // Unlike the plain closing, this one stores the discount as given, leaves merchantvalor
        // and target as they were and moves the order to customer 2 and address 2.
        QCOMPARE(campo("desconto", 5).toDouble(), 5.0); // as given
        QCOMPARE(campo("voucher", 5).toDouble(), 10.0);
        QCOMPARE(campo("id_cliente", 5).toInt(), 2);
        QCOMPARE(campo("id_endereco", 5).toInt(), 2);
        QCOMPARE(campo("user_caixa", 5).toString(), QStringLiteral("Maria Caixa"));
        QCOMPARE(campo("merchantvalor", 5).toDouble(), 1.0);
        QCOMPARE(campo("couvert", 5).toDouble(), 8.0);
        QCOMPARE(campo("target", 5).toString(), QStringLiteral("X"));
        // A second call with status 32 and no couvert argument clears the cashier id and name.
        QVERIFY(QueryUtility::Pedidos::AtualizarPedidoFechamentoCliente(
            5, Dinheiro(), Dinheiro(), Dinheiro::reais(30.0), 1, 32, 2, "Maria Caixa", Dinheiro(), 2, 2));
        QCOMPARE(campo("id_caixa", 5).toInt(), 0);
        QCOMPARE(campo("user_caixa", 5).toString(), QString(""));
    }

    void statusEmLote()
    {
        QVERIFY(diaDePedidos());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^AtualizarStatusPedidos error"));
        // Status and id lists of different lengths are refused with a warning and no change: order
        // 1 keeps status 1.
        QVERIFY(!QueryUtility::Pedidos::AtualizarStatusPedidos({4, 8}, {1}));
        QCOMPARE(campo("status", 1).toInt(), 1);
        // Equal lengths pair each status with the id at the same position; empty lists succeed.
        QVERIFY(QueryUtility::Pedidos::AtualizarStatusPedidos({4, 8}, {1, 2}));
        QCOMPARE(campo("status", 1).toInt(), 4);
        QCOMPARE(campo("status", 2).toInt(), 8);
        QVERIFY(QueryUtility::Pedidos::AtualizarStatusPedidos({}, {}));
        // A write the server refuses is reported, not taken for success.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^AtualizarStatusPedidos error"));
        // The status here is not a number; the call returns false and order 1 keeps the 4 from the
        // earlier call.
        QVERIFY(!QueryUtility::Pedidos::AtualizarStatusPedidos({QString("x")}, {1}));
        QCOMPARE(campo("status", 1).toInt(), 4);
    }

    void atualizacoesSimples()
    {
        QVERIFY(diaDePedidos());
        // The arguments after the id are the status and the entry id.
        QVERIFY(QueryUtility::Pedidos::AtualizarStatusEntrada(3, 2, 4));
        QCOMPARE(campo("status", 3).toInt(), 2);
        QCOMPARE(campo("id_entrada", 3).toInt(), 4);
        QVERIFY(QueryUtility::Pedidos::AtualizarPagamentoPedido(3, 16));
        QCOMPARE(campo("pagamento", 3).toInt(), 16);
        // Arguments are order, cashier id, cashier name and payment: the 16 from the previous call
        // becomes 1.
        QVERIFY(QueryUtility::Pedidos::AtualizarPagamentoCaixaPedido(3, 2, "Maria", 1));
        QCOMPARE(campo("pagamento", 3).toInt(), 1);
        QCOMPARE(campo("id_caixa", 3).toInt(), 2);
        QCOMPARE(campo("user_caixa", 3).toString(), QStringLiteral("Maria"));
        QVERIFY(QueryUtility::Pedidos::AtualizarPedidoCpf(3, "52998224725"));
        QCOMPARE(campo("cpf", 3).toString(), QStringLiteral("52998224725"));
    }

    void leiturasPorStatusMesaEPagamento()
    {
        QVERIFY(diaDePedidos());
        QSqlQueryModel m;
        // Only order 1 has status 1; this read has 4 columns.
        QVERIFY(QueryUtility::Pedidos::LerPedidosStatus(1, &m));
        QCOMPARE(ids(m), (QList<int>{1}));
        QCOMPARE(m.columnCount(), 4);

        // Orders waiting for approval: exactly one calendar day back.
        QVERIFY(!QueryUtility::Pedidos::LerPedidosStatus128());
        // A status-128 order 86401 seconds old is outside the one-day window; moved to exactly
        // 86400 seconds it is found, so the bound is inclusive.
        QVERIFY(BancoTeste::exec(
            QString("insert into pedido (id_pedido, status, horario) values (10, 128, %1)").arg(agora() - 86401)));
        QVERIFY(!QueryUtility::Pedidos::LerPedidosStatus128());
        QVERIFY(BancoTeste::exec(QString("update pedido set horario=%1 where id_pedido=10").arg(agora() - 86400)));
        QVERIFY(QueryUtility::Pedidos::LerPedidosStatus128());

        QVERIFY(BancoTeste::exec("update pedido set id_mesa=7 where id_pedido=5"));
        // Returns the id of the order on that table, and 0 for a table without one.
        QCOMPARE(QueryUtility::Pedidos::LerPedidoMesa(7), 5);
        QCOMPARE(QueryUtility::Pedidos::LerPedidoMesa(8), 0);

        QVERIFY(BancoTeste::exec("update pedido set pagamento=8 where id_pedido in (1, 3)"));
        // Orders 1 and 3 now have payment 8; with 0 both are listed, highest number first, and
        // with 1 only order 1 remains.
        QueryUtility::Pedidos::LerPedidosPagamento(0, &m);
        QCOMPARE(ids(m), (QList<int>{3, 1}));
        QCOMPARE(m.columnCount(), 7);
        QCOMPARE(m.index(0, 2).data().toString(), QStringLiteral("Bruno Lima"));
        QueryUtility::Pedidos::LerPedidosPagamento(1, &m);
        QCOMPARE(ids(m), (QList<int>{1}));
    }

    void descontoPagoPeloIfood()
    {
        // No orders in the range gives an empty amount.
        QCOMPARE(QueryUtility::Pedidos::lerDescIFOOD(0, agora()), Dinheiro());
        QVERIFY(diaDePedidos());
        QVERIFY(BancoTeste::exec("update pedido set ifoodvalor=4.5 where id_pedido in (3, 4)"));
        // From now on only order 3, at t+120, counts: 4.50. Starting a day back takes in order 4,
        // timed exactly at t-86400, so the start is inclusive and its status 32 does not keep it
        // out: 9.00.
        QCOMPARE(QueryUtility::Pedidos::lerDescIFOOD(agora(), agora() + 3600), Dinheiro::centavos(450));
        QCOMPARE(QueryUtility::Pedidos::lerDescIFOOD(agora() - 86400, agora() + 3600), Dinheiro::centavos(900));
    }
};

QTEST_GUILESS_MAIN(TstPedidos)
#include "tst_pedidos.moc"
