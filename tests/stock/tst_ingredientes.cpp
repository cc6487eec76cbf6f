// Ingredients, what each product uses of them with the cost of a portion, the mark-up
// ranges, and the search that waits for the typing to stop.
#include "apoioestoque.h"
#include "stock/buscadigitada.h"
#include "stock/janelas/consumivel.h"
#include "stock/janelas/percvenda.h"
#include "stock/janelas/relacionaritensconsumo.h"

#include <QLCDNumber>
#include <QLabel>
#include <QLineEdit>

namespace {

// Texts of every column of row r, so a whole table row can be compared at once.
QStringList linhaDe(const QAbstractItemModel *m, int r)
{
    QStringList t;
    for (int c = 0; c < m->columnCount(); ++c)
        t << m->index(r, c).data().toString();
    return t;
}
} // namespace

class TstIngredientes : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    static QTableView *vista(QObject *j, const char *nome) { return filho<QTableView>(j, nome); }
    // Clicks the row whose given column holds the text, in that same column; the row must be
    // listed.
    static void clicarLinha(QObject *j, const char *tabela, int coluna, const QString &texto)
    {
        auto *v = vista(j, tabela);
        const int r = linhaCom(v->model(), coluna, texto);
        QVERIFY2(r >= 0, qPrintable(texto));
        emit v->clicked(v->model()->index(r, coluna));
    }
    // The value a named LCD panel shows.
    static double painel(QObject *j, const char *nome) { return filho<QLCDNumber>(j, nome)->value(); }

