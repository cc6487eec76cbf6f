/*
 * Drives the SatConfig window as a user would and checks what it shows and writes. It reaches each
 * child widget by object name, clicks buttons, activates combos and double-clicks rows of the item
 * list. Dialogs are collected and answered by RespondeDialogos, and the tables the window writes
 * are read back from the test database. init creates the database from the final schema, makes the
 * session an administrator on station "caixa1", fixes layout 0.08 and the production environment,
 * and turns the SAT mode off; cleanup destroys the database. Device tests install a SatFalso
 * library before building the window and compare its recorded calls with the replies the window
 * shows.
 */
#include "core/atualizacao.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "core/sessao.h"
#include "core/texto.h"
#include "fiscal/bibliotecasat.h"
#include "fiscal/janelas/satconfig.h"
#include "support/bancoteste.h"
#include "support/respondedialogos.h"
#include "support/satfalso.h"
#include "support/sessaoteste.h"
#include "support/widgets.h"
#include "ui_satconfig.h"

#include <QComboBox>
#include <QLabel>
#include <QLibrary>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPushButton>
#include <QRadioButton>
#include <QSortFilterProxyModel>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QtTest>

// The station's fiscal settings window: its meta-object and form, the station row and
// switch, the device functions against the stand-in libraries, the item classification
// and the payment codes, on the shared fixture (prices 1 to 4: Calabresa, Mussarela,
// Refrigerante Cola, Borda Catupiry).
class TstSatConfig : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    // Reads the text of a QLabel child; label_produto shows the open item's name, or "Produto"
    // once the form is cleared.
    static QString rotulo(QObject *j, const char *nome) { return filho<QLabel>(j, nome)->text(); }

    // The signal a user's choice sends (by name: its text form is what the slots take).
    static void ativado(QComboBox *c)
    {
        // setCurrentIndex does not emit activated, so the QString overload is invoked by name with
        // the current text. The window's on_..._activated(QString) slots therefore run exactly as
        // after a real choice.
        QVERIFY(QMetaObject::invokeMethod(c, "activated", Q_ARG(QString, c->currentText())));
    }
    // Chooses the entry with this code (its data) as the user would.
    static void escolher(SatConfig &j, const char *combo, const QString &codigo)
    {
        auto *c = filho<QComboBox>(&j, combo);
        // Entries are matched by their item data, not their visible text; -1 means no entry
        // carries this code, and the failure message names the code.
        const int i = c->findData(codigo);
        QVERIFY2(i >= 0, qPrintable(codigo));
        c->setCurrentIndex(i);
        ativado(c);
    }
    // Returns the enabled fields among the seven tax fields as their names after the first
    // underscore, space-separated in the fixed order below. For example, with only csosn 102
    // chosen it gives "csosn aliqpercpis aliqvalpis aliqperccofins aliqvalcofins".
    static QString habilitados(SatConfig &j)
    {
        QStringList r;
        // The order of this list is the order of every expected string in camposPorCodigo_data, so
        // both must change together.
        for (const char *n : {"comboBox_icms", "comboBox_csosn", "lineEdit_picms", "lineEdit_aliqpercpis",
                              "lineEdit_aliqvalpis", "lineEdit_aliqperccofins", "lineEdit_aliqvalcofins"})
            if (j.findChild<QWidget *>(QLatin1String(n))->isEnabled())
                r << QString::fromLatin1(n).section('_', 1);
        return r.join(' ');
    }
    // The list row (through the proxy) of a price.
    static QModelIndex linhaDoPreco(SatConfig &j, int idPreco, int coluna = 2)
    {
        auto *t = filho<QTableView>(&j, "tableView");
        auto *proxy = qobject_cast<QSortFilterProxyModel *>(t->model());
        for (int r = 0; r < proxy->rowCount(); ++r)
            if (proxy->index(r, 1).data().toInt() == idPreco)
                return proxy->index(r, coluna);
        // qFatal ends the whole run, not just the test; it is reached when the price is absent
        // from the list, for example after a filter has hidden it. The return below only satisfies
        // the compiler.
        qFatal("preço %d fora da lista", idPreco);
        return {};
    }
    static void abrirItem(SatConfig &j, int idPreco)
    {
        // The view's signal is emitted directly, which runs on_tableView_doubleClicked and loads
        // that price into the form.
        emit filho<QTableView>(&j, "tableView")->doubleClicked(linhaDoPreco(j, idPreco));
    }
    static void selecionar(SatConfig &j, int idPreco, int coluna)
    {
        // Select adds to the current selection rather than replacing it, so repeated calls build
        // up several cells. Several cells of one row show how copy and delete count a row selected
        // more than once.
        filho<QTableView>(&j, "tableView")
            ->selectionModel()
            ->select(linhaDoPreco(j, idPreco, coluna), QItemSelectionModel::Select);
    }
    static QStringList satItens()
    {
        QStringList r;
        // Ordered by price and then by row id, so a price with two rows would show up as two
        // consecutive lines.
        QSqlQuery q("select id_preco, origem, cst_icms, csosn, cst_pis, perc_pis, cst_cofins, perc_cofins, ncm, "
                    "trib_fed, trib_est, trib_mun from sat_item order by id_preco, id_satitem");
        while (q.next()) {
            QStringList c;
            // Twelve values, one per selected column, for example
            // "2|0|-9999|102|1|0.0065|1|0.03|21069090|13.45|18|0.5".
            for (int i = 0; i < 12; ++i)
                c << q.value(i).toString();
            r << c.join('|');
        }
        return r;
    }
    // Takes the first column of the first row as an int; apagarSelecionados also uses it on a
    // group_concat that holds a single id.
    static int contar(const QString &sql) { return BancoTeste::valor(sql).toInt(); }
    // Writes a classification directly, bypassing the window: ICMS CST 0 at 18, CSOSN -9999, PIS
    // and COFINS CST 1 at 0.0065 and 0.03, NCM 21069090. trib_fed, trib_est and trib_mun are not
    // given, so these rows read back 0|0|0 where rows the window saves read 13.45|18|0.5.
    static void classificar(int idPreco)
    {
        QVERIFY(BancoTeste::exec(
            QStringLiteral(
                "insert into sat_item (id_preco, origem, cst_icms, perc_icms, csosn, cst_pis, perc_pis, valiq_pis, cst_cofins, "
                "perc_cofins, valiq_cofins, cean, ncm, cfop, vitem12741) values (%1, 0, 0, 18, -9999, 1, 0.0065, 0, 1, 0.03, "
                "0, '', '21069090', '5102', '')")
                .arg(idPreco)));
    }
    // Writes the station's sat_config row for hostname caixa1, which matches the session station
    // set in init, with regime 3 and the given indicator and active flag.
    static void linhaSat(const QString &indicador, int ativo)
    {
        QVERIFY(BancoTeste::exec(
            QStringLiteral(
                "insert into sat_config (regtribissqn, indratissqn, cnpj_sh, sign_ac, codativacao, ativo, hostname) "
                "values (3, '%1', '11222333000181', 'ASSINATURA', '12345678', %2, 'caixa1')")
                .arg(indicador)
                .arg(ativo)));
    }

