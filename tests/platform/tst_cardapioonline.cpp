// The online catalogue windows against the loopback platform and a real database: the
// mapping window (lists, matching, uploads, deletes, complement copies, new categories and
// sizes), its two dialogs, the id check, and the catalogue hub's buttons that open them.
#include "access/qjsontablemodel.h"
#include "catalogue/janelas/cardapio.h"
#include "core/globais.h"
#include "platform/cliente.h"
#include "platform/janelas/checkid.h"
#include "platform/janelas/editonline.h"
#include "platform/janelas/menuonline.h"
#include "platform/janelas/vdcardapio.h"
#include "support/bancoteste.h"
#include "support/falsaplataforma.h"
#include "support/respondedialogos.h"
#include "support/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QItemSelectionModel>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTextBrowser>
#include <QTimeEdit>
#include <QtTest>

namespace {

// Decodes a recorded request body. A body that is not a JSON object gives an empty object, so a
// missing request makes later `value()` checks fail instead of crashing.
QJsonObject corpo(const PedidoHttp &p)
{
    return QJsonDocument::fromJson(p.corpo).object();
}

// Builds a header whose titles equal the JSON keys, so columns 0, 1 and 2 are `id_menu`,
// `item_menu` and `mascara`.
QJsonTableModel::Header cabecalhoGrupos()
{
    QJsonTableModel::Header h;
    for (const char *k : {"id_menu", "item_menu", "mascara"})
        h.append({{"title", k}, {"index", k}});
    return h;
}

// Complement groups: A in slot 0, B in slot 1, C in slots 0 and 3.
const char *const GRUPOS = R"([{"id_menu":1000001,"item_menu":"A","mascara":1},
                               {"id_menu":6,"item_menu":"B","mascara":2},
                               {"id_menu":7,"item_menu":"C","mascara":9}])";
// Pizzas' mask 3 covers slots 0 and 1, which A, B and C occupy. Its id above a million checks that
// large ids survive.
const char *const MENUS = R"([{"id_menu":1000002,"item_menu":"Pizzas","mascara":3,"ativo":1},
                              {"id_menu":8,"item_menu":"Bebidas","mascara":0,"ativo":1}])";
// Calabresa, code 101, is the reference candidate: its mask 3 and info 7 are what uploads and
// copies take. The third item's empty code triggers the "Código PDV em branco!" checks.
const char *const ITENS = R"([{"id_precoitem":1000000,"id":"101","nome_item":"Calabresa","mask_cardapio":3,
                               "nome":"Grande","tipocardapio":"Pizzas","info_cardapio":7,"id_tamanho":4},
                              {"id_precoitem":41,"id":"102","nome_item":"Mussarela","mask_cardapio":0,
                               "nome":"Grande","tipocardapio":"Pizzas","info_cardapio":0},
                              {"id_precoitem":42,"id":"","nome_item":"Sem codigo","mask_cardapio":0,
                               "nome":"Grande","tipocardapio":"Pizzas","info_cardapio":0}])";

} // namespace

// Each test gets a freshly created database and a loopback platform answering store 17's catalogue
// paths with the JSON above. Windows talk to it over HTTP, and the tests check the recorded
// requests.
class TstCardapioOnline : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    FalsaPlataforma m_plataforma;

    static QTableView *tabela(QWidget &w, const char *nome) { return filho<QTableView>(&w, nome); }
    // Selects one cell per listed row. A row listed twice just selects the same cell again.
    static void selecionarLinhas(QTableView *t, const QList<int> &linhas, int coluna = 1)
    {
        t->clearSelection();
        for (int r : linhas)
            t->selectionModel()->select(t->model()->index(r, coluna), QItemSelectionModel::Select);
    }
    // Rows of the local list (through its proxy) holding these codes, in this order.
    static QList<int> linhasLocais(VdCardapio &w, const QStringList &codigos)
    {
        QList<int> r;
        QAbstractItemModel *m = tabela(w, "tableView_cardapio")->model();
        // Codes are looked up in column 1. A code listed twice yields its row twice, a code with
        // no row adds nothing, and "" finds rows whose code was blanked.
        for (const QString &c : codigos)
            for (int i = 0; i < m->rowCount(); ++i)
                if (m->index(i, 1).data().toString() == c)
                    r << i;
        return r;
    }
    static void escolher(QComboBox *c, const QString &texto)
    {
        c->setCurrentIndex(c->findText(texto));
        // `setCurrentIndex` alone does not emit `activated`, which the window reacts to as a user
        // choice. A text not found gives index -1.
        emit c->activated(c->currentIndex());
    }
    // The window opened, a local category and size chosen, the first menu section clicked.
    static void preparar(VdCardapio &w)
    {
        // Loads the platform's menus, groups, categories and sizes, and the local lists.
        w.lerCardapio(nullptr);
        escolher(filho<QComboBox>(&w, "comboBox_tipolocal"), "Pizzas");
        escolher(filho<QComboBox>(&w, "comboBox_tamlocal"), "Grande");
        QTableView *menu = tabela(w, "tableView_menu");
        selecionarLinhas(menu, {0});
        // The section is both selected and clicked, since the window reads the selection as well
        // as the clicked index.
        emit menu->clicked(menu->model()->index(0, 1));
    }
    // The requests the loopback platform recorded whose path starts with the prefix, in arrival
    // order.
    QList<PedidoHttp> pedidos(const char *prefixo) const { return m_plataforma.pedidos(prefixo); }

