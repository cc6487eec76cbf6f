/*
 * Qt Test suite that drives the order lists of the sales window (the delivery search, the day's
 * list and the open-account list) against a test database. Qt Test calls init before every test
 * function. init builds a fresh schema, registers a receipt printer on host caixa1, pins the clock
 * and installs a dialog responder. cleanup undoes these steps in reverse order. Each test inserts
 * orders with SQL, opens the window, calls page slots or clicks widgets, and then compares model
 * row counts, label texts, the rows of fila_impressao and the messages the responder collected.
 */
#include "apoiovenda.h"
#include "support/respondedialogos.h"
#include "core/relogio.h"
#include "data/qu_pedidos.h"
#include "core/leituraparalela.h"
#include "orders/janelas/showorder.h"
#include "core/configuracoes.h"
#include "sales/janelas/listaspedidos.h"
#include "sales/janelas/paginaabertos.h"
#include "sales/janelas/paginadelivery.h"
#include "sales/janelas/paginadiarios.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>

#include <functional>
#include <limits>

using namespace ApoioVenda;

// The order lists of the sales window: what they find, their totals over every order the
// filters take, the lines of the clicked order, the order window, printing orders again
// and the shortcuts.
class TstVendaListas : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    // Created anew in init and reset first in cleanup, before the clock and globals are released.
    // Tests read the messages and texts it collected, install handlers with setTratador and queue
    // answers with responder.
    std::unique_ptr<RespondeDialogos> m_respostas;

    static std::unique_ptr<Venda> abrir() { return abrirVenda(); }
    // An order of today; `campos` sets other columns.
    static void pedido(int id, double total, const QString &campos = QString())
    {
        // QVERIFY inside a void helper returns only from the helper, so a failed insert is
        // recorded but the calling test goes on. horario and limite both get agora() minus 600
        // seconds, which keeps the order on the pinned day.
        QVERIFY(
            BancoTeste::exec(QStringLiteral("insert into pedido (id_pedido, status, user_entrada, id_endereco, "
                                            "total, horario, limite, pagamento) values (%1, 16, 'maria', 0, %2, %3, "
                                            "%3, 1)")
                                 .arg(id)
                                 .arg(total)
                                 .arg(agora() - 600)));
        // `campos` is pasted raw into the update's SET list, as in "status=4, id_endereco=1". An
        // empty string skips the second statement, so the order keeps the insert's defaults.
        if (!campos.isEmpty())
            QVERIFY(BancoTeste::exec(QStringLiteral("update pedido set %1 where id_pedido=%2").arg(campos).arg(id)));
    }
    static QString texto(Venda &v, const char *nome) { return w<QLabel>(v, nome)->text(); }
    static PaginaDiarios *diarios(Venda &v) { return v.findChild<PaginaDiarios *>(); }
    static PaginaDelivery *delivery(Venda &v) { return v.findChild<PaginaDelivery *>(); }
    // Clears the selection, then for each id scans every row and selects the first `celulas` cells
    // of each row whose ColunaPedido::Id matches. An id that is absent selects nothing, so an
    // empty list leaves no selection. This is the "nada selecionado" case. A duplicate id
    // reselects the same cells.
    static void selecionar(QTableView *t, const QList<int> &ids, int celulas = 1)
    {
        t->clearSelection();
        for (int id : ids)
            for (int r = 0; r < t->model()->rowCount(); ++r)
                if (t->model()->index(r, ColunaPedido::Id).data().toInt() == id)
                    for (int c = 0; c < celulas; ++c)
                        t->selectionModel()->select(t->model()->index(r, c), QItemSelectionModel::Select);
    }
    // Each row becomes its display strings joined by '|'. An empty cell shows as two bars in a
    // row, as in "1|Calabresa|Pizzas|Grande||45.90".
    static QStringList detalhe(QTableView *t)
    {
        QStringList r;
        for (int i = 0; i < t->model()->rowCount(); ++i) {
            QStringList c;
            for (int j = 0; j < t->model()->columnCount(); ++j)
                c << t->model()->index(i, j).data().toString();
            r << c.join('|');
        }
        return r;
    }
    // Jobs come back in id_filaimpressao order as "pedido:tipo", so "601:0" is one job for order
    // 601 with tipo 0.
    static QStringList fila()
    {
        QSqlQuery q("select pedido, tipo from fila_impressao order by id_filaimpressao");
        QStringList r;
        while (q.next())
            r << QStringLiteral("%1:%2").arg(q.value(0).toInt()).arg(q.value(1).toInt());
        return r;
    }

