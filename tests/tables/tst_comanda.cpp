/*
 * Drives the Comanda window and the AlteraItem dialog against a test database that init builds
 * fresh for each case and cleanup drops. Each case opens the window through abrir, which fills two
 * query models from the open tables and the lines of order 300 and passes them to MostrarComanda.
 * User actions are simulated by invoking the double-click slot by name or clicking named buttons.
 * RespondeDialogos answers the message boxes and dialogs the window raises, optionally through a
 * Tratador such as the one alterar builds. Results are checked in pedido_detalhe, alteracao and
 * fila_impressao and in the rows the window shows.
 */
#include "apoiomesas.h"
#include "data/qu_config.h"
#include "data/qu_itens.h"
#include "support/respondedialogos.h"
#include "support/tratadores.h"
#include "support/widgets.h"
#include "tables/janelas/alteraitem.h"
#include "tables/janelas/comanda.h"
#include "core/configuracoes.h"
#include "support/sessaoteste.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QTableWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>
#include <memory>

// The comanda window (reprint, change and delete of its lines, each change recorded) and
// the line-change dialog it opens.
class TstComanda : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    // Kept as members rather than locals of abrir so the models passed to MostrarComanda stay
    // alive while a case works the window; cleanup resets them before the database is destroyed.
    std::unique_ptr<QSqlQueryModel> m_mesas;
    std::unique_ptr<QSqlQueryModel> m_pedido;

    // The first comanda of table 3, sent at 19:03: the half and half pizza with its edge.
    static constexpr int kComanda = 1715378580;

    // Each call replaces both models, so only the latest pair is alive; a case that opens a second
    // window would drop the first window's models.
    void abrir(Comanda &c)
    {
        m_mesas = std::make_unique<QSqlQueryModel>();
        m_pedido = std::make_unique<QSqlQueryModel>();
        QueryUtility::Mesas::LerMesasAbertas(m_mesas.get(), 0);
        QueryUtility::Itens::LerItensPedido(300, m_pedido.get());
        c.MostrarComanda(nullptr, 0, kComanda, m_mesas.get(), m_pedido.get());
    }
    // Reads column 2 of every row; a row with no item in that cell yields an empty string, so the
    // list length always equals the row count.
    static QStringList itens(Comanda &c)
    {
        auto *t = filho<QTableWidget>(&c, "tableWidget_comanda");
        QStringList r;
        for (int i = 0; i < t->rowCount(); ++i)
            r << (t->item(i, 2) ? t->item(i, 2)->text() : QString());
        return r;
    }
    // Reaches the window's own slot through the meta-object system, with the index of column 2 of
    // the given row, so the same code path runs as on a real double click; the slot name has to
    // match the one in Comanda exactly.
    static void duploClique(Comanda &c, int linha)
    {
        auto *t = filho<QTableWidget>(&c, "tableWidget_comanda");
        QMetaObject::invokeMethod(&c, "on_tableWidget_comanda_doubleClicked",
                                  Q_ARG(QModelIndex, t->model()->index(linha, 2)));
    }
    // The change dialog answered as a user would: new quantity (-1 leaves it) and remark.
    static Tratador alterar(double qtde, const QString &obs, bool cancelar = false)
    {
        // The handler claims only AlteraItem widgets and returns false for any other, leaving
        // those to be answered some other way.
        return [=](QWidget *w) {
            if (QString::fromLatin1(w->metaObject()->className()) != QLatin1String("AlteraItem"))
                return false;
            // A negative qtde leaves the spin box at the stored quantity, so alterar(-1, "x")
            // changes only the remark.
            if (qtde >= 0)
                filho<QDoubleSpinBox>(w, "spinBox_qtde")->setValue(qtde);
            filho<QLineEdit>(w, "lineEdit_obs")->setText(obs);
            // The new values are typed even when cancelling, so a cancel case proves that values
            // in the widgets are thrown away rather than never entered.
            clicar(w, cancelar ? "pushButton_cancelar" : "pushButton_ok");
            return true;
        };
    }
    // One line per change record in insertion order, fields joined by '|', so the whole change log
    // is compared as a single string.
    static QString alteracoes()
    {
        return linhasSql("select concat_ws('|', userCaixa, userEntrada, quantOrg, quantFinal, saldo, idPreco, item, "
                         "precoUnit, valorAlt, dataHora) from alteracao order by idAlteracao");
    }
    // nome fills both the system and the printer name, and the path is built from the id, so id 2
    // gives 'usb2'.
    static void impressora(int id, const char *nome, const char *host)
    {
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into impressoras (id_impressora, nome_sistema, printer_name, "
                                                "hostname, path) values (%1, '%2', '%2', '%3', 'usb%1')")
                                     .arg(id)
                                     .arg(QLatin1String(nome), QLatin1String(host))));
    }
    // Every button code is bound to hostA; only the printer's own hostname, set in impressora, can
    // place a job on another station.
    static void lugar(int codigo, int id)
    {
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into lugar_prt (cod_botao, hostname, id_impressora) "
                                                "values (%1, 'hostA', %2)")
                                     .arg(codigo)
                                     .arg(id)));
    }

