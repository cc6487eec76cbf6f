/*
 * Drives the Estabelecimento window against a fresh test database. Each test opens the window with
 * no parent, finds its child widgets by object name through filho, types into them and clicks
 * them, then reads back the loja row, the config tags and the program-wide configuracoes() copies.
 * RespondeDialogos records the title and text of every message box, so a test can check which
 * warning or confirmation a save raised without a user answering it. init sets the session role,
 * resets the configuracoes() fields the window reads and empties loja and config. Each test
 * therefore starts with no store row and no tags unless it inserts them or rebuilds the schema.
 * cleanup destroys the database after every test.
 */
#include "access/janelas/estabelecimento.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "access/janelas/login.h"
#include "support/bancoteste.h"
#include "support/widgets.h"
#include "support/respondedialogos.h"
#include "support/sessaoteste.h"

#include <QGroupBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QtTest>

// m_banco owns the database for one test at a time: init creates it and cleanup destroys it, so no
// rows carry over from one test to the next.
class TstEstabelecimento : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    // Reads one config value by tag over the default connection. It returns the literal
    // "<ausente>" when the query fails or no row exists, which lets a test tell a missing tag
    // apart from one stored as empty.
    static QString tag(int t)
    {
        QSqlQuery q;
        q.prepare("select valor from config where tag=:t");
        q.bindValue(":t", t);
        return q.exec() && q.next() ? q.value(0).toString() : QStringLiteral("<ausente>");
    }
    // Inserts rather than updates, so it relies on init having emptied config and must run before
    // the window opens. A failing QVERIFY2 returns only from this helper, but the failure is still
    // recorded against the calling test.
    static void gravarTag(int t, const QString &v)
    {
        QSqlQuery q;
        q.prepare("insert into config (tag, valor) values (:t, :v)");
        q.bindValue(":t", t);
        q.bindValue(":v", v);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }
    // Fills what "Salvar" checks so that a save goes through.
    static void preencherValido(Estabelecimento &e)
    {
        // These are the smallest values that pass Salvar's checks. The cover charge is typed with
        // a dot. Comanda base 11 is given with 10 tables, since lojaVaziaInsere shows a base of 10
        // is refused. The coordinates carry a space, which the save strips.
        filho<QLineEdit>(&e, "lineEdit_couvert")->setText("5.50");
        filho<QSpinBox>(&e, "spinBox_mesas")->setValue(10);
        filho<QLineEdit>(&e, "lineEdit_comanda")->setText("11");
        filho<QLineEdit>(&e, "lineEdit_facebook")->setText("chave");
        filho<QLineEdit>(&e, "lineEdit_coord")->setText("-10.9, -37.0");
    }

