/*
 * Exercises three condominium windows on a database opened in by-district mode. NovoCondominio
 * searches and picks a gate street, saves a condominium and adds, renames or deletes its inner
 * streets. The Condominio register lists, searches, edits and deletes condominiums, and the
 * RuaCondominio dialog adds one inner street. Helpers put delivery fees and condominium rows
 * straight into the database, type into fields and invoke the windows' slots by name, while
 * RespondeDialogos answers and records each message box so tests can check titles and texts. init
 * gives each test a fresh database and cleanup destroys it.
 */
#include "support/bancoteste.h"
#include "support/janelaentrega.h"
#include "support/tabelas.h"
#include "support/respondedialogos.h"
#include "support/tratadores.h"
#include "support/widgets.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "data/qu_config.h"
#include "delivery/janelas/condominio.h"
#include "delivery/janelas/novocondominio.h"
#include "delivery/janelas/ruacondominio.h"
#include "support/sessaoteste.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QtTest>
#include <memory>

// The condominium windows on the fixture: streets Augusta (5001, Consolação 1001, CEP
// 01305000), Domingos de Morais (5002, Vila Mariana 1002) in São Paulo, Coronel Quirino
// (5003, Cambuí 2001) in Campinas; the new base has the same places under its own keys.
class TstCondominio : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    // Served: Consolação by district (both bases), Augusta and Coronel Quirino by street;
    // Vila Mariana and Domingos de Morais switched off.
    static void areaDeEntrega()
    {
        // Consolação (1001) and the new base's row 10 have active district fees; Vila Mariana
        // (1002) is off.
        QVERIFY(BancoTeste::exec("insert into entrega (bai_nu_sequencial, loc_nu_sequencial, valor, ativo) values "
                                 "(1001, 9668, 5, 1), (1002, 9668, 6, 0), (10, 1, 5.5, 1)"));
        // Street fees: Augusta 5001 and Coronel Quirino 5003 active, Domingos de Morais 5002 off,
        // so a by-street search lists only the active two.
        QVERIFY(BancoTeste::exec("insert into entrega_ruas (log_nu_sequencial, valor, ativo) values (5001, 1.5, 1), "
                                 "(5002, 2, 0), (5003, 4.25, 1)"));
    }
    static std::unique_ptr<NovoCondominio> novo(const QString &filtro = QString())
    {
        auto j = std::make_unique<NovoCondominio>();
        // The filter picks which existing condominiums are listed on opening; with one match it is
        // chosen at once (ruasInternasMostramATaxa), with two none is (ruasInternas).
        j->iniciarTela(nullptr, filtro);
        return j;
    }
    static void buscarRua(NovoCondominio *j, const QString &texto)
    {
        digitar(j, "lineEdit_buscarua", texto);
        // SearchData is the search slot; a repeat call with unchanged text runs nothing
        // (buscaSoQuandoOTextoMuda).
        QMetaObject::invokeMethod(j, "SearchData");
    }
    static void escolherPortaria(NovoCondominio *j, const QString &rua)
    {
        auto *v = filho<QTableView>(j, "tableView_ruascidade");
        // Column 2 holds the street name, and the click is sent with that column's index.
        const int linha = colunaModelo(v->model(), 2).indexOf(rua);
        // Fails the calling test and names the street that was not listed.
        QVERIFY2(linha >= 0, qPrintable(rua));
        QMetaObject::invokeMethod(j, "on_tableView_ruascidade_clicked",
                                  Q_ARG(QModelIndex, v->model()->index(linha, 2)));
    }
    // Extra and percent default to "0" so callers can pass only name, number and fee.
    static void preencher(NovoCondominio *j, const QString &nome, const QString &numero, const QString &valor,
                          const QString &extra = "0", const QString &perc = "0")
    {
        digitar(j, "lineEdit_nomecondo", nome);
        digitar(j, "lineEdit_numero", numero);
        digitar(j, "lineEdit_valorCondo", valor);
        digitar(j, "lineEdit_extraCondo", extra);
        digitar(j, "lineEdit_PercCondo", perc);
    }
    static int condominio(const QString &nome, int log, const QString &numero = "1")
    {
        QSqlQuery q;
        q.prepare("insert into condominio (log_nu_sequencial, nome_condo, numero, valor, percentual, extra) values "
                  "(:log, :nome, :num, 3, 0, 0)");
        q.bindValue(":log", log);
        q.bindValue(":nome", nome);
        q.bindValue(":num", numero);
        // Returns the new id, or 0 when the insert fails.
        return q.exec() ? q.lastInsertId().toInt() : 0;
    }

