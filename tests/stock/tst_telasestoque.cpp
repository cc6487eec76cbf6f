// The stock rows window, the stock view and the controlled list against the real schema.
#include "core/globais.h"
#include "apoioestoque.h"
#include "stock/janelas/controlados.h"
#include "stock/janelas/definirestoque.h"
#include "stock/janelas/mostrarestoque.h"
#include "support/outraestacao.h"
#include "support/sessaoteste.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace {
// Text of the line edit named nome inside window j, exactly as the window shows it.
QString caixa(QObject *j, const char *nome)
{
    return filho<QLineEdit>(j, nome)->text();
}

// Display text of column c for every row, in the model's current order; an empty model gives an
// empty list.
QStringList coluna(const QAbstractItemModel *m, int c)
{
    QStringList r;
    for (int i = 0; i < m->rowCount(); ++i)
        r << m->index(i, c).data().toString();
    return r;
}
} // namespace

// Each case runs on a fresh stock database made in init and let go in cleanup, so no case sees
// another's rows.
class TstTelasEstoque : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    static QTableView *produtos(QObject *j) { return filho<QTableView>(j, "tableView_produtos"); }
    static QTableView *estoque(QObject *j) { return filho<QTableView>(j, "tableView_estoque"); }
    // Finds the stock row whose column 2 holds codigo and emits clicked on its column 3, as a
    // user's click would, so the panel loads that row; an unknown code fails the check instead.
    static void clicarEstoque(MostrarEstoque &m, const QString &codigo)
    {
        auto *v = estoque(&m);
        const int r = linhaCom(v->model(), 2, codigo);
        QVERIFY2(r >= 0, qPrintable(codigo));
        emit v->clicked(v->model()->index(r, 3));
    }