private slots:
    void init() { QVERIFY(criarEstoque(m_banco)); }
    void cleanup() { m_banco.destruir(); }

    // BuscaDigitada::tique is called once per timer tick with the current search text and returns
    // true when a search is due. In these rows that is tick 5 after an unchanged text since tick
    // 0, never while a changed text has stayed for only four ticks, and never for an empty text.
    void buscaEsperaODigitar_data()
    {
        // Texts of consecutive ticks; which ticks search.
        QTest::addColumn<QStringList>("textos");
        QTest::addColumn<QList<int>>("buscas");
        QTest::newRow("quinto tique igual") << QStringList{"a", "a", "a", "a", "a", "a", "a"} << QList<int>{5};
        QTest::newRow("digitando zera") << QStringList{"a", "a", "a", "ab", "ab", "ab", "ab", "ab"} << QList<int>{};
        QTest::newRow("volta ao buscado")
            << QStringList{"a", "a", "a", "a", "a", "a", "ab", "a", "a", "a", "a", "a"} << QList<int>{5};
        QTest::newRow("vazio no inicio nao busca") << QStringList{"", "", "", "", "", ""} << QList<int>{};
    }
    void buscaEsperaODigitar()
    {
        QFETCH(QStringList, textos);
        QFETCH(QList<int>, buscas);
        BuscaDigitada b;
        QList<int> feitas;
        // Records the index of each tick that asked for a search.
        for (int i = 0; i < textos.size(); ++i)
            if (b.tique(textos.at(i)))
                feitas << i;
        QCOMPARE(feitas, buscas);
    }

    void registrarIngredientes()
    {
        // Oregano is in two ingredients sections, so it is listed twice on the left.
        QVERIFY(BancoTeste::exec("insert into item (id_item, id_tipo, item_nome) values (8, 3, 'Oregano')"));
        QVERIFY(BancoTeste::exec(
            "insert into preco (id_preco, id_item, id_tamanho, id, preco) values (12, 8, 6, 'I03', 8)"));
        QVERIFY(BancoTeste::exec("insert into menu (id_menu, itemmenu, tipomenu) values (7, 'Temperos', 8)"));
        QVERIFY(BancoTeste::exec("insert into cardapio (id_menu, id_preco) values (6, 12), (7, 12)"));
        RespostasEstoque r;
        Consumivel c;
        c.setContexto(nullptr);
        auto *p = vista(&c, "tableView_itens");
        QCOMPARE(p->model()->rowCount(), 4);
        QList<QPair<int, int>> celulas;
        // Two cells of every row are selected. "Ok" must register each selected price once, so the
        // two Oregano rows give one ingredient with package 0, and the table ends with one row per
        // price.
        for (int i = 0; i < p->model()->rowCount(); ++i)
            celulas << qMakePair(i, 1) << qMakePair(i, 2);
        selecionarCelulas(p, celulas);
        clicar(&c, "pushButton_ok");
        QCOMPARE(
            textoDe("select group_concat(concat(id_precoitem,':',embalagem) order by id_precoitem) from consumivel"),
            QStringLiteral("7:1000,8:500,12:0"));
        auto *ingr = vista(&c, "tableView_consumiveis");
        QCOMPARE(ingr->model()->rowCount(), 3);
        // Column 4 of the ingredient list is the package size.
        QCOMPARE(ingr->model()->index(linhaCom(ingr->model(), 2, "Oregano"), 4).data().toDouble(), 0.0);

        // Registered elsewhere after the list loaded: still one row.
        QVERIFY(BancoTeste::exec("delete from consumivel where id_precoitem=12"));
        // The list is read while Oregano is unregistered, and then it is registered directly in
        // the database. "Ok" must not add a second row: the package stays 25 and no message
        // appears.
        c.lerConsumiveis(QString());
        QVERIFY(BancoTeste::exec("insert into consumivel (id_precoitem, embalagem) values (12, 25)"));
        selecionarCelulas(p, {{linhaCom(p->model(), 2, "Oregano"), 2}});
        clicar(&c, "pushButton_ok");
        QCOMPARE(textoDe("select group_concat(embalagem) from consumivel where id_precoitem=12"), QStringLiteral("25"));
        QVERIFY(textosCaixas(r).isEmpty());
    }

    void apagarEEditarIngredientes()
    {
        RespostasEstoque r;
        Consumivel c;
        c.setContexto(nullptr);
        auto *v = vista(&c, "tableView_consumiveis");
        // The cheese's row is looked up after sorting; two cells of that row delete one ingredient
        // after "Sim".
        v->sortByColumn(2, Qt::DescendingOrder);
        selecionarCelulas(
            v, {{linhaCom(v->model(), 2, "Queijo ralado"), 2}, {linhaCom(v->model(), 2, "Queijo ralado"), 4}});
        r.responder("Sim");
        clicar(&c, "pushButton_apagar");
        QCOMPARE(textoDe("select group_concat(id_consumivel) from consumivel"), QStringLiteral("1"));
        // Its amounts and relations stay behind.
        QCOMPARE(contar("select count(*) from quant_ingrediente where id_consumivel=2"), 1);
        QCOMPARE(contar("select count(*) from relacaoconsumiveis where id_quantingr=2"), 2);
        QCOMPARE(v->model()->rowCount(), 1);

        // The same amount writes nothing; a negative one is stored as its size.
        const QModelIndex farinha = v->model()->index(0, 4);
        // Double-clicking the package cell opens the keypad; here 1000 matches the stored value.
        r.teclado << "1000";
        emit v->doubleClicked(farinha);
        QCOMPARE(valorDe("select embalagem from consumivel where id_consumivel=1"), 1000.0);
        r.teclado << "-750";
        emit v->doubleClicked(farinha);
        QCOMPARE(valorDe("select embalagem from consumivel where id_consumivel=1"), 750.0);
        // After the write the table cell shows the stored 750.
        QCOMPARE(v->model()->index(0, 4).data().toDouble(), 750.0);
    }

    void buscaNaJanela()
    {
        Consumivel c;
        auto *p = vista(&c, "tableView_itens");
        // Each buscar() is one tick of the delayed search. After five ticks with the same text the
        // list is still complete (2 rows), and the sixth searches. The ingredient list is narrowed
        // by the same text.
        filho<QLineEdit>(&c, "lineEdit_procurar")->setText("farin");
        for (int i = 0; i < 5; ++i)
            c.buscar();
        QCOMPARE(p->model()->rowCount(), 2);
        c.buscar();
        QCOMPARE(p->model()->rowCount(), 1);
        QCOMPARE(vista(&c, "tableView_consumiveis")->model()->rowCount(), 1);
    }

    void custoDaPorcao()
    {
        RelacionarItensConsumo j;
        // An ingredient's portion costs used quantity × package price ÷ package size. Flour is 250
        // × 10 ÷ 1000 = 2.50 and cheese is 50 × 20 ÷ 500 = 2.00, so the cost is 4.5 against a sale
        // of 50. Profit is (50 ÷ 4.5 − 1) × 100 %.
        j.AtualizarProdutos(nullptr);
        clicarLinha(&j, "tableView_produtos", 1, "P01"); // Calabresa, 50.00
        auto *t = vista(&j, "tableView_ingredientes_2")->model();
        QCOMPARE(t->rowCount(), 2);
        QCOMPARE(linhaDe(t, 0), (QStringList{"Farinha", "250", "1000", "Grama", "2.50"}));
        QCOMPARE(linhaDe(t, 1), (QStringList{"Queijo ralado", "50", "500", "Grama", "2.00"}));
        QCOMPARE(painel(&j, "lcdNumber_custo"), 4.5);
        QCOMPARE(painel(&j, "lcdNumber_venda"), 50.0);
        QCOMPARE(painel(&j, "lcdNumber_lucro"), (50.0 / 4.5 - 1.0) * 100.0);

        // Rounded in single precision at each step: 0.3 × 3.33 ÷ 0.7.
        QVERIFY(BancoTeste::exec("update quant_ingrediente set quant=0.3 where id_quantingr=1"));
        QVERIFY(BancoTeste::exec("update consumivel set embalagem=0.7 where id_consumivel=1"));
        QVERIFY(BancoTeste::exec("update preco set preco=3.33 where id_preco=7"));
        clicarLinha(&j, "tableView_produtos", 1, "P01");
        // The same float steps give 0.3 × 3.33 ÷ 0.7 ≈ 1.427, shown as "1.43". The panel adds the
        // cheese's 2.00.
        const float custo = (0.3f * 3.33f) / 0.7f;
        QCOMPARE(t->index(0, 4).data().toString(), QString::number(custo, 'f', 2));
        QCOMPARE(painel(&j, "lcdNumber_custo"), double(custo + 2.0f));

        // No ingredients: no cost and no profit.
        clicarLinha(&j, "tableView_produtos", 1, "P02");
        // P02 sells at 30 and has no ingredient, so cost and profit both show 0.
        QCOMPARE(t->rowCount(), 0);
        QCOMPARE(painel(&j, "lcdNumber_custo"), 0.0);
        QCOMPARE(painel(&j, "lcdNumber_lucro"), 0.0);
        QCOMPARE(painel(&j, "lcdNumber_venda"), 30.0);
    }

    void embalagemAindaZero()
    {
        // With the cheese's package at 0, its cost cell is blank and adds nothing. The cost is 2.5
        // from the flour alone, and profit is (50 ÷ 2.5 − 1) × 100 = 1900.
        QVERIFY(BancoTeste::exec("update consumivel set embalagem=0 where id_consumivel=2"));
        RelacionarItensConsumo j;
        j.AtualizarProdutos(nullptr);
        clicarLinha(&j, "tableView_produtos", 1, "P01");
        auto *t = vista(&j, "tableView_ingredientes_2")->model();
        QCOMPARE(linhaDe(t, 1), (QStringList{"Queijo ralado", "50", "0", "Grama", ""}));
        QCOMPARE(painel(&j, "lcdNumber_custo"), 2.5);
        QCOMPARE(painel(&j, "lcdNumber_lucro"), 1900.0);
    }

    void quantidadeCompartilhada()
    {
        // The 50 g of cheese are used by Calabresa and by Mussarela.
        RespostasEstoque r;
        RelacionarItensConsumo j;
        j.AtualizarProdutos(nullptr);
        clicarLinha(&j, "tableView_produtos", 1, "P01");
        auto *ingr = vista(&j, "tableView_ingredientes");
        // Raising the cheese to 100 g costs 100 × 20 ÷ 500 = 4.00, plus the flour's 2.50, giving
        // 6.5. Mussarela shares the same amount row, so it now costs 4.0 too.
        r.teclado << "100";
        emit ingr->doubleClicked(ingr->model()->index(linhaCom(ingr->model(), 3, "Queijo ralado"), 4));
        QCOMPARE(painel(&j, "lcdNumber_custo"), 6.5);
        auto *p = vista(&j, "tableView_produtos");
        emit p->clicked(p->model()->index(linhaCom(p->model(), 2, "Mussarela"), 2));
        QCOMPARE(painel(&j, "lcdNumber_custo"), 4.0);

        // An ingredient without an amount gets its first one.
        QVERIFY(BancoTeste::exec("insert into consumivel (id_consumivel, id_precoitem, embalagem) values (3, 4, 12)"));
        // Coca Cola becomes an ingredient with no amount. Reading the ingredients again lists it,
        // and a keypad value on its amount cell creates its first amount row, with 2.
        j.lerIngredientes(QString());
        r.teclado << "2";
        emit ingr->doubleClicked(ingr->model()->index(linhaCom(ingr->model(), 3, "Coca Cola"), 4));
        QCOMPARE(valorDe("select quant from quant_ingrediente where id_consumivel=3"), 2.0);
    }

    void relacionar()
    {
        RespostasEstoque r;
        RelacionarItensConsumo j;
        j.AtualizarProdutos(nullptr);
        clicarLinha(&j, "tableView_produtos", 1, "P02");
        // Relating needs an amount picked in the ingredient list.
        clicar(&j, "pushButton_relacionar");
        QCOMPARE(textosCaixas(r), QStringList{QString::fromUtf8("Quantidade utilizada não encontrada!")});

        // Calabresa small and large with the flour's amount: the large one has it already.
        QVERIFY(BancoTeste::exec("insert into consumivel (id_consumivel, id_precoitem, embalagem) values (3, 4, 12)"));
        j.lerIngredientes(QString());
        clicarLinha(&j, "tableView_ingredientes", 3, "Farinha");
        auto *p = vista(&j, "tableView_produtos");
        auto *ingr = vista(&j, "tableView_ingredientes");
        const int farinha = linhaCom(ingr->model(), 3, "Farinha");
        const int coca = linhaCom(ingr->model(), 3, "Coca Cola"); // no amount: skipped
        // Done twice with P02 and P01 selected, together with the flour's amount and Coca Cola,
        // which has none. Only P02 gains a flour relation, because P01 already has one and Coca is
        // skipped. The second round adds nothing, leaving 4 relations, and P02 then lists flour
        // alone at 2.50.
        for (int vez = 0; vez < 2; ++vez) {
            selecionarCelulas(p, {{linhaCom(p->model(), 1, "P02"), 2}, {linhaCom(p->model(), 1, "P01"), 2}});
            selecionarCelulas(ingr, {{farinha, 3}, {coca, 3}, {farinha, 4}});
            clicar(&j, "pushButton_relacionar");
        }
        QCOMPARE(contar("select count(*) from relacaoconsumiveis"), 4);
        QCOMPARE(contar("select count(*) from relacaoconsumiveis where id_preco=2 and id_quantingr=1"), 1);
        QCOMPARE(contar("select count(*) from relacaoconsumiveis where id_preco=1 and id_quantingr=1"), 1);
        QCOMPARE(vista(&j, "tableView_ingredientes_2")->model()->rowCount(), 1);
        QCOMPARE(painel(&j, "lcdNumber_custo"), 2.5);
    }

    void duplicarEApagar()
    {
        RespostasEstoque r;
        RelacionarItensConsumo j;
        j.AtualizarProdutos(nullptr);
        // Duplicating also needs a picked amount. The pick is cleared after each duplicate, so the
        // next click warns again.
        clicar(&j, "pushButton_duplicar");
        QCOMPARE(textosCaixas(r), QStringList{QString::fromUtf8("Quantidade utilizada não encontrada!")});

        r.limpar();
        clicarLinha(&j, "tableView_ingredientes", 3, "Queijo ralado");
        // The duplicate is a second amount of cheese with quantity 0, listed as a third row.
        clicar(&j, "pushButton_duplicar");
        QCOMPARE(contar("select count(*) from quant_ingrediente where id_consumivel=2"), 2);
        QCOMPARE(contar("select count(*) from quant_ingrediente where id_consumivel=2 and quant=0"), 1);
        QCOMPARE(vista(&j, "tableView_ingredientes")->model()->rowCount(), 3);
        clicar(&j, "pushButton_duplicar"); // nothing picked since
        QCOMPARE(textosCaixas(r), QStringList{QString::fromUtf8("Quantidade utilizada não encontrada!")});
        QCOMPARE(contar("select count(*) from quant_ingrediente"), 3);

        // Deleting the flour's amount leaves its relation, which the product no longer lists.
        r.limpar();
        clicarLinha(&j, "tableView_ingredientes", 3, "Farinha");
        r.responder("Sim");
        // Deleting the flour's amount after "Sim" keeps its relation row. P01 then lists only the
        // cheese.
        clicar(&j, "pushButton_apagar");
        QCOMPARE(textosCaixas(r), QStringList{"Confirma apagar item?"});
        QCOMPARE(contar("select count(*) from quant_ingrediente where id_quantingr=1"), 0);
        QCOMPARE(contar("select count(*) from relacaoconsumiveis where id_quantingr=1"), 1);
        clicarLinha(&j, "tableView_produtos", 1, "P01");
        QCOMPARE(vista(&j, "tableView_ingredientes_2")->model()->rowCount(), 1);

        // A relation picked in the product's list.
        clicarLinha(&j, "tableView_ingredientes_2", 0, "Queijo ralado");
        // Clicking a relation in the product's list names it in the label. "Não" keeps it, and
        // "Sim" deletes it and empties the list.
        QCOMPARE(filho<QLabel>(&j, "label_ingrediente_2")->text(), QStringLiteral("Queijo ralado"));
        r.responder(QString::fromUtf8("Não"));
        clicar(&j, "pushButton_apagaringrediente");
        QCOMPARE(contar("select count(*) from relacaoconsumiveis where id_relconsumiveis=2"), 1);
        r.responder("Sim");
        clicar(&j, "pushButton_apagaringrediente");
        QCOMPARE(contar("select count(*) from relacaoconsumiveis where id_relconsumiveis=2"), 0);
        QCOMPARE(vista(&j, "tableView_ingredientes_2")->model()->rowCount(), 0);
    }

    void faixas_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QVariant>("gravado"); // invalid: refused
        // A comma is read as the decimal point and a minus sign is accepted. Letters, a second
        // point, a percent sign or an empty text are refused with a message; nothing is written
        // and the form keeps its text.
        QTest::newRow("virgula") << "12,5" << QVariant(12.5);
        QTest::newRow("negativo") << "-5" << QVariant(-5.0);
        QTest::newRow("letra") << "12a" << QVariant();
        QTest::newRow("dois pontos") << "1.2.3" << QVariant();
        QTest::newRow("sinal de por cento") << "10%" << QVariant();
        QTest::newRow("vazio") << "" << QVariant();
    }
    void faixas()
    {
        QFETCH(QString, texto);
        QFETCH(QVariant, gravado);
        RespostasEstoque r;
        PercVenda p;
        filho<QLineEdit>(&p, "lineEdit_faixa")->setText("Frios");
        filho<QLineEdit>(&p, "lineEdit_perc")->setText(texto);
        clicar(&p, "pushButton_ok");
        if (gravado.isValid()) {
            QVERIFY(textosCaixas(r).isEmpty());
            QCOMPARE(valorDe("select percentual from perc_venda where nomefaixa='Frios'"), gravado.toDouble());
            // A stored range clears the name field.
            QVERIFY(filho<QLineEdit>(&p, "lineEdit_faixa")->text().isEmpty());
        } else {
            QCOMPARE(textosCaixas(r), QStringList{"Favor digitar um valor para essa faixa!"});
            QCOMPARE(contar("select count(*) from perc_venda where nomefaixa='Frios'"), 0);
            QCOMPARE(filho<QLineEdit>(&p, "lineEdit_perc")->text(), texto);
        }
    }

    void faixaEscolhidaEAtualizada()
    {
        RespostasEstoque r;
        PercVenda p;
        auto *v = vista(&p, "tableView_faixas");
        QCOMPARE(v->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nome"));
        // An empty name is refused before the percent is looked at.
        clicar(&p, "pushButton_ok");
        QCOMPARE(textosCaixas(r), QStringList{"Favor digitar um nome para essa faixa!"});

        // Clicking a range loads it and turns "Ok" into "Atualizar". The update writes the new
        // percent to that id and the button reads "Ok" again. The list is ordered by percent, so
        // Mercearia at 20 comes first.
        emit v->clicked(v->model()->index(linhaCom(v->model(), 1, "Mercearia"), 1));
        QCOMPARE(filho<QPushButton>(&p, "pushButton_ok")->text(), QStringLiteral("Atualizar"));
        QCOMPARE(filho<QLineEdit>(&p, "lineEdit_perc")->text(), QStringLiteral("35"));
        filho<QLineEdit>(&p, "lineEdit_perc")->setText("20");
        clicar(&p, "pushButton_ok");
        QCOMPARE(textoDe("select group_concat(concat(id_percvenda,':',percentual)) from perc_venda"),
                 QStringLiteral("1:30,2:20"));
        QCOMPARE(filho<QPushButton>(&p, "pushButton_ok")->text(), QStringLiteral("Ok"));
        QCOMPARE(v->model()->index(0, 1).data().toString(), QStringLiteral("Mercearia")); // lowest first

        // "Ok" without a pick adds, even with a name in use.
        filho<QLineEdit>(&p, "lineEdit_faixa")->setText("Bebidas");
        // No range is picked any more, so this adds a row under a name already in use.
        filho<QLineEdit>(&p, "lineEdit_perc")->setText("40");
        clicar(&p, "pushButton_ok");
        QCOMPARE(contar("select count(*) from perc_venda where nomefaixa='Bebidas'"), 2);
    }

    void faixaQueNaoGrava()
    {
        // Every insert into perc_venda fails. The error box is shown and both fields keep their
        // text.
        QVERIFY(falharEm("perc_venda", "before insert", "1"));
        RespostasEstoque r;
        PercVenda p;
        filho<QLineEdit>(&p, "lineEdit_faixa")->setText("Frios");
        filho<QLineEdit>(&p, "lineEdit_perc")->setText("25");
        clicar(&p, "pushButton_ok");
        QCOMPARE(textosCaixas(r), QStringList{QString::fromUtf8("Erro na gravação de dados!")});
        QCOMPARE(filho<QLineEdit>(&p, "lineEdit_faixa")->text(), QStringLiteral("Frios"));
        QCOMPARE(filho<QLineEdit>(&p, "lineEdit_perc")->text(), QStringLiteral("25"));
    }
};

QTEST_MAIN(TstIngredientes)
#include "tst_ingredientes.moc"