private slots:
    // The server is started once for the whole class; `init` only resets it.
    void initTestCase() { QVERIFY(m_plataforma.iniciar()); }
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        m_plataforma.reiniciar(1500);
        // Store id 17 is what every `/17` path below and the `insitem`, `editcompl` and
        // `instamanho` paths carry.
        Plataforma::cliente().idLoja = 17;
        m_plataforma.definirPadrao("/api/itens/menu/17", FalsaPlataforma::json(MENUS));
        m_plataforma.definirPadrao("/api/itens/complemento/17", FalsaPlataforma::json(GRUPOS));
        // The platform's categories include a "Tipos" entry, and one id sent as the string "5".
        m_plataforma.definirPadrao("/api/itens/lertipo/17",
                                   FalsaPlataforma::json(R"([{"tipocardapio":"Pizzas","id_tipocardapio":3},
                                                            {"tipocardapio":"Bebidas","id_tipocardapio":"5"},
                                                            {"tipocardapio":"Tipos","id_tipocardapio":9}])"));
        m_plataforma.definirPadrao(
            "/api/itens/lertamanho/17",
            FalsaPlataforma::json(R"([{"nome":"Grande","id_tamanho":4},{"nome":"lata","id_tamanho":2}])"));
        // A pattern without an id answers item lists for every section and filter.
        m_plataforma.definirPadrao("/api/itens/leritensmenu/", FalsaPlataforma::json(ITENS));
    }
    void cleanup() { m_banco.destruir(); }

    void adicionaisPermitidos_data()
    {
        QTest::addColumn<int>("mascara");
        QTest::addColumn<QString>("nomes");
        // Mask 3 covers slots 0 and 1, so A (slot 0), B (slot 1) and C (slots 0 and 3). Mask 8 is
        // slot 3, only C. Mask 16 is slot 4, which no group has.
        QTest::newRow("dois grupos") << 3 << "A, B, C";
        QTest::newRow("slot 1") << 2 << "B";
        QTest::newRow("slot 3") << 8 << "C";
        QTest::newRow("nenhum") << 0 << "";
        QTest::newRow("slot vazio") << 16 << "";
    }
    void adicionaisPermitidos()
    {
        QFETCH(int, mascara);
        QFETCH(QString, nomes);
        QJsonTableModel grupos(cabecalhoGrupos());
        grupos.setJson(QJsonDocument::fromJson(GRUPOS));
        VdCardapio w;
        QCOMPARE(w.adicionaisPermitidos(mascara, &grupos), nomes);
        // Two groups A and B in slots 0 and 1, in this order.
        QJsonTableModel dois(cabecalhoGrupos());
        // Groups without an `id_menu` still get their names, joined in model order.
        dois.setJson(QJsonDocument::fromJson(R"([{"item_menu":"A","mascara":1},{"item_menu":"B","mascara":2}])"));
        QCOMPARE(w.adicionaisPermitidos(3, &dois), QStringLiteral("A, B"));
    }

    void diasDaSemana_data()
    {
        QTest::addColumn<int>("local");
        QTest::addColumn<int>("plataforma");
        // Local bit 0 is Monday and bit 6 Sunday. The platform shifts each day one bit up and puts
        // Sunday at bit 0, so 65 (Monday + Sunday) becomes 2 + 1 = 3.
        QTest::newRow("seg e dom") << 65 << 3;
        QTest::newRow("dom") << 64 << 1;
        QTest::newRow("sab") << 32 << 64;
        QTest::newRow("seg") << 1 << 2;
        QTest::newRow("todos") << 127 << 127;
        QTest::newRow("nenhum") << 0 << 0;
    }
    void diasDaSemana()
    {
        QFETCH(int, local);
        QFETCH(int, plataforma);
        QCOMPARE(VdCardapio::diasPlataforma(local), plataforma);
    }

    void listasNaAbertura()
    {
        RespondeDialogos r;
        VdCardapio w;
        w.lerCardapio(nullptr);
        QCOMPARE(w.windowTitle(), QString::fromUtf8("Cardápio Vorlandestino"));
        QComboBox *tipos = filho<QComboBox>(&w, "comboBox_tipoonline");
        // Three platform categories plus one more entry, with "Tipos" first.
        QCOMPARE(tipos->count(), 4);
        QCOMPARE(tipos->itemText(0), QStringLiteral("Tipos"));
        QCOMPARE(filho<QComboBox>(&w, "comboBox_tipolocal")->itemText(0), QStringLiteral("Tipos"));
        QCOMPARE(filho<QComboBox>(&w, "comboBox_tamlocal")->count(), 3);
        QCOMPARE(tabela(w, "tableView_menu")->model()->rowCount(), 2);
        // The group table hides its id and two other columns, leaving name and mask-related
        // columns in view.
        for (int c : {0, 6, 7})
            QVERIFY(tabela(w, "tableView_opcionais")->isColumnHidden(c));
        // Before a section is clicked the items of section 0 are shown.
        QVERIFY(pedidos("/api/itens/leritensmenu/0//").size() >= 1);
        for (int c : {0, 1, 7, 8, 9, 10})
            QVERIFY(tabela(w, "tableView_vditens")->isColumnHidden(c));
        // The local list waits for a category and a size.
        QTableView *local = tabela(w, "tableView_cardapio");
        QCOMPARE(local->model()->rowCount(), 0);
        escolher(filho<QComboBox>(&w, "comboBox_tipolocal"), "Pizzas");
        QCOMPARE(local->model()->rowCount(), 0);
        escolher(filho<QComboBox>(&w, "comboBox_tamlocal"), "Grande");
        // Local Pizzas in size Grande holds three entries, with codes 101, 102 and 301.
        QCOMPARE(local->model()->rowCount(), 3);
        QCOMPARE(local->model()->headerData(6, Qt::Horizontal).toString(), QString::fromUtf8("Preço\n(R$)"));
        for (int c : {0, 7, 8, 9})
            QVERIFY(local->isColumnHidden(c));
        // A part of a code finds the entry, as a part of its name does.
        filho<QLineEdit>(&w, "lineEdit_filtro")->setText("10");
        filho<QPushButton>(&w, "pushButton_filtrar")->click();
        QCOMPARE(local->model()->rowCount(), 2);
        filho<QLineEdit>(&w, "lineEdit_filtro")->setText("Mussa");
        filho<QPushButton>(&w, "pushButton_filtrar")->click();
        QCOMPARE(local->model()->rowCount(), 1);
        // Opening and filtering show no message box.
        QCOMPARE(r.quantidade(), 0);
    }

    // Ids come from the JSON, so ids of a million and more reach the platform whole.
    void secaoEReferencia()
    {
        RespondeDialogos r;
        VdCardapio w;
        preparar(w);
        // Row 0 of the menu table is Pizzas, id 1000002, sent whole in the item request path.
        QCOMPARE(w.secaoSelecionada(), 1000002);
        QVERIFY(!pedidos("/api/itens/leritensmenu/1000002//").isEmpty());
        QCOMPARE(filho<QLabel>(&w, "label_Item")->text(), QStringLiteral("Pizzas"));
        QCOMPARE(filho<QLabel>(&w, "label_complMenu")->text(), QStringLiteral("A, B, C"));

        QTableView *itens = tabela(w, "tableView_vditens");
        // A double-click on an item row makes it the reference. Its mask 3 names A, B and C, and
        // the label turns green.
        emit itens->doubleClicked(itens->model()->index(0, 3));
        QCOMPARE(filho<QLabel>(&w, "label_referencia")->text(), QStringLiteral("Calabresa (Grande-Pizzas)"));
        QVERIFY(filho<QLabel>(&w, "label_referencia")->styleSheet().contains("green"));
        QCOMPARE(filho<QLabel>(&w, "label_complItem")->text(), QStringLiteral("A, B, C"));
        QCOMPARE(w.referencia(), 1000000);

        // A complement group keeps the menu's complements shown.
        QTableView *grupos = tabela(w, "tableView_opcionais");
        selecionarLinhas(grupos, {1});
        // Clicking group B makes its id 6 the section and clears the menu selection. The menu
        // complements label keeps the Pizzas values.
        emit grupos->clicked(grupos->model()->index(1, 1));
        QCOMPARE(w.secaoSelecionada(), 6);
        QCOMPARE(filho<QLabel>(&w, "label_Item")->text(), QStringLiteral("B"));
        QCOMPARE(filho<QLabel>(&w, "label_complMenu")->text(), QStringLiteral("A, B, C"));
        QVERIFY(tabela(w, "tableView_menu")->selectionModel()->selectedIndexes().isEmpty());

        // Picking an online filter forgets the reference; one set by the program does not.
        QComboBox *tipo = filho<QComboBox>(&w, "comboBox_tipoonline");
        // A programmatic change reloads the items with category id 3 but keeps the reference. Only
        // `activated`, a user pick, resets it to -1.
        tipo->setCurrentIndex(1);
        QCOMPARE(w.referencia(), 1000000);
        QVERIFY(!pedidos("/api/itens/leritensmenu/6/3/").isEmpty());
        emit tipo->activated(1);
        QCOMPARE(w.referencia(), -1);
        QCOMPARE(filho<QLabel>(&w, "label_referencia")->text(),
                 QString::fromUtf8("Selecione item para referência de complementos!!!!"));
    }

    void subirItens()
    {
        // Days 65 (Monday + Sunday) must arrive as `semana` 3.
        QVERIFY(BancoTeste::exec("update preco set diasemana=65 where id='101'"));
        RespondeDialogos r;
        VdCardapio w;
        preparar(w);
        QTableView *itens = tabela(w, "tableView_vditens");
        emit itens->doubleClicked(itens->model()->index(0, 3)); // reference: mask 3, info 7
        QTableView *local = tabela(w, "tableView_cardapio");
        // Two cells of one row upload it once.
        selecionarLinhas(local, linhasLocais(w, {"101", "301", "101"}));
        local->selectionModel()->select(local->model()->index(linhasLocais(w, {"301"}).first(), 2),
                                        QItemSelectionModel::Select);
        // A section clicked during the upload does not move the entries still to go.
        connect(&m_plataforma, &FalsaPlataforma::recebido, &w, [&](const PedidoHttp &p) {
            if (!p.caminho.contains("insitem"))
                return;
            QTableView *grupos = tabela(w, "tableView_opcionais");
            QTimer::singleShot(0, &w, [grupos] {
                grupos->selectionModel()->select(grupos->model()->index(1, 1), QItemSelectionModel::ClearAndSelect);
                emit grupos->clicked(grupos->model()->index(1, 1));
            });
        });
        // A delayed reply lets the posted click run while an upload is still waiting.
        m_plataforma.definirPadrao("/api/itens/insitem/",
                                   FalsaPlataforma::atrasado(FalsaPlataforma::json(R"({"status":true})"), 50));
        filho<QPushButton>(&w, "pushButton_inserir")->click();
        QList<PedidoHttp> ins = pedidos("/api/itens/insitem/");
        QCOMPARE(ins.size(), 2);
        // The order of the two requests is not checked, so they are put in code order first.
        if (ins.at(0).caminho.endsWith("301"))
            ins.swapItemsAt(0, 1);
        QCOMPARE(ins.at(0).caminho, QByteArray("/api/itens/insitem/17/101"));
        QCOMPARE(ins.at(1).caminho, QByteArray("/api/itens/insitem/17/301"));
        const QJsonObject a = corpo(ins.at(0));
        QCOMPARE(a.value("nome").toString(), QStringLiteral("Calabresa"));
        QCOMPARE(a.value("tipo").toInt(), 3);
        QCOMPARE(a.value("tamanho").toInt(), 4);
        // The price goes as the text "45.90", and `mask_cardapio` and `info_cardapio` (as text
        // "7") come from the reference item.
        QCOMPARE(a.value("preco").toString(), QStringLiteral("45.90"));
        QCOMPARE(a.value("menu").toInt(), 1000002);
        QCOMPARE(a.value("mask_cardapio").toInt(), 3);
        QCOMPARE(a.value("semana").toInt(), 3);
        QCOMPARE(a.value("info_cardapio").toString(), QStringLiteral("7"));
        QCOMPARE(corpo(ins.at(1)).value("menu").toInt(), 1000002);
        // 301's local days were left as they were and arrive as 127, every day.
        QCOMPARE(corpo(ins.at(1)).value("semana").toInt(), 127);
        QCOMPARE(r.textos(), QStringList{"Dados gravados!"});
        // One "Dados gravados!" box in total, and the progress counter is blanked when done.
        QCOMPARE(filho<QLabel>(&w, "label_contador")->text(), QString());
    }

    void subirParaNaPrimeiraFalha_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("erro");
        // The blanked 102 sits between 101 and 301, so 101 is uploaded and the run stops at 102.
        QTest::newRow("sem código") << "update preco set id='' where id='102'"
                                    << QString::fromUtf8("Código PDV em branco!");
        // The local size or category differs from the platform's only in case. Choosing it offers
        // creation on the platform, and a refusal makes the very first row fail.
        QTest::newRow("tamanho diferente") << "update tamanho set tamanho='grande' where id_tamanho=1"
                                           << QString::fromUtf8("Tamanho não cadastrado no site!");
        QTest::newRow("categoria diferente") << "update tipo set tipo='PIZZAS' where id_tipo=1"
                                             << QString::fromUtf8("Categoria não Cadastrado no site!");
    }
    void subirParaNaPrimeiraFalha()
    {
        QFETCH(QString, sql);
        QFETCH(QString, erro);
        QVERIFY(BancoTeste::exec(sql));
        // True for the size and category cases, where no request is sent at all.
        const bool primeiraFalha = !erro.startsWith(QString::fromUtf8("Código"));
        RespondeDialogos r;
        if (primeiraFalha)
            r.responder(QString::fromUtf8("Não")); // no new size or category on the platform
        VdCardapio w;
        w.lerCardapio(nullptr);
        escolher(filho<QComboBox>(&w, "comboBox_tipolocal"),
                 primeiraFalha && erro.contains("Categoria") ? "PIZZAS" : "Pizzas");
        escolher(filho<QComboBox>(&w, "comboBox_tamlocal"), erro.contains("Tamanho") ? "grande" : "Grande");
        QTableView *menu = tabela(w, "tableView_menu");
        selecionarLinhas(menu, {0});
        emit menu->clicked(menu->model()->index(0, 1));
        // Item list reads are counted here, so the check after the failure can show no reload
        // followed it.
        const int leituras = pedidos("/api/itens/leritensmenu/").size();
        r.limpar();
        QTableView *local = tabela(w, "tableView_cardapio");
        const QStringList codigos = primeiraFalha ? QStringList{"101", "301"} : QStringList{"101", "", "301"};
        selecionarLinhas(local, linhasLocais(w, codigos));
        filho<QPushButton>(&w, "pushButton_inserir")->click();
        QCOMPARE(pedidos("/api/itens/insitem/").size(), primeiraFalha ? 0 : 1);
        QCOMPARE(r.titulos(), QStringList{"Erro!"});
        QCOMPARE(r.textos(), QStringList{erro});
        QCOMPARE(pedidos("/api/itens/leritensmenu/").size(), leituras);
        QCOMPARE(filho<QLabel>(&w, "label_contador")->text(), QString());
    }

    void subirSemSecao()
    {
        RespondeDialogos r;
        VdCardapio w;
        w.lerCardapio(nullptr);
        // With nothing ever chosen the upload asks for a section. After `preparar` with the menu
        // selection cleared, it asks for exactly one instead. Neither sends a request.
        filho<QPushButton>(&w, "pushButton_inserir")->click();
        QCOMPARE(r.textos(), QStringList{"Favor selecionar Menu ou Complemento"});
        preparar(w);
        tabela(w, "tableView_menu")->clearSelection();
        r.limpar();
        filho<QPushButton>(&w, "pushButton_inserir")->click();
        QCOMPARE(r.textos(), QStringList{"Favor selecionar somente um item Menu/Complemento"});
        QVERIFY(pedidos("/api/itens/insitem/").isEmpty());
    }

    void apagar()
    {
        RespondeDialogos r;
        VdCardapio w;
        preparar(w);
        QTableView *itens = tabela(w, "tableView_vditens");
        selecionarLinhas(itens, {0, 1});
        // Refusing the confirmation sends no delete.
        r.responder(QString::fromUtf8("Não"));
        filho<QPushButton>(&w, "pushButton_apagar")->click();
        QVERIFY(pedidos("/api/itens/delitem/").isEmpty());
        r.limpar();
        r.responder("Sim");
        // A one-time false status for item 41 makes its delete fail, after 1000000 went through,
        // so two requests are sent and the last box is the removal error.
        m_plataforma.enfileirar("/api/itens/delitem/41", FalsaPlataforma::json(R"({"status":false})"));
        filho<QPushButton>(&w, "pushButton_apagar")->click();
        const QList<PedidoHttp> d = pedidos("/api/itens/delitem/");
        QCOMPARE(d.size(), 2);
        QCOMPARE(d.at(0).caminho, QByteArray("/api/itens/delitem/1000000"));
        QCOMPARE(r.textos().last(), QString::fromUtf8("Erro na remoção do Item online"));
    }

    // Without a reference item a copy would wipe the complements: it is refused.
    void copiarComplementos()
    {
        RespondeDialogos r;
        VdCardapio w;
        preparar(w);
        QTableView *itens = tabela(w, "tableView_vditens");
        selecionarLinhas(itens, {0, 1});
        // Without a reference item the copy stops with a box titled "Copiar Complementos" and
        // sends nothing.
        filho<QPushButton>(&w, "pushButton_cpCompl")->click();
        QCOMPARE(r.titulos(), QStringList{"Copiar Complementos"});
        QVERIFY(pedidos("/api/itens/editcompl/").isEmpty());

        emit itens->doubleClicked(itens->model()->index(0, 3));
        selecionarLinhas(itens, {0, 1});
        const int leituras = pedidos("/api/itens/leritensmenu/").size();
        filho<QPushButton>(&w, "pushButton_cpCompl")->click();
        const QList<PedidoHttp> e = pedidos("/api/itens/editcompl/");
        // Rows 0 and 1 are selected, but row 0 is the reference, so only item 41 is updated, with
        // the reference's mask 3, followed by one item reload.
        QCOMPARE(e.size(), 1); // the reference itself is left alone
        QCOMPARE(e.first().caminho, QByteArray("/api/itens/editcompl/17"));
        QCOMPARE(corpo(e.first()).value("idPrecoItem").toInt(), 41);
        QCOMPARE(corpo(e.first()).value("mascara").toInt(), 3);
        QCOMPARE(pedidos("/api/itens/leritensmenu/").size(), leituras + 1);

        // An item without a code stops the copy.
        r.limpar();
        // Row 2 has no code. The copy stops with the blank-code error, so the count stays at the
        // single earlier request.
        selecionarLinhas(itens, {2, 1});
        filho<QPushButton>(&w, "pushButton_cpCompl")->click();
        QCOMPARE(r.textos(), QStringList{QString::fromUtf8("Código PDV em branco!")});
        QCOMPARE(pedidos("/api/itens/editcompl/").size(), 1);
    }

    void editarComplementosPelaJanela()
    {
        RespondeDialogos r;
        int mascara = -1;
        QString rotulo;
        // Catches the `EditOnline` dialog, records its id and name labels and its mask, and
        // returns true for it. Any other widget gets false.
        r.setTratador([&](QWidget *d) {
            auto *e = qobject_cast<EditOnline *>(d);
            if (!e)
                return false;
            rotulo = filho<QLabel>(e, "label_id")->text() + "|" + filho<QLabel>(e, "label_nome")->text();
            mascara = e->mascara();
            // Clicked after this answer returns, so the box it shows is answered too.
            QTimer::singleShot(0, filho<QDialogButtonBox>(e, "buttonBox")->button(QDialogButtonBox::Ok),
                               &QAbstractButton::click);
            return true;
        });
        VdCardapio w;
        preparar(w);
        QTableView *itens = tabela(w, "tableView_vditens");
        selecionarLinhas(itens, {0, 1});
        filho<QPushButton>(&w, "pushButton_editComplemento")->click();
        // Editing needs exactly one selected item; two give this box.
        QCOMPARE(r.textos(), QStringList{"Favor selecionar somente um item"});
        selecionarLinhas(itens, {0});
        const int leituras = pedidos("/api/itens/leritensmenu/").size();
        filho<QPushButton>(&w, "pushButton_editComplemento")->click();
        // The dialog shows the item's code 101 and name, and starts from its mask 3. OK sends its
        // `id_precoitem` 1000000 and causes one reload of the items.
        QCOMPARE(rotulo, QStringLiteral("101|Calabresa"));
        QCOMPARE(mascara, 3);
        QCOMPARE(corpo(pedidos("/api/itens/editcompl/").value(0)).value("idPrecoItem").toInt(), 1000000);
        QCOMPARE(r.textos().last(), QStringLiteral("Item atualizado!"));
        QCOMPARE(pedidos("/api/itens/leritensmenu/").size(), leituras + 1);
    }

    // Picking a local size the platform lacks offers to create it there.
    void novoTamanhoNaPlataforma()
    {
        RespondeDialogos r;
        VdCardapio w;
        w.lerCardapio(nullptr);
        r.responder("Sim");
        // The first size list lacks "Lata", so choosing it asks to create it. After the insert the
        // second list has it, and the online size combo is refilled from it.
        m_plataforma.enfileirar("/api/itens/lertamanho/17",
                                FalsaPlataforma::json(R"([{"nome":"Grande","id_tamanho":4}])"));
        m_plataforma.enfileirar(
            "/api/itens/lertamanho/17",
            FalsaPlataforma::json(R"([{"nome":"Grande","id_tamanho":4},{"nome":"Lata","id_tamanho":5}])"));
        escolher(filho<QComboBox>(&w, "comboBox_tamlocal"), "Lata");
        QCOMPARE(r.textos(),
                 (QStringList{"Inserir novo tamanho em Vorlandestino", "Novo Tamanho inserido em Vorlandestino"}));
        QCOMPARE(corpo(pedidos("/api/itens/instamanho/17").value(0)).value("tamanho").toString(),
                 QStringLiteral("Lata"));
        QVERIFY(filho<QComboBox>(&w, "comboBox_tamanhoonline")->findText("Lata") >= 0);
        // A name the platform has, exactly, asks nothing; the placeholder "Tipos" matches
        // the platform's placeholder.
        r.limpar();
        // Exact matches like "Grande" and "Pizzas" raise no question and send no `instipo`.
        escolher(filho<QComboBox>(&w, "comboBox_tamlocal"), "Grande");
        escolher(filho<QComboBox>(&w, "comboBox_tipolocal"), "Tipos");
        escolher(filho<QComboBox>(&w, "comboBox_tipolocal"), "Pizzas");
        QCOMPARE(r.quantidade(), 0);
        QCOMPARE(pedidos("/api/itens/instipo/").size(), 0);
    }

    void editOnlineMascara()
    {
        QJsonTableModel grupos(cabecalhoGrupos());
        grupos.setJson(QJsonDocument::fromJson(GRUPOS));
        RespondeDialogos r;
        EditOnline e;
        // Bit 2: a slot no group occupies; bit 16: above the slots.
        e.setDados(17, 55, "101", "Calabresa", "Pizzas", "Grande", 0x10000 | 4 | 1, &grupos);
        QCOMPARE(e.windowTitle(), QString::fromUtf8("Item do Cardápio Online"));
        QCOMPARE(e.caixaSlot(0)->text(), QStringLiteral("A, C"));
        QVERIFY(e.caixaSlot(0)->isChecked());
        QCOMPARE(e.caixaSlot(2)->text(), QStringLiteral("2"));
        QVERIFY(!e.caixaSlot(2)->isEnabled());
        QVERIFY(e.caixaSlot(2)->isChecked());
        QCOMPARE(e.caixaSlot(3)->text(), QStringLiteral("C"));
        // Ticking slot 1 adds 2, and slot 0 clicked twice ends where it started.
        e.caixaSlot(1)->click();
        e.caixaSlot(0)->click();
        e.caixaSlot(0)->click(); // twice: back as it was
        filho<QDialogButtonBox>(&e, "buttonBox")->button(QDialogButtonBox::Ok)->click();
        const QJsonObject c = corpo(pedidos("/api/itens/editcompl/17").value(0));
        QCOMPARE(c.value("idPrecoItem").toInt(), 55);
        // The sent mask keeps bit 16 and the disabled slot 2 bit, and adds only slot 1: 0x10000 |
        // 4 | 2 | 1.
        QCOMPARE(c.value("mascara").toInt(), 0x10000 | 4 | 2 | 1);
        QVERIFY(e.getAceito());
        QCOMPARE(r.titulos(), QStringList{QString::fromUtf8("Atualizar Máscara")});
        QCOMPARE(r.textos(), QStringList{"Item atualizado!"});
    }

    void editOnlineSemIdOuRecusado_data()
    {
        QTest::addColumn<int>("loja");
        QTest::addColumn<int>("item");
        QTest::addColumn<bool>("recusa");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("pedidos");
        // A zero store or item id is refused before any request. A false status after one request
        // gives "Erro ao gravar dados!". Neither case accepts the dialog.
        QTest::newRow("item 0") << 17 << 0 << false << QString::fromUtf8("ID pizzaria ou ID item não encontrado!") << 0;
        QTest::newRow("loja 0") << 0 << 55 << false << QString::fromUtf8("ID pizzaria ou ID item não encontrado!") << 0;
        QTest::newRow("recusado") << 17 << 55 << true << "Erro ao gravar dados!" << 1;
    }
    void editOnlineSemIdOuRecusado()
    {
        QFETCH(int, loja);
        QFETCH(int, item);
        QFETCH(bool, recusa);
        QFETCH(QString, texto);
        QFETCH(int, pedidos);
        if (recusa)
            m_plataforma.enfileirar("/api/itens/editcompl/", FalsaPlataforma::json(R"({"status":false})"));
        RespondeDialogos r;
        EditOnline e;
        // No group model is passed here; the dialog is only submitted.
        e.setDados(loja, item, "101", "Calabresa", "Pizzas", "Grande", 1, nullptr);
        filho<QDialogButtonBox>(&e, "buttonBox")->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(r.textos(), QStringList{texto});
        // `this->` is needed because the fetched int `pedidos` hides the member function.
        QCOMPARE(this->pedidos("/api/itens/editcompl/").size(), pedidos);
        QVERIFY(!e.getAceito());
    }

    void menuOnlineSlots()
    {
        QJsonTableModel vazio(cabecalhoGrupos());
        MenuOnline m;
        m.setDados(&vazio);
        // With no groups, all 16 slot boxes show their number and are disabled.
        for (int k = 0; k < 16; ++k) {
            QCOMPARE(m.caixaSlot(k)->text(), QString::number(k));
            QVERIFY(!m.caixaSlot(k)->isEnabled());
        }
        QJsonTableModel grupos(cabecalhoGrupos());
        grupos.setJson(QJsonDocument::fromJson(GRUPOS));
        MenuOnline n;
        n.setDados(&grupos);
        QCOMPARE(n.caixaSlot(0)->text(), QStringLiteral("A, C"));
        QCOMPARE(n.caixaSlot(3)->text(), QStringLiteral("C"));
        QVERIFY(n.caixaSlot(0)->isEnabled());
        QVERIFY(!n.caixaSlot(2)->isEnabled());
        // Defaults: cardápio ticked and the end time at 23:59:59.
        QVERIFY(filho<QCheckBox>(&n, "checkBox_cardapio")->isChecked());
        QCOMPARE(filho<QTimeEdit>(&n, "timeEdit_fim")->time(), QTime(23, 59, 59));
        QCOMPARE(n.windowTitle(), QStringLiteral("Menu Online"));
        // OK only closes: nothing reaches the platform.
        filho<QDialogButtonBox>(&n, "buttonBox")->button(QDialogButtonBox::Ok)->click();
        QVERIFY(m_plataforma.pedidos().isEmpty());
    }

    // Kinds ticked before the click (cardápio, opcional, adicional, brinde), the box
    // clicked, and the kinds ticked after.
    void menuOnlineTipos_data()
    {
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("clique");
        QTest::addColumn<QString>("depois");
        // clang-format off
        QTest::newRow("brinde sozinho") << "1110" << "brinde" << "0001";
        QTest::newRow("cardápio tira brinde") << "0001" << "cardapio" << "1000";
        QTest::newRow("desmarcar cardápio") << "1110" << "cardapio" << "0000";
        QTest::newRow("opcional sem cardápio") << "0010" << "opcional" << "0100";
        QTest::newRow("adicional sem cardápio") << "0100" << "adicional" << "0010";
        QTest::newRow("com cardápio os dois") << "1100" << "adicional" << "1110";
        QTest::newRow("opcional sem cardápio tira brinde") << "0001" << "opcional" << "0100";
        // clang-format on
    }
    void menuOnlineTipos()
    {
        QFETCH(QString, antes);
        QFETCH(QString, clique);
        QFETCH(QString, depois);
        MenuOnline m;
        const char *nomes[] = {"checkBox_cardapio", "checkBox_opcional", "checkBox_adicional", "checkBox_brinde"};
        for (int i = 0; i < 4; ++i)
            filho<QCheckBox>(&m, nomes[i])->setChecked(antes.at(i) == '1');
        // Each row's click name is the box's object name after "checkBox_", hence "cardapio"
        // without the accent.
        filho<QCheckBox>(&m, qPrintable("checkBox_" + clique))->click();
        QString r;
        for (const char *n : nomes)
            r += filho<QCheckBox>(&m, n)->isChecked() ? '1' : '0';
        QCOMPARE(r, depois);
    }

    void checarId()
    {
        // Local item 1, code 101, is renamed "Z " with a trailing space, yet the expected report
        // lists no mismatch for online "Z".
        QVERIFY(BancoTeste::exec("update item set item_nome='Z ' where id_item=1")); // code 101
        // Blank ids are "", "   " and the number 102. Duplicated are 101 twice and the string 102
        // twice. Not found locally are 99 and " 201" with its leading space. Mismatched are
        // "mussarela" against local "Mussarela" (case counts) and "Lata" against 201's local name.
        const QJsonArray itens{QJsonObject{{"id", ""}, {"nome_item", "X"}},
                               QJsonObject{{"id", "101"}, {"nome_item", "Z"}},
                               QJsonObject{{"id", "101"}, {"nome_item", "Z"}},
                               QJsonObject{{"id", "99"}, {"nome_item", "Y"}},
                               QJsonObject{{"id", "   "}, {"nome_item", "Branco"}},
                               QJsonObject{{"id", 102}, {"nome_item", "Numero"}},
                               QJsonObject{{"id", "102"}, {"nome_item", "mussarela"}},
                               QJsonObject{{"id", "201"}, {"nome_item", "Lata"}},
                               QJsonObject{{"id", "102"}, {"nome_item", "Mussarela"}},
                               QJsonObject{{"id", " 201"}, {"nome_item", "Lata"}}};
        m_plataforma.definirPadrao("/api/apps/leritens/17", FalsaPlataforma::json(QJsonDocument(itens)));
        RespondeDialogos r;
        CheckID c;
        QCOMPARE(c.windowTitle(), QStringLiteral("Checar ID Local e Online"));
        filho<QPushButton>(&c, "pushButton_checarID")->click();
        const QString esperado = QString::fromUtf8(
            "Itens Online com ID em BRANCO:\nItem:X\nItem:Branco\nItem:Numero\n**********FIM**********\n"
            "\nItens Online com ID DUPLICADOS:\nItem:101 Z\nItem:102 Mussarela\n**********FIM**********\n"
            "\nItens Online com ID não encontrado ou definição local incorreta:\n\n"
            "Item local não encontrado: 99\nDefinição online: Y\n\n"
            "ID Item local: 102\nDefinição local: Mussarela\nDefinição online: mussarela\n\n"
            "ID Item local: 201\nDefinição local: Refrigerante Cola\nDefinição online: Lata\n\n"
            "Item local não encontrado:  201\nDefinição online: Lata\n\n"
            "**********FIM**********\n");
        // The static report is checked directly, then shown through the button with one fetch of
        // the platform list.
        QCOMPARE(CheckID::relatorio(itens), esperado);
        QCOMPARE(filho<QTextBrowser>(&c, "textBrowser_result")->toPlainText().trimmed(), esperado.trimmed());
        QCOMPARE(m_plataforma.pedidos("/api/apps/leritens/17").size(), 1);
    }

    // X with a blank id, two items 10 named Z as the local code 10 is, and 99 (Y) that
    // has no local price row.
    void relatorioDoExemplo()
    {
        QVERIFY(
            BancoTeste::exec("insert into item (id_item, id_tipo, item_nome, item_descricao) values (9, 1, 'Z', '')"));
        QVERIFY(
            BancoTeste::exec("insert into preco (id_preco, id_item, id_tamanho, id, preco) values (9, 9, 1, '10', 1)"));
        const QJsonArray itens{
            QJsonObject{{"id", ""}, {"nome_item", "X"}}, QJsonObject{{"id", "10"}, {"nome_item", "Z"}},
            QJsonObject{{"id", "10"}, {"nome_item", "Z"}}, QJsonObject{{"id", "99"}, {"nome_item", "Y"}}};
        QCOMPARE(CheckID::relatorio(itens),
                 QString::fromUtf8("Itens Online com ID em BRANCO:\nItem:X\n**********FIM**********\n"
                                   "\nItens Online com ID DUPLICADOS:\nItem:10 Z\n**********FIM**********\n"
                                   "\nItens Online com ID não encontrado ou definição local incorreta:\n\n"
                                   "Item local não encontrado: 99\nDefinição online: Y\n\n**********FIM**********\n"));
    }

    void checarIdSemResposta()
    {
        // A reply that is not JSON leaves every section empty, with only its heading and end line.
        m_plataforma.definirPadrao("/api/apps/leritens/17", FalsaPlataforma::html());
        CheckID c;
        filho<QPushButton>(&c, "pushButton_checarID")->click();
        QCOMPARE(filho<QTextBrowser>(&c, "textBrowser_result")->toPlainText().trimmed(),
                 QString::fromUtf8("Itens Online com ID em BRANCO:\n**********FIM**********\n\nItens Online com ID "
                                   "DUPLICADOS:\n**********FIM**********\n\nItens Online com ID não encontrado ou "
                                   "definição local incorreta:\n\n**********FIM**********"));
    }

    void botoesDoCardapio()
    {
        RespondeDialogos r;
        QStringList abertas;
        int menus = -1;
        // Records the class name of every window the hub opens. For the catalogue window it also
        // counts the loaded menus, and it returns false.
        r.setTratador([&](QWidget *w) {
            abertas << QString::fromLatin1(w->metaObject()->className());
            if (auto *v = qobject_cast<VdCardapio *>(w))
                menus = filho<QTableView>(v, "tableView_menu")->model()->rowCount();
            return false;
        });
        // Store id 0 refuses to open the window, with the "não está configurado" box as the only
        // possible window.
        Plataforma::cliente().idLoja = 0;
        Cardapio hub(nullptr);
        filho<QPushButton>(&hub, "pushButton_vorlandestino")->click();
        QCOMPARE(r.textos(), QStringList{QString::fromUtf8("Vorlandestino não está configurado!")});
        QVERIFY(abertas.isEmpty() || abertas == QStringList{"QMessageBox"});
        abertas.clear();
        Plataforma::cliente().idLoja = 17;
        filho<QPushButton>(&hub, "pushButton_vorlandestino")->click();
        filho<QPushButton>(&hub, "pushButton_checarID")->click();
        // With store 17 both buttons open their windows, and the catalogue window has already
        // loaded the two platform menus.
        QCOMPARE(abertas, (QStringList{"VdCardapio", "CheckID"}));
        QCOMPARE(menus, 2);
    }
};

// Runs every private slot, with `initTestCase` first and `init`/`cleanup` around each test.
QTEST_MAIN(TstCardapioOnline)
#include "tst_cardapioonline.moc"
