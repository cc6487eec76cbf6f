/*
 * Tests the print-data queries against a database built by BancoTeste: queueing print jobs,
 * reading one station's queue, claiming a job by deleting it, choosing a printer per button and
 * station, resolving a printer id from text, and finding a printer's server address. Before each
 * test, init seeds three printers and one servidores row for host caixa1, then resets the print
 * mode and ultimaImpressao. After each test, cleanup releases the fixed clock, drops the
 * second-station connection and destroys the database. Tests that check a recorded moment first
 * fix the clock with Relogio::fixar, so the value can be compared exactly.
 */
#include "printing/janelas/filaimpressaojanela.h"
#include "support/bancoteste.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "core/relogio.h"
#include "data/qu_impressao.h"

#include <QComboBox>
#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QtTest>

// Printers, the per-station printer of each print button, the print queue and the
// stations' server addresses.
class TstImpressao : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    // Reads the single value a query returns as an int; used here for row counts and for the min
    // and max of queue ids.
    static int contar(const QString &sql) { return BancoTeste::valor(sql).toInt(); }

private slots:
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        // Printer 3 has an empty nome_sistema and shares host caixa1 with printer 1, which feeds
        // the empty-name row of idDaImpressoraPeloTexto. Host cozinha gets no servidores row, so
        // enderecoDoServidorDaImpressora can check the empty-address case.
        QVERIFY(BancoTeste::exec(
            "insert into impressoras (id_impressora, nome_sistema, printer_name, hostname, path, fabricante) values "
            "(1, 'EPSON_CX', 'Caixa', 'caixa1', '/dev/usb/lp0', 6),"
            "(2, 'COZINHA', 'Cozinha', 'cozinha', '192.168.0.20:6', 3),"
            "(3, '', 'Sem nome', 'caixa1', '', 0)"));
        QVERIFY(
            BancoTeste::exec("insert into servidores (hostname, ip, porta) values ('caixa1', '192.168.0.10', '7001')"));
        // Mode 0 and an invalid ultimaImpressao give every test the same start, so a valid mark
        // afterwards can only come from the call under test.
        configuracoes().printModo = 0;
        ultimaImpressao = QDateTime();
    }
    void cleanup()
    {
        // Undoes any Relogio::fixar; the estacao2 connection is removed here because
        // trabalhoImpressoPorUmaEstacaoSo leaves its name registered after closing it.
        Relogio::liberar();
        QSqlDatabase::removeDatabase(QStringLiteral("estacao2"));
        m_banco.destruir();
    }

    void filaRecusaImpressoraZero()
    {
        // Printer id 0 makes the write fail before anything is stored: no queue row and no
        // ultimaImpressao mark.
        QVERIFY(!QueryUtility::Impressao::GravarFilaImpressao(0, 10, "", 0, 0, 0, "x"));
        QCOMPARE(contar("select count(*) from fila_impressao"), 0);
        QVERIFY(!ultimaImpressao.isValid());
    }

    void filaMarcaUltimaImpressaoForaDoBroker_data()
    {
        QTest::addColumn<int>("modo");
        QTest::addColumn<bool>("marca");
        QTest::newRow("timer") << 0 << true;
        QTest::newRow("evento") << 1 << true;
        QTest::newRow("broker") << 2 << false;
        // Only mode 2 leaves ultimaImpressao unset; modes 0, 1 and 3 must set it to the fixed
        // moment 20:15.
        QTest::newRow("servidor") << 3 << true;
    }
    void filaMarcaUltimaImpressaoForaDoBroker()
    {
        QFETCH(int, modo);
        QFETCH(bool, marca);
        configuracoes().printModo = modo;
        const QDateTime agora(QDate(2024, 5, 10), QTime(20, 15));
        Relogio::fixar(agora);
        QVERIFY(QueryUtility::Impressao::GravarFilaImpressao(1, 10, "/tmp/a.xml", 3, 7, 0, "texto"));
        QCOMPARE(contar("select count(*) from fila_impressao"), 1);
        QCOMPARE(ultimaImpressao.isValid(), marca);
        if (marca)
            QCOMPARE(ultimaImpressao, agora);
    }

    void filaDaEstacaoComColunasNaOrdem()
    {
        QVERIFY(BancoTeste::exec(
            "insert into pedido (id_pedido, id_endereco, nickname, status) values (50, 2, 'Balcão 1', 1)"));
        QVERIFY(QueryUtility::Impressao::GravarFilaImpressao(1, 50, "/tmp/cfe.xml", 4, 12, 103, "linha"));
        QVERIFY(QueryUtility::Impressao::GravarFilaImpressao(2, 50, "", 0, 0, 0, "cozinha"));
        // Order 999 has no pedido row, yet the job must still be listed for caixa1.
        QVERIFY(QueryUtility::Impressao::GravarFilaImpressao(1, 999, "", 11, 0, 0, "sem pedido"));

        QSqlQueryModel m;
        QVERIFY(QueryUtility::Impressao::LerFilaImpressao("caixa1", &m));
        QCOMPARE(m.rowCount(), 2); // the kitchen's job belongs to another station
        QCOMPARE(m.columnCount(), 12);
        const auto v = [&](int linha, int coluna) { return m.index(linha, coluna).data(); };
        // The queue's row order is not fixed, so the row whose first column is 50 is taken as
        // linha and the other row is the order-999 job.
        int linha = v(0, 0).toInt() == 50 ? 0 : 1;
        QCOMPARE(v(linha, 0).toInt(), 50);
        QCOMPARE(v(linha, 1).toInt(), 2);
        QCOMPARE(v(linha, 2).toString(), QStringLiteral("/dev/usb/lp0"));
        QCOMPARE(v(linha, 3).toInt(), 6);
        QCOMPARE(v(linha, 4).toString(), QStringLiteral("/tmp/cfe.xml"));
        QCOMPARE(v(linha, 5).toInt(), 4);
        QCOMPARE(v(linha, 6).toString(), QStringLiteral("EPSON_CX"));
        QCOMPARE(v(linha, 7).toInt(), 12);
        QCOMPARE(v(linha, 8).toInt(), 103);
        // Only the sign of this column is checked, since its exact value is not set by the test.
        QVERIFY(v(linha, 9).toInt() > 0);
        QCOMPARE(v(linha, 10).toString(), QStringLiteral("Balcão 1"));
        QCOMPARE(v(linha, 11).toString(), QStringLiteral("linha"));
        // A job whose order does not exist still shows, with empty order columns.
        QVERIFY(v(1 - linha, 10).isNull());
        QCOMPARE(v(1 - linha, 11).toString(), QStringLiteral("sem pedido"));

        // An unknown host still succeeds and leaves the reused model with zero rows.
        QVERIFY(QueryUtility::Impressao::LerFilaImpressao("ninguem", &m));
        QCOMPARE(m.rowCount(), 0);
    }

    void trabalhoImpressoPorUmaEstacaoSo()
    {
        // Two stations see the same job; only the one whose delete removes the row may
        // print it.
        QVERIFY(QueryUtility::Impressao::GravarFilaImpressao(1, 10, "", 0, 0, 0, "a"));
        QVERIFY(QueryUtility::Impressao::GravarFilaImpressao(1, 11, "", 0, 0, 0, "b"));
        const int primeiro = contar("select min(id_filaimpressao) from fila_impressao");
        const int segundo = contar("select max(id_filaimpressao) from fila_impressao");

        // The cloned connection plays the second station on the same database; the claim rests on
        // only one delete reporting an affected row.
        QSqlDatabase outra = QSqlDatabase::cloneDatabase(QSqlDatabase::database(), QStringLiteral("estacao2"));
        QVERIFY(outra.open());
        const auto apagarNaOutra = [&](int id) {
            QSqlQuery q(outra);
            q.prepare("delete from fila_impressao where id_filaimpressao=:id");
            q.bindValue(":id", id);
            return q.exec() ? q.numRowsAffected() : -1;
        };

        // This station wins the first job: the other one's delete finds nothing.
        QVERIFY(QueryUtility::Impressao::ApagarFilaImpressao(primeiro));
        // Zero rows affected means the other station lost the race for this job.
        QCOMPARE(apagarNaOutra(primeiro), 0);
        // The other station wins the second: here the claim fails.
        QCOMPARE(apagarNaOutra(segundo), 1);
        QVERIFY(!QueryUtility::Impressao::ApagarFilaImpressao(segundo));
        QCOMPARE(contar("select count(*) from fila_impressao"), 0);
        outra.close();
    }

    void escolhaDeImpressoraPorBotao_data()
    {
        QTest::addColumn<int>("anterior"); // printer of the existing row, -1 for no row
        QTest::addColumn<int>("nova");
        QTest::addColumn<int>("linhas");
        QTest::addColumn<QString>("lida");
        QTest::newRow("insere") << -1 << 2 << 1 << "COZINHA";
        QTest::newRow("atualiza") << 1 << 2 << 1 << "COZINHA";
        // "Não Imprimir" stays a choice: a station with one printer is not given it back.
        QTest::newRow("nao imprimir fica escolhido") << 1 << 0 << 1 << "";
        QTest::newRow("nao imprimir sem linha") << -1 << 0 << 1 << "";
    }
    void escolhaDeImpressoraPorBotao()
    {
        QFETCH(int, anterior);
        QFETCH(int, nova);
        QFETCH(int, linhas);
        QFETCH(QString, lida);
        if (anterior >= 0)
            QVERIFY(BancoTeste::exec(QString("insert into lugar_prt (cod_botao, hostname, id_impressora) "
                                             "values (8, 'caixa1', %1)")
                                         .arg(anterior)));
        // Another station's choice for the same button is never touched.
        QVERIFY(BancoTeste::exec("insert into lugar_prt (cod_botao, hostname, id_impressora) values (8, 'caixa2', 1)"));

        // In every data row the expected count is 1: an existing row is updated, never duplicated.
        QVERIFY(QueryUtility::Impressao::GravarImpressora(8, nova, "caixa1"));
        QCOMPARE(contar("select count(*) from lugar_prt where cod_botao=8 and hostname='caixa1'"), linhas);
        QCOMPARE(QueryUtility::Impressao::LerLugarPrt(8, "caixa1"), lida);
        // The caixa2 row still points at printer 1 and reads back as its nome_sistema.
        QCOMPARE(QueryUtility::Impressao::LerLugarPrt(8, "caixa2"), QStringLiteral("EPSON_CX"));
        QCOMPARE(QueryUtility::Impressao::LerLugarPrt(9, "caixa1"), QString());
    }

    void escolhaPelaCaixaDeImpressoras()
    {
        QComboBox caixa;
        // The empty-string data stands for not printing. The call returns the current item's data
        // as text, "2" and then "", and the empty choice is stored as id_impressora 0.
        caixa.addItem("Não Imprimir", QString(""));
        caixa.addItem("Cozinha", 2);
        caixa.setCurrentIndex(1);
        QCOMPARE(gravaImpressoraCombo(14, &caixa, "caixa1"), QStringLiteral("2"));
        QCOMPARE(QueryUtility::Impressao::LerLugarPrt(14, "caixa1"), QStringLiteral("COZINHA"));
        caixa.setCurrentIndex(0);
        QCOMPARE(gravaImpressoraCombo(14, &caixa, "caixa1"), QString(""));
        QCOMPARE(QueryUtility::Impressao::LerLugarPrt(14, "caixa1"), QString());
        QCOMPARE(contar("select count(*) from lugar_prt where cod_botao=14 and id_impressora=0"), 1);
    }

    void idDaImpressoraPeloTexto_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("id");
        QTest::newRow("nome e host") << "COZINHA:cozinha" << 2;
        QTest::newRow("so o nome") << "EPSON_CX" << 1;
        // When the name matches, the host after the colon does not change the result.
        QTest::newRow("host errado nao importa") << "EPSON_CX:outra" << 1;
        QTest::newRow("desconhecida") << "HP:caixa1" << 0;
        // Printer 3's nome_sistema is empty, yet ":caixa1" resolves to 0, the same result as an
        // unknown name.
        QTest::newRow("vazio casa nome vazio mas da 0") << ":caixa1" << 0;
    }
    void idDaImpressoraPeloTexto()
    {
        QFETCH(QString, texto);
        QFETCH(int, id);
        QCOMPARE(QueryUtility::Impressao::LerIdImpressora(texto), id);
        // Both lookups must agree for every input; the second one is called with a null first
        // argument.
        QCOMPARE(QueryUtility::Impressao::LerIdImpressora2(nullptr, texto), id);
    }

    void enderecoDoServidorDaImpressora()
    {
        int porta = -1;
        // Printer 1's hostname caixa1 leads to the servidores row, whose text port '7001' comes
        // back as the int 7001.
        QCOMPARE(QueryUtility::Impressao::LerIpPortaImpressora(1, porta), QStringLiteral("192.168.0.10"));
        QCOMPARE(porta, 7001);
        // The kitchen's station has no server row: empty address, port 0.
        porta = -1;
        // porta is set to -1 before each call, so reading 0 proves the function writes 0 when no
        // server is found.
        QCOMPARE(QueryUtility::Impressao::LerIpPortaImpressora(2, porta), QString());
        QCOMPARE(porta, 0);
        porta = -1;
        QCOMPARE(QueryUtility::Impressao::LerIpPortaImpressora(99, porta), QString());
        QCOMPARE(porta, 0);

        QCOMPARE(QueryUtility::Impressao::LerPortaServidor("caixa1"), 7001);
        QCOMPARE(QueryUtility::Impressao::LerPortaServidor("cozinha"), 0);
    }

    void impressorasDaEstacao()
    {
        QVERIFY(QueryUtility::Impressao::TemImpressoraHost("caixa1"));
        // cozinha counts as having a printer even though it has no servidores row.
        QVERIFY(QueryUtility::Impressao::TemImpressoraHost("cozinha"));
        QVERIFY(!QueryUtility::Impressao::TemImpressoraHost("balcao"));
        QVERIFY(!QueryUtility::Impressao::TemImpressoraHost(""));

        QSqlQueryModel m;
        QueryUtility::Impressao::LerImpressoras(&m);
        // All three printers are listed, the one with an empty name included.
        QCOMPARE(m.rowCount(), 3);
        QCOMPARE(m.record().fieldName(0), QStringLiteral("id_impressora"));
        QCOMPARE(m.record().fieldName(1), QStringLiteral("nome_sistema"));
    }
};

// QTEST_MAIN is used here rather than the GUI-less variant because the QComboBox in
// escolhaPelaCaixaDeImpressoras needs a QApplication.
QTEST_MAIN(TstImpressao)
#include "tst_impressao.moc"
