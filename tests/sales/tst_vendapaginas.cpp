/*
 * Qt Test suite for the sales window's pages beyond the order lists: tables, consignment,
 * instalments and their payments, open accounts, customers with instalments, and the control
 * panel. The life cycle matches the order-list suite: init builds a fresh schema, resets globals,
 * pins the clock and installs a dialog responder, and cleanup reverses it. The helpers open a
 * table with its order and lines, select or find rows by an id in any column, and build dialog
 * handlers that count bill windows or fill in and confirm the line-change window. Some tests use
 * OutraEstacao to hold another connection's statements against the same order, then check the
 * total the page writes and that emTransacao() is empty.
 */
#include "apoiovenda.h"
#include "support/dinheiroteste.h"
#include "support/impressorasteste.h"
#include "support/outraestacao.h"
#include "support/respondedialogos.h"
#include "support/tratadores.h"
#include "core/relogio.h"
#include "tables/janelas/alteraitem.h"
#include "data/qu_itens.h"
#include "data/qu_mesas.h"
#include "tables/janelas/fechamentoconta.h"
#include "core/configuracoes.h"
#include "sales/janelas/paginaabertos.h"
#include "sales/janelas/paginaclientes.h"
#include "sales/janelas/paginaconsignacao.h"
#include "sales/janelas/paginacrediario.h"
#include "sales/janelas/paginamesas.h"
#include "sales/janelas/escolhaimpressoras.h"
#include "sales/janelas/paginapagamentos.h"
#include "sales/janelas/paginapainel.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTableView>
#include <QTableWidget>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace ApoioVenda;

// The pages of the sales window beyond the order lists: tables (their list, total check,
// reopening, deleting, closing, line changes), consignments, instalments and their
// payments, the open accounts and the control panel.
class TstVendaPaginas : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    // Recreated in init for every test and reset first in cleanup. Tests read its messages, texts
    // and count, and set handlers and answers on it.
    std::unique_ptr<RespondeDialogos> m_respostas;

    static std::unique_ptr<Venda> abrir() { return abrirVenda(); }
    // Converts the first value BancoTeste::valor gives to double, so totals compare as numbers,
    // e.g. against 50.0.
    static double valor(const QString &sql) { return BancoTeste::valor(sql).toDouble(); }
    static QString texto(Venda &v, const char *nome) { return w<QLabel>(v, nome)->text(); }
    // QVERIFY2 prints the statement itself when it fails. As in any void helper, only exec
    // returns; the test goes on.
    static void exec(const QString &sql) { QVERIFY2(BancoTeste::exec(sql), qPrintable(sql)); }
    // An open table: its row, its order and the order's lines ("cardapio qtde preco fracao hora").
    static void mesa(int idMesa, int numero, int idPedido, double total, const QStringList &linhas = {})
    {
        exec(QStringLiteral("insert into mesa (id_mesa, num_mesa, abertura_mesa, fechamento_mesa, num_pessoas) values "
                            "(%1, %2, %3, 0, 2)")
                 .arg(idMesa)
                 .arg(numero)
                 .arg(agora() - 3600));
        exec(QStringLiteral("insert into pedido (id_pedido, id_mesa, status, total, horario, user_entrega) values "
                            "(%1, %2, 1, %3, %4, 'Mesa %5')")
                 .arg(idPedido)
                 .arg(idMesa)
                 .arg(total)
                 .arg(agora() - 3600)
                 .arg(numero));
        for (const QString &l : linhas) {
            const QStringList c = l.split(' ');
            // The argument order matters. .arg(idPedido) fills %1, the five-argument .arg fills %2
            // to %6 in one pass, and the last .arg puts agora() − 3000 into %7, the comanda.
            exec(QStringLiteral(
                     "insert into pedido_detalhe (id_pedido, id_cardapio, qtde, preco, fracao, hora, comanda, "
                     "id_usuario) values (%1, %2, %3, %4, %5, %6, %7, 4)")
                     .arg(idPedido)
                     .arg(c.at(0), c.at(1), c.at(2), c.at(3), c.at(4))
                     .arg(agora() - 3000));
        }
    }
    // Selects cells of the rows whose first column (or `coluna`) holds the ids.
    static void selecionar(QTableView *t, const QList<int> &ids, int celulas = 1, int coluna = 0)
    {
        t->clearSelection();
        for (int id : ids)
            for (int r = 0; r < t->model()->rowCount(); ++r)
                if (t->model()->index(r, coluna).data().toInt() == id)
                    for (int c = 0; c < celulas; ++c)
                        t->selectionModel()->select(t->model()->index(r, c), QItemSelectionModel::Select);
    }
    // Returns the first matching row, or −1 when no row holds the id. Callers pass the result
    // straight into index().
    static int linhaDe(QAbstractItemModel *m, int id, int coluna = 0)
    {
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, coluna).data().toInt() == id)
                return r;
        return -1;
    }
    // The bill window: counted and left without closing.
    Tratador contaContada(int *abertas)
    {
        return [abertas](QWidget *w) {
            if (!qobject_cast<FechamentoConta *>(w))
                return false;
            ++*abertas;
            return false;
        };
    }
    // The line-change window: a new quantity and remark, then Ok.
    static Tratador alterar(double qtde, const QString &obs)
    {
        // The values are captured by value, so the handler keeps them after the caller's arguments
        // are gone. It returns true only after it has handled an AlteraItem; any other widget gets
        // false.
        return [=](QWidget *w) {
            auto *a = qobject_cast<AlteraItem *>(w);
            if (!a)
                return false;
            filho<QDoubleSpinBox>(a, "spinBox_qtde")->setValue(qtde);
            filho<QLineEdit>(a, "lineEdit_obs")->setText(obs);
            filho<QPushButton>(a, "pushButton_ok")->click();
            return true;
        };
    }

