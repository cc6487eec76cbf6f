/*
 * Drives the Mesa chooser window against a test database that ApoioMesas::criarBanco builds anew
 * for each test. Before every test, init also stores the comanda setting 100:20. Each test builds
 * a Mesa with a table or comanda number, or 0 for none, and works it through child widgets found
 * by object name. It then checks the labels, the getters and the rows left in the mesa,
 * fila_impressao and lugar_prt tables. RespondeDialogos catches every dialog so its titles and
 * texts can be compared, and Relogio fixes the clock for the tests that read times.
 */
#include "apoiomesas.h"
#include "data/qu_config.h"
#include "support/respondedialogos.h"
#include "support/widgets.h"
#include "tables/janelas/mesa.h"
#include "core/configuracoes.h"
#include "support/sessaoteste.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

// The table and comanda chooser: its lists, the panel of an open table or comanda, the
// refusal of a bill being closed, the bill print and the people saved.
class TstMesa : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    // Gathers every item text of a combo in order, so a whole list can be compared at once.
    static QStringList itens(QComboBox *c)
    {
        QStringList r;
        for (int i = 0; i < c->count(); ++i)
            r << c->itemText(i);
        return r;
    }
    // As a user picks an entry: it becomes current, then the combo says so.
    static void escolher(QComboBox *c, int i)
    {
        // setCurrentIndex alone does not emit activated, which Qt sends only for user picks, so
        // the signal is emitted by hand to reach the window's handler.
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
    static QString texto(Mesa &m, const char *nome) { return filho<QLabel>(&m, nome)->text(); }
    // The bill printer PRN1 of station hostA, chosen for the chooser's button.
    static void impressoraDaConta()
    {
        // The printer row and its lugar_prt row for station hostA decide which entry the bill
        // printer combo shows as current and which printer id a queued bill carries.
        QVERIFY(BancoTeste::exec("insert into impressoras (id_impressora, nome_sistema, printer_name, hostname, path) "
                                 "values (1, 'PRN1', 'Caixa', 'hostA', 'usbprn1')"));
        QVERIFY(BancoTeste::exec("insert into lugar_prt (cod_botao, hostname, id_impressora) values (14, 'hostA', 1)"));
    }

private slots:
    void init()
    {
        // Every test starts from a new database and the stored 100:20 comanda setting, which the
        // window reads back into configuracoes() when it is built.
        ApoioMesas::estacao();
        QVERIFY(ApoioMesas::criarBanco(m_banco));
        QVERIFY(QueryUtility::Config::GravarConfig(TagConfig::Comanda, "100:20"));
    }
    void cleanup()
    {
        // The clock is released before the database is destroyed, so a time fixed by one test
        // never reaches the next.
        Relogio::liberar();
        m_banco.destruir();
    }

    void listas()
    {
        // With base 9999 and count 0 set first, the two checks below can pass only if the
        // constructor reloads the stored 100:20.
        configuracoes().quantidadeMesas = 15;
        configuracoes().baseComanda = 9999;
        configuracoes().qtdeComanda = 0;
        RespondeDialogos respostas;
        // Number 0 with an empty name builds the window with nothing chosen.
        Mesa m(nullptr, 0, QString());
        QCOMPARE(configuracoes().baseComanda, 100);
        QCOMPARE(configuracoes().qtdeComanda, 20);
        auto *mesas = filho<QComboBox>(&m, "comboBox_mesa");
        const QStringList tm = itens(mesas);
        // 15 tables plus the Escolher Mesa header give 16 entries. A stored name replaces the
        // number, and the state in brackets is free, ABERTA or FECHADA.
        QCOMPARE(tm.size(), 16);
        QCOMPARE(tm.mid(0, 5),
                 (QStringList{"Escolher Mesa", "Mesa 1 (livre)", "Mesa 2 (livre)", "Mesa Varanda (ABERTA)",
                              "Mesa  (ABERTA)"}));
        QCOMPARE(tm.at(7), QStringLiteral("Mesa 7 (FECHADA)"));
        QCOMPARE(tm.last(), QStringLiteral("Mesa 15 (livre)"));
        // Item data equals the position, so index n stands for table n and index 0 for the header.
        for (int n = 0; n <= 15; ++n)
            QCOMPARE(mesas->itemData(n).toInt(), n);

        auto *comandas = filho<QComboBox>(&m, "comboBox_comanda");
        const QStringList tc = itens(comandas);
        // Base 100 and count 20 give comandas 100 to 119 plus the header, 21 entries. The last, at
        // index 20, holds 100 + 20 - 1 = 119. An open comanda shows its holder's name; a free one
        // reads LIVRE.
        QCOMPARE(tc.size(), 21);
        QCOMPARE(tc.mid(0, 3), (QStringList{"Escolher Comanda", "100-Carlos (ABERTA)", "Comanda 101 LIVRE"}));
        QCOMPARE(tc.last(), QStringLiteral("Comanda 119 LIVRE"));
        QCOMPARE(comandas->itemData(20).toInt(), 119);

        // Nothing chosen: the panel is clear and the getters hand over nothing.
        QCOMPARE(texto(m, "label_despesas"), QStringLiteral("R$0,00"));
        QCOMPARE(texto(m, "label_horario"), QStringLiteral("20:00"));
        QVERIFY(!filho<QPushButton>(&m, "pushButton_imprimir")->isEnabled());
        QCOMPARE(m.getIdMesa(), 0);
        QCOMPARE(m.getNumero(), 0);
        // Building the window on its own must raise no dialog.
        QVERIFY(respostas.vistos().isEmpty());
    }

    void numeracaoDasComandas_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<int>("base");
        QTest::addColumn<int>("quantidade");
        QTest::newRow("base e quantidade") << "200:5" << 200 << 5;
        // Without the count the numbering there was stays.
        QTest::newRow("sem quantidade") << "50" << 100 << 20;
        // An empty tag means no config row at all, since the test writes nothing for it.
        QTest::newRow("vazia") << "" << 100 << 20;
        QTest::newRow("não numérica") << "x:y" << 100 << 20;
        // A count of 0 leaves only the header in the combo and hides the comanda frame.
        QTest::newRow("loja sem comandas") << "100:0" << 100 << 0;
    }
    void numeracaoDasComandas()
    {
        QFETCH(QString, tag);
        QFETCH(int, base);
        QFETCH(int, quantidade);
        // Config tag 26 is deleted first, so the window sees only what this row writes, or
        // nothing.
        QVERIFY(BancoTeste::exec("delete from config where tag=26"));
        if (!tag.isEmpty())
            QVERIFY(QueryUtility::Config::GravarConfig(TagConfig::Comanda, tag));
        Mesa m(nullptr, 0, QString());
        QCOMPARE(configuracoes().baseComanda, base);
        QCOMPARE(configuracoes().qtdeComanda, quantidade);
        // One entry per comanda plus the header: 200:5 gives 6 entries, and 100:0 gives 1.
        QCOMPARE(filho<QComboBox>(&m, "comboBox_comanda")->count(), quantidade + 1);
        // The tab chooser is shown only where the shop has tabs.
        QCOMPARE(!filho<QFrame>(&m, "frame_comanda")->isHidden(), quantidade > 0);
    }

    void mesaAberta()
    {
        // Table 3 was opened at 19:00, so a clock at 20:10 gives a stay of 70 min.
        Relogio::fixar(ApoioMesas::agora().addSecs(600)); // the window opens at 20:10
        Mesa m(nullptr, 3, QString());
        QCOMPARE(texto(m, "label_mesa"), QStringLiteral("Mesa 3"));
        QCOMPARE(texto(m, "label_horario"), QStringLiteral("19:00"));
        QCOMPARE(texto(m, "label_permanencia"), QStringLiteral("70 min"));
        QCOMPARE(texto(m, "label_despesas"), QStringLiteral("R$65.90"));
        QCOMPARE(filho<QSpinBox>(&m, "spinBox_pessoas")->value(), 4);
        QVERIFY(filho<QPushButton>(&m, "pushButton_imprimir")->isEnabled());
        // On a table the people spin box is live and the name field is disabled, the reverse of an
        // open comanda.
        QVERIFY(!filho<QLineEdit>(&m, "lineEdit_nome")->isEnabled());
        // The stay counts from the window's opening, not from the choice.
        Relogio::fixar(ApoioMesas::agora().addSecs(3600));
        escolher(filho<QComboBox>(&m, "comboBox_mesa"), 4);
        QCOMPARE(texto(m, "label_permanencia"), QStringLiteral("40 min"));
        // Item 4 maps to the mesa row id 40, as table 3 maps to 30 throughout these tests.
        QCOMPARE(m.getIdMesa(), 40);
        QCOMPARE(m.getNumero(), 4);
        QCOMPARE(m.getNumPessoas(), 2);
        QCOMPARE(m.getNome(), QString());

        // A free table: nothing to show, the sales window opens it.
        escolher(filho<QComboBox>(&m, "comboBox_mesa"), 5);
        // A free table keeps its number for the caller but has no row id, and the panel is
        // cleared.
        QCOMPARE(m.getIdMesa(), 0);
        QCOMPARE(m.getNumero(), 5);
        QCOMPARE(texto(m, "label_mesa"), QString());
        QCOMPARE(texto(m, "label_despesas"), QStringLiteral("R$0,00"));
    }

    void comandas()
    {
        // An open comanda ignores the name passed in and shows the holder stored for it. Its
        // number and id are both 100, and the people count is fixed at 1 with the spin box
        // disabled.
        Mesa m(nullptr, 100, QStringLiteral("outro nome"));
        QCOMPARE(filho<QLineEdit>(&m, "lineEdit_nome")->text(), QStringLiteral("Carlos"));
        QVERIFY(!filho<QSpinBox>(&m, "spinBox_pessoas")->isEnabled());
        QCOMPARE(texto(m, "label_comanda"), QStringLiteral("Comanda 100"));
        QCOMPARE(texto(m, "label_despesas"), QStringLiteral("R$6.00"));
        QCOMPARE(m.getIdMesa(), 100);
        QCOMPARE(m.getNumero(), 100);
        QCOMPARE(m.getNumPessoas(), 1);

        // A free comanda takes the holder's name typed here.
        escolher(filho<QComboBox>(&m, "comboBox_comanda"), 5);
        filho<QLineEdit>(&m, "lineEdit_nome")->setText(QStringLiteral("Bia"));
        QCOMPARE(m.getIdMesa(), 0);
        QCOMPARE(m.getNumero(), 104);
        QCOMPARE(m.getNome(), QStringLiteral("Bia"));
        QCOMPARE(filho<QComboBox>(&m, "comboBox_mesa")->currentIndex(), 0);
    }

    void contaEmFechamentoRecusada_data()
    {
        QTest::addColumn<bool>("comanda");
        QTest::newRow("mesa") << false;
        QTest::newRow("comanda") << true;
    }
    void contaEmFechamentoRecusada()
    {
        QFETCH(bool, comanda);
        // Comanda 100 is open, so its block flag is raised here; table 7, at index 7, already
        // shows FECHADA in the list.
        if (comanda)
            QVERIFY(BancoTeste::exec("update mesa set block=1 where id_mesa=100"));
        RespondeDialogos respostas;
        Mesa m(nullptr, 0, QString());
        auto *combo = filho<QComboBox>(&m, comanda ? "comboBox_comanda" : "comboBox_mesa");
        escolher(combo, comanda ? 1 : 7);
        // Either choice is refused with a single dialog. The combo returns to the header and
        // nothing stays chosen, so printing is off.
        QCOMPARE(respostas.titulos(), QStringList{"Fechamento de Conta"});
        QCOMPARE(respostas.textos(), QStringList{comanda ? "Comanda em Fechamento" : "Conta em Fechamento"});
        QCOMPARE(combo->currentIndex(), 0);
        QCOMPARE(m.getIdMesa(), 0);
        QCOMPARE(m.getNumero(), 0);
        QVERIFY(!filho<QPushButton>(&m, "pushButton_imprimir")->isEnabled());
        QCOMPARE(texto(m, "label_despesas"), QStringLiteral("R$0,00"));
    }

    void imprimirBloqueiaAMesa_data()
    {
        QTest::addColumn<bool>("comImpressora");
        QTest::newRow("PRN1") << true;
        QTest::newRow("Não Imprimir") << false;
    }
    void imprimirBloqueiaAMesa()
    {
        QFETCH(bool, comImpressora);
        if (comImpressora)
            impressoraDaConta();
        // Both charges are set so the check below can show that printing clears them.
        QVERIFY(BancoTeste::exec("update mesa set taxaservico=1, couvert=1 where id_mesa=30"));
        RespondeDialogos respostas;
        Mesa m(nullptr, 3, QString());
        // Printing raises no dialog. With a printer it queues order 300 of table 3 for printer 1;
        // without one it queues nothing. In both cases it blocks the table and zeroes both
        // charges.
        filho<QPushButton>(&m, "pushButton_imprimir")->click();
        QVERIFY(respostas.vistos().isEmpty());
        QCOMPARE(linhasSql("select concat_ws('|', pedido, id_prt, tipo, nummesa, comanda) from fila_impressao"),
                 comImpressora ? QStringLiteral("300|1|3|3|0") : QString());
        QCOMPARE(linhasSql("select concat_ws('|', block, taxaservico, couvert) from mesa where id_mesa=30"),
                 QStringLiteral("1|0|0"));
        // The lists are read again: the table now shows its bill being closed.
        auto *mesas = filho<QComboBox>(&m, "comboBox_mesa");
        QCOMPARE(mesas->itemText(3), QStringLiteral("Mesa Varanda (FECHADA)"));
        QCOMPARE(mesas->currentIndex(), 0);
        QCOMPARE(m.getIdMesa(), 0);
        // Choosing the blocked table again brings the closing refusal and leaves no number chosen.
        escolher(mesas, 3);
        QCOMPARE(respostas.textos(), QStringList{"Conta em Fechamento"});
        QCOMPARE(m.getNumero(), 0);
    }

    // A bill that could not be queued leaves the table open for another try.
    void imprimirQueFalhaNaoBloqueia()
    {
        impressoraDaConta();
        // Every insert into fila_impressao fails, so printing shows the write error, block stays 0
        // and table 30 stays chosen.
        QVERIFY(recusarSempre("fila_impressao", "insert"));
        RespondeDialogos respostas;
        Mesa m(nullptr, 3, QString());
        filho<QPushButton>(&m, "pushButton_imprimir")->click();
        QCOMPARE(respostas.textos(), QStringList{QString::fromUtf8("Erro na gravação de dados!")});
        QCOMPARE(contarSql("select block from mesa where id_mesa=30"), 0);
        QCOMPARE(m.getIdMesa(), 30);
    }

    void imprimirSemPedido()
    {
        RespondeDialogos respostas;
        Mesa m(nullptr, 3, QString());
        // Another station closed the table meanwhile.
        QVERIFY(BancoTeste::exec("update mesa set fechamento_mesa=1715381900 where id_mesa=30"));
        filho<QPushButton>(&m, "pushButton_imprimir")->click();
        QCOMPARE(respostas.titulos(), QStringList{"Imprimir Conta/Mesa"});
        QCOMPARE(respostas.textos(), QStringList{QString::fromUtf8("Mesa não tem comandas em aberto")});
        QCOMPARE(contarSql("select count(*) from fila_impressao"), 0);
    }

    void pessoasGravadasNoOk()
    {
        {
            Mesa m(nullptr, 3, QString());
            filho<QSpinBox>(&m, "spinBox_pessoas")->setValue(6);
            // OK writes the spin box value, 6, to num_pessoas and keeps table 30 chosen.
            filho<QPushButton>(&m, "pushButton_ok")->click();
            QCOMPARE(m.getNumPessoas(), 6);
            QCOMPARE(m.getIdMesa(), 30);
        }
        QCOMPARE(contarSql("select num_pessoas from mesa where id_mesa=30"), 6);

        // Closed by its title bar: the same choice, the people not saved.
        Mesa m(nullptr, 3, QString());
        filho<QSpinBox>(&m, "spinBox_pessoas")->setValue(8);
        // Closing keeps the choice, and the getter returns the new 8, yet the stored count stays
        // 6.
        m.close();
        QCOMPARE(m.getIdMesa(), 30);
        QCOMPARE(m.getNumero(), 3);
        QCOMPARE(m.getNumPessoas(), 8);
        QCOMPARE(contarSql("select num_pessoas from mesa where id_mesa=30"), 6);
    }

    void impressoraDaContaPorPapel()
    {
        impressoraDaConta();
        QVERIFY(BancoTeste::exec("insert into impressoras (id_impressora, nome_sistema, printer_name, hostname, path) "
                                 "values (2, 'PRN2', 'Bar', 'hostB', 'usbprn2')"));
        // With session type 64 the bill printer combo is disabled; type 2 enables it.
        alterarSessao([&](Sessao &s) { s.tipo = 64; });
        {
            Mesa m(nullptr, 0, QString());
            QVERIFY(!filho<QComboBox>(&m, "comboBox_prtmesa")->isEnabled());
        }
        alterarSessao([&](Sessao &s) { s.tipo = 2; });
        Mesa m(nullptr, 0, QString());
        auto *prt = filho<QComboBox>(&m, "comboBox_prtmesa");
        QVERIFY(prt->isEnabled());
        // The current entry is printer_name:hostname of the printer tied to this station's button
        // row.
        QCOMPARE(prt->currentText(), QStringLiteral("Caixa:hostA"));
        escolher(prt, prt->findText("Bar:hostB"));
        // Picking another printer at once rewrites hostA's lugar_prt row to printer 2.
        QCOMPARE(contarSql("select id_impressora from lugar_prt where cod_botao=14 and hostname='hostA'"), 2);
        QCOMPARE(prt->currentText(), QStringLiteral("Bar:hostB"));
    }
};

QTEST_MAIN(TstMesa)
#include "tst_mesa.moc"
