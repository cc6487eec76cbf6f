// Pausing and resuming catalogue entries on a real database, with the platform's loopback
// fake and iFood's catalogue calls recorded: the two lists, the filters, what a run sends
// where and in which order, the limit of ten, and what stays when a service refuses.
#include "core/globais.h"
#include "core/configuracoes.h"
#include "platform/cliente.h"
#include "ifood/cliente.h"
#include "core/relogio.h"
#include "core/integracoes.h"
#include "mainwindow/janelas/principal.h"
#include "platform/online/janelas/ligarcardapio.h"
#include "support/bancoteste.h"
#include "support/falsaplataforma.h"
#include "support/respondedialogos.h"
#include "support/sessaoteste.h"
#include "support/widgets.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace {

// Runs a single-value query on the test database and reads the result as an int; the counts and
// single-flag lookups below all go through it.
int contar(const QString &sql)
{
    return BancoTeste::valor(sql).toInt();
}
// Reads the ativo flag of the price row whose code (column id) is given: 1 while the entry is in
// the on list, 0 once paused.
int ativo(const QString &codigo)
{
    return contar(QStringLiteral("select ativo from preco where id='%1'").arg(codigo));
}

// Entries "E01".."E<n>" of their own, each its own price in section 2.
bool entradas(int n)
{
    // For i from 1 to n, each entry gets item id 100+i, a price row whose id_preco equals that
    // item id and whose code is 'E' plus i padded to two digits (i=3 gives E03, i=11 gives E11), a
    // uuid so it counts as on iFood, and a menu row in section 2.
    for (int i = 1; i <= n; ++i) {
        const int idItem = 100 + i;
        // The chain stops at the first insert that fails and returns false, so
        // QVERIFY(entradas(n)) fails the test instead of running on a partial set.
        if (!BancoTeste::exec(QStringLiteral("insert into item (id_item, id_tipo, item_nome, item_descricao) values "
                                             "(%1, 2, 'Suco %2', '')")
                                  .arg(idItem)
                                  .arg(i))
            || !BancoTeste::exec(QStringLiteral("insert into preco (id_preco, id_item, id_tamanho, id, preco, ativo, "
                                                "uuid) values (%1, %1, 2, 'E%2', 7, 1, 'ifood-E%2')")
                                     .arg(idItem)
                                     .arg(i, 2, 10, QChar('0')))
            || !BancoTeste::exec(
                QStringLiteral("insert into cardapio (id_menu, id_preco, ativo) values (2, %1, 1)").arg(idItem)))
            return false;
    }
    return true;
}

} // namespace

// Each test gets a fresh database from init, drives a LigarCardapio window directly, and then
// checks what reached the loopback platform fake and the replaced iFood hooks, which are recorded
// in the members below.
class TstLigarCardapio : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    // Started once in initTestCase and reset in init; plataforma() decodes the requests it
    // recorded.
    FalsaPlataforma m_plataforma;
    // The ifoodStatusSku hook in init writes each entry as merchant:code:flag:token, where the
    // flag is 1 to switch on and 0 to pause, e.g. "m-1:101:0:tk".
    QStringList m_sku; // "code:on" per POS call
    // Every document passed to ifoodStatusProdutos, one per call, in call order.
    QList<QJsonDocument> m_lotes;
    // Queued answers for ifoodStatusSku, taken from the front; once the queue is empty every call
    // answers true. With {true, false}, the first call succeeds, the second fails and any later
    // ones succeed.
    QList<bool> m_respostasSku;

    // Picks the on list when on is true and the paused list otherwise, by object name.
    static QTableView *tabela(LigarCardapio &w, bool on)
    {
        return filho<QTableView>(&w, on ? "tableView_on" : "tableView_off");
    }

    // Selects in the list the cells (column 2) of the rows holding these codes, in order.
    static void selecionar(LigarCardapio &w, bool on, const QStringList &codigos, int celulasPorLinha = 1)
    {
        QTableView *t = tabela(w, on);
        // Clears first, so a second call replaces the earlier selection instead of adding to it.
        t->clearSelection();
        // Codes are handled in the order given. Each row's column 1 is compared with the code, and
        // matching rows get cells 2 onward selected. With celulasPorLinha 2 a row contributes
        // cells 2 and 3, so one entry appears twice in the selection. A code that matches no row
        // selects nothing.
        for (const QString &c : codigos)
            for (int r = 0; r < t->model()->rowCount(); ++r)
                if (t->model()->index(r, 1).data().toString() == c)
                    for (int k = 0; k < celulasPorLinha; ++k)
                        t->selectionModel()->select(t->model()->index(r, 2 + k), QItemSelectionModel::Select);
    }
    // Turns each request the fake got on the status-by-POS path into "id:ativo", in arrival order.
    // ativo is read with toString, so a numeric JSON value would read as empty; the expected
    // "101:0" therefore also checks that the window sends it as a string.
    QStringList plataforma() const
    {
        QStringList r;
        for (const PedidoHttp &p : m_plataforma.pedidos("/api/itens/statusbypdv")) {
            const QJsonObject o = QJsonDocument::fromJson(p.corpo).object();
            r << o.value("id").toString() + ":" + o.value("ativo").toString();
        }
        return r;
    }
    // Flattens a batch into "externalCode:status" per element, e.g. "101:UNAVAILABLE"; an empty
    // batch, or a document that is not an array, gives an empty list.
    static QStringList codigosDoLote(const QJsonDocument &d)
    {
        QStringList r;
        for (const QJsonValue &v : d.array())
            r << v.toObject().value("externalCode").toString() + ":" + v.toObject().value("status").toString();
        return r;
    }

