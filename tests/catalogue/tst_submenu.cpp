/*
 * Tests the Submenu window, which links add-on sections to catalogue entries. Before each test the
 * database is created fresh from two SQL scripts under an administrator session. Each test opens
 * the window through abrir, then drives it by calling its slots directly or by selecting cells in
 * its views' selection models. It then checks the window's models and the submenu table. The
 * helpers find rows by the id in column 0, so they do not depend on row order, and
 * RespondeDialogos records the text of each dialog the window raises.
 */
#include "core/globais.h"
#include "support/bancoteste.h"
#include "support/respondedialogos.h"
#include "support/widgets.h"
#include "catalogue/janelas/cardapio.h"
#include "catalogue/janelas/submenu.h"
#include "core/relogio.h"
#include "support/sessaoteste.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QTableView>
#include <QtTest>

// Linking add-on sections to catalogue entries on catalogo.sql + extras.sql. Sale
// sections: 1 "Pizzas" (entries 1-3, 5-8, 100-102) and 2 "Bebidas" (entry 4). Add-on
// sections (kinds 2, 4, 16): 3 "Bordas" (opcoes 1), 4, 5, 100-103; 104 is of kind 8.
class TstSubmenu : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    std::unique_ptr<Submenu> abrir()
    {
        auto s = std::make_unique<Submenu>();
        // The timer is stopped before iniciar runs, so from then on the window changes only
        // through the test's direct slot calls.
        s->timer->stop();
        s->iniciar(nullptr);
        return s;
    }
    // Returns the column's text in model order; callers that cannot rely on the query's order sort
    // the result numerically themselves.
    static QStringList coluna(const QAbstractItemModel *m, int c)
    {
        QStringList l;
        for (int r = 0; r < m->rowCount(); ++r)
            l << m->index(r, c).data().toString();
        return l;
    }
    // Selects, in the entries table, every visible cell of the rows of these entries.
    static void selecionarEntradas(Submenu &s, const QList<int> &ids, bool linhaInteira)
    {
        QTableView *v = filho<QTableView>(&s, "tableView_itens");
        v->clearSelection();
        const QAbstractItemModel *m = v->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            if (!ids.contains(m->index(r, 0).data().toInt()))
                continue;
            // With linhaInteira, one entry gives four selected indexes, so a slot that walks
            // selected indexes meets the same entry several times; ligaCadaEntradaUmaVez relies on
            // this.
            for (int c : linhaInteira ? QList<int>{1, 2, 3, 5} : QList<int>{1})
                v->selectionModel()->select(m->index(r, c), QItemSelectionModel::Select);
        }
    }
    static void selecionarSecao(Submenu &s, const QString &nome)
    {
        QListView *l = filho<QListView>(&s, "listView_submenu");
        const QAbstractItemModel *m = l->model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 0).data().toString() == nome) {
                // ClearAndSelect leaves exactly one section selected. If no row carries the name,
                // QFAIL marks the test failed and returns from this helper only.
                l->selectionModel()->select(m->index(r, 0), QItemSelectionModel::ClearAndSelect);
                return;
            }
        QFAIL(qPrintable(nome));
    }
    // Counts submenu rows for one entry-section pair; a result of 1 shows a link exists and is not
    // duplicated.
    static int links(int idCardapio, int idMenu)
    {
        return BancoTeste::valor(QString("select count(*) from submenu where id_cardapio=%1 and id_menu=%2")
                                     .arg(idCardapio)
                                     .arg(idMenu))
            .toInt();
    }

