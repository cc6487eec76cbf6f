// The iFood catalogue editor against the loopback iFood: what it lists, what its sorted
// tables act on, what it sends for categories, option groups and links, and how it works
// with the item editor.
#include "access/qjsontablemodel.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "ifood/cliente.h"
#include "ifood/catalogo.h"
#include "ifood/janelas/categoriamenu.h"
#include "support/bancoteste.h"
#include "support/falsoifood.h"
#include "support/widgets.h"
#include "support/respondedialogos.h"
#include "support/sessaoteste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>
#include <functional>

namespace {

// Paths as the tests call them against m_ifood; GETs on CATEGORIA_1 follow a click on cat-1 and
// GETs on GRUPOS_S1 follow a click on item s-1, and the tests count both.
const QString CATEGORIAS = QStringLiteral("/v1.0/merchants/m-9/menus/categories");
const QString CATEGORIA_1 = QStringLiteral("/v1.0/merchants/m-9/menus/categories/cat-1");
const QString GRUPOS_S1 = QStringLiteral("/v1.0/merchants/m-9/skus/s-1/option_groups");
// POSTs here are the POS token grants that concessoes() counts.
const QString TOKEN_POS = QStringLiteral("/oauth/token");

// Three categories with one availability each; cat-2 has an empty externalCode, which
// novoItemNaCategoria uses to get the "Cód. PDV em branco" refusal.
const QByteArray JSON_CATEGORIAS = R"([
 {"id":"cat-1","externalCode":"CAT1","name":"Pizzas","order":1,"availability":"AVAILABLE"},
 {"id":"cat-2","externalCode":"","name":"Bebidas","order":2,"availability":"UNAVAILABLE"},
 {"id":"cat-3","externalCode":"CAT3","name":"Doces","order":3,"availability":"PAUSED"}])";

// s-1 carries a price and one Monday schedule, s-2 has no price, and the third item has a numeric
// id; the item view shows them in the order id 7, s-2, s-1.
const QByteArray JSON_CATEGORIA_1 = R"({"id":"cat-1","skus":[
 {"id":"s-1","externalCode":"101","name":"Calabresa","description":"Boa","availability":"AVAILABLE","sequence":1,
  "price":{"value":45.9,"promotional":false},
  "schedules":[{"dayOfWeek":"MONDAY","beginHour":"18:00","endHour":"23:00"}]},
 {"id":"s-2","externalCode":"102","name":"Mussarela","description":"","availability":"AVAILABLE","sequence":2},
 {"id":7,"externalCode":"103","name":"Numérico","sequence":3}]})";

// The min/max pairs 0/1, 1/0 and 2/5 are the ones grupoClicado_data maps to radioButton_min,
// radioButton_max and radioButton_defQtd. g-2 has no options and g-1's single option o-1 is priced
// 8.
const QByteArray JSON_GRUPOS = R"([
 {"id":"g-1","externalCode":"G1","name":"Bordas","sequence":1,"minQuantity":0,"maxQuantity":1,"code":"c1",
  "options":[{"id":"o-1","externalCode":"301","name":"Catupiry","description":"","availability":"AVAILABLE",
              "sequence":1,"price":{"value":8,"promotional":false}}]},
 {"id":"g-2","externalCode":"G2","name":"Extras","sequence":2,"minQuantity":1,"maxQuantity":0,"options":[]},
 {"id":"g-3","externalCode":"G3","name":"Molhos","sequence":3,"minQuantity":2,"maxQuantity":5,
  "options":[{"id":"o-3","externalCode":"M1","name":"Alho","sequence":1,"price":{"value":2.5}}]}])";

// Text of the QLineEdit with that object name, found through filho.
QString texto(QWidget &w, const char *nome)
{
    return filho<QLineEdit>(w, nome)->text();
}

// The index of the view row whose cell in that column shows the value.
QModelIndex linha(QTableView *tabela, int coluna, const QString &valor)
{
    // Reads the model the view itself holds, so a row number is the one the user sees after
    // sorting, not the position in the reply.
    QAbstractItemModel *m = tabela->model();
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, coluna).data().toString() == valor)
            return m->index(r, 0);
    // With no match the warning names the column and value, and the caller gets an invalid index,
    // which clicar then emits as it is.
    qWarning() << "sem linha" << coluna << valor;
    return QModelIndex();
}

// The text of column c for every row, in the order the view shows.
QStringList coluna(QTableView *tabela, int c)
{
    QStringList r;
    for (int i = 0; i < tabela->model()->rowCount(); ++i)
        r << tabela->model()->index(i, c).data().toString();
    return r;
}

// A body that is not a JSON object parses to an empty object, so a comparison against the expected
// body fails instead of crashing.
QJsonObject corpo(const PedidoHttp &p)
{
    return QJsonDocument::fromJson(p.corpo).object();
}

} // namespace

// A new CategoriaMenu is built in each test. init() rebuilds the database and the standing
// replies, and cleanup() destroys the database.
class TstCategoriaMenu : public QObject
{
    Q_OBJECT
    CertificadoTeste m_cert;
    // Created once in initTestCase from m_cert, and parented to this test object.
    FalsoIfood *m_ifood = nullptr;
    BancoTeste m_banco;