private slots:
    // The fake is started once for the whole run; if it cannot start, no test runs.
    void initTestCase() { QVERIFY(m_plataforma.iniciar()); }

    void init()
    {
        // Rebuilds the database with the final schema before every test, so rows changed by one
        // test never reach the next.
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        m_plataforma.reiniciar(1500);
        // The recordings and the answer queue are cleared so each test sees only its own calls.
        m_sku.clear();
        m_lotes.clear();
        m_respostasSku.clear();
        // Version "4" sends the entries on iFood as one batch through ifoodStatusProdutos;
        // posUmAUm sets "2" to get one ifoodStatusSku call per entry instead.
        configuracoes().ifoodVersaoApi = QStringLiteral("4");
        // Becomes the first field of every m_sku entry.
        Ifood::cliente().merchantId = QStringLiteral("m-1");
        alterarSessao([&](Sessao &s) {
            s.tipo = 1;
            s.idUsuario = 1;
        });
        Integracoes &api = Integracoes::instancia();
        // "tk" becomes the last field of every m_sku entry; limiteDeDez swaps in a hook that
        // returns an empty token.
        api.ifoodToken = [] { return QStringLiteral("tk"); };
        api.ifoodStatusSku = [this](const QString &m, const QString &codigo, bool ligar, const QString &token) {
            m_sku << QStringLiteral("%1:%2:%3:%4").arg(m, codigo).arg(ligar).arg(token);
            return m_respostasSku.isEmpty() ? true : m_respostasSku.takeFirst();
        };
        // Always reports success, so in these tests a refusal can only come from the platform fake
        // or from m_respostasSku.
        api.ifoodStatusProdutos = [this](const QJsonDocument &d, const QString &) {
            m_lotes << d;
            return true;
        };
        // The fixture's pizza 101 is on iFood; the others are not.
        QVERIFY(BancoTeste::exec("update preco set uuid='ifood-101' where id='101'"));
    }
    void cleanup()
    {
        // The hooks capture this test object, so they are reset to null before the database is
        // dropped and never outlive the test.
        Integracoes &api = Integracoes::instancia();
        api.ifoodToken = nullptr;
        api.ifoodStatusSku = nullptr;
        api.ifoodStatusProdutos = nullptr;
        m_banco.destruir();
    }

    void listasEFiltros()
    {
        // Pausing 102 before the window opens leaves three entries on and one off in the fixture.
        QVERIFY(BancoTeste::exec("update preco set ativo=0 where id='102'"));
        RespondeDialogos r;
        LigarCardapio w;
        // Fills both lists; each test calls it before reading or selecting rows.
        w.lerMenus(nullptr);
        QCOMPARE(w.windowTitle(), QStringLiteral("Pausar Vendas"));
        QCOMPARE(tabela(w, true)->model()->rowCount(), 3);
        QCOMPARE(tabela(w, false)->model()->rowCount(), 1);
        QCOMPARE(filho<QLabel>(&w, "label_resitemon")->text(), QStringLiteral("(3)"));
        QCOMPARE(filho<QLabel>(&w, "label_resitemoff")->text(), QStringLiteral("(1)"));
        QCOMPARE(tabela(w, true)->model()->headerData(1, Qt::Horizontal).toString(), QString::fromUtf8("Código"));
        for (int c : {0, 5, 6, 7, 9, 10, 11, 12, 13})
            QVERIFY(tabela(w, true)->isColumnHidden(c));
        QComboBox *menu = filho<QComboBox>(&w, "comboBox_menu");
        // Index 0 ("Menu") applies no section filter, which is why selecting it at the next step
        // brings the whole on list back.
        QCOMPARE(menu->count(), 4);
        QCOMPARE(menu->itemText(0), QStringLiteral("Menu"));
        QComboBox *cat = filho<QComboBox>(&w, "comboBox_categoria");
        QCOMPARE(cat->count(), 3);

        // A section narrows the on list only; the counters wait for the next full reload.
        menu->setCurrentIndex(menu->findData(2));
        // setCurrentIndex alone does not emit activated, because Qt emits that signal only on user
        // choice, so the test emits it to run the window's filter.
        emit menu->activated(menu->currentIndex());
        QCOMPARE(tabela(w, true)->model()->rowCount(), 1);
        QCOMPARE(tabela(w, false)->model()->rowCount(), 1);
        QCOMPARE(filho<QLabel>(&w, "label_resitemon")->text(), QStringLiteral("(3)"));

        // The search follows the typed text at the next tick; a category empties it.
        menu->setCurrentIndex(0);
        emit menu->activated(0);
        filho<QLineEdit>(&w, "lineEdit_filtrar")->setText("Calab");
        // Called directly in place of the timer tick, so the filter runs at once.
        w.SearchItem();
        QCOMPARE(tabela(w, true)->model()->rowCount(), 1);
        QCOMPARE(filho<QLabel>(&w, "label_resitemon")->text(), QStringLiteral("(1)"));
        cat->setCurrentIndex(cat->findText("Bebidas"));
        // Picking Bebidas clears the typed "Calab" and leaves only entry 201 in the on list.
        emit cat->activated(cat->currentIndex());
        QCOMPARE(filho<QLineEdit>(&w, "lineEdit_filtrar")->text(), QString());
        QCOMPARE(tabela(w, true)->model()->rowCount(), 1);
        QCOMPARE(tabela(w, true)->model()->index(0, 1).data().toString(), QStringLiteral("201"));
    }

    // Merchant API: each entry goes to the platform, then is switched here; the entries
    // on iFood go in one batch afterwards.
    void desligarELigar()
    {
        RespondeDialogos r;
        LigarCardapio w;
        w.lerMenus(nullptr);
        // Gives the window store id 17; without a store id (posUmAUm) nothing reaches the
        // platform.
        w.conectarOnline(17);
        selecionar(w, true, {"101", "201"});
        filho<QPushButton>(&w, "pushButton_desligar")->click();
        // One platform call per selected entry, in selection order, each pausing it ("0").
        QCOMPARE(plataforma(), (QStringList{"101:0", "201:0"}));
        QCOMPARE(ativo("101"), 0);
        QCOMPARE(ativo("201"), 0);
        QCOMPARE(m_lotes.size(), 1);
        // Only 101 has a uuid after init, so only it goes into the batch, marked UNAVAILABLE.
        QCOMPARE(codigosDoLote(m_lotes.first()), QStringList{"101:UNAVAILABLE"});
        const QJsonObject entrada = m_lotes.first().array().first().toObject();
        QCOMPARE(entrada.value("resources").toArray(), (QJsonArray{"ITEM", "OPTION"}));
        // With version 4 the per-item hook is never called.
        QVERIFY(m_sku.isEmpty());
        QCOMPARE(r.textos(), QStringList{QString::fromUtf8("Operação Finalizada!!!")});
        QCOMPARE(tabela(w, false)->model()->rowCount(), 2);
        QCOMPARE(filho<QLabel>(&w, "label_resitemoff")->text(), QStringLiteral("(2)"));

        selecionar(w, false, {"201"});
        // A double-click on the paused list switches the selected entry back on, through the same
        // path as the buttons.
        emit tabela(w, false)->doubleClicked(tabela(w, false)->currentIndex());
        QCOMPARE(ativo("201"), 1);
        QCOMPARE(plataforma().last(), QStringLiteral("201:1"));
        QCOMPARE(codigosDoLote(m_lotes.last()), QStringList{}); // 201 is not on iFood: an empty batch
    }

    // POS API: every switched entry is sent to iFood one by one, also one not linked there.
    void posUmAUm()
    {
        // Version "2" sends each entry to iFood on its own with no batch; conectarOnline is not
        // called, so there is no store id.
        configuracoes().ifoodVersaoApi = QStringLiteral("2");
        m_respostasSku = {true, false};
        RespondeDialogos r;
        LigarCardapio w;
        w.lerMenus(nullptr);
        selecionar(w, true, {"101", "201", "102"});
        filho<QPushButton>(&w, "pushButton_desligar")->click();
        // The refusal for 201 ends the calls: 102, selected third, is never sent, and both 201 and
        // 102 stay on. Only 101, whose call succeeded, is paused.
        QCOMPARE(m_sku, (QStringList{"m-1:101:0:tk", "m-1:201:0:tk"}));
        QVERIFY(m_lotes.isEmpty());
        QVERIFY(m_plataforma.pedidos().isEmpty()); // no store id given
        QCOMPARE(ativo("101"), 0);
        QCOMPARE(ativo("201"), 1);
        QCOMPARE(ativo("102"), 1);
        QCOMPARE(r.textos(),
                 (QStringList{QString::fromUtf8("Erro na comunicação com iFood!\nErro de Internet ou código em branco"),
                              QString::fromUtf8("Operação Finalizada!!!")}));
    }

    // The platform refuses the second of three: the first is switched everywhere, the
    // third untouched, and the batch holds only what was switched.
    void plataformaRecusaASegunda()
    {
        // Every entry gets a uuid here, so the batch could hold any of the three; it holds only
        // 101.
        QVERIFY(BancoTeste::exec("update preco set uuid=concat('ifood-', id)"));
        // The fake answers the first request with success and the second with a refusal.
        m_plataforma.enfileirar("/api/itens/statusbypdv", FalsaPlataforma::json(R"({"status":true})"));
        m_plataforma.enfileirar("/api/itens/statusbypdv", FalsaPlataforma::json(R"({"status":false})"));
        RespondeDialogos r;
        LigarCardapio w;
        w.lerMenus(nullptr);
        w.conectarOnline(17);
        selecionar(w, true, {"101", "102", "201"});
        filho<QPushButton>(&w, "pushButton_desligar")->click();
        // 201, selected third, never reaches the platform after the refusal for 102.
        QCOMPARE(plataforma(), (QStringList{"101:0", "102:0"}));
        QCOMPARE(ativo("101"), 0);
        QCOMPARE(ativo("102"), 1);
        QCOMPARE(ativo("201"), 1);
        QCOMPARE(m_lotes.size(), 1);
        QCOMPARE(codigosDoLote(m_lotes.first()), QStringList{"101:UNAVAILABLE"});
        // An error box is shown first, then the closing box, whose title has no exclamation marks.
        QCOMPARE(r.titulos(), (QStringList{"Erro", QString::fromUtf8("Operação Finalizada")}));
        QVERIFY(r.textos().first().startsWith(QString::fromUtf8("Erro encontrado para pausar/voltar itens.\n")));
        QCOMPARE(tabela(w, false)->model()->rowCount(), 1); // reloaded: the first one moved
    }

    // Two cells of one row switch the entry once and give one batch entry.
    void duasCelulasDaMesmaLinha()
    {
        RespondeDialogos r;
        LigarCardapio w;
        w.lerMenus(nullptr);
        w.conectarOnline(17);
        // Two cells of the 101 row are selected, so the selection holds two indexes for one entry.
        selecionar(w, true, {"101"}, 2);
        QCOMPARE(tabela(w, true)->selectionModel()->selectedIndexes().size(), 2);
        filho<QPushButton>(&w, "pushButton_desligar")->click();
        // Only one platform call and one batch element, so the cells are grouped by entry.
        QCOMPARE(plataforma(), QStringList{"101:0"});
        QCOMPARE(codigosDoLote(m_lotes.first()), QStringList{"101:UNAVAILABLE"});
    }

    void limiteDeDez_data()
    {
        // The limit is checked both with a valid token and with an empty one.
        QTest::addColumn<bool>("token");
        QTest::newRow("com token") << true;
        QTest::newRow("sem token") << false;
    }
    void limiteDeDez()
    {
        QFETCH(bool, token);
        if (!token)
            Integracoes::instancia().ifoodToken = [] { return QString(); };
        // Eleven entries, one over the limit.
        QVERIFY(entradas(11));
        RespondeDialogos r;
        LigarCardapio w;
        w.lerMenus(nullptr);
        w.conectarOnline(17);
        QStringList codigos;
        for (int i = 1; i <= 11; ++i)
            codigos << QStringLiteral("E%1").arg(i, 2, 10, QChar('0'));
        selecionar(w, true, codigos);
        filho<QPushButton>(&w, "pushButton_desligar")->click();
        // Only the first ten go to the platform and are paused; E11 stays on in either case.
        QCOMPARE(plataforma().size(), 10);
        QCOMPARE(contar("select count(*) from preco where id like 'E%' and ativo=0"), 10);
        QCOMPARE(ativo("E11"), 1);
        // With a token, the limit box comes first and the batch holds ten entries. Without a
        // token, no batch is sent and only the closing box shows, with no limit box at all.
        if (token) {
            QCOMPARE(r.titulos().first(), QString::fromUtf8("Máximo permitido por vez"));
            QCOMPARE(r.textos().first(),
                     QString::fromUtf8("Permitido ligar/desligar somente até 10 itens por vez\n(limitação do iFood)"));
            QCOMPARE(m_lotes.first().array().size(), 10);
        } else {
            QCOMPARE(r.titulos(), QStringList{QString::fromUtf8("Operação Finalizada")});
            QVERIFY(m_lotes.isEmpty());
        }
    }

    void nadaSelecionado()
    {
        RespondeDialogos r;
        LigarCardapio w;
        w.lerMenus(nullptr);
        // Nothing is selected, and switching on still shows an error box followed by the closing
        // box.
        filho<QPushButton>(&w, "pushButton_ligar")->click();
        QCOMPARE(r.textos(),
                 (QStringList{QString::fromUtf8("Erro na gravação de dados!\n"),
                              QString::fromUtf8("Operação Finalizada!!!")}));
        // Even with nothing switched, one empty batch is sent.
        QCOMPARE(m_lotes.size(), 1);
        QVERIFY(m_lotes.first().array().isEmpty());
    }

    // While a run waits for the platform another is turned away and the lists stay as
    // they are; the search text typed meanwhile is applied after the run.
    void umaExecucaoPorVez()
    {
        // Each platform reply is delayed, so the run is still waiting when the nested actions
        // below execute.
        m_plataforma.definirPadrao("/api/itens/statusbypdv",
                                   FalsaPlataforma::atrasado(FalsaPlataforma::json(R"({"status":true})"), 300));
        RespondeDialogos r;
        LigarCardapio w;
        w.lerMenus(nullptr);
        w.conectarOnline(17);
        selecionar(w, true, {"101", "102"});
        QLineEdit *busca = filho<QLineEdit>(&w, "lineEdit_filtrar");
        // -1 means the nested block has not run yet; recebido fires for each request, and the
        // check at the top of the block lets it act only once.
        int linhasDuranteARodada = -1;
        connect(&m_plataforma, &FalsaPlataforma::recebido, &w, [&] {
            // The zero-delay timer runs inside the event loop that keeps turning while the run
            // waits, so the search and the second click happen during the run.
            QTimer::singleShot(0, &w, [&] {
                if (linhasDuranteARodada >= 0)
                    return;
                busca->setText("Refrigerante");
                w.SearchItem();
                // Taken while the run is in progress: four rows means the typed search was not
                // applied and the list was not reloaded.
                linhasDuranteARodada = tabela(w, true)->model()->rowCount();
                // The second click is turned away with the wait message and sends nothing, so the
                // platform sees only 101 and 102.
                filho<QPushButton>(&w, "pushButton_ligar")->click();
            });
        });
        filho<QPushButton>(&w, "pushButton_desligar")->click();
        QCOMPARE(linhasDuranteARodada, 4);
        QVERIFY(r.textos().contains(QString::fromUtf8("Aguarde finalização de operação anterior")));
        QCOMPARE(plataforma(), (QStringList{"101:0", "102:0"}));
        // After the run, the search typed earlier is applied and narrows the on list to one row.
        w.SearchItem();
        QCOMPARE(tabela(w, true)->model()->rowCount(), 1);
    }

    void botaoDaJanelaPrincipal()
    {
        // A store id must be set for the main window's button to be enabled; it is set on the
        // shared client, and cleanup does not reset it.
        Plataforma::cliente().idLoja = 17;
        RespondeDialogos respostas;
        int linhas = -1;
        // The handler catches the LigarCardapio dialog when it opens, reads its on list to show
        // the lists were loaded on opening, and rejects it so click() returns.
        respostas.setTratador([&](QWidget *w) {
            auto *j = qobject_cast<LigarCardapio *>(w);
            if (!j)
                return false;
            linhas = j->findChild<QTableView *>("tableView_on")->model()->rowCount();
            j->reject();
            return true;
        });
        Principal p;
        auto *botao = p.findChild<QPushButton *>("pushButton_ligar");
        QVERIFY(botao->isEnabled());
        botao->click();
        QCOMPARE(linhas, 4);
        // Restores the shared store id so later tests start without one.
        Plataforma::cliente().idLoja = 0;
    }
};

// QTEST_MAIN provides main; the .moc include is needed because a Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(TstLigarCardapio)
#include "tst_ligarcardapio.moc"
