/*
 * Drives the street and district editor (InserirRuas) and the district fee editor (PrecoEntrega)
 * through their widgets, against a fixture database that is rebuilt before each test and destroyed
 * after it. Helpers open the editor, type into named fields, and invoke its slots with model
 * indexes found by cell text. They queue the "Sim" answer before any click that asks for
 * confirmation. Each test then checks the dialog texts RespondeDialogos collected and reads the
 * written rows back with SQL, so window behaviour and stored data are checked together.
 */
#include "support/bancoteste.h"
#include "support/janelaentrega.h"
#include "support/tabelas.h"
#include "support/respondedialogos.h"
#include "support/widgets.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "delivery/janelas/inserirruas.h"
#include "delivery/janelas/precoentrega.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QtTest>
#include <memory>

// The street and district editor and the district fee editor on the fixture: São Paulo
// (9668) with Consolação (1001, CEPs 01301000-01310999) and Vila Mariana (1002,
// 04010000-04019999), streets Augusta (5001, 01305000) and Domingos de Morais (5002).
class TstInserirRuas : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    // Each test gets its own editor. iniciar runs with a null argument, and the unique_ptr deletes
    // the window when the test ends.
    static std::unique_ptr<InserirRuas> abrir()
    {
        auto j = std::make_unique<InserirRuas>();
        j->iniciar(nullptr);
        return j;
    }
    // spoolerTimeout is invoked right after typing, so the lists are refreshed from the filter at
    // once and the test does not wait for the slot to run later.
    static void buscar(InserirRuas *j, const QString &texto)
    {
        digitar(j, "lineEdit_filtro", texto);
        QMetaObject::invokeMethod(j, "spoolerTimeout");
    }
    // Finds the row whose model column 0 equals the name and invokes the click slot with that
    // row's index. A missing name records a failure naming it and returns from this helper only.
    static void clicarBairro(InserirRuas *j, const QString &nome)
    {
        auto *v = filho<QTableView>(j, "tableView_bairro");
        const int linha = colunaModelo(v->model(), 0).indexOf(nome);
        QVERIFY2(linha >= 0, qPrintable(nome));
        QMetaObject::invokeMethod(j, "on_tableView_bairro_clicked", Q_ARG(QModelIndex, v->model()->index(linha, 0)));
    }
    // Street names sit in model column 1. The clicked column is passed through because the slot
    // receives it: ruaNovaPorBairro clicks column 2 and then checks that the district button reads
    // "Atualizar Bairro".
    static void clicarRua(InserirRuas *j, const QString &nome, int colunaClicada = 1)
    {
        auto *v = filho<QTableView>(j, "tableView_ruas");
        const int linha = colunaModelo(v->model(), 1).indexOf(nome);
        QVERIFY2(linha >= 0, qPrintable(nome));
        QMetaObject::invokeMethod(j, "on_tableView_ruas_clicked",
                                  Q_ARG(QModelIndex, v->model()->index(linha, colunaClicada)));
    }
    // Fills the form and saves it with type "Rua", the name, the CEP, and the fee only while its
    // field is enabled; otherwise taxa is ignored. The "Sim" answer is queued before the click, so
    // the confirmation that pushButton raises is accepted.
    static void gravarRua(InserirRuas *j, RespondeDialogos &r, const QString &rua, const QString &cep,
                          const QString &taxa = QString())
    {
        auto *tipo = filho<QComboBox>(j, "comboBox_tipolog");
        tipo->setCurrentIndex(tipo->findText(QStringLiteral("Rua")));
        digitar(j, "lineEdit_rua", rua);
        digitar(j, "lineEdit_cep", cep);
        if (filho<QLineEdit>(j, "lineEdit_taxaentrega")->isEnabled())
            digitar(j, "lineEdit_taxaentrega", taxa);
        r.responder(QStringLiteral("Sim"));
        clicar(j, "pushButton");
    }
    // Reads a district's CEP range as two numbers, each the radical times 1000 plus the suffix.
    // CEP 04010000 (radical 4010, suffix 000) reads as 4010000, without its leading zero, and the
    // two ends come back as "start|end".
    static QString faixa(int bairro)
    {
        return linhasSql(QStringLiteral("select fcb_rad_ini*1000+fcb_suf_ini, fcb_rad_fim*1000+fcb_suf_fim from "
                                        "log_faixa_bairro where bai_nu_sequencial=%1")
                             .arg(bairro));
    }

