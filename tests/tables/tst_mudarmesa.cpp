/*
 * Drives the MudarMesa and JuntarMesas windows against a test database that is built before each
 * test and destroyed after it, then checks the rows they leave in mesa, pedido, pedido_detalhe,
 * adiantamento, formapagto and cashback. Each test opens a window and finds its widgets by object
 * name with filho. RespondeDialogos answers the confirmation dialogs in advance and records every
 * text shown. Some tests call mudaMesa or FechaMesa directly so no dialog is involved.
 * OutraEstacao, given the same database configuration, writes as another station would, and
 * recusarSempre makes one kind of write fail so the rollback can be checked.
 */
#include "apoiomesas.h"
#include "support/outraestacao.h"
#include "support/respondedialogos.h"
#include "support/widgets.h"
#include "tables/janelas/juntarmesas.h"
#include "tables/janelas/mudarmesa.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QTableView>
#include <QtTest>

// A party changing to a free table, and two tables joined into one.
class TstMudarMesa : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    // Reads the id_mesa of the row for this table number whose fechamento_mesa is 0, the row the
    // number currently uses; contarSql serves here to read that single value.
    static int idLivre(int numero)
    {
        return contarSql(
            QStringLiteral("select id_mesa from mesa where num_mesa=%1 and fechamento_mesa=0").arg(numero));
    }
    // Every item text in order, the placeholder at index 0 included, so a whole list can be
    // compared at once.
    static QStringList itens(QComboBox *c)
    {
        QStringList r;
        for (int i = 0; i < c->count(); ++i)
            r << c->itemText(i);
        return r;
    }

