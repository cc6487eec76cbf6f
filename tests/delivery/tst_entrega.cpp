/*
 * Drives the delivery area window (`Entrega`) through its tabs: districts, district fees, streets,
 * switched-off lists and the km summary, in both postal bases and both store modes. `initTestCase`
 * starts the fake platform once and installs the client hooks. `init` builds a fresh database,
 * sets the session and the store id 7 that request bodies carry, and `cleanup` drops the database.
 * Each test opens the window, acts by setting line edits, selecting rows and clicking named
 * buttons or emitting `clicked` on views, then compares database counts, model columns, recorded
 * dialog texts and the requests the fake platform received. Helpers select rows by text, read a
 * model column and add triggers that make a chosen insert or update fail.
 */
#include "support/bancoteste.h"
#include "support/falsaplataforma.h"
#include "support/janelaentrega.h"
#include "support/widgets.h"
#include "support/respondedialogos.h"
#include "support/slotspornome.h"
#include "support/tratadores.h"
#include "core/globais.h"
#include "platform/cliente.h"
#include "data/qu_config.h"
#include "platform/online/instalar.h"
#include "delivery/janelas/entrega.h"
#include "support/sessaoteste.h"

#include <QComboBox>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>
#include <memory>

// The delivery area window on the fixture's postal base: São Paulo (9668 / 1) with
// Consolação (1001 / 10) and Vila Mariana (1002 / 11); Campinas (2271 / 2).
class TstEntrega : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    // Shared by every test; its recorded requests are what the fee and status tests count and
    // read.
    FalsaPlataforma m_plataforma;

    // Reads the first value of a query as an int, for counts and single flags.
    static int contar(const QString &sql) { return BancoTeste::valor(sql).toInt(); }
    // Collects the display text of column `c` for every row; a null model gives an empty list
    // instead of a crash.
    static QStringList coluna(const QAbstractItemModel *m, int c)
    {
        QStringList l;
        for (int r = 0; m && r < m->rowCount(); ++r)
            l << m->index(r, c).data().toString();
        return l;
    }
    // Selects whole rows of a view, by the text of one column.
    static void selecionar(QTableView *t, int coluna, const QStringList &textos)
    {
        // Cleared first so the selection is exactly the rows whose text is listed; a text matching
        // no row is skipped without notice.
        t->clearSelection();
        for (int r = 0; r < t->model()->rowCount(); ++r)
            if (textos.contains(t->model()->index(r, coluna).data().toString()))
                t->selectionModel()->select(t->model()->index(r, coluna),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // An empty base is what the rows named for the original base pass in street mode; `porBairro`
    // picks district mode.
    static std::unique_ptr<Entrega> abrir(bool porBairro, const QString &base = QString())
    {
        return abrirEntrega(porBairro, base);
    }
    static void gatilhoRecusando(const char *tabela, const char *momento, const char *condicao)
    {
        QSqlQuery q;
        // The trigger is named `recusa_<table>`, so a second one on the same table within a test
        // would collide on the name. When the condition holds, SQLSTATE 45000 aborts the statement
        // with the message 'recusado'.
        const QString sql = QStringLiteral("create trigger recusa_%1 before %2 on %1 for each row begin if %3 then "
                                           "signal sqlstate '45000' set message_text='recusado'; end if; end")
                                .arg(QLatin1String(tabela), QLatin1String(momento), QLatin1String(condicao));
        // A failing QVERIFY2 returns only from this helper; the test is still marked failed, and
        // the statement text appears in the log.
        QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_plataforma.iniciar());
        // Sets the client hooks once, so every window's fee and status calls reach the fake
        // platform.
        instalarPlataforma();
    }
    void init()
    {
        // Each test starts from a new final schema with the sample postal data the class comment
        // lists.
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        alterarSessao([&](Sessao &s) { s.tipo = 1; });
        // Store id 7 is what the fee request body carries as idPizzaria.
        Plataforma::cliente().idLoja = 7;
        m_plataforma.reiniciar(2000);
    }
    void cleanup() { m_banco.destruir(); }

    // Each tab's page owns its widgets' slots; the form connects only the window's by name.
    void cadaSlotPorNomeEstaLigado()
    {
        // Answers every dialog opened while it lives and records titles and texts, so no modal box
        // blocks the test.
        RespondeDialogos r;
        auto e = abrir(true);
        // No slot found by its name may be left unconnected.
        QCOMPARE(slotsDesligados(e.get()), QStringList());
        QStringList donos;
        // Owners are the class names before "::", gathered once each.
        for (const QString &s : slotsPorNome(e.get()))
            if (!donos.contains(s.section(QLatin1String("::"), 0, 0)))
                donos << s.section(QLatin1String("::"), 0, 0);
        donos.sort();
        QCOMPARE(donos,
                 QStringList({"Entrega", "PaginaBairros", "PaginaDistancia", "PaginaPrecosBairros", "PaginaPrecosRuas",
                              "PaginaRuas", "PaginaTurnos"}));
        // The window and its six pages hold 50 named slots between them; adding or removing one
        // changes this count.
        QCOMPARE(slotsPorNome(e.get()).size(), 50);
    }

    void abreNoModoDaLoja_data()
    {
        // `porBairro` true opens the store in district mode; base names the postal base.
        QTest::addColumn<bool>("porBairro");
        QTest::addColumn<QString>("base");
        QTest::newRow("bairros, base original") << true << "CEPORG";
        QTest::newRow("bairros, base nova") << true << "CEPNOVO";
        QTest::newRow("ruas, base original") << false << "";
        QTest::newRow("ruas, base nova") << false << "CEPNOVO";
    }
    void abreNoModoDaLoja()
    {
        QFETCH(bool, porBairro);
        QFETCH(QString, base);
        RespondeDialogos r;
        auto e = abrir(porBairro, base);
        QCOMPARE(e->windowTitle(), QString::fromUtf8("Definir Área de Entrega"));
        auto *abas = filho<QTabWidget>(*e, "tabWidget");
        QCOMPARE(abas->count(), 7);
        // District mode opens on tab 0, street mode on tab 2.
        QCOMPARE(abas->currentIndex(), porBairro ? 0 : 2);
        // Tabs 4 to 6 are always enabled; district mode adds tabs 0 and 1, street mode tabs 2 and
        // 3. For example, tab 1 in street mode must be disabled.
        for (int i = 0; i < 7; ++i)
            QCOMPARE(abas->isTabEnabled(i), i >= 4 || (porBairro ? i < 2 : (i == 2 || i == 3)));
        QCOMPARE(r.textos(), QStringList()); // opening pops up nothing

        if (porBairro) {
            // The store's state and city are chosen and the city's districts listed.
            QCOMPARE(filho<QComboBox>(*e, "comboBox_estados")->currentText(), QString::fromUtf8("São Paulo"));
            QCOMPARE(filho<QComboBox>(*e, "comboBox_cidade")->currentText(), QString::fromUtf8("São Paulo"));
            QCOMPARE(coluna(filho<QTableView>(*e, "tableView_bairros")->model(), 0),
                     QStringList({QString::fromUtf8("Consolação"), "Vila Mariana"}));
            // The street tab's state combo stays disabled in district mode, as the district tab's
            // does in street mode below.
            QVERIFY(!filho<QComboBox>(*e, "comboBox_ruas_estados")->isEnabled());
        } else {
            QCOMPARE(filho<QComboBox>(*e, "comboBox_ruas_cidade")->currentText(), QString::fromUtf8("São Paulo"));
            // Column 1 of the city's street list holds the street name.
            QCOMPARE(coluna(filho<QTableView>(*e, "tableView_ruascidade")->model(), 1),
                     QStringList({"Augusta", "Domingos de Morais"}));
            // Titles of its own on every shown column, never the database's names.
            auto *ruasCidade = filho<QTableView>(*e, "tableView_ruascidade");
            for (int c = 0; c < ruasCidade->model()->columnCount(); ++c)
                if (!ruasCidade->isColumnHidden(c))
                    QVERIFY2(!ruasCidade->model()->headerData(c, Qt::Horizontal).toString().contains(QLatin1Char('_')),
                             qPrintable(ruasCidade->model()->headerData(c, Qt::Horizontal).toString()));
            // Street mode also lists the city's districts on the second district tab.
            QCOMPARE(filho<QComboBox>(*e, "comboBox_ruas_cidade_2")->currentText(), QString::fromUtf8("São Paulo"));
            QCOMPARE(coluna(filho<QTableView>(*e, "tableView_bairros_2")->model(), 0),
                     QStringList({QString::fromUtf8("Consolação"), "Vila Mariana"}));
            QVERIFY(!filho<QComboBox>(*e, "comboBox_estados")->isEnabled());
        }
    }

    // A shop without a postal base types its districts: the store's city (and state) goes
    // into the base with the first one, later ones join it, a name typed again is the
    // same district; the district is served at no fee until one is typed.
    void novoBairroSemBasePostal_data()
    {
        // The base to open, a query printing "state|city|UF" for every city in that base, and a
        // query listing district names in key order.
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("cidades");
        QTest::addColumn<QString>("bairros");
        QTest::newRow("base original")
            << "CEPORG"
            << "select concat_ws('|', f.ufe_no, l.loc_nosub, l.ufe_sg) from log_localidade l "
               "join log_faixa_uf f using (ufe_sg)"
            << "select group_concat(bai_no order by bai_nu_sequencial) from log_bairro";
        QTest::newRow("base nova") << "CEPNOVO"
                                   << "select concat_ws('|', f.estado, l.cidade, l.uf) from cepbr_cidade l join "
                                      "cepbr_estado f using (uf)"
                                   << "select group_concat(bairro order by id_bairro) from cepbr_bairro";
    }
    void novoBairroSemBasePostal()
    {
        QFETCH(QString, base);
        QFETCH(QString, cidades);
        QFETCH(QString, bairros);
        // Emptied as a new shop's base is: its keys start at 1.
        for (const char *t : {"log_logradouro", "log_bairro", "log_localidade", "log_faixa_uf", "log_faixa_bairro",
                              "cepbr_endereco", "cepbr_bairro", "cepbr_cidade", "cepbr_estado", "entrega"})
            QVERIFY(BancoTeste::exec(QStringLiteral("truncate table %1").arg(QLatin1String(t))));
        // City Santos with a lowercase state "sp": the base is expected to get "SP" and the state
        // name "São Paulo".
        QVERIFY(BancoTeste::exec("update loja set cidade='Santos', estado='sp'"));
        RespondeDialogos r;
        auto e = abrir(true, base);
        // The emptied base has no city to offer yet.
        QCOMPARE(filho<QComboBox>(*e, "comboBox_cidade")->count(), 0);
        auto *busca = filho<QLineEdit>(*e, "lineEdit_procurabairro");
        // Types the name, answers "Sim" to the question the button asks, then clicks.
        auto novo = [&](const QString &nome) {
            busca->setText(nome);
            r.responder(QStringLiteral("Sim"));
            filho<QPushButton>(*e, "pushButton_novobairro")->click();
        };
        novo("Gonzaga");
        QCOMPARE(BancoTeste::valor(cidades).toString(), QString::fromUtf8("São Paulo|Santos|SP"));
        QCOMPARE(filho<QComboBox>(*e, "comboBox_cidade")->currentText(), QStringLiteral("Santos"));
        QCOMPARE(coluna(filho<QTableView>(*e, "tableView_entrega")->model(), 3), QStringList{"Gonzaga"});
        // Column 5 holds the fee, and -1 means none typed yet.
        QCOMPARE(filho<QTableView>(*e, "tableView_entrega")->model()->index(0, 5).data().toDouble(), -1.0);

        novo(QString::fromUtf8("Boqueirão"));
        // Spaces are trimmed and case is ignored, so this finds Gonzaga and adds no third
        // district.
        novo("  gonzaga "); // the same district again
        // The city was created by the first district only; later ones reuse it.
        QCOMPARE(
            BancoTeste::valor("select count(*) from " + QString(base == "CEPNOVO" ? "cepbr_cidade" : "log_localidade"))
                .toInt(),
            1);
        QCOMPARE(BancoTeste::valor(bairros).toString(), QString::fromUtf8("Gonzaga,Boqueirão"));
        // Every fee row points at its own district and city keys, with fee -1.00 and switched on,
        // matching the keys the base actually holds.
        QCOMPARE(BancoTeste::valor("select group_concat(concat(bai_nu_sequencial, ':', loc_nu_sequencial, ':', valor, "
                                   "':', ativo) order by bai_nu_sequencial) from entrega")
                     .toString(),
                 BancoTeste::valor(base == "CEPNOVO"
                                       ? "select group_concat(concat(id_bairro, ':', id_cidade, ':-1.00:1') order by "
                                         "id_bairro) from cepbr_bairro"
                                       : "select group_concat(concat(bai_nu_sequencial, ':', loc_nu_sequencial, "
                                         "':-1.00:1') order by bai_nu_sequencial) from log_bairro")
                     .toString());
        // The keys the tables drew (a cluster steps them by its size), one fee row for each.
        QCOMPARE(BancoTeste::valor("select count(*) from entrega").toInt(), 2);
        QCOMPARE(r.quantidade(), 3); // the three questions, nothing else
        r.limpar();

        // Its fee is typed on the next tab as for any district.
        busca->clear();
        // Calls the search directly so the lists refresh now, without waiting for the search
        // timer.
        e->SearchItem();
        auto *precos = filho<QTableView>(*e, "tableView_precoentrega");
        const int linha = coluna(precos->model(), 3).indexOf("Gonzaga");
        QVERIFY(linha >= 0);
        // Emitting `clicked` picks the district for fee editing as a user click would.
        emit precos->clicked(precos->model()->index(linha, 3));
        // A comma decimal is accepted: "6,50" is stored as 6.5.
        filho<QLineEdit>(*e, "lineEdit_valor")->setText("6,50");
        filho<QPushButton>(*e, "pushButton_gravar")->click();
        // The smallest district key belongs to Gonzaga, the first district typed.
        QCOMPARE(BancoTeste::valor("select valor from entrega where bai_nu_sequencial=(select min(bai_nu_sequencial) "
                                   "from entrega)")
                     .toDouble(),
                 6.5);
    }

    // "Novo Bairro" with nothing typed or a store without a city writes nothing.
    void novoBairroRecusado()
    {
        // Empties the original base and blanks the store's city and state, so both refusals can be
        // reached.
        QVERIFY(BancoTeste::exec("delete from log_localidade; delete from log_bairro; delete from log_faixa_uf; "
                                 "update loja set cidade='', estado=''"));
        const int antes = contar("select count(*) from entrega");
        RespondeDialogos r;
        auto e = abrir(true, "CEPORG");
        // The first click has no name typed, and the second has a name but no store city. Each
        // gives its own message, in this order, with no question asked.
        filho<QPushButton>(*e, "pushButton_novobairro")->click();
        filho<QLineEdit>(*e, "lineEdit_procurabairro")->setText("Gonzaga");
        filho<QPushButton>(*e, "pushButton_novobairro")->click();
        QCOMPARE(
            r.textos(),
            (QStringList{
                QString::fromUtf8("Digite o nome do bairro em \"Procurar bairro\"."),
                QString::fromUtf8(
                    "Preencha a cidade e o estado (UF) da loja na janela \"Loja\" (botão \"Configuração da Loja\" na aba \"Admin\", página \"Endereço\").")}));
        QCOMPARE(contar("select count(*) from log_bairro"), 0);
        QCOMPARE(contar("select count(*) from entrega"), antes);
    }

    // Average, least and largest km of the active streets per district, read when the
    // tab "Configuração" is shown; the first street row counts like any other.
    void resumoPorBairro()
    {
        // A second Consolação street, so that district's summary has more than one row to combine.
        QVERIFY(
            BancoTeste::exec("insert into log_logradouro (log_nu_sequencial, loc_nu_sequencial, bai_nu_sequencial_ini, "
                             "log_no, log_nome, log_tipo_logradouro, cep) values "
                             "(5004, 9668, 1001, 'Bela Cintra', 'Rua Bela Cintra', 'Rua', '01415000')"));
        // Consolação has active streets at 2.00 and 3.00: average 2.5, least 2, largest 3. Vila
        // Mariana's single active street gives 4.5. Street 5003 is switched off and street
        // 99999999 has no street row, so neither adds a district and only two rows result.
        QVERIFY(BancoTeste::exec("insert into entrega_ruas (id_entregaruas, log_nu_sequencial, valor, ativo) values "
                                 "(1, 5001, 2.00, 1), (2, 5004, 3.00, 1), (3, 5002, 4.50, 1), (4, 5003, 9.00, 0), "
                                 "(5, 99999999, 7.00, 1)"));
        RespondeDialogos r;
        auto e = abrir(false);
        auto *abas = filho<QTabWidget>(*e, "tabWidget");
        auto *resumo = filho<QTableView>(*e, "tableView_kmruas");
        // Tab 5 leaves the summary unloaded; only showing tab 6 fills it.
        abas->setCurrentIndex(5);
        QVERIFY(!resumo->model());
        abas->setCurrentIndex(6);
        QAbstractItemModel *m = resumo->model();
        QVERIFY(m);
        QCOMPARE(m->rowCount(), 2);
        QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QString::fromUtf8("Média"));
        // Sorted first, since the query's row order is not fixed.
        m->sort(0);
        QCOMPARE(coluna(m, 0), QStringList({QString::fromUtf8("Consolação"), "Vila Mariana"}));
        QCOMPARE(m->index(0, 1).data().toDouble(), 2.5);
        QCOMPARE(m->index(0, 2).data().toDouble(), 2.0);
        QCOMPARE(m->index(0, 3).data().toDouble(), 3.0);
        QCOMPARE(m->index(1, 1).data().toDouble(), 4.5);
    }

    // --- Districts ----------------------------------------------------------------

    void inserirBairrosPerguntaATabela()
    {
        // A third district, with no fee row, is the only one that may be inserted.
        QVERIFY(BancoTeste::exec("insert into log_bairro (bai_nu_sequencial, ufe_sg, loc_nu_sequencial, bai_no) "
                                 "values (1003, 'SP', 9668, 'Bela Vista')"));
        // Consolação is served and Vila Mariana switched off; both already have fee rows.
        QVERIFY(BancoTeste::exec("insert into entrega (bai_nu_sequencial, loc_nu_sequencial, valor, ativo) values "
                                 "(1001, 9668, 8.00, 1), (1002, 9668, 6.00, 0)"));
        RespondeDialogos r;
        auto e = abrir(true);
        auto *bairros = filho<QTableView>(*e, "tableView_bairros");
        QCOMPARE(bairros->model()->rowCount(), 3);
        // Served, switched off and (by the search typed meanwhile) filtered out: none goes in twice.
        selecionar(bairros, 0, {"Bela Vista", QString::fromUtf8("Consolação"), "Vila Mariana"});
        filho<QLineEdit>(*e, "lineEdit_procurabairro")->setText("bela");
        clicar(*e, "pushButton_inserirbairros");
        // Only Bela Vista is added, with fee -1, percentual 0, extra 0 and switched on.
        QCOMPARE(contar("select count(*) from entrega"), 3);
        QCOMPARE(contar("select count(*) from entrega where bai_nu_sequencial=1003 and loc_nu_sequencial=9668 and "
                        "valor=-1 and percentual=0 and extra=0 and ativo=1"),
                 1);
        // The served list holds only Bela Vista while "bela" stays typed in the search.
        QCOMPARE(coluna(filho<QTableView>(*e, "tableView_entrega")->model(), 3), QStringList{"Bela Vista"});
        QCOMPARE(r.quantidade(), 0); // the opening says nothing either

        // Nothing picked: nothing written, nothing said.
        bairros->clearSelection();
        clicar(*e, "pushButton_inserirbairros");
        QCOMPARE(contar("select count(*) from entrega"), 3);
        QCOMPARE(r.quantidade(), 0);
    }

    void inserirBairroRecusadoAvisa()
    {
        // Only the second district is refused, so the zero count shows that the first insert was
        // undone as well.
        gatilhoRecusando("entrega", "insert", "new.bai_nu_sequencial=1002");
        RespondeDialogos r;
        auto e = abrir(true);
        selecionar(filho<QTableView>(*e, "tableView_bairros"), 0, {QString::fromUtf8("Consolação"), "Vila Mariana"});
        clicar(*e, "pushButton_inserirbairros");
        QCOMPARE(r.textos().last(), QString::fromUtf8("Erro na gravação de dados!"));
        QCOMPARE(contar("select count(*) from entrega"), 0); // all or nothing
    }

    void gravarTaxaDoBairro_data()
    {
        // Fee text, extra text, and the stored fee expected afterwards (-1 when the entry is
        // rejected and nothing is saved).
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<double>("gravado");
        // clang-format off
        QTest::newRow("vírgula decimal") << "12,5" << "1,25" << 12.5;
        QTest::newRow("ponto decimal") << "7.00" << "" << 7.0;
        QTest::newRow("dois pontos") << "12.5.0" << "0" << -1.0;
        QTest::newRow("letra") << "12a" << "0" << -1.0;
        QTest::newRow("vazio") << "" << "0" << -1.0;
        QTest::newRow("extra com letra") << "10" << "x" << -1.0;
        // clang-format on
    }
    void gravarTaxaDoBairro()
    {
        QFETCH(QString, valor);
        QFETCH(QString, extra);
        QFETCH(double, gravado);
        // One Consolação row with no fee yet.
        QVERIFY(BancoTeste::exec("insert into entrega (bai_nu_sequencial, loc_nu_sequencial, valor, ativo) values "
                                 "(1001, 9668, -1, 1)"));
        FalsaPlataforma &plataforma = m_plataforma;
        RespondeDialogos r;
        auto e = abrir(true);
        auto *lista = filho<QTableView>(*e, "tableView_precoentrega");
        QCOMPARE(lista->model()->index(0, 5).data().toDouble(), -1.0);
        // The click fills the district label that the later save relies on.
        emit filho<QTableView>(*e, "tableView_precoentrega")->clicked(lista->model()->index(0, 3));
        QCOMPARE(filho<QLabel>(*e, "label_bairro")->text(), QString::fromUtf8("Consolação"));
        filho<QLineEdit>(*e, "lineEdit_valor")->setText(valor);
        filho<QLineEdit>(*e, "lineEdit_extra")->setText(extra);
        // Cleared so only the save's own messages are compared.
        r.limpar();
        clicar(*e, "pushButton_gravar");
        QCOMPARE(BancoTeste::valor("select valor from entrega").toDouble(), gravado);
        // A rejected entry shows one error, sends nothing and keeps the typed text in place.
        if (gravado < 0) {
            QCOMPARE(r.textos(), QStringList{QString::fromUtf8("Erro na digitação de valores!!!")});
            QCOMPARE(plataforma.pedidos().size(), 0);
            QCOMPARE(filho<QLineEdit>(*e, "lineEdit_valor")->text(), valor); // kept for correcting
            return;
        }
        // A saved fee shows one message and sends one request with the fee as a two-decimal
        // string, the district and store id 7. It then clears the district label and refreshes the
        // list with the new fee.
        QCOMPARE(r.textos(), QStringList{"Taxa online atualizada!"});
        QCOMPARE(plataforma.pedidos().size(), 1);
        const QJsonObject corpo = QJsonDocument::fromJson(plataforma.pedidos().first().corpo).object();
        QCOMPARE(corpo.value("valor").toString(), QString::number(gravado, 'f', 2));
        QCOMPARE(corpo.value("bairro").toString(), QString::fromUtf8("Consolação"));
        QCOMPARE(corpo.value("idPizzaria").toInt(), 7);
        QCOMPARE(filho<QLabel>(*e, "label_bairro")->text(), QString());
        QCOMPARE(lista->model()->index(0, 5).data().toDouble(), gravado);
    }

    // A district picked for its fee shows what it has with a comma, a district with no fee
    // yet (-1) an empty box, and what is typed replaces what the box showed ("8,00", never
    // "8,00-1").
    void taxaDoBairroParaDigitar_data()
    {
        QTest::addColumn<QString>("guardado");
        QTest::addColumn<QString>("mostrado");
        QTest::newRow("sem taxa ainda") << "-1"
                                        << "";
        QTest::newRow("com taxa") << "6.5"
                                  << "6,50";
    }
    void taxaDoBairroParaDigitar()
    {
        QFETCH(QString, guardado);
        QFETCH(QString, mostrado);
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into entrega (bai_nu_sequencial, loc_nu_sequencial, valor, "
                                                "ativo) values (1001, 9668, %1, 1)")
                                     .arg(guardado)));
        RespondeDialogos r;
        auto e = abrir(true);
        // Shown and exposed so the typed keys go through the line edit as a user's would.
        e->show();
        QVERIFY(QTest::qWaitForWindowExposed(e.get()));
        auto *lista = filho<QTableView>(*e, "tableView_precoentrega");
        emit filho<QTableView>(*e, "tableView_precoentrega")->clicked(lista->model()->index(0, 3));
        auto *valor = filho<QLineEdit>(*e, "lineEdit_valor");
        QCOMPARE(valor->text(), mostrado);
        // The extra field shows zero with a comma decimal.
        QCOMPARE(filho<QLineEdit>(*e, "lineEdit_extra")->text(), QStringLiteral("0,00"));
        QTest::keyClicks(valor, QStringLiteral("8,00"));
        QCOMPARE(valor->text(), QStringLiteral("8,00"));
    }

    void taxaFicaQuandoAPlataformaRecusa()
    {
        QVERIFY(BancoTeste::exec("insert into entrega (bai_nu_sequencial, loc_nu_sequencial, valor, ativo) values "
                                 "(1001, 9668, -1, 1)"));
        RespondeDialogos r;
        auto e = abrir(true);
        // Saving with no district picked only warns.
        clicar(*e, "pushButton_gravar");
        QCOMPARE(r.textos().last(), QString::fromUtf8("Bairro não selecionado!"));

        FalsaPlataforma &plataforma = m_plataforma;
        // The refusal is queued for the fee endpoint only and answers one call.
        plataforma.enfileirar("/api/apps/updatetaxa", FalsaPlataforma::json(R"({"status":false})"));
        auto *lista = filho<QTableView>(*e, "tableView_precoentrega");
        emit filho<QTableView>(*e, "tableView_precoentrega")->clicked(lista->model()->index(0, 3));
        filho<QLineEdit>(*e, "lineEdit_valor")->setText("9");
        clicar(*e, "pushButton_gravar");
        QCOMPARE(r.titulos().last(), QStringLiteral("Erro"));
        QCOMPARE(r.textos().last(), QString::fromUtf8("Erro na atualização do site online!"));
        // The database keeps the new fee even though the platform refused it.
        QCOMPARE(BancoTeste::valor("select valor from entrega").toDouble(), 9.0);
        QCOMPARE(plataforma.pedidos().size(), 1); // no retry
    }

    // A shop without the platform saves fees and switches districts with nothing to tell
    // anyone: no request and no error. A shop whose platform is on but was not reached
    // here still hears that the site was not updated.
    void semPlataformaNaoHaErro_data()
    {
        QTest::addColumn<bool>("plataformaLigada");
        QTest::newRow("sem plataforma") << false;
        QTest::newRow("plataforma ligada, sem conexao") << true;
    }
    void semPlataformaNaoHaErro()
    {
        QFETCH(bool, plataformaLigada);
        // Store id 0: the client has no store to name in a request.
        Plataforma::cliente().idLoja = 0;
        // An active platform login row is what makes this case count as a platform that is on but
        // not reached.
        if (plataformaLigada)
            QVERIFY(BancoTeste::exec("insert into vorlandestino (vd_user, vd_pass, token, ativo, hostname) values "
                                     "('u', 'p', 't', 1, 'outra')"));
        QVERIFY(BancoTeste::exec("insert into entrega (id_entrega, bai_nu_sequencial, loc_nu_sequencial, valor, ativo) "
                                 "values (1, 1001, 9668, -1, 1)"));
        FalsaPlataforma &plataforma = m_plataforma;
        RespondeDialogos r;
        auto e = abrir(true);
        auto *lista = filho<QTableView>(*e, "tableView_precoentrega");
        emit filho<QTableView>(*e, "tableView_precoentrega")->clicked(lista->model()->index(0, 3));
        filho<QLineEdit>(*e, "lineEdit_valor")->setText("7,50");
        r.limpar();
        clicar(*e, "pushButton_gravar");
        // The fee is saved and shown in both cases.
        QCOMPARE(BancoTeste::valor("select valor from entrega").toDouble(), 7.5);
        QCOMPARE(lista->model()->index(0, 5).data().toDouble(), 7.5);
        const QString erroSite = QString::fromUtf8("Erro na atualização do site online!");
        // Only the case with the platform on reports the failed update; without it, nothing at all
        // is said.
        QCOMPARE(r.textos(), plataformaLigada ? QStringList{erroSite} : QStringList());

        r.limpar();
        selecionar(lista, 3, {QString::fromUtf8("Consolação")});
        clicar(*e, "pushButton_desligar");
        QCOMPARE(contar("select count(*) from entrega where ativo=0"), 1);
        // Switching a district off reports success without the platform, and the site error with
        // it.
        QCOMPARE(r.textos(), QStringList{plataformaLigada ? erroSite : QStringLiteral("Status Atualizado!")});
        // Without the store's id there is nothing to send, on or off.
        QCOMPARE(plataforma.pedidos().size(), 0);
    }

    void ligarEDesligarBairros()
    {
        // Two served, switched-on districts with fees.
        QVERIFY(BancoTeste::exec(
            "insert into entrega (id_entrega, bai_nu_sequencial, loc_nu_sequencial, valor, ativo) values "
            "(1, 1001, 9668, 8.00, 1), (2, 1002, 9668, 12.00, 1)"));
        FalsaPlataforma &plataforma = m_plataforma;
        RespondeDialogos r;
        auto e = abrir(true);
        auto *ativos = filho<QTableView>(*e, "tableView_precoentrega");
        auto *desligados = filho<QTableView>(*e, "tableView_entregabairrodesl");

        // No selection: nothing changes and nothing is said.
        r.limpar();
        clicar(*e, "pushButton_desligar");
        QCOMPARE(r.quantidade(), 0);
        QCOMPARE(plataforma.pedidos().size(), 0);

        // Both districts go off in one action: two rows updated, one message, and one status
        // request per district. The districts then move from the active list to the switched-off
        // list.
        selecionar(ativos, 3, {QString::fromUtf8("Consolação"), "Vila Mariana"});
        clicar(*e, "pushButton_desligar");
        QCOMPARE(contar("select count(*) from entrega where ativo=0"), 2);
        QCOMPARE(r.textos(), QStringList{"Status Atualizado!"});
        QCOMPARE(plataforma.pedidos("/api/apps/statusbairro").size(), 2);
        QCOMPARE(coluna(desligados->model(), 3), QStringList({QString::fromUtf8("Consolação"), "Vila Mariana"}));
        QCOMPARE(ativos->model()->rowCount(), 0);

        // One refusal of the platform: every call is still made, the database stands.
        plataforma.enfileirar("/api/apps/statusbairro", FalsaPlataforma::json(R"({"status":false})"));
        // Clears the recorded requests only; the queued refusal still answers the first status
        // call below.
        plataforma.limpar();
        r.limpar();
        selecionar(desligados, 3, {QString::fromUtf8("Consolação"), "Vila Mariana"});
        clicar(*e, "pushButton_ligar");
        QCOMPARE(plataforma.pedidos().size(), 2);
        for (const PedidoHttp &p : plataforma.pedidos())
            QCOMPARE(QJsonDocument::fromJson(p.corpo).object().value("status").toString(), QStringLiteral("ON"));
        QCOMPARE(r.textos(), QStringList{QString::fromUtf8("Erro na atualização do site online!")});
        QCOMPARE(contar("select count(*) from entrega where ativo=1"), 2);

        // A refused write says so and tells the platform nothing.
        gatilhoRecusando("entrega", "update", "new.ativo=0");
        plataforma.limpar();
        r.limpar();
        // Vila Mariana is active again after the previous step, so it can be picked in the active
        // list.
        selecionar(ativos, 3, {"Vila Mariana"});
        clicar(*e, "pushButton_desligar");
        QCOMPARE(r.textos(), QStringList{QString::fromUtf8("Erro na gravação de dados!")});
        QCOMPARE(plataforma.pedidos().size(), 0);
        QCOMPARE(contar("select count(*) from entrega where ativo=1"), 2);
    }

    void apagarBairrosPergunta()
    {
        QVERIFY(BancoTeste::exec("insert into entrega (bai_nu_sequencial, loc_nu_sequencial, valor, ativo) values "
                                 "(1001, 9668, 8.00, 1), (1002, 9668, 12.00, 1)"));
        RespondeDialogos r;
        auto e = abrir(true);
        auto *servidos = filho<QTableView>(*e, "tableView_entrega");
        r.limpar();
        // No selection gives a message and no question.
        clicar(*e, "pushButton_apagar");
        QCOMPARE(r.textos(), QStringList{"Nenhum item selecionado"});

        selecionar(servidos, 3, {"Vila Mariana"});
        // Answering "Não" to the confirmation leaves both rows.
        r.responder(QString::fromUtf8("Não"));
        clicar(*e, "pushButton_apagar");
        QCOMPARE(r.textos().last(), QString::fromUtf8("Confirma apagar seleção?"));
        QCOMPARE(contar("select count(*) from entrega"), 2);

        // "Sim" deletes only the selected district and refreshes the served list.
        r.responder("Sim");
        clicar(*e, "pushButton_apagar");
        QCOMPARE(contar("select count(*) from entrega where bai_nu_sequencial=1002"), 0);
        QCOMPARE(coluna(servidos->model(), 3), QStringList{QString::fromUtf8("Consolação")});
    }

    // Tab 1's search: the district's words, or the fee as text (12 finds 12.00 and 120.00).
    void procurarBairroOuTaxa()
    {
        // One district name holds a "%", to check that the search does not read it as a wildcard.
        QVERIFY(BancoTeste::exec("insert into log_bairro (bai_nu_sequencial, ufe_sg, loc_nu_sequencial, bai_no) "
                                 "values (1003, 'SP', 9668, 'Bela Vista'), (1004, 'SP', 9668, '100% Norte')"));
        QVERIFY(BancoTeste::exec("insert into entrega (bai_nu_sequencial, loc_nu_sequencial, valor, ativo) values "
                                 "(1001, 9668, 12.00, 1), (1002, 9668, 120.00, 1), (1003, 9668, 8.00, 1), "
                                 "(1004, 9668, 5.00, 1)"));
        RespondeDialogos r;
        auto e = abrir(true);
        auto *lista = filho<QTableView>(*e, "tableView_precoentrega");
        auto *busca = filho<QLineEdit>(*e, "lineEdit_procurabairro_2");
        // "12" matches the fee texts 12.00 and 120.00 but not 8.00 or 5.00. "vista bela" finds the
        // words in any order. "%" matches only the name that contains it, so it is not a wildcard.
        // An empty search lists all four.
        const struct
        {
            const char *texto;
            QStringList bairros;
        } casos[] = {
            {"12", {QString::fromUtf8("Consolação"), "Vila Mariana"}},
            {"vista bela", {"Bela Vista"}},
            {"%", {"100% Norte"}},
            {"", {"100% Norte", "Bela Vista", QString::fromUtf8("Consolação"), "Vila Mariana"}},
        };
        for (const auto &c : casos) {
            busca->setText(QString::fromUtf8(c.texto));
            e->SearchItem();
            QStringList achados = coluna(lista->model(), 3);
            // Sorted because the search's row order is not under test.
            achados.sort();
            QCOMPARE(achados, c.bairros);
        }
    }

    // --- Streets ------------------------------------------------------------------

    void inserirRuas()
    {
        // A second Consolação street, so three streets in the city carry a "0" in their postal
        // code.
        QVERIFY(
            BancoTeste::exec("insert into log_logradouro (log_nu_sequencial, loc_nu_sequencial, bai_nu_sequencial_ini, "
                             "log_no, log_nome, log_tipo_logradouro, cep) values "
                             "(5004, 9668, 1001, 'Bela Cintra', 'Rua Bela Cintra', 'Rua', '01415000')"));
        // Street 5002 is already served, though switched off.
        QVERIFY(BancoTeste::exec("insert into entrega_ruas (log_nu_sequencial, valor, ativo) values (5002, 3.00, 0)"));
        RespondeDialogos r;
        auto e = abrir(false);
        // "0" finds every street by its postal code, and no served street by name.
        filho<QLineEdit>(*e, "lineEdit_procurarua")->setText("0");
        e->SearchItem();
        auto *cidade = filho<QTableView>(*e, "tableView_ruascidade");
        QCOMPARE(cidade->model()->rowCount(), 3);
        QCOMPARE(filho<QTableView>(*e, "tableView_ruasdesl")->model()->rowCount(), 0);
        // All three streets are picked, one of them already served.
        selecionar(cidade, 1, {"Augusta", "Domingos de Morais", "Bela Cintra"});
        r.limpar();
        clicar(*e, "pushButton_inserirruas");
        // One message for the street already served and one for the rest; 5002 still has a single
        // row.
        QCOMPARE(r.textos(),
                 QStringList({QString::fromUtf8("Rua já estava na área de entrega!"),
                              "Rua Inserida. Favor preencher taxa de entrega!"}));
        QCOMPARE(contar("select count(*) from entrega_ruas where log_nu_sequencial=5002"), 1);
        // Each inserted row copies the street's type, names, district, city and state, with km -1
        // and switched on. For example, 5001 becomes Augusta in Consolação (1001), São Paulo
        // (9668), SP.
        QSqlQuery q("select log_nu_sequencial, valor, ativo, tipo_log, log_no, log_nome, id_bairro, bairro, cidade, "
                    "id_cidade, uf from entrega_ruas where log_nu_sequencial<>5002 order by log_nu_sequencial");
        QStringList linhas;
        while (q.next()) {
            QStringList l;
            for (int c = 0; c < 11; ++c)
                l << q.value(c).toString();
            linhas << l.join('|');
        }
        QCOMPARE(linhas,
                 QStringList({QString::fromUtf8("5001|-1|1|Rua|Augusta|Rua Augusta|1001|Consolação|São Paulo|9668|SP"),
                              QString::fromUtf8(
                                  "5004|-1|1|Rua|Bela Cintra|Rua Bela Cintra|1001|Consolação|São Paulo|9668|SP")}));

        // The served list shows them at -1 km.
        filho<QLineEdit>(*e, "lineEdit_procurarua")->clear();
        e->SearchItem();
        // The labels count the served streets that are on (2) and off (1).
        QCOMPARE(filho<QLabel>(*e, "label_resruason")->text(), QStringLiteral("(2)"));
        QCOMPARE(filho<QLabel>(*e, "label_resruasoff")->text(), QStringLiteral("(1)"));
    }

    // The new base keys a street by its postal code: streets that share one go in together.
    void inserirRuasCepCompartilhado()
    {
        // Dropping the key lets a second street share the postal code 01305000.
        QVERIFY(BancoTeste::exec("alter table cepbr_endereco drop primary key"));
        QVERIFY(BancoTeste::exec("insert into cepbr_endereco (cep, logradouro, tipo_logradouro, id_cidade, id_bairro) "
                                 "values ('01305000', 'Augusta Pedestre', 'Travessa', 1, 10)"));
        RespondeDialogos r;
        auto e = abrir(false, "CEPNOVO");
        auto *cidade = filho<QTableView>(*e, "tableView_ruascidade");
        // The city list now shows three streets, the shared-code one included.
        QCOMPARE(cidade->model()->rowCount(), 3);
        selecionar(cidade, 1, {"Augusta"});
        clicar(*e, "pushButton_inserirruas");
        QCOMPARE(r.textos().last(), QStringLiteral("Rua Inserida. Favor preencher taxa de entrega!"));
        // Picking Augusta brings in every street with its postal code, each shown as type plus
        // name.
        QCOMPARE(coluna(filho<QTableView>(*e, "tableView_ruas")->model(), 1),
                 QStringList({"Rua Augusta", "Travessa Augusta Pedestre"}));
        // The new base keys a street by its postal code read as a number: "01305000" becomes
        // 1305000, the leading zero dropped. Both rows get city 1, district 10, state SP and km
        // -1.
        QCOMPARE(contar("select count(*) from entrega_ruas where log_nu_sequencial=1305000 and id_cidade=1 and "
                        "uf='SP' and id_bairro=10 and valor=-1"),
                 2);
    }

    // The served and switched-off streets show titled columns only, never a key of the list,
    // in either postal base.
    void ruasServidasSoComTitulos_data()
    {
        QTest::addColumn<QString>("base");
        QTest::newRow("base original") << "";
        QTest::newRow("base nova") << "CEPNOVO";
    }
    void ruasServidasSoComTitulos()
    {
        QFETCH(QString, base);
        RespondeDialogos r;
        auto e = abrir(false, base);
        // The switched-off list has no km column; the other two end with it.
        for (const char *nome : {"tableView_ruas", "tableView_ruasdesl", "tableView_ruasatendidas"}) {
            auto *v = filho<QTableView>(*e, nome);
            QStringList titulos;
            for (int c = 0; c < v->model()->columnCount(); ++c)
                if (!v->isColumnHidden(c))
                    titulos << v->model()->headerData(c, Qt::Horizontal).toString();
            const QStringList esperados = QString::fromLatin1(nome) == QLatin1String("tableView_ruasdesl")
                ? QStringList{"Rua", "Bairro", "Cidade"}
                : QStringList{"Rua", "Bairro", "Cidade", "km"};
            // On failure, the message names the view and the titles it showed.
            QVERIFY2(titulos == esperados, qPrintable(QString::fromLatin1(nome) + ": " + titulos.join(", ")));
        }
    }

    void inserirRuasTudoOuNada()
    {
        QVERIFY(
            BancoTeste::exec("insert into log_logradouro (log_nu_sequencial, loc_nu_sequencial, bai_nu_sequencial_ini, "
                             "log_no, log_nome, log_tipo_logradouro, cep) values "
                             "(5004, 9668, 1001, 'Bela Cintra', 'Rua Bela Cintra', 'Rua', '01415000')"));
        // Only Bela Cintra is refused; the zero count after selecting all three shows that none of
        // them is kept.
        gatilhoRecusando("entrega_ruas", "insert", "new.log_nu_sequencial=5004");
        RespondeDialogos r;
        auto e = abrir(false);
        selecionar(filho<QTableView>(*e, "tableView_ruascidade"), 1, {"Augusta", "Bela Cintra", "Domingos de Morais"});
        clicar(*e, "pushButton_inserirruas");
        QCOMPARE(r.textos().last(), QString::fromUtf8("Erro na gravação de dados!"));
        QCOMPARE(contar("select count(*) from entrega_ruas"), 0);
    }

    void alterarKmDeRuaDesligada()
    {
        QVERIFY(BancoTeste::exec("insert into entrega_ruas (id_entregaruas, log_nu_sequencial, valor, ativo) values "
                                 "(1, 5001, -1, 1), (2, 5002, 2.00, 1)"));
        RespondeDialogos r;
        auto e = abrir(false);
        auto *ruas = filho<QTableView>(*e, "tableView_ruas");
        auto *botaoKm = filho<QPushButton>(*e, "pushButton_atualizarrua");

        // Nothing chosen: the same value does nothing, another asks for a street.
        r.setTratador(teclado({QString()}));
        r.limpar();
        botaoKm->click();
        QCOMPARE(r.quantidade(), 1);
        // The only dialog was the keypad itself.
        QCOMPARE(r.vistos().first().classe, QStringLiteral("Keypad"));
        r.setTratador(teclado({"4"}));
        botaoKm->click();
        QCOMPARE(r.textos().last(), QStringLiteral("Selecionar Rua!"));

        // Selecting and clicking the street picks it for km editing: the button then shows its km
        // and the label shows its name.
        selecionar(ruas, 1, {"Rua Augusta"});
        const QModelIndex i = ruas->selectionModel()->selectedRows(1).first();
        emit filho<QTableView>(*e, "tableView_ruas")->clicked(i);
        QCOMPARE(botaoKm->text(), QStringLiteral("-1.00 km"));
        QCOMPARE(filho<QLabel>(*e, "label_rua")->text(), QStringLiteral("Rua Augusta"));
        // The picked street is switched off while it stays picked.
        clicar(*e, "pushButton_desligarrua");
        QCOMPARE(r.textos().last(), QStringLiteral("Status Atualizado!"));
        QStringList mostrados;
        // The keypad opens showing the current "-1.00"; answering 3.5 stores 3.50 and leaves the
        // street switched off.
        r.setTratador(teclado({"3.5"}, &mostrados));
        botaoKm->click();
        QCOMPARE(mostrados, QStringList{"-1.00"});
        QCOMPARE(
            BancoTeste::valor("select concat(valor, '/', ativo) from entrega_ruas where id_entregaruas=1").toString(),
            QStringLiteral("3.50/0"));
        // After saving, the button and label go back to their empty state.
        QCOMPARE(botaoKm->text(), QStringLiteral("Alterar km"));
        QCOMPARE(filho<QLabel>(*e, "label_rua")->text(), QString());
    }

    void ligarDesligarEApagarRuas()
    {
        QVERIFY(BancoTeste::exec("insert into entrega_ruas (id_entregaruas, log_nu_sequencial, valor, ativo) values "
                                 "(1, 5001, 1.00, 1), (2, 5002, 2.00, 1)"));
        RespondeDialogos r;
        auto e = abrir(false);
        r.limpar();
        clicar(*e, "pushButton_desligarrua"); // nothing selected
        clicar(*e, "pushButton_ligarrua");    // nothing switched off
        QCOMPARE(r.quantidade(), 0);

        // Switching Domingos de Morais off moves it to the off count; switching it on below
        // restores ativo 1.
        selecionar(filho<QTableView>(*e, "tableView_ruas"), 1, {"Rua Domingos de Morais"});
        clicar(*e, "pushButton_desligarrua");
        QCOMPARE(contar("select ativo from entrega_ruas where id_entregaruas=2"), 0);
        QCOMPARE(filho<QLabel>(*e, "label_resruasoff")->text(), QStringLiteral("(1)"));
        selecionar(filho<QTableView>(*e, "tableView_ruasdesl"), 1, {"Rua Domingos de Morais"});
        clicar(*e, "pushButton_ligarrua");
        QCOMPARE(contar("select ativo from entrega_ruas where id_entregaruas=2"), 1);

        auto *atendidas = filho<QTableView>(*e, "tableView_ruasatendidas");
        r.limpar();
        clicar(*e, "pushButton_apagarruas");
        // Deleting with no selection gives a message and no question.
        QCOMPARE(r.textos(), QStringList{"Nenhum item selecionado"});
        selecionar(atendidas, 1, {"Rua Augusta", "Rua Domingos de Morais"});
        // "Não" keeps both rows; "Sim" deletes both and the served label drops to (0).
        r.responder(QString::fromUtf8("Não"));
        clicar(*e, "pushButton_apagarruas");
        QCOMPARE(contar("select count(*) from entrega_ruas"), 2);
        r.responder("Sim");
        clicar(*e, "pushButton_apagarruas");
        QCOMPARE(contar("select count(*) from entrega_ruas"), 0);
        QCOMPARE(filho<QLabel>(*e, "label_resruason")->text(), QStringLiteral("(0)"));
    }

    // While a slot waits in a keypad, the search timer replaces no list.
    void buscaEsperaOTeclado()
    {
        QVERIFY(BancoTeste::exec("insert into entrega_ruas (id_entregaruas, log_nu_sequencial, valor, ativo) values "
                                 "(1, 5001, 1.00, 1), (2, 5002, 2.00, 1)"));
        RespondeDialogos r;
        auto e = abrir(false);
        auto *ruas = filho<QTableView>(*e, "tableView_ruas");
        int linhasDuranteTeclado = -1;
        // Runs while the keypad is open: it types a search and calls it, recording how many rows
        // the list shows at that moment.
        r.setTratador([&](QWidget *) {
            filho<QLineEdit>(*e, "lineEdit_procurarua")->setText("augusta");
            e->SearchItem();
            linhasDuranteTeclado = ruas->model()->rowCount();
            return false;
        });
        clicar(*e, "pushButton_atualizarrua");
        // The list kept its two rows while the keypad was open.
        QCOMPARE(linhasDuranteTeclado, 2);
        // Once the keypad has closed, the same search applies and leaves only Augusta.
        e->SearchItem();
        QCOMPARE(ruas->model()->rowCount(), 1);
    }
};

// QTEST_MAIN creates the QApplication that the window's widgets need.
QTEST_MAIN(TstEntrega)
#include "tst_entrega.moc"
