/*
 * Tests the Cozinha kitchen screen and the FinalizarPedido pass it opens, on a real database.
 * Helpers insert orders and order lines straight into pedido and pedido_detalhe, then a Cozinha is
 * built and its order tables, queue, spin boxes and labels are read. The statuses seen here are 2
 * for orders in the kitchen, 4 for ready, 8 and 16 for finished with and without an address, and
 * 32 for an order changed elsewhere. Settings live in config under tags 7 (maximum rows on the
 * left), 8 and 9 (row height and font size).
 */
#include "support/bancoteste.h"
#include "support/respondedialogos.h"
#include "support/widgets.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "orders/janelas/cozinha.h"
#include "orders/janelas/finalizarpedido.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

// The kitchen screen and the pass beside it on a real database. Fixture catalogue: entries
// 1 Calabresa and 2 Mussarela (section Pizzas, kitchen), 3 Refrigerante (Bebidas, not for the
// kitchen), 4 Borda Catupiry (Bordas, an add-on section, kitchen).
class TstCozinha : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    // Every order gets the same limite timestamp; nick is quoted in the SQL, the numbers are not.
    static void pedido(int id, int status, const QString &nick = "Balcao", int endereco = 0)
    {
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into pedido (id_pedido, status, nickname, id_endereco, limite) "
                                                "values (%1, %2, '%3', %4, 1715385600)")
                                     .arg(id)
                                     .arg(status)
                                     .arg(nick)
                                     .arg(endereco)));
    }
    // The arg calls follow the column order: order, entry, hora, quantity, fraction, remark.
    static void linha(int pedido, int cardapio, qint64 hora, int fracao = 1, const QString &obs = "", double qtde = 1)
    {
        QVERIFY(BancoTeste::exec(
            QStringLiteral("insert into pedido_detalhe (id_pedido, id_cardapio, hora, qtde, fracao, obs) "
                           "values (%1, %2, %3, %4, %5, '%6')")
                .arg(pedido)
                .arg(cardapio)
                .arg(hora)
                .arg(qtde)
                .arg(fracao)
                .arg(obs)));
    }
    // Eight kitchen rows: five lines, two of them with a remark, and the separator.
    static void pedidoDeOitoLinhas(int id)
    {
        // Five lines plus two remark rows plus one separator make the eight kitchen rows.
        pedido(id, 2);
        linha(id, 1, 100, 1, "sem cebola");
        linha(id, 2, 200, 1, "bem passada");
        linha(id, 1, 300);
        linha(id, 2, 400);
        linha(id, 1, 500);
    }
    static QAbstractItemModel *coluna(Cozinha &c, const char *nome) { return filho<QTableView>(&c, nome)->model(); }
    // The first four columns as text; the test compares whole rows this way.
    static QStringList linhaModelo(QAbstractItemModel *m, int r)
    {
        QStringList l;
        for (int c = 0; c < 4; ++c)
            l << m->index(r, c).data().toString();
        return l;
    }
    static int status(int id)
    {
        return BancoTeste::valor(QStringLiteral("select status from pedido where id_pedido=%1").arg(id)).toInt();
    }
    // Finds the queue row whose column 0 is the id and calls the double-click slot, as picking it
    // by hand would; an absent id fails the test.
    static void escolher(Cozinha &c, int id)
    {
        auto *fila = filho<QTableView>(&c, "tableView_filaentrada")->model();
        for (int r = 0; r < fila->rowCount(); ++r)
            if (fila->index(r, 0).data().toInt() == id) {
                QMetaObject::invokeMethod(&c, "on_tableView_filaentrada_doubleClicked",
                                          Q_ARG(QModelIndex, fila->index(r, 0)));
                return;
            }
        QFAIL("pedido fora da fila");
    }

