/*
 * Drives the Produto window's category, size and item tabs against a freshly built catalogue
 * database and checks the stored rows with SQL after each action. init makes the session an
 * administrator's, builds the catalogue and turns auditing on, and cleanup turns it off and drops
 * the database, so each test starts from the same data. Widgets are reached by object name through
 * filho, filled with digitar and pressed with clicar, while a Respostas object collects the titles
 * and texts of the boxes shown and gives the answer set with responder. falharEm adds triggers
 * that make chosen writes fail, so the window's warnings and undone changes can be checked.
 */
#include "catalogue/janelas/produto.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "apoiocatalogo.h"
#include "support/sessaoteste.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>

// The register of categories, sizes and items against the real schema.
class TstProduto : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    // Collects the names in column 1 of the items table and sorts them, so the expected lists can
    // be written alphabetically whatever order the search returns.
    static QStringList itensListados(Produto &p)
    {
        QStringList r;
        const QAbstractItemModel *m = filho<QTableView>(&p, "tableView_itens")->model();
        for (int i = 0; i < m->rowCount(); ++i)
            r << m->index(i, 1).data().toString();
        r.sort();
        return r;
    }
    // Finds the item by name in column 1 and emits the view's clicked signal on that cell, which
    // runs the window's row handler without needing the window on screen; the name is shown if the
    // row is missing.
    static void clicarItem(Produto &p, const QString &nome)
    {
        auto *v = filho<QTableView>(&p, "tableView_itens");
        const int r = linhaCom(v->model(), 1, nome);
        QVERIFY2(r >= 0, qPrintable(nome));
        emit v->clicked(v->model()->index(r, 1));
    }