private slots:
    // Runs before each test, so every test starts from the same seeded database, which cleanup
    // destroys afterwards.
    void init()
    {
        // an administrator's changes: the services check the role
        alterarSessao([&](Sessao &s) { s.tipo = 1; });
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
        QVERIFY(m_banco.carregarScript(BancoTeste::arquivoProjeto("tests/support/catalogo.sql")));
        QVERIFY(m_banco.carregarScript(BancoTeste::arquivoProjeto("tests/support/extras.sql")));
    }
    void cleanup() { m_banco.destruir(); }

    void abreComOPrimeiroMenu()
    {
        auto s = abrir();
        QCOMPARE(s->windowTitle(), QString("Configurar SubMenu"));
        // Only sale sections fill the menu combo, in this order, and idMenu 1 shows that the first
        // one is preselected.
        QCOMPARE(coluna(filho<QComboBox>(s.get(), "comboBox_menu")->model(), 0), (QStringList{"Pizzas", "Bebidas"}));
        QCOMPARE(s->idMenu, 1);
        QStringList entradas = coluna(s->modelCardapio, 0);
        std::sort(entradas.begin(), entradas.end(),
                  [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
        QCOMPARE(entradas, (QStringList{"1", "2", "3", "5", "6", "7", "8", "100", "101", "102"}));
        QVERIFY(filho<QTableView>(s.get(), "tableView_itens")->isColumnHidden(0));
        QCOMPARE(s->modelCardapio->headerData(1, Qt::Horizontal).toString(), QString("Item Menu"));
        QStringList secoes = coluna(s->modelSecoes, 1);
        std::sort(secoes.begin(), secoes.end(),
                  [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
        // Column 1 of modelSecoes holds the section ids: the seven add-on sections, without 104.
        QCOMPARE(secoes, (QStringList{"3", "4", "5", "100", "101", "102", "103"}));
        // Nine links at start, written as 2 + 7; the later tests add to or subtract from this sum.
        QCOMPARE(s->modelLinks->rowCount(), 2 + 7);
        QCOMPARE(filho<QComboBox>(s.get(), "comboBox_tipo")->itemText(0), QString("Tipos"));
        QCOMPARE(filho<QComboBox>(s.get(), "comboBox_tamanho_menu")->itemText(0), QString("Tamanhos"));
        // The "Tamanhos" placeholder plus five sizes.
        QCOMPARE(filho<QComboBox>(s.get(), "comboBox_tamanho_menu")->count(), 6);

        s->on_comboBox_menu_activated("Bebidas");
        QCOMPARE(coluna(s->modelCardapio, 0), QStringList{"4"});
    }

    void filtrosDoCardapio()
    {
        auto s = abrir();
        filho<QLineEdit>(s.get(), "lineEdit_filtrar")->setText("catupiry"); // in Frango's description
        s->SearchItem();
        QCOMPARE(coluna(s->modelCardapio, 1), QStringList{"Frango"});
        // A lone "%" matches nothing, so it is not taken as a wildcard that shows every entry.
        filho<QLineEdit>(s.get(), "lineEdit_filtrar")->setText("%");
        s->SearchItem();
        QCOMPARE(s->modelCardapio->rowCount(), 0);
        filho<QLineEdit>(s.get(), "lineEdit_filtrar")->clear();
        s->SearchItem();
        QComboBox *tam = filho<QComboBox>(s.get(), "comboBox_tamanho_menu");
        tam->setCurrentIndex(tam->findText("Pequena"));
        // The combo index is set first and the slot is then called with the same text, as a user's
        // pick would do; only entries 2 and 7 have the "Pequena" size.
        s->on_comboBox_tamanho_menu_activated("Pequena");
        QCOMPARE(coluna(s->modelCardapio, 0), (QStringList{"2", "7"}));
        tam->setCurrentIndex(0);
        // Choosing the placeholder removes the size filter, bringing back all ten entries of
        // "Pizzas".
        s->on_comboBox_tamanho_menu_activated("Tamanhos");
        QCOMPARE(s->modelCardapio->rowCount(), 10);

        // The links' own search: item or section name.
        filho<QLineEdit>(s.get(), "lineEdit_filtrarsubmenuitens")->setText("Bordas");
        // SearchItem also applies the links' own filter; three links involve "Bordas".
        s->SearchItem();
        QCOMPARE(s->modelLinks->rowCount(), 3);
    }

    void ligaCadaEntradaUmaVez()
    {
        RespondeDialogos respostas;
        auto s = abrir();
        // Entry 1 has "Bordas" already; entry 5 gets it once however many of its cells are picked.
        selecionarEntradas(*s, {1, 5}, true);
        selecionarSecao(*s, "Bordas");
        s->on_pushButton_inserirsubmenu_clicked();
        QCOMPARE(respostas.textos(), QStringList{"Submenu(s) inserido(s)"});
        QCOMPARE(links(1, 3), 1);
        QCOMPARE(links(5, 3), 1);
        // The new link takes its max from the section's opcoes, which is 1 for "Bordas".
        QCOMPARE(BancoTeste::valor("select max from submenu where id_cardapio=5 and id_menu=3").toInt(), 1);
        QCOMPARE(s->modelLinks->rowCount(), 2 + 7 + 1);

        // The selection is still in place, yet clicking again adds no second row.
        s->on_pushButton_inserirsubmenu_clicked();
        QCOMPARE(links(5, 3), 1);

        // The link keeps its own maximum when the section changes.
        QVERIFY(BancoTeste::exec("update menu set opcoes=4 where id_menu=3"));
        QCOMPARE(BancoTeste::valor("select max from submenu where id_cardapio=5 and id_menu=3").toInt(), 1);
    }

    // The two clicks cover a section with no entries, then an entry with no section; each gives
    // the same warning, and the table keeps its nine links.
    void semSelecaoNadaLiga()
    {
        RespondeDialogos respostas;
        auto s = abrir();
        selecionarSecao(*s, "Bordas");
        s->on_pushButton_inserirsubmenu_clicked();
        selecionarEntradas(*s, {5}, false);
        filho<QListView>(s.get(), "listView_submenu")->clearSelection();
        s->on_pushButton_inserirsubmenu_clicked();
        QCOMPARE(respostas.textos(), (QStringList{"Favor Selecionar os Itens!", "Favor Selecionar os Itens!"}));
        QCOMPARE(BancoTeste::valor("select count(*) from submenu").toInt(), 9);
    }

    // Whole numbers, including zero and padded with spaces, are saved. Empty, alphabetic, negative
    // or decimal input leaves the stored 2 unchanged and raises one dialog.
    void maximoDoLink_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<int>("gravado");
        QTest::newRow("número") << "3" << 3;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("com espaços") << " 4 " << 4;
        QTest::newRow("vazio") << "" << 2;
        QTest::newRow("letras") << "dois" << 2;
        QTest::newRow("negativo") << "-1" << 2;
        QTest::newRow("decimal") << "1.5" << 2;
    }
    void maximoDoLink()
    {
        QFETCH(QString, digitado);
        QFETCH(int, gravado);
        RespondeDialogos respostas;
        auto s = abrir();
        QTableView *v = filho<QTableView>(s.get(), "tableView_submenuitens");
        int linha = -1;
        for (int r = 0; r < v->model()->rowCount(); ++r)
            if (v->model()->index(r, 0).data().toInt() == 100)
                linha = r;
        QVERIFY(linha >= 0);
        // Clicking any cell of link 100's row loads its current max, 2, into lineEdit_max.
        s->on_tableView_submenuitens_clicked(v->model()->index(linha, 2));
        QCOMPARE(filho<QLineEdit>(s.get(), "lineEdit_max")->text(), QString("2"));
        filho<QLineEdit>(s.get(), "lineEdit_max")->setText(digitado);
        s->on_pushButton_atualizar_clicked();
        QCOMPARE(BancoTeste::valor("select max from submenu where id_submenu=100").toInt(), gravado);
        // No accepted value is 2, so exactly one dialog appears only in the refused cases.
        QCOMPARE(respostas.quantidade(), gravado == 2 ? 1 : 0);
    }

    void complementosDoCardapioAbreAJanela()
    {
        RespondeDialogos respostas;
        QStringList vistas;
        // The handler sees each widget that RespondeDialogos intercepts and, for a Submenu,
        // records how many links it had loaded.
        respostas.setTratador([&](QWidget *w) {
            if (auto *s = qobject_cast<Submenu *>(w))
                vistas << QString::number(s->modelLinks->rowCount());
            return false;
        });
        Cardapio c(nullptr);
        filho<QPushButton>(&c, "pushButton_complementos")->click();
        // The button opened exactly one Submenu, and it had the nine seeded links.
        QCOMPARE(vistas, QStringList{"9"});
    }

    void apagaLinksSelecionados()
    {
        auto s = abrir();
        QTableView *v = filho<QTableView>(s.get(), "tableView_submenuitens");
        const QAbstractItemModel *m = v->model();
        // Link 100 gets two cells and link 105 one; the deletion works by link, so 9 − 2 leaves 7
        // rows in both the table and the model.
        for (int r = 0; r < m->rowCount(); ++r) {
            const int id = m->index(r, 0).data().toInt();
            if (id == 100) {
                v->selectionModel()->select(m->index(r, 1), QItemSelectionModel::Select);
                v->selectionModel()->select(m->index(r, 4), QItemSelectionModel::Select);
            } else if (id == 105) {
                v->selectionModel()->select(m->index(r, 3), QItemSelectionModel::Select);
            }
        }
        s->on_pushButton_apagarsubmenuitens_clicked();
        QCOMPARE(BancoTeste::valor("select count(*) from submenu where id_submenu in (100, 105)").toInt(), 0);
        QCOMPARE(BancoTeste::valor("select count(*) from submenu").toInt(), 7);
        QCOMPARE(s->modelLinks->rowCount(), 7);
    }
};

QTEST_MAIN(TstSubmenu)
#include "tst_submenu.moc"
