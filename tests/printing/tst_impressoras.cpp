/*
 * Qt Test cases that drive the printer settings window against a scratch database and then check
 * what it wrote. Before each test, init rebuilds the schema with two printers: EPSON on host
 * caixa1 and BEMA on cozinha1. It also makes the session an administrator at station caixa1 and
 * resets the global settings and the system-printer lister; cleanup destroys the database. Each
 * test finds widgets by object name through filho, clicks buttons, or calls private slots by name.
 * RespondeDialogos answers the pop-ups, and the test then checks rows in impressoras, lugar_prt,
 * fila_impressao, servidores and config tags. The window and the checks share temImpressora and
 * configuracoes(), so every test begins from the values init sets.
 */
#include "core/globais.h"
#include "core/configuracoes.h"
#include "core/sessao.h"
#include "printing/janelas/impressoras.h"
#include "support/bancoteste.h"
#include "support/widgets.h"
#include "support/respondedialogos.h"
#include "support/sessaoteste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

// The printer settings window on a real database: the register, the station's choices,
// the print mode and local broker, the column count and the command-server addresses.
class TstImpressoras : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    // Reads one query result as text; tests compare it with an empty QString where a tag is
    // expected to be absent.
    static QString valor(const QString &sql) { return BancoTeste::valor(sql).toString(); }
    // Used both for count(*) queries and to read a stored id_impressora as a number.
    static int contar(const QString &sql) { return BancoTeste::valor(sql).toInt(); }
    // Reads a config tag by number; the broker test maps 35 to server, 36 to virtual host, 37 to
    // user, 38 to password, 39 to port, 40 to print mode, and colunasEDll maps 71 to the column
    // count.
    static QString tag(int t) { return valor(QStringLiteral("select valor from config where tag=%1").arg(t)); }
    static void gravarTag(int t, const QString &v)
    {
        // Upsert, so the helper works whether or not init left a row for the tag.
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into config (tag, valor) values (%1, '%2') "
                                                "on duplicate key update valor=values(valor)")
                                     .arg(t)
                                     .arg(v)));
    }
    static void clicarLinha(Impressoras &j, int linha)
    {
        // Selecting the row alone does not reach the window's handler, so the slot is then called
        // by name with the column-0 index of that row.
        auto *t = filho<QTableWidget>(&j, "tableWidget_impressoras");
        t->selectRow(linha);
        // invokeMethod needs the exact slot name and a QModelIndex parameter; its return value is
        // not checked, so a renamed slot would fail silently here and only later checks would
        // catch it.
        QMetaObject::invokeMethod(&j, "on_tableWidget_impressoras_clicked",
                                  Q_ARG(QModelIndex, t->model()->index(linha, 0)));
    }
    static int linhaDe(Impressoras &j, const QString &nomeSistema)
    {
        // Rows are looked up by system name rather than assumed positions; -1 means no row
        // matched.
        auto *t = filho<QTableWidget>(&j, "tableWidget_impressoras");
        for (int i = 0; i < t->rowCount(); ++i)
            if (t->item(i, 0)->text() == nomeSistema)
                return i;
        return -1;
    }