private slots:
    // The fixture is rebuilt for every test function and every data row, so no test sees another's
    // writes.
    void init() { QVERIFY(abrirBancoPorBairro(m_banco)); }
    void cleanup() { m_banco.destruir(); }

    // --- Street and district editor ---------------------------------------------------

    void listasDaCidade_data()
    {
        QTest::addColumn<QString>("busca");
        QTest::addColumn<QStringList>("ruas");
        QTest::addColumn<QStringList>("bairros");
        // An empty filter lists both streets and both districts. The other rows show that words
        // match in any order, that a district name lists its streets, that an apostrophe between
        // words still matches, and that "1305" finds Augusta by its CEP 01305000.
        QTest::newRow("tudo") << "" << QStringList{"Augusta", "Domingos de Morais"}
                              << QStringList{QString::fromUtf8("Consolação"), "Vila Mariana"};
        QTest::newRow("duas palavras da rua")
            << "morais domingos" << QStringList{"Domingos de Morais"} << QStringList{};
        QTest::newRow("duas palavras do bairro")
            << "vila mariana" << QStringList{"Domingos de Morais"} << QStringList{"Vila Mariana"};
        QTest::newRow("apostrofo") << "domingos'morais" << QStringList{"Domingos de Morais"} << QStringList{};
        QTest::newRow("cep") << "1305" << QStringList{"Augusta"} << QStringList{};
    }
    void listasDaCidade()
    {
        QFETCH(QString, busca);
        QFETCH(QStringList, ruas);
        QFETCH(QStringList, bairros);
        // The fee row for street 5002 is what the last check reads as 2.5 in column 6 of the
        // street list.
        QVERIFY(BancoTeste::exec("insert into entrega_ruas (log_nu_sequencial, valor, ativo) values (5002, 2.5, 1)"));
        auto j = abrir();
        // label_locnu shows the fixture city's key, 9668, as soon as the editor opens.
        QCOMPARE(filho<QLabel>(j.get(), "label_locnu")->text(), QStringLiteral("9668"));
        buscar(j.get(), busca);
        auto *v = filho<QTableView>(j.get(), "tableView_ruas");
        QCOMPARE(colunaModelo(v->model(), 1), ruas);
        QCOMPARE(colunaModelo(filho<QTableView>(j.get(), "tableView_bairro")->model(), 0), bairros);
        // Only the rows whose result includes Domingos de Morais can show the 2.5 stored above.
        if (ruas.contains("Domingos de Morais"))
            QCOMPARE(v->model()->index(colunaModelo(v->model(), 1).indexOf("Domingos de Morais"), 6).data().toDouble(),
                     2.5);
    }

    void ruaNovaPorBairro()
    {
        RespondeDialogos r;
        auto j = abrir();
        clicarBairro(j.get(), "Vila Mariana");
        QVERIFY(filho<QLineEdit>(j.get(), "lineEdit_taxaentrega")->isEnabled());
        // The fee "12,5" is typed with a comma, stored as 12.5, and shown in the confirmation as
        // R$12.50.
        gravarRua(j.get(), r, "Nova", "04019500", "12,5");
        QCOMPARE(
            r.textos(),
            QStringList{QStringLiteral("Rua Nova\n\nBairro Vila Mariana\n\nCEP 04019500\nTaxa de Entrega: R$12.50")});
        QCOMPARE(linhasSql("select ufe_sg, loc_nu_sequencial, bai_nu_sequencial_ini, log_no, log_nome, cep, "
                           "log_tipo_logradouro from log_logradouro where log_no='Nova'"),
                 QStringLiteral("SP|9668|1002|Nova|Rua Nova|04019500|Rua"));
        // A key past the base's (a cluster steps them by its size).
        QVERIFY(contarSql("select log_nu_sequencial from log_logradouro where log_no='Nova'") > 5003);
        // The first street of a district without a fee row creates that row, with the typed fee
        // and ativo 1.
        QCOMPARE(linhasSql("select bai_nu_sequencial, loc_nu_sequencial, valor, ativo from entrega"),
                 QStringLiteral("1002|9668|12.5|1"));
        // CEP 04019500 already lies inside 04010000-04019999, so the range is left as it was.
        QCOMPARE(faixa(1002), QStringLiteral("4010000|4019999"));

        // The district now has its fee row: the next street asks none and writes none.
        r.limpar();
        // Clicking column 2 of a Vila Mariana street selects that district again, as the button
        // text confirms.
        clicarRua(j.get(), "Domingos de Morais", 2);
        QCOMPARE(filho<QPushButton>(j.get(), "pushButton_bairro")->text(), QStringLiteral("Atualizar Bairro"));
        // No fee is passed, and gravarRua skips the fee field because it is disabled.
        gravarRua(j.get(), r, "Outra", "04019600");
        QCOMPARE(r.textos(), QStringList{QStringLiteral("Rua Outra\n\nBairro Vila Mariana\n\nCEP 04019600")});
        // District 1002 now has three streets (Domingos de Morais, Nova and Outra), while entrega
        // still holds a single row.
        QCOMPARE(contarSql("select count(*) from log_logradouro where bai_nu_sequencial_ini=1002"), 3);
        QCOMPARE(contarSql("select count(*) from entrega"), 1);
    }

    void entradaRecusada_data()
    {
        // When comBairro is false, the save runs with no district clicked. The other rows pick
        // Vila Mariana, which has no fee row, so the fee field is enabled and its text is
        // validated.
        QTest::addColumn<bool>("comBairro");
        QTest::addColumn<QString>("taxa");
        QTest::addColumn<QString>("aviso");
        // clang-format off
        QTest::newRow("sem bairro") << false << "5" << "Favor selecionar Bairro!!!";
        // A letter, a second point, and an empty fee for a district without a fee row are all
        // refused with the same warning.
        QTest::newRow("letra") << true << "12a" << QString::fromUtf8("Erro de digitação no valor!");
        QTest::newRow("dois pontos") << true << "1.2.3" << QString::fromUtf8("Erro de digitação no valor!");
        QTest::newRow("vazia para bairro sem taxa") << true << "" << QString::fromUtf8("Erro de digitação no valor!");
        // clang-format on
    }
    void entradaRecusada()
    {
        QFETCH(bool, comBairro);
        QFETCH(QString, taxa);
        QFETCH(QString, aviso);
        RespondeDialogos r;
        auto j = abrir();
        if (comBairro)
            clicarBairro(j.get(), "Vila Mariana");
        gravarRua(j.get(), r, "Nova", "04019500", taxa);
        // The warning is the first dialog, and the street count stays at the fixture's three.
        QCOMPARE(r.textos().first(), aviso);
        QCOMPARE(contarSql("select count(*) from log_logradouro"), 3);
    }

    void ruaNovaPorDistancia()
    {
        // configLoja is set to 0 before the editor opens, selecting the per-street mode that the
        // checks below expect.
        configuracoes().configLoja = 0;
        QVERIFY(BancoTeste::exec("delete from log_logradouro where log_nu_sequencial=5003"));
        RespondeDialogos r;
        auto j = abrir();
        clicarBairro(j.get(), QString::fromUtf8("Consolação"));
        // By street the fee row holds a distance: there is no fee to type.
        QVERIFY(!filho<QLineEdit>(j.get(), "lineEdit_taxaentrega")->isEnabled());
        // Frei Caneca at 01309000 lies inside Consolação's range, so only the street and its fee
        // row are new.
        gravarRua(j.get(), r, "Frei Caneca", "01309000");
        QCOMPARE(r.textos(), QStringList{QString::fromUtf8("Rua Frei Caneca\n\nBairro Consolação\n\nCEP 01309000")});
        // The fee row belongs to the key the new street drew.
        const QString chave = linhasSql("select log_nu_sequencial from log_logradouro where log_no='Frei Caneca'");
        QVERIFY(chave.toInt() > 5002);
        QCOMPARE(linhasSql("select log_nu_sequencial, valor, ativo from entrega_ruas"),
                 chave + QStringLiteral("|-1|1"));

        // Correcting an existing street writes no fee row.
        clicarRua(j.get(), "Augusta");
        // Clicking an existing street turns the save button into "Atualizar Rua", so the next save
        // updates key 5001 instead of inserting.
        QCOMPARE(filho<QPushButton>(j.get(), "pushButton")->text(), QStringLiteral("Atualizar Rua"));
        // The new CEP 01311500 is past Consolação's end of 01310999, so the range end moves to
        // 1311500 while the start stays at 1301000.
        gravarRua(j.get(), r, "Augusta Nova", "01311500");
        QCOMPARE(
            linhasSql(
                "select log_no, log_nome, cep, bai_nu_sequencial_ini from log_logradouro where log_nu_sequencial=5001"),
            QStringLiteral("Augusta Nova|Rua Augusta Nova|01311500|1001"));
        // There is still one entrega_ruas row, because updating 5001 wrote none.
        QCOMPARE(contarSql("select count(*) from entrega_ruas"), 1);
        QCOMPARE(faixa(1001), QStringLiteral("1301000|1311500"));
    }

    void faixaDoBairro_data()
    {
        // Each row saves a Consolação street at a CEP below, above or inside 01301000-01310999,
        // and only the end that is crossed moves. 01300500 lowers the start, 01311000 raises the
        // end, and 01309000 changes neither.
        QTest::addColumn<QString>("cep");
        QTest::addColumn<QString>("faixa");
        // clang-format off
        QTest::newRow("abaixo") << "01300500" << "1300500|1310999";
        QTest::newRow("acima") << "01311000" << "1301000|1311000";
        QTest::newRow("dentro") << "01309000" << "1301000|1310999";
        // clang-format on
    }
    void faixaDoBairro()
    {
        QFETCH(QString, cep);
        QFETCH(QString, faixa);
        // A fee row for Consolação makes the editor disable the fee field, so gravarRua types no
        // fee.
        QVERIFY(BancoTeste::exec(
            "insert into entrega (bai_nu_sequencial, loc_nu_sequencial, valor) values (1001, 9668, 5)"));
        RespondeDialogos r;
        auto j = abrir();
        clicarBairro(j.get(), QString::fromUtf8("Consolação"));
        QVERIFY(!filho<QLineEdit>(j.get(), "lineEdit_taxaentrega")->isEnabled());
        gravarRua(j.get(), r, "Frei Caneca", cep);
        QCOMPARE(this->faixa(1001), faixa);
        // The range is updated in place, leaving one row for district 1001.
        QCOMPARE(contarSql("select count(*) from log_faixa_bairro where bai_nu_sequencial=1001"), 1);
        QCOMPARE(contarSql("select count(*) from log_logradouro where log_no='Frei Caneca'"), 1);
    }

    void bairroNovoEPrimeiraRua()
    {
        RespondeDialogos r;
        auto j = abrir();
        // With no district clicked, the name typed into lineEdit_bairro is saved as a new district
        // once "Sim" is answered.
        digitar(j.get(), "lineEdit_bairro", "Jardim Sul");
        r.responder(QStringLiteral("Sim"));
        clicar(j.get(), "pushButton_bairro");
        QCOMPARE(linhasSql("select ufe_sg, loc_nu_sequencial, bai_no, bai_no_abrev from log_bairro where "
                           "bai_no='Jardim Sul'"),
                 QStringLiteral("SP|9668|Jardim Sul|Jardim Sul"));
        // The key the table drew, past the base's (a cluster steps them by its size).
        const int bairro = contarSql("select bai_nu_sequencial from log_bairro where bai_no='Jardim Sul'");
        QVERIFY(bairro > 2001);
        // A new district starts with the range 0|0, which its first street replaces at both ends.
        QCOMPARE(faixa(bairro), QStringLiteral("0|0"));
        // The district list is reloaded in name order and now includes the new district.
        QCOMPARE(colunaModelo(filho<QTableView>(j.get(), "tableView_bairro")->model(), 0),
                 (QStringList{QString::fromUtf8("Consolação"), "Jardim Sul", "Vila Mariana"}));

        // Its first street gives the range both its ends.
        clicarBairro(j.get(), "Jardim Sul");
        // CEP 04800000 sets both ends to 4800000, and the fee 8 creates the district's entrega
        // row.
        gravarRua(j.get(), r, "Um", "04800000", "8");
        QCOMPARE(faixa(bairro), QStringLiteral("4800000|4800000"));
        // The district selection is gone after a save. Saving again without clicking it warns and
        // writes nothing.
        gravarRua(j.get(), r, "Dois", "04700000");
        QCOMPARE(r.textos().last(), QString::fromUtf8("Favor selecionar Bairro!!!"));
        clicarBairro(j.get(), "Jardim Sul");
        gravarRua(j.get(), r, "Dois", "04700000");
        // 04700000 is below the start, so only the start moves.
        QCOMPARE(faixa(bairro), QStringLiteral("4700000|4800000"));
        QCOMPARE(linhasSql("select bai_nu_sequencial, valor from entrega"), QStringLiteral("%1|8").arg(bairro));
    }

    void renomeiaSemAcento()
    {
        RespondeDialogos r;
        auto j = abrir();
        // No district is clicked, yet CONSOLACAO renames district 1001 and adds none, so the typed
        // name matches Consolação despite the missing accent and the case. The abbreviation
        // receives the same text.
        digitar(j.get(), "lineEdit_bairro", "CONSOLACAO");
        r.responder(QStringLiteral("Sim"));
        clicar(j.get(), "pushButton_bairro");
        QCOMPARE(
            linhasSql("select bai_nu_sequencial, bai_no, bai_no_abrev from log_bairro where bai_nu_sequencial=1001"),
            QStringLiteral("1001|CONSOLACAO|CONSOLACAO"));
        QCOMPARE(contarSql("select count(*) from log_bairro"), 3);

        // An empty name is no district.
        digitar(j.get(), "lineEdit_bairro", " ");
        // A blank name is refused with a warning, and the district count stays at three.
        clicar(j.get(), "pushButton_bairro");
        QCOMPARE(r.textos().last(), QStringLiteral("Digite o nome do bairro!"));
        QCOMPARE(contarSql("select count(*) from log_bairro"), 3);
    }

    void falhaDesfazOSalvamento_data()
    {
        // Each row makes one table refuse one kind of statement. CEP 04020000 is past Vila
        // Mariana's end of 04019999, so the save writes the fee row, updates the range and inserts
        // the street.
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("momento");
        // clang-format off
        QTest::newRow("taxa do bairro") << "entrega" << "insert";
        QTest::newRow("faixa do bairro") << "log_faixa_bairro" << "update";
        QTest::newRow("rua") << "log_logradouro" << "insert";
        // clang-format on
    }
    void falhaDesfazOSalvamento()
    {
        QFETCH(QString, tabela);
        QFETCH(QString, momento);
        // recusarSempre makes every matching statement on that table fail, so the save cannot
        // succeed.
        QVERIFY(recusarSempre(qPrintable(tabela), qPrintable(momento)));
        RespondeDialogos r;
        auto j = abrir();
        clicarBairro(j.get(), "Vila Mariana");
        gravarRua(j.get(), r, "Nova", "04020000", "5");
        QCOMPARE(r.textos().last(), QString::fromUtf8("Erro na gravação de dados!"));
        // The street, the fee row and the range all stay as they were, whichever step was refused.
        QCOMPARE(contarSql("select count(*) from log_logradouro"), 3);
        QCOMPARE(contarSql("select count(*) from entrega"), 0);
        QCOMPARE(faixa(1002), QStringLiteral("4010000|4019999"));
        // The input stays; the street is still a new one.
        QCOMPARE(filho<QLineEdit>(j.get(), "lineEdit_rua")->text(), QStringLiteral("Nova"));
        // label_lognu still reads 0 and the button still offers an insert, so a retry inserts
        // again instead of updating.
        QCOMPARE(filho<QLabel>(j.get(), "label_lognu")->text(), QStringLiteral("0"));
        QCOMPARE(filho<QPushButton>(j.get(), "pushButton")->text(), QStringLiteral("Inserir Nova Rua"));
    }

    void primeiraChaveDeTabelaVazia()
    {
        // Emptied as a new base is.
        QVERIFY(BancoTeste::exec("truncate table log_logradouro"));
        RespondeDialogos r;
        auto j = abrir();
        clicarBairro(j.get(), "Vila Mariana");
        gravarRua(j.get(), r, "Nova", "04019500", "5");
        // The first key of the server's series (1 on one server; on a cluster node, its offset).
        QCOMPARE(linhasSql("select log_nu_sequencial from log_logradouro"),
                 linhasSql("select @@auto_increment_offset"));
    }

    // --- District fee editor -------------------------------------------------------------

    void precoEntregaListaEGrava()
    {
        // Row 3 names district 4444, which the postal base lacks, and the list below leaves it
        // out.
        QVERIFY(BancoTeste::exec(
            "insert into entrega (id_entrega, bai_nu_sequencial, loc_nu_sequencial, valor, percentual, "
            "extra) values (1, 1001, 9668, 7.5, 10, 2), (2, 1002, 9668, 6, 0, 0), (3, 4444, 9668, 9, 0, 0)"));
        RespondeDialogos r;
        PrecoEntrega p;
        // Column 3 holds the district name and column 0 the entrega id.
        auto *v = filho<QTableView>(&p, "tableView_entrega");
        // A district missing from the postal base is not listed.
        QCOMPARE(colunaModelo(v->model(), 3), (QStringList{QString::fromUtf8("Consolação"), "Vila Mariana"}));
        // Filtering on "vila" leaves only Vila Mariana, and the empty filter afterwards restores
        // both rows for the rest of the test.
        digitar(&p, "lineEdit_procurabairro", "vila");
        clicar(&p, "pushButton_procurar");
        QCOMPARE(colunaModelo(v->model(), 3), QStringList{"Vila Mariana"});
        digitar(&p, "lineEdit_procurabairro", "");
        clicar(&p, "pushButton_procurar");

        // Saving with no row activated warns and writes nothing.
        clicar(&p, "pushButton_gravar");
        QCOMPARE(r.textos(), QStringList{QString::fromUtf8("Bairro não selecionado!")});

        QMetaObject::invokeMethod(
            &p, "on_tableView_entrega_activated",
            Q_ARG(QModelIndex,
                  v->model()->index(colunaModelo(v->model(), 3).indexOf(QString::fromUtf8("Consolação")), 3)));
        QCOMPARE(filho<QLabel>(&p, "label_bairro")->text(), QString::fromUtf8("Consolação"));
        // Saved as the masks show it: nothing changes.
        clicar(&p, "pushButton_gravar");
        // Saving with the masks untouched writes back 7.5, 10 and 2 unchanged, and the district
        // label is cleared after the save.
        QCOMPARE(linhasSql("select valor, percentual, extra from entrega where id_entrega=1"),
                 QStringLiteral("7.5|10|2"));
        QCOMPARE(filho<QLabel>(&p, "label_bairro")->text(), QString());

        QMetaObject::invokeMethod(&p, "on_tableView_entrega_activated", Q_ARG(QModelIndex, v->model()->index(0, 3)));
        // The id is read from column 0 of row 0, because the list's order decides which district
        // sits in row 0.
        const int id = v->model()->index(0, 0).data().toInt();
        digitar(&p, "lineEdit_valor", "12.50");
        // An empty percentual is stored as 0, while an empty fee is refused further down.
        digitar(&p, "lineEdit_percentual", "");
        digitar(&p, "lineEdit_extra", "1.25");
        clicar(&p, "pushButton_gravar");
        QCOMPARE(linhasSql(QStringLiteral("select valor, percentual, extra from entrega where id_entrega=%1").arg(id)),
                 QStringLiteral("12.5|0|1.25"));

        // A fee is required.
        QMetaObject::invokeMethod(&p, "on_tableView_entrega_activated", Q_ARG(QModelIndex, v->model()->index(0, 3)));
        digitar(&p, "lineEdit_valor", "");
        clicar(&p, "pushButton_gravar");
        // The refused save leaves the stored fee at 12.5.
        QCOMPARE(r.textos().last(), QString::fromUtf8("Erro na digitação de valores!!!"));
        QCOMPARE(linhasSql(QStringLiteral("select valor from entrega where id_entrega=%1").arg(id)),
                 QStringLiteral("12.5"));
    }

    // Opened while another window holds a transaction on the program's connection, it
    // leaves that transaction (and the connection) alone.
    void precoEntregaDentroDeTransacao()
    {
        QVERIFY(BancoTeste::exec("insert into entrega (id_entrega, bai_nu_sequencial, loc_nu_sequencial, valor) values "
                                 "(1, 1001, 9668, 5)"));
        // A transaction is opened on the default connection, and a config row is written inside it
        // before the editor opens.
        QSqlDatabase db = QSqlDatabase::database();
        QVERIFY(db.transaction());
        QVERIFY(BancoTeste::exec("insert into config (tag, valor) values (998, 'de outra janela')"));
        {
            RespondeDialogos r;
            PrecoEntrega p;
            auto *v = filho<QTableView>(&p, "tableView_entrega");
            QMetaObject::invokeMethod(&p, "on_tableView_entrega_activated",
                                      Q_ARG(QModelIndex, v->model()->index(0, 3)));
            digitar(&p, "lineEdit_valor", "6");
            clicar(&p, "pushButton_gravar");
            // The editor saves without showing any dialog.
            QCOMPARE(r.quantidade(), 0);
        }
        // After the editor is gone, the outer commit succeeds and both the other window's config
        // row and the new fee 6 are present.
        QVERIFY(db.isOpen());
        QVERIFY(db.commit());
        QCOMPARE(linhasSql("select valor from config where tag=998"), QStringLiteral("de outra janela"));
        QCOMPARE(linhasSql("select valor from entrega"), QStringLiteral("6"));
    }
};

// QTEST_MAIN builds the application object that the widget windows need.
QTEST_MAIN(TstInserirRuas)
#include "tst_inserirruas.moc"