private slots:
    void init()
    {
        // Resets configLoja, which linhasDaCozinha raises to 0x100, so sizes do not show in other
        // tests.
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        ::configuracoes().configLoja = 0;
    }
    void cleanup() { m_banco.destruir(); }

    void textoDoDetalhe_data()
    {
        QTest::addColumn<int>("fracao");
        QTest::addColumn<bool>("tamanho");
        QTest::addColumn<QString>("texto");
        // A fraction of 1 gives no "1/1" but a leading space; the size follows a comma only when
        // asked for.
        QTest::newRow("meia com tamanho") << 2 << true << "1/2 Calabresa, Grande";
        QTest::newRow("inteira sem tamanho") << 1 << false << " Calabresa";
        QTest::newRow("inteira com tamanho") << 1 << true << " Calabresa, Grande";
        QTest::newRow("terço") << 3 << false << "1/3 Calabresa";
    }
    void textoDoDetalhe()
    {
        QFETCH(int, fracao);
        QFETCH(bool, tamanho);
        QFETCH(QString, texto);
        QCOMPARE(TelaCozinha::detalhe(fracao, "Calabresa", "Grande", tamanho), texto);
    }

    // Three orders of eight rows with 20 rows on the left: the third order starts on the
    // left and ends on the right.
    void colunasDivididas()
    {
        for (int id : {1234, 1235, 1236})
            pedidoDeOitoLinhas(id);
        Cozinha c;
        QAbstractItemModel *esq = coluna(c, "tableView_pedido"), *dir = coluna(c, "tableView_pedido_2nd");
        // 3 × 8 = 24 rows: the left takes 20, and the last 4 go right.
        QCOMPARE(esq->rowCount(), 20);
        QCOMPARE(dir->rowCount(), 4);
        // Order 1234 appears as 234 in the first column.
        QCOMPARE(linhaModelo(esq, 0), (QStringList{"234", "1", " Calabresa", "Balcao"}));
        QCOMPARE(linhaModelo(esq, 1), (QStringList{"", "obs", "(sem cebola)", ""}));
        QCOMPARE(linhaModelo(esq, 7), (QStringList{"", "", "", ""}));
        // Order 1236 starts at row 16 (2 × 8); its rows 16 to 19 fill the left, and the right goes
        // on with its third line (hora 300), its fourth, its fifth and its separator.
        QCOMPARE(linhaModelo(esq, 16), (QStringList{"236", "1", " Calabresa", "Balcao"}));
        QCOMPARE(linhaModelo(esq, 19), (QStringList{"", "obs", "(bem passada)", ""}));
        QCOMPARE(linhaModelo(dir, 0), (QStringList{"236", "1", " Calabresa", "Balcao"}));
        QCOMPARE(linhaModelo(dir, 1), (QStringList{"236", "1", " Mussarela", "Balcao"}));
        QCOMPARE(linhaModelo(dir, 3), (QStringList{"", "", "", ""}));
        QCOMPARE(esq->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Detalhe do Pedido"));
        // The nickname column is in the model but hidden from the cook.
        QVERIFY(filho<QTableView>(&c, "tableView_pedido")->isColumnHidden(3));
        QCOMPARE(filho<QTableView>(&c, "tableView_filaentrada")->model()->rowCount(), 3);

        // Maximum 0: everything goes right, and the setting is the shop's.
        auto *max = filho<QSpinBox>(&c, "spinBox_maxlines");
        // A maximum of 0 sends all 24 rows to the right, and the value is saved under tag 7.
        max->setValue(0);
        QMetaObject::invokeMethod(&c, "on_spinBox_maxlines_editingFinished");
        QCOMPARE(coluna(c, "tableView_pedido")->rowCount(), 0);
        QCOMPARE(coluna(c, "tableView_pedido_2nd")->rowCount(), 24);
        QCOMPARE(BancoTeste::valor("select valor from config where tag=7").toString(), QStringLiteral("0"));
    }

    // Lines the kitchen does not make, add-ons, halves and the size option.
    void linhasDaCozinha()
    {
        ::configuracoes().configLoja = 0x100;
        // Bit 0x100 of configLoja adds the size, Grande, to each line's text.
        pedido(7, 2, "Tele");
        linha(7, 3, 100, 1, "gelada"); // a drink: not for the kitchen
        pedido(8, 2, "Tele");
        linha(8, 1, 200, 2, "metade sem sal");
        linha(8, 2, 200, 2);
        linha(8, 4, 200, 1, "bem cheia"); // the edge, an add-on with a remark
        linha(8, 3, 300, 1, "", 2);
        Cozinha c;
        QAbstractItemModel *esq = coluna(c, "tableView_pedido");
        // One separator for order 7, whose only line is a drink, plus five rows for order 8: two
        // halves, one remark, the edge and the separator.
        QCOMPARE(esq->rowCount(), 1 + 5);
        QCOMPARE(linhaModelo(esq, 0), (QStringList{"", "", "", ""})); // order 7: its separator only
        QCOMPARE(linhaModelo(esq, 1), (QStringList{"8", "1", "1/2 Calabresa, Grande", "Tele"}));
        QCOMPARE(linhaModelo(esq, 2), (QStringList{"", "obs", "(metade sem sal)", ""}));
        QCOMPARE(linhaModelo(esq, 3), (QStringList{"8", "1", "1/2 Mussarela, Grande", "Tele"}));
        // The edge shows no order id, and its remark gets no row of its own.
        QCOMPARE(linhaModelo(esq, 4), (QStringList{"", "1", " Borda Catupiry, Grande", "Tele"}));
        QCOMPARE(linhaModelo(esq, 5), (QStringList{"", "", "", ""}));
    }

    void configuracoes_data()
    {
        QTest::addColumn<QString>("valor"); // "-" for no row
        QTest::addColumn<int>("esperado");
        // A missing, zero, empty or non-numeric value falls back to 30 for both font size and row
        // height; the maximum stays at 20.
        QTest::newRow("sem linha") << "-" << 30;
        QTest::newRow("zero") << "0" << 30;
        QTest::newRow("texto") << "abc" << 30;
        QTest::newRow("vazio") << "" << 30;
        QTest::newRow("numero") << "18" << 18;
    }
    void configuracoes()
    {
        QFETCH(QString, valor);
        QFETCH(int, esperado);
        if (valor != "-")
            QVERIFY(BancoTeste::exec(
                QStringLiteral("insert into config (tag, valor) values (9, '%1'), (8, '%1')").arg(valor)));
        Cozinha c;
        QCOMPARE(filho<QSpinBox>(&c, "spinBox_fontsize")->value(), esperado);
        QCOMPARE(filho<QSpinBox>(&c, "spinBox_lineheight")->value(), esperado);
        QCOMPARE(filho<QSpinBox>(&c, "spinBox_maxlines")->value(), 20);
        QCOMPARE(filho<QTableView>(&c, "tableView_pedido")->font().family(), QStringLiteral("Andika"));
        QCOMPARE(filho<QTableView>(&c, "tableView_pedido")->font().pointSize(), esperado);
        QCOMPARE(filho<QTableView>(&c, "tableView_pedido_2nd")->verticalHeader()->defaultSectionSize(), esperado);

        // Saving the font size updates tag 9 in place, and the count check shows no duplicate row
        // is added.
        filho<QSpinBox>(&c, "spinBox_fontsize")->setValue(22);
        QMetaObject::invokeMethod(&c, "on_spinBox_fontsize_editingFinished");
        QCOMPARE(BancoTeste::valor("select valor from config where tag=9").toString(), QStringLiteral("22"));
        QCOMPARE(filho<QTableView>(&c, "tableView_pedido_2nd")->font().pointSize(), 22);
        QCOMPARE(BancoTeste::valor("select count(*) from config where tag=9").toInt(), 1);
    }

    void pronto()
    {
        pedido(1234, 2);
        linha(1234, 1, 100);
        pedido(1300, 2);
        linha(1300, 2, 100);
        RespondeDialogos respostas;
        Cozinha c;
        c.filaProntos()->hide(); // the pass would be answered as a dialog of this test
        auto *botao = filho<QPushButton>(&c, "pushButton_pronto");
        botao->click(); // nothing picked: says what to do
        QCOMPARE(respostas.textos(),
                 QStringList{QString::fromUtf8("Clique no pedido em \"Fila de entrada\" e depois em \"Pronto\".")});
        QCOMPARE(status(1234), 2);
        respostas.limpar();

        // Picking fills the label with the id; Yes then moves 1234 from 2 to 4 and clears the
        // pick.
        escolher(c, 1234);
        QCOMPARE(filho<QLabel>(&c, "label_pronto")->text(), QStringLiteral("1234"));
        respostas.responder("Sim");
        botao->click();
        QCOMPARE(respostas.titulos(), QStringList{"Pedido Pronto"});
        QCOMPARE(respostas.textos(), QStringList{"Confirma Pedido Pronto?"});
        QCOMPARE(status(1234), 4);
        QCOMPARE(filho<QLabel>(&c, "label_pronto")->text(), QStringLiteral("--"));
        QCOMPARE(c.pedidoEscolhido(), 0);
        // Order 1300 now heads the list, shown as 300.
        QCOMPARE(coluna(c, "tableView_pedido")->index(0, 0).data().toString(), QStringLiteral("300"));

        // Cancelled at another station after it was picked here: it stays cancelled.
        escolher(c, 1300);
        // The status changes after the pick, so the confirmation is followed by the warning, and
        // both lists end empty.
        QVERIFY(BancoTeste::exec("update pedido set status=32 where id_pedido=1300"));
        respostas.limpar();
        respostas.responder("Sim");
        botao->click();
        QCOMPARE(respostas.textos(), (QStringList{"Confirma Pedido Pronto?", "Pedido já alterado em outra estação!"}));
        QCOMPARE(status(1300), 32);
        QCOMPARE(coluna(c, "tableView_pedido")->rowCount(), 0);
        QCOMPARE(filho<QTableView>(&c, "tableView_filaentrada")->model()->rowCount(), 0);

        // "Não" changes nothing.
        pedido(1400, 2);
        // SearchData reloads, so the order inserted after construction appears in the queue.
        c.SearchData();
        escolher(c, 1400);
        respostas.responder("Não");
        botao->click();
        // Answering No keeps both the status and the pick.
        QCOMPARE(status(1400), 2);
        QCOMPARE(c.pedidoEscolhido(), 1400);
    }

    // On a display smaller than the form the screen takes the display's free area; rows
    // hold their text whole in the large font (the shop's height is the least a row
    // takes); a click on the queue picks the order; "Pronto" on an empty kitchen says so.
    void cabeNaTelaTextoInteiroEUmClique()
    {
        pedido(1234, 2);
        linha(1234, 1, 100, 1, "sem cebola, sem azeitona, massa fina e bem assada, cortada em oito");
        // A large font in rows set lower than it (the test's display is small: 800 x 600).
        QVERIFY(BancoTeste::exec("insert into config (tag, valor) values (9, '20'), (8, '12')"));
        RespondeDialogos respostas;
        Cozinha c;
        c.filaProntos()->hide();
        const QRect livre = QGuiApplication::primaryScreen()->availableGeometry();
        // The fit checks only mean something when the display is shorter than the 1001-high form.
        QVERIFY2(livre.height() < 1001, "a tela de teste deveria ser menor que o formulário");
        QVERIFY(c.windowState() & Qt::WindowMaximized);
        QVERIFY(c.width() <= livre.width() && c.height() <= livre.height());
        c.show();
        QVERIFY(QTest::qWaitForWindowExposed(&c));

        auto *pedidos = filho<QTableView>(&c, "tableView_pedido");
        // Every row must be at least one line of the large font tall, whatever tag 8 says.
        const int linhaFonte = QFontMetrics(pedidos->font()).height();
        for (int r = 0; r < pedidos->model()->rowCount(); ++r)
            QVERIFY2(pedidos->rowHeight(r) >= linhaFonte,
                     qPrintable(QStringLiteral("linha %1: %2 < %3").arg(r).arg(pedidos->rowHeight(r)).arg(linhaFonte)));
        // The remark wraps, within the column, to more than one line of the large font and
        // its row shows them all.
        QVERIFY2(pedidos->columnViewportPosition(2) + pedidos->columnWidth(2) <= pedidos->viewport()->width(),
                 qPrintable(QStringLiteral("%1 + %2 > %3")
                                .arg(pedidos->columnViewportPosition(2))
                                .arg(pedidos->columnWidth(2))
                                .arg(pedidos->viewport()->width())));
        // Row 1 is the long remark, wrapped to two lines or more.
        QVERIFY(pedidos->rowHeight(1) >= 2 * linhaFonte);

        auto *fila = filho<QTableView>(&c, "tableView_filaentrada");
        // A single click on the queue's first cell picks the order, with no double click.
        QTest::mouseClick(fila->viewport(), Qt::LeftButton, {}, fila->visualRect(fila->model()->index(0, 0)).center());
        QCOMPARE(c.pedidoEscolhido(), 1234);
        QCOMPARE(filho<QLabel>(&c, "label_pronto")->text(), QStringLiteral("1234"));
        respostas.responder("Sim");
        filho<QPushButton>(&c, "pushButton_pronto")->click();
        QCOMPARE(status(1234), 4);

        respostas.limpar();
        // With the kitchen empty, Pronto gives this message rather than the hint to pick an order.
        filho<QPushButton>(&c, "pushButton_pronto")->click();
        QCOMPARE(respostas.textos(), QStringList{QString::fromUtf8("Não há pedido na cozinha.")});
    }

    // The pass: empty until its first tick, an order with an address goes out (8), one
    // without is finished (16); a single ready order is picked and stays picked.
    void filaDeProntos()
    {
        // Status 4 with address 1: a ready delivery order.
        pedido(10, 4, "Tele", 1);
        linha(10, 1, 100, 1, "sem cebola");
        RespondeDialogos respostas;
        Cozinha c;
        FinalizarPedido *f = c.filaProntos();
        // The pass is shown and modal on construction, then hidden so the test's dialog answers do
        // not reach it.
        QVERIFY(f->isVisible());
        QVERIFY(f->isModal());
        f->hide();
        auto *lista = filho<QTableView>(f, "tableView_lista")->model();
        // Its lists stay empty until the first SearchData.
        QCOMPARE(lista->rowCount(), 0);
        QCOMPARE(filho<QLabel>(f, "label_idpedido")->text(), QStringLiteral("----"));

        f->SearchData();
        // The only ready order is picked automatically.
        QCOMPARE(f->pedidoEscolhido(), 10);
        QCOMPARE(filho<QLabel>(f, "label_idpedido")->text(), QStringLiteral("10"));
        auto *detalhe = filho<QTableView>(f, "tableView_detalhe");
        QCOMPARE(detalhe->model()->rowCount(), 1);
        QCOMPARE(detalhe->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Descrição"));
        QCOMPARE(detalhe->model()->headerData(17, Qt::Horizontal).toString(), QStringLiteral("Garçom"));
        // Shown: what is cooked, under headers the cook reads; the query's ids and codes are not.
        QStringList vistas;
        for (int c = 0; c < detalhe->model()->columnCount(); ++c)
            if (!detalhe->isColumnHidden(c))
                vistas << detalhe->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(vistas,
                 (QStringList{"Qtde", QString::fromUtf8("Descrição"), "Categoria", "Tamanho", "Obs.",
                              QString::fromUtf8("Garçom")}));
        QVERIFY(filho<QTableView>(f, "tableView_lista")->isColumnHidden(3));

        pedido(11, 4, "Balcao", 0);
        f->SearchData();
        // A second ready order joins the list without changing the pick.
        QCOMPARE(lista->rowCount(), 2);
        QCOMPARE(f->pedidoEscolhido(), 10);

        respostas.responder("Sim");
        filho<QPushButton>(f, "pushButton_finalizar")->click();
        QCOMPARE(respostas.textos(), QStringList{"Confirma Finalizar Pedido?"});
        // Order 10 has an address, so finishing it sets 8 and clears the pick and its details.
        QCOMPARE(status(10), 8);
        QCOMPARE(filho<QLabel>(f, "label_idpedido")->text(), QStringLiteral("--"));
        QCOMPARE(detalhe->model()->rowCount(), 0);
        QCOMPARE(f->pedidoEscolhido(), 0); // picked in the refresh only when it is alone

        respostas.limpar();
        filho<QPushButton>(f, "pushButton_finalizar")->click();
        // With nothing picked, the finish button only asks for a choice.
        QCOMPARE(respostas.titulos(), QStringList{"Finalizar Pedido"});
        QCOMPARE(respostas.textos(), QStringList{"Favor selecionar um pedido para finalizar!"});

        f->SearchData();
        QCOMPARE(f->pedidoEscolhido(), 11);
        respostas.limpar();
        respostas.responder("Sim");
        filho<QPushButton>(f, "pushButton_finalizar")->click();
        // Order 11 has address 0, so finishing it sets 16.
        QCOMPARE(status(11), 16);
    }

    void filaDeProntosNaoRessuscitaCancelado()
    {
        pedido(20, 4, "Tele", 1);
        RespondeDialogos respostas;
        Cozinha c;
        FinalizarPedido *f = c.filaProntos();
        f->hide();
        f->SearchData();
        QCOMPARE(f->pedidoEscolhido(), 20);
        // The order is changed elsewhere after the pick; finishing then warns, keeps 32 and clears
        // the picked label.
        QVERIFY(BancoTeste::exec("update pedido set status=32 where id_pedido=20"));
        respostas.responder("Sim");
        filho<QPushButton>(f, "pushButton_finalizar")->click();
        QCOMPARE(respostas.textos().last(), QStringLiteral("Pedido já alterado em outra estação!"));
        QCOMPARE(status(20), 32);
        QCOMPARE(filho<QLabel>(f, "label_idpedido")->text(), QStringLiteral("--"));
    }
};

QTEST_MAIN(TstCozinha)
#include "tst_cozinha.moc"