    static QTableView *tabela(QWidget &w, const char *nome) { return filho<QTableView>(w, nome); }
    // Emits clicked directly, so the window's slot gets exactly the index that linha found instead
    // of relying on mouse geometry.
    static void clicar(QWidget &w, const char *nomeTabela, int col, const QString &valor)
    {
        QTableView *t = tabela(w, nomeTabela);
        emit t->clicked(linha(t, col, valor));
    }
    // clicked goes out before doubleClicked, so the row has already been chosen by a click when
    // the double-click handler runs, as after a real double click.
    static void duploClique(QWidget &w, const char *nomeTabela, int col, const QString &valor)
    {
        QTableView *t = tabela(w, nomeTabela);
        const QModelIndex i = linha(t, col, valor);
        emit t->clicked(i);
        emit t->doubleClicked(i);
    }
    // Category cat-1 and its item s-1 chosen.
    static void escolherItem(CategoriaMenu &w)
    {
        clicar(w, "tableView_ifoodCategorias", 3, "cat-1");
        clicar(w, "tableView_ifoodItens", 5, "s-1");
    }
    // Counts the token POSTs recorded since the last m_ifood->limpar().
    int concessoes() const { return m_ifood->pedidos("POST", TOKEN_POS).size(); }

    // The item editor as the user would work it: `preparar` fills it, then "Novo"/"ALTERAR"
    // is clicked once the editor is in its own loop. Without `preparar` it is closed.
    static void editor(RespondeDialogos &r, std::function<void(QDialog *)> preparar)
    {
        r.setTratador([preparar](QWidget *w) {
            // Only the IfoodEditItem dialog is handled here. Returning false leaves every other
            // dialog, and the editor when preparar is empty, to RespondeDialogos.
            if (QString::fromLatin1(w->metaObject()->className()) != QLatin1String("IfoodEditItem") || !preparar)
                return false;
            // The class-name check above is what this cast relies on.
            auto *d = static_cast<QDialog *>(w);
            // The answerer comes back while the save waits for iFood: once per editor.
            if (d->property("preparado").toBool())
                return true;
            // The mark makes later calls for the same dialog return true without filling it again
            // or clicking a second time.
            d->setProperty("preparado", true);
            preparar(d);
            // Queued on a zero timer so the click happens from inside the editor's own loop.
            // Because the timer is bound to d, it is dropped if the dialog goes away first.
            QTimer::singleShot(0, d, [d] { d->findChild<QPushButton *>("pushButton_item")->click(); });
            return true;
        });
    }

private slots:
    // One m_ifood serves every test; if creation fails, erro gives the reason.
    void initTestCase()
    {
        QString erro;
        m_ifood = FalsoIfood::criar(m_cert, this, &erro);
        QVERIFY2(m_ifood, qPrintable(erro));
    }

    void init()
    {
        // Each test starts from a freshly created database.
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        // One product code in two sizes.
        QVERIFY(BancoTeste::exec("insert into preco (id_preco, id_item, id_tamanho, id, preco, ativo) values "
                                 "(5, 1, 2, 'P9', 30, 1), (6, 2, 2, 'P9', 28, 1)"));
        // limpar empties the request log that pedidos() reads.
        m_ifood->limpar();
        m_ifood->esquecerRespostas();
        // Standing replies answer every matching request. The token reply gives tk-pos, which is
        // the bearer value the tests expect on catalogue calls.
        m_ifood->fixar("POST", TOKEN_POS, FalsoIfood::json(QByteArray("{\"access_token\":\"tk-pos\"}")));
        m_ifood->fixar("GET", CATEGORIAS, FalsoIfood::json(JSON_CATEGORIAS));
        m_ifood->fixar("GET", CATEGORIA_1, FalsoIfood::json(JSON_CATEGORIA_1));
        m_ifood->fixar("GET", GRUPOS_S1, FalsoIfood::json(JSON_GRUPOS));
        // The client's hostname is set to the session's station. outraEstacao then moves the
        // station so the two differ, and the window asks nothing of iFood.
        alterarSessao([&](Sessao &s) { s.estacao = QStringLiteral("caixa-1"); });
        Ifood::cliente().hostname = sessao().estacao;
        Ifood::cliente().ativo = true;
        configuracoes().ifoodVersaoApi = QStringLiteral("4"); // the editor works on the POS API all the same
        Ifood::cliente().merchantId = QStringLiteral("m-9");
        // tk-merchant is the client token that the tests check stays unchanged after the POS token
        // is used.
        Ifood::cliente().token = QStringLiteral("tk-merchant");
        // With no POS token kept, the first catalogue call makes a grant, so itemClicado counts
        // exactly one.
        Ifood::esquecerTokenCatalogo();
    }

    void cleanup() { m_banco.destruir(); }

    // Away from the iFood station nothing is asked of iFood: the tables stay empty and a
    // new category is not created.
    void outraEstacao()
    {
        alterarSessao([&](Sessao &s) { s.estacao = QStringLiteral("caixa-2"); });
        CategoriaMenu w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Categorias e Itens (iFood)"));
        QCOMPARE(tabela(w, "tableView_ifoodCategorias")->model()->rowCount(), 0);
        // Both fields are filled so that the refusal comes from the station; with an empty code
        // categoriaRecusada shows a different message.
        filho<QLineEdit>(w, "lineEdit_idCategoria")->setText("NOVA");
        filho<QLineEdit>(w, "lineEdit_categoria")->setText("Lanches");
        RespondeDialogos respostas;
        filho<QPushButton>(w, "pushButton_novaCategoria")->click();
        // The message is the creation error, not one of the field checks.
        QCOMPARE(respostas.textos(), QStringList{QString::fromUtf8("Erro na criação de nova categoria!")});
        QCOMPARE(m_ifood->pedidos().size(), 0);
        // Because the station differs, not even a token grant touched the client token.
        QCOMPARE(Ifood::cliente().token, QStringLiteral("tk-merchant"));
    }

