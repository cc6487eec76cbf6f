// The stock entry window: lines and stock rows taken into the form, the sale price from a
// mark-up range, the three ways "Ok" records the form, deleting lines and taking the size
// field out of the lines' codes.
#include "apoioestoque.h"
#include "core/globais.h"
#include "catalogue/janelas/instalar.h"
#include "stock/janelas/entrada.h"
#include "core/repeticao.h"
#include "support/conflito.h"
#include "support/outraestacao.h"
#include "support/sessaoteste.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace {
// An open invoice line; returns its id.
int linha(const QString &cean, const QString &descricao, double custo, double qtde)
{
    // Inserts one open line of invoice 77 with a fixed date, nothing taken in yet (entrada 0,
    // qtde_ins 0). If the insert fails, the warning is printed and lastInsertId() is invalid, so 0
    // is returned.
    QSqlQuery q;
    q.prepare("insert into entrada (cean, descricao, custo, qtde, data, notafiscal, entrada, qtde_ins) "
              "values (:c, :d, :p, :q, 1718000000, 77, 0, 0)");
    q.bindValue(":c", cean);
    q.bindValue(":d", descricao);
    q.bindValue(":p", custo);
    q.bindValue(":q", qtde);
    if (!q.exec())
        qWarning() << q.lastError().text();
    return q.lastInsertId().toInt();
}

// Reads the visible text of a named widget of any kind: a button first, then a line edit,
// otherwise a label. This lets tests check the quantity and price buttons and the cost label
// through one call.
QString texto(QObject *janela, const char *nome)
{
    if (auto *b = janela->findChild<QAbstractButton *>(QLatin1String(nome)))
        return b->text();
    if (auto *l = janela->findChild<QLineEdit *>(QLatin1String(nome)))
        return l->text();
    return filho<QLabel>(janela, nome)->text();
}

} // namespace

class TstEntrada : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    // Finds the invoice line whose code is in column 4 and double-clicks column 3 of that row,
    // which loads the line into the form; the line must be listed.
    static void duploClique(Entrada &e, const QString &cean)
    {
        auto *v = filho<QTableView>(&e, "tableView_entrada");
        const int r = linhaCom(v->model(), 4, cean);
        QVERIFY2(r >= 0, qPrintable(cean));
        emit v->doubleClicked(v->model()->index(r, 3));
    }
    // The stock table keeps the price id in column 1. Double-clicking a stock row loads an
    // existing price for an adjustment, not for an entry.
    static void duploCliqueEstoque(Entrada &e, int idPreco)
    {
        auto *v = filho<QTableView>(&e, "tableView_estoque");
        const int r = linhaCom(v->model(), 1, QString::number(idPreco));
        QVERIFY2(r >= 0, qPrintable(QString::number(idPreco)));
        emit v->doubleClicked(v->model()->index(r, 3));
    }
    // Row count of the invoice lines as currently filtered; a line taken in whole leaves it.
    static int linhasListadas(Entrada &e) { return filho<QTableView>(&e, "tableView_entrada")->model()->rowCount(); }

