/*
 * Tests the pricing of order lines, the order-detail table, the add-on item grid and the
 * table-order reads and updates against a fresh test database. init builds the schema, loads the
 * two catalogue scripts and freezes the clock at m_agora. cleanup puts back the saved configLoja,
 * releases the clock and drops the database, so each test starts from the same state. configLoja
 * decides how a multi-flavour item is priced: 0 takes the highest flavour price, and 0x2 takes the
 * average, as the two expected columns of valorDasLinhas show.
 */
#include "support/dinheiroteste.h"
#include "core/janelas/utilitariosjanela.h"
#include "support/bancoteste.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "core/relogio.h"
#include "data/qu_catalogo.h"
#include "data/qu_itens.h"
#include "orders/janelas/linhaspedidojanela.h"

#include <QHeaderView>
#include <QSqlQueryModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

// A line of an order as the order-lines readers give it.
struct Linha
{
    // Menu type of the line. The rows use 1 for a main item or a flavour and 2 for an add-on,
    // which the totals add on top of the item it follows.
    int tipomenu;
    // Entry moment in epoch seconds. Flavour lines of one pizza share it, and the totals group
    // fractional lines by it.
    qint64 hora;
    // Quantity multiplies the line's price and may be fractional, as in the 0.5 of the "peso
    // fracionado" row.
    double qtde;
    // Number of flavours the item is split into; 0 and 1 both mean a whole item.
    int fracao;
    // Unit price in reais as a double; the totals are compared as Dinheiro.
    double preco;
};
// Registers the list type so QTest::addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(QList<Linha>)

// Order lines listed and priced, the item grid of the add-on chooser, and the table-order
// statements. Catalogue: catalogo.sql and extras.sql (flavours 100 Quatro Queijos 40.00,
// 101 Frango 50.00, extras 110 Bacon 5.00, 111 Catupiry 4.00 in section 100).
class TstLinhasPedido : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    // Frozen "now": init fixes the clock to it, so stored times such as horario and limite can be
    // compared to the exact second.
    const QDateTime m_agora{QDate(2024, 5, 10), QTime(20, 0)};
    // Holds the global configLoja from before the test, because valorDasLinhas and
    // pedidoLidoDoBanco overwrite it and cleanup must put it back.
    int m_configLoja = 0;

    // Builds a 12-column model shaped like the order-lines readers' output, with only the five
    // columns the totals read filled in; every other cell is an empty item. The model is parented
    // to dono, so it goes when dono goes.
    static QStandardItemModel *modelo(const QList<Linha> &linhas, QObject *dono)
    {
        auto *m = new QStandardItemModel(0, 12, dono);
        for (const Linha &l : linhas) {
            QList<QStandardItem *> row;
            for (int c = 0; c < 12; ++c)
                row << new QStandardItem();
            row[ColunaLinha::TipoMenu]->setData(l.tipomenu, Qt::DisplayRole);
            row[ColunaLinha::Hora]->setData(l.hora, Qt::DisplayRole);
            row[ColunaLinha::Qtde]->setData(l.qtde, Qt::DisplayRole);
            row[ColunaLinha::Fracao]->setData(l.fracao, Qt::DisplayRole);
            row[ColunaLinha::Preco]->setData(l.preco, Qt::DisplayRole);
            m->appendRow(row);
        }
        return m;
    }

    // Order 1 at table 9: a two-flavour pizza (Quatro Queijos with a remark, Frango) and a
    // Bacon on top, all entered at t, then a Coca (catalogue entry 4, 6.00) at t + 60 on tab 5.
    bool pedidoMeioAMeio()
    {
        const qint64 t = m_agora.toSecsSinceEpoch();
        // The inserts are chained with &&, so the first one that fails stops the rest and the
        // helper returns false. The three pizza lines share time t and fraction 2, which makes
        // them one item; user 4 supplies the "pedro" shown in the detail's user column.
        return BancoTeste::exec(
                   "insert into usuario (id_usuario, username, nome, tipo, ativo) values (4, 'pedro', 'Pedro', 64, 1)")
            && BancoTeste::exec(
                   QString("insert into pedido (id_pedido, id_mesa, status, horario) values (1, 9, 0, %1)").arg(t))
            && BancoTeste::exec(
                   QString(
                       "insert into pedido_detalhe (id_pedidodetalhe, id_pedido, id_cardapio, hora, qtde, fracao, preco, obs, comanda, id_usuario) values "
                       "(11, 1, 100, %1, 1, 2, 40.00, 'sem cebola', 3, 4),"
                       "(12, 1, 110, %1, 1, 2, 5.00, 'bem passado', 3, 4),"
                       "(13, 1, 101, %1, 1, 2, 50.00, '', 3, 4),"
                       "(14, 1, 4, %1 + 60, 2, 1, 6.00, '', 5, 4)")
                       .arg(t));
    }

    // Texts of one row of the widget. "<nulo>" marks a cell with no item, so an assertion can tell
    // a missing cell from an empty one.
    static QStringList linha(const QTableWidget &t, int r)
    {
        QStringList l;
        for (int c = 0; c < t.columnCount(); ++c)
            l << (t.item(r, c) ? t.item(r, c)->text() : QString("<nulo>"));
        return l;
    }
    // Header texts, with an empty string where a column has no header item.
    static QStringList cabecalhos(const QTableWidget &t)
    {
        QStringList l;
        for (int c = 0; c < t.columnCount(); ++c)
            l << (t.horizontalHeaderItem(c) ? t.horizontalHeaderItem(c)->text() : QString());
        return l;
    }