    // Opening lists the categories; the views are sorted, and a click acts on the row the
    // user clicked.
    void categoriaClicada()
    {
        CategoriaMenu w;
        QTableView *cats = tabela(w, "tableView_ifoodCategorias");
        // The reply lists Pizzas, Bebidas, Doces, but the sorted view shows them reversed.
        QCOMPARE(coluna(cats, 2), (QStringList{"Doces", "Bebidas", "Pizzas"}));
        // Column 1 holds the category's externalCode under this header.
        QCOMPARE(cats->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Cod PDV"));
        QCOMPARE(filho<QTabWidget>(w, "tabWidget")->currentIndex(), 0);
        QVERIFY(filho<QRadioButton>(w, "radioButton_padrao")->isChecked());
        // The shift combo starts with five entries.
        QCOMPARE(filho<QComboBox>(w, "comboBox_turnos")->count(), 5);

        // Row 2 of the sorted view, clicked in column 1, must give cat-1's fields; row 2 of the
        // reply would have been cat-3.
        emit cats->clicked(cats->model()->index(2, 1)); // the row showing "Pizzas"
        QCOMPARE(texto(w, "lineEdit_idCategoria"), QStringLiteral("CAT1"));
        QCOMPARE(texto(w, "lineEdit_categoria"), QStringLiteral("Pizzas"));
        QCOMPARE(texto(w, "lineEdit_ordemCategoria"), QStringLiteral("1"));
        QCOMPARE(filho<QComboBox>(w, "comboBox_disponivelCategoria")->currentData().toString(),
                 QStringLiteral("AVAILABLE"));
        // After a click the same button saves an edit instead of creating a category.
        QCOMPARE(filho<QPushButton>(w, "pushButton_novaCategoria")->text(), QStringLiteral("Alterar"));
        // Opening the window reads only the category list; the click adds this one read of cat-1.
        QCOMPARE(m_ifood->pedidos("GET", CATEGORIA_1).size(), 1);

        // Items: a sku without a price shows 0; sorted by the first column too.
        QTableView *itens = tabela(w, "tableView_ifoodItens");
        QCOMPARE(coluna(itens, 2), (QStringList{QString::fromUtf8("Numérico"), "Mussarela", "Calabresa"}));
        // Column 6 is the price; s-2 and the numeric-id item have none and show "0", while s-1
        // shows 45.9.
        QCOMPARE(coluna(itens, 6), (QStringList{"0", "0", "45.9"}));

        clicar(w, "tableView_ifoodCategorias", 3, "cat-3");
        // cat-3 is PAUSED, which no combo entry holds as data, so nothing is selected.
        QCOMPARE(filho<QComboBox>(w, "comboBox_disponivelCategoria")->currentIndex(), -1);
        QCOMPARE(itens->model()->rowCount(), 0); // its reply is not a category

        // Limpar returns the form to creating: the button reads Nova and the code field is empty.
        filho<QPushButton>(w, "pushButton_limpar")->click();
        QCOMPARE(filho<QPushButton>(w, "pushButton_novaCategoria")->text(), QStringLiteral("Nova"));
        QCOMPARE(texto(w, "lineEdit_idCategoria"), QString());
    }

    // An item click shows the item, its selling days and its option groups; the POS token
    // serves twenty clicks with one grant, and the iFood client's token is left alone.
    void itemClicado()
    {
        CategoriaMenu w;
        escolherItem(w);
        // The label shows the item's externalCode (101), not its iFood id s-1.
        QCOMPARE(filho<QLabel>(w, "label_idItem")->text(), QStringLiteral("101"));
        QCOMPARE(filho<QLabel>(w, "label_nomeItem")->text(), QStringLiteral("Calabresa"));
        QCOMPARE(filho<QLabel>(w, "label_descricaoItem")->text(), QStringLiteral("Boa"));
        QVERIFY(filho<QRadioButton>(w, "radioButton_defQtd")->isChecked());
        // Column 0 of the day table is the weekday and column 2 is the end hour, taken from s-1's
        // schedule.
        QCOMPARE(coluna(tabela(w, "tableView_disponibilicade"), 0), QStringList{"MONDAY"});
        QCOMPARE(coluna(tabela(w, "tableView_disponibilicade"), 2), QStringList{"23:00"});
        // The groups come from GRUPOS_S1 in the order G1, G2, G3 and are shown reversed by the
        // sorted view.
        QCOMPARE(coluna(tabela(w, "tableView_adicionais"), 1), (QStringList{"G3", "G2", "G1"}));
        const PedidoHttp grupos = m_ifood->pedidos("GET", GRUPOS_S1).last();
        // Header names are compared in lower case, as m_ifood records them.
        QCOMPARE(grupos.cabecalhos.value("content-type"), QByteArray("application/json"));
        QCOMPARE(grupos.cabecalhos.value("authorization"), QByteArray("bearer tk-pos"));

        // Every click goes through the item path again, yet the token from the first grant is
        // reused, so the count stays at one.
        for (int i = 0; i < 20; ++i)
            clicar(w, "tableView_ifoodItens", 5, "s-1");
        QCOMPARE(concessoes(), 1);
        QCOMPARE(Ifood::cliente().token, QStringLiteral("tk-merchant"));
    }

    // Selecting by id: compared as text, the last match wins, no match keeps the entry
    // chosen before but empties its days and price.
    void selecaoPorId()
    {
        CategoriaMenu w;
        // A numeric id 7 first, then two entries whose id is the text "7"; only the text ones can
        // match.
        const QJsonArray entradas{
            QJsonObject{{"id", 7}, {"name", "numero"}},
            QJsonObject{
                {"id", "7"}, {"name", "primeiro"}, {"schedules", QJsonArray{QJsonObject{{"dayOfWeek", "SUNDAY"}}}}},
            QJsonObject{{"id", "7"},
                        {"name", "segundo"},
                        {"price", QJsonObject{{"value", 3}}},
                        {"schedules",
                         QJsonArray{QJsonObject{{"dayOfWeek", "MONDAY"}}, QJsonObject{{"dayOfWeek", "TUESDAY"}}}}}};
        // "primeiro" matches first, but "segundo" matches later and wins, bringing its price 3 and
        // its two days (MONDAY, TUESDAY).
        w.lerItemIfood("7", entradas);
        QCOMPARE(w.itemSelecionado.toObject().value("name").toString(), QStringLiteral("segundo"));
        QCOMPARE(w.precoSelecionado.toObject().value("value").toInt(), 3);
        QCOMPARE(w.modelTurnos->rowCount(), 2);

        // No entry has id "8": the earlier item stays, while the price becomes an array and the
        // day model is emptied.
        w.lerItemIfood("8", entradas);
        QCOMPARE(w.itemSelecionado.toObject().value("name").toString(), QStringLiteral("segundo"));
        QVERIFY(w.precoSelecionado.isArray());
        QCOMPARE(w.modelTurnos->rowCount(), 0);

        w.lerItemIfood("", QJsonArray{QJsonObject{{"id", 0}}}); // a number is never text
        QCOMPARE(w.itemSelecionado.toObject().value("name").toString(), QStringLiteral("segundo"));
    }

    // A category is refused when its code is empty or a local product's (in any size),
    // also while editing; the name must be there.
    void categoriaRecusada_data()
    {
        QTest::addColumn<bool>("editando");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("mensagem");
        // The same message covers an empty code and a code already used locally.
        const QString id = QString::fromUtf8("ID em branco ou já existente!");
        // clang-format off
        QTest::newRow("sem código") << false << "" << "Lanches" << id;
        // 101 is a local product code.
        QTest::newRow("código local") << false << "101" << "Lanches" << id;
        // P9 is the code init() inserts for two sizes.
        QTest::newRow("código local em dois tamanhos") << false << "P9" << "Lanches" << id;
        // Editing cat-1 does not lift the check: 102 is still refused.
        QTest::newRow("código local na edição") << true << "102" << "Pizzas" << id;
        // A valid code with an empty name gets its own message.
        QTest::newRow("sem nome") << false << "LAN" << "" << "Nome da categoria em branco";
        // clang-format on
    }
    void categoriaRecusada()
    {
        QFETCH(bool, editando);
        QFETCH(QString, codigo);
        QFETCH(QString, nome);
        QFETCH(QString, mensagem);
        CategoriaMenu w;
        // In the editing case cat-1 is clicked first, so the button saves an edit.
        if (editando)
            clicar(w, "tableView_ifoodCategorias", 3, "cat-1");
        // Clears the reads made by opening and clicking, so the check below sees only what the
        // save itself sent.
        m_ifood->limpar();
        filho<QLineEdit>(w, "lineEdit_idCategoria")->setText(codigo);
        filho<QLineEdit>(w, "lineEdit_categoria")->setText(nome);
        RespondeDialogos respostas;
        filho<QPushButton>(w, "pushButton_novaCategoria")->click();
        // Every refusal is shown once, under the title "Entrega".
        QCOMPARE(respostas.titulos(), QStringList{"Entrega"});
        QCOMPARE(respostas.textos(), QStringList{mensagem});
        QCOMPARE(m_ifood->pedidos().size(), 0);
    }

    // A new category: six strings (the order as typed, empty too), then the list again.
    void novaCategoria()
    {
        CategoriaMenu w;
        filho<QLineEdit>(w, "lineEdit_idCategoria")->setText("LAN");
        filho<QLineEdit>(w, "lineEdit_categoria")->setText("Lanches");
        // Index 1 of the availability combo is sent as UNAVAILABLE.
        filho<QComboBox>(w, "comboBox_disponivelCategoria")->setCurrentIndex(1);
        RespondeDialogos respostas;
        filho<QPushButton>(w, "pushButton_novaCategoria")->click();
        QCOMPARE(respostas.textos(), QStringList{"Categoria criada com sucesso!"});
        const QList<PedidoHttp> criadas = m_ifood->pedidos("POST", "/v1.0/categories");
        QCOMPARE(criadas.size(), 1);
        // The order field was left empty and goes out as an empty string; template PADRAO follows
        // radioButton_padrao, which is checked on opening.
        QCOMPARE(corpo(criadas[0]),
                 (QJsonObject{{"merchantId", "m-9"},
                              {"name", "Lanches"},
                              {"order", ""},
                              {"template", "PADRAO"},
                              {"externalCode", "LAN"},
                              {"availability", "UNAVAILABLE"}}));
        // Two reads of the list: one on opening and one after the creation.
        QCOMPARE(m_ifood->pedidos("GET", CATEGORIAS).size(), 2);
        QCOMPARE(texto(w, "lineEdit_idCategoria"), QString());

        // Refused: the fields stay for another try.
        m_ifood->enfileirar("POST", "/v1.0/categories", FalsoIfood::vazio(400));
        filho<QLineEdit>(w, "lineEdit_idCategoria")->setText("LAN");
        filho<QLineEdit>(w, "lineEdit_categoria")->setText("Lanches");
        filho<QPushButton>(w, "pushButton_novaCategoria")->click();
        QCOMPARE(respostas.textos().last(), QString::fromUtf8("Erro na criação de nova categoria!"));
        QCOMPARE(texto(w, "lineEdit_idCategoria"), QStringLiteral("LAN"));
    }

    // A clicked category is changed with PUT; a refusal keeps the editing.
    void alterarCategoria()
    {
        CategoriaMenu w;
        clicar(w, "tableView_ifoodCategorias", 3, "cat-1");
        filho<QLineEdit>(w, "lineEdit_categoria")->setText("Pizzas Grandes");
        // The order is sent as typed, so "01" keeps its leading zero as a string.
        filho<QLineEdit>(w, "lineEdit_ordemCategoria")->setText("01");
        RespondeDialogos respostas;
        // Only the first PUT gets the queued 500; the next PUT falls back to the standing reply.
        m_ifood->enfileirar("PUT", "/v1.0/categories", FalsoIfood::vazio(500));
        filho<QPushButton>(w, "pushButton_novaCategoria")->click();
        QCOMPARE(respostas.textos(), QStringList{QString::fromUtf8("Erro na gravação de categoria!")});
        // After the failure the form is still editing cat-1.
        QCOMPARE(filho<QPushButton>(w, "pushButton_novaCategoria")->text(), QStringLiteral("Alterar"));

        filho<QPushButton>(w, "pushButton_novaCategoria")->click();
        QCOMPARE(respostas.textos().last(), QStringLiteral("Categoria alterada com sucesso!"));
        QCOMPARE(respostas.titulos().last(), QString::fromUtf8("Edição de Categoria"));
        const QList<PedidoHttp> puts = m_ifood->pedidos("PUT", "/v1.0/categories");
        QCOMPARE(puts.size(), 2);
        QCOMPARE(corpo(puts[1]).value("order").toString(), QStringLiteral("01"));
        // externalCode is CAT1, taken from the clicked category that is still in the code field.
        QCOMPARE(corpo(puts[1]).value("externalCode").toString(), QStringLiteral("CAT1"));
        // pedidosCom counts every method on this path, so two means the two PUTs and no POST.
        QCOMPARE(m_ifood->pedidosCom("/v1.0/categories").size(), 2); // no POST
        // A successful edit returns the button to creating.
        QCOMPARE(filho<QPushButton>(w, "pushButton_novaCategoria")->text(), QStringLiteral("Nova"));
    }

    // Selecting a group fills its fields and the preset its quantities match; the presets
    // set both quantity fields.
    void grupoClicado_data()
    {
        QTest::addColumn<QString>("grupo");
        QTest::addColumn<QString>("radio");
        QTest::addColumn<int>("opcoes");
        // clang-format off
        QTest::newRow("0 e 1") << "g-1" << "radioButton_min" << 1;
        QTest::newRow("1 e 0") << "g-2" << "radioButton_max" << 0;
        QTest::newRow("2 e 5") << "g-3" << "radioButton_defQtd" << 1;
        // clang-format on
    }
    void grupoClicado()
    {
        QFETCH(QString, grupo);
        QFETCH(QString, radio);
        QFETCH(int, opcoes);
        CategoriaMenu w;
        escolherItem(w);
        // Groups are picked by their iFood id in column 5.
        clicar(w, "tableView_adicionais", 5, grupo);
        QVERIFY(filho<QRadioButton>(w, qPrintable(radio))->isChecked());
        // The code field is locked while an existing group is edited.
        QVERIFY(!filho<QLineEdit>(w, "lineEdit_complementoID")->isEnabled());
        QCOMPARE(filho<QPushButton>(w, "pushButton_Complemento")->text(), QStringLiteral("Alterar"));
        QCOMPARE(tabela(w, "tableView_listaAdicionais")->model()->rowCount(), opcoes);
        if (grupo == QLatin1String("g-1")) {
            QCOMPARE(texto(w, "lineEdit_complementoID"), QStringLiteral("G1"));
            QCOMPARE(texto(w, "lineEdit_complementoNome"), QStringLiteral("Bordas"));
            QCOMPARE(texto(w, "lineEdit_complementoMin"), QStringLiteral("0"));
            QCOMPARE(texto(w, "lineEdit_complementoMax"), QStringLiteral("1"));
            QCOMPARE(filho<QLabel>(w, "label_nomeAdicional")->text(), QStringLiteral("Bordas"));
            // Column 6 of the options table shows o-1's price 8.
            QCOMPARE(coluna(tabela(w, "tableView_listaAdicionais"), 6), QStringList{"8"});
        }
        // Clearing the group form unlocks the code field and switches back to creating.
        filho<QPushButton>(w, "pushButton_limparComplemento")->click();
        QVERIFY(filho<QLineEdit>(w, "lineEdit_complementoID")->isEnabled());
        QCOMPARE(texto(w, "lineEdit_complementoNome"), QString());
        QCOMPARE(filho<QPushButton>(w, "pushButton_Complemento")->text(), QStringLiteral("Novo"));
    }

    void predefinicoes()
    {
        CategoriaMenu w;
        auto *minimo = filho<QLineEdit>(w, "lineEdit_complementoMin");
        auto *maximo = filho<QLineEdit>(w, "lineEdit_complementoMax");
        // The max preset writes 1/0 and locks both fields.
        filho<QRadioButton>(w, "radioButton_max")->click();
        QCOMPARE(minimo->text() + "/" + maximo->text(), QStringLiteral("1/0"));
        QVERIFY(!minimo->isEnabled() && !maximo->isEnabled());
        // The min preset writes 0/1 and locks the minimum; the maximum's state is not checked
        // here.
        filho<QRadioButton>(w, "radioButton_min")->click();
        QCOMPARE(minimo->text() + "/" + maximo->text(), QStringLiteral("0/1"));
        QVERIFY(!minimo->isEnabled());
        // The default preset leaves the 0/1 written by min and unlocks both fields.
        filho<QRadioButton>(w, "radioButton_defQtd")->click();
        QCOMPARE(minimo->text() + "/" + maximo->text(), QStringLiteral("0/1"));
        QVERIFY(minimo->isEnabled() && maximo->isEnabled());
    }

    // A group is refused without an item, with an empty or local code, without a name.
    void grupoRecusado_data()
    {
        QTest::addColumn<bool>("comItem");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("mensagem");
        // clang-format off
        QTest::newRow("sem item") << false << "GX" << "Adicionais" << QString::fromUtf8("Item não selecionado!");
        QTest::newRow("sem código") << true << "" << "Adicionais" << QString::fromUtf8("Cod. PDV inválido!");
        // 301 is a local code, refused like an empty one.
        QTest::newRow("código local") << true << "301" << "Adicionais" << QString::fromUtf8("Cod. PDV inválido!");
        QTest::newRow("sem nome") << true << "GX" << "" << "Nome em branco!";
        // clang-format on
    }
    void grupoRecusado()
    {
        QFETCH(bool, comItem);
        QFETCH(QString, codigo);
        QFETCH(QString, nome);
        QFETCH(QString, mensagem);
        CategoriaMenu w;
        if (comItem)
            escolherItem(w);
        // Drops the reads made while choosing the item, so only what the save sends is counted.
        m_ifood->limpar();
        filho<QLineEdit>(w, "lineEdit_complementoID")->setText(codigo);
        filho<QLineEdit>(w, "lineEdit_complementoNome")->setText(nome);
        RespondeDialogos respostas;
        filho<QPushButton>(w, "pushButton_Complemento")->click();
        QCOMPARE(respostas.textos(), QStringList{mensagem});
        QCOMPARE(m_ifood->pedidos().size(), 0);
    }

    // A new group: numbers for sequence and quantities (0 for what is not a number), then
    // linked to the item by its code with 1/1; a refused creation links nothing.
    void novoGrupo()
    {
        CategoriaMenu w;
        escolherItem(w);
        // Tab 1 is selected so the test can see the success move back to tab 0.
        filho<QTabWidget>(w, "tabWidget")->setCurrentIndex(1);
        // "x2" and "abc" are not numbers and go out as 0, while "3" goes out as the number 3.
        filho<QLineEdit>(w, "lineEdit_complementoOrdem")->setText("x2");
        filho<QLineEdit>(w, "lineEdit_complementoID")->setText("GX");
        filho<QLineEdit>(w, "lineEdit_complementoNome")->setText("Adicionais");
        filho<QLineEdit>(w, "lineEdit_complementoMin")->setText("3");
        filho<QLineEdit>(w, "lineEdit_complementoMax")->setText("abc");

        RespondeDialogos respostas;
        // The first group creation gets 400: nothing is linked and the fields stay.
        m_ifood->enfileirar("POST", "/v1.0/option-groups", FalsoIfood::vazio(400));
        filho<QPushButton>(w, "pushButton_Complemento")->click();
        QCOMPARE(respostas.textos(), QStringList{"Erro ao criar novo grupo de complementos!"});
        QCOMPARE(m_ifood->pedidos("POST", "/v1.0/skus/101/option-groups:link").size(), 0);
        QCOMPARE(texto(w, "lineEdit_complementoID"), QStringLiteral("GX"));

        const int leituras = m_ifood->pedidos("GET", CATEGORIAS).size();
        filho<QPushButton>(w, "pushButton_Complemento")->click();
        // The successful save adds no dialog; the single message is the earlier error.
        QCOMPARE(respostas.quantidade(), 1);
        const QList<PedidoHttp> criados = m_ifood->pedidos("POST", "/v1.0/option-groups");
        QCOMPARE(corpo(criados.last()),
                 (QJsonObject{{"merchantId", "m-9"},
                              {"name", "Adicionais"},
                              {"sequence", 0},
                              {"externalCode", "GX"},
                              {"minQuantity", 3},
                              {"maxQuantity", 0}}));
        // The link path uses s-1's code 101, and the body fixes both quantities at 1 with order 0.
        const QList<PedidoHttp> vinculos = m_ifood->pedidos("POST", "/v1.0/skus/101/option-groups:link");
        QCOMPARE(vinculos.size(), 1);
        QCOMPARE(
            corpo(vinculos[0]),
            (QJsonObject{
                {"merchantId", "m-9"}, {"maxQuantity", 1}, {"minQuantity", 1}, {"externalCode", "GX"}, {"order", 0}}));
        QCOMPARE(texto(w, "lineEdit_complementoID"), QString());
        QCOMPARE(filho<QTabWidget>(w, "tabWidget")->currentIndex(), 0);
        // A success reads the category list once more.
        QCOMPARE(m_ifood->pedidos("GET", CATEGORIAS).size(), leituras + 1);

        // The link refused: told, and the fields are cleared as after success.
        m_ifood->enfileirar("POST", "/v1.0/skus/101/option-groups:link", FalsoIfood::vazio(500));
        filho<QLineEdit>(w, "lineEdit_complementoID")->setText("GY");
        filho<QLineEdit>(w, "lineEdit_complementoNome")->setText("Mais");
        filho<QPushButton>(w, "pushButton_Complemento")->click();
        QCOMPARE(respostas.textos().last(), QStringLiteral("Erro ao associar complemento ao item!"));
        QCOMPARE(texto(w, "lineEdit_complementoID"), QString());
    }

    // A clicked group is changed by PUT under its code, with no code in the body; the
    // groups are read again.
    void alterarGrupo()
    {
        CategoriaMenu w;
        escolherItem(w);
        clicar(w, "tableView_adicionais", 5, "g-1");
        filho<QLineEdit>(w, "lineEdit_complementoNome")->setText("Bordas recheadas");
        const int leituras = m_ifood->pedidos("GET", GRUPOS_S1).size();
        RespondeDialogos respostas;
        filho<QPushButton>(w, "pushButton_Complemento")->click();
        // A successful edit shows no dialog.
        QCOMPARE(respostas.quantidade(), 0);
        // The path carries the group's code G1, which is why the body has no externalCode.
        const QList<PedidoHttp> puts = m_ifood->pedidos("PUT", "/v1.0/option-groups/G1");
        QCOMPARE(puts.size(), 1);
        QCOMPARE(corpo(puts[0]),
                 (QJsonObject{{"merchantId", "m-9"},
                              {"name", "Bordas recheadas"},
                              {"sequence", 1},
                              {"minQuantity", 0},
                              {"maxQuantity", 1}}));
        // The item's groups are read once more after the edit.
        QCOMPARE(m_ifood->pedidos("GET", GRUPOS_S1).size(), leituras + 1);
        QCOMPARE(filho<QPushButton>(w, "pushButton_Complemento")->text(), QStringLiteral("Novo"));

        // The group is clicked again because the success put the button back to Novo.
        clicar(w, "tableView_adicionais", 5, "g-1");
        // This PUT gets 400, so the form keeps editing: the button stays Alterar.
        m_ifood->enfileirar("PUT", "/v1.0/option-groups/G1", FalsoIfood::vazio(400));
        filho<QPushButton>(w, "pushButton_Complemento")->click();
        QCOMPARE(respostas.textos(), QStringList{"Erro ao editar complemento!"});
        QCOMPARE(filho<QPushButton>(w, "pushButton_Complemento")->text(), QStringLiteral("Alterar"));
    }

    // A double click on an item opens the editor filled from iFood; the change goes by
    // PATCH and the items are read again.
    void editarItem()
    {
        CategoriaMenu w;
        clicar(w, "tableView_ifoodCategorias", 3, "cat-1");
        // The name is overwritten so the check at the end proves the category was read again after
        // the save.
        filho<QLineEdit>(w, "lineEdit_categoria")->setText("rascunho");
        QStringList visto;
        RespondeDialogos respostas;
        // Records what the editor shows before the automatic save click.
        editor(respostas, [&](QDialog *d) {
            visto << d->findChild<QLineEdit *>("lineEdit_id_2")->text()
                  << d->findChild<QLineEdit *>("lineEdit_precoPreco_2")->text()
                  << d->findChild<QPushButton *>("pushButton_item")->text()
                  << QString::number(d->findChild<QCheckBox *>("checkBox_seg_2")->isChecked())
                  << QString::number(d->findChild<QCheckBox *>("checkBox_dom_2")->isChecked());
        });
        const int leituras = m_ifood->pedidos("GET", CATEGORIA_1).size();
        duploClique(w, "tableView_ifoodItens", 5, "s-1");
        // The price is shown with two decimals, the button reads ALTERAR because the item exists,
        // and Monday is checked but Sunday is not, following s-1's schedule.
        QCOMPARE(visto, (QStringList{"101", "45.90", "ALTERAR", "1", "0"}));
        // The change goes by PATCH under the item's code 101, not its id s-1.
        QCOMPARE(m_ifood->pedidos("PATCH", "/v1.0/skus/101").size(), 1);
        QCOMPARE(m_ifood->pedidos("GET", CATEGORIA_1).size(), leituras + 1);
        QCOMPARE(texto(w, "lineEdit_categoria"), QStringLiteral("Pizzas"));
    }

    // A double click on a category creates an item from the local menu and links it to
    // the category; nothing is linked when the editor is closed or iFood refuses.
    void novoItemNaCategoria()
    {
        CategoriaMenu w;
        RespondeDialogos respostas;
        editor(respostas, [](QDialog *d) {
            auto *combo = d->findChild<QComboBox *>("comboBox_filtroItem");
            // Choosing entry 1 of the local filter makes the link below carry externalCode 102.
            emit combo->activated(1);
            // The order typed here is linked as the string "5".
            d->findChild<QLineEdit *>("lineEdit_ordem_2")->setText("5");
        });
        duploClique(w, "tableView_ifoodCategorias", 3, "cat-1");
        // The link path uses the category's code CAT1.
        const QList<PedidoHttp> vinculos = m_ifood->pedidos("POST", "/v1.0/categories/CAT1/skus:link");
        QCOMPARE(vinculos.size(), 1);
        QCOMPARE(corpo(vinculos[0]), (QJsonObject{{"externalCode", "102"}, {"merchantId", "m-9"}, {"order", "5"}}));
        // Linking uses the POS token, not the client's tk-merchant.
        QCOMPARE(vinculos[0].cabecalhos.value("authorization"), QByteArray("bearer tk-pos"));
        QCOMPARE(m_ifood->pedidos("POST", "/v1.0/skus").size(), 1);

        // The next sku creation is refused, so the double click adds no link.
        m_ifood->enfileirar("POST", "/v1.0/skus", FalsoIfood::vazio(400));
        duploClique(w, "tableView_ifoodCategorias", 3, "cat-1");
        QCOMPARE(m_ifood->pedidos("POST", "/v1.0/categories/CAT1/skus:link").size(), 1);

        // From here the editor is closed without a save.
        editor(respostas, nullptr); // closed without saving
        const int leituras = m_ifood->pedidos("GET", CATEGORIA_1).size();
        duploClique(w, "tableView_ifoodCategorias", 3, "cat-1");
        QCOMPARE(m_ifood->pedidos("POST", "/v1.0/categories/CAT1/skus:link").size(), 1);
        QCOMPARE(m_ifood->pedidos("GET", CATEGORIA_1).size(), leituras + 2); // the click and the reload

        respostas.limpar();
        // cat-2 has an empty code, so only the message is shown and no link is made.
        duploClique(w, "tableView_ifoodCategorias", 3, "cat-2");
        QCOMPARE(respostas.textos(), QStringList{QString::fromUtf8("Categoria com Cód. PDV em branco")});
    }

    // A double click on a group adds a new option to it; the groups come again and the
    // group's options are shown anew.
    void novaOpcaoNoGrupo()
    {
        CategoriaMenu w;
        escolherItem(w);
        QString titulo;
        RespondeDialogos respostas;
        editor(respostas, [&](QDialog *d) {
            titulo = d->findChild<QLabel *>("label_nomeItem")->text();
            // Choosing entry 0 links externalCode 101 to the group.
            emit d->findChild<QComboBox *>("comboBox_filtroItem")->activated(0);
        });
        const int leituras = m_ifood->pedidos("GET", GRUPOS_S1).size();
        duploClique(w, "tableView_adicionais", 5, "g-1");
        // The editor's label joins the chosen category's code and the group's name.
        QCOMPARE(titulo, QStringLiteral("CAT1 Bordas"));
        const QList<PedidoHttp> vinculos = m_ifood->pedidos("POST", "/v1.0/option-groups/G1/skus:link");
        QCOMPARE(vinculos.size(), 1);
        QCOMPARE(corpo(vinculos[0]).value("externalCode").toString(), QStringLiteral("101"));
        // After the link the item's groups are read once more.
        QCOMPARE(m_ifood->pedidos("GET", GRUPOS_S1).size(), leituras + 1);
        // The options of G1 are shown again, still listing 301.
        QCOMPARE(coluna(tabela(w, "tableView_listaAdicionais"), 1), QStringList{"301"});
    }

    // A double click on an option edits it inside its group.
    void editarOpcao()
    {
        CategoriaMenu w;
        escolherItem(w);
        clicar(w, "tableView_adicionais", 5, "g-1");
        QString titulo;
        RespondeDialogos respostas;
        editor(respostas, [&](QDialog *d) { titulo = d->findChild<QLabel *>("label_nomeItem")->text(); });
        duploClique(w, "tableView_listaAdicionais", 5, "o-1");
        // For an option the label shows its code and its name.
        QCOMPARE(titulo, QStringLiteral("301 Catupiry"));
        // The path nests the option's code 301 under its group's code G1.
        const QList<PedidoHttp> p = m_ifood->pedidos("PATCH", "/v1.0/option_groups/G1/skus/301");
        QCOMPARE(p.size(), 1);
        // The PATCH is multipart. Its first part is JSON, and the price goes as the string "8.00",
        // with two decimals.
        QCOMPARE(
            QJsonDocument::fromJson(p[0].partes().value(0).corpo).object().value("price").toObject().value("value"),
            QJsonValue("8.00"));
    }
};

// QTEST_MAIN supplies the application that the windows and dialogs need, then runs every private
// slot above.
QTEST_MAIN(TstCategoriaMenu)
#include "tst_categoriamenu.moc"