private slots:
    void init()
    {
        ApoioMesas::estacao();
        // A global flag, reset before each case so one case's printing notice cannot carry into
        // the next.
        avisoServidorImpressao = false;
        QVERIFY(ApoioMesas::criarBanco(m_banco, false));
    }
    // Releases any fixed clock and the models before the database is dropped.
    void cleanup()
    {
        Relogio::liberar();
        m_mesas.reset();
        m_pedido.reset();
        m_banco.destruir();
    }

    void mostraAsLinhasDaComanda()
    {
        Comanda c;
        abrir(c);
        QCOMPARE(c.windowTitle(), QStringLiteral("Itens da Comanda"));
        QCOMPARE(filho<QLabel>(&c, "label_mesa")->text(), QStringLiteral("Mesa: 3"));
        QCOMPARE(filho<QLabel>(&c, "label_comanda")->text(), QStringLiteral("Comanda 19:03"));
        QCOMPARE(itens(c), (QStringList{"1/2 Calabresa", "1/2 Mussarela", "Borda Catupiry"}));
        auto *t = filho<QTableWidget>(&c, "tableWidget_comanda");
        // Columns 5 and 6 are filled but hidden from the user.
        QVERIFY(t->isColumnHidden(5) && t->isColumnHidden(6));
    }

    // Two comanda printers of one station: two jobs and one notice; of two stations, one
    // notice each.
    void reimpressao_data()
    {
        QTest::addColumn<QString>("hostSegunda");
        QTest::addColumn<int>("avisosA");
        QTest::addColumn<int>("avisosB");
        QTest::newRow("uma estação") << "hostA" << 1 << 0;
        QTest::newRow("duas estações") << "hostB" << 1 << 1;
    }
    // Two printers bound to button codes 15 and 18; the host of the second one decides whether
    // both jobs belong to one station or to two.
    void reimpressao()
    {
        QFETCH(QString, hostSegunda);
        QFETCH(int, avisosA);
        QFETCH(int, avisosB);
        impressora(1, "PRN1", "hostA");
        impressora(2, "PRN2", qPrintable(hostSegunda));
        lugar(15, 1);
        lugar(18, 2);
        // Each station gets a local TCP listener whose port is stored in servidores, so each
        // notice the window sends shows up as an incoming connection that can be counted per
        // station.
        QTcpServer estacaoA, estacaoB;
        QVERIFY(estacaoA.listen(QHostAddress::LocalHost) && estacaoB.listen(QHostAddress::LocalHost));
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into servidores (hostname, ip, porta) values "
                                                "('hostA', '127.0.0.1', '%1'), ('hostB', '127.0.0.1', '%2')")
                                     .arg(estacaoA.serverPort())
                                     .arg(estacaoB.serverPort())));
        configuracoes().printModo = 3;
        RespondeDialogos respostas;
        Comanda c;
        abrir(c);
        filho<QPushButton>(&c, "pushButton")->click();
        QCOMPARE(respostas.textos(), QStringList{"Dados enviados para as impressoras!"});
        // One queue row per printer, both for order 300, table 3 and comanda kComanda, ordered by
        // printer id.
        QCOMPARE(linhasSql("select concat_ws('|', id_prt, pedido, tipo, nummesa, comanda) from fila_impressao "
                           "order by id_prt"),
                 QStringLiteral("1|300|32772|3|%1\n2|300|32772|3|%1").arg(kComanda));
        int a = 0, b = 0;
        // The comma expression accepts each pending connection as it arrives and adds it to that
        // station's count, retrying until the sum reaches the expected total or 3 s pass.
        QTRY_COMPARE_WITH_TIMEOUT((a += estacaoA.hasPendingConnections() ? (estacaoA.nextPendingConnection(), 1) : 0,
                                   b += estacaoB.hasPendingConnections() ? (estacaoB.nextPendingConnection(), 1) : 0,
                                   a + b),
                                  avisosA + avisosB, 3000);
        // Once the total is reached, a short wait catches any extra connection, so a station
        // notified twice still fails its own count.
        QTest::qWait(100);
        a += estacaoA.hasPendingConnections();
        b += estacaoB.hasPendingConnections();
        QCOMPARE(a, avisosA);
        QCOMPARE(b, avisosB);
    }

    void reimpressaoSemImpressoras()
    {
        RespondeDialogos respostas;
        Comanda c;
        abrir(c);
        filho<QPushButton>(&c, "pushButton")->click();
        QCOMPARE(respostas.textos(),
                 QStringList{QString::fromUtf8("Nenhuma impressora de comanda escolhida nesta estação!")});
        // With no printer for the station, nothing is queued at all.
        QCOMPARE(contarSql("select count(*) from fila_impressao"), 0);
    }

    // A printer that cannot take the job: neither copy is queued, and the user is told.
    void reimpressaoQueFalha()
    {
        impressora(1, "PRN1", "hostA");
        impressora(2, "PRN2", "hostA");
        lugar(15, 1);
        lugar(18, 2);
        RespondeDialogos respostas;
        Comanda c;
        // Printer 2 is removed after button 18 was bound to it, so one of the two jobs has nowhere
        // to go; the case expects the other job not to be queued either.
        QVERIFY(BancoTeste::exec("delete from impressoras where id_impressora=2"));
        abrir(c);
        filho<QPushButton>(&c, "pushButton")->click();
        QCOMPARE(respostas.textos(), QStringList{QString::fromUtf8("Erro ao enviar para as impressoras!")});
        QCOMPARE(contarSql("select count(*) from fila_impressao"), 0);
    }

    void apagaUmAdicional()
    {
        RespondeDialogos respostas;
        // Answers "Sim" to the delete confirmation the double click raises.
        respostas.responder("Sim");
        Comanda c;
        abrir(c);
        duploClique(c, 2);
        QCOMPARE(respostas.textos(), QStringList{"Confirma apagar Borda Catupiry?"});
        QCOMPARE(ApoioMesas::linhasDoPedido(300), QStringLiteral("3001,3002,3004"));
        QCOMPARE(itens(c), (QStringList{"1/2 Calabresa", "1/2 Mussarela"}));
        // The record takes quantity 1 to 0, saldo -1, and valorAlt -8.00, which is saldo -1 times
        // the unit price 8.00.
        QCOMPARE(alteracoes(),
                 QStringLiteral("maria|pedro|1.000|0.000|-1.000|4|Borda Catupiry|8.00|-8.00|"
                                "2024-05-10 20:00:00"));
    }

    void linhaPrincipalZeradaApagaOGrupo()
    {
        RespondeDialogos respostas;
        // Setting the main line's quantity to 0 in the change dialog turns the change into a
        // delete, which is then confirmed with "Sim".
        respostas.setTratador(alterar(0, QString()));
        respostas.responder("Sim");
        Comanda c;
        abrir(c);
        duploClique(c, 0);
        QCOMPARE(respostas.mensagens(), QStringList{"Confirma apagar Calabresa?"});
        // Zeroing the first half removes 3001 to 3003 together, leaving only 3004, yet only one
        // change record is written, for the whole Calabresa at -45.90.
        QCOMPARE(ApoioMesas::linhasDoPedido(300), QStringLiteral("3004"));
        QCOMPARE(itens(c), QStringList());
        QCOMPARE(contarSql("select count(*) from alteracao"), 1);
        QCOMPARE(linhasSql("select concat_ws('|', item, quantOrg, quantFinal, valorAlt) from alteracao"),
                 QStringLiteral("Calabresa|1.000|0.000|-45.90"));
    }

    void alteraQuantidadeEObservacao()
    {
        RespondeDialogos respostas;
        respostas.setTratador(alterar(2, QStringLiteral("sem cebola")));
        Comanda c;
        abrir(c);
        duploClique(c, 1);
        QVERIFY(respostas.mensagens().isEmpty());
        // The whole item changes with the line.
        QCOMPARE(linhasSql("select group_concat(concat(qtde, ':', obs) order by id_pedidodetalhe) from pedido_detalhe "
                           "where id_pedido=300 and hora=1715378550"),
                 QStringLiteral("2:sem cebola,2:sem cebola,2:sem cebola"));
        QCOMPARE(linhasSql("select concat_ws('|', item, quantOrg, quantFinal, saldo, valorAlt) from alteracao"),
                 QStringLiteral("Mussarela|1.000|2.000|1.000|42.50"));
        // Row 0 shows the shared remark in parentheses on a new line under the item name.
        QCOMPARE(itens(c).first(), QStringLiteral("1/2 Calabresa\n(sem cebola)"));
    }

    void nadaMudadoNadaGravado_data()
    {
        QTest::addColumn<bool>("cancelar");
        QTest::newRow("Cancelar") << true;
        QTest::newRow("Ok sem mudar") << false;
    }
    void nadaMudadoNadaGravado()
    {
        QFETCH(bool, cancelar);
        RespondeDialogos respostas;
        // Cancelling after typing 5 and a remark, or Ok with nothing changed, must both leave the
        // quantities at 1,1,1 and write no record.
        respostas.setTratador(cancelar ? alterar(5, QStringLiteral("bem passada"), true) : alterar(-1, QString()));
        Comanda c;
        abrir(c);
        duploClique(c, 0);
        QCOMPARE(linhasSql("select group_concat(qtde) from pedido_detalhe where id_pedido=300 and hora=1715378550"),
                 QStringLiteral("1,1,1"));
        QCOMPARE(contarSql("select count(*) from alteracao"), 0);
    }

    void senhaDoGerente_data()
    {
        QTest::addColumn<int>("papel");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("senhaDigitada");
        QTest::addColumn<bool>("altera");
        // clang-format off
        QTest::newRow("caixa, SIM, senha errada") << 4 << "SIM" << "admin" << "errada" << false;
        QTest::newRow("caixa, SIM, gerente") << 4 << "SIM" << "admin" << "admin123" << true;
        QTest::newRow("garçom, NAO") << 64 << "NAO" << "" << "" << true;
        QTest::newRow("gerente, SIM") << 2 << "SIM" << "" << "" << true;
        // clang-format on
    }
    void senhaDoGerente()
    {
        QFETCH(int, papel);
        QFETCH(QString, tag);
        QFETCH(QString, usuario);
        QFETCH(QString, senhaDigitada);
        QFETCH(bool, altera);
        // The role comes from the data row, and the window is built afterwards so it reads this
        // session.
        alterarSessao([&](Sessao &s) { s.tipo = papel; });
        // Written before the window opens, so the setting is in force when the double click is
        // handled.
        QVERIFY(QueryUtility::Config::GravarConfig(TagConfig::MesaComSenha, tag));
        RespondeDialogos respostas;
        QStringList janelas;
        // Every dialog raised is logged by class name, then answered by whichever handler claims
        // it: the password dialog with the row's user and password, the change dialog with
        // quantity 3.
        respostas.setTratador([&](QWidget *w) {
            janelas << QString::fromLatin1(w->metaObject()->className());
            return qualquer({senha(usuario, senhaDigitada), alterar(3, QString())})(w);
        });
        Comanda c;
        abrir(c);
        duploClique(c, 0);
        // The password dialog must appear exactly in the rows that supply a user.
        QCOMPARE(janelas.contains("PassWord"), !usuario.isEmpty());
        QCOMPARE(contarSql("select qtde from pedido_detalhe where id_pedidodetalhe=3001"), altera ? 3 : 1);
        if (!altera)
            QCOMPARE(respostas.mensagens(), QStringList{"Senha Incorreta"});
    }

    // The change and its record are one unit.
    void registroQueFalhaDesfazAMudanca()
    {
        QVERIFY(recusarSempre("alteracao", "insert"));
        RespondeDialogos respostas;
        respostas.responder("Sim");
        Comanda c;
        abrir(c);
        duploClique(c, 2);
        // The delete is undone with its failed record: all four lines remain and the window still
        // lists three.
        QCOMPARE(ApoioMesas::linhasDoPedido(300), QStringLiteral("3001,3002,3003,3004"));
        QCOMPARE(itens(c).size(), 3);
    }

    void alteraItem()
    {
        // Two extra lines on order 400: one with quantity 0.25 and remark 'gelada', one with
        // quantity 150.
        QVERIFY(BancoTeste::exec("insert into pedido_detalhe (id_pedidodetalhe, id_pedido, id_cardapio, hora, qtde, "
                                 "fracao, preco, obs) values (4002, 400, 3, 1715380500, 0.25, 1, 6.00, 'gelada'), "
                                 "(4003, 400, 3, 1715380600, 150, 1, 6.00, '')"));
        QSqlQueryModel m;
        QueryUtility::Itens::LerItensPedido(400, &m);
        // Assumes order 400 already has one line, so the new ones are rows 1 and 2.
        QCOMPARE(m.rowCount(), 3);

        // Ok without touching the quantity keeps it as stored: a fraction, or above 99.
        for (int r : {1, 2}) {
            AlteraItem a;
            a.MostrarItem(nullptr, r, &m);
            QCOMPARE(a.getQtde(), m.index(r, 3).data().toDouble());
            filho<QPushButton>(&a, "pushButton_ok")->click();
            // Ok must hand back the stored quantity unchanged, neither rounded to a whole number
            // nor clamped below 100.
            QCOMPARE(a.getQtde(), m.index(r, 3).data().toDouble());
        }
        AlteraItem a;
        a.MostrarItem(nullptr, 1, &m);
        QCOMPARE(filho<QLabel>(&a, "label_item")->text(), QStringLiteral("Refrigerante Cola"));
        // The spin box shows two decimals, so the stored fraction is visible to the user.
        QCOMPARE(filho<QDoubleSpinBox>(&a, "spinBox_qtde")->text(), QStringLiteral("0.25"));
        filho<QDoubleSpinBox>(&a, "spinBox_qtde")->setValue(0.5);
        QCOMPARE(a.getQtde(), 0.5);
        // "Cancelar" puts back both stored values.
        filho<QLineEdit>(&a, "lineEdit_obs")->setText("quente");
        filho<QPushButton>(&a, "pushButton_cancelar")->click();
        QCOMPARE(a.getQtde(), 0.25);
        QCOMPARE(a.getObs(), QStringLiteral("gelada"));

        // With tipoEstabelecimento 1 the remark field is disabled, yet getObs still returns the
        // stored remark.
        configuracoes().tipoEstabelecimento = 1;
        AlteraItem roupa;
        roupa.MostrarItem(nullptr, 1, &m);
        QVERIFY(!filho<QLineEdit>(&roupa, "lineEdit_obs")->isEnabled());
        QCOMPARE(roupa.getObs(), QStringLiteral("gelada"));
    }

    // A weight line keeps its fraction through a change of its remark.
    void fracaoMantida()
    {
        // A 0.25 line added to comanda kComanda of order 300 becomes the window's fourth row.
        QVERIFY(BancoTeste::exec("insert into pedido_detalhe (id_pedidodetalhe, id_pedido, id_cardapio, hora, qtde, "
                                 "fracao, preco, comanda, id_usuario) values "
                                 "(3006, 300, 1, 1715378560, 0.25, 1, 45.90, 1715378580, 4)"));
        RespondeDialogos respostas;
        respostas.setTratador(alterar(-1, QStringLiteral("fatiada")));
        Comanda c;
        abrir(c);
        QCOMPARE(itens(c).size(), 4);
        duploClique(c, 3);
        QCOMPARE(linhasSql("select concat_ws('|', qtde, obs) from pedido_detalhe where id_pedidodetalhe=3006"),
                 QStringLiteral("0.25|fatiada"));
        // A change of remark alone is still recorded, with equal quantities, saldo 0.000 and
        // valorAlt 0.00.
        QCOMPARE(linhasSql("select concat_ws('|', quantOrg, quantFinal, saldo, valorAlt) from alteracao"),
                 QStringLiteral("0.250|0.250|0.000|0.00"));
    }
};

QTEST_MAIN(TstComanda)
#include "tst_comanda.moc"
