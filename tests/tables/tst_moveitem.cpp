/*
 * Drives the MoveItem window, which moves order lines between two open tables, against a test
 * database that ApoioMesas::criarBanco builds anew for each test. A test calls lerMesas to fill
 * the origin and destination combos and picks each side by order id. It then moves one line group
 * by double-clicking a row, or every line with a button, while RespondeDialogos answers the
 * confirmations. Checks read the stored lines, the order totals and the mesa rows through
 * ApoioMesas helpers and SQL. recusarSempre makes chosen writes fail and OutraEstacao writes as
 * another station, showing that a failed or contested move leaves nothing half done.
 */
#include "apoiomesas.h"
#include "access/janelas/login.h"
#include "support/outraestacao.h"
#include "support/respondedialogos.h"
#include "support/widgets.h"
#include "tables/janelas/moveitem.h"

#include <QComboBox>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

// Moving lines between open tables: one item or everything, both totals from the stored
// lines, the origin dissolved when nothing of value is left, and nothing lost when a side
// changes meanwhile or another station writes to it.
class TstMoveItem : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    // activated is emitted by hand because setCurrentIndex alone does not emit it, and the window
    // reacts only to that signal.
    static void escolher(QComboBox *c, int i)
    {
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
    // Table 3 (order 300) on the left, table 4 (order 400) on the right.
    static void lados(MoveItem &w, int esquerda = 300, int direita = 400)
    {
        // Sides are found by item data, the order id, so the defaults pick order 300 on the left
        // and 400 on the right whatever their positions.
        auto *org = filho<QComboBox>(&w, "comboBox_origem");
        auto *dest = filho<QComboBox>(&w, "comboBox_destino");
        escolher(org, org->findData(esquerda));
        escolher(dest, dest->findData(direita));
    }
    // Double-clicks the row of a side that shows that line.
    static void duploClique(MoveItem &w, bool esquerda, int idLinha)
    {
        // Column 10 holds the line id used to find the row and column 4 the name that nomes lists.
        // The slot is called by name with that index, as a real double-click would call it.
        auto *v = filho<QTableView>(&w, esquerda ? "tableView_origem" : "tableView_destino");
        for (int r = 0; r < v->model()->rowCount(); ++r)
            if (v->model()->index(r, 10).data().toInt() == idLinha) {
                QMetaObject::invokeMethod(
                    &w, esquerda ? "on_tableView_origem_doubleClicked" : "on_tableView_destino_doubleClicked",
                    Q_ARG(QModelIndex, v->model()->index(r, 4)));
                return;
            }
        // Getting here means no row on that side holds the line, which fails the test at once.
        QFAIL("linha não listada");
    }
    static QStringList nomes(MoveItem &w, bool esquerda)
    {
        // Lists the names in column 4 of one side, in row order.
        return colunaModelo(filho<QTableView>(&w, esquerda ? "tableView_origem" : "tableView_destino")->model(), 4);
    }
    static int orfas()
    {
        // Counts detail lines whose order no longer exists; a move that dissolves an order must
        // leave this at 0.
        return contarSql("select count(*) from pedido_detalhe where id_pedido not in (select id_pedido from pedido)");
    }

private slots:
    void init()
    {
        ApoioMesas::estacao();
        QVERIFY(ApoioMesas::criarBanco(m_banco));
    }
    void cleanup()
    {
        // The clock is released before the database is destroyed, so no fixed time leaks into the
        // next test.
        Relogio::liberar();
        m_banco.destruir();
    }

    void umItemComSeusSabores()
    {
        // Discount, voucher and service are set on order 400 so the check below can show that a
        // move clears all three.
        QVERIFY(BancoTeste::exec("update pedido set desconto=5, voucher=2, servico=4 where id_pedido=400"));
        RespondeDialogos respostas;
        MoveItem w;
        w.lerMesas(nullptr);
        auto *org = filho<QComboBox>(&w, "comboBox_origem");
        QCOMPARE(org->count(), 5); // "Mesa/Comanda", 3, 4, 7 and 100
        QCOMPARE(org->itemText(1), QStringLiteral("3"));
        lados(w);
        QCOMPARE(nomes(w, true), (QStringList{"Calabresa", "Mussarela", "Borda Catupiry", "Refrigerante Cola"}));
        // The half and half pizza with its edge: the three lines entered together.
        duploClique(w, true, 3002);
        QVERIFY(respostas.vistos().isEmpty());
        // Only the drink 3004 stays on the left, and the three pizza lines join 4001 on the right.
        QCOMPARE(ApoioMesas::linhasDoPedido(300), QStringLiteral("3004"));
        QCOMPARE(ApoioMesas::linhasDoPedido(400), QStringLiteral("3001,3002,3003,4001"));
        QCOMPARE(nomes(w, true), QStringList{"Refrigerante Cola"});
        QCOMPARE(nomes(w, false).size(), 4);
        // Each total is the value of its lines, the pizza at its dearest flavour.
        QCOMPARE(ApoioMesas::pedidoDaMesa(3), QStringLiteral("300|12.00|1"));
        QCOMPARE(ApoioMesas::pedidoDaMesa(4), QStringLiteral("400|99.80|1"));
        QCOMPARE(linhasSql("select concat_ws('|', desconto, voucher, servico, target) from pedido where id_pedido=400"),
                 QStringLiteral("0.00|0.00|0.00|CART"));
        // Nothing else about the tables changes.
        QCOMPARE(ApoioMesas::mesaAtual(3), QStringLiteral("1715378400|4|0"));
        QCOMPARE(ApoioMesas::mesaAtual(4), QStringLiteral("1715380200|2|0"));

        // And back from the right.
        duploClique(w, false, 3003);
        QCOMPARE(ApoioMesas::linhasDoPedido(300), QStringLiteral("3001,3002,3003,3004"));
        QCOMPARE(ApoioMesas::pedidoDaMesa(3), QStringLiteral("300|65.90|1"));
    }

    void todosDissolvemAOrigem()
    {
        // What hangs on order 300 besides its 20.00 payment.
        QVERIFY(BancoTeste::exec("insert into transferencia (id_pedido, valor) values (300, 0)"));
        QVERIFY(BancoTeste::exec("insert into parcelamento (id_cliente, id_pedido, numparcela, parcela, data, pago) "
                                 "values (1, 300, 1, 10.00, 0, 0)"));
        QVERIFY(BancoTeste::exec("insert into cashback (idCliente, idPedido, valor, dataCriacao, dataUso) "
                                 "values (1, 300, 1.50, 0, 0)"));
        QVERIFY(BancoTeste::exec("insert into clienteCash (hostname, idPedido, idCliente) values "
                                 "('hostA', 300, 1), ('hostA', 300, 2), ('hostA', 400, 1)"));
        QVERIFY(BancoTeste::exec("insert into pedido_externo (origem, id_externo, id_pedido, horario) "
                                 "values ('VORLANDEST', '77', 300, 0)"));
        QVERIFY(BancoTeste::exec("insert into adiantamento (id_mesa, nome, valor) values (30, 'Ana', 15.00)"));

        RespondeDialogos respostas;
        // The confirmation is answered Sim before the click.
        respostas.responder("Sim");
        MoveItem w;
        w.lerMesas(nullptr);
        lados(w);
        filho<QPushButton>(&w, "pushButton_moveDireita")->click();
        QCOMPARE(respostas.textos(), QStringList{"Confirma mover TODOS itens da esquerda para a direita?"});

        // Order 400 takes all five lines: 65.90 + 45.90 = 111.80.
        QCOMPARE(ApoioMesas::linhasDoPedido(400), QStringLiteral("3001,3002,3003,3004,4001"));
        QCOMPARE(ApoioMesas::pedidoDaMesa(4), QStringLiteral("400|111.80|1"));
        QCOMPARE(contarSql("select count(*) from pedido where id_pedido=300"), 0);
        // The origin's order and its mesa row are both deleted.
        QCOMPARE(contarSql("select count(*) from mesa where id_mesa=30"), 0);
        // Number 3 is a free table again, with its empty order.
        QCOMPARE(ApoioMesas::mesaAtual(3), QStringLiteral("0|0|0"));
        QVERIFY(ApoioMesas::pedidoDaMesa(3).endsWith("|0.00|0"));
        // The money already received stays with the bill.
        QCOMPARE(linhasSql("select concat_ws('|', (select group_concat(id_pedido) from formapagto), "
                           "(select group_concat(id_pedido) from transferencia), "
                           "(select group_concat(id_pedido) from parcelamento), "
                           "(select group_concat(idPedido) from cashback), "
                           "(select group_concat(idPedido order by idCliente) from clienteCash), "
                           "(select group_concat(id_pedido) from pedido_externo), "
                           "(select group_concat(id_mesa) from adiantamento))"),
                 QStringLiteral("400|400|400|400|400,400|400|40"));

        // The lists are read again: the dissolved table is gone and its side is empty.
        auto *org = filho<QComboBox>(&w, "comboBox_origem");
        QCOMPARE(org->findData(300), -1);
        QCOMPARE(org->currentIndex(), 0);
        // The left side resets to its header while the right keeps order 400, now with all five
        // lines.
        QCOMPARE(filho<QComboBox>(&w, "comboBox_destino")->currentData().toInt(), 400);
        QCOMPARE(nomes(w, true), QStringList());
        QCOMPARE(nomes(w, false).size(), 5);
        // A move with one side empty is refused, not sent to order 0.
        filho<QPushButton>(&w, "pushButton_moveEsquerda")->click();
        QCOMPARE(respostas.textos().last(), QStringLiteral("Escolha as mesas da esquerda e da direita!"));
        QCOMPARE(ApoioMesas::linhasDoPedido(400), QStringLiteral("3001,3002,3003,3004,4001"));
    }

    void naoConfirmadoNaoMove()
    {
        RespondeDialogos respostas;
        // Answering Não leaves both orders untouched, and order 400 still holds only 4001.
        respostas.responder(QString::fromUtf8("Não"));
        MoveItem w;
        w.lerMesas(nullptr);
        lados(w);
        filho<QPushButton>(&w, "pushButton_moveEsquerda")->click();
        QCOMPARE(ApoioMesas::linhasDoPedido(400), QStringLiteral("4001"));
    }

    // A line of no value left on the origin goes along when it is dissolved.
    void linhasSemValorVaoJunto()
    {
        QVERIFY(BancoTeste::exec("insert into pedido_detalhe (id_pedidodetalhe, id_pedido, id_cardapio, hora, qtde, "
                                 "fracao, preco, comanda) values (4002, 400, 3, 1715380500, 1, 1, 0.00, 1715380520)"));
        MoveItem w;
        w.lerMesas(nullptr);
        lados(w);
        // Moving 4001 dissolves order 400 and carries 4002 along, leaving no orphan. The total
        // stays 111.80, since the zero line adds nothing. Table 4 is free again and the right
        // combo is back at its header.
        duploClique(w, false, 4001);
        QCOMPARE(ApoioMesas::linhasDoPedido(300), QStringLiteral("3001,3002,3003,3004,4001,4002"));
        QCOMPARE(contarSql("select count(*) from pedido where id_pedido=400"), 0);
        QCOMPARE(orfas(), 0);
        QCOMPARE(ApoioMesas::pedidoDaMesa(3), QStringLiteral("300|111.80|1"));
        QCOMPARE(ApoioMesas::mesaAtual(4), QStringLiteral("0|0|0"));
        QCOMPARE(filho<QComboBox>(&w, "comboBox_destino")->currentIndex(), 0);
    }

    void falhaNoMeioNaoMoveNada_data()
    {
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("momento");
        // clang-format off
        QTest::newRow("totais") << "pedido" << "update";
        QTest::newRow("mesa livre") << "mesa" << "insert";
        // clang-format on
    }
    void falhaNoMeioNaoMoveNada()
    {
        QFETCH(QString, tabela);
        QFETCH(QString, momento);
        // Whichever write fails, the whole move must be undone.
        QVERIFY(recusarSempre(qPrintable(tabela), qPrintable(momento)));
        RespondeDialogos respostas;
        respostas.responder("Sim");
        MoveItem w;
        w.lerMesas(nullptr);
        lados(w);
        filho<QPushButton>(&w, "pushButton_moveDireita")->click();
        // The error is the last dialog text, after the confirmation.
        QCOMPARE(respostas.textos().last(), QStringLiteral("Erro na gravação de dados!!!"));
        QCOMPARE(ApoioMesas::linhasDoPedido(300), QStringLiteral("3001,3002,3003,3004"));
        QCOMPARE(ApoioMesas::linhasDoPedido(400), QStringLiteral("4001"));
        QCOMPARE(ApoioMesas::pedidoDaMesa(3), QStringLiteral("300|65.90|1"));
        // Payment row 30 still points to order 300.
        QCOMPARE(contarSql("select id_pedido from formapagto where id_formapagto=30"), 300);
        // The lists show the lines where they still are.
        QCOMPARE(nomes(w, true).size(), 4);
        QCOMPARE(nomes(w, false), QStringList{"Calabresa"});
    }

    void escolhasRecusadas()
    {
        RespondeDialogos respostas;
        MoveItem w;
        w.lerMesas(nullptr);
        auto *org = filho<QComboBox>(&w, "comboBox_origem");
        auto *dest = filho<QComboBox>(&w, "comboBox_destino");
        // Order 700 is listed on the origin, yet choosing it is refused as closed and the combo
        // returns to its header.
        escolher(org, org->findData(700));
        QCOMPARE(org->currentIndex(), 0);
        escolher(org, org->findData(300));
        // The same table on both sides is refused and the right resets to its header.
        escolher(dest, dest->findData(300));
        QCOMPARE(dest->currentIndex(), 0);
        QCOMPARE(respostas.textos(),
                 (QStringList{QString::fromUtf8("Mesa já está fechada"),
                              QString::fromUtf8("Mesa da DIREITA não pode ser igual à mesa da ESQUERDA")}));
        QCOMPARE(nomes(w, false), QStringList());
        // With the right side empty, a double-click is refused and nothing moves.
        duploClique(w, true, 3004);
        QCOMPARE(respostas.textos().last(), QStringLiteral("Escolha as mesas da esquerda e da direita!"));
        QCOMPARE(ApoioMesas::linhasDoPedido(300), QStringLiteral("3001,3002,3003,3004"));
    }

    // Another station changed a side after the lists were read.
    void ladoMudadoPorOutraEstacao_data()
    {
        QTest::addColumn<QString>("mudanca");
        QTest::addColumn<bool>("direitaListada");
        // A raised block keeps table 4 listed on the right, while closing or deleting it drops the
        // table from the list.
        QTest::newRow("conta em fechamento") << "update mesa set block=1 where id_mesa=40" << true;
        QTest::newRow("mesa fechada") << "update mesa set fechamento_mesa=1715381000 where id_mesa=40" << false;
        QTest::newRow("mesa desfeita") << "delete from mesa where id_mesa=40" << false;
    }
    void ladoMudadoPorOutraEstacao()
    {
        QFETCH(QString, mudanca);
        QFETCH(bool, direitaListada);
        RespondeDialogos respostas;
        MoveItem w;
        w.lerMesas(nullptr);
        lados(w);
        // The change comes after the sides were picked, so the move has to check the destination
        // again when it runs.
        QVERIFY(BancoTeste::exec(mudanca));
        duploClique(w, true, 3004);
        QCOMPARE(respostas.textos(), QStringList{QString::fromUtf8("Mesa já está fechada")});
        QCOMPARE(ApoioMesas::linhasDoPedido(300), QStringLiteral("3001,3002,3003,3004"));
        QCOMPARE(ApoioMesas::linhasDoPedido(400), QStringLiteral("4001"));
        // The lists are read again; the right side no longer holds that table.
        auto *dest = filho<QComboBox>(&w, "comboBox_destino");
        // findData above 0 means the table is still listed past the header. Either way the right
        // side is cleared while the left keeps 300.
        QCOMPARE(dest->findData(400) > 0, direitaListada);
        QCOMPARE(dest->currentIndex(), 0);
        QCOMPARE(filho<QComboBox>(&w, "comboBox_origem")->currentData().toInt(), 300);
    }

    // Another station sends a batch to the origin while the move runs: the move waits for
    // it, and the batch is neither lost nor left without its order.
    void loteDeOutraEstacaoDuranteOMovimento_data()
    {
        QTest::addColumn<bool>("todos");
        QTest::addColumn<bool>("travaMesa");
        QTest::newRow("tudo, estação que trava a mesa") << true << true;
        QTest::newRow("tudo, estação que só insere") << true << false;
        QTest::newRow("um item") << false << true;
    }
    void loteDeOutraEstacaoDuranteOMovimento()
    {
        QFETCH(bool, todos);
        QFETCH(bool, travaMesa);
        RespondeDialogos respostas;
        respostas.responder("Sim");
        MoveItem w;
        Login login;
        w.lerMesas(&login);
        lados(w);

        OutraEstacao outra(m_banco.config());
        QStringList sql;
        if (travaMesa)
            sql << "select id_mesa from mesa where id_mesa=30 for update";
        sql << "insert into pedido_detalhe (id_pedidodetalhe, id_pedido, id_cardapio, hora, qtde, fracao, preco, comanda) "
               "values (3005, 300, 3, 1715381500, 3, 1, 6.00, 1715381520)";
        // segurar runs the other station's statements before the move is started, and terminar
        // below must succeed once the move has run.
        QVERIFY(outra.segurar(sql, 300));
        if (todos)
            filho<QPushButton>(&w, "pushButton_moveDireita")->click();
        else
            duploClique(w, true, 3004);
        QVERIFY(outra.terminar());
        // Only moving everything asks for a confirmation.
        QCOMPARE(respostas.textos().size(), todos ? 1 : 0);
        QCOMPARE(orfas(), 0);
        if (todos) {
            // The batch follows the rest: 111.80 + 18.00 = 129.80, and table 3 is freed.
            QCOMPARE(ApoioMesas::linhasDoPedido(400), QStringLiteral("3001,3002,3003,3004,3005,4001"));
            QCOMPARE(ApoioMesas::pedidoDaMesa(4), QStringLiteral("400|129.80|1"));
            QCOMPARE(ApoioMesas::mesaAtual(3), QStringLiteral("0|0|0"));
        } else {
            // The batch stays where it was sent and counts there.
            QCOMPARE(ApoioMesas::linhasDoPedido(300), QStringLiteral("3001,3002,3003,3005"));
            QCOMPARE(ApoioMesas::pedidoDaMesa(3), QStringLiteral("300|71.90|1"));
            QCOMPARE(ApoioMesas::pedidoDaMesa(4), QStringLiteral("400|57.90|1"));
        }
    }
};

QTEST_MAIN(TstMoveItem)
#include "tst_moveitem.moc"