private slots:
    void init()
    {
        // an administrator's changes: the services check the role
        alterarSessao([&](Sessao &s) { s.tipo = 1; });
        // The Final schema gives the window every table it reads, including fila_impressao, which
        // apagarLevaTrabalhosEEscolhas fills.
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
        QVERIFY(BancoTeste::exec("delete from impressoras"));
        QVERIFY(BancoTeste::exec("delete from lugar_prt"));
        QVERIFY(BancoTeste::exec("delete from servidores"));
        // Clears the broker fields, print mode and column count so each test starts with them
        // unset.
        QVERIFY(BancoTeste::exec("delete from config where tag in (35, 36, 37, 38, 39, 40, 71)"));
        // EPSON has a bare device path and a cash drawer; BEMA has a path with a mask suffix,
        // ':6', and no drawer.
        QVERIFY(BancoTeste::exec(
            "insert into impressoras (id_impressora, nome_sistema, printer_name, hostname, path, fabricante, modelo, gaveta) values "
            "(1, 'EPSON', 'Balcao', 'caixa1', 'COM3', 6, 'Epson TM-T20', 1), "
            "(2, 'BEMA', 'Cozinha', 'cozinha1', '/dev/usb/lp0:6', 3, 'Bematech', 0)"));
        // The station name matches EPSON's host, and the window fills it in as the hostname for
        // new printers.
        alterarSessao([&](Sessao &s) { s.estacao = QStringLiteral("caixa1"); });
        configuracoes().tipoEstabelecimento = 0;
        configuracoes().printModo = 0;
        temImpressora = false;
        configuracoes().colunasImpressora = 255;
        // A null lister makes detection use its default source;
        // detectarAcrescentaSoAsDesconhecidas installs a fixed list instead.
        Impressoras::setListaSistema(nullptr);
    }
    void cleanup() { m_banco.destruir(); }

    void cadastroMostraEEditaCaminhoEMascara()
    {
        Impressoras j;
        j.lerImpressoras(nullptr);
        QCOMPARE(j.windowTitle(), QStringLiteral("Impressoras do sistema"));
        auto *t = filho<QTableWidget>(&j, "tableWidget_impressoras");
        QCOMPARE(t->rowCount(), 2);
        QCOMPARE(t->horizontalHeaderItem(0)->text(), QStringLiteral("Nome Sistema"));
        QCOMPARE(t->horizontalHeaderItem(4)->text(), QStringLiteral("Caminho"));
        // Columns 2 and 5 exist in the model but are hidden from the user.
        QVERIFY(t->isColumnHidden(2) && t->isColumnHidden(5));
        const int epson = linhaDe(j, "EPSON");
        // Column 7 shows the drawer flag as Sim or Não.
        QCOMPARE(t->item(epson, 7)->text(), QStringLiteral("Sim"));
        QCOMPARE(t->item(linhaDe(j, "BEMA"), 7)->text(), QString::fromUtf8("Não"));
        // Seven models are offered in the combo box.
        QCOMPARE(filho<QComboBox>(&j, "comboBox_modelo")->count(), 7);

        // A bare device name reads as mask 1 and is stored back with it.
        clicarLinha(j, epson);
        QCOMPARE(filho<QLineEdit>(&j, "lineEdit_path")->text(), QStringLiteral("COM3"));
        QCOMPARE(filho<QComboBox>(&j, "comboBox_modelo")->currentText(), QStringLiteral("Epson TM-T20"));
        // With no suffix, COM3 loads as mask 1, which checks only principal among these boxes.
        QVERIFY(filho<QCheckBox>(&j, "checkBox_principal")->isChecked());
        QVERIFY(!filho<QCheckBox>(&j, "checkBox_chapa")->isChecked());
        QVERIFY(filho<QCheckBox>(&j, "checkBox_gaveta")->isChecked());
        filho<QLineEdit>(&j, "lineEdit_printername")->setText("Caixa");
        // Only the display name changes, yet saving rewrites the path with its mask: COM3 becomes
        // COM3:1.
        filho<QPushButton>(&j, "pushButton_salvar")->click();
        QSqlQuery q(
            "select nome_sistema, printer_name, path, fabricante, modelo, gaveta from impressoras where id_impressora=1");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("EPSON"));
        QCOMPARE(q.value(1).toString(), QStringLiteral("Caixa"));
        QCOMPARE(q.value(2).toString(), QStringLiteral("COM3:1"));
        QCOMPARE(q.value(3).toInt(), 6);
        QCOMPARE(q.value(4).toString(), QStringLiteral("Epson TM-T20"));
        QCOMPARE(q.value(5).toInt(), 1);
        QVERIFY(temImpressora);
        // After a save, the form is reset, so the drawer box that was checked is now cleared.
        QVERIFY(!filho<QCheckBox>(&j, "checkBox_gaveta")->isChecked());

        clicarLinha(j, linhaDe(j, "BEMA"));
        QVERIFY(!filho<QCheckBox>(&j, "checkBox_principal")->isChecked());
        // BEMA's mask 6 shows chapa and cozinha checked and principal and bebidas unchecked; with
        // principal as 1 and cozinha as 4 (see the ':5' below), chapa is 2.
        QVERIFY(filho<QCheckBox>(&j, "checkBox_chapa")->isChecked());
        QVERIFY(filho<QCheckBox>(&j, "checkBox_cozinha")->isChecked());
        QVERIFY(!filho<QCheckBox>(&j, "checkBox_bebidas")->isChecked());
    }

    void novaImpressoraDigitada()
    {
        Impressoras j;
        j.lerImpressoras(nullptr);
        filho<QLineEdit>(&j, "lineEdit_printername")->setText("Laser");
        // The host button copies the session's station into the hostname field.
        filho<QPushButton>(&j, "pushButton_cadHost")->click();
        QCOMPARE(filho<QLineEdit>(&j, "lineEdit_hostname")->text(), QStringLiteral("caixa1"));
        // Index 0 is the "Sistema" model, which is stored with fabricante 0.
        filho<QComboBox>(&j, "comboBox_modelo")->setCurrentIndex(0);
        filho<QCheckBox>(&j, "checkBox_principal")->setChecked(true);
        filho<QCheckBox>(&j, "checkBox_cozinha")->setChecked(true);
        filho<QPushButton>(&j, "pushButton_salvar")->click();
        QSqlQuery q(
            "select nome_sistema, printer_name, hostname, path, fabricante, modelo from impressoras where nome_sistema='Laser'");
        QVERIFY(q.next());
        QCOMPARE(q.value(1).toString(), QStringLiteral("Laser"));
        QCOMPARE(q.value(2).toString(), QStringLiteral("caixa1"));
        // With no device typed, the path is only the mask: principal 1 plus cozinha 4 gives ':5'.
        QCOMPARE(q.value(3).toString(), QStringLiteral(":5"));
        QCOMPARE(q.value(4).toInt(), 0);
        QCOMPARE(q.value(5).toString(), QStringLiteral("Sistema"));
        QCOMPARE(filho<QTableWidget>(&j, "tableWidget_impressoras")->rowCount(), 3);
        // A successful insert adds the row to the table and clears the name field.
        QVERIFY(filho<QLineEdit>(&j, "lineEdit_printername")->text().isEmpty());
        QVERIFY(temImpressora);
    }

    void gravarSemImpressoraOuComDoisPontos()
    {
        RespondeDialogos respostas;
        Impressoras j;
        j.lerImpressoras(nullptr);
        // Three refused saves follow: an empty name, a name containing ':', and a device path that
        // already has a ':' suffix.
        filho<QPushButton>(&j, "pushButton_salvar")->click();
        filho<QLineEdit>(&j, "lineEdit_printername")->setText("A:B");
        filho<QPushButton>(&j, "pushButton_salvar")->click();
        filho<QLineEdit>(&j, "lineEdit_printername")->setText("AB");
        filho<QLineEdit>(&j, "lineEdit_path")->setText("COM3:x");
        filho<QPushButton>(&j, "pushButton_salvar")->click();
        QCOMPARE(respostas.titulos(),
                 (QStringList{"Atualizar Impressoras", "Atualizar Impressoras", "Atualizar Impressoras"}));
        // Only the first refusal's wording is pinned; the other two are checked by title alone.
        QCOMPARE(respostas.textos().at(0), QStringLiteral("Nenhuma impressora selecionada"));
        QCOMPARE(contar("select count(*) from impressoras"), 2);
    }

    void apagarLevaTrabalhosEEscolhas()
    {
        // Printer 1 has two queued jobs and printer 2 has one, so the test can see that only
        // printer 1's rows go.
        QVERIFY(BancoTeste::exec("insert into fila_impressao (id_prt, tipo) values (1, 11), (1, 7), (2, 11)"));
        QVERIFY(BancoTeste::exec(
            "insert into lugar_prt (cod_botao, hostname, id_impressora) values (1, 'caixa1', 1), (23, 'cozinha1', 1), (1, 'cozinha1', 2)"));
        // Set beforehand so the test can show that deletion clears it.
        temImpressora = true;
        RespondeDialogos respostas;
        Impressoras j;
        j.lerImpressoras(nullptr);
        // pushButton_detectar_2 is the delete button here; with no row selected it only warns.
        filho<QPushButton>(&j, "pushButton_detectar_2")->click();
        QCOMPARE(respostas.textos().value(0), QStringLiteral("Nenhuma impressora selecionada"));
        clicarLinha(j, linhaDe(j, "EPSON"));
        // Answering Não to the confirmation must leave both printers in place.
        respostas.responder(QString::fromUtf8("Não"));
        filho<QPushButton>(&j, "pushButton_detectar_2")->click();
        QCOMPARE(contar("select count(*) from impressoras"), 2);
        respostas.responder("Sim");
        filho<QPushButton>(&j, "pushButton_detectar_2")->click();
        QCOMPARE(respostas.textos().last(), QStringLiteral("Confirma apagar impressora selecionada?"));
        QCOMPARE(contar("select count(*) from impressoras where id_impressora=1"), 0);
        QCOMPARE(contar("select count(*) from fila_impressao where id_prt=1"), 0);
        QCOMPARE(contar("select count(*) from lugar_prt where id_impressora=1"), 0);
        QCOMPARE(contar("select count(*) from fila_impressao"), 1);
        QCOMPARE(contar("select count(*) from lugar_prt"), 1);
        QCOMPARE(filho<QTableWidget>(&j, "tableWidget_impressoras")->rowCount(), 1);
        // temImpressora ends false even though BEMA, on host cozinha1, remains.
        QVERIFY(!temImpressora);
    }

    void detectarAcrescentaSoAsDesconhecidas()
    {
        // BEMA is already registered, so only HP and PDF should be added.
        Impressoras::setListaSistema([] { return QStringList{"HP", "BEMA", "PDF"}; });
        Impressoras j;
        j.lerImpressoras(nullptr);
        filho<QPushButton>(&j, "pushButton_detectar")->click();
        QSqlQuery q(
            "select nome_sistema, printer_name, hostname, path, fabricante from impressoras where id_impressora>2 order by id_impressora");
        QStringList novas;
        while (q.next()) {
            novas << q.value(0).toString();
            // A detected printer gets its system name as its display name, the station as host, an
            // empty path and fabricante 0.
            QCOMPARE(q.value(1).toString(), q.value(0).toString());
            QCOMPARE(q.value(2).toString(), QStringLiteral("caixa1"));
            QCOMPARE(q.value(3).toString(), QString());
            QCOMPARE(q.value(4).toInt(), 0);
        }
        QCOMPARE(novas, (QStringList{"HP", "PDF"}));
        QCOMPARE(filho<QTableWidget>(&j, "tableWidget_impressoras")->rowCount(), 4);
        QVERIFY(temImpressora);
        Impressoras::setListaSistema(nullptr);
    }

    void confeccaoSoTemCupom()
    {
        configuracoes().tipoEstabelecimento = 1;
        Impressoras j;
        j.lerImpressoras(nullptr);
        // isVisible is false for every child of a window that was never shown, so show() is needed
        // for the hidden-box check to mean anything.
        j.show();
        for (const char *c : {"checkBox_chapa", "checkBox_cozinha", "checkBox_bebidas"})
            QVERIFY(!filho<QCheckBox>(&j, c)->isVisible());
        auto *cupom = filho<QCheckBox>(&j, "checkBox_principal");
        // For this establishment type, the coupon box is forced on and cannot be changed.
        QVERIFY(cupom->isChecked() && !cupom->isEnabled());
        filho<QLineEdit>(&j, "lineEdit_printername")->setText("Etiqueta");
        filho<QPushButton>(&j, "pushButton_salvar")->click();
        // The forced coupon flag alone gives mask 1.
        QCOMPARE(valor("select path from impressoras where nome_sistema='Etiqueta'"), QStringLiteral(":1"));
        // After the form resets, the coupon box is still checked.
        QVERIFY(cupom->isChecked());
    }

    void colunasEDll()
    {
        {
            Impressoras j;
            j.lerImpressoras(nullptr);
            // The spin box takes the global value 255, and opening the window writes it to tag 71,
            // which init had deleted.
            QCOMPARE(filho<QSpinBox>(&j, "spinBox_prtsys")->value(), 255);
            QCOMPARE(tag(71), QStringLiteral("255"));
            QCOMPARE(filho<QLabel>(&j, "label_dllTP650")->text(), QString::fromUtf8("DLL TP 650 não carregada"));
            // Changing the value saves it at once, both to tag 71 and to the global setting,
            // without any save button.
            filho<QSpinBox>(&j, "spinBox_prtsys")->setValue(48);
            QCOMPARE(tag(71), QStringLiteral("48"));
            QCOMPARE(configuracoes().colunasImpressora, 48);
        }
        // The first window is destroyed at the end of the inner block; this one is only
        // constructed, so the constructor alone must load the column count.
        Impressoras j;
        QCOMPARE(filho<QSpinBox>(&j, "spinBox_prtsys")->value(), 48);
    }

    void escolhasDaEstacao()
    {
        // Code 15 for caixa1 already points at printer 2, which the combo shows as
        // printer_name:hostname.
        QVERIFY(
            BancoTeste::exec("insert into lugar_prt (cod_botao, hostname, id_impressora) values (15, 'caixa1', 2)"));
        Impressoras j;
        j.lerImpressoras(nullptr);
        QCOMPARE(filho<QComboBox>(&j, "comboBox_prtcomanda")->currentText(), QStringLiteral("Cozinha:cozinha1"));
        const struct
        {
            const char *combo;
            int codigo;
        } combos[] = {{"comboBox_celular", 11},
                      {"comboBox_celular2", 22},
                      {"comboBox_prtcomanda", 15},
                      {"comboBox_prtcomanda_2", 18},
                      {"comboBox_admin", 23}};
        for (const auto &c : combos) {
            auto *combo = filho<QComboBox>(&j, c.combo);
            // Three items: the Não Imprimir entry plus one per printer.
            QCOMPARE(combo->count(), 3);
            combo->setCurrentIndex(1);
            // setCurrentIndex does not emit activated, which QComboBox emits only for user
            // choices, so the signal is raised by hand to make the window save.
            emit combo->activated(1);
            // The row saved for this code and station holds the id stored as the chosen item's
            // data.
            QCOMPARE(
                contar(QStringLiteral("select id_impressora from lugar_prt where cod_botao=%1 and hostname='caixa1'")
                           .arg(c.codigo)),
                combo->itemData(1).toInt());
            QCOMPARE(combo->currentIndex(), 1);
            // "Não Imprimir" is kept as a choice: a station with one printer would otherwise
            // be given that printer back.
            combo->setCurrentIndex(0);
            emit combo->activated(0);
            QCOMPARE(contar(QStringLiteral("select count(*) from lugar_prt where cod_botao=%1 and id_impressora=0")
                                .arg(c.codigo)),
                     1);
            // Choosing again replaces the row instead of adding one, so each code has a single
            // row.
            QCOMPARE(contar(QStringLiteral("select count(*) from lugar_prt where cod_botao=%1").arg(c.codigo)), 1);
            QCOMPARE(combo->currentIndex(), 0);
        }
    }

    void modoBrokerSemServidorVoltaParaTempo()
    {
        // Stores broker mode 2 while tag 35, the broker server, is absent.
        gravarTag(40, "2");
        configuracoes().printModo = 2;
        RespondeDialogos respostas;
        Impressoras j;
        j.lerImpressoras(nullptr);
        QVERIFY(filho<QRadioButton>(&j, "radioButton_tempo")->isChecked());
        QVERIFY(!filho<QRadioButton>(&j, "radioButton_broker")->isEnabled());
        // With no server, the window falls back to mode 0 and writes it back to tag 40.
        QCOMPARE(tag(40), QStringLiteral("0"));
        QCOMPARE(configuracoes().printModo, 0);

        // Choosing a mode saves it at once to tag 40 and to the global setting.
        filho<QRadioButton>(&j, "radioButton_server")->click();
        QCOMPARE(tag(40), QStringLiteral("3"));
        QCOMPARE(configuracoes().printModo, 3);

        const QStringList valores = {"10.0.0.5", "5672", "/loja", "impressao", "segredo"};
        const char *campos[] = {"lineEdit_brokerserver", "lineEdit_brokerport", "lineEdit_virtualhost",
                                "lineEdit_brokeruser", "lineEdit_brokerpass"};
        for (int i = 0; i < 5; ++i)
            filho<QLineEdit>(&j, campos[i])->setText(valores.at(i));
        // A broker port that is no port is refused before anything is saved.
        for (const char *porta : {"56,72", "porta", "70000"}) {
            filho<QLineEdit>(&j, "lineEdit_brokerport")->setText(porta);
            filho<QPushButton>(&j, "pushButton_save")->click();
            QVERIFY2(respostas.textos().last().startsWith(QString::fromUtf8("Porta do broker inválida")),
                     qPrintable(respostas.textos().last()));
            QCOMPARE(tag(35), QString());
        }
        // Surrounding spaces are accepted, and the port is stored as 5672.
        filho<QLineEdit>(&j, "lineEdit_brokerport")->setText(" 5672 ");
        filho<QPushButton>(&j, "pushButton_save")->click();
        QCOMPARE((QStringList{tag(35), tag(39), tag(36), tag(37), tag(38)}), valores);
        QVERIFY(filho<QRadioButton>(&j, "radioButton_broker")->isEnabled());
        QCOMPARE(respostas.textos().last(), QStringLiteral("Config Broker Server Ok"));
        // Broker mode becomes available only once a server is saved.
        filho<QRadioButton>(&j, "radioButton_broker")->click();
        QCOMPARE(configuracoes().printModo, 2);

        filho<QLineEdit>(&j, "lineEdit_brokerserver")->clear();
        // Saving with an empty server removes tag 35, disables the broker choice and returns the
        // mode to 0.
        filho<QPushButton>(&j, "pushButton_save")->click();
        QVERIFY(filho<QRadioButton>(&j, "radioButton_tempo")->isChecked());
        QVERIFY(!filho<QRadioButton>(&j, "radioButton_broker")->isEnabled());
        QCOMPARE(tag(40), QStringLiteral("0"));
        QCOMPARE(tag(35), QString());

        // Renaming config makes the window's writes fail so its error message can be checked; the
        // table is restored right after the click, before any check can return early.
        QVERIFY(BancoTeste::exec("rename table config to config_fora"));
        filho<QLineEdit>(&j, "lineEdit_brokerserver")->setText("x");
        filho<QPushButton>(&j, "pushButton_save")->click();
        QVERIFY(BancoTeste::exec("rename table config_fora to config"));
        QCOMPARE(respostas.textos().last(), QString::fromUtf8("Erro na gravação de dados!"));
        QVERIFY(!filho<QRadioButton>(&j, "radioButton_broker")->isEnabled());
    }

    // Each row pairs a stored mode with the radio button that should show it.
    void modoGuardadoEMostrado_data()
    {
        QTest::addColumn<int>("modo");
        QTest::addColumn<QString>("botao");
        QTest::newRow("evento") << 1 << "radioButton_evento";
        QTest::newRow("servidor") << 3 << "radioButton_server";
        QTest::newRow("broker com servidor") << 2 << "radioButton_broker";
    }
    void modoGuardadoEMostrado()
    {
        QFETCH(int, modo);
        QFETCH(QString, botao);
        // A broker server is present, so every mode, broker included, is kept instead of falling
        // back.
        gravarTag(35, "10.0.0.5");
        configuracoes().printModo = modo;
        Impressoras j;
        j.lerImpressoras(nullptr);
        QVERIFY(filho<QRadioButton>(&j, qPrintable(botao))->isChecked());
        QVERIFY(filho<QRadioButton>(&j, "radioButton_broker")->isEnabled());
        // Opening the window writes the mode it shows back to tag 40.
        QCOMPARE(tag(40), QString::number(modo));
    }

    void servidores()
    {
        RespondeDialogos respostas;
        Impressoras j;
        j.lerImpressoras(nullptr);
        auto gravar = [&](const QString &host, const QString &ip, const QString &porta) {
            filho<QLineEdit>(&j, "lineEdit_servidor")->setText(host);
            filho<QLineEdit>(&j, "lineEdit_ip")->setText(ip);
            filho<QLineEdit>(&j, "lineEdit_porta")->setText(porta);
            filho<QPushButton>(&j, "pushButton_gravar")->click();
        };
        // Checks run in this order: an empty field, then an address that does not have four parts,
        // then a bad part, then a bad port.
        gravar("caixa1", "", "9100");
        QCOMPARE(respostas.textos().last(), QString::fromUtf8("Obrigatório preencher todos os campos!"));
        gravar("caixa1", "192.168.0", "9100");
        QCOMPARE(respostas.textos().last(), QStringLiteral("Favor corrigir IP para o formato X.X.X.X!"));
        gravar("caixa1", "1.2.3.4.5", "9100");
        QCOMPARE(respostas.textos().last(), QStringLiteral("Favor corrigir IP para o formato X.X.X.X!"));
        QCOMPARE(contar("select count(*) from servidores"), 0);
        // Four parts that are no address, and a port beyond the last one (the box takes seven
        // digits), are refused; nothing is saved.
        gravar("caixa1", "192..0.x", "9100");
        QCOMPARE(respostas.textos().last(), QStringLiteral("Favor corrigir IP para o formato X.X.X.X!"));
        gravar("caixa1", "192.168.0.256", "9100");
        QCOMPARE(respostas.textos().last(), QStringLiteral("Favor corrigir IP para o formato X.X.X.X!"));
        gravar("caixa1", "192.168.0.5", "12a345678");
        // The message quotes 1234567, the text the box kept from 12a345678, which is above 65535.
        QCOMPARE(respostas.textos().last(),
                 QString::fromUtf8("Porta inválida: \"1234567\".\nDigite um número de 1 a 65535."));
        gravar("caixa1", "192.168.0.5", "0");
        QCOMPARE(respostas.textos().last(),
                 QString::fromUtf8("Porta inválida: \"0\".\nDigite um número de 1 a 65535."));
        QCOMPARE(contar("select count(*) from servidores"), 0);
        gravar("caixa1", "192.168.0.5", "9100");
        // A valid entry is saved and the user is told to restart the program.
        QCOMPARE(respostas.textos().last(), QStringLiteral("Favor reiniciar programa para iniciar servidor!"));
        QSqlQuery q("select hostname, ip, porta from servidores");
        QVERIFY(q.next());
        QCOMPARE(q.value(1).toString(), QStringLiteral("192.168.0.5"));
        QCOMPARE(q.value(2).toString(), QStringLiteral("9100"));
        auto *tabela = filho<QTableView>(&j, "tableView_servidores");
        QCOMPARE(tabela->model()->rowCount(), 1);
        // Column 0 of the server table is hidden, and column 1 is headed Servidor.
        QVERIFY(tabela->isColumnHidden(0));
        QCOMPARE(tabela->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Servidor"));
        QVERIFY(filho<QLineEdit>(&j, "lineEdit_servidor")->text().isEmpty());

        // Clicking a row loads its fields, so the next save updates that server instead of adding
        // one.
        QMetaObject::invokeMethod(&j, "on_tableView_servidores_clicked",
                                  Q_ARG(QModelIndex, tabela->model()->index(0, 1)));
        QCOMPARE(filho<QLineEdit>(&j, "lineEdit_ip")->text(), QStringLiteral("192.168.0.5"));
        filho<QLineEdit>(&j, "lineEdit_ip")->setText("127.0.0.1");
        filho<QPushButton>(&j, "pushButton_gravar")->click();
        QCOMPARE(contar("select count(*) from servidores"), 1);
        QCOMPARE(valor("select ip from servidores"), QStringLiteral("127.0.0.1"));

        // Nothing selected: it asks, then deletes nothing.
        respostas.responder("Sim");
        filho<QPushButton>(&j, "pushButton_apagar")->click();
        QCOMPARE(respostas.textos().last(), QStringLiteral("Confirma apagar Dados?"));
        QCOMPARE(contar("select count(*) from servidores"), 1);
        // Selecting the row makes the next delete act on it, first refused with Não and then
        // confirmed with Sim.
        QMetaObject::invokeMethod(&j, "on_tableView_servidores_clicked",
                                  Q_ARG(QModelIndex, tabela->model()->index(0, 1)));
        respostas.responder(QString::fromUtf8("Não"));
        filho<QPushButton>(&j, "pushButton_apagar")->click();
        QCOMPARE(contar("select count(*) from servidores"), 1);
        respostas.responder("Sim");
        filho<QPushButton>(&j, "pushButton_apagar")->click();
        QCOMPARE(contar("select count(*) from servidores"), 0);
        QCOMPARE(tabela->model()->rowCount(), 0);

        // The host button fills the server field with the session's station name.
        filho<QPushButton>(&j, "pushButton_hostname")->click();
        QCOMPARE(filho<QLineEdit>(&j, "lineEdit_servidor")->text(), QStringLiteral("caixa1"));
    }
};

// QTEST_MAIN supplies main() and the application object that the widgets need.
QTEST_MAIN(TstImpressoras)
#include "tst_impressoras.moc"
