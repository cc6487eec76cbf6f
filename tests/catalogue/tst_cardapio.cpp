/*
 * Tests the catalogue hub window, Cardapio, against a real database that init builds fresh for
 * every test and cleanup destroys, so each test starts from the shared catalogue script plus the
 * rows init adds. The tests drive the window only through its named widgets and the helpers from
 * apoiocatalogo.h: escolher picks combo entries as a user would, selecionarCelulas selects cells,
 * clicar presses buttons, and Respostas answers message boxes, keypads and file dialogs from
 * queues while recording their titles and texts. Failures are forced with falharEm on one table
 * event and row condition, or with OutraEstacao holding a row lock on a second connection. After a
 * failure the last auditoria row is checked for the name of the slot that failed.
 */
#include "catalogue/janelas/cardapio.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "loyalty/janelas/instalar.h"
#include "platform/cliente.h"
#include "stock/janelas/instalar.h"
#include "tables/janelas/instalar.h"
#include "support/outraestacao.h"
#include "apoiocatalogo.h"
#include "support/sessaoteste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QSqlQueryModel>

// The catalogue hub against the real schema: its catalogue queries, the lists and filters,
// putting prices on sale and taking them off, deleting prices, loading an entry and the
// windows it opens.
class TstCardapio : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    // Reads column 1 of the model behind tableView_menu, so it sees only the rows that model
    // exposes; the section and filter combos change this list, which is how filtrosESecao and
    // porNaSecao see rows being hidden.
    static QStringList codigosListados(Cardapio &c)
    {
        QStringList r;
        const QAbstractItemModel *m = filho<QTableView>(&c, "tableView_menu")->model();
        for (int i = 0; i < m->rowCount(); ++i)
            r << m->index(i, 1).data().toString();
        return r;
    }
    // Reads modelCardapio directly, giving the codes in the order the catalogue query returned
    // them, without anything the view layer hides.
    static QStringList codigosDoModelo(Cardapio &c)
    {
        QStringList r;
        for (int i = 0; i < c.modelCardapio->rowCount(); ++i)
            r << c.modelCardapio->index(i, 1).data().toString();
        return r;
    }
    // The view row of tableView_itens whose column 0 holds that price id; -1 once the price is
    // gone from the list, which apagarPrecos relies on.
    static int linhaPreco(Cardapio &c, int idPreco)
    {
        return linhaCom(filho<QTableView>(&c, "tableView_itens")->model(), 0, QString::number(idPreco));
    }
    // The panel shows prices and stock quantities as button captions, so the tests read them back
    // through this.
    static QString texto(Cardapio &c, const char *botao) { return filho<QPushButton>(&c, botao)->text(); }

