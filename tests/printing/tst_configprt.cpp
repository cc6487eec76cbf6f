/*
 * Tests the ConfigPrt window against a fresh database loaded from the catalogue script. Every
 * item's cean is set to 255 before each test, and the database is dropped after it. Widgets are
 * reached by object name through filho. RespondeDialogos answers the window's message boxes and
 * records their texts, and the tests read those texts to follow the questions and outcomes. The
 * table shows the code in column 1, the size in column 4 and the printer setting in column 17.
 * Results are checked in item.cean.
 */
#include "printing/janelas/configprt.h"
#include "support/bancoteste.h"
#include "support/widgets.h"
#include "support/respondedialogos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QtTest>

// Routing catalogue items to the preparation printers.
class TstConfigPrt : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    // Reads an item's stored setting straight from the database, not from the window's model, so
    // only what was really written counts.
    static QString cean(int item)
    {
        return BancoTeste::valor(QStringLiteral("select cean from item where id_item=%1").arg(item)).toString();
    }
    // Each visible row becomes "code/size", taken from columns 1 and 4.
    static QStringList codigos(ConfigPrt &j)
    {
        QStringList r;
        QAbstractItemModel *m = filho<QTableView>(&j, "tableView_menu")->model();
        for (int i = 0; i < m->rowCount(); ++i)
            r << m->index(i, 1).data().toString() + "/" + m->index(i, 4).data().toString();
        // Entries of one code come in no particular order.
        r.sort();
        return r;
    }
    // Finds a row by its code and size, and returns -1 when no row shows them.
    static int linha(ConfigPrt &j, const QString &codigo, const QString &tamanho)
    {
        QAbstractItemModel *m = filho<QTableView>(&j, "tableView_menu")->model();
        for (int i = 0; i < m->rowCount(); ++i)
            if (m->index(i, 1).data().toString() == codigo && m->index(i, 4).data().toString() == tamanho)
                return i;
        return -1;
    }
    // Replaces the whole selection with exactly these (row, column) cells. Several cells of one
    // row can be selected, which lets a test check that a row is written only once.
    static void selecionar(ConfigPrt &j, const QList<QPair<int, int>> &celulas)
    {
        auto *t = filho<QTableView>(&j, "tableView_menu");
        t->clearSelection();
        for (const auto &c : celulas)
            t->selectionModel()->select(t->model()->index(c.first, c.second), QItemSelectionModel::Select);
    }