private slots:
    void init()
    {
        ApoioMesas::estacao();
        // Each test starts from the same tables, numbers, orders and ids because the database is
        // rebuilt here.
        QVERIFY(ApoioMesas::criarBanco(m_banco));
    }
    void cleanup()
    {
        Relogio::liberar();
        m_banco.destruir();
    }

    void mesasLivresOferecidas()
    {
        MudarMesa w;
        // Id 30 is number 3 in the test data; the label shows the number passed, not the id.
        w.setMesa(nullptr, 30, 3);
        QCOMPARE(filho<QLabel>(&w, "label_mesaorg")->text(), QStringLiteral("Mesa 3"));
        // Free tables only: no open one, no comanda number even when free.
        QCOMPARE(itens(filho<QComboBox>(&w, "comboBox_mesalivre")),
                 (QStringList{"Escolher Mesa Livre", "Mesa 1", "Mesa 2", "Mesa 5", "Mesa 6", "Mesa 8", "Mesa 9",
                              "Mesa 10"}));
        // Index 3 is Mesa 5 (placeholder, Mesa 1, Mesa 2, Mesa 5), and its item data is the
        // id_mesa of number 5's free row.
        QCOMPARE(filho<QComboBox>(&w, "comboBox_mesalivre")->itemData(3).toInt(), idLivre(5));
    }

    void mudaParaMesaLivre_data()
    {
        QTest::addColumn<int>("idMesa");
        QTest::addColumn<int>("numero");
        QTest::addColumn<int>("pedido");
        QTest::addColumn<QString>("antes");
        // antes is the source party's mesaAtual string, which number 5 must show once the move is
        // done.
        QTest::newRow("mesa") << 30 << 3 << 300 << "1715378400|4|0";
        // A comanda changes to a table like a table.
        QTest::newRow("comanda") << 100 << 100 << 1000 << "1715381100|1|0";
    }
    void mudaParaMesaLivre()
    {
        QFETCH(int, idMesa);
        QFETCH(int, numero);
        QFETCH(int, pedido);
        QFETCH(QString, antes);
        // An advance tied to the source lets the move be seen carrying it to the target's id.
        QVERIFY(BancoTeste::exec(
            QStringLiteral("insert into adiantamento (id_mesa, nome, valor) values (%1, 'Ana', 15)").arg(idMesa)));
        // The free table 5's id and its empty order are read before the move; afterwards the id
        // must still be number 5's row and that empty order must be gone.
        const int id5 = idLivre(5);
        const int vazio5 = contarSql(QStringLiteral("select id_pedido from pedido where id_mesa=%1").arg(id5));
        // Snapshot of the order's lines, so the move can be shown to leave them unchanged.
        const QString linhas = ApoioMesas::linhasDoPedido(pedido);
        RespondeDialogos respostas;
        respostas.responder("Sim");
        MudarMesa w;
        w.setMesa(nullptr, idMesa, numero);
        auto *combo = filho<QComboBox>(&w, "comboBox_mesalivre");
        combo->setCurrentIndex(combo->findText("Mesa 5"));
        filho<QPushButton>(&w, "pushButton_ok")->click();
        QCOMPARE(respostas.textos(),
                 (QStringList{QString::fromUtf8("Confirma mudança de mesa?"),
                              QString::fromUtf8("Mudança de mesa confirmada!")}));
        // The new table has the old opening and guests; the order, whole, points to it.
        QCOMPARE(ApoioMesas::mesaAtual(5), antes);
        // Number 5's row is kept in place, not replaced, so its id is the same as before the move.
        QCOMPARE(idLivre(5), id5);
        // The order now belongs to id5, and user_entrega holds the new table's label.
        QCOMPARE(linhasSql(QStringLiteral("select concat_ws('|', id_mesa, user_entrega) from pedido where id_pedido=%1")
                               .arg(pedido)),
                 QStringLiteral("%1|Mesa 5").arg(id5));
        QCOMPARE(ApoioMesas::linhasDoPedido(pedido), linhas);
        QCOMPARE(contarSql(QStringLiteral("select count(*) from pedido where id_pedido=%1").arg(vazio5)), 0);
        // There is only one advance, so reading id_mesa as a single value shows that it now points
        // to table 5.
        QCOMPARE(contarSql("select id_mesa from adiantamento"), id5);
        // The old number is a free table again, with its empty order.
        QCOMPARE(contarSql(QStringLiteral("select count(*) from mesa where id_mesa=%1").arg(idMesa)), 0);
        QCOMPARE(ApoioMesas::mesaAtual(numero), QStringLiteral("0|0|0"));
        QVERIFY(ApoioMesas::pedidoDaMesa(numero).endsWith("|0.00|0"));
    }

    void escolhaEConfirmacao()
    {
        RespondeDialogos respostas;
        MudarMesa w;
        w.setMesa(nullptr, 30, 3);
        // With the placeholder still selected, OK only warns and writes nothing.
        filho<QPushButton>(&w, "pushButton_ok")->click();
        QCOMPARE(respostas.textos(), QStringList{"Favor selecionar nova mesa!"});
        auto *combo = filho<QComboBox>(&w, "comboBox_mesalivre");
        // Index 1 is Mesa 1. Answering Não to the confirmation leaves both numbers as they were,
        // as the two recorded texts and the unchanged mesaAtual strings show.
        combo->setCurrentIndex(1);
        respostas.responder(QString::fromUtf8("Não"));
        filho<QPushButton>(&w, "pushButton_ok")->click();
        QCOMPARE(respostas.textos().size(), 2);
        QCOMPARE(ApoioMesas::mesaAtual(3), QStringLiteral("1715378400|4|0"));
        QCOMPARE(ApoioMesas::mesaAtual(1), QStringLiteral("0|0|0"));
    }

    // The target was opened at another station after the list was read.
    void mesaOcupadaNoMeioTempo_data()
    {
        // false runs the other station's statements before OK is clicked; true has OutraEstacao
        // hold them open while the click happens.
        QTest::addColumn<bool>("aindaEscrevendo");
        QTest::newRow("já gravada") << false;
        QTest::newRow("sendo gravada") << true;
    }
    void mesaOcupadaNoMeioTempo()
    {
        QFETCH(bool, aindaEscrevendo);
        const int id5 = idLivre(5);
        const int pedido5 = contarSql(QStringLiteral("select id_pedido from pedido where id_mesa=%1").arg(id5));
        RespondeDialogos respostas;
        respostas.responder("Sim");
        MudarMesa w;
        w.setMesa(nullptr, 30, 3);
        auto *combo = filho<QComboBox>(&w, "comboBox_mesalivre");
        combo->setCurrentIndex(combo->findText("Mesa 5"));

        const QStringList abre{
            QStringLiteral("update mesa set abertura_mesa=1715381900, num_pessoas=2 where id_mesa=%1").arg(id5),
            QStringLiteral("update pedido set status=1 where id_pedido=%1").arg(pedido5),
            QStringLiteral("insert into pedido_detalhe (id_pedido, id_cardapio, hora, qtde, preco) "
                           "values (%1, 3, 1715381900, 1, 6.00)")
                .arg(pedido5)};
        OutraEstacao outra(m_banco.config());
        // segurar keeps the other station's work in progress during the click, with 300 as its
        // limit.
        if (aindaEscrevendo)
            QVERIFY(outra.segurar(abre, 300));
        else
            for (const QString &s : abre)
                QVERIFY(BancoTeste::exec(s));
        filho<QPushButton>(&w, "pushButton_ok")->click();
        // terminar must succeed only in the held case; in the already-written case this check
        // passes regardless.
        QVERIFY(outra.terminar() || !aindaEscrevendo);
        QCOMPARE(respostas.textos().last(), QString::fromUtf8("Erro na Mudança de mesa!"));
        // Neither party lost anything.
        QCOMPARE(ApoioMesas::mesaAtual(5), QStringLiteral("1715381900|2|0"));
        // Order pedido5 keeps what the other station wrote (status 1 and one line), and table 3
        // keeps order 300 with its 65.90 total.
        QCOMPARE(ApoioMesas::pedidoDaMesa(5), QStringLiteral("%1|0.00|1").arg(pedido5));
        QCOMPARE(contarSql(QStringLiteral("select count(*) from pedido_detalhe where id_pedido=%1").arg(pedido5)), 1);
        QCOMPARE(ApoioMesas::mesaAtual(3), QStringLiteral("1715378400|4|0"));
        QCOMPARE(ApoioMesas::pedidoDaMesa(3), QStringLiteral("300|65.90|1"));
    }

    void mesaSemPedidoNaoMuda()
    {
        // Without an order the source cannot move: mudaMesa returns false and numbers 4 and 5 are
        // untouched.
        QVERIFY(BancoTeste::exec("delete from pedido where id_pedido=400"));
        MudarMesa w;
        w.setMesa(nullptr, 40, 4);
        QVERIFY(!w.mudaMesa(40, 4, idLivre(5), "Mesa 5"));
        QCOMPARE(ApoioMesas::mesaAtual(5), QStringLiteral("0|0|0"));
        QCOMPARE(ApoioMesas::mesaAtual(4), QStringLiteral("1715380200|2|0"));
        // A table whose bill is being closed stays where it is.
        QVERIFY(!w.mudaMesa(70, 7, idLivre(5), "Mesa 5"));
        // Order 700 still belongs to id 70 after the refused move.
        QCOMPARE(contarSql("select id_mesa from pedido where id_pedido=700"), 70);
    }

    void falhaNoMeioDesfazTudo()
    {
        // Every insert into mesa is refused, so the move fails partway; the checks show that
        // nothing of it stays: table 3 keeps its order, and table 5 is still free with exactly one
        // order.
        QVERIFY(recusarSempre("mesa", "insert"));
        const int id5 = idLivre(5);
        MudarMesa w;
        w.setMesa(nullptr, 30, 3);
        QVERIFY(!w.mudaMesa(30, 3, id5, "Mesa 5"));
        QCOMPARE(ApoioMesas::mesaAtual(3), QStringLiteral("1715378400|4|0"));
        QCOMPARE(ApoioMesas::pedidoDaMesa(3), QStringLiteral("300|65.90|1"));
        QCOMPARE(ApoioMesas::mesaAtual(5), QStringLiteral("0|0|0"));
        QCOMPARE(contarSql(QStringLiteral("select count(*) from pedido where id_mesa=%1").arg(id5)), 1);
    }

    void juntaMesas()
    {
        // A cashback row on order 300 lets the join be seen moving it to order 400 along with the
        // payments.
        QVERIFY(BancoTeste::exec("insert into cashback (idCliente, idPedido, valor, dataCriacao, dataUso) "
                                 "values (1, 300, 1.50, 0, 0)"));
        QSqlQueryModel abertas;
        // The window gets the same open-tables model the caller lists; in the test data, column 1
        // of rows 0 and 1 holds tables 3 and 4.
        QueryUtility::Mesas::LerMesasAbertas(&abertas, 0);
        QTableView lista;
        lista.setModel(&abertas);
        // The opener's selection: table 3 (row 0) and table 4 (row 1).
        const QModelIndexList escolhidas{abertas.index(0, 1), abertas.index(1, 1)};
        RespondeDialogos respostas;
        respostas.responder("Sim");
        JuntarMesas w;
        w.setMesas(nullptr, escolhidas, &abertas);
        QCOMPARE(filho<QLabel>(&w, "label_mesaesquerda")->text(), QStringLiteral("Mesa 3"));
        QCOMPARE(filho<QLabel>(&w, "label_mesadireita")->text(), QStringLiteral("Mesa 4"));
        QCOMPARE(filho<QTableView>(&w, "tableView_esquerda")->model()->rowCount(), 4);
        // This button moves every line of the left order (300, four lines) to the right one (400)
        // after one confirmation.
        filho<QPushButton>(&w, "pushButton_transf_ed")->click();
        QCOMPARE(respostas.textos(), QStringList{"Confirma juntar mesas?"});

        QCOMPARE(ApoioMesas::linhasDoPedido(400), QStringLiteral("3001,3002,3003,3004,4001"));
        QCOMPARE(filho<QTableView>(&w, "tableView_direita")->model()->rowCount(), 5);
        QCOMPARE(filho<QTableView>(&w, "tableView_esquerda")->model()->rowCount(), 0);
        // Guests add up; the total prices the pizza as everywhere else (not 45.90 + 42.50).
        QCOMPARE(ApoioMesas::mesaAtual(4), QStringLiteral("1715380200|6|0"));
        QCOMPARE(ApoioMesas::pedidoDaMesa(4), QStringLiteral("400|111.80|1"));
        // Both the payment and the cashback that pointed at order 300 now point at 400.
        QCOMPARE(
            linhasSql("select concat_ws('|', (select id_pedido from formapagto), (select idPedido from cashback))"),
            QStringLiteral("400|400"));
        // Table 3 is closed, its emptied order gone, and its number free again.
        QVERIFY(contarSql("select fechamento_mesa from mesa where id_mesa=30") > 0);
        QCOMPARE(contarSql("select count(*) from pedido where id_pedido=300"), 0);
        QCOMPARE(ApoioMesas::mesaAtual(3), QStringLiteral("0|0|0"));

        // Joining again what is no longer open changes nothing.
        QVERIFY(!w.FechaMesa(nullptr, 0, 1, &abertas));
        QCOMPARE(ApoioMesas::pedidoDaMesa(4), QStringLiteral("400|111.80|1"));
    }
};

// QTEST_MAIN creates the application object and runs each private slot as a test, with init before
// and cleanup after every one.
QTEST_MAIN(TstMudarMesa)
#include "tst_mudarmesa.moc"