private slots:
    // The code-part picker opens through the hook its subsystem installs, as in the program.
    void initTestCase() { instalarCatalogo(); }
    void init()
    {
        // Each test starts from a fresh copy of the catalogue and stock rows, destroyed again in
        // cleanup, so fixed ids such as price 4 and item 3 are the same in every test.
        QVERIFY(criarEstoque(m_banco));
        // entries deleted change the stock: a manager's
        alterarSessao([&](Sessao &s) { s.tipo = 1; });
    }
    void cleanup() { m_banco.destruir(); }

    // Sale price is cost plus the range's mark-up, rounded up to a whole unit. Cost 10 at 30 %
    // gives 13.00; at 35 % it gives 13.50, shown as 14.00. Cost 7.20 with no range shows 8.00, and
    // a zero cost stays 0.00.
    void precoPelaFaixa_data()
    {
        QTest::addColumn<double>("custo");
        QTest::addColumn<QString>("faixa");
        QTest::addColumn<QString>("venda");
        // clang-format off
        QTest::newRow("30 %") << 10.0 << "Bebidas%" << "R$13.00";
        QTest::newRow("35 % sobe ao real") << 10.0 << "Mercearia%" << "R$14.00";
        QTest::newRow("sem faixa sobe ao real") << 7.2 << "Faixa %" << "R$8.00";
        QTest::newRow("custo zero") << 0.0 << "Bebidas%" << "R$0.00";
        // clang-format on
    }
    void precoPelaFaixa()
    {
        QFETCH(double, custo);
        QFETCH(QString, faixa);
        QFETCH(QString, venda);
        linha("NV1", "Azeite", custo, 3);
        RespostasEstoque r;
        // The window is built after the line is inserted, so it lists it at once.
        Entrada e;
        duploClique(e, "NV1");
        // The first range is chosen and priced at once.
        QCOMPARE(filho<QComboBox>(&e, "comboBox_faixa")->currentText(), QStringLiteral("Bebidas%"));
        // Picking another range reprices right away; the cost label shows the line's cost with two
        // decimals whatever the range.
        escolher(&e, "comboBox_faixa", faixa);
        QCOMPARE(texto(&e, "pushButton_venda"), venda);
        QCOMPARE(texto(&e, "label_precocusto"), QStringLiteral("R$%1").arg(custo, 0, 'f', 2));
        QCOMPARE(r.pickers, 0); // no catalogue price has the code
    }

    // Code NV2 has no catalogue price, so no picker opens. Each "Ok" stops at the first missing
    // choice, in the order range, size, category, description, and shows one message. None of the
    // four clicks creates an item.
    void recusasNaOrdem()
    {
        linha("NV2", "Azeite", 10, 3);
        const int itens = contar("select count(*) from item");
        RespostasEstoque r;
        Entrada e;
        duploClique(e, "NV2");
        escolher(&e, "comboBox_faixa", "Faixa %");
        clicar(&e, "pushButton_ajuste");
        escolher(&e, "comboBox_faixa", "Bebidas%");
        clicar(&e, "pushButton_ajuste");
        escolher(&e, "comboBox_tamanho", "Litro");
        clicar(&e, "pushButton_ajuste");
        escolher(&e, "comboBox_tipo", "Insumo");
        filho<QLineEdit>(&e, "lineEdit_descricao_2")->clear();
        clicar(&e, "pushButton_ajuste");
        QCOMPARE(textosCaixas(r),
                 (QStringList{"Selecionar Faixa de %", "Selecionar tamanho", "Selecionar categoria",
                              QString::fromUtf8("Favor selecionar descrição do item")}));
        QCOMPARE(contar("select count(*) from item"), itens);

        // A price picked whose item has no description.
        r.limpar();
        // This code already has prices, so the picker opens and is answered with price 7. The
        // category then locks and the size comes from that price, and "Ok" refuses the item's
        // blank description.
        linha("i01", "Farinha 1kg", 4, 3);
        // Reloads the invoice lines with an empty filter so the new line is listed.
        e.mostrarNotaFiscal(QString());
        r.precos << 7;
        duploClique(e, "i01");
        QCOMPARE(r.pickers, 1);
        QVERIFY(!filho<QComboBox>(&e, "comboBox_tipo")->isEnabled());
        QCOMPARE(filho<QComboBox>(&e, "comboBox_tamanho")->currentText(), QStringLiteral("Grama"));
        clicar(&e, "pushButton_ajuste");
        QCOMPARE(textosCaixas(r), QStringList{QString::fromUtf8("Descrição do item em branco")});
    }

    void precoDoMesmoTamanhoJaCadastrado()
    {
        // P03 is Mussarela Grande and Pequena and Calabresa Lata; nothing is picked.
        linha("p03", "Mussarela de bufala", 30, 2);
        RespostasEstoque r;
        Entrada e;
        // The code matches catalogue prices, so the picker opens; it is closed without a pick.
        r.precos << 0;
        duploClique(e, "p03");
        QCOMPARE(r.pickers, 1);
        // The code is shown upper-cased and locked, since it came from the line and matches
        // catalogue prices.
        QCOMPARE(texto(&e, "lineEdit_codigo"), QStringLiteral("P03"));
        QVERIFY(!filho<QLineEdit>(&e, "lineEdit_codigo")->isEnabled());
        // Nothing picked: no category is taken from the picker's first row.
        QCOMPARE(filho<QComboBox>(&e, "comboBox_tipo")->currentIndex(), 0);
        QVERIFY(filho<QComboBox>(&e, "comboBox_tipo")->isEnabled());
        escolher(&e, "comboBox_tipo", "Pizza");
        escolher(&e, "comboBox_tamanho", "Grande");
        const int precos = contar("select count(*) from preco");
        // Pizza Grande already exists under P03, so "Ok" refuses with a message and adds no price.
        clicar(&e, "pushButton_ajuste");
        QCOMPARE(textosCaixas(r), QStringList{QString::fromUtf8("Sistema já possui item cadastrado")});
        QCOMPARE(contar("select count(*) from preco"), precos);

        // Another size, still nothing picked: a new item named as the line, not a price
        // added to whichever item the picker listed first.
        r.limpar();
        // The picker again closes without a pick. The count of item 2's prices is kept so the test
        // can show nothing was added there.
        r.precos << 0;
        const int itens = contar("select count(*) from item");
        const int precosMussarela = contar("select count(*) from preco where id_item=2");
        duploClique(e, "p03");
        escolher(&e, "comboBox_tipo", "Pizza");
        escolher(&e, "comboBox_tamanho", "Litro");
        // A size P03 lacks goes in silently. It creates one new item named after the line, with
        // its price under P03 and the line's quantity of 2 in stock.
        clicar(&e, "pushButton_ajuste");
        QVERIFY(textosCaixas(r).isEmpty());
        QCOMPARE(contar("select count(*) from item"), itens + 1);
        QCOMPARE(contar("select count(*) from preco where id_item=2"), precosMussarela);
        QCOMPARE(contar("select count(*) from preco join item using (id_item) where item_nome='Mussarela de bufala' "
                        "and id_tamanho=5 and id='P03'"),
                 1);
        QCOMPARE(valorDe("select quant from estoque join preco using (id_preco) join item using (id_item) "
                         "where item_nome='Mussarela de bufala'"),
                 2.0);
    }

    void entradaEmDuasVezes()
    {
        // Quantity 10 arrives at cost 20; only 4 are taken in first.
        const int id = linha("AZ500", "Azeite 500ml", 20, 10);
        RespostasEstoque r;
        Entrada e;
        duploClique(e, "AZ500");
        QCOMPARE(texto(&e, "pushButton_qtde"), QStringLiteral("10"));
        // The keypad answer replaces the quantity shown on the button.
        r.teclado << "4";
        clicar(&e, "pushButton_qtde");
        escolher(&e, "comboBox_tamanho", "Litro");
        escolher(&e, "comboBox_tipo", "Insumo");
        // The code has no price yet, so no picker opens. "Ok" creates item, price, menu entry and
        // stock row without any message.
        clicar(&e, "pushButton_ajuste");
        QVERIFY(textosCaixas(r).isEmpty());

        // contar returns the first column of the first row, here the new price's id.
        const int idPreco = contar("select id_preco from preco where id='AZ500'");
        QVERIFY(idPreco > 0);
        // The print routing of a new item is the catalogue's, never the supplier's code.
        QCOMPARE(textoDe("select cean from item join preco using (id_item) where id='AZ500'"), QStringLiteral("255"));
        QCOMPARE(textoDe("select item_nome from item join preco using (id_item) where id='AZ500'"),
                 QStringLiteral("Azeite 500ml"));
        // Sale price 26 is the cost of 20 plus the 30 % of the first range, chosen when the line
        // loaded.
        QCOMPARE(valorDe("select preco from preco where id='AZ500'"), 26.0);
        QCOMPARE(contar(QStringLiteral("select id_menu from cardapio where id_preco=%1").arg(idPreco)), 1);
        QCOMPARE(valorDe(QStringLiteral("select quant from estoque where id_preco=%1").arg(idPreco)), 4.0);
        // qtde_ins records the 4 taken. The line stays listed, since 4 of 10 are in, and the
        // quantity button is cleared.
        QCOMPARE(valorDe(QStringLiteral("select qtde_ins from entrada where id_entrada=%1").arg(id)), 4.0);
        QCOMPARE(linhasListadas(e), 1);
        QCOMPARE(texto(&e, "pushButton_qtde"), QString());

        // The rest goes to the price now in the catalogue.
        r.precos << idPreco;
        // The second time the code has a price, so the picker opens and is answered with it. The 6
        // more make 10 in stock and mark the line entered (entrada 1), so it leaves the list. This
        // path shows the success box and creates no second price.
        duploClique(e, "AZ500");
        QCOMPARE(r.pickers, 1);
        r.teclado << "6";
        clicar(&e, "pushButton_qtde");
        clicar(&e, "pushButton_ajuste");
        QCOMPARE(textosCaixas(r), QStringList{QString::fromUtf8("Gravação de dados Ok!")});
        QCOMPARE(valorDe(QStringLiteral("select quant from estoque where id_preco=%1").arg(idPreco)), 10.0);
        QCOMPARE(
            textoDe(QStringLiteral("select concat(qtde_ins,'/',entrada) from entrada where id_entrada=%1").arg(id)),
            QStringLiteral("10.0000/1"));
        QCOMPARE(linhasListadas(e), 0);
        QCOMPARE(contar("select count(*) from preco where id='AZ500'"), 1);
    }

    // A code typed by hand and its price picked at "Ok": the stock goes up and the sale price
    // is the catalogue's, unless one was typed.
    void codigoDigitadoGuardaOPrecoEscolhido_data()
    {
        QTest::addColumn<QString>("venda");
        QTest::addColumn<double>("preco");
        QTest::newRow("sem preço digitado") << QString() << 6.0;
        QTest::newRow("preço digitado") << QStringLiteral("6.5") << 6.5;
    }
    // A code typed without an invoice line. The picker opens at "Ok" rather than at a
    // double-click, and the typed 12 is added to price 4's stock.
    void codigoDigitadoGuardaOPrecoEscolhido()
    {
        QFETCH(QString, venda);
        QFETCH(double, preco);
        // coalesce gives 0 when price 4 has no stock row, so "antes + 12" still holds.
        const double antes = valorDe("select coalesce(sum(quant), 0) from estoque where id_preco=4");
        RespostasEstoque r;
        Entrada e;
        filho<QLineEdit>(&e, "lineEdit_codigo")->setText("b01");
        r.teclado << "12";
        clicar(&e, "pushButton_qtde");
        if (!venda.isEmpty()) {
            r.teclado << venda;
            clicar(&e, "pushButton_venda");
        }
        r.precos << 4;
        clicar(&e, "pushButton_ajuste");
        QCOMPARE(r.pickers, 1);
        QCOMPARE(textosCaixas(r), QStringList{QString::fromUtf8("Gravação de dados Ok!")});
        QCOMPARE(valorDe("select quant from estoque where id_preco=4"), antes + 12);
        QCOMPARE(valorDe("select preco from preco where id_preco=4"), preco);
    }

    // Stock taken in while another station writes the same rows: tried again from the start,
    // and the user told only when every try met it; nothing half-written.
    void entradaEmConflito_data()
    {
        QTest::addColumn<int>("conflitos");
        QTest::newRow("um") << 1;
        QTest::newRow("todas as tentativas") << TENTATIVAS_UNIDADE;
    }
    void entradaEmConflito()
    {
        QFETCH(int, conflitos);
        const int id = linha("B01", "Coca Cola lata", 3, 10);
        const double antes = valorDe("select coalesce(sum(quant), 0) from estoque where id_preco=4");
        // Makes the next `conflitos` inserts into estoque conflict. With 1 conflict a later try
        // writes everything. With TENTATIVAS_UNIDADE conflicts every try fails: the conflict text
        // is shown, and neither the stock nor the line's qtde_ins moves.
        QVERIFY(conflitarInsercoes(QSqlDatabase::database(), "estoque", conflitos));
        RespostasEstoque r;
        Entrada e;
        r.precos << 4;
        duploClique(e, "B01");
        clicar(&e, "pushButton_ajuste");
        const bool gravado = conflitos < TENTATIVAS_UNIDADE;
        QCOMPARE(textosCaixas(r), QStringList{gravado ? QString::fromUtf8("Gravação de dados Ok!") : textoConflito()});
        QCOMPARE(valorDe("select coalesce(sum(quant), 0) from estoque where id_preco=4"), antes + (gravado ? 10 : 0));
        QCOMPARE(valorDe(QStringLiteral("select qtde_ins from entrada where id_entrada=%1").arg(id)),
                 gravado ? 10.0 : 0.0);
    }

    void quantidadeFracionada()
    {
        // Half a unit: the button shows "0.5" unrounded, and the whole 0.5 goes to stock and marks
        // the line entered.
        const int id = linha("MS.1", "Mussarela fatiada", 39.5, 0.5);
        RespostasEstoque r;
        Entrada e;
        duploClique(e, "MS.1");
        QCOMPARE(texto(&e, "pushButton_qtde"), QStringLiteral("0.5"));
        escolher(&e, "comboBox_tamanho", "Kg");
        escolher(&e, "comboBox_tipo", "Insumo");
        clicar(&e, "pushButton_ajuste");
        QCOMPARE(valorDe("select quant from estoque join preco using (id_preco) where id='MS.1'"), 0.5);
        // contar reads the entrada flag itself, which is 1 once the line is fully in.
        QCOMPARE(contar(QStringLiteral("select entrada from entrada where id_entrada=%1").arg(id)), 1);

        // The keypad keeps decimals too.
        linha("MS.2", "Presunto", 30, 3);
        e.mostrarNotaFiscal(QString());
        duploClique(e, "MS.2");
        r.teclado << "1.25";
        // A typed 1.25 reaches both the stock and qtde_ins without rounding.
        clicar(&e, "pushButton_qtde");
        QCOMPARE(texto(&e, "pushButton_qtde"), QStringLiteral("1.25"));
        escolher(&e, "comboBox_tamanho", "Kg");
        escolher(&e, "comboBox_tipo", "Insumo");
        clicar(&e, "pushButton_ajuste");
        QCOMPARE(valorDe("select quant from estoque join preco using (id_preco) where id='MS.2'"), 1.25);
        QCOMPARE(valorDe("select qtde_ins from entrada where cean='MS.2'"), 1.25);
    }

    void ajusteDeEstoque()
    {
        // Coca Cola (price 4) holds 10.
        RespostasEstoque r;
        Entrada e;
        // An adjustment loads a stock row. Code and size come from the price, and the range is
        // locked. The keypad value replaces the stock, so 10 becomes 7 rather than 17. The typed
        // description renames item 3, and its sale price stays 6.
        e.MostrarEstoque(QString());
        duploCliqueEstoque(e, 4);
        QCOMPARE(texto(&e, "lineEdit_codigo"), QStringLiteral("B01"));
        QCOMPARE(filho<QComboBox>(&e, "comboBox_tamanho")->currentText(), QStringLiteral("Lata"));
        QVERIFY(!filho<QComboBox>(&e, "comboBox_faixa")->isEnabled());
        r.teclado << "7";
        clicar(&e, "pushButton_qtde");
        filho<QLineEdit>(&e, "lineEdit_descricao_2")->setText("Coca Cola 350ml");
        clicar(&e, "pushButton_ajuste");
        QVERIFY(textosCaixas(r).isEmpty());
        QCOMPARE(valorDe("select quant from estoque where id_preco=4"), 7.0);
        QCOMPARE(textoDe("select item_nome from item where id_item=3"), QStringLiteral("Coca Cola 350ml"));
        // The test expects the renamed item's cean to be null afterwards.
        QVERIFY(BancoTeste::valor("select cean from item where id_item=3").isNull());
        QCOMPARE(valorDe("select preco from preco where id_preco=4"), 6.0);

        // Decimals, and the checks of a new price.
        e.MostrarEstoque(QString());
        duploCliqueEstoque(e, 4);
        r.teclado << "2.5";
        clicar(&e, "pushButton_qtde");
        // "Tamanhos" is refused as if no size were chosen. After "Lata" is picked again, 2.5
        // replaces the 7.
        escolher(&e, "comboBox_tamanho", "Tamanhos");
        clicar(&e, "pushButton_ajuste");
        QCOMPARE(textosCaixas(r), QStringList{"Selecionar tamanho"});
        escolher(&e, "comboBox_tamanho", "Lata");
        clicar(&e, "pushButton_ajuste");
        QCOMPARE(valorDe("select quant from estoque where id_preco=4"), 2.5);
    }

    void ajusteQueFalhaDesfazTudo()
    {
        // A trigger fails the stock update of price 4. The rename made in the same "Ok" is undone
        // as well, so both writes must share one transaction, and the stock stays 10.
        QVERIFY(falharEm("estoque", "before update", "new.id_preco = 4"));
        RespostasEstoque r;
        Entrada e;
        e.MostrarEstoque(QString());
        duploCliqueEstoque(e, 4);
        r.teclado << "7";
        clicar(&e, "pushButton_qtde");
        filho<QLineEdit>(&e, "lineEdit_descricao_2")->setText("Outro nome");
        clicar(&e, "pushButton_ajuste");
        QCOMPARE(textosCaixas(r), QStringList{QString::fromUtf8("Erro na atualização de estoque")});
        QCOMPARE(textoDe("select item_nome from item where id_item=3"), QStringLiteral("Coca Cola"));
        QCOMPARE(valorDe("select quant from estoque where id_preco=4"), 10.0);
    }

    void novoPrecoQueFalhaNaoDeixaNada()
    {
        // Every insert into cardapio fails, so creating the new price breaks partway. Item, price
        // and stock counts must all stay as they were, and the line stays unmarked.
        QVERIFY(falharEm("cardapio", "before insert", "1"));
        const int id = linha("NV3", "Vinagre", 5, 6);
        const int itens = contar("select count(*) from item");
        const int precos = contar("select count(*) from preco");
        const int estoques = contar("select count(*) from estoque");
        RespostasEstoque r;
        Entrada e;
        duploClique(e, "NV3");
        escolher(&e, "comboBox_tamanho", "Litro");
        escolher(&e, "comboBox_tipo", "Insumo");
        clicar(&e, "pushButton_ajuste");
        QCOMPARE(textosCaixas(r), QStringList{QString::fromUtf8("Erro na atualização de estoque")});
        QCOMPARE(contar("select count(*) from item"), itens);
        QCOMPARE(contar("select count(*) from preco"), precos);
        QCOMPARE(contar("select count(*) from estoque"), estoques);
        QCOMPARE(contar(QStringLiteral("select entrada from entrada where id_entrada=%1").arg(id)), 0);
        QVERIFY(!filho<QLineEdit>(&e, "lineEdit_descricao_2")->isEnabled());

        // Once the section takes it, the same form goes in whole: no id from the failed try.
        QVERIFY(BancoTeste::exec("drop trigger falha_cardapio_insert"));
        // Clicking "Ok" again with the same form must create exactly one item and one NV3 price;
        // no id from the rolled-back try is reused.
        clicar(&e, "pushButton_ajuste");
        QCOMPARE(contar("select count(*) from item"), itens + 1);
        QCOMPARE(contar("select count(*) from preco p join item i using (id_item) where p.id='NV3'"), 1);
    }

    void duasEstacoesNaMesmaLinha()
    {
        // Coca Cola (price 4, 10 in stock) arrives; the other station enters the line first.
        const int id = linha("B01", "Coca Cola lata", 3, 10);
        RespostasEstoque r;
        Entrada e;
        r.precos << 4;
        duploClique(e, "B01");
        // Another connection marks the line entered and adds 10 to price 4, holding its
        // transaction open. This station's "Ok" waits on those rows, then finds the line taken and
        // only reports it. The stock ends at 20, not 30, and the line leaves the list.
        OutraEstacao outra(m_banco.config());
        QVERIFY(
            outra.segurar({QStringLiteral("update entrada set qtde_ins=qtde, entrada=1 where id_entrada=%1").arg(id),
                           "update estoque set quant=quant+10 where id_preco=4"},
                          300));
        clicar(&e, "pushButton_ajuste");
        QVERIFY(outra.terminar());
        QCOMPARE(textosCaixas(r),
                 QStringList{QString::fromUtf8("Este item da nota fiscal já foi lançado em outra estação!")});
        QCOMPARE(valorDe("select quant from estoque where id_preco=4"), 20.0);
        QCOMPARE(valorDe(QStringLiteral("select qtde_ins from entrada where id_entrada=%1").arg(id)), 10.0);
        QCOMPARE(linhasListadas(e), 0);
    }

    void semLinhaDaNota()
    {
        // A form filled by hand with no invoice line. The code is stored upper-cased, 5 go into
        // stock, a menu entry is made, and no line is added to entrada.
        const int linhas = contar("select count(*) from entrada");
        RespostasEstoque r;
        Entrada e;
        filho<QLineEdit>(&e, "lineEdit_codigo")->setText("man1");
        filho<QLineEdit>(&e, "lineEdit_descricao_2")->setText("Guardanapo");
        r.teclado << "5";
        clicar(&e, "pushButton_qtde");
        escolher(&e, "comboBox_tamanho", "Grande");
        escolher(&e, "comboBox_tipo", "Bebida");
        clicar(&e, "pushButton_ajuste");
        QVERIFY(textosCaixas(r).isEmpty());
        QCOMPARE(valorDe("select quant from estoque join preco using (id_preco) where id='MAN1'"), 5.0);
        QCOMPARE(contar("select count(*) from cardapio join preco using (id_preco) where id='MAN1'"), 1);
        QCOMPARE(contar("select count(*) from entrada"), linhas);
    }

    void apagarLinhas()
    {
        linha("A1", "Alho", 1, 1);
        const int b = linha("B1", "Batata", 1, 1);
        const int c = linha("C1", "Cebola", 1, 1);
        RespostasEstoque r;
        Entrada e;
        // Delete with nothing selected only warns.
        clicar(&e, "pushButton_ajuste_3");
        QCOMPARE(textosCaixas(r), QStringList{"Favor Selecionar Item!"});

        // Sorted by description, newest last; two cells of one row delete it once.
        auto *v = filho<QTableView>(&e, "tableView_entrada");
        // Sorting moves rows, so row numbers are looked up afterwards. Cells from B1 twice and C1
        // once must delete exactly those two lines.
        v->sortByColumn(3, Qt::DescendingOrder);
        const int rb = linhaCom(v->model(), 4, "B1");
        const int rc = linhaCom(v->model(), 4, "C1");
        selecionarCelulas(v, {{rb, 3}, {rb, 4}, {rc, 2}});
        r.limpar();
        // The confirmation is answered "Sim"; afterwards the list holds the one line left.
        r.responder("Sim");
        clicar(&e, "pushButton_ajuste_3");
        QCOMPARE(textosCaixas(r), QStringList{"Confirma apagar?"});
        QCOMPARE(contar(QStringLiteral("select count(*) from entrada where id_entrada in (%1, %2)").arg(b).arg(c)), 0);
        QCOMPARE(textoDe("select group_concat(cean) from entrada"), QStringLiteral("A1"));
        QCOMPARE(linhasListadas(e), 1);
    }

    void filtros()
    {
        linha("78911", "Oleo de soja", 1, 1);
        linha("78922", "Farinha de trigo", 1, 1);
        Entrada e;
        QCOMPARE(linhasListadas(e), 2);
        // Words match the description in any order, and codes match by prefix: "7891" finds 78911
        // but not 78922.
        filho<QLineEdit>(&e, "lineEdit_notaFiscal")->setText("trigo farinha");
        e.SearchData();
        QCOMPARE(linhasListadas(e), 1);
        filho<QLineEdit>(&e, "lineEdit_notaFiscal")->setText("7891");
        e.SearchData();
        QCOMPARE(linhasListadas(e), 1);
        filho<QLineEdit>(&e, "lineEdit_notaFiscal")->setText("77"); // the invoice number is no filter
        e.SearchData();
        QCOMPARE(linhasListadas(e), 0);

        auto *estoque = filho<QTableView>(&e, "tableView_estoque");
        auto *filtroEstoque = filho<QLineEdit>(&e, "lineEdit_filtroNovosItens");
        // Ticking the box copies the search text into the stock filter and locks that field, and
        // each later search copies it again. The type combo narrows the stock list further:
        // "Bebida" hides the one match and "Categoria" brings it back.
        filho<QCheckBox>(&e, "checkBox_filtrarNF")->click();
        QCOMPARE(filtroEstoque->text(), QStringLiteral("77"));
        QVERIFY(!filtroEstoque->isEnabled());
        filho<QLineEdit>(&e, "lineEdit_notaFiscal")->setText("queijo");
        e.SearchData();
        QCOMPARE(filtroEstoque->text(), QStringLiteral("queijo"));
        QCOMPARE(estoque->model()->rowCount(), 1);
        escolher(&e, "comboBox_itensTipo", "Bebida");
        QCOMPARE(estoque->model()->rowCount(), 0);
        escolher(&e, "comboBox_itensTipo", "Categoria");
        QCOMPARE(estoque->model()->rowCount(), 1);
    }

    // Removes dot-separated field n, counted from 1. n=2 drops "M" from "1234.M.AZUL", and n=1
    // keeps only "M" of "1234.M". A field past the end, or n=0, leaves the code as it is. Dropping
    // "B" from ".A.B" leaves ".A", whose leading dot also goes, giving "A". Dropping "B" from
    // "A..B" keeps "A." with its dot.
    void cutField_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("esperado");
        // clang-format off
        QTest::newRow("campo do meio") << 2 << "1234.M.AZUL" << "1234.AZUL";
        QTest::newRow("alem do fim") << 3 << "1234.M" << "1234.M";
        QTest::newRow("primeiro") << 1 << "1234.M" << "M";
        QTest::newRow("ponto inicial some") << 3 << ".A.B" << "A";
        QTest::newRow("zero mantem") << 0 << "1234.M" << "1234.M";
        QTest::newRow("campo vazio no meio") << 3 << "A..B" << "A.";
        // clang-format on
    }
    void cutField()
    {
        QFETCH(int, n);
        QFETCH(QString, codigo);
        QFETCH(QString, esperado);
        QCOMPARE(Entrada::cutField(n, codigo), esperado);
    }

    void retirarTamanhoDasListadas()
    {
        // Three lines; only the two the "Camisa" search lists will be changed.
        const int azul = linha("ab.m.azul", "Camisa azul", 1, 1);
        const int verde = linha("CD.G.VERDE", "Camisa verde", 1, 1);
        const int meia = linha("xy.p", "Meia", 1, 1);
        RespostasEstoque r;
        Entrada e;
        // With no line selected the window asks for one first.
        clicar(&e, "pushButton_retirarTam");
        QCOMPARE(textosCaixas(r), QStringList{QString::fromUtf8("Favor selecionar um código de referência")});

        filho<QLineEdit>(&e, "lineEdit_notaFiscal")->setText("Camisa");
        e.SearchData();
        auto *v = filho<QTableView>(&e, "tableView_entrada");
        emit v->clicked(v->model()->index(linhaCom(v->model(), 4, "ab.m.azul"), 4));

        // Cancelled, then refused at the question: nothing changes.
        r.limpar();
        // The field dialog is answered from an empty queue, so it is cancelled. The next time it
        // confirms field 2, but the question is answered "Não". Only that question's box is
        // recorded, and the code is unchanged.
        clicar(&e, "pushButton_retirarTam");
        r.posicoes << 2;
        r.responder(QString::fromUtf8("Não"));
        clicar(&e, "pushButton_retirarTam");
        QCOMPARE(textosCaixas(r),
                 QStringList{QString::fromUtf8("Confirma retirar o tamanho do código de referência?")});
        QCOMPARE(textoDe(QStringLiteral("select cean from entrada where id_entrada=%1").arg(azul)),
                 QStringLiteral("ab.m.azul"));

        r.limpar();
        r.posicoes << 2;
        r.responder("Sim");
        // Confirmed: field 2 leaves every listed line's code and the result is upper-cased, so
        // "ab.m.azul" becomes "AB.AZUL". The filtered-out "xy.p" keeps its code, and the list
        // shows the new codes.
        clicar(&e, "pushButton_retirarTam");
        QCOMPARE(textosCaixas(r).last(), QStringLiteral("Códigos Alterados"));
        auto cean = [](int id) {
            return textoDe(QStringLiteral("select cean from entrada where id_entrada=%1").arg(id));
        };
        QCOMPARE(cean(azul), QStringLiteral("AB.AZUL"));
        QCOMPARE(cean(verde), QStringLiteral("CD.VERDE"));
        QCOMPARE(cean(meia), QStringLiteral("xy.p")); // not listed
        QCOMPARE(linhaCom(v->model(), 4, "AB.AZUL") >= 0, true);

        // One line that cannot be written keeps every code as it was.
        QVERIFY(falharEm("entrada", "before update", "new.cean = 'CD'"));
        r.limpar();
        r.posicoes << 2;
        r.responder("Sim");
        // The trigger rejects "CD.VERDE" losing its second field. "AB.AZUL" stays as well, so all
        // listed lines are written in one transaction.
        clicar(&e, "pushButton_retirarTam");
        QCOMPARE(textosCaixas(r).last(), QString::fromUtf8("Erro na operação!!!!"));
        QCOMPARE(cean(azul), QStringLiteral("AB.AZUL"));
        QCOMPARE(cean(verde), QStringLiteral("CD.VERDE"));
    }

    void retirarTamanhoSemLinhas()
    {
        RespostasEstoque r;
        Entrada e;
        // When no lines are listed, the message asks for invoices to be read first.
        clicar(&e, "pushButton_retirarTam");
        QCOMPARE(textosCaixas(r), QStringList{"Favor efetuar a leitura de Notas Fiscais!"});
    }
};

QTEST_MAIN(TstEntrada)
#include "tst_entrada.moc"