private slots:
    void init()
    {
        // Saved before any test changes it; cleanup restores it.
        m_configLoja = configuracoes().configLoja;
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
        QVERIFY(m_banco.carregarScript(BancoTeste::arquivoProjeto("tests/support/catalogo.sql")));
        QVERIFY(m_banco.carregarScript(BancoTeste::arquivoProjeto("tests/support/extras.sql")));
        // Freezes the clock, so code that reads the current time sees m_agora.
        Relogio::fixar(m_agora);
    }
    // Restores the config first, then releases the clock, then drops the database, so no state
    // leaks into the next test.
    void cleanup()
    {
        configuracoes().configLoja = m_configLoja;
        Relogio::liberar();
        m_banco.destruir();
    }

    void valorDasLinhas_data()
    {
        QTest::addColumn<QList<Linha>>("linhas");
        QTest::addColumn<double>("maior");
        QTest::addColumn<double>("media");
        // A fixed moment; only equality between the lines' times matters to the totals.
        const qint64 t = 1715382000;
        QTest::newRow("vazio") << QList<Linha>{} << 0.0 << 0.0;
        // Highest of 40 and 50 is 50; average is (40 + 50) / 2 = 45.
        QTest::newRow("meio a meio") << QList<Linha>{{1, t, 1, 2, 40}, {1, t, 1, 2, 50}} << 50.0 << 45.0;
        QTest::newRow("quantidade 2 dobra") << QList<Linha>{{1, t, 2, 2, 40}, {1, t, 2, 2, 50}} << 100.0 << 90.0;
        // The add-on's 5 goes on top of either rule: 50 + 5 = 55 and 45 + 5 = 50.
        QTest::newRow("com adicional") << QList<Linha>{{1, t, 1, 2, 40}, {1, t, 1, 2, 50}, {2, t, 1, 1, 5}} << 55.0
                                       << 50.0;
        // Average (10.00 + 10.01 + 10.01) / 3 = 10.00667, which rounds to 10.01, the same as the
        // highest.
        QTest::newRow("três sabores, média ao centavo")
            << QList<Linha>{{1, t, 1, 3, 10.00}, {1, t, 1, 3, 10.01}, {1, t, 1, 3, 10.01}} << 10.01 << 10.01;
        // Rounding the average first gives 10.01 × 3 = 30.03; multiplying before rounding would
        // give 30.02.
        QTest::newRow("média arredonda antes da quantidade")
            << QList<Linha>{{1, t, 3, 3, 10.00}, {1, t, 3, 3, 10.01}, {1, t, 3, 3, 10.01}} << 30.03 << 30.03;
        // Whole lines are never merged, even at the same second: 30 + 45 = 75 under both rules.
        QTest::newRow("dois itens inteiros no mesmo segundo")
            << QList<Linha>{{1, t, 1, 1, 30}, {1, t, 1, 1, 45}} << 75.0 << 75.0;
        // Four half lines at one second split into consecutive pairs: (40, 50) and (30, 60) give
        // 50 + 60 = 110 as highest and 45 + 45 = 90 as average.
        QTest::newRow("duas pizzas meio a meio no mesmo segundo")
            << QList<Linha>{{1, t, 1, 2, 40}, {1, t, 1, 2, 50}, {1, t, 1, 2, 30}, {1, t, 1, 2, 60}} << 110.0 << 90.0;
        QTest::newRow("fração 0 é item inteiro") << QList<Linha>{{1, t, 1, 0, 30}} << 30.0 << 30.0;
        QTest::newRow("sabor que falta não zera o item") << QList<Linha>{{1, t, 1, 2, 40}} << 40.0 << 40.0;
        // 0.5 × 30 + 2 × 2.5 = 15 + 5 = 20.
        QTest::newRow("peso fracionado") << QList<Linha>{{1, t, 0.5, 1, 30}, {2, t, 2, 1, 2.5}} << 20.0 << 20.0;
        // Two items by time: at t, max 50 and average 45; at t + 1, max 45 and average 44.5. Sums
        // are 95 and 89.5.
        QTest::newRow("momentos diferentes")
            << QList<Linha>{{1, t, 1, 2, 40}, {1, t, 1, 2, 50}, {1, t + 1, 1, 2, 44}, {1, t + 1, 1, 2, 45}} << 95.0
            << 89.5;
    }
    void valorDasLinhas()
    {
        QFETCH(QList<Linha>, linhas);
        QFETCH(double, maior);
        QFETCH(double, media);
        QObject dono;
        QStandardItemModel *m = modelo(linhas, &dono);
        // configLoja is assigned as a whole, not OR-ed, so each rule is tested alone.
        configuracoes().configLoja = 0;
        QCOMPARE(totalDasLinhas(m), Dinheiro::reais(maior));
        configuracoes().configLoja = 0x2;
        QCOMPARE(totalDasLinhas(m), Dinheiro::reais(media));
    }

    void pedidoLidoDoBanco()
    {
        QVERIFY(pedidoMeioAMeio());
        QSqlQueryModel m;
        QueryUtility::Itens::LerItensPedido(1, &m);
        QCOMPARE(m.rowCount(), 4);
        configuracoes().configLoja = 0;
        // Highest rule: max(40, 50) + 5 Bacon + 2 × 6 Coca = 67; the average rule gives 45 + 5 +
        // 12 = 62.
        QCOMPARE(calculaPreco(&m), Dinheiro::reais(55.0 + 12.0));
        configuracoes().configLoja = 0x2;
        QCOMPARE(calculaPreco(&m), Dinheiro::reais(50.0 + 12.0));

        QTableWidget t;
        const qint64 t0 = m_agora.toSecsSinceEpoch();
        // A tab argument of 0 lists every tab; the return value is the latest entry time among the
        // listed lines, here the Coca's t0 + 60.
        QCOMPARE(montaDetalhePedido(0, &m, &t), t0 + 60);
        QCOMPARE(cabecalhos(t), (QStringList{"Qde", "ID", "Item", "Tipo", "Tamanho", "Horário", "Usuário"}));
        QCOMPARE(t.rowCount(), 4);
        // Only the first flavour row of a split item carries quantity, type, size, time and user;
        // the remark goes on a second line in parentheses.
        QCOMPARE(linha(t, 0),
                 (QStringList{"1", "PZ40", "1/2 Quatro Queijos\n(sem cebola)", "Pizzas", "Grande", QString::number(t0),
                              "pedro"}));
        QCOMPARE(linha(t, 1), (QStringList{"", "PZ50", "1/2 Frango", "", "", "", ""}));
        // An add-on never shows its remark.
        QCOMPARE(linha(t, 2), (QStringList{"1", "", "Bacon", "Adicionais", "", "", ""}));
        QCOMPARE(linha(t, 3),
                 (QStringList{"2", "B01", "Coca Cola", "Bebidas", "Lata", QString::number(t0 + 60), "pedro"}));

        // One tab only; the tab reader's model has no user column.
        QSqlQueryModel comanda;
        // Reads only tab 5 of order 1, which is the Coca line.
        QueryUtility::Itens::LerItensComandaMesa(1, 5, &comanda);
        QCOMPARE(montaDetalhePedido(0, &comanda, &t), t0 + 60);
        QCOMPARE(linha(t, 0), (QStringList{"2", "B01", "Coca Cola", "Bebidas", "Lata", QString::number(t0 + 60), ""}));
        // Tab 3 holds the three pizza lines, so the latest time is t0.
        QCOMPARE(montaDetalhePedido(3, &m, &t), t0);
        QCOMPARE(t.rowCount(), 3);
    }

    void itensInteirosDoMesmoSegundoFicamSeparados()
    {
        const qint64 t = m_agora.toSecsSinceEpoch();
        QVERIFY(BancoTeste::exec("insert into pedido (id_pedido, status) values (2, 1)"));
        QVERIFY(BancoTeste::exec(
            QString("insert into pedido_detalhe (id_pedido, id_cardapio, hora, qtde, fracao, preco) values "
                    "(2, 100, %1, 1, 1, 40.00), (2, 101, %1, 1, 1, 50.00)")
                .arg(t)));
        QSqlQueryModel m;
        QueryUtility::Itens::LerItensPedido(2, &m);
        // Two whole items at the same second are summed, 40 + 50 = 90, not priced as one split
        // item.
        QCOMPARE(calculaPreco(&m), Dinheiro::reais(90.0));
        QTableWidget tabela;
        montaDetalhePedido(0, &m, &tabela);
        QCOMPARE(tabela.rowCount(), 2);
        QCOMPARE(linha(tabela, 0).mid(0, 3), (QStringList{"1", "PZ40", "Quatro Queijos"}));
        QCOMPARE(linha(tabela, 1).mid(0, 3), (QStringList{"1", "PZ50", "Frango"}));
    }

    void pedidoVazio()
    {
        QSqlQueryModel m;
        // Order 99 does not exist, so the reader returns no rows.
        QueryUtility::Itens::LerItensPedido(99, &m);
        QTableWidget t;
        QCOMPARE(montaDetalhePedido(0, &m, &t), qint64(0));
        QCOMPARE(t.rowCount(), 0);
        // The seven headers are set even when there are no rows.
        QCOMPARE(t.columnCount(), 7);
        QCOMPARE(calculaPreco(&m), Dinheiro::reais(0.0));
    }

    void gradeSomaQuantidadeDoMesmoItem()
    {
        QSqlQueryModel extras;
        // Reads the add-ons of section 100 into the model the grid takes its data from.
        QVERIFY(QueryUtility::Catalogo::LeCardapio(100, "", "", "", &extras, 1, 100));
        QTableWidget t;
        // On the first call the new id gives a row and true comes back.
        QVERIFY(montaTabelaItens(nullptr, {110}, &extras, &t));
        QCOMPARE(t.rowCount(), 1);
        QCOMPARE(linha(t, 0),
                 (QStringList{"1", "110", "AD1", "Bacon", "", "Adicional", "5.00", "100", "2", "Grande", "5.00", ""}));
        QCOMPARE(cabecalhos(t),
                 (QStringList{"Qtde", "", "Cod", "Item", "", "Tipo", "Vl Unit", "", "", "", "Vl Item", "Obs"}));
        for (int c : {1, 4, 7, 8, 9})
            QVERIFY(t.isColumnHidden(c));
        // Price and code cells are only selectable, so they cannot be edited in the grid.
        QCOMPARE(t.item(0, ColunaGrade::VlUnit)->flags(), Qt::ItemFlags(Qt::ItemIsSelectable));
        QCOMPARE(t.item(0, ColunaGrade::Codigo)->flags(), Qt::ItemFlags(Qt::ItemIsSelectable));
        // The size column is hidden: the item's name tells it on hover.
        QCOMPARE(t.item(0, ColunaGrade::Item)->toolTip(), QStringLiteral("Tamanho: Grande"));

        // Adding an id already in the grid raises its quantity instead of adding a row, and false
        // comes back; Vl Item follows as 2 × 5.00 = 10.00.
        QVERIFY(!montaTabelaItens(nullptr, {110}, &extras, &t));
        QCOMPARE(t.rowCount(), 1);
        QCOMPARE(t.item(0, ColunaGrade::Qtde)->text(), QString("2"));
        QCOMPARE(t.item(0, ColunaGrade::VlItem)->text(), QString("10.00"));

        // The same id twice in one call on an empty grid: one row of quantity 2.
        QTableWidget outra;
        QVERIFY(!montaTabelaItens(nullptr, {111, 111}, &extras, &outra));
        QCOMPARE(outra.rowCount(), 1);
        QCOMPARE(outra.item(0, ColunaGrade::Qtde)->text(), QString("2"));
        // 2 × 4.00 Catupiry = 8.00.
        QCOMPARE(outra.item(0, ColunaGrade::VlItem)->text(), QString("8.00"));
        // An empty id list adds nothing and returns false.
        QVERIFY(!montaTabelaItens(nullptr, {}, &extras, &outra));
    }

    void gradeMontadaDoBanco()
    {
        QTableWidget t;
        // Entry 999 does not exist: its quantity 5 and remark go with it.
        QVERIFY(InsertItemTableWidget({100, 999, 101}, {2, 5, 2}, {"sem cebola", "sumiu", ""}, &t));
        QCOMPARE(t.rowCount(), 2);
        // Vl Item = 2 × 40.00 = 80.00.
        QCOMPARE(linha(t, 0),
                 (QStringList{"2", "100", "PZ40", "Quatro Queijos", "mussarela, provolone, parmesão e gorgonzola",
                              "Pizza", "40.00", "1", "1", "Grande", "80.00", "sem cebola"}));
        QCOMPARE(t.item(0, ColunaGrade::Item)->toolTip(), QStringLiteral("Tamanho: Grande"));
        QCOMPARE(linha(t, 1).at(ColunaGrade::Qtde), QString("2"));
        // Frango: 2 × 50.00 = 100.00.
        QCOMPARE(linha(t, 1).at(ColunaGrade::VlItem), QString("100.00"));
        QCOMPARE(linha(t, 1).at(ColunaGrade::Obs), QString(""));
    }

    void gradeComHappyHour()
    {
        // 18:00 to 23:00 every day at 29.90 for Quatro Queijos.
        const qint64 ini = QDateTime(QDate(2024, 5, 1), QTime(18, 0)).toSecsSinceEpoch();
        const qint64 fim = QDateTime(QDate(2024, 5, 31), QTime(23, 0)).toSecsSinceEpoch();
        // The promotional price lives in the preco row itself, and the promocao row's own preco
        // stays 0.
        QVERIFY(BancoTeste::exec("update preco set promocao=29.9 where id_preco=100"));
        QVERIFY(BancoTeste::exec(
            QString("insert into promocao (idPreco, tipoPromo, nItens, startDate, endDate, diaSemana, preco) "
                    "values (100, 2, 0, %1, %2, 127, 0)")
                .arg(ini)
                .arg(fim)));
        QTableWidget t;
        QVERIFY(InsertItemTableWidget({100}, {1}, {""}, &t));
        QCOMPARE(t.item(0, ColunaGrade::VlUnit)->text(), QString("29.90"));
        // Same day but 12:00, outside the 18:00-23:00 window, so the list price comes back.
        Relogio::fixar(QDateTime(QDate(2024, 5, 10), QTime(12, 0)));
        QTableWidget almoco;
        QVERIFY(InsertItemTableWidget({100}, {1}, {""}, &almoco));
        QCOMPARE(almoco.item(0, ColunaGrade::VlUnit)->text(), QString("40.00"));
    }

    void pedidoDaMesaVoltaParaEntrada()
    {
        QVERIFY(BancoTeste::exec("insert into pedido (id_pedido, id_mesa, status, total) values (5, 3, 0, 12.50)"));
        QSqlQueryModel m;
        // Column 0 holds the order id and column 2 its status.
        lerPedidosMesa(3, &m);
        QCOMPARE(m.rowCount(), 1);
        QCOMPARE(m.index(0, 0).data().toInt(), 5);
        QCOMPARE(m.index(0, 2).data().toInt(), 0);

        // The stored user_entrega is "Mesa " plus the table number; horario and limite are both
        // set to now when no wait is given.
        QVERIFY(atualizaPedidoMesa(5, 7, 1, "maria"));
        QCOMPARE(BancoTeste::valor("select user_entrega from pedido where id_pedido=5").toString(), QString("Mesa 7"));
        QCOMPARE(BancoTeste::valor("select user_entrada from pedido where id_pedido=5").toString(), QString("maria"));
        QCOMPARE(BancoTeste::valor("select status from pedido where id_pedido=5").toInt(), 1);
        QCOMPARE(BancoTeste::valor("select horario from pedido where id_pedido=5").toLongLong(),
                 m_agora.toSecsSinceEpoch());
        QCOMPARE(BancoTeste::valor("select limite from pedido where id_pedido=5").toLongLong(),
                 m_agora.toSecsSinceEpoch());
        // With the counter's wait, the table's order is due that many minutes later.
        QVERIFY(atualizaPedidoMesa(5, 7, 1, "maria", 20));
        QCOMPARE(BancoTeste::valor("select limite from pedido where id_pedido=5").toLongLong(),
                 m_agora.toSecsSinceEpoch() + 20 * 60);

        // A failed read leaves the caller's model as it was.
        QVERIFY(BancoTeste::exec("rename table pedido to pedido_fora"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^lerPedidosMesa error"));
        lerPedidosMesa(3, &m);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^atualizaPedidoMesa error"));
        const bool ok = atualizaPedidoMesa(5, 7, 1, "maria");
        // The table is renamed back before any assertion, so a failed comparison cannot leave it
        // missing.
        QVERIFY(BancoTeste::exec("rename table pedido_fora to pedido"));
        QCOMPARE(m.rowCount(), 1);
        QVERIFY(!ok);
    }

    void selecaoFicaNumaColuna()
    {
        QStandardItemModel m(4, 3);
        QTableView v;
        v.setModel(&m);
        v.setSelectionMode(QAbstractItemView::ExtendedSelection);
        // A drag from (0, 1) to (2, 2).
        v.selectionModel()->select(QItemSelection(m.index(0, 1), m.index(2, 2)), QItemSelectionModel::Select);
        // After the call only the first selected column stays, one cell per row.
        linhasSelecionadas(&v);
        const QModelIndexList sel = v.selectionModel()->selectedIndexes();
        QCOMPARE(sel.size(), 3);
        QSet<int> linhas;
        for (const QModelIndex &i : sel) {
            QCOMPARE(i.column(), 1);
            linhas << i.row();
        }
        QCOMPARE(linhas, (QSet<int>{0, 1, 2}));
    }
};

QTEST_MAIN(TstLinhasPedido)
#include "tst_linhaspedido.moc"