private slots:
    void init()
    {
        // No printers here. The tests that print insert their own.
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        reiniciarGlobais();
        exec("update item set cean='8' where id_item=3");
        Relogio::fixar(sabado());
        m_respostas = std::make_unique<RespondeDialogos>();
    }
    void cleanup()
    {
        m_respostas.reset();
        Relogio::liberar();
        reiniciarGlobais();
        m_banco.destruir();
    }

    // --- Tables ------------------------------------------------------------------------

    void totalDaMesaPeloPrecoDaVenda()
    {
        // Half Calabresa (40) and half Mussarela (50): priced 50 as sold, not 90.
        mesa(10, 1, 100, 90, {"1 1 40 2 500", "2 1 50 2 500"});
        // Table 2's single line is worth 8 and its order says 8, so this order is already right.
        // The check at the end uses it.
        mesa(11, 2, 101, 8, {"4 1 8 1 600"});
        auto v = abrir();
        PaginaMesas *m = v->findChild<PaginaMesas *>();
        m->on_pushButton_lermesas_clicked();
        QCOMPARE(m->modeloMesas->rowCount(), 2);
        // Clicking table 10 loads its lines and is expected to rewrite its total from 90 to 50.
        m->on_tableView_mesas_clicked(m->modeloMesas->index(linhaDe(m->modeloMesas, 10), 1));
        QCOMPARE(valor("select total from pedido where id_pedido=100"), 50.0);
        QCOMPARE(w<QTableWidget>(*v, "tableWidget_mesadetalhe")->rowCount(), 2);
        // Reading the tables again empties the lines and keeps their headers.
        m->on_pushButton_lermesas_clicked();
        auto *detalhe = w<QTableWidget>(*v, "tableWidget_mesadetalhe");
        QCOMPARE(detalhe->rowCount(), 0);
        QStringList cabecalho;
        for (int c = 0; c < detalhe->columnCount(); ++c)
            cabecalho << detalhe->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(cabecalho,
                 (QStringList{"Qde", "ID", "Item", "Tipo", "Tamanho", QString::fromUtf8("Horário"),
                              QString::fromUtf8("Usuário")}));
        // A total that agrees is left alone.
        QSqlQueryModel linhas;
        QueryUtility::Itens::LerItensPedido(101, &linhas);
        // AtualizarTotalPedido is expected to return false when the given 8 reais already match,
        // and the stored total stays 8.
        QVERIFY(!m->AtualizarTotalPedido(Dinheiro::reais(8), 101, &linhas));
        QCOMPARE(valor("select total from pedido where id_pedido=101"), 8.0);
    }

    // A batch another station adds while the table's total is made right again is kept: the
    // lines are read under the order's lock, after that batch, and the total is what they
    // are worth.
    void totalDaMesaComLoteDeOutraEstacao()
    {
        mesa(10, 1, 100, 90, {"1 1 40 2 500", "2 1 50 2 500"});
        auto v = abrir();
        PaginaMesas *m = v->findChild<PaginaMesas *>();
        m->on_pushButton_lermesas_clicked();
        // A second connection with the same database settings. segurar starts the two statements
        // on it, and terminar waits for them before the totals are checked.
        OutraEstacao outra(m_banco.config());
        QVERIFY(
            outra.segurar({QStringLiteral("insert into pedido_detalhe (id_pedido, id_cardapio, qtde, preco, fracao, "
                                          "hora, comanda, id_usuario) values (100, 4, 1, 8, 1, %1, %1, 4)")
                               .arg(agora()),
                           "update pedido set total=total+8 where id_pedido=100"},
                          300));
        m->on_tableView_mesas_clicked(m->modeloMesas->index(linhaDe(m->modeloMesas, 10), 1));
        QVERIFY(outra.terminar());
        // 50 for the two halves + 8 from the other station's line = 58, across three lines.
        QCOMPARE(valor("select total from pedido where id_pedido=100"), 58.0);
        QCOMPARE(w<QTableWidget>(*v, "tableWidget_mesadetalhe")->rowCount(), 3);
        QVERIFY(m_respostas->emTransacao().isEmpty());
    }

    // "total certo": the stored 50 matches the lines, so one bill window opens. "total
    // desatualizado": 90 is first corrected, with "Valores Atualizados!", and no window opens.
    // "linha inteira": three selected cells of the row are refused as not one table.
    void fecharConta_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<int>("celulas");
        QTest::addColumn<QStringList>("mensagens");
        QTest::addColumn<int>("contas");
        QTest::newRow("total certo") << 50.0 << 1 << QStringList() << 1;
        QTest::newRow("total desatualizado") << 90.0 << 1 << QStringList{"Valores Atualizados!"} << 0;
        QTest::newRow("linha inteira") << 50.0 << 3 << QStringList{"Favor Selecionar uma mesa!"} << 0;
    }
    void fecharConta()
    {
        QFETCH(double, total);
        QFETCH(int, celulas);
        QFETCH(QStringList, mensagens);
        QFETCH(int, contas);
        mesa(10, 1, 100, total, {"1 1 40 2 500", "2 1 50 2 500"});
        auto v = abrir();
        PaginaMesas *m = v->findChild<PaginaMesas *>();
        m->on_pushButton_lermesas_clicked();
        QTableView *t = w<QTableView>(*v, "tableView_mesas");
        selecionar(t, {10}, celulas);
        int abertas = 0;
        m_respostas->setTratador(contaContada(&abertas));
        m->on_tableView_mesas_doubleClicked(t->currentIndex());
        QCOMPARE(m_respostas->mensagens(), mensagens);
        QCOMPARE(abertas, contas);
    }

    void semMesasAbertas()
    {
        auto v = abrir();
        PaginaMesas *m = v->findChild<PaginaMesas *>();
        // An invalid index with no table open: only the message is expected.
        m->on_tableView_mesas_doubleClicked(QModelIndex());
        QCOMPARE(m_respostas->mensagens(), QStringList{"Não temos mesas com conta em aberto!"});
    }

    void reabrirAMesaSelecionada()
    {
        mesa(10, 1, 100, 0);
        mesa(11, 2, 101, 0);
        // Sets all three flags on both tables so it can be seen which one is cleared.
        exec("update mesa set block=1, taxaservico=1, couvert=1");
        auto v = abrir();
        PaginaMesas *m = v->findChild<PaginaMesas *>();
        m->on_pushButton_lermesas_clicked();
        // Table 1 clicked before, table 2 selected now: table 2 is the one reopened.
        m->on_tableView_mesas_clicked(m->modeloMesas->index(linhaDe(m->modeloMesas, 10), 1));
        selecionar(w<QTableView>(*v, "tableView_mesas"), {11});
        m_respostas->responder("Sim");
        m->on_pushButton_reabrirMesa_clicked();
        // concat of the three flags gives "000", read as 0, for the reopened table and "111", read
        // as 111, for the other.
        QCOMPARE(contar("select concat(block, taxaservico, couvert) from mesa where id_mesa=11"), 0);
        QCOMPARE(contar("select concat(block, taxaservico, couvert) from mesa where id_mesa=10"), 111);
    }

    void apagarMesa_data()
    {
        // Role 4 logs in as user 2 "maria"; any other role logs in as user 4 "pedro". Only the
        // uppercase "SIM" row expects the password exchange, and the handler's wrong password
        // makes it fail. The lowercase "sim" row is expected to behave like "NAO".
        QTest::addColumn<int>("papel");
        QTest::addColumn<QString>("senha"); // tag 48
        QTest::addColumn<bool>("pagamento");
        QTest::addColumn<QStringList>("mensagens");
        QTest::addColumn<bool>("apagada");
        QTest::newRow("caixa") << 4 << "NAO" << false << QStringList{"Confirma Apagar mesa?", "Mesa Apagada!"} << true;
        QTest::newRow("garçom") << 64 << "NAO" << false << QStringList() << false;
        QTest::newRow("senha errada") << 4 << "SIM" << false
                                      << QStringList{"Senha Incorreta", "Senha Incorreta ou Usuário não permitido"}
                                      << false;
        QTest::newRow("sim minúsculo não pede senha")
            << 4 << "sim" << false << QStringList{"Confirma Apagar mesa?", "Mesa Apagada!"} << true;
        QTest::newRow("mesa com pagamento")
            << 4 << "NAO" << true
            << QStringList{"Confirma Apagar mesa?",
                           "Erro ao apagar Mesa!\nUma mesa com pagamentos não pode ser apagada."}
            << false;
    }
    void apagarMesa()
    {
        QFETCH(int, papel);
        QFETCH(QString, senha);
        QFETCH(bool, pagamento);
        QFETCH(QStringList, mensagens);
        QFETCH(bool, apagada);
        exec(QStringLiteral("insert into config (tag, valor) values (48, '%1')").arg(senha));
        mesa(10, 3, 100, 8, {"4 1 8 1 600"});
        if (pagamento)
            exec("insert into formapagto (id_pedido, valor, modopagto) values (100, 5, 1)");
        logar(papel == 4 ? 2 : 4, papel, papel == 4 ? "maria" : "pedro");
        auto v = abrir();
        PaginaMesas *m = v->findChild<PaginaMesas *>();
        m->on_pushButton_lermesas_clicked();
        selecionar(w<QTableView>(*v, "tableView_mesas"), {10});
        // Installed in every row. Per the expected messages, only the "senha errada" row reaches a
        // password prompt.
        m_respostas->setTratador(::senha("admin", "errada"));
        m_respostas->responder("Sim");
        m->on_pushButton_apagarMesa_clicked();
        QCOMPARE(m_respostas->mensagens(), mensagens);
        // Deleting removes both the table row and its one line, or keeps both.
        QCOMPARE(contar("select count(*) from mesa where id_mesa=10"), apagada ? 0 : 1);
        QCOMPARE(contar("select count(*) from pedido_detalhe where id_pedido=100"), apagada ? 0 : 1);
        // The number free again for the next party.
        if (apagada)
            QCOMPARE(contar("select count(*) from mesa where num_mesa=3 and fechamento_mesa=0 and abertura_mesa=0"), 1);
    }

    void alteraLinhaDaMesa()
    {
        // A two-flavour pizza with its edge (one moment), and a drink.
        mesa(10, 1, 100, 64, {"1 1 40 2 500", "2 1 50 2 500", "4 1 8 1 500", "3 1 6 1 700"});
        auto v = abrir();
        PaginaMesas *m = v->findChild<PaginaMesas *>();
        m->on_pushButton_lermesas_clicked();
        m->on_tableView_mesas_clicked(m->modeloMesas->index(0, ColunaMesaAberta::Numero));
        m_respostas->setTratador(alterar(2, "bem passada"));
        int calabresa = -1;
        // Finds the Calabresa row by the text in column 4 of modeloAuxiliar, so the double-click
        // lands on that half's line.
        for (int r = 0; r < m->modeloAuxiliar->rowCount(); ++r)
            if (m->modeloAuxiliar->index(r, 4).data().toString() == QLatin1String("Calabresa"))
                calabresa = r;
        m->on_tableWidget_mesadetalhe_doubleClicked(
            w<QTableWidget>(*v, "tableWidget_mesadetalhe")->model()->index(calabresa, 0));
        // The item's three lines change together; one record, of the line double-clicked.
        QCOMPARE(contar("select count(*) from pedido_detalhe where id_pedido=100 and hora=500 and qtde=2 and "
                        "obs='bem passada'"),
                 3);
        QCOMPARE(contar("select count(*) from alteracao"), 1);
        // The record of the change, worked: quantity 1 → 2, so saldo is 2 − 1 = 1 and valorAlt is
        // 1 × 40 = 40, at the line's own price of 40.
        QCOMPARE(contar("select count(*) from alteracao where userCaixa='maria' and quantOrg=1 and quantFinal=2 and "
                        "saldo=1 and idPreco=1 and item='Calabresa' and precoUnit=40 and valorAlt=40"),
                 1);
        // 2 x 50 + 2 x 8 + 6, status 1, no discount.
        QCOMPARE(valor("select total from pedido where id_pedido=100"), 122.0);
        QCOMPARE(contar("select status from pedido where id_pedido=100"), 1);
    }

    void ultimaLinhaLiberaAMesa()
    {
        mesa(10, 4, 100, 6, {"3 1 6 1 700"});
        auto v = abrir();
        PaginaMesas *m = v->findChild<PaginaMesas *>();
        m->on_pushButton_lermesas_clicked();
        m->on_tableView_mesas_clicked(m->modeloMesas->index(0, ColunaMesaAberta::Numero));
        // Quantity 0 on the only line. "Sim" answers the question that follows, and the table is
        // deleted with its order.
        m_respostas->setTratador(alterar(0, QString()));
        m_respostas->responder("Sim");
        m->on_tableWidget_mesadetalhe_doubleClicked(
            w<QTableWidget>(*v, "tableWidget_mesadetalhe")->model()->index(0, 0));
        QCOMPARE(m_respostas->mensagens().last(), QStringLiteral("Mesa Apagada!"));
        QCOMPARE(contar("select count(*) from pedido where id_pedido=100"), 0);
        QCOMPARE(contar("select count(*) from alteracao where quantFinal=0"), 1);
        // The page forgets the deleted order.
        QCOMPARE(m->idPedidoMesa, 0);
    }

    void garcomNaoAlteraLinha()
    {
        mesa(10, 4, 100, 6, {"3 1 6 1 700"});
        logar(4, 64, "pedro");
        auto v = abrir();
        PaginaMesas *m = v->findChild<PaginaMesas *>();
        m->on_pushButton_lermesas_clicked();
        m->on_tableView_mesas_clicked(m->modeloMesas->index(0, ColunaMesaAberta::Numero));
        m_respostas->setTratador(alterar(0, QString()));
        m->on_tableWidget_mesadetalhe_doubleClicked(
            w<QTableWidget>(*v, "tableWidget_mesadetalhe")->model()->index(0, 0));
        // No dialog at all is shown, so the handler never runs and the line stays.
        QCOMPARE(m_respostas->quantidade(), 0);
        QCOMPARE(contar("select count(*) from pedido_detalhe"), 1);
    }

    void botoesQuePedemSelecao()
    {
        mesa(10, 4, 100, 6, {"3 1 6 1 700"});
        auto v = abrir();
        PaginaMesas *m = v->findChild<PaginaMesas *>();
        m->on_pushButton_lermesas_clicked();
        // Nothing selected yet, which gives the first expected message.
        m->on_pushButton_comanda_clicked();
        // Two cells of one row are enough for cashback to refuse with "Selecione somente uma
        // mesa!".
        selecionar(w<QTableView>(*v, "tableView_mesas"), {10}, 2);
        m->on_pushButton_cashbackMesa_clicked();
        QCOMPARE(m_respostas->mensagens(),
                 (QStringList{"Selecione mesa e linha da comanda!", "Selecione somente uma mesa!"}));
    }

    // The window reads the tables when their tab is shown and lets the page's lists go when
    // another is; the page's own form wires its buttons.
    void paginaDeMesasSegueAsAbas()
    {
        mesa(10, 1, 100, 8, {"4 1 8 1 600"});
        auto v = abrir();
        PaginaMesas *m = v->findChild<PaginaMesas *>();
        QCOMPARE(m->objectName(), QStringLiteral("mesas"));
        // Tab 3 is the tables page, found by its object name.
        QCOMPARE(w<QTabWidget>(*v, "tabWidget_2")->indexOf(m), 3);
        QTableView *lista = w<QTableView>(*v, "tableView_mesas");
        v->on_tabWidget_2_tabBarClicked(3);
        QCOMPARE(lista->model()->rowCount(), 1);
        QCOMPARE(lista->model()->headerData(ColunaMesaAberta::Numero, Qt::Horizontal).toString(),
                 QStringLiteral("Mesa"));
        m->on_tableView_mesas_clicked(m->modeloMesas->index(0, ColunaMesaAberta::Numero));
        QCOMPARE(m->modeloAuxiliar->rowCount(), 1);
        // Tab 4 empties both the list and the line model.
        v->on_tabWidget_2_tabBarClicked(4);
        QCOMPARE(lista->model()->rowCount(), 0);
        QCOMPARE(m->modeloAuxiliar->rowCount(), 0);

        PaginaMesas sozinha;
        // Standing alone with a null argument, the page's own form still wires the read button,
        // and no message is raised.
        sozinha.iniciar(nullptr);
        filho<QPushButton>(&sozinha, "pushButton_lermesas")->click();
        QCOMPARE(filho<QTableView>(&sozinha, "tableView_mesas")->model()->rowCount(), 1);
        QVERIFY(m_respostas->mensagens().isEmpty());
    }

    // --- Consignment --------------------------------------------------------------------

    void devolverItensConsignados()
    {
        // The total 70 is 40/50 halves priced at 50 + 8 for the edge + 2 × 6 for the drinks. Stock
        // rows exist for price ids 1, 4 and 3; Mussarela has none.
        exec("insert into pedido (id_pedido, status, pagamento, id_cliente, id_endereco, total, horario) values "
             "(300, 1, 8, 1, 1, 70, 1718400000)");
        // A pizza of two flavours with its edge (one entry), and a drink.
        exec("insert into pedido_detalhe (id_pedido, id_cardapio, qtde, preco, fracao, hora) values "
             "(300, 1, 1, 40, 2, 10), (300, 2, 1, 50, 2, 10), (300, 4, 1, 8, 1, 10), (300, 3, 2, 6, 1, 20)");
        exec(
            "insert into estoque (id_estoque, id_preco, quant, controle) values (1, 1, 5, 1), (2, 4, -3, 1), (3, 3, 1, 1)");
        auto v = abrir();
        auto *consig = v->findChild<PaginaConsignacao *>();
        QVERIFY(consig);
        // The three arguments are given as they stand. The test relies only on customer 1's
        // consigned order then being listed.
        consig->escolher(1, 1, 0);
        consig->mostrarConsignados(1);
        consig->on_tableView_consignados_clicked(consig->consignados->index(0, 0));
        QCOMPARE(consig->linhas->rowCount(), 4);
        // The order chosen is the sale's.
        QCOMPARE(pagina(*v)->idConsignado, 300);
        QCOMPARE(pagina(*v)->idCliente, 1);
        // The edge's row selected (two cells): its whole entry goes back, every line's stock.
        QTableView *t = w<QTableView>(*v, "tableView_detalheconsig");
        t->clearSelection();
        // The edge's row is the one whose column 11 reads 8. Only cells 3 and 4 are selected, yet
        // all three lines at hora 10 are expected to go back.
        const int borda = linhaDe(consig->linhas, 8, 11);
        t->selectionModel()->select(consig->linhas->index(borda, 3), QItemSelectionModel::Select);
        t->selectionModel()->select(consig->linhas->index(borda, 4), QItemSelectionModel::Select);
        m_respostas->responder("Sim");
        consig->on_pushButton_delitemconsig_clicked();
        QCOMPARE(contar("select count(*) from pedido_detalhe where id_pedido=300"), 1);
        // 5 + 1 = 6 for Calabresa, and −3 + 1 = −2 for the edge. The drinks remain, and the total
        // becomes 2 × 6 = 12.
        QCOMPARE(valor("select quant from estoque where id_estoque=1"), 6.0);  // Calabresa back
        QCOMPARE(valor("select quant from estoque where id_estoque=2"), -2.0); // one back, nothing lost
        QCOMPARE(valor("select total from pedido where id_pedido=300"), 12.0);

        // The last lines back: the order goes with them.
        consig->on_tableView_consignados_clicked(consig->consignados->index(0, 0));
        // The order is clicked again to reload its remaining line. Selecting all returns the two
        // drinks: 1 + 2 = 3 in stock. The order is deleted and the consigned list is left empty.
        t->selectAll();
        m_respostas->responder("Sim");
        consig->on_pushButton_delitemconsig_clicked();
        QCOMPARE(contar("select count(*) from pedido where id_pedido=300"), 0);
        QCOMPARE(valor("select quant from estoque where id_estoque=3"), 3.0);
        QCOMPARE(consig->consignados->rowCount(), 0);
    }

    void consignadoSemCliente()
    {
        auto v = abrir();
        auto *consig = v->findChild<PaginaConsignacao *>();
        QVERIFY(consig);
        // The first two calls come before any customer is chosen.
        consig->on_pushButton_delitemconsig_clicked();
        consig->on_tableView_detalheconsig_doubleClicked(QModelIndex());
        // A page switch gives the page the sale's customer: none at the counter.
        consig->escolher(1, 1, 0);
        // The tab switch gives the page the sale's customer, none at the counter. The third call
        // is refused even though escolher was called just before.
        v->on_tabWidget_2_tabBarClicked(4);
        consig->on_pushButton_delitemconsig_clicked();
        QCOMPARE(m_respostas->mensagens(),
                 (QStringList{"!Selecionar Cliente", "!Selecionar Cliente", "!Selecionar Cliente"}));
    }

    // A line changed on a consigned order: its stock back and the order's total what its
    // lines are worth, also with a batch another station adds meanwhile (the lines are read
    // under the order's lock, after that batch).
    void alteraLinhaConsignada_data()
    {
        QTest::addColumn<bool>("lote");
        QTest::addColumn<double>("total");
        // Worked: 3 drinks reduced to 1 leave 1 × 6 = 6. With the other station's line of 8 the
        // total becomes 6 + 8 = 14. In both cases 1 + 2 returned = 3 in stock.
        QTest::newRow("sozinha") << false << 6.0;
        QTest::newRow("com lote de outra estação") << true << 14.0;
    }
    void alteraLinhaConsignada()
    {
        QFETCH(bool, lote);
        QFETCH(double, total);
        exec("insert into pedido (id_pedido, status, pagamento, id_cliente, id_endereco, total, horario) values "
             "(300, 1, 8, 1, 1, 18, 1718400000)");
        exec(
            "insert into pedido_detalhe (id_pedido, id_cardapio, qtde, preco, fracao, hora) values (300, 3, 3, 6, 1, 20)");
        exec("insert into estoque (id_estoque, id_preco, quant, controle) values (3, 3, 1, 1)");
        auto v = abrir();
        auto *consig = v->findChild<PaginaConsignacao *>();
        QVERIFY(consig);
        consig->escolher(1, 1, 0);
        consig->mostrarConsignados(1);
        consig->on_tableView_consignados_clicked(consig->consignados->index(0, 0));
        OutraEstacao outra(m_banco.config());
        if (lote)
            QVERIFY(outra.segurar({"update pedido set total=total+8 where id_pedido=300 and pagamento=8",
                                   QStringLiteral("insert into pedido_detalhe (id_pedido, id_cardapio, qtde, preco, "
                                                  "fracao, hora) values (300, 4, 1, 8, 1, %1)")
                                       .arg(agora())},
                                  1500));
        m_respostas->setTratador(alterar(1, "devolveu dois"));
        // Column 3 of the single line. The handler sets quantity 1 and confirms.
        consig->on_tableView_detalheconsig_doubleClicked(consig->linhas->index(0, 3));
        // Short-circuits when there is no batch, so terminar runs only for the batch row.
        QVERIFY(!lote || outra.terminar());
        QCOMPARE(valor("select qtde from pedido_detalhe where id_pedido=300 and id_cardapio=3"), 1.0);
        QCOMPARE(valor("select quant from estoque where id_estoque=3"), 3.0);
        QCOMPARE(valor("select total from pedido where id_pedido=300"), total);
        QVERIFY(m_respostas->emTransacao().isEmpty());
    }

    // "Procurar": the chosen consignee is shown with only its own consigned orders; leaving
    // the customer window without a choice keeps who was shown.
    void procurarConsignador()
    {
        // 302 belongs to customer 1 but has pagamento 1, not 8. It is never expected in the
        // consigned list.
        exec("insert into pedido (id_pedido, status, pagamento, id_cliente, id_endereco, total, horario) values "
             "(300, 1, 8, 1, 1, 18, 1718400000), (301, 1, 8, 2, 2, 30, 1718400000), "
             "(302, 1, 1, 1, 1, 25, 1718400000)");
        configuracoes().consignacaoLigada = true;
        ClienteEscolhido escolha;
        int chamadas = 0;
        // `escolha` is captured by reference, so each later assignment changes what the next click
        // returns. The counter shows the customer window is asked for on every click.
        Integracoes::instancia().escolherCliente = [&](Login *, const QString &, int, int) {
            ++chamadas;
            return escolha;
        };
        auto v = abrir();
        auto *consig = v->findChild<PaginaConsignacao *>();
        QVERIFY(consig);
        auto pedidos = [consig] {
            QList<int> ids;
            for (int r = 0; r < consig->consignados->rowCount(); ++r)
                ids << consig->consignados->index(r, 0).data().toInt();
            return ids;
        };
        QPushButton *procurar = w<QPushButton>(*v, "pushButton_procurar");
        const QString nomeDoFormulario = texto(*v, "label_nomeconsignador");

        // Nobody chosen yet: every customer's consigned orders, and no label touched.
        procurar->click();
        QCOMPARE(chamadas, 1);
        // With no customer chosen, both consigned orders are listed, highest id first.
        QCOMPARE(pedidos(), (QList<int>{301, 300}));
        QCOMPARE(texto(*v, "label_nomeconsignador"), nomeDoFormulario);

        escolha.idCliente = 1;
        escolha.idEndereco = 1;
        procurar->click();
        QCOMPARE(pagina(*v)->idCliente, 1);
        QCOMPARE(pagina(*v)->idEndereco, 1);
        QCOMPARE(texto(*v, "label_nomeconsignador"), QStringLiteral("ANA SOUZA"));
        QCOMPARE(texto(*v, "label_foneconsignador"), QStringLiteral("(11) 3333-1111"));
        QCOMPARE(texto(*v, "label_celularconsignador"), QStringLiteral("(11) 98888-1111"));
        QCOMPARE(texto(*v, "label_endconsignador"), QStringLiteral("Rua Augusta, 500"));
        QCOMPARE(texto(*v, "label_bairroconsignador"), QString::fromUtf8("Consolação"));
        QCOMPARE(pedidos(), QList<int>{300});

        // A default ClienteEscolhido stands for leaving the window without a choice. Customer 1
        // and order 300 stay shown.
        escolha = ClienteEscolhido();
        procurar->click();
        QCOMPARE(pagina(*v)->idCliente, 1);
        QCOMPARE(texto(*v, "label_nomeconsignador"), QStringLiteral("ANA SOUZA"));
        QCOMPARE(pedidos(), QList<int>{300});
    }

    void acertoDoConsignadoAbreAConta()
    {
        exec("insert into pedido (id_pedido, status, pagamento, id_cliente, id_endereco, total, horario) values "
             "(300, 1, 8, 1, 1, 18, 1718400000)");
        auto v = abrir();
        auto *consig = v->findChild<PaginaConsignacao *>();
        QVERIFY(consig);
        consig->mostrarConsignados(1);
        int abertas = 0;
        m_respostas->setTratador(contaContada(&abertas));
        // Double-clicking the consigned order opens one bill window.
        consig->on_tableView_consignados_doubleClicked(consig->consignados->index(0, 0));
        QCOMPARE(abertas, 1);
    }

    // --- Instalments ----------------------------------------------------------------------

    void parcelasEmAberto()
    {
        // Order 123456 of Ana in three, the first late; Bruno in legal collection.
        const qint64 dia = 86400;
        exec(QStringLiteral("insert into pedido (id_pedido, status, total, id_cliente, id_endereco, horario) values "
                            "(123456, 256, 300, 1, 1, %1), (777, 256, 50, 2, 2, %1)")
                 .arg(agora() - 40 * dia));
        exec(QStringLiteral("insert into parcelamento (id_cliente, id_pedido, numparcela, parcela, data, pago) values "
                            "(1, 123456, 1, 100, %1, 0), (1, 123456, 2, 100, %2, 0), (1, 123456, 3, 100, %3, 0), "
                            "(2, 777, 1, 50, %1, 0)")
                 .arg(agora() - 10 * dia)
                 .arg(agora() + 20 * dia)
                 .arg(agora() + 50 * dia));
        exec("insert into judicial (idCliente, data) values (2, 0)");
        auto v = abrir();
        auto *credito = v->findChild<PaginaCrediario *>();
        QVERIFY(credito);
        credito->mostrarTotais();
        QCOMPARE(texto(*v, "label_totalparcelas"), QStringLiteral("R$ 300.00"));
        QCOMPARE(texto(*v, "label_totalparcelasatraso"), QStringLiteral("R$ 100.00"));
        QCOMPARE(texto(*v, "label_saldototalparcelas"), QStringLiteral("R$ 200.00"));
        // An empty search: due from today on.
        credito->on_pushButton_carneprocura_clicked();
        // Without text, only Ana's 2nd and 3rd instalments (due from today on) are listed: 200 and
        // nothing late. Bruno's is before today.
        QCOMPARE(credito->modelo->rowCount(), 2);
        QCOMPARE(texto(*v, "label_totalcarne"), QStringLiteral("R$200.00"));
        QCOMPARE(texto(*v, "label_atraso"), QStringLiteral("R$0.00"));
        // By text: any due date.
        w<QLineEdit>(*v, "lineEdit_carneprocura")->setText("Ana");
        credito->on_pushButton_carneprocura_clicked();
        // By name, all three of Ana's: 100 late and 200 balance.
        QCOMPARE(credito->modelo->rowCount(), 3);
        QCOMPARE(texto(*v, "label_atraso"), QStringLiteral("R$100.00"));
        QCOMPARE(texto(*v, "label_saldoparcelas"), QStringLiteral("R$200.00"));
        // The selection in one column, each instalment once.
        QTableView *t = w<QTableView>(*v, "tableView_carne");
        t->selectionModel()->select(credito->modelo->index(0, 5), QItemSelectionModel::Select);
        t->selectionModel()->select(credito->modelo->index(1, 5), QItemSelectionModel::Select);
        credito->on_tableView_carne_clicked(credito->modelo->index(1, 5));
        QCOMPARE(texto(*v, "label_totalselecao"), QStringLiteral("200.00"));
        // A cell from column 2 of a third row is added, yet the selection total stays 200.00.
        t->selectionModel()->select(credito->modelo->index(2, 2), QItemSelectionModel::Select);
        credito->on_tableView_carne_clicked(credito->modelo->index(2, 2));
        QCOMPARE(texto(*v, "label_totalselecao"), QStringLiteral("200.00"));

        // One cell pays one instalment, several pay them together: the bill window both ways.
        int abertas = 0;
        m_respostas->setTratador(contaContada(&abertas));
        t->clearSelection();
        t->selectionModel()->select(credito->modelo->index(1, 5), QItemSelectionModel::Select);
        t->selectionModel()->select(credito->modelo->index(2, 5), QItemSelectionModel::Select);
        // Two cells of column 5 in two rows open one bill window together, and one cell opens
        // another.
        credito->on_pushButton_parcelas_clicked();
        QCOMPARE(abertas, 1);
        t->clearSelection();
        t->selectionModel()->select(credito->modelo->index(1, 5), QItemSelectionModel::Select);
        credito->on_pushButton_parcelas_clicked();
        QCOMPARE(abertas, 2);
        QVERIFY(m_respostas->mensagens().isEmpty());
    }

    void carneImpresso()
    {
        exec(QStringLiteral("insert into pedido (id_pedido, status, total, id_cliente, id_endereco, horario) values "
                            "(123456, 256, 300, 1, 1, %1)")
                 .arg(agora()));
        // Inserted out of number order. Instalment 1 is paid, the other two are not.
        exec(QStringLiteral("insert into parcelamento (id_cliente, id_pedido, numparcela, parcela, data, pago) values "
                            "(1, 123456, 3, 100, %1, 0), (1, 123456, 1, 100, %2, 1), (1, 123456, 2, 100, %3, 0)")
                 .arg(agora() + 60 * 86400)
                 .arg(agora())
                 .arg(agora() + 30 * 86400));
        QTemporaryDir pasta;
        // PDFs go to a temporary folder. The handler accepts the print dialog, so printing
        // proceeds without a person.
        SistemaPdf pdf(pasta.path(), {QString()});
        m_respostas->setTratador([](QWidget *w) {
            if (auto *d = qobject_cast<QPrintDialog *>(w)) {
                d->accept();
                return true;
            }
            return false;
        });
        auto v = abrir();
        auto *credito = v->findChild<PaginaCrediario *>();
        QVERIFY(credito);
        w<QLineEdit>(*v, "lineEdit_carneprocura")->setText("123456");
        credito->on_pushButton_carneprocura_clicked();
        // One cell is selected, yet the expected text holds both unpaid instalments and not the
        // paid one. The count after the slash is 3, the highest instalment number.
        w<QTableView>(*v, "tableView_carne")
            ->selectionModel()
            ->select(credito->modelo->index(0, 3), QItemSelectionModel::Select);
        credito->on_pushButton_prtcarne_clicked();
        const QString impresso = pdf.texto(QString());
        // The whole order number, and of how many: the highest instalment number.
        QVERIFY2(impresso.contains("Pedido: 123456"), qPrintable(impresso));
        QVERIFY(impresso.contains("Parcela: 2/3"));
        QVERIFY(impresso.contains("Parcela: 3/3"));
        QVERIFY(!impresso.contains("Parcela: 1/3"));
    }

    void pagamentosDoDia()
    {
        exec(QStringLiteral("insert into pedido (id_pedido, status, total, id_cliente, id_endereco, horario) values "
                            "(50, 256, 300, 1, 1, %1)")
                 .arg(agora() - 86400 * 30));
        // Three payments from a minute before agora(), all on order 50, for 100, 80 and 50 with
        // three different modopagto values.
        exec(QStringLiteral(
                 "insert into parcelamento (id_parcela, id_cliente, id_pedido, numparcela, parcela, data, pago, "
                 "modopagto, id_caixa) values (1, 1, 50, 1, 100, %1, 1, 1, 2), (2, 1, 50, 2, 80, %1, 1, 2, 2), "
                 "(3, 1, 50, 3, 50, %1, 1, 32, 2)")
                 .arg(agora() - 60));
        exec("insert into impressoras (id_impressora, nome_sistema, printer_name, hostname, path) values "
             "(1, 'cupom', 'Cupom', 'caixa1', 'usbcupom:1')");
        exec("insert into lugar_prt (cod_botao, hostname, id_impressora) values (12, 'caixa1', 1)");
        auto v = abrir();
        auto *credito = v->findChild<PaginaCrediario *>();
        QVERIFY(credito);
        // A day chosen lets the lists of the instalment and order pages go.
        credito->modelo->setQuery(QStringLiteral("select 1"));
        // The page, reached through the window (a restaurant's "Pagamento" tab is disabled).
        auto *pagina = v->findChild<PaginaPagamentos *>();
        QVERIFY(pagina);
        QTableView *t = w<QTableView>(*v, "tableView_pagto");
        emit w<QCalendarWidget>(*v, "calendarWidget_pagto")->clicked(sabado().date());
        QCOMPARE(t->model()->rowCount(), 3);
        QCOMPARE(credito->modelo->rowCount(), 0);
        // Worked: 100 in cash and 80 on card. The total is 100 + 80 + 50 = 230.00.
        QCOMPARE(texto(*v, "label_pagtodinheiro_2"), QStringLiteral("R$100.00"));
        QCOMPARE(texto(*v, "label_pagtocartao_2"), QStringLiteral("R$80.00"));
        // Every payment counts in the total, the online one too.
        QCOMPARE(texto(*v, "label_pagtototal_2"), QStringLiteral("R$230.00"));
        // Receipts: one per instalment, however many of its cells are selected.
        selecionar(t, {1, 2}, 3, 6);
        pagina->on_pushButton_printpagto_clicked();
        QSqlQuery q("select pedido, tipo, nummesa, comanda from fila_impressao order by id_filaimpressao");
        QStringList jobs;
        while (q.next())
            jobs << QStringLiteral("%1 %2 %3 %4")
                        .arg(q.value(0).toInt())
                        .arg(q.value(1).toInt())
                        .arg(q.value(2).toInt())
                        .arg(q.value(3).toLongLong() == agora());
        // One job per selected payment: order 50, tipo 8, nummesa holding the payment id (1 or 2),
        // and comanda at agora().
        QCOMPARE(jobs, (QStringList{"50 8 1 1", "50 8 2 1"}));
        w<QLineEdit>(*v, "lineEdit_pagto")->clear();
        // An empty search text is refused before any query.
        pagina->on_pushButton_pagto_clicked();
        QCOMPARE(m_respostas->mensagens(), QStringList{"Favor digitar nome ou número do pedido"});
    }

    // The page on its own, with the printer choices it is lent: its combo stores the
    // station's receipt printer there, and its receipts go to that printer.
    void paginaPagamentosSozinha()
    {
        exec(QStringLiteral("insert into pedido (id_pedido, status, total, id_cliente, id_endereco, horario) values "
                            "(50, 256, 300, 1, 1, %1)")
                 .arg(agora() - 86400 * 30));
        exec(QStringLiteral("insert into parcelamento (id_parcela, id_cliente, id_pedido, numparcela, parcela, data, "
                            "pago, modopagto, id_caixa) values (7, 1, 50, 1, 100.10, %1, 1, 1, 2), "
                            "(8, 1, 50, 2, 0.20, %1, 1, 2, 2)")
                 .arg(agora() - 60));
        exec("insert into impressoras (id_impressora, nome_sistema, printer_name, hostname, path) values "
             "(1, 'cupom', 'Cupom', 'caixa1', 'usbcupom:1'), (2, 'recibo', 'Recibo', 'caixa1', 'usbrecibo:1')");
        exec("insert into lugar_prt (cod_botao, hostname, id_impressora) values (12, 'caixa1', 1)");
        EscolhaImpressoras impressoras;
        impressoras.lerImpressoras();
        PaginaPagamentos p;
        p.iniciar(nullptr, &impressoras);
        // Button 12 on caixa1 points at printer 1, so the page starts on "cupom:caixa1". The combo
        // shows the printer_name form, "Cupom:caixa1".
        QCOMPARE(impressoras.impressora(EscolhaImpressoras::Parcelas), QStringLiteral("cupom:caixa1"));
        auto *combo = filho<QComboBox>(&p, "comboBox_parcelas");
        QCOMPARE(combo->currentText(), QStringLiteral("Cupom:caixa1"));
        // Choosing data "2" switches the page to "recibo:caixa1" and rewrites the station's button
        // 12 row to printer 2.
        ativar(combo, combo->findData(QStringLiteral("2")));
        QCOMPARE(impressoras.impressora(EscolhaImpressoras::Parcelas), QStringLiteral("recibo:caixa1"));
        QCOMPARE(valor("select count(*) from lugar_prt where cod_botao=12 and hostname='caixa1' and id_impressora=2"),
                 1.0);

        QSignalSpy dia(&p, &PaginaPagamentos::diaLido);
        filho<QLineEdit>(&p, "lineEdit_pagto")->setText(QStringLiteral("50"));
        filho<QPushButton>(&p, "pushButton_pagto")->click();
        // A search by order number gives the two payments without emitting diaLido.
        QCOMPARE(dia.count(), 0);
        QTableView *t = filho<QTableView>(&p, "tableView_pagto");
        QCOMPARE(t->model()->rowCount(), 2);
        QCOMPARE(filho<QLabel>(&p, "label_pagtodinheiro_2")->text(), QStringLiteral("R$100.10"));
        QCOMPARE(filho<QLabel>(&p, "label_pagtocartao_2")->text(), QStringLiteral("R$0.20"));
        // Worked: 100.10 + 0.20 = 100.30, with the cents kept exactly.
        QCOMPARE(filho<QLabel>(&p, "label_pagtototal_2")->text(), QStringLiteral("R$100.30"));

        selecionar(t, {8}, 1, 6);
        // Double-clicking payment 8's row queues one receipt: printer 2, order 50, tipo 8, and
        // nummesa 8, the payment id.
        emit t->doubleClicked(t->model()->index(linhaDe(t->model(), 8, 6), 0));
        QCOMPARE(
            BancoTeste::valor("select concat_ws(' ', id_prt, pedido, tipo, nummesa) from fila_impressao").toString(),
            QStringLiteral("2 50 8 8"));
        emit filho<QCalendarWidget>(&p, "calendarWidget_pagto")->clicked(sabado().date());
        // A day chosen on the calendar emits diaLido once, clears the search text and lists that
        // day's two payments.
        QCOMPARE(dia.count(), 1);
        QCOMPARE(filho<QLineEdit>(&p, "lineEdit_pagto")->text(), QString());
        QCOMPARE(t->model()->rowCount(), 2);
    }

    // --- Open accounts -----------------------------------------------------------------------

    void contasEmAberto()
    {
        // 100 + 10 service + 5 delivery - 20 already paid; another order of 30.00; a voucher
        // is inside the discount and counts once.
        exec(QStringLiteral("insert into pedido (id_pedido, status, pagamento, id_cliente, total, servico, entrega, "
                            "desconto, voucher, horario) values (61, 16, 64, 1, 100, 10, 5, 0, 0, %1), "
                            "(62, 16, 64, 1, 30, 0, 0, 0, 0, %1), (63, 16, 64, 1, 40, 0, 0, 10, 10, %1), "
                            "(64, 32, 64, 1, 999, 0, 0, 0, 0, %1)")
                 .arg(agora()));
        exec("insert into formapagto (id_pedido, valor, modopagto) values (61, 20, 1)");
        auto v = abrir();
        auto *abertos = v->findChild<PaginaAbertos *>();
        QVERIFY(abertos);
        abertos->atualizar();
        QCOMPARE(abertos->clientes->rowCount(), 1);
        QCOMPARE(abertos->clientes->index(0, 1).data().toDouble(), 95.0 + 30.0 + 30.0);
        abertos->on_tableView_cliente_clicked(w<QTableView>(*v, "tableView_cliente")->model()->index(0, 0));
        QCOMPARE(abertos->pedidos->rowCount(), 3);
        // Before any selection the label reads "Total líquido" and "R$0,00" with a comma. After
        // one it reads "Total Líquido" with a point; both forms are expected as they stand.
        QCOMPARE(texto(*v, "label_totalSelecao"), QStringLiteral("Seleção (Total líquido) R$0,00"));
        QTableView *t = w<QTableView>(*v, "tableView_pedabertos");
        // Four cells of order 61's row still count it once: 95.00.
        selecionar(t, {61}, 4);
        abertos->on_tableView_pedabertos_pressed(QModelIndex());
        QCOMPARE(texto(*v, "label_totalSelecao"), QStringLiteral("Seleção (Total Líquido) R$95.00"));
        selecionar(t, {62, 63});
        abertos->on_tableView_pedabertos_pressed(QModelIndex());
        // 30 + 30 = 60.00, that is 6000 cents.
        QCOMPARE(abertos->totalSelecao(), Dinheiro::centavos(6000));
        // The clicked order's lines in the detail view.
        exec(
            "insert into pedido_detalhe (id_pedido, id_cardapio, qtde, preco, fracao, hora) values (62, 3, 2, 15, 1, 10)");
        abertos->on_tableView_pedabertos_clicked(abertos->pedidos->index(linhaDe(abertos->pedidos, 62), 0));
        QCOMPARE(w<QTableView>(*v, "tableView_aberto")->model()->rowCount(), 1);
        // Two at 15 show as 30.00 in column 5.
        QCOMPARE(w<QTableView>(*v, "tableView_aberto")->model()->index(0, 5).data().toString(),
                 QStringLiteral("30.00"));

        int abertas = 0;
        m_respostas->setTratador(contaContada(&abertas));
        abertos->on_pushButton_selPagamento_clicked();
        QCOMPARE(abertas, 1);
        // After clearing, the payment button finds nothing selected and the selection total is
        // zero.
        abertos->on_pushButton_selLimpar_clicked();
        abertos->on_pushButton_selPagamento_clicked();
        QCOMPARE(m_respostas->mensagens(), QStringList{"Selecione uma ou mais contas para pagar. "});
        QCOMPARE(abertos->totalSelecao(), Dinheiro());

        // A page switch lets the page's lists go.
        abertos->on_pushButton_selTudo_clicked();
        // Selecting everything gives 95 + 30 + 30 = 155.00.
        QCOMPARE(abertos->totalSelecao(), Dinheiro::centavos(9500 + 3000 + 3000));
        v->on_tabWidget_2_tabBarClicked(4);
        QCOMPARE(abertos->clientes->rowCount(), 0);
        QCOMPARE(abertos->pedidos->rowCount(), 0);
    }

    void clientesComParcelas()
    {
        exec(QStringLiteral("insert into pedido (id_pedido, status, total, id_cliente, id_endereco, horario) values "
                            "(70, 256, 90, 2, 2, %1)")
                 .arg(agora()));
        exec(QStringLiteral("insert into parcelamento (id_cliente, id_pedido, numparcela, parcela, data, pago) values "
                            "(2, 70, 1, 45, %1, 0), (2, 70, 2, 45, %1, 0)")
                 .arg(agora()));
        auto v = abrir();
        auto *clientes = v->findChild<PaginaClientes *>();
        QVERIFY(clientes);
        clientes->atualizar();
        QCOMPARE(clientes->modelo->rowCount(), 1);
        // The two instalments of 45 add up to 90 in column 1, with the name in column 2.
        QCOMPARE(clientes->modelo->index(0, 1).data().toDouble(), 90.0);
        QCOMPARE(clientes->modelo->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Nome"));
    }

    // --- Control panel -----------------------------------------------------------------------

    // The window's last page, with its own form: no slot of the window answers one of its
    // controls (it would run a second time), and what is switched or chosen there is what
    // the window plays and prints with.
    void painelDeControle()
    {
        exec("insert into impressoras (id_impressora, nome_sistema, printer_name, hostname, path) values "
             "(1, 'cupom', 'Cupom', 'caixa1', 'usbcupom:1'), (2, 'cozinha', 'Cozinha', 'caixa1', 'usbcozinha:1')");
        logar(1, 2, QStringLiteral("admin"));
        auto v = abrir();
        QTabWidget *tab = w<QTabWidget>(*v, "tabWidget_2");
        // The panel is expected as the last tab of tabWidget_2.
        auto *painel = qobject_cast<PaginaPainel *>(tab->widget(tab->count() - 1));
        QVERIFY(painel);
        QCOMPARE(tab->tabText(tab->count() - 1), QStringLiteral("Painel de Controle"));

        const QMetaObject *janela = v->metaObject();
        // Starting at methodOffset takes only the methods the window class declares itself. For
        // each "on_" slot, the text between "on_" and the last '_' names a control. For example,
        // "on_tabWidget_2_tabBarClicked" gives "tabWidget_2". The test fails if the panel has a
        // child with that name.
        for (int i = janela->methodOffset(); i < janela->methodCount(); ++i) {
            const QByteArray nome = janela->method(i).name();
            if (!nome.startsWith("on_"))
                continue;
            const QByteArray controle = nome.mid(3, nome.lastIndexOf('_') - 3);
            QVERIFY2(!painel->findChild<QObject *>(QString::fromLatin1(controle)), nome.constData());
        }

        // The sound test switches the alarm the poll plays.
        auto *som = w<QCheckBox>(*v, "checkBox_som");
        QVERIFY(painel->isAncestorOf(som));
        // Each click on the checkbox flips the global alarmeLigado: on, then off.
        som->click();
        QVERIFY(alarmeLigado);
        som->click();
        QVERIFY(!alarmeLigado);

        // The printers chosen on the panel are the sale's, and the station's from then on.
        QComboBox *principal = w<QComboBox>(*v, "comboBox_impressoras_2");
        QComboBox *comanda = w<QComboBox>(*v, "comboBox_impressoras_3");
        QVERIFY(principal->isEnabled());
        // Data "2" is the kitchen printer and "1" the receipt printer. The sale takes them as
        // impressora and impressora2.
        ativar(principal, principal->findData(QStringLiteral("2")));
        ativar(comanda, comanda->findData(QStringLiteral("1")));
        const EntradaVenda venda = pagina(*v)->entradaDaVenda();
        QCOMPARE(venda.impressora, QStringLiteral("cozinha:caixa1"));
        QCOMPARE(venda.impressora2, QStringLiteral("cupom:caixa1"));
        // The station's buttons 1 and 20, listed in button order, now point at printers 2 and 1.
        QCOMPARE(BancoTeste::valor("select group_concat(concat(cod_botao, '=', id_impressora) order by cod_botao) "
                                   "from lugar_prt where hostname='caixa1' and cod_botao in (1, 20)")
                     .toString(),
                 QStringLiteral("1=2,20=1"));
    }
};

// Supplies main() for this class. The .moc include is needed for the Q_OBJECT class declared in
// this file.
QTEST_MAIN(TstVendaPaginas)
#include "tst_vendapaginas.moc"