private slots:
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
        QVERIFY(m_banco.carregarScript(BancoTeste::arquivoProjeto("tests/support/catalogo.sql")));
        // Every item starts at 255, so any other value read later was written by the window.
        QVERIFY(BancoTeste::exec("update item set cean='255'"));
    }
    void cleanup() { m_banco.destruir(); }

    void listaFiltrosESecoes()
    {
        ConfigPrt j;
        QCOMPARE(j.windowTitle(), QString::fromUtf8("Configuração de impressão de itens"));
        // Only active prices, by code; the first section is open.
        QCOMPARE(codigos(j),
                 (QStringList{"P01/Grande", "P02/Pequena", "P03/Grande", "P03/Lata", "P03/Pequena", "P05/Grande"}));
        auto *t = filho<QTableView>(&j, "tableView_menu");
        QCOMPARE(t->model()->headerData(17, Qt::Horizontal).toString(), QStringLiteral("Impressoras"));
        QVERIFY(!t->isColumnHidden(17) && t->isColumnHidden(9) && t->isColumnHidden(0));
        QCOMPARE(t->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Item Menu"));

        // A part of the name, the size or the code is enough to match. "%" matches nothing, so it
        // is not taken as a wildcard.
        const QList<QPair<QString, QStringList>> filtros = {
            {"mussa", {"P03/Grande", "P03/Pequena"}},
            {"Lata", {"P03/Lata"}},
            {"P05", {"P05/Grande"}},
            {"7890001", {"P01/Grande"}},
            {"%", {}},
        };
        for (const auto &f : filtros) {
            filho<QLineEdit>(&j, "lineEdit_filtrar")->setText(f.first);
            j.verificaFiltro();
            QCOMPARE(codigos(j), f.second);
        }
        // The filter is cleared so that the combo box filters below start from the full list.
        filho<QLineEdit>(&j, "lineEdit_filtrar")->clear();
        j.verificaFiltro();

        auto *tamanho = filho<QComboBox>(&j, "comboBox_tamanho");
        QCOMPARE(tamanho->itemText(0), QStringLiteral("Tamanho"));
        tamanho->setCurrentIndex(tamanho->findText("Pequena"));
        // Setting the index alone does not filter. activated is emitted by hand, as a user's
        // choice would emit it.
        emit tamanho->activated(tamanho->currentIndex());
        QCOMPARE(codigos(j), (QStringList{"P02/Pequena", "P03/Pequena"}));

        auto *menu = filho<QComboBox>(&j, "comboBox_menu");
        menu->setCurrentIndex(menu->findText("Bebidas"));
        emit menu->activated(menu->currentIndex());
        // Choosing a section resets the size and type combos to their placeholder entries, so the
        // earlier Pequena filter stops applying.
        QCOMPARE(tamanho->currentIndex(), 0);
        QCOMPARE(filho<QComboBox>(&j, "comboBox_tipo")->currentText(), QStringLiteral("Tipo"));
        QCOMPARE(codigos(j), QStringList{"B01/Lata"});
    }

    void selecionados()
    {
        RespondeDialogos respostas;
        ConfigPrt j;
        filho<QPushButton>(&j, "pushButton_impressora")->click();
        // With nothing selected, the button only warns.
        QCOMPARE(respostas.textos().last(), QStringLiteral("Selecione itens para configurar impressora"));

        filho<QCheckBox>(&j, "checkBox_chapa")->setChecked(true);
        filho<QCheckBox>(&j, "checkBox_bebidas")->setChecked(true);
        // Two cells of a Calabresa row and one of a Mussarela row.
        const int calabresa = linha(j, "P01", "Grande");
        const int mussarela = linha(j, "P03", "Grande");
        selecionar(j, {{calabresa, 2}, {calabresa, 3}, {mussarela, 2}});
        // Answering "Não" must leave the database untouched. The cells are selected again before
        // the next press.
        respostas.responder(QString::fromUtf8("Não"));
        filho<QPushButton>(&j, "pushButton_impressora")->click();
        QCOMPARE(cean(1), QStringLiteral("255"));
        selecionar(j, {{calabresa, 2}, {calabresa, 3}, {mussarela, 2}});
        respostas.responder("Sim");
        filho<QPushButton>(&j, "pushButton_impressora")->click();
        QCOMPARE(respostas.textos().last(), QStringLiteral("Itens gravados com sucesso!"));
        // Items 1 and 2 get the new value and item 3 keeps 255, so only the selected rows' items
        // are written. The model's column 17 is refreshed to match.
        QCOMPARE(cean(1), QStringLiteral("11"));
        QCOMPARE(cean(2), QStringLiteral("11"));
        QCOMPARE(cean(3), QStringLiteral("255"));
        QCOMPARE(
            filho<QTableView>(&j, "tableView_menu")->model()->index(linha(j, "P01", "Grande"), 17).data().toString(),
            QStringLiteral("11"));

        // With no box ticked, the stored value becomes 1.
        filho<QCheckBox>(&j, "checkBox_chapa")->setChecked(false);
        filho<QCheckBox>(&j, "checkBox_bebidas")->setChecked(false);
        selecionar(j, {{linha(j, "P02", "Pequena"), 1}});
        respostas.responder("Sim");
        filho<QPushButton>(&j, "pushButton_impressora")->click();
        QCOMPARE(cean(1), QStringLiteral("1"));
    }

    void todosOsItensMesmoFiltrados()
    {
        RespondeDialogos respostas;
        ConfigPrt j;
        filho<QLineEdit>(&j, "lineEdit_filtrar")->setText("P03");
        j.verificaFiltro();
        // Only three rows show after filtering, yet the all-items button must still reach every
        // item.
        QCOMPARE(codigos(j).size(), 3);
        filho<QCheckBox>(&j, "checkBox_cozinha")->setChecked(true);
        respostas.responder("Sim");
        filho<QPushButton>(&j, "pushButton_allitens")->click();
        // The question as it always read, and under it what "Sim" does: the whole catalogue,
        // not the three entries the list shows, to the customer's ticket and the kitchen.
        const QString texto = respostas.textos().at(0);
        QVERIFY(texto.startsWith(QString::fromUtf8("ATENÇÃO ATENÇÃO!!!\n\nCONFIGURAR TODOS OS ITENS DO CARDAPIO?")));
        QVERIFY2(texto.contains(QString::fromUtf8("de todas as seções do cardápio, e não só para os itens da lista"))
                     && texto.contains(QStringLiteral("Cupom, Cozinha.")),
                 qPrintable(texto));
        QCOMPARE(BancoTeste::valor("select count(*) from item where cean<>'5'").toInt(), 0);
        QVERIFY(!filho<QPushButton>(&j, "pushButton_allitens")->toolTip().isEmpty());
    }

    void falhaNaoMostraSucesso()
    {
        RespondeDialogos respostas;
        ConfigPrt j;
        // The check constraint makes any write of "3" fail, and the chapa box alone leads to that
        // value. Neither selected item may change, so a failure leaves the earlier values in
        // place.
        QVERIFY(BancoTeste::exec("alter table item modify cean varchar(30) check (cean <> '3')"));
        filho<QCheckBox>(&j, "checkBox_chapa")->setChecked(true);
        selecionar(j, {{linha(j, "P01", "Grande"), 2}, {linha(j, "P03", "Grande"), 2}});
        respostas.responder("Sim");
        filho<QPushButton>(&j, "pushButton_impressora")->click();
        QCOMPARE(respostas.textos().last(), QString::fromUtf8("Erro na gravação de dados!"));
        QCOMPARE(cean(1), QStringLiteral("255"));
        QCOMPARE(cean(2), QStringLiteral("255"));
        // The all-items button meets the same constraint and must report the same error.
        respostas.responder("Sim");
        filho<QPushButton>(&j, "pushButton_allitens")->click();
        QCOMPARE(respostas.textos().last(), QString::fromUtf8("Erro na gravação de dados!"));
    }

    void listaVaziaNaoFazNada()
    {
        // With every price inactive the list is empty. Then neither button opens a dialog or
        // writes, not even the warning that selecionados gets with an empty selection.
        QVERIFY(BancoTeste::exec("update preco set ativo=0"));
        RespondeDialogos respostas;
        ConfigPrt j;
        QCOMPARE(codigos(j), QStringList());
        filho<QPushButton>(&j, "pushButton_impressora")->click();
        filho<QPushButton>(&j, "pushButton_allitens")->click();
        QCOMPARE(respostas.quantidade(), 0);
        QCOMPARE(cean(1), QStringLiteral("255"));
    }
};

// The window needs a QApplication, so QTEST_MAIN builds one.
QTEST_MAIN(TstConfigPrt)
#include "tst_configprt.moc"
