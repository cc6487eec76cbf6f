/*
 * Drives the Confeccao order-entry window as user 2 at station caixa1, with configLoja and a 2.50
 * condominium fee set in init. Tests pick catalogue items by double-clicking their names and call
 * the window's slots through QMetaObject. RespondeDialogos answers any dialogs, and results are
 * read from labels, the cart table and user 2's cart rows in the database. The cases cover what
 * the window clears on opening, pricing of two-flavour pizzas, deleting cart groups and the
 * delivery fee.
 */
#include "support/bancoteste.h"
#include "support/respondedialogos.h"
#include "support/tratadores.h"
#include "support/widgets.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "core/integracoes.h"
#include "core/sessao.h"
#include "orders/janelas/confeccao.h"
#include "support/sessaoteste.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

// The production entry screen of user maria (2) at station caixa1, over the shared
// catalogue: pizzas (two flavours, 45.90 and 42.50), a drink (6.00) and an edge add-on (8.00).
class TstConfeccao : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    // Joins a column's texts with commas; an empty cell adds an empty entry. That is why a
    // two-flavour pizza whose second row has no total reads 45.90, with a trailing comma.
    static QString coluna(QTableWidget *t, int c)
    {
        QStringList r;
        for (int i = 0; i < t->rowCount(); ++i)
            r << (t->item(i, c) ? t->item(i, c)->text() : QString());
        return r.join(',');
    }
    // Finds the catalogue row whose column 2 holds the name and emits doubleClicked on it as a
    // user would; a missing name fails the test with that name.
    static void duploClique(Confeccao &c, const QString &item)
    {
        auto *v = filho<QTableView>(&c, "tableView_cardapio_2");
        for (int r = 0; r < v->model()->rowCount(); ++r)
            if (v->model()->index(r, 2).data().toString() == item) {
                emit v->doubleClicked(v->model()->index(r, 2));
                return;
            }
        QFAIL(qPrintable("fora do cardápio: " + item));
    }
    static QString rotulo(Confeccao &c, const char *nome) { return filho<QLabel>(&c, nome)->text(); }
    static QString carrinho()
    {
        // Only user 2's rows, in insertion order, so 1,2 means the Calabresa half was written
        // before the Mussarela half.
        return BancoTeste::valor("select group_concat(id_cardapio order by id_cart) from cart where id_usuario=2")
            .toString();
    }