private slots:
    // The hub opens the windows of the subsystems above it through their hooks.
    void initTestCase()
    {
        // Installed once for the whole run; without these hooks the hub's buttons could not open
        // the loyalty, tables and stock windows that janelasDoCardapio and janelasDoEstoque check
        // by class name.
        instalarFidelidade();
        instalarMesas();
        instalarEstoque();
    }
    void init()
    {
        // an administrator's changes: the services check the role
        alterarSessao([&](Sessao &s) { s.tipo = 1; });
        // Every count in the tests adds the script's rows to the ones inserted below: semSecao
        // expects 13 catalogue rows, the script's eight plus these five.
        QVERIFY(criarCatalogo(m_banco));
        // Sizes G and GG, codes that sort as text, a price with a stock row.
        QVERIFY(BancoTeste::exec("insert into tamanho (id_tamanho, tamanho) values (6,'G'),(7,'GG')"));
        QVERIFY(BancoTeste::exec("insert into item (id_item, id_tipo, item_nome, item_descricao) values "
                                 "(8,1,'Napolitana','x'),(9,1,'Atum','y')"));
        // The codes are chosen so text order differs from number order: as numbers they would run
        // 9, 10, 12, 112, 120, but lercardapio_data expects 10, 112, 12, 120, 9.
        QVERIFY(
            BancoTeste::exec("insert into preco (id_preco, id_item, id_tamanho, id, preco) values "
                             "(11,8,6,'10',30),(12,8,7,'9',35),(13,9,6,'112',20),(14,9,7,'120',22),(15,9,1,'12',25)"));
        // All five go into section 1, the section the tests reach by choosing Pizzas.
        QVERIFY(BancoTeste::exec("insert into cardapio (id_cardapio, id_menu, id_preco) values "
                                 "(11,1,11),(12,1,12),(13,1,13),(14,1,14),(15,1,15)"));
        // Only price 11 gets a stock row; colunasDoCardapio uses price 12 (code 9) as the price
        // without one.
        QVERIFY(BancoTeste::exec("insert into estoque (id_preco, quant) values (11,1)"));
        // Auditing is on so failing tests can read the last auditoria row; establishment type 0 is
        // the default that lojaDeConfeccao changes to 1.
        configuracoes().auditoriaLigada = true;
        configuracoes().tipoEstabelecimento = 0;
        Plataforma::cliente().idLoja = 0;
    }
    // The settings are globals that outlive the window, so they are put back here; otherwise
    // lojaDeConfeccao's type 1 or the auditing flag would leak into the next test.
    void cleanup()
    {
        configuracoes().auditoriaLigada = false;
        configuracoes().tipoEstabelecimento = 0;
        m_banco.destruir();
    }

    // --- Catalogue queries -------------------------------------------------------

    void lercardapio_data()
    {
        // Each row sets the three filter fields by hand and lists the codes modelCardapio must
        // hold afterwards, in query order.
        QTest::addColumn<QString>("busca");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("tamanho");
        QTest::addColumn<QStringList>("codigos");
        // clang-format off
        QTest::newRow("sem filtros, codigos como texto") << "" << "" << ""
            << QStringList{"10", "112", "12", "120", "9", "P01", "P02", "P03", "P03", "P03", "P05", "P06"};
        // The size filter matches part of the size name: G also lists the GG codes 120 and 9.
        QTest::newRow("G tambem lista GG") << "" << "" << "G"
            << QStringList{"10", "112", "12", "120", "9", "P01", "P03", "P05", "P06"};
        QTest::newRow("GG") << "" << "" << "GG" << QStringList{"120", "9"};
        // A search matches codes containing the text anywhere: 12 finds 112, 12 and 120 but not 10
        // or 9.
        QTest::newRow("12 em codigos") << "12" << "" << "" << QStringList{"112", "12", "120"};
        // No code contains 0001, so P01 is found through its barcode.
        QTest::newRow("codigo de barras") << "0001" << "" << "" << QStringList{"P01"};
        // The name search ignores case: atum finds all three of Atum's codes.
        QTest::newRow("nome") << "atum" << "" << "" << QStringList{"112", "12", "120"};
        // The type filter matches part of the name, izz within a type name, while Pequena names a
        // size.
        QTest::newRow("categoria por parte") << "" << "izz" << "Pequena" << QStringList{"P02", "P03"};
        // clang-format on
        // Typed characters stand for themselves: no code holds "P0%" or "1_".
        // clang-format off
        QTest::newRow("porcento não é curinga") << "P0%" << "" << "Peq" << QStringList{};
        // Were the characters wildcards, 1_ would match 10 and 12, and P0% with size Peq would
        // match P02 and P03; both lists must stay empty.
        QTest::newRow("sublinhado não é curinga") << "1_" << "" << "" << QStringList{};
        // clang-format on
    }
    void lercardapio()
    {
        QFETCH(QString, busca);
        QFETCH(QString, tipo);
        QFETCH(QString, tamanho);
        QFETCH(QStringList, codigos);
        Cardapio c(nullptr);
        // Choosing the section reads the catalogue once; the filter fields set next only take
        // effect on the explicit lercardapio call.
        escolher(&c, "comboBox_menu", "Pizzas");
        c.filtroCardapio = busca;
        c.filtroTipo = tipo;
        c.filtroTamanho = tamanho;
        c.lercardapio();
        QCOMPARE(codigosDoModelo(c), codigos);
        // The last three, hidden: column 21 as a number, the item's and the price's edicao.
        QCOMPARE(c.modelCardapio->columnCount(), 30);
    }

    void colunasDoCardapio()
    {
        // Sets the vlandesto price, its flag and the promotion quantity so the columns below can
        // be read back with known values.
        QVERIFY(BancoTeste::exec(
            "update preco set preco_vlandesto=1234.5, flag_vlandesto=1, quantpromo=4 where id_preco=11"));
        Cardapio c(nullptr);
        escolher(&c, "comboBox_menu", "Pizzas");
        const int r = linhaCom(c.modelCardapio, 1, "10");
        auto col = [&](int i) { return c.modelCardapio->index(r, i).data(); };
        QCOMPARE(col(0).toInt(), 11);
        QCOMPARE(col(2).toString(), QStringLiteral("Napolitana"));
        QCOMPARE(col(4).toString(), QStringLiteral("G"));
        QCOMPARE(col(7).toInt(), 11);
        QCOMPARE(col(9).toInt(), 8);
        // Column 21 shows the vlandesto price with a thousands separator and two decimals: 1234.5
        // becomes 1,234.50, while column 27 keeps 1234.5 as a number.
        QCOMPARE(col(21).toString(), QStringLiteral("1,234.50"));
        QCOMPARE(col(22).toInt(), 1);
        QCOMPARE(col(26).toInt(), 4);
        // The headers are checked by text because the panel and other code find these columns by
        // position.
        QCOMPARE(c.modelCardapio->headerData(21, Qt::Horizontal).toString(), QString::fromUtf8("Preço VLande"));
        QCOMPARE(c.modelCardapio->headerData(24, Qt::Horizontal).toString(), QString::fromUtf8("Qtde Ótima"));
        // A price without a stock row lists with empty stock columns.
        const int semEstoque = linhaCom(c.modelCardapio, 1, "9");
        // The stock columns come from a row that may be missing, so a price without stock still
        // lists, with nulls there.
        QVERIFY(c.modelCardapio->index(semEstoque, 14).data().isNull());
        auto *v = filho<QTableView>(&c, "tableView_menu");
        // These columns stay in the model for the code but are hidden from the user; column 15
        // must stay visible.
        for (int hidden : {0, 6, 7, 8, 9, 14, 16, 20, 27})
            QVERIFY(v->isColumnHidden(hidden));
        QCOMPARE(col(27).toDouble(), 1234.5);
        QVERIFY(!v->isColumnHidden(15));
    }

    void checaItemEAtualizaPreco()
    {
        Cardapio c(nullptr);
        QVERIFY(c.checaItem(1, 1));
        QVERIFY(!c.checaItem(1, 7));
        // preco_online is set first to show atualizaPreco leaves it alone: the result still ends
        // in 55.00.
        QVERIFY(BancoTeste::exec("update preco set preco_online=55 where id_preco=1"));
        QVERIFY(c.atualizaPreco(1, Dinheiro::reais(42.5), Dinheiro::reais(50), 1, Dinheiro::reais(44), 1));
        // concat_ws joins six columns with slashes so one comparison checks them all; 42.5 reads
        // back as 42.50 from the decimal column.
        QCOMPARE(BancoTeste::valor("select concat_ws('/',preco,promocao,promoligado,preco_vlandesto,flag_vlandesto,"
                                   "preco_online) from preco where id_preco=1")
                     .toString(),
                 QStringLiteral("42.50/50.00/1/44.00/1/55.00"));
        // An id with no price still returns true: an update that matches no row counts as success.
        QVERIFY(c.atualizaPreco(999, Dinheiro::reais(1), Dinheiro::reais(1), 0, Dinheiro::reais(1), 0));
    }

    void lerTipoTamanho()
    {
        Cardapio c(nullptr);
        auto *tipo = filho<QComboBox>(&c, "comboBox_tipo");
        auto *tipoPreco = filho<QComboBox>(&c, "comboBox_tipoitem_preco");
        auto *tamanho = filho<QComboBox>(&c, "comboBox_tamanho");
        auto *tamanhoItens = filho<QComboBox>(&c, "comboBox_tamanhoitem_itens");
        // The filter combos start with a placeholder entry and hold ids as data, while the price
        // and item-list combos hold names as data.
        QCOMPARE(tipo->itemText(0), QStringLiteral("Tipo"));
        QCOMPARE(tipo->itemData(0).toInt(), 0);
        QCOMPARE(tipoPreco->itemData(0).toString(), QString());
        // Types are listed by name, so Bebida comes first even though its id is 2.
        QCOMPARE(tipo->itemText(1), QStringLiteral("Bebida")); // by name
        QCOMPARE(tipo->itemData(1).toString(), QStringLiteral("2"));
        QCOMPARE(tipoPreco->itemData(1).toString(), QStringLiteral("Bebida"));
        QCOMPARE(tamanho->itemText(0), QStringLiteral("Tamanho"));
        QCOMPARE(tamanho->itemData(tamanho->findText("GG")).toString(), QStringLiteral("7"));
        QCOMPARE(tamanhoItens->itemData(tamanhoItens->findText("GG")).toString(), QStringLiteral("GG"));
        // Eight entries: the placeholder plus seven sizes.
        QCOMPARE(tamanho->count(), 8);

        // Adding a type and deleting size GG before a second read shows the combos are refilled:
        // sizes go from 8 to 7, so the old entries are cleared rather than appended to.
        QVERIFY(BancoTeste::exec("insert into tipo (tipo) values ('Doces')"));
        QVERIFY(BancoTeste::exec("delete from tamanho where id_tamanho=7"));
        c.lerTipoTamanho(tipoPreco, filho<QComboBox>(&c, "comboBox_tipoitem_itens"), tipo, tamanho, tamanhoItens,
                         filho<QComboBox>(&c, "comboBox_tamanhoitem_preco"));
        QCOMPARE(tipo->count(), 5);
        QCOMPARE(tipoPreco->count(), 5);
        QCOMPARE(tamanho->count(), 7);
        QCOMPARE(tamanhoItens->findText("GG"), -1);
    }

    void sugereCodigo()
    {
        Cardapio c(nullptr);
        // Highest item 9: 10 and 11 are taken, and a stored "012" takes 12 (compared as numbers).
        QVERIFY(BancoTeste::exec("update preco set id='012' where id_preco=15"));
        QVERIFY(BancoTeste::exec("insert into preco (id_item, id_tamanho, id) values (9, 2, '11')"));
        // Codes compare as numbers: with 10, 11 and 012 taken the next free number is 13.
        QCOMPARE(c.sugereCodigo(), 13);
        // Every number up to the highest item + 21 taken: none.
        for (int n = 13; n <= 30; ++n)
            QVERIFY(BancoTeste::exec(
                QStringLiteral("insert into preco (id_item, id_tamanho, id) values (9, 2, '%1')").arg(n)));
        QCOMPARE(c.sugereCodigo(), 0);
        QVERIFY(BancoTeste::exec("delete from preco where id='30'"));
        // Freeing 30 makes it the answer, so the highest item + 21 is itself a candidate.
        QCOMPARE(c.sugereCodigo(), 30);
        // No items: 1 first ("P01" is not the number 1, "01" is).
        QVERIFY(BancoTeste::exec("delete from item"));
        QCOMPARE(c.sugereCodigo(), 1);
        QVERIFY(BancoTeste::exec("insert into preco (id_item, id_tamanho, id) values (9, 2, '01')"));
        QCOMPARE(c.sugereCodigo(), 2);
    }

    // --- Lists and filters ----------------------------------------------------

    void filtrosESecao()
    {
        Cardapio c(nullptr);
        escolher(&c, "comboBox_menu", "Pizzas");
        // Size GG leaves only codes 120 and 9 in the section.
        escolher(&c, "comboBox_tamanhoitem_itens", "GG");
        QCOMPARE(codigosListados(c).size(), 2);
        // The type filter combines with the size filter: no Bebida among those two, so nothing is
        // listed.
        escolher(&c, "comboBox_tipoitem_itens", "Bebida");
        QCOMPARE(codigosListados(c).size(), 0);
        // Changing the section clears both filters.
        escolher(&c, "comboBox_menu", "Bebidas");
        QCOMPARE(codigosListados(c), QStringList{"B01"});
        QCOMPARE(filho<QComboBox>(&c, "comboBox_tipoitem_itens")->currentIndex(), 0);
        QCOMPARE(filho<QComboBox>(&c, "comboBox_tamanhoitem_itens")->currentIndex(), 0);
        // The price list's own filters.
        escolher(&c, "comboBox_tamanhoitem_preco", "GG");
        QCOMPARE(filho<QTableView>(&c, "tableView_itens")->model()->rowCount(), 2);
    }

    void buscaSoQuandoOTextoMuda()
    {
        Cardapio c(nullptr);
        escolher(&c, "comboBox_menu", "Pizzas");
        filho<QLineEdit>(&c, "lineEdit_procurar")->setText("Atum");
        // The Questions counter of the session counts statements on this connection, so
        // differences show how many queries SearchItem sent.
        qint64 antes = perguntasDaSessao();
        c.SearchItem();
        QCOMPARE(perguntasDaSessao() - antes, 2); // the price list, and this reading
        QCOMPARE(filho<QTableView>(&c, "tableView_itens")->model()->rowCount(), 3);
        filho<QLineEdit>(&c, "lineEdit_filtrar_cardapio")->setText("napol");
        antes = perguntasDaSessao();
        c.SearchItem();
        // A changed catalogue filter text also costs one query plus the reading, and leaves
        // Napolitana's two codes.
        QCOMPARE(perguntasDaSessao() - antes, 2);
        QCOMPARE(codigosListados(c), (QStringList{"10", "9"}));
        antes = perguntasDaSessao();
        c.SearchItem();
        c.SearchItem();
        // With neither text changed, two calls send nothing: the difference of 1 is the reading
        // itself.
        QCOMPARE(perguntasDaSessao() - antes, 1);
    }

    // --- Putting prices on sale and taking them off --------------------------------

    void semSecao()
    {
        // Deleting the sections leaves the catalogue rows in place, which the count of 13 below
        // confirms.
        QVERIFY(BancoTeste::exec("delete from menu"));
        Respostas r;
        Cardapio c(nullptr);
        selecionarCelulas(filho<QTableView>(&c, "tableView_itens"), {{0, 1}});
        clicar(c, "pushButton_inserircardapio");
        clicar(c, "pushButton_apagar");
        QCOMPARE(r.textos(), (QStringList{"Favor selecionar um menu!", "Favor selecionar um menu!"}));
        // Both buttons refuse with the same message and nothing is inserted or deleted.
        QCOMPARE(contar("select count(*) from cardapio"), 13);
    }

    void porNaSecao()
    {
        Respostas r;
        Cardapio c(nullptr);
        // Bebidas is section 2, which the counts below query as id_menu=2.
        escolher(&c, "comboBox_menu", "Bebidas");
        auto *v = filho<QTableView>(&c, "tableView_itens");
        // With nothing selected the button only warns.
        clicar(c, "pushButton_inserircardapio");
        QCOMPARE(r.textos().last(), QStringLiteral("Favor Selecionar os Itens!"));

        // Two cells of one price, a price already there and one whose code is there (B01 is
        // price 4; P03 in Bebidas is added first through price 3).
        QVERIFY(BancoTeste::exec("insert into cardapio (id_menu, id_preco) values (2, 3)"));
        // Two cells of price 7 add it once; price 4 is already in the section as B01; price 9 is
        // skipped because its code is already there through price 3; price 8 is new.
        selecionarCelulas(v,
                          {{linhaPreco(c, 7), 1},
                           {linhaPreco(c, 7), 2},
                           {linhaPreco(c, 4), 1},
                           {linhaPreco(c, 9), 1},
                           {linhaPreco(c, 8), 3}});
        clicar(c, "pushButton_inserircardapio");
        QCOMPARE(r.textos().last(), QStringLiteral("Itens gravados com sucesso!"));
        QCOMPARE(contar("select count(*) from cardapio where id_menu=2 and id_preco=7"), 1);
        QCOMPARE(contar("select count(*) from cardapio where id_menu=2 and id_preco=8"), 1);
        QCOMPARE(contar("select count(*) from cardapio where id_menu=2 and id_preco in (4,9)"), 1);
        // Four rows: price 3 added above, B01, and prices 7 and 8.
        QCOMPARE(contar("select count(*) from cardapio where id_menu=2"), 4);

        // Rows hidden by the catalogue filters are still in the section.
        escolher(&c, "comboBox_tipoitem_itens", "Pizza");
        QCOMPARE(codigosListados(c), QStringList{"P03"});
        selecionarCelulas(v, {{linhaPreco(c, 4), 1}, {linhaPreco(c, 7), 1}});
        clicar(c, "pushButton_inserircardapio");
        QCOMPARE(r.titulos().last(), QString::fromUtf8("Gravação"));
        QCOMPARE(r.textos().last(), QString::fromUtf8("Os dados selecionados já estavam no Cardápio!"));
        QCOMPARE(contar("select count(*) from cardapio where id_menu=2"), 4);
    }

    void porNaSecaoFalhaNoMeio()
    {
        Respostas r;
        // The forced failure hits only the insert of price 8.
        QVERIFY(falharEm("cardapio", "before insert", "new.id_preco=8"));
        Cardapio c(nullptr);
        escolher(&c, "comboBox_menu", "Bebidas");
        auto *v = filho<QTableView>(&c, "tableView_itens");
        // Queued in selection order: 7, then 8 fails, 1 is dropped.
        selecionarCelulas(v, {{linhaPreco(c, 7), 1}, {linhaPreco(c, 8), 1}, {linhaPreco(c, 1), 1}});
        clicar(c, "pushButton_inserircardapio");
        QCOMPARE(r.titulos().last(), QString::fromUtf8("Erro de Gravação"));
        // Price 7, inserted before the failure, stays; price 1, queued after it, is never
        // inserted.
        QCOMPARE(contar("select count(*) from cardapio where id_menu=2 and id_preco=7"), 1);
        QCOMPARE(contar("select count(*) from cardapio where id_menu=2 and id_preco in (1,8)"), 0);
        // The audit row names the slot that failed, followed by its message.
        QVERIFY(BancoTeste::valor("select descricao from auditoria order by id_auditoria desc limit 1")
                    .toString()
                    .startsWith("Cardapio::on_pushButton_inserircardapio_clicked:"));
        QVERIFY(codigosListados(c).contains("I01"));
    }

    void tirarDaSecao()
    {
        Respostas r;
        // The forced failure hits only the deletion of catalogue row 2.
        QVERIFY(falharEm("cardapio", "before delete", "old.id_cardapio=2"));
        Cardapio c(nullptr);
        escolher(&c, "comboBox_menu", "Pizzas");
        auto *v = filho<QTableView>(&c, "tableView_menu");
        auto linha = [&](int id) { return linhaCom(v->model(), 0, QString::number(id)); };
        // Column 0 of tableView_menu holds id_cardapio, so linha finds a catalogue row by its id.
        selecionarCelulas(v, {{linha(1), 1}, {linha(2), 1}});
        // Answering No to the confirmation deletes nothing.
        r.responder(QString::fromUtf8("Não"));
        clicar(c, "pushButton_apagar");
        QCOMPARE(contar("select count(*) from cardapio where id_cardapio in (1,2)"), 2);
        r.responder("Sim");
        clicar(c, "pushButton_apagar");
        QCOMPARE(r.textos().last(), QStringLiteral("Erro para apagar itens!"));
        // Row 1 is not left deleted when row 2 fails, unlike price 7 in porNaSecaoFalhaNoMeio.
        QCOMPARE(contar("select count(*) from cardapio where id_cardapio in (1,2)"), 2);
        QVERIFY(BancoTeste::valor("select descricao from auditoria order by id_auditoria desc limit 1")
                    .toString()
                    .startsWith("Cardapio::on_pushButton_apagar_clicked:"));

        // Cells from two different columns still select two rows, 1 and init's row 11.
        selecionarCelulas(v, {{linha(1), 1}, {linha(11), 2}});
        r.responder("Sim");
        clicar(c, "pushButton_apagar");
        QCOMPARE(r.textos().last(), QStringLiteral("Itens apagados!"));
        QCOMPARE(contar("select count(*) from cardapio where id_cardapio in (1,11)"), 0);
        // The prices stay.
        QCOMPARE(contar("select count(*) from preco where id_preco in (1,11)"), 2);
    }

    void apagarPrecos()
    {
        Respostas r;
        // A stock row for price 1, beside init's for price 11, shows that deleting a price also
        // removes its stock.
        QVERIFY(BancoTeste::exec("insert into estoque (id_preco, quant) values (1, 3)"));
        Cardapio c(nullptr);
        auto *v = filho<QTableView>(&c, "tableView_itens");
        selecionarCelulas(v, {{linhaPreco(c, 1), 1}, {linhaPreco(c, 11), 1}});
        r.responder("Sim");
        clicar(c, "pushButton_apagarpreco");
        QCOMPARE(r.textos().last(), QString::fromUtf8("Preço apagado com sucesso!"));
        QCOMPARE(contar("select count(*) from preco where id_preco in (1,11)"), 0);
        QCOMPARE(contar("select count(*) from estoque where id_preco in (1,11)"), 0);
        // The price list is read again after the deletion, so price 1 is no longer listed.
        QCOMPARE(linhaPreco(c, 1), -1);
    }

    void apagarPrecoTravadoPorOutraEstacao()
    {
        Respostas r;
        QVERIFY(BancoTeste::exec("insert into estoque (id_preco, quant) values (1, 3)"));
        Cardapio c(nullptr);
        auto *v = filho<QTableView>(&c, "tableView_itens");
        // A short lock wait makes the blocked deletion give up while the other connection still
        // holds its row.
        QVERIFY(QSqlQuery().exec("set session innodb_lock_wait_timeout=1"));
        OutraEstacao outra(m_banco.config());
        // The other connection holds price 2's row with an uncommitted update, so deleting price 2
        // has to wait.
        QVERIFY(outra.segurar({"update preco set preco=preco+1 where id_preco=2"}, 2000));
        selecionarCelulas(v, {{linhaPreco(c, 1), 1}, {linhaPreco(c, 2), 1}});
        r.responder("Sim");
        clicar(c, "pushButton_apagarpreco");
        // The database's own message is shown, under the title error::.
        QCOMPARE(r.titulos().last(), QStringLiteral("error::"));
        QVERIFY(r.textos().last().contains("Lock wait timeout"));
        QVERIFY(outra.terminar());
        // Price 1 and its stock survive even though price 1 comes first, so its deletion is not
        // kept when price 2 fails.
        QCOMPARE(contar("select count(*) from preco where id_preco in (1,2)"), 2);
        QCOMPARE(contar("select count(*) from estoque where id_preco=1"), 1);
        // The audit row names Preco's slot, not the hub's.
        QVERIFY(BancoTeste::valor("select descricao from auditoria order by id_auditoria desc limit 1")
                    .toString()
                    .startsWith("Preco::on_pushButton_apagar_clicked:"));
    }

    // --- The panel -------------------------------------------------------------

    void cliqueCarregaAEntrada()
    {
        // diasemana 5 is 1 + 4: the bits for checkBox_seg and checkBox_qua, while checkBox_ter's
        // bit 2 stays clear.
        QVERIFY(BancoTeste::exec("update preco set preco_vlandesto=1234.5, flag_vlandesto=1, preco_online=33, "
                                 "promocao=40, promoligado=1, quantpromo=3, vendafrac=0, variavel=1, diasemana=5, "
                                 "cbarraspreco='789' where id_preco=11"));
        // Fills the stock fields of price 11's only stock row, the one init inserted with quant 1.
        QVERIFY(BancoTeste::exec("update estoque set qmin=2, qopt=9, controle=1 where id_preco=11 and quant=1"));
        Cardapio c(nullptr);
        escolher(&c, "comboBox_menu", "Pizzas");
        clicarEntrada(&c, 11);
        QCOMPARE(c.idCardapio, 11);
        QCOMPARE(c.idPrecoEntrada, 11);
        QCOMPARE(c.idItem, 8);
        QVERIFY(c.idEstoque != 0);
        // Read as the number shown, not 0.
        QCOMPARE(c.precoVlandesto, Dinheiro::centavos(123450));
        // The vlandesto caption has no space after R$, unlike the other price captions.
        QCOMPARE(texto(c, "pushButton_vlandesto"), QStringLiteral("R$1234.50"));
        QVERIFY(filho<QCheckBox>(&c, "checkBox_vlandesto")->isChecked());
        QCOMPARE(filho<QLineEdit>(&c, "lineEdit_nome")->text(), QStringLiteral("Napolitana"));
        QCOMPARE(filho<QLineEdit>(&c, "lineEdit_id")->text(), QStringLiteral("10"));
        // A loaded entry locks its code and the code suggestion.
        QVERIFY(!filho<QLineEdit>(&c, "lineEdit_id")->isEnabled());
        QVERIFY(!filho<QPushButton>(&c, "pushButton_sugestao")->isEnabled());
        QVERIFY(filho<QCheckBox>(&c, "checkBox_fracionado")->isChecked());
        QVERIFY(filho<QCheckBox>(&c, "checkBox_precovariavel")->isChecked());
        QCOMPARE(filho<QLineEdit>(&c, "lineEdit_cbarras")->text(), QStringLiteral("789"));
        QCOMPARE(filho<QComboBox>(&c, "comboBox_tipo")->currentText(), QStringLiteral("Pizza"));
        QCOMPARE(filho<QComboBox>(&c, "comboBox_tamanho")->currentText(), QStringLiteral("G"));
        QCOMPARE(c.idTamanho, 6);
        QCOMPARE(texto(c, "pushButton_alterarpreco"), QStringLiteral("R$ 30.00"));
        QCOMPARE(texto(c, "pushButton_alterarprecoonline"), QStringLiteral("R$ 33.00"));
        QCOMPARE(texto(c, "pushButton_promocao"), QStringLiteral("R$ 40.00"));
        QVERIFY(!filho<QPushButton>(&c, "pushButton_promocao")->isEnabled());
        QVERIFY(filho<QCheckBox>(&c, "checkBox_promocao")->isChecked());
        QCOMPARE(filho<QSpinBox>(&c, "spinBox_qdepromo")->value(), 3);
        QVERIFY(filho<QCheckBox>(&c, "checkBox_controle")->isChecked());
        QCOMPARE(texto(c, "pushButton_qtmin"), QString::fromUtf8("Mínima:2"));
        QCOMPARE(texto(c, "pushButton_qtotima"), QString::fromUtf8("Ótima:9"));
        QVERIFY(filho<QCheckBox>(&c, "checkBox_seg")->isChecked());
        QVERIFY(filho<QCheckBox>(&c, "checkBox_qua")->isChecked());
        QVERIFY(!filho<QCheckBox>(&c, "checkBox_ter")->isChecked());
        QCOMPARE(c.diaSemana, 5);
        // The caption reads Atualizar while an entry is loaded and goes back to Novo after Limpar.
        QCOMPARE(texto(c, "pushButton_novo"), QStringLiteral("Atualizar"));

        // An entry sold on no weekday leaves the boxes as they were.
        QVERIFY(BancoTeste::exec("update preco set diasemana=0 where id_preco=12"));
        // FiltrarCardapio reads the list again so the changed weekdays of price 12 are seen.
        c.FiltrarCardapio();
        clicarEntrada(&c, 12);
        // Monday is still checked from entry 11: a zero diasemana leaves the boxes untouched while
        // diaSemana becomes 0.
        QVERIFY(filho<QCheckBox>(&c, "checkBox_seg")->isChecked());
        QCOMPARE(c.diaSemana, 0);

        // "Limpar" empties the panel and forgets the entry.
        clicar(c, "pushButton_limpar");
        QCOMPARE(c.idCardapio, 0);
        QCOMPARE(c.idPrecoEntrada, 0);
        QCOMPARE(c.diaSemana, 0);
        QVERIFY(!filho<QCheckBox>(&c, "checkBox_seg")->isChecked());
        QCOMPARE(texto(c, "pushButton_alterarpreco"), QString());
        QCOMPARE(texto(c, "pushButton_novo"), QStringLiteral("Novo"));
        QVERIFY(!filho<QPushButton>(&c, "pushButton_alterarprecoonline")->isEnabled());
        QVERIFY(filho<QLineEdit>(&c, "lineEdit_id")->isEnabled());
        // "Todos" sets the seven days.
        filho<QCheckBox>(&c, "checkBox_todos")->click();
        // 127 sets the seven low bits, one per day.
        QCOMPARE(c.diaSemana, 127);
    }

    void copiar()
    {
        Respostas r;
        Cardapio c(nullptr);
        // Without a loaded entry the copy only warns.
        clicar(c, "pushButton_copiar");
        QCOMPARE(r.textos().last(), QStringLiteral("Selecione item!!!"));
        escolher(&c, "comboBox_menu", "Pizzas");
        clicarEntrada(&c, 11);
        clicar(c, "pushButton_copiar");
        // Copying keeps the name locked, unlocks the code while keeping its text, clears the size
        // and sets the caption back to Novo.
        QVERIFY(c.copiar);
        QVERIFY(!filho<QLineEdit>(&c, "lineEdit_nome")->isEnabled());
        QVERIFY(filho<QLineEdit>(&c, "lineEdit_id")->isEnabled());
        QCOMPARE(c.idTamanho, 0);
        QCOMPARE(texto(c, "pushButton_novo"), QStringLiteral("Novo"));
        QCOMPARE(filho<QLineEdit>(&c, "lineEdit_id")->text(), QStringLiteral("10"));
    }

    void lojaDeConfeccao()
    {
        // Establishment type 1 renames the window and disables the fraction and weekday boxes;
        // after a copy the code and price stay locked, unlike copiar with type 0.
        configuracoes().tipoEstabelecimento = 1;
        Cardapio c(nullptr);
        QCOMPARE(c.windowTitle(), QString::fromUtf8("Montar Catálogo"));
        QVERIFY(!filho<QCheckBox>(&c, "checkBox_fracionado")->isEnabled());
        QVERIFY(!filho<QCheckBox>(&c, "checkBox_dom")->isEnabled());
        escolher(&c, "comboBox_menu", "Pizzas");
        clicarEntrada(&c, 11);
        clicar(c, "pushButton_copiar");
        QVERIFY(!filho<QLineEdit>(&c, "lineEdit_id")->isEnabled());
        QVERIFY(!filho<QPushButton>(&c, "pushButton_alterarpreco")->isEnabled());
    }

    // --- Windows opened from the hub -----------------------------------------------

    void janelasDoCardapio()
    {
        Respostas r;
        QStringList abertas;
        int secoesDaPromocao = -1;
        // The handler records each dialog's class and acts inside some as a user would: adding a
        // section while Menu is open, a type while Produto is open, and counting Promocao's
        // sections; it returns false for each.
        r.setTratador([&](QWidget *w) -> bool {
            abertas << QString::fromLatin1(w->metaObject()->className());
            if (abertas.last() == "Menu")
                BancoTeste::exec("insert into menu (itemmenu, tipomenu) values ('Acai', 1)");
            if (abertas.last() == "Produto")
                BancoTeste::exec("insert into tipo (tipo) values ('Doces')");
            if (abertas.last() == "Promocao")
                secoesDaPromocao = filho<QComboBox>(w, "comboBox_menu")->count();
            return false;
        });
        Cardapio c(nullptr);
        clicar(c, "pushButton_cadastrarproduto");
        QCOMPARE(r.titulos().first(), QStringLiteral("Produtos"));
        // After Produto closes the hub reads its types again, so Doces is there.
        QVERIFY(filho<QComboBox>(&c, "comboBox_tipo")->findText("Doces") > 0);
        clicar(c, "pushButton_cadastrarpreco");
        clicar(c, "pushButton_cadastrarmenu");
        clicar(c, "pushButton_configimpressao");
        clicar(c, "pushButton_promocoes");
        clicar(c, "pushButton_defMesas");
        QCOMPARE(abertas, (QStringList{"Produto", "Preco", "Menu", "ConfigPrt", "Promocao", "ConfigMesas"}));
        // Promocao opens with its five sections already in its combo.
        QCOMPARE(secoesDaPromocao, 5); // opened ready: its sections listed
        // The section list is read again and the first section chosen.
        auto *menu = filho<QComboBox>(&c, "comboBox_menu");
        // After Menu closes the sections are read again and the first, Acai, is chosen, which also
        // sets idMenu.
        QCOMPARE(menu->itemText(0), QStringLiteral("Acai"));
        QCOMPARE(menu->currentIndex(), 0);
        QCOMPARE(c.idMenu, BancoTeste::valor("select id_menu from menu where itemmenu='Acai'").toInt());

        clicar(c, "pushButton_vorlandestino");
        // Without a vorlandestino configuration the button only warns.
        QCOMPARE(r.textos().last(), QString::fromUtf8("Vorlandestino não está configurado!"));
    }

    void janelasDoEstoque()
    {
        Respostas r;
        QStringList abertas;
        r.setTratador([&](QWidget *w) -> bool {
            abertas << QString::fromLatin1(w->metaObject()->className());
            return false;
        });
        Cardapio c(nullptr);
        clicar(c, "pushButton_ingredientes");
        clicar(c, "pushButton_relacionamento");
        clicar(c, "pushButton_controlados");
        // The stock buttons open these three windows, in the order clicked.
        QCOMPARE(abertas, (QStringList{"Consumivel", "RelacionarItensConsumo", "Controlados"}));
    }
};

// Builds the application the widgets need and runs every private slot above, with init and cleanup
// around each test.
QTEST_MAIN(TstCardapio)
#include "tst_cardapio.moc"