private slots:
    // Tests that need another postal base write it after this, on the freshly opened database.
    void init() { QVERIFY(abrirBancoPorBairro(m_banco)); }
    void cleanup() { m_banco.destruir(); }

    // --- New condominium window: the gate street search --------------------------------

    void buscaDaPortaria_data()
    {
        // config goes into configuracoes().configLoja: 0 searches by street, 4 by district.
        QTest::addColumn<int>("config");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("busca");
        // Expected street names from column 2, in list order; by street, Cambuí sorts before
        // Consolação, so Coronel Quirino comes before Augusta.
        QTest::addColumn<QStringList>("ruas");
        // By street every city's active street fees are listed, by district name then street.
        // clang-format off
        QTest::newRow("rua, tudo") << 0 << "" << "" << QStringList{"Avenida Coronel Quirino", "Rua Augusta"};
        QTest::newRow("rua, nome") << 0 << "" << "augusta" << QStringList{"Rua Augusta"};
        QTest::newRow("rua, bairro") << 0 << "" << QString::fromUtf8("cambuí") << QStringList{"Avenida Coronel Quirino"};
        // A prefix of Augusta's CEP 01305000 finds it in the original base.
        QTest::newRow("rua, cep") << 0 << "" << "01305" << QStringList{"Rua Augusta"};
        // Domingos de Morais has a street fee, but it is off.
        QTest::newRow("rua, desligada") << 0 << "" << "morais" << QStringList{};
        // clang-format on
        // By district only the store's city, districts with an active fee.
        // clang-format off
        QTest::newRow("bairro, tudo") << 4 << "" << "" << QStringList{"Rua Augusta"};
        // A search of two words still finds the street.
        QTest::newRow("bairro, duas palavras") << 4 << "" << "rua augusta" << QStringList{"Rua Augusta"};
        QTest::newRow("bairro, cep") << 4 << "" << "0130" << QStringList{"Rua Augusta"};
        QTest::newRow("bairro, desligado") << 4 << "" << "mariana" << QStringList{};
        // The new base lists the street name without its type, "Augusta".
        QTest::newRow("cepnovo, tudo") << 4 << "CEPNOVO" << "" << QStringList{"Augusta"};
        QTest::newRow("cepnovo, bairro") << 4 << "CEPNOVO" << QString::fromUtf8("consolação") << QStringList{"Augusta"};
        // clang-format on
        // The new base matches no postal code.
        // clang-format off
        QTest::newRow("cepnovo, cep") << 4 << "CEPNOVO" << "01305" << QStringList{};
        // clang-format on
    }
    void buscaDaPortaria()
    {
        QFETCH(int, config);
        QFETCH(QString, base);
        QFETCH(QString, busca);
        QFETCH(QStringList, ruas);
        areaDeEntrega();
        // Set before the window opens, so the search uses the chosen mode.
        configuracoes().configLoja = config;
        if (!base.isEmpty())
            QVERIFY(QueryUtility::Config::GravarConfig(TagConfig::BaseCep, base));
        RespondeDialogos r;
        auto j = novo();
        buscarRua(j.get(), busca);
        auto *v = filho<QTableView>(j.get(), "tableView_ruascidade");
        QCOMPARE(colunaModelo(v->model(), 2), ruas);
        // Column 4 is the fee in both modes, and column 6 stays hidden.
        QCOMPARE(v->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Taxa de\nEntrega"));
        QVERIFY(v->isColumnHidden(6));
    }

    void buscaSoQuandoOTextoMuda()
    {
        areaDeEntrega();
        auto j = novo();
        buscarRua(j.get(), "augusta");
        auto *v = filho<QTableView>(j.get(), "tableView_ruascidade");
        QCOMPARE(v->model()->rowCount(), 1);
        // Rows written meanwhile show only when the text changes: an idle tick runs nothing.
        QVERIFY(
            BancoTeste::exec("insert into log_logradouro (log_nu_sequencial, loc_nu_sequencial, bai_nu_sequencial_ini, "
                             "log_no, log_nome, cep) values (5010, 9668, 1001, 'Augusta Nova', 'Rua Augusta Nova', "
                             "'01306000')"));
        // The same text again: the new row, which also matches "augusta", does not appear.
        QMetaObject::invokeMethod(j.get(), "SearchData");
        QCOMPARE(v->model()->rowCount(), 1);
        // The trailing space makes the text differ, so the search runs again and finds both
        // Augusta rows.
        buscarRua(j.get(), "augusta ");
        QCOMPARE(v->model()->rowCount(), 2);
    }

    void portariaDesligadaDepoisDaBusca()
    {
        areaDeEntrega();
        RespondeDialogos r;
        auto j = novo();
        // Switched off after the window filled its list, so the refusal comes at the click and not
        // from the search.
        QVERIFY(BancoTeste::exec("update entrega set ativo=0 where bai_nu_sequencial=1001"));
        escolherPortaria(j.get(), "Rua Augusta");
        QCOMPARE(r.titulos(), QStringList{QString::fromUtf8("Endereço não Atendido")});
        QCOMPARE(r.textos(), QStringList{QString::fromUtf8("Não fazemos entrega nesse endereço!")});
        // The refused street is not taken as the gate, so the save below fails on the address
        // check.
        QCOMPARE(filho<QLabel>(j.get(), "label_ruacondo")->text(), QString());
        preencher(j.get(), "Residencial Sol", "100", "3");
        clicar(j.get(), "pushButton_gravar");
        QCOMPARE(r.textos().last(), QString::fromUtf8("Favor completar o endereço!"));
        QCOMPARE(contarSql("select count(*) from condominio"), 0);
    }

    void gravarVerificaNaOrdem_data()
    {
        QTest::addColumn<QStringList>("campos"); // name, number, fee, extra, percent
        QTest::addColumn<bool>("portaria");
        QTest::addColumn<QString>("aviso");
        // Fee, extra and percent are checked in that order before name, number and gate: here all
        // three numbers are bad, but only the fee is reported.
        QTest::newRow("valor com virgula") << QStringList{"Sol", "1", "12,50", "x", "x"} << true << "Corrija valor!";
        QTest::newRow("valor vazio") << QStringList{"Sol", "1", "", "0", "0"} << true << "Corrija valor!";
        // "12.50" passes as fee, the empty extra fails, and the "x" percent is never reached.
        QTest::newRow("extra") << QStringList{"Sol", "1", "12.50", "", "x"} << true << "Corrija valor extra!";
        QTest::newRow("percentual") << QStringList{"Sol", "1", "12.50", "0", "5%"} << true << "Corrija percentual!";
        // With valid numbers, a missing name, number or gate all give the same address message.
        QTest::newRow("sem nome") << QStringList{"", "1", "1", "0", "0"} << true
                                  << QString::fromUtf8("Favor completar o endereço!");
        QTest::newRow("sem numero") << QStringList{"Sol", "", "1", "0", "0"} << true
                                    << QString::fromUtf8("Favor completar o endereço!");
        QTest::newRow("sem portaria") << QStringList{"Sol", "1", "1", "0", "0"} << false
                                      << QString::fromUtf8("Favor completar o endereço!");
    }
    void gravarVerificaNaOrdem()
    {
        QFETCH(QStringList, campos);
        QFETCH(bool, portaria);
        QFETCH(QString, aviso);
        areaDeEntrega();
        RespondeDialogos r;
        auto j = novo();
        if (portaria)
            escolherPortaria(j.get(), "Rua Augusta");
        preencher(j.get(), campos.at(0), campos.at(1), campos.at(2), campos.at(3), campos.at(4));
        clicar(j.get(), "pushButton_gravar");
        // Exactly one box, so checking stops at the first failure.
        QCOMPARE(r.textos(), QStringList{aviso});
        QCOMPARE(contarSql("select count(*) from condominio"), 0);
        // A failed check keeps what was typed.
        QCOMPARE(filho<QLineEdit>(j.get(), "lineEdit_nomecondo")->text(), campos.at(0));
    }

    void gravaComRuaInternaEFecha()
    {
        areaDeEntrega();
        RespondeDialogos r;
        auto j = novo();
        // Shown so isVisible can tell whether cancel closed it.
        j->show();
        escolherPortaria(j.get(), "Rua Augusta");
        QCOMPARE(filho<QLabel>(j.get(), "label_ruacondo")->text(), QStringLiteral("Rua Augusta"));
        preencher(j.get(), "Residencial Sol", "100", "3.5", "1.25", "10");
        clicar(j.get(), "pushButton_gravar");
        QCOMPARE(r.quantidade(), 0);
        // Traced: gate 5001, name, number 100, fee 3.5, percent 10, extra 1.25; this select puts
        // percent before extra.
        QCOMPARE(linhasSql("select log_nu_sequencial, nome_condo, numero, valor, percentual, extra from condominio"),
                 QStringLiteral("5001|Residencial Sol|100|3.5|10|1.25"));
        const int id = BancoTeste::valor("select id_condominio from condominio").toInt();
        QCOMPARE(j->getIdCondominio(), id);
        QCOMPARE(j->getNomeCondominio(), QStringLiteral("Residencial Sol"));
        // After the save the gate label is cleared, the saved name goes into the condominium
        // search field and the new id is the chosen one.
        QCOMPARE(filho<QLabel>(j.get(), "label_ruacondo")->text(), QString());
        QCOMPARE(filho<QLineEdit>(j.get(), "lineEdit_nomecondominio")->text(), QStringLiteral("Residencial Sol"));

        // Not without an inner street.
        clicar(j.get(), "pushButton_cancelar");
        QCOMPARE(r.textos(), QStringList{QString::fromUtf8("Você deve cadastrar uma rua para esse condomínio!")});
        QVERIFY(j->isVisible());

        digitar(j.get(), "lineEdit_ruacondo", "Alameda das Flores");
        // Adds the typed inner street to the chosen condominium and lists it in
        // tableView_ruascondo.
        clicar(j.get(), "pushButton_editruacondo");
        QCOMPARE(linhasSql("select id_condominio, nomerua from rua_condominio"),
                 QStringLiteral("%1|Alameda das Flores").arg(id));
        QCOMPARE(colunaModelo(filho<QTableView>(j.get(), "tableView_ruascondo")->model(), 2),
                 QStringList{"Alameda das Flores"});
        // With an inner street the window now closes, and the chosen id can still be read after
        // closing.
        clicar(j.get(), "pushButton_cancelar");
        QVERIFY(!j->isVisible());
        QCOMPARE(j->getIdCondominio(), id);
    }

    void nomeParecidoPergunta()
    {
        areaDeEntrega();
        condominio("Residencial Sol", 5001);
        RespondeDialogos r;
        // Opened with a filter that lists no condominium, so none is chosen.
        auto j = novo("nada");
        escolherPortaria(j.get(), "Rua Augusta");
        preencher(j.get(), "Sol", "7", "2");
        // Saving "Sol" beside the stored "Residencial Sol" asks first; answering No saves nothing
        // but still puts the typed name in the search field.
        r.responder(QString::fromUtf8("Não"));
        clicar(j.get(), "pushButton_gravar");
        QCOMPARE(r.titulos(), QStringList{"Novo Condominio"});
        QCOMPARE(filho<QLineEdit>(j.get(), "lineEdit_nomecondominio")->text(), QStringLiteral("Sol"));
        QCOMPARE(contarSql("select count(*) from condominio"), 1);

        // Saved anyway: the name now matches two condominiums, so none is chosen.
        r.responder(QStringLiteral("Sim"));
        clicar(j.get(), "pushButton_gravar");
        QCOMPARE(contarSql("select count(*) from condominio"), 2);
        // The search now lists two condominiums, so no single one is chosen and the id stays 0.
        QCOMPARE(j->getIdCondominio(), 0);
        QCOMPARE(filho<QListView>(j.get(), "listView_condominio")->model()->rowCount(), 2);
    }

    void falhaAoGravarMantemOsDados()
    {
        areaDeEntrega();
        // Inserts into condominio fail for the rest of this test.
        QVERIFY(recusarSempre("condominio", "insert"));
        RespondeDialogos r;
        auto j = novo();
        escolherPortaria(j.get(), "Rua Augusta");
        preencher(j.get(), "Residencial Sol", "100", "3");
        clicar(j.get(), "pushButton_gravar");
        QCOMPARE(r.textos(), QStringList{QString::fromUtf8("Erro na gravação de dados!")});
        QCOMPARE(filho<QLineEdit>(j.get(), "lineEdit_nomecondo")->text(), QStringLiteral("Residencial Sol"));
        QCOMPARE(filho<QLineEdit>(j.get(), "lineEdit_numero")->text(), QStringLiteral("100"));
        QCOMPARE(filho<QLabel>(j.get(), "label_ruacondo")->text(), QStringLiteral("Rua Augusta"));
        // Nothing is chosen after a failed save.
        QCOMPARE(j->getIdCondominio(), 0);
    }

    void ruasInternas()
    {
        const int sol = condominio("Residencial Sol", 5001);
        condominio("Vila Verde", 5002);
        QVERIFY(
            BancoTeste::exec(QStringLiteral("insert into rua_condominio (id_ruacondo, id_condominio, nomerua) values "
                                            "(1, %1, 'Rua A'), (2, %1, 'Rua B')")
                                 .arg(sol)));
        // Address 1 uses Rua A, which later blocks its deletion.
        QVERIFY(BancoTeste::exec("update endereco set id_ruacondo=1 where id_endereco=1"));
        RespondeDialogos r;
        auto j = novo();
        // Two condominiums listed: none chosen, an inner street has nowhere to go.
        QCOMPARE(j->getIdCondominio(), 0);
        digitar(j.get(), "lineEdit_ruacondo", "Rua C");
        clicar(j.get(), "pushButton_editruacondo");
        QCOMPARE(r.textos(), QStringList{"Favor selecionar um Condo!"});
        // The refusal added no inner street.
        QCOMPARE(contarSql("select count(*) from rua_condominio"), 2);

        auto *lista = filho<QListView>(j.get(), "listView_condominio");
        // Clicking the list entry chooses that condominium and loads its inner streets.
        QMetaObject::invokeMethod(
            j.get(), "on_listView_condominio_clicked",
            Q_ARG(QModelIndex, lista->model()->index(colunaModelo(lista->model(), 0).indexOf("Residencial Sol"), 0)));
        QCOMPARE(j->getIdCondominio(), sol);
        auto *ruas = filho<QTableView>(j.get(), "tableView_ruascondo");
        auto clicarRua = [&](const QString &nome) {
            const int linha = colunaModelo(ruas->model(), 2).indexOf(nome);
            QVERIFY2(linha >= 0, qPrintable(nome));
            QMetaObject::invokeMethod(j.get(), "on_tableView_ruascondo_clicked",
                                      Q_ARG(QModelIndex, ruas->model()->index(linha, 2)));
        };
        // Sorted first, because only the names are checked here, not their order.
        QStringList nomes = colunaModelo(ruas->model(), 2);
        nomes.sort();
        QCOMPARE(nomes, (QStringList{"Rua A", "Rua B"}));

        // A rename of the clicked street.
        clicarRua("Rua B");
        // A clicked street puts the button into edit mode; after the save it goes back to "Nova
        // rua".
        QCOMPARE(filho<QPushButton>(j.get(), "pushButton_editruacondo")->text(), QStringLiteral("Atualizar"));
        digitar(j.get(), "lineEdit_ruacondo", "Rua Bela");
        clicar(j.get(), "pushButton_editruacondo");
        QCOMPARE(linhasSql("select nomerua from rua_condominio order by id_ruacondo"),
                 QStringLiteral("Rua A\nRua Bela"));
        QCOMPARE(filho<QPushButton>(j.get(), "pushButton_editruacondo")->text(), QStringLiteral("Nova rua"));

        // A customer's address uses Rua A: it stays.
        r.limpar();
        clicarRua("Rua A");
        // The confirmation is answered Yes, yet the in-use check still refuses the delete.
        r.responder(QStringLiteral("Sim"));
        clicar(j.get(), "pushButton_apagar");
        QCOMPARE(r.textos().last(), QString::fromUtf8("Rua em uso no endereço de um cliente!"));
        QCOMPARE(contarSql("select count(*) from rua_condominio"), 2);

        clicarRua("Rua Bela");
        r.responder(QStringLiteral("Sim"));
        clicar(j.get(), "pushButton_apagar");
        // The unused street is deleted.
        QCOMPARE(linhasSql("select nomerua from rua_condominio"), QStringLiteral("Rua A"));
    }

    // The chosen condominium's inner streets show the street, the condominium and its fee in
    // either postal base, whose lists differ in their columns.
    void ruasInternasMostramATaxa_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<int>("chave");
        QTest::newRow("log") << "CEPORG" << 5001;
        // 1305000 is the gate's CEP 01305000 read as a number, the new base's key.
        QTest::newRow("cepnovo") << "CEPNOVO" << 1305000;
    }
    void ruasInternasMostramATaxa()
    {
        QFETCH(QString, base);
        QFETCH(int, chave);
        // The base is set before the condominium row and the window exist, so the window reads the
        // matching list.
        QVERIFY(QueryUtility::Config::GravarConfig(TagConfig::BaseCep, base));
        const int sol = condominio("Residencial Sol", chave);
        QVERIFY(BancoTeste::exec(
            QStringLiteral("insert into rua_condominio (id_ruacondo, id_condominio, nomerua) values (1, %1, 'Rua A')")
                .arg(sol)));
        RespondeDialogos r;
        // The filter matches one condominium, which is chosen on opening.
        auto j = novo("Residencial Sol");
        QCOMPARE(j->getIdCondominio(), sol);
        auto *ruas = filho<QTableView>(j.get(), "tableView_ruascondo");
        QStringList titulos;
        QStringList valores;
        // Only visible columns are compared, since the two bases' lists differ in the hidden ones.
        for (int c = 0; c < ruas->model()->columnCount(); ++c)
            if (!ruas->isColumnHidden(c)) {
                titulos << ruas->model()->headerData(c, Qt::Horizontal).toString();
                valores << ruas->model()->index(0, c).data().toString();
            }
        QCOMPARE(titulos, (QStringList{"Rua", QString::fromUtf8("Condomínio"), "Taxa Extra (R$)"}));
        QCOMPARE(valores.mid(0, 2), (QStringList{"Rua A", "Residencial Sol"}));
        // The helper's fee 3 shows as the extra fee; it is compared as a number because its text
        // format is not checked.
        QCOMPARE(valores.at(2).toDouble(), 3.0);
    }

    void editarCondominioPedeSenha()
    {
        const int sol = condominio("Residencial Sol", 5001);
        // A session with tipo 8, for which editing asks for a password.
        alterarSessao([&](Sessao &s) { s.tipo = 8; });
        RespondeDialogos r;
        auto j = novo();
        QCOMPARE(j->getIdCondominio(), sol);
        // The password prompt is answered with user admin and a wrong password.
        r.setTratador(senha("admin", "errada"));
        clicar(j.get(), "pushButton_editarcondominio");
        QCOMPARE(r.titulos().last(), QStringLiteral("Alterar Taxa Extra"));
        QCOMPARE(r.textos().last(), QStringLiteral("Senha Incorreta"));

        QStringList nomes;
        // The first handler answers the prompt; the second claims only the Condominio dialog,
        // returning false for any other, reads its names and rejects it so the click returns.
        r.setTratador(qualquer({senha("admin", "admin123"), [&](QWidget *d) {
                                    if (QString::fromLatin1(d->metaObject()->className())
                                        != QLatin1String("Condominio"))
                                        return false;
                                    nomes = colunaModelo(filho<QTableView>(d, "tableView_condominio")->model(), 1);
                                    static_cast<QDialog *>(d)->reject();
                                    return true;
                                }}));
        clicar(j.get(), "pushButton_editarcondominio");
        // The register opens on the chosen condominium alone.
        QCOMPARE(nomes, QStringList{"Residencial Sol"});
    }

    // --- Condominium register ----------------------------------------------------------

    void registroListaEBusca()
    {
        condominio("Residencial Sol Nascente", 5001);
        condominio("Vila Sol", 5002);
        // Gate 9999 has no postal row, so this condominium is never listed, not by the search
        // "rua" nor by show-all.
        condominio("Sem Rua", 9999); // its street is not in the postal base
        RespondeDialogos r;
        Condominio c;
        auto *v = filho<QTableView>(&c, "tableView_condominio");
        // The register starts with no rows, and possibly no model, until a search or show-all.
        QCOMPARE(v->model() ? v->model()->rowCount() : 0, 0);
        // Words match in any order, and an apostrophe between them still finds the row.
        const QList<QPair<QString, QStringList>> buscas = {
            {"sol nascente", {"Residencial Sol Nascente"}},
            {"nascente sol", {"Residencial Sol Nascente"}},
            {"sol'nascente", {"Residencial Sol Nascente"}},
            {"rua", {}},
        };
        for (const auto &b : buscas) {
            digitar(&c, "lineEdit_buscacondo", b.first);
            clicar(&c, "pushButton_procurar");
            QCOMPARE(colunaModelo(v->model(), 1), b.second);
            // The name getter returns the last search text.
            QCOMPARE(c.getNomeCondominio(), b.first);
        }
        QCOMPARE(v->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Rua"));
        QCOMPARE(colunaModelo(v->model(), 2), QStringList{});
        clicar(&c, "pushButton_mostrartodos");
        QStringList ruas = colunaModelo(v->model(), 2);
        ruas.sort();
        // Only the two condominiums whose gates exist in the postal base; "Sem Rua" is left out.
        QCOMPARE(ruas, (QStringList{"Rua Augusta", "Rua Domingos de Morais"}));
        // Show-all also clears the search box and sets the save button to "Novo".
        QCOMPARE(filho<QLineEdit>(&c, "lineEdit_buscacondo")->text(), QString());
        QCOMPARE(filho<QPushButton>(&c, "pushButton_gravar")->text(), QStringLiteral("Novo"));
    }

    void registroAbertoNumCondominio_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<int>("chave");
        QTest::addColumn<QString>("rua");
        QTest::newRow("log") << "CEPORG" << 5001 << "Rua Augusta";
        // The new base keys a gate by its CEP read as a number.
        QTest::newRow("cepnovo") << "CEPNOVO" << 1305000 << "Augusta";
    }
    void registroAbertoNumCondominio()
    {
        QFETCH(QString, base);
        QFETCH(int, chave);
        QFETCH(QString, rua);
        QVERIFY(QueryUtility::Config::GravarConfig(TagConfig::BaseCep, base));
        condominio("Outro", chave);
        // Both rows share the gate, so the list below proves that opening with an id shows only
        // that id.
        const int id = condominio("Residencial Sol", chave);
        Condominio c;
        // The second argument opens the register on that condominium alone.
        c.iniciarTela(0, id);
        auto *v = filho<QTableView>(&c, "tableView_condominio");
        QCOMPARE(colunaModelo(v->model(), 1), QStringList{"Residencial Sol"});
        QCOMPARE(colunaModelo(v->model(), 2), QStringList{rua});
        // Column 4 is the gate's district.
        QCOMPARE(colunaModelo(v->model(), 4), QStringList{QString::fromUtf8("Consolação")});
        QCOMPARE(c.getIdCondominio(), id);
        // Saving stays off until a row is clicked.
        QVERIFY(!filho<QPushButton>(&c, "pushButton_gravar")->isEnabled());
    }

    void registroGravarVerifica_data()
    {
        QTest::addColumn<QStringList>("campos"); // name, fee, extra, percent
        QTest::addColumn<QString>("aviso");
        // The register checks name, then fee, extra and percent, and shows only the first failure.
        // "valor com virgula" has three bad numbers, yet only the fee error appears, and its
        // wording differs from the new-condominium window's.
        QTest::newRow("nome") << QStringList{"", "1", "1", "1"} << QString::fromUtf8("Digite o nome do Condomínio!!!");
        QTest::newRow("valor com virgula")
            << QStringList{"X", "12,50", "x", "x"} << QString::fromUtf8("Erro na digitação de valor!!!");
        QTest::newRow("valor vazio") << QStringList{"X", "", "1", "1"}
                                     << QString::fromUtf8("Erro na digitação de valor!!!");
        QTest::newRow("extra") << QStringList{"X", "0", "1,5", "x"}
                               << QString::fromUtf8("Erro na digitação de valor extra!!!");
        // "1.5" passes as extra; the empty percent fails.
        QTest::newRow("percentual") << QStringList{"X", "0", "1.5", ""}
                                    << QString::fromUtf8("Erro na digitação de percentual!!!");
    }
    void registroGravarVerifica()
    {
        QFETCH(QStringList, campos);
        QFETCH(QString, aviso);
        condominio("Residencial Sol", 5001);
        RespondeDialogos r;
        Condominio c;
        clicar(&c, "pushButton_mostrartodos");
        // Nothing chosen yet.
        QMetaObject::invokeMethod(&c, "on_pushButton_gravar_clicked");
        QCOMPARE(r.textos(), QStringList{QString::fromUtf8("Escolha um Condomínio!!!")});
        auto *v = filho<QTableView>(&c, "tableView_condominio");
        // Clicking a row loads its fields, and the helper's fee 3 shows as "3".
        QMetaObject::invokeMethod(&c, "on_tableView_condominio_clicked", Q_ARG(QModelIndex, v->model()->index(0, 3)));
        QCOMPARE(filho<QLineEdit>(&c, "lineEdit_valor")->text(), QStringLiteral("3"));
        digitar(&c, "lineEdit_nome", campos.at(0));
        digitar(&c, "lineEdit_valor", campos.at(1));
        digitar(&c, "lineEdit_extra", campos.at(2));
        digitar(&c, "lineEdit_perc", campos.at(3));
        clicar(&c, "pushButton_gravar");
        QCOMPARE(r.textos().last(), aviso);
        QCOMPARE(r.titulos().last(), QString::fromUtf8("Cadastro de Condomínios"));
        // Each failed check leaves the stored row as it was.
        QCOMPARE(linhasSql("select nome_condo, valor from condominio"), QStringLiteral("Residencial Sol|3"));
    }

    void registroGrava()
    {
        const int id = condominio("Residencial Sol", 5001);
        condominio("Vila Sol", 5002);
        RespondeDialogos r;
        Condominio c;
        clicar(&c, "pushButton_mostrartodos");
        auto *v = filho<QTableView>(&c, "tableView_condominio");
        QMetaObject::invokeMethod(
            &c, "on_tableView_condominio_clicked",
            Q_ARG(QModelIndex, v->model()->index(colunaModelo(v->model(), 1).indexOf("Residencial Sol"), 1)));
        // A clicked row turns the save button into "Atualizar".
        QCOMPARE(filho<QPushButton>(&c, "pushButton_gravar")->text(), QStringLiteral("Atualizar"));
        digitar(&c, "lineEdit_nome", "Residencial Sol Poente");
        // An empty number is accepted and stored empty.
        digitar(&c, "lineEdit_numero", "");
        digitar(&c, "lineEdit_valor", "12.5");
        digitar(&c, "lineEdit_extra", "0");
        digitar(&c, "lineEdit_perc", "2");
        clicar(&c, "pushButton_gravar");
        QCOMPARE(r.quantidade(), 0);
        // Traced: new name, empty number, fee 12.5, percent 2, extra 0.
        QCOMPARE(linhasSql(QStringLiteral("select nome_condo, numero, valor, percentual, extra from condominio where "
                                          "id_condominio=%1")
                               .arg(id)),
                 QStringLiteral("Residencial Sol Poente||12.5|2|0"));
        QCOMPARE(colunaModelo(v->model(), 1), QStringList{"Residencial Sol Poente"});
        // After the update the choice is cleared and both buttons are off, while the name getter
        // still returns the name of the clicked row.
        QCOMPARE(c.getIdCondominio(), 0);
        QCOMPARE(c.getNomeCondominio(), QStringLiteral("Residencial Sol"));
        QVERIFY(!filho<QPushButton>(&c, "pushButton_gravar")->isEnabled());
        QVERIFY(!filho<QPushButton>(&c, "pushButton_apagar")->isEnabled());
    }

    void registroFalhaMantemOsDados()
    {
        condominio("Residencial Sol", 5001);
        // Updates to condominio fail for the rest of this test.
        QVERIFY(recusarSempre("condominio", "update"));
        RespondeDialogos r;
        Condominio c;
        clicar(&c, "pushButton_mostrartodos");
        auto *v = filho<QTableView>(&c, "tableView_condominio");
        QMetaObject::invokeMethod(&c, "on_tableView_condominio_clicked", Q_ARG(QModelIndex, v->model()->index(0, 1)));
        digitar(&c, "lineEdit_valor", "9");
        clicar(&c, "pushButton_gravar");
        QCOMPARE(r.textos(), QStringList{QString::fromUtf8("Erro na gravação de dados!")});
        QCOMPARE(filho<QLineEdit>(&c, "lineEdit_valor")->text(), QStringLiteral("9"));
        QVERIFY(filho<QPushButton>(&c, "pushButton_gravar")->isEnabled());
        // The failed update keeps the choice, the typed value and the save button.
        QVERIFY(c.getIdCondominio() != 0);
    }

    void registroApaga()
    {
        const int usado = condominio("Residencial Sol", 5001);
        const int livre = condominio("Vila Sol", 5002);
        QVERIFY(
            BancoTeste::exec(QStringLiteral("insert into rua_condominio (id_ruacondo, id_condominio, nomerua) values "
                                            "(1, %1, 'Rua A'), (2, %2, 'Rua B'), (3, %2, 'Rua C')")
                                 .arg(usado)
                                 .arg(livre)));
        // Address 2 uses Residencial Sol's Rua A, which blocks that condominium's deletion.
        QVERIFY(BancoTeste::exec("update endereco set id_ruacondo=1 where id_endereco=2"));
        RespondeDialogos r;
        Condominio c;
        clicar(&c, "pushButton_mostrartodos");
        auto *v = filho<QTableView>(&c, "tableView_condominio");
        auto escolher = [&](const QString &nome) {
            QMetaObject::invokeMethod(
                &c, "on_tableView_condominio_clicked",
                Q_ARG(QModelIndex, v->model()->index(colunaModelo(v->model(), 1).indexOf(nome), 1)));
        };
        escolher("Vila Sol");
        // Answering No to the confirmation deletes nothing.
        r.responder(QString::fromUtf8("Não"));
        clicar(&c, "pushButton_apagar");
        QCOMPARE(contarSql("select count(*) from condominio"), 2);

        escolher("Residencial Sol");
        r.responder(QStringLiteral("Sim"));
        clicar(&c, "pushButton_apagar");
        QCOMPARE(r.textos().last(), QString::fromUtf8("Condomínio em uso no endereço de um cliente!"));
        QCOMPARE(contarSql("select count(*) from condominio"), 2);
        // The refused delete also leaves its inner streets.
        QCOMPARE(contarSql("select count(*) from rua_condominio"), 3);

        escolher("Vila Sol");
        r.responder(QStringLiteral("Sim"));
        clicar(&c, "pushButton_apagar");
        QCOMPARE(linhasSql("select id_condominio from condominio"), QString::number(usado));
        // Deleting Vila Sol also removed its inner streets 2 and 3, so only Rua A (id 1) is left.
        QCOMPARE(linhasSql("select id_ruacondo from rua_condominio"), QStringLiteral("1"));
        QCOMPARE(colunaModelo(v->model(), 1), QStringList{"Residencial Sol"});
        // The list is refreshed and the choice cleared.
        QCOMPARE(c.getIdCondominio(), 0);
    }

    void registroApagaFalhaNaoApagaNada()
    {
        const int id = condominio("Vila Sol", 5002);
        QVERIFY(BancoTeste::exec(
            QStringLiteral("insert into rua_condominio (id_condominio, nomerua) values (%1, 'Rua B')").arg(id)));
        // Deletes on condominio fail for the rest of this test.
        QVERIFY(recusarSempre("condominio", "delete"));
        RespondeDialogos r;
        Condominio c;
        clicar(&c, "pushButton_mostrartodos");
        QMetaObject::invokeMethod(
            &c, "on_tableView_condominio_clicked",
            Q_ARG(QModelIndex, filho<QTableView>(&c, "tableView_condominio")->model()->index(0, 1)));
        r.responder(QStringLiteral("Sim"));
        clicar(&c, "pushButton_apagar");
        QCOMPARE(r.textos().last(), QString::fromUtf8("Erro na gravação de dados!"));
        // After the failed delete, the inner street is still there and the choice is kept.
        QCOMPARE(contarSql("select count(*) from rua_condominio"), 1);
        QCOMPARE(c.getIdCondominio(), id);
    }

    // --- Condominium street dialog -----------------------------------------------------

    void ruaDeCondominio()
    {
        const int id = condominio("Residencial Sol", 5001);
        // The recorder outlives all three dialogs, so its texts collect across the blocks below.
        RespondeDialogos r;
        {
            RuaCondominio d;
            d.setCondominio(id, "Residencial Sol");
            QCOMPARE(filho<QLabel>(&d, "label_nomecondo")->text(), QStringLiteral("Residencial Sol"));
            d.show();
            // Not even a box: the recorder later holds only the missing-condominium text.
            clicar(&d, "pushButton_gravar"); // empty name: nothing, still open
            QVERIFY(d.isVisible());
            digitar(&d, "lineEdit_nomerua", "  Rua B ");
            clicar(&d, "pushButton_gravar");
            QVERIFY(!d.isVisible());
            QVERIFY(d.getGravado());
        }
        // The name is stored as typed, spaces included.
        QCOMPARE(linhasSql("select id_condominio, nomerua from rua_condominio"), QStringLiteral("%1|  Rua B ").arg(id));
        {
            // Without setCondominio the dialog has no condominium, so the save is refused with a
            // box.
            RuaCondominio d;
            d.show();
            QCOMPARE(filho<QLabel>(&d, "label_nomecondo")->text(), QString());
            digitar(&d, "lineEdit_nomerua", "Rua C");
            clicar(&d, "pushButton_gravar");
            QCOMPARE(r.textos(), QStringList{"Favor selecionar um Condo!"});
            QVERIFY(!d.getGravado());
            clicar(&d, "pushButton_cancelar");
            QVERIFY(!d.isVisible());
        }
        // Inserts into rua_condominio fail from here on.
        QVERIFY(recusarSempre("rua_condominio", "insert"));
        {
            RuaCondominio d;
            d.setCondominio(id, "Residencial Sol");
            d.show();
            digitar(&d, "lineEdit_nomerua", "Rua D");
            clicar(&d, "pushButton_gravar");
            QCOMPARE(r.textos().last(), QString::fromUtf8("Erro na gravação de dados!"));
            QVERIFY(!d.getGravado());
            QCOMPARE(filho<QLineEdit>(&d, "lineEdit_nomerua")->text(), QStringLiteral("Rua D"));
        }
        // Only the first dialog's street was stored.
        QCOMPARE(contarSql("select count(*) from rua_condominio"), 1);
    }
};

QTEST_MAIN(TstCondominio)
#include "tst_condominio.moc"