private slots:
    void init()
    {
        // an administrator's changes: the services check the role
        alterarSessao([&](Sessao &s) { s.tipo = 1; });
        // criarEstoque builds the schema and stock fixture in m_banco and opens the default
        // connection the windows use.
        QVERIFY(criarEstoque(m_banco));
    }
    // Closes the default connection and hands the database back to the pool or drops it (see
    // BancoTeste::destruir).
    void cleanup() { m_banco.destruir(); }

    // Inserting from the product list makes at most one stock row per price and never duplicates a
    // row already stored, even one added after the window loaded.
    void umaLinhaDeEstoquePorPreco()
    {
        // Captures the message boxes the windows open: textosCaixas lists their texts, responder
        // queues the answer to the next one.
        RespostasEstoque r;
        DefinirEstoque d;
        d.setContexto(nullptr);
        auto *p = produtos(&d);
        // The whole row of Calabresa Pequena, plus a cell of Portuguesa in another column.
        const int calabresa = linhaCom(p->model(), 1, "P02");
        const int portuguesa = linhaCom(p->model(), 1, "P05");
        selecionarCelulas(p, {{calabresa, 1}, {calabresa, 2}, {calabresa, 3}, {calabresa, 4}, {portuguesa, 2}});
        clicar(&d, "pushButton_inserir");
        // A new stock row starts with qmin, qopt, quant and controle all zero.
        QCOMPARE(textoDe("select concat(qmin,'/',qopt,'/',quant,'/',controle) from estoque where id_preco=2"),
                 QStringLiteral("0/0/0/0"));
        QCOMPARE(contar("select count(*) from estoque where id_preco=5"), 0);
        QVERIFY(linhaCom(estoque(&d)->model(), 2, "P02") >= 0);

        // Again, and a price that got its stock row elsewhere after the window loaded.
        QVERIFY(BancoTeste::exec("insert into estoque (id_preco, quant) values (5, 4)"));
        selecionarCelulas(p, {{calabresa, 2}, {portuguesa, 2}});
        clicar(&d, "pushButton_inserir");
        // Price 2 already had its row from the first insert, so the second selection adds nothing
        // for it.
        QCOMPARE(contar("select count(*) from estoque where id_preco=2"), 1);
        QCOMPARE(contar("select count(*) from estoque where id_preco=5"), 1);
        // The row written by the other session keeps its quant of 4; the insert did not overwrite
        // it.
        QCOMPARE(valorDe("select quant from estoque where id_preco=5"), 4.0);
        QVERIFY(textosCaixas(r).isEmpty());
    }

    // Another station inserts a stock row for price 3 and holds on while this window inserts the
    // same price; the other station's row wins and no error box appears.
    void duasEstacoesDefinemOMesmoPreco()
    {
        RespostasEstoque r;
        DefinirEstoque d;
        d.setContexto(nullptr);
        OutraEstacao outra(m_banco.config());
        // segurar runs the insert at the other station and keeps it pending for 300; terminar then
        // ends it and reports success.
        QVERIFY(outra.segurar({"insert into estoque (id_preco, qmin, qopt, quant) values (3, 1, 2, 3)"}, 300));
        selecionarCelulas(produtos(&d), {{linhaCom(produtos(&d)->model(), 1, "P03"), 2}});
        clicar(&d, "pushButton_inserir");
        QVERIFY(outra.terminar());
        QCOMPARE(contar("select count(*) from estoque where id_preco=3"), 1);
        QCOMPARE(valorDe("select quant from estoque where id_preco=3"), 3.0);
        QVERIFY(textosCaixas(r).isEmpty());
    }

    // Deleting asks for confirmation first, even with nothing selected; two cells of one row
    // delete that row once.
    void apagarLinhasDeEstoque()
    {
        RespostasEstoque r;
        DefinirEstoque d;
        d.setContexto(nullptr);
        r.responder("Sim");
        clicar(&d, "pushButton_apagar");
        // With nothing selected the confirmation is still asked before the "nothing selected"
        // notice.
        QCOMPARE(textosCaixas(r), (QStringList{"Confirma apagar?", "Nenhum item selecionado!"}));

        auto *v = estoque(&d);
        // The row is looked up after sorting, so its index matches what the view shows.
        v->sortByColumn(3, Qt::AscendingOrder);
        const int coca = linhaCom(v->model(), 2, "B01");
        selecionarCelulas(v, {{coca, 2}, {coca, 3}});
        r.responder("Sim");
        clicar(&d, "pushButton_apagar");
        QCOMPARE(contar("select count(*) from estoque where id_preco=4"), 0);
        // The fixture's three stock rows drop to two, in the database and in the view.
        QCOMPARE(contar("select count(*) from estoque"), 2);
        QCOMPARE(v->model()->rowCount(), 2);
    }

    // The category choice and the text filter apply to both the product list (left) and the stock
    // list (right), with different matching rules for the text.
    void filtrosDasDuasListas()
    {
        QVERIFY(BancoTeste::exec("insert into tipo (id_tipo, tipo) values (4, 'Pizza Doce')"));
        QVERIFY(BancoTeste::exec("insert into item (id_item, id_tipo, item_nome) values (8, 4, 'Chocolate')"));
        QVERIFY(BancoTeste::exec(
            "insert into preco (id_preco, id_item, id_tamanho, id, preco) values (11, 8, 1, 'D01', 40)"));
        // Stock rows for price 1 (a Pizza item) and price 11 (the new Pizza Doce item), so the
        // right list has one of each category.
        QVERIFY(BancoTeste::exec("insert into estoque (id_preco) values (1), (11)"));
        DefinirEstoque d;
        d.setContexto(nullptr);
        escolher(&d, "comboBox_tipo", "Pizza");
        QVERIFY(coluna(produtos(&d)->model(), 3).contains("Pizza Doce"));
        // Choosing Pizza also keeps Pizza Doce rows, in both lists; the right list shows the Pizza
        // Doce row first.
        QCOMPARE(coluna(estoque(&d)->model(), 4), (QStringList{"Pizza Doce", "Pizza"}));

        // Words in any order on the right; the exact phrase on the left.
        escolher(&d, "comboBox_tipo", "Categoria");
        digitar(&d, "lineEdit_filtro", "especial calabresa");
        clicar(&d, "pushButton_filtro");
        QCOMPARE(produtos(&d)->model()->rowCount(), 0);
        QCOMPARE(coluna(estoque(&d)->model(), 2), QStringList{"P01"});
        digitar(&d, "lineEdit_filtro", "calabresa especial");
        // The second filter text is not submitted with the button: choosing a size alone refreshes
        // the left list with the new text.
        escolher(&d, "comboBox_tamanho", "Grande");
        QCOMPARE(coluna(produtos(&d)->model(), 1), QStringList{"P01"});
    }

    // Items with a package size are shown and edited in packages, and stored in the base unit.
    void pacotesNoPainel()
    {
        RespostasEstoque r;
        MostrarEstoque m;
        m.iniciarModelo(nullptr);
        clicarEstoque(m, "I01"); // 2500 g of flour in 1000 g packages
        // 2500 g / 1000 g per package = 2.50; likewise qmin 1000 g shows as 1.00 and qopt 3000 g
        // as 3.00.
        QCOMPARE(caixa(&m, "lineEdit_quant"), QStringLiteral("2.50"));
        QCOMPARE(caixa(&m, "lineEdit_qmin"), QStringLiteral("1.00"));
        QCOMPARE(caixa(&m, "lineEdit_qopt"), QStringLiteral("3.00"));
        QCOMPARE(filho<QLabel>(&m, "label_embalagem")->text(), QStringLiteral("Embalagem: 1000.00 Grama"));
        QCOMPARE(filho<QLabel>(&m, "label_item")->text(), QStringLiteral("Farinha"));
        digitar(&m, "lineEdit_quant", "3");
        clicar(&m, "pushButton_atualizar");
        // 3 packages × 1000 g = 3000 stored in quant; qmin and qopt, left as shown, keep 1000 and
        // 3000.
        QCOMPARE(textoDe("select concat(qmin,'/',qopt,'/',quant) from estoque where id_preco=7"),
                 QStringLiteral("1000/3000/3000"));
        // After a successful update the panel is cleared.
        QCOMPARE(filho<QLabel>(&m, "label_item")->text(), QString());

        // Boxes left as shown keep what is stored: 333.333 g is shown as 0.67 packages.
        clicarEstoque(m, "I02");
        QCOMPARE(caixa(&m, "lineEdit_quant"), QStringLiteral("0.67"));
        digitar(&m, "lineEdit_qmin", "0.5");
        clicar(&m, "pushButton_atualizar");
        // 0.5 packages becomes 250, so I02's package is 500 g; quant stays 333.333 instead of 0.67
        // × 500 = 335, and qopt keeps 1000.
        QCOMPARE(textoDe("select concat(qmin,'/',qopt,'/',quant) from estoque where id_preco=8"),
                 QStringLiteral("250/1000/333.333"));

        // No package: the stored values as they are.
        clicarEstoque(m, "B01");
        QCOMPARE(caixa(&m, "lineEdit_quant"), QStringLiteral("10.00"));
        digitar(&m, "lineEdit_quant", "12.5");
        clicar(&m, "pushButton_atualizar");
        QCOMPARE(valorDe("select quant from estoque where id_preco=4"), 12.5);
        QVERIFY(textosCaixas(r).isEmpty());
    }

    // A trigger makes any update setting quant to 99 fail, so a database refusal can be seen next
    // to the panel's own input checks.
    void recusasDoPainel()
    {
        QVERIFY(falharEm("estoque", "before update", "new.quant = 99"));
        RespostasEstoque r;
        MostrarEstoque m;
        m.iniciarModelo(nullptr);
        clicar(&m, "pushButton_atualizar");
        clicarEstoque(m, "B01");
        // A comma decimal is rejected as bad input, as is an empty box.
        digitar(&m, "lineEdit_quant", "1,5");
        clicar(&m, "pushButton_atualizar");
        digitar(&m, "lineEdit_quant", "");
        clicar(&m, "pushButton_atualizar");
        digitar(&m, "lineEdit_quant", "99");
        clicar(&m, "pushButton_atualizar");
        // After a failed write the typed value stays in the box.
        QCOMPARE(caixa(&m, "lineEdit_quant"), QStringLiteral("99"));
        clicar(&m, "pushButton_limpar");
        clicar(&m, "pushButton_atualizar");
        QCOMPARE(textosCaixas(r),
                 (QStringList{"Nenhum dado selecionado", "Erro na entrada de dados", "Erro na entrada de dados",
                              QString::fromUtf8("Erro na gravação de dados!"), "Nenhum dado selecionado"}));
        // None of the refused attempts changed B01's stored quant of 10.
        QCOMPARE(valorDe("select quant from estoque where id_preco=4"), 10.0);
    }

    // A sale at another station after the panel showed the stock: the typed stock would
    // undo it, so nothing is written and the panel is read again.
    void estoqueMudouEmOutraEstacao()
    {
        RespostasEstoque r;
        MostrarEstoque m;
        m.iniciarModelo(nullptr);
        clicarEstoque(m, "B01");
        // The change another station makes, after B01 was loaded into the panel.
        QVERIFY(BancoTeste::exec("update estoque set quant=9 where id_preco=4"));
        digitar(&m, "lineEdit_quant", "12");
        clicar(&m, "pushButton_atualizar");
        QCOMPARE(textosCaixas(r),
                 QStringList{QString::fromUtf8("Os dados foram alterados em outra estação. Confira e tente de novo.")});
        QCOMPARE(valorDe("select quant from estoque where id_preco=4"), 9.0);
        // The refused panel is emptied, so the user has to load the row again.
        QCOMPARE(caixa(&m, "lineEdit_quant"), QString());

        clicarEstoque(m, "B01");
        // Loading again shows the new 9, and now the typed 12 is written.
        QCOMPARE(caixa(&m, "lineEdit_quant"), QStringLiteral("9.00"));
        digitar(&m, "lineEdit_quant", "12");
        clicar(&m, "pushButton_atualizar");
        QCOMPARE(valorDe("select quant from estoque where id_preco=4"), 12.0);
    }

    // The stock column (6) is coloured from quant against qmin and qopt: quant at or below the
    // minimum is red, above it up to the optimum yellow, above the optimum light green.
    void coresPelasQuantidades()
    {
        // Coca Cola: minimum 2, optimum 5.
        const QList<QPair<double, QString>> casos = {{2, "red"}, {2.5, "yellow"}, {5, "yellow"}, {5.5, "lightgreen"}};
        for (const auto &c : casos) {
            // Each case gets a new window, so the colour comes from data read after the update.
            QVERIFY(BancoTeste::exec(QStringLiteral("update estoque set quant=%1 where id_preco=4").arg(c.first)));
            QVERIFY(BancoTeste::exec("update estoque set qmin=0, qopt=0, quant=0 where id_preco=8"));
            MostrarEstoque m;
            m.iniciarModelo(nullptr);
            // Showing at a fixed size makes the view lay out and paint, so visualRect is non-empty
            // and the grab holds real pixels.
            m.resize(900, 600);
            m.show();
            auto *v = estoque(&m);
            const QImage tela = v->viewport()->grab().toImage();
            auto cor = [&](const QString &codigo) {
                const QRect celula = v->visualRect(v->model()->index(linhaCom(v->model(), 2, codigo), 6));
                // Sampled 2 px inside the cell's top-left corner.
                return QColor(tela.pixel(celula.topLeft() + QPoint(2, 2)));
            };
            QCOMPARE(cor("B01"), QColor(c.second));
            // With qmin = qopt = quant = 0, quant is at the minimum, hence red.
            QCOMPARE(cor("I02"), QColor("red")); // a new row, all 0
        }
    }

    // The stock view re-reads the database only when the filter text differs from the one last
    // used.
    void filtroSoQuandoOTextoMuda()
    {
        MostrarEstoque m;
        m.iniciarModelo(nullptr);
        auto *v = estoque(&m);
        QCOMPARE(v->model()->rowCount(), 3);
        const qint64 antes = perguntasDaSessao();
        m.SearchData();
        QCOMPARE(perguntasDaSessao(), antes + 1); // the reading itself only
        // Typing a text and clearing it again leaves the text last used unchanged.
        digitar(&m, "lineEdit_filtro", "queijo");
        digitar(&m, "lineEdit_filtro", "");
        m.SearchData();
        QCOMPARE(v->model()->rowCount(), 3);
        digitar(&m, "lineEdit_filtro", "I0");
        m.SearchData();
        // I0 matches I01 and I02 out of the three stock rows.
        QCOMPARE(v->model()->rowCount(), 2);
        escolher(&m, "comboBox_tipo", "Bebida");
        // The category choice applies at once, on top of the I0 text, without SearchData.
        QCOMPARE(v->model()->rowCount(), 0);
    }

    // The daily alarm settings live in config tags 31 (the checkbox) and 32 (the category); each
    // block's window is destroyed before the next opens.
    void alarmeDiario()
    {
        {
            MostrarEstoque m;
            // Opening the window with tag 31 at 0 leaves it at 0 and the box unchecked.
            QCOMPARE(textoDe("select valor from config where tag=31"), QStringLiteral("0"));
            QVERIFY(!filho<QCheckBox>(&m, "checkBox_telegramdiario")->isChecked());
            QCOMPARE(filho<QComboBox>(&m, "comboBox_alrtipo")->currentText(), QStringLiteral("Categoria"));
            escolher(&m, "comboBox_alrtipo", "Bebida");
            // Choosing a category writes its id to tag 32 straight away.
            QCOMPARE(textoDe("select valor from config where tag=32"), QStringLiteral("2"));
        }
        QVERIFY(BancoTeste::exec("update config set valor='1' where tag=31"));
        {
            MostrarEstoque m;
            // A stored 1 is rewritten as 2 when the window opens, and the box shows checked.
            QCOMPARE(textoDe("select valor from config where tag=31"), QStringLiteral("2"));
            QVERIFY(filho<QCheckBox>(&m, "checkBox_telegramdiario")->isChecked());
            QCOMPARE(filho<QComboBox>(&m, "comboBox_alrtipo")->currentText(), QStringLiteral("Bebida"));
            filho<QCheckBox>(&m, "checkBox_telegramdiario")->click();
            // Unchecking writes 0 back to tag 31.
            QCOMPARE(textoDe("select valor from config where tag=31"), QStringLiteral("0"));
        }
        // A deleted category shows no entry.
        QVERIFY(BancoTeste::exec("update config set valor='99' where tag=32"));
        MostrarEstoque m;
        // Tag 32 names no existing category, so the combo selects nothing (-1).
        QCOMPARE(filho<QComboBox>(&m, "comboBox_alrtipo")->currentIndex(), -1);
    }

    // The controlled list is filled once, when the window is built, from stock rows marked
    // controle = 1.
    void controladosLidosUmaVez()
    {
        QVERIFY(BancoTeste::exec("update estoque set quant=-2 where id_preco=4"));
        // Price 1 is controlled with nothing in stock; price 2 has stock but is not controlled, so
        // it stays out of the list.
        QVERIFY(BancoTeste::exec("insert into estoque (id_preco, quant, controle) values (1, 0, 1), (2, 5, 0)"));
        Controlados c;
        auto *m = filho<QTableView>(&c, "tableView_controlados")->model();
        QCOMPARE(c.windowTitle(), QStringLiteral("Itens Controlados"));
        QCOMPARE(coluna(m, 0), (QStringList{"Calabresa Especial", "Coca Cola", "Farinha"}));
        // Items with quant 0 or below read EM FALTA; Farinha, with stock, reads ESTOQUE.
        QCOMPARE(coluna(m, 5), (QStringList{"EM FALTA", "EM FALTA", "ESTOQUE"}));
        QCOMPARE(m->headerData(3, Qt::Horizontal).toString(), QString::fromUtf8("Quant Ótima"));
        QVERIFY(BancoTeste::exec("update estoque set controle=1 where id_preco=2"));
        // Marking price 2 controlled after the window is built does not add a row: the list is not
        // read again.
        QCOMPARE(m->rowCount(), 3);
    }
};

QTEST_MAIN(TstTelasEstoque)
#include "tst_telasestoque.moc"