private slots:
    // The role is set before any window opens because the services check it. The configuracoes()
    // fields reset here are the ones later tests compare, so a value left by one test cannot leak
    // into the next.
    void init()
    {
        // an administrator's changes: the services check the role
        alterarSessao([&](Sessao &s) { s.tipo = 1; });
        configuracoes().tipoEstabelecimento = 0;
        configuracoes().vendaCodBarras.clear();
        configuracoes().consignacaoLigada = false;
        configuracoes().quantidadeMesas = 0;
        configuracoes().configLoja = 0;
        // Esquema::Final builds the full schema, and the two deletes leave it with no loja row and
        // no config tag.
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
        QVERIFY(BancoTeste::exec("delete from loja"));
        QVERIFY(BancoTeste::exec("delete from config"));
    }
    void cleanup() { m_banco.destruir(); }

    void lojaVaziaInsere()
    {
        RespondeDialogos respostas;
        // With no loja row the window shows its defaults: 0,00 with a comma, delivery by value,
        // the larger-multiple choice, street mode, one receipt copy and an empty name.
        Estabelecimento e(nullptr);
        QCOMPARE(e.windowTitle(), QStringLiteral("Loja"));
        QCOMPARE(filho<QLineEdit>(&e, "lineEdit_taxaservico")->text(), QStringLiteral("0,00"));
        QVERIFY(filho<QRadioButton>(&e, "radioButton_entregavalor")->isChecked());
        QVERIFY(filho<QRadioButton>(&e, "radioButton_mult_maior")->isChecked());
        QVERIFY(filho<QRadioButton>(&e, "radioButton_rua")->isChecked());
        QCOMPARE(filho<QSpinBox>(&e, "spinBox_viasrecibo")->value(), 1);
        QVERIFY(filho<QLineEdit>(&e, "lineEdit_nomeloja")->text().isEmpty());

        // Switched on, the tabs and the cover charge are checked before anything is written.
        filho<QSpinBox>(&e, "spinBox_comanda")->setValue(5);
        // With 10 tables, a comanda base of 10 is refused with the "Comanda" message while 11 is
        // accepted, so a base equal to the table count does not pass.
        filho<QSpinBox>(&e, "spinBox_mesas")->setValue(10);
        filho<QLineEdit>(&e, "lineEdit_comanda")->setText("10");
        filho<QPushButton>(&e, "pushButton_salvar")->click();
        QCOMPARE(respostas.titulos().last(), QStringLiteral("Comanda"));
        QCOMPARE(respostas.textos().last(), QStringLiteral("Erro na config de Comanda!"));
        filho<QLineEdit>(&e, "lineEdit_comanda")->setText("11");
        filho<QCheckBox>(&e, "checkBox_couvert")->setChecked(true);
        // An empty box, a word, a negative and a thousands-grouped value all get the same refusal
        // while the cover box is checked. The count that follows shows none of these attempts
        // wrote a row.
        for (const char *valor : {"", "abc", "-1", "1.234,56"}) {
            filho<QLineEdit>(&e, "lineEdit_couvert")->setText(valor);
            filho<QPushButton>(&e, "pushButton_salvar")->click();
            QCOMPARE(respostas.textos().last(), QStringLiteral("Erro no valor do Couvert"));
        }
        QCOMPARE(BancoTeste::valor("select count(*) from loja").toInt(), 0);

        // Street mode without the Maps key warns and saves all the same; the first save
        // keeps what every box shows (copies, coordinates, cover charge).
        filho<QLineEdit>(&e, "lineEdit_couvert")->setText("5.50");
        filho<QLineEdit>(&e, "lineEdit_nomeloja")->setText("Pizzaria Teste");
        filho<QLineEdit>(&e, "lineEdit_coord")->setText("-10.9, -37.0");
        // limpar drops the earlier refusals so that titulos() can be compared whole. The
        // GoogleMaps warning comes first and the Editar confirmation second, which shows the
        // warning does not stop the save.
        respostas.limpar();
        filho<QPushButton>(&e, "pushButton_salvar")->click();
        QCOMPARE(respostas.titulos(), (QStringList{"GoogleMaps", "Editar"}));
        QCOMPARE(respostas.textos().last(), QStringLiteral("Dados alterados com sucesso!"));
        QCOMPARE(BancoTeste::valor("select nome from loja").toString(), QStringLiteral("Pizzaria Teste"));
        QCOMPARE(BancoTeste::valor("select qte_mesas from loja").toInt(), 10);
        QCOMPARE(BancoTeste::valor("select numvias from loja").toInt(), 1);
        // The space typed after the comma is gone in the stored coordinates.
        QCOMPARE(BancoTeste::valor("select coord from loja").toString(), QStringLiteral("-10.9,-37.0"));
        QCOMPARE(BancoTeste::valor("select valcouvert from loja").toDouble(), 5.5);
        QCOMPARE(BancoTeste::valor("select ligacouvert from loja").toInt(), 1);
        // The same save also updates the program-wide numVias and quantidadeMesas.
        QCOMPARE(configuracoes().numVias, 1);
        QCOMPARE(configuracoes().quantidadeMesas, 10);
        // Tag 26 is the comanda base and the comanda spin box joined by a colon: 11 and 5 give
        // "11:5". Tag 68 holds the three terminal-name boxes joined the same way, here still at
        // their defaults.
        QCOMPARE(tag(26), QStringLiteral("11:5"));
        QCOMPARE(tag(68), QString::fromUtf8("Balcão:Telefone:Mesas"));
    }

    // A new shop's store row saves as the window shows it, with nothing typed: no tabs,
    // no cover charge and fees by district are settings switched off, not errors. Its two
    // copies send the kitchen its tickets.
    void lojaNovaGravaOsPadroes()
    {
        // LojaNova builds a schema that already holds one loja row. The window therefore opens on
        // stored values: fees by district, two copies and both size boxes checked.
        QVERIFY(m_banco.criar(BancoTeste::Esquema::LojaNova));
        QCOMPARE(BancoTeste::valor("select count(*) from loja").toInt(), 1);
        RespondeDialogos respostas;
        Estabelecimento e(nullptr);
        QVERIFY(filho<QRadioButton>(&e, "radioButton_bairro")->isChecked());
        QCOMPARE(filho<QSpinBox>(&e, "spinBox_viasrecibo")->value(), 2);
        QVERIFY(filho<QCheckBox>(&e, "checkBox_obsTam")->isChecked());
        QVERIFY(filho<QCheckBox>(&e, "checkBox_imprimirtamanho")->isChecked());
        // An empty cover box is accepted here because the cover charge is off; the same empty text
        // is refused in lojaVaziaInsere, where it is switched on.
        filho<QLineEdit>(&e, "lineEdit_couvert")->setText("");
        filho<QPushButton>(&e, "pushButton_salvar")->click();
        QCOMPARE(respostas.titulos(), QStringList{"Editar"});
        // Still one row: saving over an existing store updates it and does not add a second.
        QCOMPARE(BancoTeste::valor("select count(*) from loja").toInt(), 1);
        QCOMPARE(BancoTeste::valor("select numvias from loja").toInt(), 2);
        // Fees by district; sizes on the customer's and the kitchen's tickets.
        QCOMPARE(BancoTeste::valor("select config from loja").toInt(), 4 | 0x8 | 0x100);
        QCOMPARE(BancoTeste::valor("select valcouvert from loja").toDouble(), 0.0);
        // With no comanda set up, tag 26 is still written, as "0:0".
        QCOMPARE(tag(26), QStringLiteral("0:0"));
    }

    void atualizaEPreservaBits()
    {
        // The stored config of 512 equals 0x200, a bit that none of the clicked controls set. The
        // expected 0x200 | 0x4 | 0x10 shows the save keeps that bit while adding the window's own.
        QVERIFY(BancoTeste::exec(
            "insert into loja (nome, config, qte_mesas, numvias, valcouvert) values ('A', 512, 5, 2, '1.00')"));
        RespondeDialogos respostas;
        Estabelecimento e(nullptr);
        // The row's numvias of 2 is shown before anything is changed.
        QCOMPARE(filho<QSpinBox>(&e, "spinBox_viasrecibo")->value(), 2);
        preencherValido(e);
        filho<QRadioButton>(&e, "radioButton_bairro")->click();
        filho<QCheckBox>(&e, "checkBox_expand")->click();
        filho<QLineEdit>(&e, "lineEdit_balcao")->setText("X");
        filho<QLineEdit>(&e, "lineEdit_telefone")->setText("Y");
        filho<QLineEdit>(&e, "lineEdit_Mesas")->setText("Z");
        filho<QPushButton>(&e, "pushButton_salvar")->click();
        QCOMPARE(respostas.titulos().last(), QStringLiteral("Editar"));
        QCOMPARE(BancoTeste::valor("select config from loja").toInt(), 0x200 | 0x4 | 0x10);
        QCOMPARE(configuracoes().configLoja, 0x200 | 0x4 | 0x10);
        QCOMPARE(BancoTeste::valor("select coord from loja").toString(), QStringLiteral("-10.9,-37.0"));
        // valorCouvert is kept as Dinheiro in cents: "5.50" from preencherValido becomes 550
        // cents.
        QCOMPARE(configuracoes().valorCouvert, Dinheiro::centavos(550));
        QCOMPARE(tag(68), QStringLiteral("X:Y:Z"));
        QCOMPARE(BancoTeste::valor("select count(*) from loja").toInt(), 1);

        // A second window reads the terminal names and the expand box back from the database, not
        // from the first window.
        Estabelecimento reaberta(nullptr);
        QCOMPARE(filho<QLineEdit>(&reaberta, "lineEdit_balcao")->text(), QStringLiteral("X"));
        QCOMPARE(filho<QLineEdit>(&reaberta, "lineEdit_Mesas")->text(), QStringLiteral("Z"));
        QVERIFY(filho<QCheckBox>(&reaberta, "checkBox_expand")->isChecked());
    }

    // The service charge, the condominium fee, the cover charge and the opening hour as
    // staff type them: a decimal comma or a dot saves what was typed; a word, a negative
    // or a value out of range is refused with its own message and nothing is written.
    void valoresDigitados_data()
    {
        // caixa is the line edit to type into and digitado the text typed. coluna is the loja
        // column read after the save, and gravado its text then. That is the new value when the
        // save goes through, or else the value valoresDigitados inserted (7, 1, 1.00 or 10:00).
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("gravado"); // the column's text after the save
        QTest::addColumn<QString>("titulo");  // the refusal's title; empty: saved
        // clang-format off
        QTest::newRow("servico com virgula") << "lineEdit_taxaservico" << "12,5" << "taxa_servico" << "12.5" << "";
        QTest::newRow("servico com ponto") << "lineEdit_taxaservico" << "10.00" << "taxa_servico" << "10" << "";
        QTest::newRow("servico vazio") << "lineEdit_taxaservico" << "" << "taxa_servico" << "0" << "";
        // Each refused service value leaves the inserted 7. Even 100,01 is refused, so the limit
        // sits at 100.
        QTest::newRow("servico por extenso") << "lineEdit_taxaservico" << "dez" << "taxa_servico" << "7" << "Taxa Serviço";
        QTest::newRow("servico negativo") << "lineEdit_taxaservico" << "-10" << "taxa_servico" << "7" << "Taxa Serviço";
        QTest::newRow("servico acima de 100") << "lineEdit_taxaservico" << "100,01" << "taxa_servico" << "7" << "Taxa Serviço";
        QTest::newRow("condominio com virgula") << "lineEdit_taxaextracondo" << "3,50" << "taxaextra_condo" << "3.5" << "";
        // A leading "R$ " is accepted and dropped, while a dot used as a thousands separator is
        // refused.
        QTest::newRow("condominio com R$") << "lineEdit_taxaextracondo" << "R$ 2" << "taxaextra_condo" << "2" << "";
        QTest::newRow("condominio negativo") << "lineEdit_taxaextracondo" << "-1" << "taxaextra_condo" << "1"
                                             << QString::fromUtf8("Taxa Extra Condomínio");
        QTest::newRow("condominio com milhar") << "lineEdit_taxaextracondo" << "1.234,56" << "taxaextra_condo" << "1"
                                               << QString::fromUtf8("Taxa Extra Condomínio");
        QTest::newRow("couvert com virgula") << "lineEdit_couvert" << "5,50" << "valcouvert" << "5.5" << "";
        // A word in the cover box is refused even with the cover switched off, under its own
        // title.
        QTest::newRow("couvert desligado com letras") << "lineEdit_couvert" << "abc" << "valcouvert" << "1.00"
                                                      << "Valor Couvert";
        QTest::newRow("abertura") << "lineEdit_horarioAbertura" << "18:30" << "hora_abertura" << "18:30" << "";
        // An hour of 25 is refused and the stored 10:00 stays.
        QTest::newRow("abertura invalida") << "lineEdit_horarioAbertura" << "25:00" << "hora_abertura" << "10:00"
                                           << QString::fromUtf8("Horário de Abertura");
        // clang-format on
    }
    void valoresDigitados()
    {
        QFETCH(QString, caixa);
        QFETCH(QString, digitado);
        QFETCH(QString, coluna);
        QFETCH(QString, gravado);
        QFETCH(QString, titulo);
        // These stored values are what the refused cases expect to find unchanged.
        QVERIFY(BancoTeste::exec("insert into loja (nome, config, qte_mesas, numvias, valcouvert, taxa_servico, "
                                 "taxaextra_condo, hora_abertura) values ('A', 4, 5, 1, '1.00', 7, 1, '10:00')"));
        RespondeDialogos respostas;
        Estabelecimento e(nullptr);
        preencherValido(e);
        // The cover is switched off and given 1,00 so that, outside the couvert rows, it cannot
        // cause a refusal. The name is changed to "Depois" so a written row can be detected.
        filho<QCheckBox>(&e, "checkBox_couvert")->setChecked(false);
        filho<QLineEdit>(&e, "lineEdit_couvert")->setText("1,00");
        filho<QLineEdit>(&e, qPrintable(caixa))->setText(digitado);
        filho<QLineEdit>(&e, "lineEdit_nomeloja")->setText("Depois");
        filho<QPushButton>(&e, "pushButton_salvar")->click();
        if (titulo.isEmpty()) {
            QCOMPARE(respostas.titulos(), QStringList{"Editar"});
            QCOMPARE(respostas.textos(), QStringList{"Dados alterados com sucesso!"});
            QCOMPARE(BancoTeste::valor("select nome from loja").toString(), QStringLiteral("Depois"));
        } else {
            QCOMPARE(respostas.titulos(), QStringList{titulo});
            // A refusal message must quote the typed text, except for the cover charge.
            QVERIFY2(respostas.textos().first().contains(digitado) || caixa == "lineEdit_couvert",
                     qPrintable(respostas.textos().first()));
            // A name still "A" proves that a refusal writes nothing, not even the fields that were
            // valid.
            QCOMPARE(BancoTeste::valor("select nome from loja").toString(), QStringLiteral("A"));
        }
        QCOMPARE(BancoTeste::valor(QStringLiteral("select %1 from loja").arg(coluna)).toString(), gravado);
    }

    // Saved with a comma, a value shows again with a comma, and saving it unchanged keeps it.
    void valorReabertoSalvaIgual()
    {
        // Stored 12.5 and 3.5 come back as 12,50 and 3,50, with two decimals and a comma. Saving
        // without edits must parse that form back to the same numbers.
        QVERIFY(BancoTeste::exec("insert into loja (nome, config, qte_mesas, numvias, valcouvert, taxa_servico, "
                                 "taxaextra_condo) values ('A', 4, 5, 1, '0', 12.5, 3.5)"));
        RespondeDialogos respostas;
        {
            Estabelecimento e(nullptr);
            QCOMPARE(filho<QLineEdit>(&e, "lineEdit_taxaservico")->text(), QStringLiteral("12,50"));
            QCOMPARE(filho<QLineEdit>(&e, "lineEdit_taxaextracondo")->text(), QStringLiteral("3,50"));
            filho<QPushButton>(&e, "pushButton_salvar")->click();
        }
        QCOMPARE(respostas.titulos(), QStringList{"Editar"});
        QCOMPARE(BancoTeste::valor("select taxa_servico from loja").toDouble(), 12.5);
        QCOMPARE(BancoTeste::valor("select taxaextra_condo from loja").toDouble(), 3.5);
    }

    // A failing settings write undoes the store row and leaves the program-wide copies.
    void falhaNaGravacaoDesfazTudo()
    {
        // The MySQL-style trigger signals SQLSTATE 45000 on any insert of tag 75, so that config
        // write fails partway through the save.
        QVERIFY(BancoTeste::exec(
            "insert into loja (nome, config, qte_mesas, numvias, valcouvert) values ('Antes', 0, 5, 1, '0')"));
        QVERIFY(BancoTeste::exec(
            "create trigger falha_75 before insert on config for each row "
            "begin if new.tag = 75 then signal sqlstate '45000' set message_text = 'gravacao recusada'; end if; end"));
        // The program-wide copies get known values so that their survival can be checked after the
        // failure.
        configuracoes().quantidadeMesas = 5;
        configuracoes().configLoja = 0;
        RespondeDialogos respostas;
        Estabelecimento e(nullptr);
        preencherValido(e);
        filho<QRadioButton>(&e, "radioButton_bairro")->click();
        filho<QLineEdit>(&e, "lineEdit_nomeloja")->setText("Depois");
        filho<QPushButton>(&e, "pushButton_salvar")->click();
        // The failure surfaces as a box titled "error::" that carries the database's text.
        QCOMPARE(respostas.titulos().last(), QStringLiteral("error::"));
        QVERIFY2(!respostas.textos().last().trimmed().isEmpty(),
                 "a caixa de erro deve trazer o erro da gravação que falhou");
        // The name is still "Antes" and tag 68 is missing, so the store row and tag writes are
        // undone together with the failing one.
        QCOMPARE(BancoTeste::valor("select nome from loja").toString(), QStringLiteral("Antes"));
        QCOMPARE(tag(68), QStringLiteral("<ausente>"));
        // The copies keep 5 and 0, so they do not take the window's values when the save fails.
        QCOMPARE(configuracoes().quantidadeMesas, 5);
        QCOMPARE(configuracoes().configLoja, 0);
    }

    void menosMesasApagaNomesNumericos()
    {
        // Twenty tables are inserted, each named by its number, and two of them are then renamed.
        QVERIFY(BancoTeste::exec(
            "insert into loja (nome, config, qte_mesas, numvias, valcouvert) values ('A', 4, 20, 1, '0')"));
        for (int i = 1; i <= 20; ++i)
            QVERIFY(BancoTeste::exec(
                QStringLiteral("insert into defmesa (numero, nummesa, apelido) values (%1, '%1', '')").arg(i)));
        QVERIFY(BancoTeste::exec("update defmesa set nummesa='Varanda' where numero=18"));
        QVERIFY(BancoTeste::exec("update defmesa set nummesa='15A' where numero=15"));
        RespondeDialogos respostas;
        Estabelecimento e(nullptr);
        preencherValido(e);
        // Lowering the tables from 20 to 12 deletes the defmesa rows above 12 whose name is still
        // a plain number, 13 to 20 except 15 and 18. "15A" and "Varanda" survive.
        filho<QSpinBox>(&e, "spinBox_mesas")->setValue(12);
        // Base 100 keeps the comanda above the new table count, so the save is not refused.
        filho<QLineEdit>(&e, "lineEdit_comanda")->setText("100");
        filho<QPushButton>(&e, "pushButton_salvar")->click();
        QCOMPARE(respostas.titulos().last(), QStringLiteral("Editar"));
        QSqlQuery q("select nummesa from defmesa order by numero");
        QStringList restantes;
        while (q.next())
            restantes << q.value(0).toString();
        QCOMPARE(restantes,
                 (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "15A", "Varanda"}));
    }

    void gravacoesImediatas()
    {
        // No Salvar is pressed in this test: each control writes its tag and configuracoes() field
        // the moment it is clicked.
        Estabelecimento e(nullptr);
        // Opening writes the missing tag 22 as "1".
        QCOMPARE(tag(22), QStringLiteral("1"));
        // The window then shows that stored "1" as the "sim" choice.
        QVERIFY(filho<QRadioButton>(&e, "radioButton_descontosenha_sim")->isChecked());

        // "Controle Cozinha" counts at once at this station too, not from its next start.
        configuracoes().controleIngredientes = QStringLiteral("0");
        filho<QRadioButton>(&e, "radioButton_sim")->click();
        QCOMPARE(tag(6), QStringLiteral("1"));
        QCOMPARE(configuracoes().controleIngredientes, QStringLiteral("1"));
        // Choosing confeccao writes tag 10 as 1 and forces tag 6 and controleIngredientes to 0. It
        // also sets tipoEstabelecimento to 1, and checks and disables both kitchen-control
        // buttons.
        filho<QRadioButton>(&e, "radioButton_confeccao")->click();
        QCOMPARE(configuracoes().controleIngredientes, QStringLiteral("0"));
        QCOMPARE(tag(10), QStringLiteral("1"));
        QCOMPARE(tag(6), QStringLiteral("0"));
        QCOMPARE(configuracoes().tipoEstabelecimento, 1);
        QVERIFY(filho<QRadioButton>(&e, "radioButton_nao")->isChecked());
        QVERIFY(!filho<QRadioButton>(&e, "radioButton_nao")->isEnabled());
        QVERIFY(!filho<QRadioButton>(&e, "radioButton_sim")->isEnabled());
        // Back to alimentacao, tag 10 returns to 0 but tag 6 stays 0. The buttons are enabled
        // again but keep the "nao" choice.
        filho<QRadioButton>(&e, "radioButton_alimentacao")->click();
        QCOMPARE(tag(10), QStringLiteral("0"));
        QCOMPARE(tag(6), QStringLiteral("0"));
        QVERIFY(filho<QRadioButton>(&e, "radioButton_sim")->isEnabled());

        // Read at the program's start: said beside them.
        for (const char *g : {"groupBox_tipoloja", "groupBox_codbarras", "groupBox_consignacao"})
            QCOMPARE(
                filho<QLabel>(filho<QGroupBox>(&e, g), qPrintable(QStringLiteral("aviso_") + QLatin1String(g)))->text(),
                QString::fromUtf8("vale a partir da próxima abertura do programa"));
        // The kitchen box has no such notice, matching the immediate controleIngredientes change
        // checked above.
        QVERIFY(!filho<QGroupBox>(&e, "groupBox_cozinha")->findChild<QLabel *>());

        // Tag 11 and vendaCodBarras change at once even though the notice says it counts from the
        // next start, and tag 10 is not touched.
        filho<QRadioButton>(&e, "radioButton_codbarrassim")->click();
        QCOMPARE(tag(11), QStringLiteral("1"));
        QCOMPARE(configuracoes().vendaCodBarras, QStringLiteral("1"));
        QCOMPARE(tag(10), QStringLiteral("0"));
        filho<QRadioButton>(&e, "radioButton_mesasenha_sim")->click();
        QCOMPARE(tag(48), QStringLiteral("SIM"));
        filho<QRadioButton>(&e, "radioButton_bdNovo")->click();
        QCOMPARE(tag(63), QStringLiteral("CEPNOVO"));
        // Checking prtQtde writes "Linha" to tag 64. Unchecking leaves the tag present but empty,
        // which tag() returns as empty text, not "<ausente>".
        filho<QCheckBox>(&e, "checkBox_prtQtde")->click();
        QCOMPARE(tag(64), QStringLiteral("Linha"));
        filho<QCheckBox>(&e, "checkBox_prtQtde")->click();
        QCOMPARE(tag(64), QString());
        filho<QRadioButton>(&e, "radioButton_arred5")->click();
        QCOMPARE(tag(66), QStringLiteral("1"));
        filho<QCheckBox>(&e, "checkBox_beep")->click();
        QCOMPARE(tag(70), QStringLiteral("1"));

        // Cancel closes without undoing anything: the cupom toggle stays in configuracoes() and
        // tag 63 stays CEPNOVO.
        const bool cupom = configuracoes().imprimeCupom;
        filho<QCheckBox>(&e, "checkBox_imprimircupomfiscal")->click();
        filho<QPushButton>(&e, "pushButton_cancelar")->click();
        QCOMPARE(configuracoes().imprimeCupom, !cupom);
        QCOMPARE(tag(63), QStringLiteral("CEPNOVO"));
    }

    void regrasDeExibicao()
    {
        // The tags are stored before the window opens so that its constructor reads them.
        gravarTag(48, "nao");
        gravarTag(66, "5");
        gravarTag(70, "2");
        gravarTag(24, "2");
        gravarTag(63, "XYZ");
        gravarTag(59, "0");
        gravarTag(26, "100:20");
        Estabelecimento e(nullptr);
        QVERIFY(filho<QRadioButton>(&e, "radioButton_mesasenha_sim")->isChecked());
        QVERIFY(filho<QRadioButton>(&e, "radioButton_arred5")->isChecked());
        QVERIFY(!filho<QCheckBox>(&e, "checkBox_beep")->isChecked());
        QVERIFY(filho<QCheckBox>(&e, "checkBox_justif")->isChecked());
        QVERIFY(filho<QRadioButton>(&e, "radioButton_bdNovo")->isChecked());
        // Tag 26 "100:20" splits at the colon. 100 goes to baseComanda and the comanda line edit,
        // and 20 to qtdeComanda and the comanda spin box.
        QCOMPARE(filho<QSpinBox>(&e, "spinBox_repasse")->value(), 100);
        // Opening the window leaves tag 59 as it was stored.
        QCOMPARE(tag(59), QStringLiteral("0"));
        QCOMPARE(configuracoes().baseComanda, 100);
        QCOMPARE(configuracoes().qtdeComanda, 20);
        QCOMPARE(filho<QLineEdit>(&e, "lineEdit_comanda")->text(), QStringLiteral("100"));
        QCOMPARE(filho<QSpinBox>(&e, "spinBox_comanda")->value(), 20);
        QCOMPARE(filho<QComboBox>(&e, "comboBox_termpadrao")->currentText(), QString::fromUtf8("Balcão"));
    }

    // Street search over either postal edition fills the address labels.
    void procuraDeEndereco_data()
    {
        // base is the value stored in tag 63 before opening, with empty meaning no tag. The
        // "original por bairro" row shows that with no tag the search also finds a street by its
        // district name.
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("busca");
        QTest::addColumn<QString>("rua");
        QTest::addColumn<QString>("bairro");
        // clang-format off
        QTest::newRow("original por rua") << "CEPORG" << "Aug" << "Rua Augusta" << QString::fromUtf8("Consolação");
        QTest::newRow("original por bairro") << "" << "Mariana" << "Rua Domingos de Morais" << "Vila Mariana";
        QTest::newRow("nova") << "CEPNOVO" << "Aug" << "Rua Augusta" << QString::fromUtf8("Consolação");
        // clang-format on
    }
    void procuraDeEndereco()
    {
        QFETCH(QString, base);
        QFETCH(QString, busca);
        QFETCH(QString, rua);
        QFETCH(QString, bairro);
        QVERIFY(BancoTeste::exec("delete from loja"));
        // After the script loads the postal data, loja is emptied again so that no store state is
        // preselected when the window opens.
        QVERIFY(m_banco.carregarScript(BancoTeste::arquivoProjeto("tests/support/dados.sql")));
        QVERIFY(BancoTeste::exec("delete from loja"));
        if (!base.isEmpty())
            gravarTag(63, base);
        RespondeDialogos respostas;
        Estabelecimento e(nullptr);
        // The base's state among the 27, none chosen while the store has none.
        auto *estados = filho<QComboBox>(&e, "comboBox_estados");
        QCOMPARE(estados->count(), 27);
        QCOMPARE(estados->currentIndex(), -1);
        // Each state's item carries its UF as data and its full name as text.
        estados->setCurrentIndex(estados->findData(QStringLiteral("SP")));
        QCOMPARE(estados->currentText(), QString::fromUtf8("São Paulo"));
        // The activated slots are invoked by name because setCurrentIndex does not emit activated;
        // each slot fills the next stage.
        QMetaObject::invokeMethod(&e, "on_comboBox_estados_activated", Q_ARG(QString, estados->currentText()));
        auto *cidades = filho<QComboBox>(&e, "comboBox_cidades");
        // In the test data, the state of São Paulo has two cities.
        QCOMPARE(cidades->count(), 2);
        const int sp = cidades->findText(QString::fromUtf8("São Paulo"));
        QVERIFY(sp >= 0);
        cidades->setCurrentIndex(sp);
        // The street text is set before the city slot runs, because the table is filled when that
        // slot runs.
        filho<QLineEdit>(&e, "lineEdit_procurarua")->setText(busca);
        QMetaObject::invokeMethod(&e, "on_comboBox_cidades_activated", Q_ARG(QString, cidades->currentText()));
        auto *tabela = filho<QTableView>(&e, "tableView");
        QVERIFY(tabela->model());
        QCOMPARE(tabela->model()->rowCount(), 1);
        QCOMPARE(tabela->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Rua"));
        // Activating the only row copies the street, district, city, UF and a CEP beginning with 0
        // into the address fields.
        QMetaObject::invokeMethod(&e, "on_tableView_activated", Q_ARG(QModelIndex, tabela->model()->index(0, 0)));
        QCOMPARE(filho<QLineEdit>(&e, "lineEdit_nomerua")->text(), rua);
        QCOMPARE(filho<QLabel>(&e, "label_bairro")->text(), bairro);
        QCOMPARE(filho<QLabel>(&e, "label_cidade")->text(), QString::fromUtf8("São Paulo"));
        QCOMPARE(filho<QLabel>(&e, "label_estado")->text(), QStringLiteral("SP"));
        QVERIFY(filho<QLabel>(&e, "label_cep")->text().startsWith(QStringLiteral("0")));
    }

    // A new shop has no postal base: it picks its state among the 27 and types its city,
    // and the save keeps both. A city typed before its state is not lost: the save asks
    // for the state and writes nothing until it is chosen.
    void lojaNovaSemBaseDeCep()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::LojaNova));
        // An empty log_localidade means there is no city list, so the city box is editable and
        // typing is the only way in.
        QCOMPARE(BancoTeste::valor("select count(*) from log_localidade").toInt(), 0);
        RespondeDialogos respostas;
        Estabelecimento e(nullptr);
        auto *estados = filho<QComboBox>(&e, "comboBox_estados");
        auto *cidades = filho<QComboBox>(&e, "comboBox_cidades");
        QCOMPARE(estados->count(), 27);
        QCOMPARE(estados->itemText(0), QStringLiteral("Acre"));
        QCOMPARE(estados->currentIndex(), -1);
        QVERIFY(cidades->isEditable());

        QTest::keyClicks(cidades->lineEdit(), QStringLiteral("Santos"));
        filho<QPushButton>(&e, "pushButton_salvar")->click();
        QCOMPARE(respostas.textos(),
                 QStringList{QString::fromUtf8("Escolha o estado (UF) da cidade Santos na lista \"Estado\".")});
        QCOMPARE(BancoTeste::valor("select cidade from loja").toString(), QString());

        estados->setCurrentIndex(estados->findData(QStringLiteral("SP")));
        QCOMPARE(estados->currentText(), QString::fromUtf8("São Paulo"));
        QMetaObject::invokeMethod(&e, "on_comboBox_estados_activated", Q_ARG(QString, estados->currentText()));
        // With no cities in the base, the state slot adds no items but keeps the typed text, and
        // the city and UF labels follow at once.
        QCOMPARE(cidades->count(), 0);
        QCOMPARE(cidades->currentText(), QStringLiteral("Santos"));
        QCOMPARE(filho<QLabel>(&e, "label_cidade")->text(), QStringLiteral("Santos"));
        QCOMPARE(filho<QLabel>(&e, "label_estado")->text(), QStringLiteral("SP"));
        // The place line shows what "Salvar" will store, before it is pressed.
        QCOMPARE(filho<QLabel>(&e, "label_local")->text(), QStringLiteral("Santos - SP"));
        respostas.limpar();
        filho<QPushButton>(&e, "pushButton_salvar")->click();
        QCOMPARE(respostas.titulos(), QStringList{"Editar"});
        QCOMPARE(BancoTeste::valor("select concat(cidade, '/', estado) from loja").toString(),
                 QStringLiteral("Santos/SP"));

        // Opened again, the store's state shows chosen and its city in the box; a new
        // city typed over it is saved with the state shown.
        Estabelecimento outra(nullptr);
        auto *estados2 = filho<QComboBox>(&outra, "comboBox_estados");
        auto *cidades2 = filho<QComboBox>(&outra, "comboBox_cidades");
        QCOMPARE(estados2->currentData().toString(), QStringLiteral("SP"));
        QCOMPARE(cidades2->currentText(), QStringLiteral("Santos"));
        // selectAll lets the typing replace Santos. The á goes as a key event carrying its text,
        // and label_local follows each keystroke.
        cidades2->lineEdit()->selectAll();
        QTest::keyClicks(cidades2->lineEdit(), QStringLiteral("Guaruj"));
        QTest::sendKeyEvent(QTest::Click, cidades2->lineEdit(), Qt::Key_unknown, QString::fromUtf8("á"),
                            Qt::NoModifier);
        QCOMPARE(filho<QLabel>(&outra, "label_local")->text(), QString::fromUtf8("Guarujá - SP"));
        respostas.limpar();
        filho<QPushButton>(&outra, "pushButton_salvar")->click();
        QCOMPARE(respostas.titulos(), QStringList{"Editar"});
        QCOMPARE(BancoTeste::valor("select concat(cidade, '/', estado) from loja").toString(),
                 QString::fromUtf8("Guarujá/SP"));
    }

    void procurarSemCidadeAvisa()
    {
        // With no state or city chosen, the search button only shows the warning.
        RespondeDialogos respostas;
        Estabelecimento e(nullptr);
        filho<QPushButton>(&e, "pushButton_procurar")->click();
        QCOMPARE(respostas.textos().last(), QStringLiteral("Escolha o estado e a cidade antes de procurar a rua."));
    }

    void confeccaoAoAbrir()
    {
        // With the program already in confeccao mode, opening rewrites tag 25 from 1 to 0, selects
        // percent and disables the money option.
        configuracoes().tipoEstabelecimento = 1;
        gravarTag(25, "1");
        Estabelecimento e(nullptr);
        QCOMPARE(tag(25), QStringLiteral("0"));
        QVERIFY(filho<QRadioButton>(&e, "radioButton_perc")->isChecked());
        QVERIFY(!filho<QRadioButton>(&e, "radioButton_real")->isEnabled());
        QVERIFY(filho<QRadioButton>(&e, "radioButton_confeccao")->isChecked());
    }
};

// QTEST_MAIN creates a QApplication, which these widget tests need before any window is built.
QTEST_MAIN(TstEstabelecimento)
#include "tst_estabelecimento.moc"