private slots:
    // The role is set before the catalogue is built, and auditing is on so
    // apagarItensNumaTransacao can read the audit row of a failed delete.
    void init()
    {
        // an administrator's changes: the services check the role
        alterarSessao([&](Sessao &s) { s.tipo = 1; });
        QVERIFY(criarCatalogo(m_banco));
        configuracoes().auditoriaLigada = true;
    }
    void cleanup()
    {
        // Auditing is a setting read through configuracoes(), not part of the test database, so it
        // is turned off here before the next test's init turns it on again.
        configuracoes().auditoriaLigada = false;
        m_banco.destruir();
    }

    // An empty search lists all seven catalogue items. Otherwise every word must be found in the
    // name, or every word in the description, in any order; words split between name and
    // description match nothing, the whole text may match the category instead, and an apostrophe
    // separates words just as a blank does.
    void buscaDeItens_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("itens");
        QTest::newRow("vazio lista tudo")
            << "" << QStringList{"Calabresa Especial", "Coca Cola",  "Farinha",      "Marguerita",
                                 "Mussarela",          "Portuguesa", "Queijo ralado"};
        QTest::newRow("duas palavras no nome") << "especial calab" << QStringList{"Calabresa Especial"};
        QTest::newRow("duas palavras na descricao") << "cebola tomate" << QStringList{"Calabresa Especial"};
        QTest::newRow("uma no nome e outra na descricao nao") << "calabresa cebola" << QStringList{};
        QTest::newRow("texto inteiro na categoria") << "insu" << QStringList{"Farinha", "Queijo ralado"};
        QTest::newRow("apostrofo separa palavras") << "calab'especial" << QStringList{"Calabresa Especial"};
    }
    // The count label must agree with the list, written in brackets: the "insu" row lists two
    // items, so the label reads "(2)".
    void buscaDeItens()
    {
        QFETCH(QString, texto);
        QFETCH(QStringList, itens);
        Produto p;
        p.iniciar(nullptr);
        digitar(p, "lineEdit_procurar", texto);
        // The search is started directly after typing, so its result does not hang on a timer or
        // signal from the line edit.
        p.SearchItem();
        QCOMPARE(itensListados(p), itens);
        QCOMPARE(filho<QLabel>(&p, "label_resitem")->text(), QStringLiteral("(%1)").arg(itens.size()));
    }

    // Uses the session's statement counter to show that a search with new text does real work
    // (more than one statement) and that repeating it with the same text does not.
    void buscaSoQuandoOTextoMuda()
    {
        Produto p;
        p.iniciar(nullptr);
        digitar(p, "lineEdit_procurar", "coca");
        qint64 antes = perguntasDaSessao();
        p.SearchItem();
        QVERIFY(perguntasDaSessao() - antes > 1);
        QCOMPARE(itensListados(p), QStringList{"Coca Cola"});
        // The two repeated searches together may add exactly one statement, so neither may run the
        // item query again.
        antes = perguntasDaSessao();
        p.SearchItem();
        p.SearchItem();
        // Only the status statement itself.
        QCOMPARE(perguntasDaSessao() - antes, 1);
    }

    // Walks a category through insert, rename and delete: an empty name is ignored with no box,
    // picking a row switches the button to "Atualizar" for an update, and saving switches it back
    // to "Novo".
    void tipos()
    {
        Respostas r;
        Produto p;
        p.iniciar(nullptr);
        auto *lista = filho<QListView>(&p, "listView_tipo");
        // Baseline for the checks below: the list must always show one row per category in the
        // table.
        const int antes = contar("select count(*) from tipo");
        clicar(p, "pushButton_inserirtipo"); // empty name: nothing, no box
        QCOMPARE(contar("select count(*) from tipo"), antes);
        QCOMPARE(r.quantidade(), 0);
        digitar(p, "lineEdit_tipo", "Sobremesa");
        clicar(p, "pushButton_inserirtipo");
        QCOMPARE(contar("select count(*) from tipo where tipo='Sobremesa'"), 1);
        QCOMPARE(lista->model()->rowCount(), antes + 1);
        // The item editor's category combo follows.
        QVERIFY(filho<QComboBox>(&p, "comboBox_tipo")->findText("Sobremesa") >= 0);

        const int linha = linhaCom(lista->model(), 0, "Sobremesa");
        emit lista->clicked(lista->model()->index(linha, 0));
        QCOMPARE(filho<QPushButton>(&p, "pushButton_inserirtipo")->text(), QStringLiteral("Atualizar"));
        digitar(p, "lineEdit_tipo", "Sobremesas");
        clicar(p, "pushButton_inserirtipo");
        QCOMPARE(contar("select count(*) from tipo where tipo='Sobremesas'"), 1);
        // The rename keeps the total at antes + 1, which proves the save updated the picked row
        // rather than inserting a second one.
        QCOMPARE(contar("select count(*) from tipo"), antes + 1);
        QCOMPARE(filho<QPushButton>(&p, "pushButton_inserirtipo")->text(), QStringLiteral("Novo"));

        // Delete: nothing picked, then "Não", then "Sim".
        clicar(p, "pushButton_apagartipo");
        // After the save no category is picked, so delete only warns.
        QCOMPARE(r.textos().last(), QStringLiteral("Favor selecionar um tipo!"));
        emit lista->clicked(lista->model()->index(linhaCom(lista->model(), 0, "Sobremesas"), 0));
        // The answer is set before the click because the question box is answered as soon as it
        // opens.
        r.responder(QString::fromUtf8("Não"));
        clicar(p, "pushButton_apagartipo");
        QCOMPARE(contar("select count(*) from tipo where tipo='Sobremesas'"), 1);
        r.responder("Sim");
        clicar(p, "pushButton_apagartipo");
        QCOMPARE(contar("select count(*) from tipo where tipo='Sobremesas'"), 0);
        QCOMPARE(lista->model()->rowCount(), antes);
    }

    // Two triggers make renaming to "Quebra" and deleting category 2 fail; Bebida is category 2
    // here, as the itens test reads back.
    void tipoComFalhaAvisa()
    {
        Respostas r;
        QVERIFY(falharEm("tipo", "before update", "new.tipo='Quebra'"));
        QVERIFY(falharEm("tipo", "before delete", "old.id_tipo=2"));
        Produto p;
        p.iniciar(nullptr);
        auto *lista = filho<QListView>(&p, "listView_tipo");
        emit lista->clicked(lista->model()->index(linhaCom(lista->model(), 0, "Bebida"), 0));
        digitar(p, "lineEdit_tipo", "Quebra");
        clicar(p, "pushButton_inserirtipo");
        // A failed rename shows the generic save error under the register's title and leaves the
        // editor as it was.
        QCOMPARE(r.titulos().last(), QStringLiteral("Cadastrar Tipo"));
        QCOMPARE(r.textos().last(), QString::fromUtf8("Erro na gravação de dados!"));
        // Still editing the same row, with what was typed.
        QCOMPARE(filho<QLineEdit>(&p, "lineEdit_tipo")->text(), QStringLiteral("Quebra"));
        QCOMPARE(filho<QPushButton>(&p, "pushButton_inserirtipo")->text(), QStringLiteral("Atualizar"));
        r.responder("Sim");
        clicar(p, "pushButton_apagartipo");
        // A failed delete is reported differently: the title is "error::" and the text carries the
        // trigger's message, and the row stays.
        QCOMPARE(r.titulos().last(), QStringLiteral("error::"));
        QVERIFY(r.textos().last().contains("falha forcada"));
        QCOMPARE(contar("select count(*) from tipo where id_tipo=2"), 1);
    }

    // Size register: the id column stays hidden, an empty size is refused with a message, and the
    // code typed with a size is stored with it and loaded back when its row is picked.
    void tamanhos()
    {
        Respostas r;
        Produto p;
        p.iniciar(nullptr);
        auto *v = filho<QTableView>(&p, "tableView_tamanho");
        QVERIFY(v->isColumnHidden(0));
        clicar(p, "pushButton_instamanho");
        QCOMPARE(r.textos().last(), QString::fromUtf8("Tamanho não pode ser vazio!"));

        // A new size keeps the code typed with it.
        digitar(p, "lineEdit_desctamanho", "Familia");
        digitar(p, "lineEdit_codpdv", "F");
        clicar(p, "pushButton_instamanho");
        QCOMPARE(BancoTeste::valor("select codpdv from tamanho where tamanho='Familia'").toString(),
                 QStringLiteral("F"));
        // The code field is cleared after a save.
        QCOMPARE(filho<QLineEdit>(&p, "lineEdit_codpdv")->text(), QString());

        // Column 2 holds the size name, so rows are found and clicked there.
        const int linha = linhaCom(v->model(), 2, "Familia");
        QVERIFY(linha >= 0);
        emit v->clicked(v->model()->index(linha, 2));
        QCOMPARE(filho<QLineEdit>(&p, "lineEdit_codpdv")->text(), QStringLiteral("F"));
        digitar(p, "lineEdit_codpdv", "FM");
        clicar(p, "pushButton_instamanho");
        QCOMPARE(BancoTeste::valor("select codpdv from tamanho where tamanho='Familia'").toString(),
                 QStringLiteral("FM"));
        // Still one "Familia" row, so changing the code updated the size in place.
        QCOMPARE(contar("select count(*) from tamanho where tamanho='Familia'"), 1);

        // Nothing is picked after the save, so this delete only shows its box, titled "Apagar
        // Tamanho", and removes nothing.
        clicar(p, "pushButton_del_tamanho");
        QCOMPARE(r.titulos().last(), QStringLiteral("Apagar Tamanho"));
        emit v->clicked(v->model()->index(linhaCom(v->model(), 2, "Familia"), 2));
        r.responder("Sim");
        clicar(p, "pushButton_del_tamanho");
        QCOMPARE(contar("select count(*) from tamanho where tamanho='Familia'"), 0);
    }

    // A new item saved with only a name takes the name as its description, the category chosen in
    // the combo (Bebida, id 2) and an empty, non-null cean.
    void itens()
    {
        Respostas r;
        Produto p;
        p.iniciar(nullptr);
        auto *combo = filho<QComboBox>(&p, "comboBox_tipo");
        combo->setCurrentIndex(combo->findText("Bebida"));
        digitar(p, "lineEdit_nomeitem", "Guarana");
        clicar(p, "pushButton_novoitem");
        QSqlQuery q("select item_descricao, id_tipo, cean from item where item_nome='Guarana'");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("Guarana"));
        QCOMPARE(q.value(1).toInt(), 2);
        QCOMPARE(q.value(2).toString(), QString(""));
        QVERIFY(!q.value(2).isNull());

        // Picking a row selects its category (letter case ignored) and edits that item.
        clicarItem(p, "Guarana");
        QCOMPARE(combo->currentText(), QStringLiteral("Bebida"));
        combo->setCurrentIndex(combo->findText("Pizza"));
        digitar(p, "lineEdit_descricaoitem", "refrigerante de guarana");
        clicar(p, "pushButton_novoitem");
        QCOMPARE(contar("select count(*) from item where item_nome='Guarana'"), 1);
        QCOMPARE(BancoTeste::valor("select item_descricao from item where item_nome='Guarana'").toString(),
                 QStringLiteral("refrigerante de guarana"));
        // contar returns the first value as a number, so this reads the item's category id, not a
        // row count.
        QCOMPARE(contar("select id_tipo from item where item_nome='Guarana'"), 1); // Pizza
        // The button returns to "Novo", so the editor is back in insert mode after the update.
        QCOMPARE(filho<QPushButton>(&p, "pushButton_novoitem")->text(), QStringLiteral("Novo"));

        // A failed save says so and keeps the editor.
        QVERIFY(falharEm("item", "before insert", "new.item_nome='Quebra'"));
        digitar(p, "lineEdit_nomeitem", "Quebra");
        clicar(p, "pushButton_novoitem");
        QCOMPARE(r.textos().last(), QString::fromUtf8("Erro na gravação de dados!"));
        QCOMPARE(filho<QLineEdit>(&p, "lineEdit_nomeitem")->text(), QStringLiteral("Quebra"));

        // No name, or only blanks (Enter pressed again on a cleared editor): refused, nothing stored.
        const int antes = contar("select count(*) from item");
        // Both an empty name and one of blanks are refused even with a description typed, and the
        // item count stays at its value from before the loop.
        for (const char *nome : {"", "   "}) {
            digitar(p, "lineEdit_nomeitem", nome);
            digitar(p, "lineEdit_descricaoitem", "sem nome");
            clicar(p, "pushButton_novoitem");
            QCOMPARE(r.textos().last(), QString::fromUtf8("Nome do item não pode ser vazio!"));
        }
        QCOMPARE(contar("select count(*) from item"), antes);
    }

    // Enter in a tab's field saves that tab once; pressed again on the cleared field it
    // stores nothing (a size or an item is refused with its message, an empty category is
    // let be), and never presses another tab's button.
    void enterDuasVezes_data()
    {
        // aba is the tab index, campo the line edit that gets the Enter, tabela and coluna where
        // the saved name must appear.
        QTest::addColumn<int>("aba");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("recusa"); // the message of the second Enter; empty: none
        QTest::newRow("tipo") << 0 << "lineEdit_tipo"
                              << "tipo"
                              << "tipo" << QString();
        QTest::newRow("tamanho") << 1 << "lineEdit_desctamanho"
                                 << "tamanho"
                                 << "tamanho" << QString::fromUtf8("Tamanho não pode ser vazio!");
        QTest::newRow("item") << 2 << "lineEdit_nomeitem"
                              << "item"
                              << "item_nome" << QString::fromUtf8("Nome do item não pode ser vazio!");
    }
    // Types a padded name, presses Return twice and checks that the first press stored it trimmed
    // and the second stored nothing and showed at most the refusal.
    void enterDuasVezes()
    {
        QFETCH(int, aba);
        QFETCH(QString, campo);
        QFETCH(QString, tabela);
        QFETCH(QString, coluna);
        QFETCH(QString, recusa);
        Respostas r;
        Produto p;
        p.iniciar(nullptr);
        // The window is shown and exposed first so focus and the Return key reach the line edit as
        // they would for a user.
        p.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        filho<QTabWidget>(&p, "tabWidget")->setCurrentIndex(aba);
        // Sums the rows of all three tables, so one extra row in total proves that no other tab's
        // button was pressed as well.
        const QString todos = QStringLiteral("select (select count(*) from tipo) + (select count(*) from tamanho) + "
                                             "(select count(*) from item)");
        const int antes = contar(todos);
        auto *linha = filho<QLineEdit>(&p, qPrintable(campo));
        linha->setFocus();
        // The blanks around the name must be dropped: the row is looked up as 'Novo Nome'.
        linha->setText(QStringLiteral("  Novo Nome "));
        QTest::keyClick(linha, Qt::Key_Return);
        QCOMPARE(contar(QStringLiteral("select count(*) from %1 where %2='Novo Nome'").arg(tabela, coluna)), 1);
        QCOMPARE(contar(todos), antes + 1);
        // The field is empty after the save; the second Return meets this cleared field.
        QCOMPARE(linha->text(), QString());
        QTest::keyClick(linha, Qt::Key_Return);
        QCOMPARE(contar(todos), antes + 1);
        // Comparing the whole list proves the first Return showed no box, and that an empty
        // category raised none at all.
        QCOMPARE(r.textos(), recusa.isEmpty() ? QStringList() : QStringList{recusa});
    }

    // Deleting several selected items is one unit: when any price delete fails, every item and
    // price stays.
    void apagarItensNumaTransacao()
    {
        Respostas r;
        Produto p;
        p.iniciar(nullptr);
        auto *v = filho<QTableView>(&p, "tableView_itens");
        // The checks below treat Calabresa Especial, Mussarela and Coca Cola as items 1, 2 and 3.
        const int calabresa = linhaCom(v->model(), 1, "Calabresa Especial");
        const int mussarela = linhaCom(v->model(), 1, "Mussarela");
        const int coca = linhaCom(v->model(), 1, "Coca Cola");

        // The second item's prices cannot go: the first item's deletes are undone too.
        QVERIFY(falharEm("preco", "before delete", "old.id_item=2"));
        selecionarCelulas(v, {{calabresa, 1}, {mussarela, 1}});
        r.responder("Sim");
        clicar(p, "pushButton_apagaritem");
        QCOMPARE(contar("select count(*) from item where id_item in (1,2)"), 2);
        // All five prices of items 1 and 2 remain, including those of item 1, whose deletes ran
        // before the failure.
        QCOMPARE(contar("select count(*) from preco where id_item in (1,2)"), 5);
        // The failure opens no box; it is found only as the audit row checked next.
        QCOMPARE(r.quantidade(), 1); // only the confirmation
        // The newest audit row names the method and the price table, followed by the error.
        QVERIFY(BancoTeste::valor("select descricao from auditoria order by id_auditoria desc limit 1")
                    .toString()
                    .startsWith("Produto::on_pushButton_apagaritem_clicked(preco):"));

        // Two cells of one row delete that item once; its prices go with it, nothing else.
        QVERIFY(BancoTeste::exec("drop trigger falha_preco_delete"));
        // Both cells are in the Coca Cola row, so item 3 must be deleted once, not twice.
        selecionarCelulas(v, {{coca, 1}, {coca, 2}});
        r.responder("Sim");
        clicar(p, "pushButton_apagaritem");
        QCOMPARE(contar("select count(*) from item where id_item=3"), 0);
        QCOMPARE(contar("select count(*) from preco where id_item=3"), 0);
        // Stock and menu rows of price 4 are still there, showing that only item 3's own prices
        // and their rows went.
        QCOMPARE(contar("select count(*) from estoque where id_preco=4"), 1);
        QCOMPARE(contar("select count(*) from cardapio where id_preco=4"), 1);
        // The view is reloaded after the delete.
        QCOMPARE(linhaCom(v->model(), 1, "Coca Cola"), -1);

        // Nothing selected: asks, then deletes nothing.
        v->clearSelection();
        const int itens = contar("select count(*) from item");
        r.responder("Sim");
        clicar(p, "pushButton_apagaritem");
        QCOMPARE(contar("select count(*) from item"), itens);
    }
};

// QTEST_MAIN creates the application object that widget tests need.
QTEST_MAIN(TstProduto)
#include "tst_produto.moc"