private slots:
    void init()
    {
        // Every test starts on a freshly created schema. The globals are reset after the schema
        // exists and before the window is opened.
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        reiniciarGlobais();
        QVERIFY(BancoTeste::exec("update item set cean='8' where id_item=3"));
        // Printer 1 gives the name "cupom" on host caixa1, so the "cupom:caixa1" rows of
        // imprimirPedidos find a printer and "sumiu:caixa1" finds none. lugar_prt points buttons
        // 17 and 16 of that host at it.
        QVERIFY(BancoTeste::exec("insert into impressoras (id_impressora, nome_sistema, printer_name, hostname, path) "
                                 "values (1, 'cupom', 'Cupom', 'caixa1', 'usbcupom:1')"));
        QVERIFY(BancoTeste::exec("insert into lugar_prt (cod_botao, hostname, id_impressora) values (17, 'caixa1', 1), "
                                 "(16, 'caixa1', 1)"));
        // With the clock pinned, every agora()-based time and date label is fixed. That is why the
        // range label can be compared as "15/06/24 até 16/06/24".
        Relogio::fixar(sabado());
        m_respostas = std::make_unique<RespondeDialogos>();
    }
    void cleanup()
    {
        // Dropped before the clock is released and the database destroyed, the reverse of init's
        // order.
        m_respostas.reset();
        Relogio::liberar();
        reiniciarGlobais();
        m_banco.destruir();
    }

    // Three delivery orders, one per status. The "Cozinha" filter is chosen before the text search
    // so the test can check that searching drops it.
    void buscaPorTextoIgnoraFiltros()
    {
        pedido(123, 50, "status=4, id_endereco=1");
        pedido(124, 40, "status=1, id_endereco=1, obsfinal='mesa 123'");
        pedido(125, 30, "status=2, id_endereco=1");
        auto v = abrir();
        QComboBox *status = w<QComboBox>(*v, "comboBox_filtrostatus");
        status->setCurrentIndex(status->findText("Cozinha"));
        w<QLineEdit>(*v, "lineEdit_buscapedido")->setText("123");
        delivery(*v)->on_pushButton_buscapedido_clicked();
        // The text search resets the status filter to index 0. It is expected to find two rows:
        // 123 by its id and 124 by "mesa 123" in its remark. 125 holds neither.
        QCOMPARE(status->currentIndex(), 0);
        QCOMPARE(delivery(*v)->modeloPedidos->rowCount(), 2);
        QCOMPARE(texto(*v, "label_intervalo"), QStringLiteral("15/06/24 até 16/06/24"));
        // A filter chosen empties the text: the kitchen's order alone.
        ativar(status, "Cozinha");
        QVERIFY(w<QLineEdit>(*v, "lineEdit_buscapedido")->text().isEmpty());
        QCOMPARE(delivery(*v)->modeloPedidos->rowCount(), 1);
        QCOMPARE(delivery(*v)->modeloPedidos->index(0, ColunaPedido::Id).data().toInt(), 125);
    }

    // Worked totals: value 1234.50 + 10 = 1244.50; delivery 7.00; discount 1.50; and the order
    // total 1244.50 + 7.00 − 1.50 = 1250.00. The value, delivery and total labels are
    // right-aligned to ten characters, as in "   1244.50", while the discount label is not padded.
    void totaisDaBusca()
    {
        pedido(201, 1234.5, "status=4, id_endereco=1, entrega=7, desconto=1.5");
        pedido(202, 10, "status=4, id_endereco=1");
        auto v = abrir();
        delivery(*v)->on_pushButton_buscapedido_clicked();
        QCOMPARE(texto(*v, "label_totalvalor"), QStringLiteral("   1244.50"));
        QCOMPARE(texto(*v, "label_totalentrega"), QStringLiteral("      7.00"));
        QCOMPARE(texto(*v, "label_totaldesconto"), QStringLiteral("1.50"));
        QCOMPARE(texto(*v, "label_totalpedidos"), QStringLiteral("   1250.00"));
        // The amounts as numbers, which the window reads, follow the shown columns, hidden.
        QTableView *t = w<QTableView>(*v, "tableView_buscapedido");
        QVERIFY(delivery(*v)->modeloPedidos->columnCount() > QueryUtility::Pedidos::COLUNAS_LISTA_PEDIDOS);
        for (int c = QueryUtility::Pedidos::COLUNAS_LISTA_PEDIDOS; c < delivery(*v)->modeloPedidos->columnCount(); ++c)
            QVERIFY(t->isColumnHidden(c));
        // A click picks the order for the settlement; a new search forgets it.
        delivery(*v)->on_tableView_buscapedido_clicked(delivery(*v)->modeloPedidos->index(1, ColunaPedido::UserCaixa));
        QCOMPARE(delivery(*v)->idPedidoBusca, 201);
        delivery(*v)->on_pushButton_buscapedido_clicked();
        QCOMPARE(delivery(*v)->idPedidoBusca, 0);
    }

    // A search that fills the list shows the totals of the 500 listed, under a heading that
    // says so; one the list holds whole, the totals of every order it takes.
    void totaisDaBuscaCheia()
    {
        // Raised so the recursive query below can generate 1500 rows.
        QVERIFY(BancoTeste::exec("set session max_recursive_iterations=10000"));
        // Orders 1001 to 2500. obsfinal is NULL when x is a multiple of 3, so 1000 of them contain
        // "cebola". The discount is 0.05 on odd x and 0 on even x.
        QVERIFY(BancoTeste::exec(
            QStringLiteral(
                "insert into pedido (id_pedido, status, user_entrada, id_endereco, total, entrega, desconto, horario, limite, "
                "pagamento, obsfinal) with recursive n(x) as (select 1 union all select x+1 from n where x<1500) "
                "select 1000 + x, 4, 'maria', 1, 10 + mod(x, 7) + 0.35, mod(x, 3), 0.05 * mod(x, 2), %1, %1, 1, "
                "if(mod(x, 3) = 0, NULL, 'sem cebola') from n")
                .arg(agora() - 600)));
        auto v = abrir();
        const auto buscar = [&](const QString &procura) {
            w<QLineEdit>(*v, "lineEdit_buscapedido")->setText(procura);
            delivery(*v)->on_pushButton_buscapedido_clicked();
            return QStringList{texto(*v, "label_20"), texto(*v, "label_totaldesconto").trimmed()};
        };
        // Reproduces the 500 rows the list shows, highest ids first. SQL computes the expected
        // discount sum with the same two-decimal format the label uses.
        const QString listados = "from (select desconto from pedido where obsfinal like '%cebola%' order by id_pedido "
                                 "desc limit 500) x";
        QCOMPARE(buscar("cebola"),
                 (QStringList{"Total dos 500 listados",
                              BancoTeste::valor("select format(sum(desconto), 2) " + listados).toString()}));
        QCOMPARE(delivery(*v)->modeloPedidos->rowCount(), 500);
        // 2499 comes from x = 1499. 1499 mod 3 is 2, so it has the remark and is the single match;
        // its discount is 0.05 × (1499 mod 2) = 0.05. Under the plain "Total" heading its own
        // discount is shown.
        QCOMPARE(
            buscar("2499"),
            (QStringList{"Total",
                         BancoTeste::valor("select format(desconto, 2) from pedido where id_pedido=2499").toString()}));
    }

    // Expected labels, worked: "mesa e balcão" gives table 120 / 4 people = 30.00, counter 30 / 1
    // order = 30.00, day 150.00. "só balcão" gives (30 + 50) / 2 = 40.00 at the counter, 0.00 at
    // tables and 80.00 in all. An empty day shows zeros everywhere.
    void mediasDoDia_data()
    {
        QTest::addColumn<QStringList>("pedidos"); // "total pessoas" (pessoas 0: no table)
        QTest::addColumn<QStringList>("rotulos"); // fone, mesa, total
        QTest::newRow("mesa e balcão") << QStringList{"120 4", "30 0"} << QStringList{"R$30.00", "R$30.00", "R$150.00"};
        QTest::newRow("dia sem pedidos") << QStringList() << QStringList{"R$0.00", "R$0.00", "R$0.00"};
        QTest::newRow("só balcão") << QStringList{"30 0", "50 0"} << QStringList{"R$40.00", "R$0.00", "R$80.00"};
    }
    void mediasDoDia()
    {
        QFETCH(QStringList, pedidos);
        QFETCH(QStringList, rotulos);
        int id = 300;
        for (const QString &p : pedidos) {
            const double total = p.section(' ', 0, 0).toDouble();
            const int pessoas = p.section(' ', 1, 1).toInt();
            ++id;
            // A table order gets a mesa row with the same id and num_pessoas set, and is linked
            // through id_mesa. A counter order has no table.
            if (pessoas > 0) {
                QVERIFY(BancoTeste::exec(QStringLiteral("insert into mesa (id_mesa, num_mesa, abertura_mesa, "
                                                        "fechamento_mesa, num_pessoas) values (%1, 1, 1, 1, %2)")
                                             .arg(id)
                                             .arg(pessoas)));
                pedido(id, total, QStringLiteral("id_mesa=%1").arg(id));
            } else {
                pedido(id, total);
            }
        }
        auto v = abrir();
        diarios(*v)->atualizar();
        QCOMPARE((QStringList{texto(*v, "label_ticketMedioFone"), texto(*v, "label_ticketMedioMesa"),
                              texto(*v, "label_total")}),
                 rotulos);
    }

    void totaisAlemDaLista()
    {
        // 501 orders of 1.00: the list keeps 500, the totals count them all.
        QVERIFY(
            BancoTeste::exec(QStringLiteral("insert into pedido (status, user_entrada, id_endereco, total, horario, "
                                            "pagamento) select 16, 'maria', 0, 1, %1, 1 from (select 1 from "
                                            "information_schema.columns limit 501) n")
                                 .arg(agora() - 60)));
        // Checks that information_schema.columns gave all 501 rows, since the totals below depend
        // on that count.
        QCOMPARE(contar("select count(*) from pedido"), 501);
        auto v = abrir();
        diarios(*v)->atualizar();
        QCOMPARE(diarios(*v)->modelo->rowCount(), 500);
        QCOMPARE(texto(*v, "label_total"), QStringLiteral("R$501.00"));
        QCOMPARE(texto(*v, "label_finaltotalvalor"), QStringLiteral("R$501.00"));
        QPushButton *somar = w<QPushButton>(*v, "pushButton_somarperiodo_final");
        // With no text filter the day's total already covers every order, so the button to add up
        // the period stays hidden.
        QVERIFY(somar->isHidden());
        // A search that fills the list: the 500 listed, and the day's on "Somar o período".
        QVERIFY(BancoTeste::exec("update pedido set obsfinal='sem cebola'"));
        w<QLineEdit>(*v, "lineEdit_filtrardiarios")->setText("cebola");
        diarios(*v)->atualizar();
        QCOMPARE(diarios(*v)->modelo->rowCount(), 500);
        // The filter matches all 501 orders, but the footer sums only the 500 the list holds.
        QCOMPARE(texto(*v, "label_finaltotalvalor"), QStringLiteral("R$500.00"));
        QVERIFY(!somar->isHidden());
        somar->click();
        QCOMPARE(texto(*v, "label_total"), QStringLiteral("R$501.00"));
        QCOMPARE(texto(*v, "label_finaltotalvalor"), QStringLiteral("R$501.00"));
        QVERIFY(somar->isHidden());
    }

    // The lines at hora 100 are the two halves of one pizza. The expected rows show each half at
    // 45.90 / 2 = 22.95, Mussarela too, although its line says 42.50. The two cans show 2 × 12.5 =
    // 25.00, and the whole Calabresa 45.90.
    void linhasDoPedido()
    {
        pedido(401, 56);
        QVERIFY(BancoTeste::exec(
            "insert into pedido_detalhe (id_pedido, id_cardapio, hora, qtde, preco, fracao, obs) values "
            "(401, 1, 100, 1, 45.90, 2, ''), (401, 2, 100, 1, 42.50, 2, 'sem cebola'), "
            "(401, 1, 200, 1, 45.90, 1, ''), (401, 3, 300, 2, 12.5, 1, '')"));
        auto v = abrir();
        diarios(*v)->atualizar();
        // A click on any cell of row 0 loads that order's lines into tableView_detalhefinalizados.
        diarios(*v)->on_tableView_finalizados_clicked(diarios(*v)->modelo->index(0, ColunaPedido::UserEntrada));
        QCOMPARE(detalhe(w<QTableView>(*v, "tableView_detalhefinalizados")),
                 (QStringList{"1|1/2 Calabresa|Pizzas|Grande||22.95", "1|1/2 Mussarela|Pizzas|Grande|sem cebola|22.95",
                              "1|Calabresa|Pizzas|Grande||45.90", "2|Refrigerante Cola|Bebidas|Lata||25.00"}));
    }

    void janelaDoPedido()
    {
        pedido(501, 20);
        auto v = abrir();
        diarios(*v)->atualizar();
        QTableView *t = w<QTableView>(*v, "tableView_finalizados");
        // Both double-clicks pass the same index. What differs is the selection: with none, the
        // page only asks for one.
        t->clearSelection();
        diarios(*v)->on_tableView_finalizados_doubleClicked(diarios(*v)->modelo->index(0, ColunaPedido::Id));
        QCOMPARE(m_respostas->mensagens(), QStringList{"Selecione um pedido!"});
        int abertas = 0;
        // Counts each ShowOrder widget it is shown and returns false for it and for every other
        // widget.
        m_respostas->setTratador([&](QWidget *w) {
            if (!qobject_cast<ShowOrder *>(w))
                return false;
            ++abertas;
            return false;
        });
        selecionar(t, {501});
        diarios(*v)->on_tableView_finalizados_doubleClicked(diarios(*v)->modelo->index(0, ColunaPedido::Id));
        QCOMPARE(abertas, 1);
    }

    // Printer strings are "name:host". "não imprimir" has an empty name and is expected to queue
    // nothing and say nothing. "sumiu" matches no printer and reports the order it could not send.
    // In "o segundo agendado", 602, which carries status 1024, is refused with the scheduled-order
    // message while 601 still prints.
    void imprimirPedidos_data()
    {
        QTest::addColumn<QString>("impressora");
        QTest::addColumn<QList<int>>("pedidos");
        QTest::addColumn<QStringList>("jobs");
        QTest::addColumn<QStringList>("mensagens");
        QTest::newRow("três células de um pedido")
            << "cupom:caixa1" << QList<int>{601} << QStringList{"601:0"} << QStringList();
        QTest::newRow("o segundo agendado")
            << "cupom:caixa1" << QList<int>{601, 602} << QStringList{"601:0"}
            << QStringList{"Pedidos Agendados não podem ser impressos antes do horário de preparo!"};
        QTest::newRow("não imprimir") << ":caixa1" << QList<int>{601} << QStringList() << QStringList();
        QTest::newRow("nada selecionado")
            << "cupom:caixa1" << QList<int>() << QStringList() << QStringList{"Favor Selecionar Pedido!"};
        QTest::newRow("impressora apagada") << "sumiu:caixa1" << QList<int>{601} << QStringList()
                                            << QStringList{"Não foi possível enviar para a impressora: 601"};
    }
    void imprimirPedidos()
    {
        QFETCH(QString, impressora);
        QFETCH(QList<int>, pedidos);
        QFETCH(QStringList, jobs);
        QFETCH(QStringList, mensagens);
        pedido(601, 30);
        pedido(602, 30, "status=1024");
        auto v = abrir();
        diarios(*v)->atualizar();
        QTableView *t = w<QTableView>(*v, "tableView_finalizados");
        // Three cells per row, so a row with several selected cells must still give one job.
        selecionar(t, pedidos, 3);
        ListasPedidos::imprimirSelecionados(v.get(), nullptr, impressora, diarios(*v)->modelo, ColunaPedido::Id, t,
                                            false);
        QCOMPARE(fila(), jobs);
        QCOMPARE(m_respostas->mensagens(), mensagens);
    }

    void imprimirDaContaEmAbertoLeOStatus()
    {
        // The open-account list holds the total in its second column: 1024.00 is no status.
        pedido(701, 1024, "pagamento=64, id_cliente=1");
        auto v = abrir();
        auto *abertos = v->findChild<PaginaAbertos *>();
        QVERIFY(abertos);
        abertos->atualizar();
        // Clicking the customer row fills tableView_pedabertos with that customer's orders. The
        // Imprimir button then works from that list, and 701 must be queued with no refusal
        // message.
        abertos->on_tableView_cliente_clicked(w<QTableView>(*v, "tableView_cliente")->model()->index(0, 0));
        QTableView *t = w<QTableView>(*v, "tableView_pedabertos");
        selecionar(t, {701});
        w<QPushButton>(*v, "Imprimir")->click();
        QCOMPARE(fila(), QStringList{"701:0"});
        QVERIFY(m_respostas->mensagens().isEmpty());
    }

    void atalhos()
    {
        // One minute before midnight, so "Hoje" has to take the pinned date itself.
        Relogio::fixar(QDateTime(QDate(2024, 6, 15), QTime(23, 59)));
        auto v = abrir();
        delivery(*v)->inicioBusca = QDateTime(QDate(2024, 6, 1), QTime(0, 0));
        w<QLineEdit>(*v, "lineEdit_buscapedido")->setText("x");
        w<QPushButton>(*v, "pushButton_hoje")->click();
        QCOMPARE(delivery(*v)->inicioBusca, QDateTime(QDate(2024, 6, 15), QTime(0, 0)));
        // The end is expected to be the next day at 23:59:59, and the button text follows it.
        QCOMPARE(delivery(*v)->fimBusca, QDateTime(QDate(2024, 6, 16), QTime(23, 59, 59)));
        QCOMPARE(w<QPushButton>(*v, "pushButton_inicio_2")->text(), QStringLiteral("Final: 16/06/2024"));
        QVERIFY(w<QLineEdit>(*v, "lineEdit_buscapedido")->text().isEmpty());

        // "Ok" resets the filters; the day chosen stays in a food shop.
        QComboBox *caixa = w<QComboBox>(*v, "comboBox_caixa_final");
        // The last cashier entry is chosen so the reset back to index 0 can be seen.
        caixa->setCurrentIndex(caixa->count() - 1);
        const qint64 dia = diarios(*v)->inicio();
        w<QPushButton>(*v, "pushButton_okdiarios")->click();
        QCOMPARE(caixa->currentIndex(), 0);
        QCOMPARE(diarios(*v)->inicio(), dia);
        // With tipoEstabelecimento set to 1, the same click resets inicio() to 0 instead of
        // keeping the day.
        configuracoes().tipoEstabelecimento = 1;
        w<QPushButton>(*v, "pushButton_okdiarios")->click();
        QCOMPARE(diarios(*v)->inicio(), qint64(0));
    }

    void paginasSeAtualizam()
    {
        pedido(801, 10, "status=4, id_endereco=1");
        auto v = abrir();
        QTabWidget *tab = w<QTabWidget>(*v, "tabWidget_2");
        // Invoking the signal by name emits it as a tab click would. Tab 1 loads the delivery list
        // and tab 2 the day's list, which in turn empties the delivery list.
        QMetaObject::invokeMethod(tab, "tabBarClicked", Q_ARG(int, 1));
        QCOMPARE(delivery(*v)->modeloPedidos->rowCount(), 1);
        QMetaObject::invokeMethod(tab, "tabBarClicked", Q_ARG(int, 2));
        QCOMPARE(diarios(*v)->modelo->rowCount(), 1);
        QCOMPARE(delivery(*v)->modeloPedidos->rowCount(), 0);
    }

    // An entry put into the cart (a double click in the grid) or the online items changed
    // from the order-entry page lets the order lists go, as reading another list does.
    void atendimentoSoltaAsListas()
    {
        pedido(811, 10, "status=4, id_endereco=1");
        auto v = abrir();
        QPushButton *ativar = w<QPushButton>(*v, "pushButton_ativar");
        // QAbstractButton::click does nothing on a disabled button, so the button is enabled
        // first.
        ativar->setEnabled(true);
        // The grid double-click passes an invalid index, so no entry is chosen. That is why the
        // first expected text asks for a flavour.
        const QList<std::function<void()>> gestos = {[&] {
                                                         QMetaObject::invokeMethod(
                                                             w<QTableView>(*v, "tableView_cardapio_2"), "doubleClicked",
                                                             Q_ARG(QModelIndex, QModelIndex()));
                                                     },
                                                     [&] { ativar->click(); }};
        for (const auto &gesto : gestos) {
            delivery(*v)->on_pushButton_buscapedido_clicked();
            QCOMPARE(delivery(*v)->modeloPedidos->rowCount(), 1);
            gesto();
            QCOMPARE(delivery(*v)->modeloPedidos->rowCount(), 0);
        }
        // Neither wrote anything: no entry was chosen and the platform is not up yet.
        QCOMPARE(m_respostas->textos(),
                 (QStringList{"Favor selecionar pelo menos um sabor", "Inicializando. Aguarde 1 minuto..."}));
        QCOMPARE(linhasCart(), 0);
    }

    void diaEscolhidoNoCalendario()
    {
        // One order today, two yesterday; the day's list shows the chosen day's alone and
        // lets the delivery list go.
        pedido(901, 10, "status=4, id_endereco=1");
        pedido(902, 20, QStringLiteral("horario=%1").arg(agora() - 86400));
        pedido(903, 30, QStringLiteral("horario=%1").arg(agora() - 86400));
        auto v = abrir();
        delivery(*v)->on_pushButton_buscapedido_clicked();
        // Only non-empty is required here; the point is that the calendar click below empties it.
        QVERIFY(delivery(*v)->modeloPedidos->rowCount() > 0);
        PaginaDiarios *d = diarios(*v);
        const QDate ontem = Relogio::agora().date().addDays(-1);
        // Text put in the filter so the calendar click can be seen to clear it.
        w<QLineEdit>(*v, "lineEdit_filtrardiarios")->setText("x");
        QMetaObject::invokeMethod(w<QCalendarWidget>(*v, "calendarWidget_final"), "clicked", Q_ARG(QDate, ontem));
        QCOMPARE(d->dia(), ontem);
        QCOMPARE(d->inicio(), QDateTime(ontem, QTime(0, 0)).toSecsSinceEpoch());
        QCOMPARE(d->fim(), QDateTime(ontem, QTime(23, 59, 59)).toSecsSinceEpoch());
        QCOMPARE(texto(*v, "label_inicio"), QStringLiteral("Data: ") + ontem.toString("dd/MM/yyyy"));
        QVERIFY(w<QLineEdit>(*v, "lineEdit_filtrardiarios")->text().isEmpty());
        QCOMPARE(d->modelo->rowCount(), 2);
        // Only 902 and 903 fall on the chosen day: 20 + 30 = 50.00.
        QCOMPARE(texto(*v, "label_total"), QStringLiteral("R$50.00"));
        QCOMPARE(delivery(*v)->modeloPedidos->rowCount(), 0);
        // And the other way round: searching the delivery list lets the day's go.
        delivery(*v)->on_pushButton_buscapedido_clicked();
        QCOMPARE(d->modelo->rowCount(), 0);
    }
};

// QTEST_MAIN supplies main() for this class. The .moc include is needed because a Q_OBJECT class
// is declared in this .cpp file.
QTEST_MAIN(TstVendaListas)
#include "tst_vendalistas.moc"