private slots:
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        // Set before any window is built, so each Confeccao sees user 2 at caixa1.
        alterarSessao([&](Sessao &s) { s.idUsuario = 2; });
        alterarSessao([&](Sessao &s) { s.estacao = "caixa1"; });
        configuracoes().configLoja = 0;
        // 250 cents is the 2.50 extra that entrega expects on condominium addresses.
        configuracoes().taxaExtraCondominio = Dinheiro::centavos(250);
    }
    void cleanup()
    {
        // Clears the client chooser so a lambda from one test cannot answer in the next.
        Integracoes::instancia().escolherCliente = nullptr;
        m_banco.destruir();
    }

    void abreComCarrinhoVazio()
    {
        QVERIFY(BancoTeste::exec("insert into cart (id_usuario, id_cardapio, qde, preco, hostname) values "
                                 "(2, 3, 1, 6, 'caixa1'), (2, 3, 1, 6, 'caixa2'), (3, 3, 1, 6, 'caixa1')"));
        RespondeDialogos respostas;
        Confeccao c(nullptr);
        // Opening the window removed both of user 2's rows, at caixa1 and at caixa2, and kept user
        // 3's.
        QCOMPARE(BancoTeste::valor("select group_concat(id_usuario) from cart").toString(), QStringLiteral("3"));
        QCOMPARE(filho<QTableWidget>(&c, "tableWidget_carrinho_2")->rowCount(), 0);
        QCOMPARE(rotulo(c, "label_total"), QStringLiteral("0.00"));
        QCOMPARE(filho<QComboBox>(&c, "comboBox_tamanho")->itemText(0), QStringLiteral("Tamanhos"));
        QCOMPARE(filho<QComboBox>(&c, "comboBox_atendimento")->currentText(), QStringLiteral("Balcão"));
        // The first sale section is listed from the start.
        QCOMPARE(filho<QTableView>(&c, "tableView_cardapio_2")->model()->rowCount(), 2);
        QVERIFY(!filho<QPushButton>(&c, "pushButton_enviar")->isEnabled());
    }

    void sabores_data()
    {
        QTest::addColumn<int>("config");
        QTest::addColumn<QString>("total");
        // Config 0 charges the dearer flavour, 45.90. Config 2 charges the average: (45.90 +
        // 42.50) / 2 = 44.20.
        QTest::newRow("maior valor") << 0 << "45.90";
        QTest::newRow("média") << 2 << "44.20";
    }
    void sabores()
    {
        QFETCH(int, config);
        QFETCH(QString, total);
        configuracoes().configLoja = config;
        RespondeDialogos respostas;
        int extras = 0;
        // Answers only InserirExtras dialogs by pressing OK and counts them; returning false
        // leaves any other dialog to the default handling.
        respostas.setTratador([&extras](QWidget *d) {
            if (QString::fromLatin1(d->metaObject()->className()) != QLatin1String("InserirExtras"))
                return false;
            ++extras;
            clicar(d, "pushButton_ok");
            return true;
        });
        Confeccao c(nullptr);
        auto *selecao = filho<QTableWidget>(&c, "tableWidget_selecao_2");
        // The first flavour only waits in the selection table; the second completes the pizza,
        // opens the extras dialog once, empties the selection and writes both halves.
        duploClique(c, "Calabresa");
        QCOMPARE(extras, 0);
        QCOMPARE(selecao->rowCount(), 1);
        duploClique(c, "Mussarela");
        QCOMPARE(extras, 1);
        QCOMPARE(selecao->rowCount(), 0);
        QCOMPARE(carrinho(), QStringLiteral("1,2"));
        // Both halves share one hora value, which is how the cart groups them.
        QCOMPARE(BancoTeste::valor("select count(distinct hora) from cart").toInt(), 1);
        auto *t = filho<QTableWidget>(&c, "tableWidget_carrinho_2");
        QCOMPARE(coluna(t, 2), QStringLiteral("1/2 Calabresa,1/2 Mussarela"));
        QCOMPARE(coluna(t, 7), total + ",");
        QCOMPARE(rotulo(c, "label_total"), total);

        // A drink's section takes one choice: the chooser opens at once.
        auto *menu = filho<QComboBox>(&c, "comboBox_menu");
        menu->setCurrentIndex(menu->findText("Bebidas"));
        // setCurrentIndex does not emit activated, so the slot is called directly to load the
        // drinks section.
        QMetaObject::invokeMethod(&c, "on_comboBox_menu_activated", Q_ARG(int, menu->currentIndex()));
        duploClique(c, "Refrigerante Cola");
        QCOMPARE(extras, 2);
        QCOMPARE(carrinho(), QStringLiteral("1,2,3"));
        // E.g. 45.90 + 6.00 = 51.90 in the highest-value row.
        QCOMPARE(rotulo(c, "label_total"), QString::number(total.toDouble() + 6, 'f', 2));
        // Nothing of an order is written.
        QCOMPARE(BancoTeste::valor("select count(*) from pedido").toInt(), 0);
    }

    void apagarLinhas()
    {
        RespondeDialogos respostas;
        Confeccao c(nullptr);
        // A pizza of two flavours with its edge, then two drinks.
        QVERIFY(BancoTeste::exec("insert into cart (id_usuario, id_cardapio, qde, preco, hora, hostname) values "
                                 "(2, 1, 1, 45.9, 100, 'caixa1'), (2, 2, 1, 42.5, 100, 'caixa1'), "
                                 "(2, 4, 1, 8, 100, 'caixa1'), (2, 3, 2, 6, 200, 'caixa1')"));
        // The rows were inserted after construction, so the slot is invoked with the counter
        // (index 0) to reload the cart.
        QMetaObject::invokeMethod(&c, "on_comboBox_atendimento_activated", Q_ARG(int, 0)); // shows the cart again
        auto *t = filho<QTableWidget>(&c, "tableWidget_carrinho_2");
        // 65.90 = 45.90 for the pizza + 8.00 for the edge + 2 × 6.00 for the drinks; the 42.50
        // half adds nothing under config 0.
        QCOMPARE(rotulo(c, "label_total"), QStringLiteral("65.90"));
        filho<QPushButton>(&c, "pushButton_apagaritem")->click();
        QCOMPARE(respostas.mensagens(), QStringList{"Nenhum item selecionado"});

        // Both flavours go, and their edge with them.
        t->selectRow(0);
        // Adds row 1 to the selection made on row 0, so both flavours are selected.
        t->selectionModel()->select(t->model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        filho<QPushButton>(&c, "pushButton_apagaritem")->click();
        // The edge in the same hora 100 went with the flavours; only the drink is left, 2 × 6.00 =
        // 12.00.
        QCOMPARE(carrinho(), QStringLiteral("3"));
        QCOMPARE(rotulo(c, "label_total"), QStringLiteral("12.00"));

        respostas.limpar();
        // The first click is answered No and keeps the cart; the second is answered Yes and
        // empties it, each after the same prompt.
        respostas.responder("Não");
        filho<QPushButton>(&c, "pushButton_limparcarrinho")->click();
        QCOMPARE(carrinho(), QStringLiteral("3"));
        respostas.responder("Sim");
        filho<QPushButton>(&c, "pushButton_limparcarrinho")->click();
        QCOMPARE(respostas.mensagens(), (QStringList{"Confirma?", "Confirma?"}));
        QCOMPARE(carrinho(), QString());
        QCOMPARE(t->rowCount(), 0);
    }

    void entrega_data()
    {
        QTest::addColumn<int>("endereco");
        QTest::addColumn<double>("taxa");
        // Base fee 5.00; Jardins adds its own 3.00 (8.00), while Bosque with 0 and a block with no
        // condominium add the 2.50 store extra (7.50).
        QTest::newRow("sem bloco") << 10 << 5.0;
        QTest::newRow("condomínio com taxa") << 11 << 8.0;
        QTest::newRow("condomínio sem taxa") << 12 << 7.5;
        QTest::newRow("bloco sem condomínio") << 13 << 7.5;
    }
    void entrega()
    {
        QFETCH(int, endereco);
        QFETCH(double, taxa);
        QVERIFY(BancoTeste::exec("insert into condominio (id_condominio, nome_condo, extra) values (1, 'Jardins', 3), "
                                 "(2, 'Bosque', 0)"));
        QVERIFY(BancoTeste::exec("insert into rua_condominio (id_ruacondo, id_condominio, nomerua) values (1, 1, 'A'), "
                                 "(2, 2, 'B')"));
        QVERIFY(BancoTeste::exec(
            "insert into endereco (id_endereco, id_cliente, rua, numero, bairro, bloco, id_ruacondo) "
            "values (10, 1, 'Rua A', '10', 'Centro', '', 0), (11, 1, 'Rua A', '11', 'Centro', 'B', 1), "
            "(12, 1, 'Rua A', '12', 'Centro', 'C', 2), (13, 1, 'Rua A', '13', 'Centro', 'D', 0)"));
        RespondeDialogos respostas;
        Confeccao c(nullptr);
        QVERIFY(BancoTeste::exec("insert into cart (id_usuario, id_cardapio, qde, preco, hora, hostname) values "
                                 "(2, 3, 2, 6, 200, 'caixa1')"));
        // The chooser returns client 1 at the row's address with a 5.00 base fee.
        Integracoes::instancia().escolherCliente = [endereco](Login *, const QString &, int, int) {
            ClienteEscolhido e;
            e.idCliente = 1;
            e.idEndereco = endereco;
            e.taxaEntrega = Dinheiro::reais(5);
            return e;
        };
        auto *atendimento = filho<QComboBox>(&c, "comboBox_atendimento");
        // Index 1 is delivery; the slot is invoked because setting the index alone emits no
        // activated.
        atendimento->setCurrentIndex(1);
        QMetaObject::invokeMethod(&c, "on_comboBox_atendimento_activated", Q_ARG(int, 1));
        QCOMPARE(rotulo(c, "label_cliente"), QStringLiteral("Ana Souza - Rua A, %1 - Centro").arg(endereco));
        QCOMPARE(rotulo(c, "label_entrega"), QString::number(taxa, 'f', 2));
        // E.g. 12.00 of drinks + 8.00 = 20.00 for the Jardins address.
        QCOMPARE(rotulo(c, "label_total"), QString::number(12 + taxa, 'f', 2));

        // Back at the counter, or nobody chosen: no fee.
        Integracoes::instancia().escolherCliente = nullptr;
        // With no chooser, asking for delivery falls back to Balcão, with no client and no fee.
        QMetaObject::invokeMethod(&c, "on_comboBox_atendimento_activated", Q_ARG(int, 1));
        QCOMPARE(atendimento->currentText(), QStringLiteral("Balcão"));
        QCOMPARE(rotulo(c, "label_cliente"), QStringLiteral("Balcão"));
        QCOMPARE(rotulo(c, "label_total"), QStringLiteral("12.00"));
    }
};

QTEST_MAIN(TstConfeccao)
#include "tst_confeccao.moc"