private slots:
    void init()
    {
        // an administrator's changes: the services check the role
        alterarSessao([&](Sessao &s) { s.tipo = 1; });
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        // The one NCM row; any item saved with code 21069090 picks up 13.45, 18 and 0.5 as its
        // federal, state and municipal rates.
        QVERIFY(BancoTeste::exec("insert into sat_ncm (codigo, nacionalfederal, estadual, municipal) "
                                 "values ('21069090', '13.45', '18.00', '0.50')"));
        alterarSessao([&](Sessao &s) { s.estacao = QStringLiteral("caixa1"); });
        // Defaults for the layout and environment radios; layoutEAmbiente clears them to see what
        // empty values show.
        configuracoes().ambienteSat = QStringLiteral("PRODUCAO");
        configuracoes().versaoLayoutCfe = QStringLiteral("0.08");
        configuracoes().dirCupons.clear();
        // The mode is reset before each window is built; tests that need another mode set it
        // themselves before constructing SatConfig.
        modoSatDeTeste(0);
        // The global library object can outlive a test, so its file name is emptied to stop a
        // library loaded earlier from being used here.
        if (g_bibliotecaSat)
            g_bibliotecaSat->setFileName(QString());
    }
    void cleanup() { m_banco.destruir(); }

    // --- The window's contract -------------------------------------------------------

    void quarentaECincoSlotsEmOrdem()
    {
        // Starting at methodOffset skips the inherited QDialog members, so the loop sees only what
        // SatConfig declares, in declaration order.
        const QMetaObject &mo = SatConfig::staticMetaObject;
        QStringList metodos;
        for (int i = mo.methodOffset(); i < mo.methodCount(); ++i) {
            const QMetaMethod m = mo.method(i);
            // Every declared method must be a private slot, and each entry records the return type
            // and normalized signature.
            QCOMPARE(m.methodType(), QMetaMethod::Slot);
            QCOMPARE(m.access(), QMetaMethod::Private);
            metodos << QString::fromLatin1(m.typeName()) + ' ' + QString::fromLatin1(m.methodSignature());
        }
        const QStringList esperados{"bool LerIBPT(QSqlQueryModel*)",
                                    "bool ApagaIBPT()",
                                    "bool LerArquivos(int,int,QSqlQueryModel*)",
                                    "bool GravaIBPT(int,int,QStandardItemModel*)",
                                    "void on_comboBox_icms_activated(QString)",
                                    "void on_comboBox_csosn_activated(QString)",
                                    "void on_comboBox_piscst_activated(QString)",
                                    "void on_comboBox_cstcofins_activated(QString)",
                                    "void on_tableView_doubleClicked(QModelIndex)",
                                    "void on_pushButton_gravar_clicked()",
                                    "void AnaliseCombo()",
                                    "void LimparTela()",
                                    "void on_comboBox_filtrartipo_activated(QString)",
                                    "void on_pushButton_copiar_clicked()",
                                    "void on_pushButton_apagar_clicked()",
                                    "void on_pushButton_clicked()",
                                    "void on_pushButton_cred_clicked()",
                                    "void on_pushButton_gravarsat_clicked()",
                                    "void on_pushButton_consultarstatus_clicked()",
                                    "void on_pushButton_consultarsat_clicked()",
                                    "void AtualizarTela()",
                                    "void AtualizarModoPagto()",
                                    "void AtualizarCartoes()",
                                    "void on_pushButton_ibpt_clicked()",
                                    "void on_pushButton_csv_clicked()",
                                    "void on_pushButton_importar_clicked()",
                                    "void on_pushButton_findcupomdir_clicked()",
                                    "bool TestaPermissaoEscritaFolder(QString)",
                                    "void on_pushButton_gravardir_clicked()",
                                    "void on_pushButton_sendfindcupomdir_clicked()",
                                    "void EnvioGravarDir()",
                                    "void on_calendarWidget_datacupons_clicked(QDate)",
                                    "void on_pushButton_copiarcupons_clicked()",
                                    "void on_radioButton_nao_clicked()",
                                    "void on_radioButton_sim_clicked()",
                                    "void SatLigado(int)",
                                    "void on_pushButton_checaritens_clicked()",
                                    "void on_pushButton_2_clicked()",
                                    "void on_pushButton_filtrar_clicked()",
                                    "void on_pushButton_3_clicked()",
                                    "void on_radioButton_007_clicked()",
                                    "void on_radioButton_008_clicked()",
                                    "void on_radioButton_producao_clicked()",
                                    "void on_radioButton_desenvolvimento_clicked()",
                                    "void on_pushButton_log_clicked()"};
        QCOMPARE(metodos, esperados);
        // Exactly 45 slots, and no properties or enumerators of its own beyond those inherited.
        QCOMPARE(mo.methodCount() - mo.methodOffset(), 45);
        QCOMPARE(mo.propertyCount(), mo.propertyOffset());
        QCOMPARE(mo.enumeratorCount(), mo.enumeratorOffset());
        // A slot with a result hands it to whoever invokes it by name.
        SatConfig j(nullptr);
        bool gravou = false;
        // Q_RETURN_ARG carries the slot's bool back through the meta-object call.
        QVERIFY(QMetaObject::invokeMethod(&j, "TestaPermissaoEscritaFolder", Q_RETURN_ARG(bool, gravou),
                                          Q_ARG(QString, QDir::currentPath())));
        QVERIFY(gravou);
        // The file is written as testeescrita.txt relative to the current directory, which here is
        // the folder being tested.
        QVERIFY(QFile::exists("testeescrita.txt"));
        // The call itself still succeeds for a missing folder; only the returned bool is false.
        QVERIFY(QMetaObject::invokeMethod(&j, "TestaPermissaoEscritaFolder", Q_RETURN_ARG(bool, gravou),
                                          Q_ARG(QString, QStringLiteral("/nao/existe"))));
        QVERIFY(!gravou);
        // qt_metacast given the class's own name returns the object itself.
        QCOMPARE(j.qt_metacast("SatConfig"), static_cast<void *>(&j));
    }

    // pushButton, pushButton_2 and pushButton_3 reach only their own slot.
    void botoesDeNomeParecidoChegamSoAoSeu()
    {
        // One payment mode exists but none is selected in the list, so pushButton answers with the
        // selection message.
        QVERIFY(BancoTeste::exec("insert into modo_pag (id_modopag, modo_pagamento, mask) values (1, 'DINHEIRO', 1)"));
        SatConfig j(nullptr);
        // Created after the window; it records each dialog's title and text and presses the button
        // named by responder. QTRY_COMPARE waits because the dialogs arrive through the event
        // loop.
        RespondeDialogos r;
        clicar(&j, "pushButton");
        QTRY_COMPARE(r.textos(), QStringList{"Favor Selecionar um modo de pagamento!"});
        r.limpar();
        // "x@" is refused by pushButton_2's check, which proves the click reached that slot and no
        // other.
        filho<QLineEdit>(&j, "lineEdit_email")->setText("x@");
        clicar(&j, "pushButton_2");
        QTRY_COMPARE(r.textos(), QStringList{QString::fromUtf8("Email inválido!")});
        r.limpar();
        // Declining stops pushButton_3 after its question, so only that one text is seen.
        r.responder(QString::fromUtf8("Não"));
        clicar(&j, "pushButton_3");
        QTRY_COMPARE(r.textos(), QStringList{"Confirma atualizar?"});
    }

    void formularioComoMontado()
    {
        // The form is set up on a plain QDialog, without SatConfig's constructor, so these are the
        // .ui defaults before the window fills anything.
        QDialog d;
        Ui::SatConfig ui;
        ui.setupUi(&d);
        QCOMPARE(d.objectName(), QStringLiteral("SatConfig"));
        QCOMPARE(d.windowTitle(), QStringLiteral("Configurar SAT"));
        QCOMPARE(d.size(), QSize(1061, 513));
        // The form opens on tab_3, "Modo de Pagamento"; estacaoSemLinhaAteLigar shows the window
        // moving it to tab 0.
        QCOMPARE(ui.tabWidget->currentIndex(), 4);
        QStringList abas;
        for (int i = 0; i < ui.tabWidget->count(); ++i)
            abas << ui.tabWidget->widget(i)->objectName() + ':' + ui.tabWidget->tabText(i);
        QCOMPARE(abas,
                 (QStringList{"tab_4:Teste SAT", "tab_6:Envio de Cupons Fiscais", "tab:SAT", "tab_2:Itens",
                              "tab_3:Modo de Pagamento", "tab_5:IBPT"}));
        // Every combo starts empty: all entries come from the window at run time.
        for (QComboBox *c : d.findChildren<QComboBox *>())
            QVERIFY2(c->count() == 0, qPrintable(c->objectName()));
        for (QRadioButton *b : d.findChildren<QRadioButton *>())
            QVERIFY2(!b->isChecked(), qPrintable(b->objectName()));
        QCOMPARE(ui.pushButton_3->text(), QStringLiteral("Atualizar\nSoftware SAT"));
        QCOMPARE(ui.progressBar_import->value(), 0);
        for (QLineEdit *e : {ui.lineEdit_cupomdir, ui.lineEdit_cnpjswhouse, ui.lineEdit_codativacao})
            QVERIFY(!e->isClearButtonEnabled());
        QVERIFY(ui.lineEdit_email->isClearButtonEnabled());
        QVERIFY(ui.lineEdit_smtpSenha->echoMode() == QLineEdit::Password);
        // Each pair of choices is exclusive within its own box only.
        ui.radioButton_sim->setChecked(true);
        ui.radioButton_producao->setChecked(true);
        ui.radioButton_007->setChecked(true);
        QVERIFY(ui.radioButton_sim->isChecked() && ui.radioButton_producao->isChecked()
                && ui.radioButton_007->isChecked());
    }

    // --- Station row and switch ------------------------------------------------------

    void estacaoSemLinhaAteLigar()
    {
        // The mode is set on before the window opens; with no sat_config row the constructor sets
        // it back to 0.
        modoSatDeTeste(2);
        SatConfig j(nullptr);
        RespondeDialogos r;
        QCOMPARE(sessao().modoSat, 0);
        QVERIFY(filho<QRadioButton>(&j, "radioButton_nao")->isChecked());
        QCOMPARE(filho<QLineEdit>(&j, "lineEdit_cnpjswhouse")->text(), QString());
        QCOMPARE(filho<QComboBox>(&j, "comboBox_descontoissqn")->currentIndex(), 0);
        QCOMPARE(filho<QComboBox>(&j, "comboBox_regespissqn")->currentIndex(), 0);
        QCOMPARE(filho<QTabWidget>(&j, "tabWidget")->currentIndex(), 0);
        // dirCupons was cleared in init, so the label reports the folder as undefined and the
        // folder field is disabled.
        QCOMPARE(rotulo(&j, "label_dircupom"), QString::fromUtf8("diretorio para gravação de cupons indefinido!!!!"));
        QVERIFY(!filho<QLineEdit>(&j, "lineEdit_cupomdir")->isEnabled());

        // With no row to switch on, the click warns and the window re-checks radioButton_nao.
        filho<QRadioButton>(&j, "radioButton_sim")->click();
        QTRY_COMPARE(r.textos(), QStringList{QString::fromUtf8("Configuração de SAT não encontrada!")});
        QVERIFY(filho<QRadioButton>(&j, "radioButton_nao")->isChecked());
        QCOMPARE(sessao().modoSat, 0);

        r.limpar();
        auto *desconto = filho<QComboBox>(&j, "comboBox_descontoissqn");
        desconto->setCurrentIndex(desconto->findData("S"));
        auto *regime = filho<QComboBox>(&j, "comboBox_regespissqn");
        regime->setCurrentIndex(regime->findData(3));
        // The CNPJ and signature are typed with surrounding spaces and a newline; the stored row
        // shows them trimmed.
        filho<QLineEdit>(&j, "lineEdit_cnpjswhouse")->setText(" 11222333000181 ");
        filho<QLineEdit>(&j, "lineEdit_codativacao")->setText("12345678");
        filho<QTextEdit>(&j, "textEdit_signac")->setPlainText("  ASSINATURA\n");
        clicar(&j, "pushButton_gravarsat");
        QTRY_COMPARE(r.titulos(), QStringList{QString::fromUtf8("Cardápio")});
        QCOMPARE(r.textos(), QStringList{"Itens gravados com sucesso!"});
        // ativo is 0 because the switch is still off; the row takes the station name from the
        // session.
        QCOMPARE(BancoTeste::valor("select concat_ws('|', regtribissqn, indratissqn, cnpj_sh, sign_ac, codativacao, "
                                   "ativo, hostname) from sat_config")
                     .toString(),
                 QStringLiteral("3|S|11222333000181|ASSINATURA|12345678|0|caixa1"));

        // The row is kept: a second save updates it.
        clicar(&j, "pushButton_gravarsat");
        // The second save shows its own message, and the table still has one row, so the row is
        // updated, not duplicated.
        QTRY_COMPARE(r.quantidade(), 2);
        QCOMPARE(contar("select count(*) from sat_config"), 1);

        SatFalso sat;
        QVERIFY(SatFalso::instalar(SatFalso::Padrao));
        r.limpar();
        // With a library installed, switching on sets ativo 1, mode 2 for the Padrao library, and
        // points the global library at libsat.so. Switching off reverses both without any dialog.
        filho<QRadioButton>(&j, "radioButton_sim")->click();
        QCOMPARE(contar("select ativo from sat_config"), 1);
        QCOMPARE(sessao().modoSat, 2);
        QCOMPARE(QFileInfo(g_bibliotecaSat->fileName()).fileName(), QStringLiteral("libsat.so"));
        filho<QRadioButton>(&j, "radioButton_nao")->click();
        QCOMPARE(contar("select ativo from sat_config"), 0);
        QCOMPARE(sessao().modoSat, 0);
        QCOMPARE(r.quantidade(), 0);
    }

    void linhaGravadaAoAbrir_data()
    {
        QTest::addColumn<QString>("indicador");
        QTest::addColumn<int>("indiceDesconto");
        // Indicator to combo index: "S" gives 1, "N" gives 2, an empty text gives 0, and an
        // unknown "X" leaves no entry selected (-1).
        QTest::newRow("S") << "S" << 1;
        QTest::newRow("N") << "N" << 2;
        QTest::newRow("vazio") << "" << 0;
        QTest::newRow("desconhecido") << "X" << -1;
    }
    void linhaGravadaAoAbrir()
    {
        QFETCH(QString, indicador);
        QFETCH(int, indiceDesconto);
        // The row is active and a Daruma library is installed before the window opens, so the
        // constructor finds the switch on and sets mode 1.
        linhaSat(indicador, 1);
        SatFalso sat;
        QVERIFY(SatFalso::instalar(SatFalso::Daruma));
        SatConfig j(nullptr);
        // A station switched on loads its library again.
        QCOMPARE(sessao().modoSat, 1);
        QVERIFY(filho<QRadioButton>(&j, "radioButton_sim")->isChecked());
        QCOMPARE(filho<QComboBox>(&j, "comboBox_descontoissqn")->currentIndex(), indiceDesconto);
        QCOMPARE(filho<QComboBox>(&j, "comboBox_regespissqn")->currentText(),
                 QStringLiteral("Sociedade de Profissinais"));
        QCOMPARE(filho<QLineEdit>(&j, "lineEdit_cnpjswhouse")->text(), QStringLiteral("11222333000181"));
        QCOMPARE(filho<QLineEdit>(&j, "lineEdit_codativacao")->text(), QStringLiteral("12345678"));
        QCOMPARE(filho<QTextEdit>(&j, "textEdit_signac")->toPlainText(), QStringLiteral("ASSINATURA"));
    }

    void gravacaoQueFalhaEAvisada()
    {
        linhaSat("N", 0);
        SatConfig j(nullptr);
        // The table is dropped after the window has loaded, so only the writes fail. Saving and
        // switching on both show the same error, and the switch and mode stay off.
        QVERIFY(BancoTeste::exec("drop table sat_config"));
        RespondeDialogos r;
        clicar(&j, "pushButton_gravarsat");
        QTRY_COMPARE(r.textos(), QStringList{QString::fromUtf8("Erro na gravação de dados!")});
        r.limpar();
        filho<QRadioButton>(&j, "radioButton_sim")->click();
        QTRY_COMPARE(r.textos(), QStringList{QString::fromUtf8("Erro na gravação de dados!")});
        QVERIFY(filho<QRadioButton>(&j, "radioButton_nao")->isChecked());
        QCOMPARE(sessao().modoSat, 0);
    }

    void layoutEAmbiente()
    {
        // With both settings empty, neither layout radio is checked and the environment shows
        // development.
        configuracoes().versaoLayoutCfe.clear();
        configuracoes().ambienteSat.clear();
        SatConfig j(nullptr);
        QVERIFY(!filho<QRadioButton>(&j, "radioButton_007")->isChecked());
        QVERIFY(!filho<QRadioButton>(&j, "radioButton_008")->isChecked());
        QVERIFY(filho<QRadioButton>(&j, "radioButton_desenvolvimento")->isChecked());

        // Each radio click updates the in-memory settings and the config table at once: tag 43
        // holds the layout and tag 44 the environment.
        filho<QRadioButton>(&j, "radioButton_007")->click();
        filho<QRadioButton>(&j, "radioButton_producao")->click();
        QCOMPARE(configuracoes().versaoLayoutCfe, QStringLiteral("0.07"));
        QCOMPARE(configuracoes().ambienteSat, QStringLiteral("PRODUCAO"));
        QCOMPARE(BancoTeste::valor("select valor from config where tag=43").toString(), QStringLiteral("0.07"));
        QCOMPARE(BancoTeste::valor("select valor from config where tag=44").toString(), QStringLiteral("PRODUCAO"));
        filho<QRadioButton>(&j, "radioButton_008")->click();
        filho<QRadioButton>(&j, "radioButton_desenvolvimento")->click();
        QCOMPARE(BancoTeste::valor("select valor from config where tag=43").toString(), QStringLiteral("0.08"));
        QCOMPARE(configuracoes().ambienteSat, QStringLiteral("DESENVOLVIMENTO"));
        // The switch stays where it was.
        QVERIFY(filho<QRadioButton>(&j, "radioButton_nao")->isChecked());
        QCOMPARE(contar("select count(*) from sat_config"), 0);
    }

    // --- Device functions --------------------------------------------------------------

    void funcoesDoAparelho_data()
    {
        // -1 means no library is installed and the station row stays inactive, so the window
        // answers without calling the device.
        QTest::addColumn<int>("biblioteca"); // -1 none
        QTest::addColumn<QString>("ambiente");
        QTest::addColumn<QString>("botao");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("chamada"); // function and its code argument
        // In an expected text, <s> stands for the first argument the call recorded, which the
        // reply repeats at its start.
        const QString semSat = QString::fromUtf8("SAT não Ativado nesta máquina");
        const QString status = QStringLiteral("Consultar Status Operacional SAT");
        // clang-format off
        QTest::newRow("status sem sat") << -1 << "PRODUCAO" << "pushButton_consultarstatus" << status << semSat
                                        << QStringList();
        QTest::newRow("consulta sem sat") << -1 << "PRODUCAO" << "pushButton_consultarsat" << "Consultar SAT" << semSat
                                          << QStringList();
        // The status call's last argument is the activation code: the row's 12345678 in
        // production, and a different fixed code in development.
        QTest::newRow("status padrao, producao")
            << int(SatFalso::Padrao) << "PRODUCAO" << "pushButton_consultarstatus" << status
            << "<s>|10000|Resposta com Sucesso|||" << QStringList{"ConsultarStatusOperacional", "12345678"};
        QTest::newRow("status padrao, desenvolvimento")
            << int(SatFalso::Padrao) << "DESENVOLVIMENTO" << "pushButton_consultarstatus" << status
            << "<s>|10000|Resposta com Sucesso|||" << QStringList{"ConsultarStatusOperacional", "90817263"};
        QTest::newRow("consulta padrao") << int(SatFalso::Padrao) << "PRODUCAO" << "pushButton_consultarsat"
                                         << "Consultar SAT" << "<s>|08000|Resposta com Sucesso|||"
                                         << QStringList{"ConsultarSAT"};
        QTest::newRow("status daruma") << int(SatFalso::Daruma) << "PRODUCAO" << "pushButton_consultarstatus" << status
                                       << "SAT em operacao" << QStringList{"rConsultarStatusEspecifico_SAT_Daruma", "5"};
        QTest::newRow("consulta daruma") << int(SatFalso::Daruma) << "PRODUCAO" << "pushButton_consultarsat"
                                         << "Consultar SAT" << "SAT OK!" << QStringList{"rVerificarComunicacao_SAT_Daruma"};
        // clang-format on
    }
    void funcoesDoAparelho()
    {
        QFETCH(int, biblioteca);
        QFETCH(QString, ambiente);
        QFETCH(QString, botao);
        QFETCH(QString, titulo);
        QFETCH(QString, texto);
        QFETCH(QStringList, chamada);
        // The station row is active only when a library is installed.
        linhaSat("N", biblioteca >= 0 ? 1 : 0);
        configuracoes().ambienteSat = ambiente;
        SatFalso sat;
        if (biblioteca >= 0)
            QVERIFY(SatFalso::instalar(SatFalso::Biblioteca(biblioteca)));
        SatConfig j(nullptr);
        // The record is cleared after construction, so any call made while the window opens is not
        // counted; each click must make at most one call.
        sat.limparRegistro();
        RespondeDialogos r;
        clicar(&j, qPrintable(botao));
        QTRY_COMPARE(r.quantidade(), 1);
        QCOMPARE(r.titulos(), QStringList{titulo});
        const QList<QStringList> chamadas = sat.chamadas();
        QCOMPARE(chamadas.size(), chamada.isEmpty() ? 0 : 1);
        if (!chamada.isEmpty()) {
            QCOMPARE(chamadas.first().value(0), chamada.value(0));
            if (chamada.size() > 1)
                QCOMPARE(chamadas.first().last(), chamada.value(1));
            // <s> is replaced with the recorded first argument before the reply text is compared.
            texto.replace("<s>", chamadas.first().value(1));
        }
        QCOMPARE(r.textos(), QStringList{texto});
    }

    void darumaQueNaoResponde()
    {
        linhaSat("N", 1);
        SatFalso sat;
        QVERIFY(SatFalso::instalar(SatFalso::Daruma));
        // Both Daruma functions return -6 and STATUS returns an empty text. saidaLonga makes the
        // output fill its buffer, and the status button then shows two dialogs: the raw output
        // first, then the message for -6.
        sat.responder("rConsultarStatusEspecifico_SAT_Daruma", -6);
        sat.responder("rVerificarComunicacao_SAT_Daruma", -6);
        sat.responder("STATUS", "");
        sat.saidaLonga(true);
        SatConfig j(nullptr);
        RespondeDialogos r;
        clicar(&j, "pushButton_consultarstatus");
        QTRY_COMPARE(r.quantidade(), 2);
        // A buffer filled to its end still reads as a text of its size.
        QCOMPARE(r.textos().first().size(), 700);
        QCOMPARE(r.titulos().last(), QStringLiteral("Consultar Status Operacional SAT"));
        QCOMPARE(r.textos().last(), textoRetornoDaruma(-6));
        r.limpar();
        clicar(&j, "pushButton_consultarsat");
        // The communication check shows only the message for -6, with no output dialog.
        QTRY_COMPARE(r.textos(), QStringList{textoRetornoDaruma(-6)});
    }

    void atualizarSoftware()
    {
        linhaSat("N", 1);
        SatFalso sat;
        QVERIFY(SatFalso::instalar(SatFalso::Padrao));
        SatConfig j(nullptr);
        sat.limparRegistro();
        RespondeDialogos r;
        // Declining the question makes no call at all.
        r.responder(QString::fromUtf8("Não"));
        clicar(&j, "pushButton_3");
        QTRY_COMPARE(r.quantidade(), 1);
        QCOMPARE(r.titulos(), QStringList{QString::fromUtf8("Atualizar Software Básico SAT?")});
        QCOMPARE(sat.nomes(), QStringList());
        // The standard library is called whatever the mode.
        modoSatDeTeste(0);
        r.limpar();
        r.responder("Sim");
        clicar(&j, "pushButton_3");
        QTRY_COMPARE(r.quantidade(), 2);
        QCOMPARE(sat.nomes(), QStringList{"AtualizarSoftwareSAT"});
        QCOMPARE(r.titulos().last(), QStringLiteral("Atualizar Software SAT"));
        // The reply starts with the first argument of the recorded call, followed by the fields
        // SatFalso returns.
        QCOMPARE(r.textos().last(), sat.chamadas().first().value(1) + "|14000|Software Atualizado com Sucesso|||");
    }

    void extrairLog_data()
    {
        QTest::addColumn<QString>("resposta");
        QTest::addColumn<QString>("mostrado");
        // The log is base64-encoded as the sixth field of the reply. It holds UTF-8 text, a zero
        // byte and then more bytes; the window must show only the text before the zero, decoded as
        // UTF-8.
        const QByteArray log = QByteArray("20250105 12:00 ligado\n20250105 12:01 venda ção") + '\0' + "lixo";
        // clang-format off
        QTest::newRow("log ate o zero") << "<s>|15000|Transferência completa|||" + QString::fromLatin1(log.toBase64())
                                        << QString::fromUtf8("20250105 12:00 ligado\n20250105 12:01 venda ção");
        // A reply with too few fields to carry a log is shown exactly as received.
        QTest::newRow("tres campos") << "<s>|15001|Erro" << "<s>|15001|Erro";
        QTest::newRow("sem biblioteca") << "" << "Biblioteca SAT não encontrada";
        // clang-format on
    }
    void extrairLog()
    {
        QFETCH(QString, resposta);
        QFETCH(QString, mostrado);
        SatFalso sat;
        if (!resposta.isEmpty()) {
            QVERIFY(SatFalso::instalar(SatFalso::Padrao));
            // The library is located here and the mode is then set to 0, so the log button works
            // from the loaded library whatever the mode.
            QVERIFY(procurarBibliotecaSat());
            sat.responder("ExtrairLogs", resposta);
        }
        modoSatDeTeste(0);
        SatConfig j(nullptr);
        // The old text must be replaced, not appended to.
        filho<QTextEdit>(&j, "textEdit_log")->setPlainText("anterior");
        clicar(&j, "pushButton_log");
        if (!resposta.isEmpty())
            mostrado.replace("<s>", sat.chamadas("ExtrairLogs").first().value(1));
        QCOMPARE(filho<QTextEdit>(&j, "textEdit_log")->toPlainText(), mostrado);
    }

    // --- Item classification -----------------------------------------------------------

    void camposPorCodigo_data()
    {
        // Each entry is "combo=code", where combo is the name after comboBox_, applied in order;
        // the second column lists the fields left enabled, in habilitados order.
        QTest::addColumn<QStringList>("escolhas"); // combo=code, applied in order
        QTest::addColumn<QString>("habilitados");
        const QString todos = "icms csosn picms aliqpercpis aliqvalpis aliqperccofins aliqvalcofins";
        QTest::newRow("nada escolhido") << QStringList{"piscst=-9999"} << todos;
        // CSOSN 102 disables ICMS and its rate, while 900 keeps the rate; choosing -9999 again
        // re-enables everything.
        QTest::newRow("csosn 102") << QStringList{"csosn=102"}
                                   << "csosn aliqpercpis aliqvalpis aliqperccofins aliqvalcofins";
        QTest::newRow("csosn 900") << QStringList{"csosn=900"}
                                   << "csosn picms aliqpercpis aliqvalpis aliqperccofins aliqvalcofins";
        QTest::newRow("csosn e de volta") << QStringList{"csosn=500", "csosn=-9999"} << todos;
        // ICMS 00 disables CSOSN but keeps the rate; 60 disables the rate as well.
        QTest::newRow("icms 00") << QStringList{"icms=00"}
                                 << "icms picms aliqpercpis aliqvalpis aliqperccofins aliqvalcofins";
        QTest::newRow("icms 60") << QStringList{"icms=60"}
                                 << "icms aliqpercpis aliqvalpis aliqperccofins aliqvalcofins";
        // PIS 03 disables the rate and keeps the amount, 01 the reverse, 07 both, and 99 leaves
        // both enabled. COFINS 05, 49 and 9999 follow the same pattern.
        QTest::newRow("pis 3") << QStringList{"piscst=03"}
                               << "icms csosn picms aliqvalpis aliqperccofins aliqvalcofins";
        QTest::newRow("pis 1") << QStringList{"piscst=01"}
                               << "icms csosn picms aliqpercpis aliqperccofins aliqvalcofins";
        QTest::newRow("pis 7") << QStringList{"piscst=07"} << "icms csosn picms aliqperccofins aliqvalcofins";
        QTest::newRow("pis 99") << QStringList{"piscst=99"} << todos;
        QTest::newRow("cofins 5") << QStringList{"cstcofins=05"}
                                  << "icms csosn picms aliqpercpis aliqvalpis aliqperccofins";
        QTest::newRow("cofins 49") << QStringList{"cstcofins=49"} << "icms csosn picms aliqpercpis aliqvalpis";
        QTest::newRow("cofins 9999") << QStringList{"cstcofins=9999"} << todos;
    }
    void camposPorCodigo()
    {
        QFETCH(QStringList, escolhas);
        QFETCH(QString, habilitados);
        SatConfig j(nullptr);
        for (const QString &e : escolhas)
            escolher(j, qPrintable("comboBox_" + e.section('=', 0, 0)), e.section('=', 1));
        // this-> is needed because the local QString habilitados hides the static helper of the
        // same name.
        QCOMPARE(this->habilitados(j), habilitados);
    }

    void verificacoesDaGravacaoEmOrdem()
    {
        SatConfig j(nullptr);
        RespondeDialogos r;
        clicar(&j, "pushButton_gravar");
        // With nothing chosen and no item open, all five checks report in this order, and the item
        // check comes last.
        QTRY_COMPARE(r.quantidade(), 5);
        QCOMPARE(r.titulos(), (QStringList{"ICMS", "ICMS", "PIS", "COFINS", "Item"}));
        QCOMPARE(r.textos(),
                 (QStringList{QString::fromUtf8("Favor escolher modo Tributação ICMS"),
                              "Favor escolher origem da Mercadoria", "Favor preencher PIS", "Favor preencher COFINS",
                              "Favor selecionar um item para preenchimento!"}));
        // With an item open the failed checks stop the save.
        r.limpar();
        abrirItem(j, 2);
        // CSOSN 102 satisfies the ICMS checks and PIS 07 the PIS check, leaving only the origin
        // and COFINS messages. Nothing is written.
        escolher(j, "comboBox_csosn", "102");
        escolher(j, "comboBox_piscst", "07");
        clicar(&j, "pushButton_gravar");
        QTRY_COMPARE(r.quantidade(), 2);
        QCOMPARE(r.textos(), (QStringList{"Favor escolher origem da Mercadoria", "Favor preencher COFINS"}));
        QCOMPARE(satItens(), QStringList());
    }

    void classificarUmItem()
    {
        SatConfig j(nullptr);
        RespondeDialogos r;
        abrirItem(j, 2);
        QCOMPARE(rotulo(&j, "label_produto"), QStringLiteral("Mussarela"));
        QCOMPARE(filho<QLineEdit>(&j, "lineEdit_ncm")->text(), QString());
        escolher(j, "comboBox_csosn", "102");
        escolher(j, "comboBox_origem", "0");
        escolher(j, "comboBox_piscst", "01");
        escolher(j, "comboBox_cstcofins", "01");
        filho<QLineEdit>(&j, "lineEdit_ncm")->setText(" 21069090 ");
        // The comma decimal "0,0065" is accepted and stored as 0.0065; the NCM is stored trimmed.
        filho<QLineEdit>(&j, "lineEdit_aliqpercpis")->setText("0,0065");
        filho<QLineEdit>(&j, "lineEdit_aliqperccofins")->setText("0.03");
        clicar(&j, "pushButton_gravar");
        QTRY_COMPARE(r.quantidade(), 1);
        QCOMPARE(r.textos(), QStringList{QString::fromUtf8("Classificação fiscal de Mussarela gravada!")});
        // cst_icms is -9999 because only the CSOSN was chosen, and the last three values come from
        // the sat_ncm row for 21069090.
        QCOMPARE(satItens(), QStringList{"2|0|-9999|102|1|0.0065|1|0.03|21069090|13.45|18|0.5"});
        // After a successful save the form is cleared.
        QCOMPARE(rotulo(&j, "label_produto"), QStringLiteral("Produto"));

        // Opened again: the form shows what was stored; a second save updates that row.
        abrirItem(j, 2);
        // The stored rate comes back with a dot, and the combos are restored by their data. The
        // ICMS combo stays at its first entry, and the enabled fields follow codes 102, 01 and 01
        // together.
        QCOMPARE(filho<QLineEdit>(&j, "lineEdit_aliqpercpis")->text(), QStringLiteral("0.0065"));
        QCOMPARE(filho<QComboBox>(&j, "comboBox_csosn")->currentData().toString(), QStringLiteral("102"));
        QCOMPARE(filho<QComboBox>(&j, "comboBox_origem")->currentData().toString(), QStringLiteral("0"));
        QCOMPARE(filho<QComboBox>(&j, "comboBox_icms")->currentIndex(), 0);
        QCOMPARE(this->habilitados(j), QStringLiteral("csosn aliqpercpis aliqperccofins"));
        escolher(j, "comboBox_piscst", "07");
        clicar(&j, "pushButton_gravar");
        QTRY_COMPARE(r.quantidade(), 2);
        // Still one line for price 2, now with PIS code 7, so the existing row was updated.
        QCOMPARE(satItens(), QStringList{"2|0|-9999|102|7|0.0065|1|0.03|21069090|13.45|18|0.5"});
    }

    void numeroInvalidoNaoGrava()
    {
        SatConfig j(nullptr);
        RespondeDialogos r;
        abrirItem(j, 1);
        escolher(j, "comboBox_icms", "00");
        escolher(j, "comboBox_origem", "2");
        escolher(j, "comboBox_piscst", "99");
        escolher(j, "comboBox_cstcofins", "99");
        filho<QLineEdit>(&j, "lineEdit_picms")->setText("18");
        // The last character is a letter O, not a zero. The message quotes the field's label and
        // the text as typed.
        filho<QLineEdit>(&j, "lineEdit_aliqvalcofins")->setText("0,1O");
        clicar(&j, "pushButton_gravar");
        QTRY_COMPARE(r.quantidade(), 1);
        QCOMPARE(r.textos(), QStringList{QString::fromUtf8("Valor inválido em \"Valor da COFINS (R$)\": 0,1O")});
        QCOMPARE(satItens(), QStringList());
        // The form is kept for the correction.
        QCOMPARE(rotulo(&j, "label_produto"), QStringLiteral("Calabresa"));
    }

    // The NCM is kept as its eight digits, so that it finds its row of the tax table; any
    // other text is refused before anything is written.
    void ncmGravadoComOitoDigitos_data()
    {
        QTest::addColumn<QString>("digitado");
        // An empty expected value means the input is refused with the NCM dialog.
        QTest::addColumn<QString>("gravado"); // empty: refused
        // clang-format off
        QTest::newRow("com pontos") << "2106.90.90" << "21069090";
        QTest::newRow("espacos e traco") << " 2106 90-90 " << "21069090";
        QTest::newRow("so digitos") << "21069090" << "21069090";
        QTest::newRow("vazio") << "" << "";
        QTest::newRow("seis digitos") << "2106.90" << "";
        QTest::newRow("nove digitos") << "210690901" << "";
        QTest::newRow("letra") << "2106.9O.90" << "";
        QTest::newRow("barra") << "2106/90/90" << "";
        // clang-format on
    }
    void ncmGravadoComOitoDigitos()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, gravado);
        SatConfig j(nullptr);
        RespondeDialogos r;
        abrirItem(j, 2);
        escolher(j, "comboBox_csosn", "102");
        escolher(j, "comboBox_origem", "0");
        // PIS and COFINS 07 disable their rate fields, so both rates are stored as 0 whatever is
        // typed.
        escolher(j, "comboBox_piscst", "07");
        escolher(j, "comboBox_cstcofins", "07");
        filho<QLineEdit>(&j, "lineEdit_ncm")->setText(digitado);
        clicar(&j, "pushButton_gravar");
        QTRY_COMPARE(r.quantidade(), 1);
        if (gravado.isEmpty()) {
            QCOMPARE(r.titulos(), QStringList{"NCM"});
            QCOMPARE(r.textos(),
                     QStringList{QString::fromUtf8("NCM inválido: \"%1\".\nO NCM tem 8 dígitos, como "
                                                   "19059090 ou 1905.90.90.")
                                     .arg(digitado.trimmed())});
            QCOMPARE(satItens(), QStringList());
            QCOMPARE(rotulo(&j, "label_produto"), QStringLiteral("Mussarela"));
        } else {
            // The approximate rates of the code are found.
            QCOMPARE(satItens(), QStringList{"2|0|-9999|102|7|0|7|0|" + gravado + "|13.45|18|0.5"});
        }
    }

    // Codes 99 and 9999 take a rate or an amount per unit; with both the coupon could not
    // say which.
    void aliquotaEValorPorUnidadeJuntosRecusados_data()
    {
        // Each value is "code,rate,amount", split on commas below.
        QTest::addColumn<QString>("pis"); // code, rate, amount
        QTest::addColumn<QString>("cofins");
        QTest::addColumn<QString>("recusa"); // title of the refusal; empty: saved
        // clang-format off
        QTest::newRow("PIS 99 com os dois") << "99,0.65,0.02" << "99,3,0" << "PIS";
        QTest::newRow("COFINS 9999 com os dois") << "99,0.65,0" << "9999,3,0.1" << "COFINS";
        QTest::newRow("99 so aliquota, 9999 so valor") << "99,0.65,0" << "9999,0,0.1" << "";
        QTest::newRow("01 guarda o valor desabilitado") << "01,0.65,0.02" << "01,3,0" << "";
        // clang-format on
    }
    void aliquotaEValorPorUnidadeJuntosRecusados()
    {
        QFETCH(QString, pis);
        QFETCH(QString, cofins);
        QFETCH(QString, recusa);
        SatConfig j(nullptr);
        RespondeDialogos r;
        abrirItem(j, 1);
        escolher(j, "comboBox_icms", "00");
        escolher(j, "comboBox_origem", "0");
        const QStringList p = pis.split(','), c = cofins.split(',');
        escolher(j, "comboBox_piscst", p[0]);
        escolher(j, "comboBox_cstcofins", c[0]);
        // setText still fills a disabled field, so the 01 case sends a value in a field the user
        // could not edit.
        filho<QLineEdit>(&j, "lineEdit_aliqpercpis")->setText(p[1]);
        filho<QLineEdit>(&j, "lineEdit_aliqvalpis")->setText(p[2]);
        filho<QLineEdit>(&j, "lineEdit_aliqperccofins")->setText(c[1]);
        filho<QLineEdit>(&j, "lineEdit_aliqvalcofins")->setText(c[2]);
        filho<QLineEdit>(&j, "lineEdit_ncm")->setText("21069090");
        clicar(&j, "pushButton_gravar");
        QTRY_COMPARE(r.quantidade(), 1);
        if (recusa.isEmpty()) {
            QCOMPARE(contar("select count(*) from sat_item where id_preco=1"), 1);
        } else {
            QCOMPARE(r.titulos(), QStringList{recusa});
            QCOMPARE(
                r.textos(),
                QStringList{
                    QString::fromUtf8("Informe a alíquota ou o valor por unidade do %1, não os dois.").arg(recusa)});
            QCOMPARE(satItens(), QStringList());
        }
    }

    void itemClassificadoPorOutraEstacaoNaoDuplica()
    {
        SatConfig j(nullptr);
        RespondeDialogos r;
        // The item is opened before another writer classifies it; the save must then update that
        // row instead of adding a second one.
        abrirItem(j, 4);
        classificar(4); // meanwhile, elsewhere
        escolher(j, "comboBox_icms", "40");
        escolher(j, "comboBox_origem", "0");
        escolher(j, "comboBox_piscst", "04");
        escolher(j, "comboBox_cstcofins", "04");
        filho<QLineEdit>(&j, "lineEdit_ncm")->setText("22021000");
        clicar(&j, "pushButton_gravar");
        QTRY_COMPARE(r.quantidade(), 1);
        QCOMPARE(contar("select count(*) from sat_item where id_preco=4"), 1);
        // cst_icms now holds 40 from the window, not the 0 written by classificar.
        QCOMPARE(contar("select cst_icms from sat_item where id_preco=4"), 40);
    }

    void copiaContaCadaLinhaUmaVez()
    {
        classificar(1);
        classificar(3);
        SatConfig j(nullptr);
        RespondeDialogos r;
        // Without an item open nothing is copied.
        selecionar(j, 2, 2);
        clicar(&j, "pushButton_copiar");
        QCOMPARE(contar("select count(*) from sat_item"), 2);

        abrirItem(j, 1);
        // Price 2 is selected in three cells, price 4 in two, and the open item's own row and the
        // already classified price 3 are also selected.
        for (int coluna : {2, 3, 4})
            selecionar(j, 2, coluna);
        selecionar(j, 1, 2);
        selecionar(j, 3, 2);
        selecionar(j, 4, 5);
        selecionar(j, 4, 6);
        clicar(&j, "pushButton_copiar");
        // One line per price, each with item 1's codes. Prices 2 and 4, which had no row, get the
        // rates of the NCM table. Prices 1 and 3 keep the zeros that classificar wrote.
        QCOMPARE(satItens(),
                 (QStringList{"1|0|0|-9999|1|0.0065|1|0.03|21069090|0|0|0",
                              "2|0|0|-9999|1|0.0065|1|0.03|21069090|13.45|18|0.5",
                              "3|0|0|-9999|1|0.0065|1|0.03|21069090|0|0|0",
                              "4|0|0|-9999|1|0.0065|1|0.03|21069090|13.45|18|0.5"}));
        // No dialog was shown at any point, including the copy made with no item open.
        QCOMPARE(r.quantidade(), 0);
        QCOMPARE(rotulo(&j, "label_produto"), QStringLiteral("Produto"));
    }

    void copiaDeItemSemClassificacao()
    {
        SatConfig j(nullptr);
        RespondeDialogos r;
        // The open item has no stored classification, so the copy shows one dialog and writes
        // nothing.
        abrirItem(j, 2);
        selecionar(j, 3, 2);
        clicar(&j, "pushButton_copiar");
        QTRY_COMPARE(r.quantidade(), 1);
        QCOMPARE(satItens(), QStringList());
    }

    void apagarSelecionados()
    {
        classificar(1);
        classificar(2);
        classificar(3);
        SatConfig j(nullptr);
        RespondeDialogos r;
        selecionar(j, 1, 2);
        selecionar(j, 1, 3);
        selecionar(j, 2, 4);
        // Price 4 has no row, so selecting it removes nothing.
        selecionar(j, 4, 4); // unclassified: nothing to delete
        r.responder(QString::fromUtf8("Não"));
        clicar(&j, "pushButton_apagar");
        QTRY_COMPARE(r.quantidade(), 1);
        QCOMPARE(contar("select count(*) from sat_item"), 3);
        // The same cells are selected again before the second attempt.
        selecionar(j, 1, 2);
        selecionar(j, 1, 3);
        selecionar(j, 2, 4);
        r.responder("Sim");
        clicar(&j, "pushButton_apagar");
        QTRY_COMPARE(r.quantidade(), 2);
        QCOMPARE(r.titulos().last(), QStringLiteral("Apagar Itens selecionados?"));
        // Prices 1 and 2 are gone and only price 3 is left; the confirmed delete showed only its
        // question, two dialogs in all.
        QCOMPARE(contar("select group_concat(id_preco) from sat_item"), 3);
    }

    void checarItens()
    {
        SatConfig j(nullptr);
        RespondeDialogos r;
        clicar(&j, "pushButton_checaritens");
        // No item has a row, so the check reports missing classifications.
        QTRY_COMPARE(r.textos(),
                     QStringList{QString::fromUtf8("Existem itens que não estão com classificação fiscal")});
        // Once all four prices are classified, the same button reports that every item has one; r
        // was not cleared, so only the last text is compared.
        for (int p : {1, 2, 3, 4})
            classificar(p);
        clicar(&j, "pushButton_checaritens");
        QTRY_COMPARE(r.textos().last(), QString::fromUtf8("Todos os itens estão com classificação fiscal"));
    }

    void filtroDaLista()
    {
        SatConfig j(nullptr);
        auto *t = filho<QTableView>(&j, "tableView");
        QCOMPARE(t->model()->rowCount(), 4);
        QCOMPARE(t->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Item"));
        // Columns 0 and 1, which hold the ids, are hidden among others, while column 7 stays
        // visible.
        QVERIFY(t->isColumnHidden(0) && t->isColumnHidden(1) && t->isColumnHidden(8) && t->isColumnHidden(21));
        QVERIFY(!t->isColumnHidden(7));
        auto *tipo = filho<QComboBox>(&j, "comboBox_filtrartipo");
        QCOMPARE(tipo->itemText(0), QStringLiteral("Mostrar tudo"));
        abrirItem(j, 1);
        // Only one price matches this type. Applying the filter clears the open item, as the label
        // shows.
        tipo->setCurrentIndex(tipo->findData("Bebidas"));
        ativado(tipo);
        QCOMPARE(t->model()->rowCount(), 1);
        QCOMPARE(rotulo(&j, "label_produto"), QStringLiteral("Produto"));
        // "Gravar" now has no item: the item opened before the filter is forgotten.
        RespondeDialogos r;
        clicar(&j, "pushButton_gravar");
        QTRY_COMPARE(r.textos().last(), QStringLiteral("Favor selecionar um item para preenchimento!"));
        // The text filter matches "Refri Cola" against "Refrigerante Cola" but not "Cola Refri",
        // so word order matters.
        filho<QLineEdit>(&j, "lineEdit_filtroProdutos")->setText("Cola Refri");
        clicar(&j, "pushButton_filtrar");
        QCOMPARE(t->model()->rowCount(), 0);
        filho<QLineEdit>(&j, "lineEdit_filtroProdutos")->setText("Refri Cola");
        clicar(&j, "pushButton_filtrar");
        QCOMPARE(t->model()->rowCount(), 1);
    }

    // --- Payment and card codes ----------------------------------------------------------

    void codigosDePagamento()
    {
        QVERIFY(BancoTeste::exec("insert into modo_pag (id_modopag, modo_pagamento, mask) values "
                                 "(1, 'DINHEIRO', 1), (2, 'CARTÃO', 2), (3, 'VALE', 64)"));
        SatConfig j(nullptr);
        RespondeDialogos r;
        auto *lista = filho<QTableView>(&j, "tableView_modopagto");
        auto *codigos = filho<QComboBox>(&j, "comboBox_codpagto");
        // Ten payment codes, the same count as the sat_codmodopag rows in tabelasDeReferencia.
        QCOMPARE(codigos->count(), 10);
        QCOMPARE(lista->model()->headerData(3, Qt::Horizontal).toString(), QString::fromUtf8("Classificação"));
        // Selects a cell of the given list row, picks a code by its visible text and saves with
        // pushButton; this lambda hides the static classificar.
        const auto classificar = [&](int linha, const QString &codigo) {
            lista->setCurrentIndex(lista->model()->index(linha, 2));
            codigos->setCurrentIndex(codigos->findText(codigo));
            clicar(&j, "pushButton");
        };
        // Lists each payment mode and its linked code id as "mode:code", ordered by mode.
        const auto links = [] {
            QStringList l;
            QSqlQuery q("select id_modopag, id_satcodmodpag from sat_modpag order by id_modopag");
            while (q.next())
                l << q.value(0).toString() + ':' + q.value(1).toString();
            return l;
        };
        classificar(0, "Dinheiro");
        classificar(1, QString::fromUtf8("Cartão de Crédito"));
        // Mode 1 links to code id 1 and mode 2 to code id 3, and the list shows the code with two
        // digits, "03".
        QCOMPARE(links(), (QStringList{"1:1", "2:3"}));
        QCOMPARE(lista->model()->index(1, 4).data().toString(), QStringLiteral("03"));
        classificar(2, "Dinheiro");
        // A code already linked to another mode is refused, and no link is added.
        QTRY_COMPARE(r.textos(), QStringList{QString::fromUtf8("Classificação já existente!")});
        classificar(0, "Outros");
        // Relinking mode 1 replaces its link instead of adding another; the refusal is still the
        // only dialog.
        QCOMPARE(links(), (QStringList{"1:10", "2:3"}));
        QCOMPARE(r.quantidade(), 1);

        // With no current row, both the payment button and the card button ask for a selection.
        lista->setCurrentIndex(QModelIndex());
        clicar(&j, "pushButton");
        clicar(&j, "pushButton_cred");
        QTRY_COMPARE(r.quantidade(), 3);
        QCOMPARE(r.textos().mid(1),
                 (QStringList{"Favor Selecionar um modo de pagamento!", "Favor Selecionar um modo de pagamento!"}));

        auto *cartoes = filho<QTableView>(&j, "tableView_credcartao");
        auto *empresas = filho<QComboBox>(&j, "comboBox_credenciadores");
        // Thirty-five credentialing companies, one entry per sat_cred_cartao row.
        QCOMPARE(empresas->count(), 35);
        cartoes->setCurrentIndex(cartoes->model()->index(1, 3));
        empresas->setCurrentIndex(empresas->findText("Cielo S/A"));
        clicar(&j, "pushButton_cred");
        cartoes->setCurrentIndex(cartoes->model()->index(1, 3));
        empresas->setCurrentIndex(empresas->findText("Redecard S/A"));
        // Two companies are chosen in turn for the same card row; only the last link remains, as
        // mode 2 with id 25. The list then shows that company's CNPJ and its three-digit code.
        clicar(&j, "pushButton_cred");
        QCOMPARE(BancoTeste::valor("select group_concat(concat(id_modopag, ':', id_cred)) from sat_cartoes").toString(),
                 QStringLiteral("2:25"));
        QCOMPARE(cartoes->model()->index(1, 5).data().toString(), QStringLiteral("01425787000104"));
        QCOMPARE(cartoes->model()->index(1, 6).data().toString(), QStringLiteral("025"));
    }

    // The reference rows a new shop starts with, and the step that fills only empty tables.
    void tabelasDeReferencia()
    {
        QSqlQuery q("select descricao, cnpj, codcred from sat_cred_cartao order by codcred");
        QStringList codigos;
        while (q.next()) {
            codigos << q.value(2).toString();
            // Every row except code 999 must carry a valid CNPJ; the failure names the company's
            // description.
            if (q.value(2).toString() != QLatin1String("999"))
                QVERIFY2(validaCNPJ(q.value(1).toString()), qPrintable(q.value(0).toString()));
        }
        QCOMPARE(codigos.size(), 35);
        // The 35 codes are distinct.
        QCOMPARE(QSet<QString>(codigos.cbegin(), codigos.cend()).size(), 35);
        QCOMPARE(BancoTeste::valor("select group_concat(codigo order by codigo) from sat_codmodopag").toString(),
                 QStringLiteral("01,02,03,04,05,10,11,12,13,99"));

        // Finds the update step whose SQL begins with an insert into the named table; an empty
        // text means no such step, and the exec below then fails.
        const auto passo = [](const char *tabela) {
            for (const Atualizacao::Passo &p : Atualizacao::passos())
                if (QString::fromUtf8(p.sql).startsWith(QStringLiteral("INSERT INTO %1 ").arg(tabela)))
                    return QString::fromUtf8(p.sql);
            return QString();
        };
        QVERIFY(BancoTeste::exec("delete from sat_codmodopag where codigo<>'99'"));
        QVERIFY(BancoTeste::exec(passo("sat_codmodopag")));
        // Only row 99 was left, and the step added nothing, so it inserts only into an empty
        // table.
        QCOMPARE(contar("select count(*) from sat_codmodopag"), 1);
        QVERIFY(BancoTeste::exec("delete from sat_cred_cartao"));
        QVERIFY(BancoTeste::exec(passo("sat_cred_cartao")));
        // On an empty table the step restores all 35 rows.
        QCOMPARE(contar("select count(*) from sat_cred_cartao"), 35);
    }
};

// The test class is declared in this .cpp with Q_OBJECT, so its moc output is included at the end
// of the file.
QTEST_MAIN(TstSatConfig)
#include "tst_satconfig.moc"
