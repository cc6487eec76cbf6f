#include "core/comandoestacao.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "mainwindow/myserver.h"
#include "data/qu_impressao.h"
#include "printing/janelas/filaimpressaojanela.h"
#include "printing/impressao.h"
#include "support/bancoteste.h"
#include "support/sessaoteste.h"

#include <QComboBox>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

// The producer's side: the station's printer choices, queuing a job, and the notice that
// wakes the printer's station in print mode 3.
class TstFilaImpressao : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    static int contar(const QString &sql) { return BancoTeste::valor(sql).toInt(); }
    static void impressora(int id, const QString &nome, const QString &exibido, const QString &host)
    {
        QVERIFY(BancoTeste::exec(
            QString("insert into impressoras (id_impressora, nome_sistema, printer_name, hostname, path) "
                    "values (%1, '%2', '%3', '%4', 'usbprn:1')")
                .arg(id)
                .arg(nome, exibido, host)));
    }
    static void escolha(int codigo, int id, const QString &host = QStringLiteral("caixa1"))
    {
        QVERIFY(
            BancoTeste::exec(QString("insert into lugar_prt (cod_botao, hostname, id_impressora) values (%1, '%2', %3)")
                                 .arg(codigo)
                                 .arg(host)
                                 .arg(id)));
    }
    // Waits (processing events) until the condition holds or 3 s pass.
    template <typename F>
    static bool esperar(F condicao)
    {
        QDeadlineTimer prazo(3000);
        while (!condicao() && !prazo.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return condicao();
    }

private slots:
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
        alterarSessao([&](Sessao &s) { s.estacao = QStringLiteral("caixa1"); });
        configuracoes().printModo = 0;
        avisoServidorImpressao = false;
        QVERIFY(BancoTeste::exec("delete from impressoras"));
        QVERIFY(BancoTeste::exec("delete from lugar_prt"));
        impressora(1, "EPSON-1", "Balcao", "caixa1");
        impressora(2, "EPSON-2", "Cozinha", "cozinha1");
    }
    void cleanup() { m_banco.destruir(); }

    void comboDaEstacao_data()
    {
        QTest::addColumn<int>("escolhida"); // lugar_prt for code 7 on this station: -1 no row, 0 "Não Imprimir"
        QTest::addColumn<int>("indice");
        QTest::addColumn<QString>("espec");
        // A station that owns a single printer and never chose prints there.
        QTest::newRow("nunca escolhida") << -1 << 1 << "EPSON-1:caixa1";
        QTest::newRow("não imprimir") << 0 << 0 << ":caixa1";
        QTest::newRow("impressora de outra estação") << 2 << 2 << "EPSON-2:caixa1";
        QTest::newRow("impressora apagada") << 99 << 0 << ":caixa1";
    }
    void comboDaEstacao()
    {
        QFETCH(int, escolhida);
        QFETCH(int, indice);
        QFETCH(QString, espec);
        if (escolhida >= 0)
            escolha(7, escolhida);
        escolha(7, 1, "outra"); // another station's choice never counts here
        QSqlQueryModel impressoras;
        impressoras.setQuery("select * from impressoras order by id_impressora");
        QComboBox combo;
        combo.addItem("resto de antes");
        QCOMPARE(preencheComboImpressoras(7, &impressoras, &combo), espec);
        QCOMPARE(combo.count(), 3);
        QCOMPARE(combo.itemText(0), QString::fromUtf8("Não Imprimir"));
        QCOMPARE(combo.itemData(0).toString(), QString());
        QCOMPARE(combo.itemText(1), QStringLiteral("Balcao:caixa1"));
        QCOMPARE(combo.itemData(1).toString(), QStringLiteral("1"));
        QCOMPARE(combo.itemText(2), QStringLiteral("Cozinha:cozinha1"));
        QCOMPARE(combo.itemData(2).toString(), QStringLiteral("2"));
        QCOMPARE(combo.currentIndex(), indice);
    }

    // The station's single printer stands for a use never chosen, but not for the second
    // printer of a pair, nor where the station owns two; "Não Imprimir", once chosen, stays.
    void impressoraUnicaDaEstacao()
    {
        QCOMPARE(QueryUtility::Impressao::LerLugarPrt(1, "caixa1"), QStringLiteral("EPSON-1"));
        QCOMPARE(QueryUtility::Impressao::LerLugarPrt(8, "caixa1"), QStringLiteral("EPSON-1"));
        for (int segunda : {18, 19, 20, 21, 22})
            QCOMPARE(QueryUtility::Impressao::LerLugarPrt(segunda, "caixa1"), QString());
        QCOMPARE(QueryUtility::Impressao::LerLugarPrt(1, "sem-impressora"), QString());

        QVERIFY(QueryUtility::Impressao::GravarImpressora(1, 2, "caixa1"));
        QCOMPARE(QueryUtility::Impressao::LerLugarPrt(1, "caixa1"), QStringLiteral("EPSON-2"));
        QVERIFY(QueryUtility::Impressao::GravarImpressora(1, 0, "caixa1"));
        QCOMPARE(QueryUtility::Impressao::LerLugarPrt(1, "caixa1"), QString());
        QCOMPARE(contar("select count(*) from lugar_prt where cod_botao=1 and hostname='caixa1' and id_impressora=0"),
                 1);

        impressora(3, "EPSON-3", "Balcao 2", "caixa1");
        QCOMPARE(QueryUtility::Impressao::LerLugarPrt(8, "caixa1"), QString());
    }

    void enfileira_data()
    {
        QTest::addColumn<QString>("espec");
        QTest::addColumn<bool>("resultado");
        QTest::addColumn<int>("impressora"); // id_prt of the stored job, 0 no job
        QTest::newRow("não imprimir") << ":caixa1" << true << 0;
        QTest::newRow("vazia") << "" << true << 0;
        QTest::newRow("apagada") << "SUMIU:caixa1" << false << 0;
        QTest::newRow("nome sem estação") << "EPSON-2" << true << 2;
        QTest::newRow("estação de quem escolheu") << "EPSON-1:outra" << true << 1;
    }
    void enfileira()
    {
        QFETCH(QString, espec);
        QFETCH(bool, resultado);
        QFETCH(int, impressora);
        // A batch time past 2038 still fits.
        const qint64 lote = 2240000000LL;
        QCOMPARE(enfileiraImpressao(nullptr, 45, espec, TipoPedidoMesa | FlagPreparo, 12, lote, "obs"), resultado);
        QCOMPARE(contar("select count(*) from fila_impressao"), impressora ? 1 : 0);
        if (!impressora)
            return;
        QSqlQuery q("select id_prt, pedido, arquivo, tipo, nummesa, comanda, texto from fila_impressao");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), impressora);
        QCOMPARE(q.value(1).toInt(), 45);
        QCOMPARE(q.value(2).toString(), QString());
        QCOMPARE(q.value(3).toInt(), 32772);
        QCOMPARE(q.value(4).toInt(), 12);
        QCOMPARE(q.value(5).toLongLong(), lote);
        QCOMPARE(q.value(6).toString(), QStringLiteral("obs"));
    }

    void enfileiraFalhaOuDesfazComOProdutor()
    {
        // Inside the producer's transaction: its rollback takes the job with it.
        QVERIFY(QSqlDatabase::database().transaction());
        QVERIFY(enfileiraImpressao(nullptr, 1, "EPSON-1:caixa1", TipoPedido, 0, 0, QString()));
        QVERIFY(QSqlDatabase::database().rollback());
        QCOMPARE(contar("select count(*) from fila_impressao"), 0);
        // A failed insert is a failure the producer sees.
        QVERIFY(BancoTeste::exec("rename table fila_impressao to fila_fora"));
        QVERIFY(!enfileiraImpressao(nullptr, 1, "EPSON-1:caixa1", TipoPedido, 0, 0, QString()));
        QVERIFY(BancoTeste::exec("rename table fila_fora to fila_impressao"));
    }

    void avisoSoNoModoServidor()
    {
        QTcpServer servidor;
        QVERIFY(servidor.listen(QHostAddress::LocalHost));
        QVERIFY(BancoTeste::exec(
            QString("insert into servidores (hostname, ip, porta) values ('caixa1', '127.0.0.1', '%1')")
                .arg(servidor.serverPort())));
        for (int modo : {0, 1, 2}) {
            configuracoes().printModo = modo;
            QCOMPARE(avisaServidorImpressao("EPSON-1:caixa1"), 0);
        }
        QVERIFY(!servidor.waitForNewConnection(200));
        QVERIFY(!avisoServidorImpressao);
        configuracoes().printModo = 3;
        QCOMPARE(avisaServidorImpressao("SUMIU:caixa1"), 0);
        QCOMPARE(avisaServidorImpressao(":caixa1"), 0);
        QVERIFY(!avisoServidorImpressao);
    }

    void avisoExatoEEncerradoPelaResposta()
    {
        configuracoes().printModo = 3;
        alterarSessao([&](Sessao &s) { s.estacao = QStringLiteral("balcao2"); });
        QTcpServer servidor;
        QVERIFY(servidor.listen(QHostAddress::LocalHost));
        QVERIFY(BancoTeste::exec(
            QString("insert into servidores (hostname, ip, porta) values ('caixa1', '127.0.0.1', '%1')")
                .arg(servidor.serverPort())));
        QCOMPARE(avisaServidorImpressao("EPSON-1:balcao2"), 1);
        QVERIFY(avisoServidorImpressao);
        QVERIFY(servidor.waitForNewConnection(3000));
        QTcpSocket *conexao = servidor.nextPendingConnection();
        QByteArray recebido;
        QVERIFY(esperar([&] {
            recebido += conexao->readAll();
            return recebido.size() >= 13;
        }));
        QCOMPARE(recebido, QByteArray("balcao2:print"));
        QVERIFY(avisoServidorImpressao);
        conexao->write("balcao2:print:ok");
        QVERIFY(esperar([] { return !avisoServidorImpressao; }));
        // The notice's socket closes itself once answered.
        QVERIFY(esperar([&] { return conexao->state() == QAbstractSocket::UnconnectedState; }));
    }

    void avisoSemServidorFicaPendente()
    {
        configuracoes().printModo = 3;
        QCOMPARE(avisaServidorImpressao("EPSON-2:caixa1"), 1);
        QVERIFY(avisoServidorImpressao);
        QVERIFY(BancoTeste::exec("insert into servidores (hostname, ip, porta) values ('cozinha1', '127.0.0.1', '0')"));
        avisoServidorImpressao = false;
        QCOMPARE(avisaServidorImpressao("EPSON-2:caixa1"), 1);
        QVERIFY(avisoServidorImpressao);
    }

    void cadaAvisoVaiParaSuaEstacao()
    {
        configuracoes().printModo = 3;
        QTcpServer caixa, cozinha;
        QVERIFY(caixa.listen(QHostAddress::LocalHost) && cozinha.listen(QHostAddress::LocalHost));
        QVERIFY(BancoTeste::exec(
            QString("insert into servidores (hostname, ip, porta) values ('caixa1', '127.0.0.1', '%1'), "
                    "('cozinha1', '127.0.0.1', '%2')")
                .arg(caixa.serverPort())
                .arg(cozinha.serverPort())));
        // The first notice gets no answer yet; the second must not ride on its connection.
        QCOMPARE(avisaServidorImpressao("EPSON-1:caixa1"), 1);
        QCOMPARE(avisaServidorImpressao("EPSON-2:caixa1"), 1);
        QVERIFY(caixa.waitForNewConnection(3000));
        QVERIFY(cozinha.waitForNewConnection(3000));
        QTcpSocket *a = caixa.nextPendingConnection();
        QTcpSocket *b = cozinha.nextPendingConnection();
        QByteArray ra, rb;
        QVERIFY(esperar([&] {
            ra += a->readAll();
            rb += b->readAll();
            return ra.size() >= 12 && rb.size() >= 12;
        }));
        QCOMPARE(ra, QByteArray("caixa1:print"));
        QCOMPARE(rb, QByteArray("caixa1:print"));
        QVERIFY(!caixa.hasPendingConnections() && !cozinha.hasPendingConnections());
    }

    // Only the station's ":ok" for this very notice ends it: an echo without ":ok", a
    // connection closed without an answer, or silence sends it again after the pause; an
    // answer in two pieces is taken whole. Until then the sales window shows the error.
    void avisoSoTerminaComOk()
    {
        configuracoes().printModo = 3;
        alterarSessao([&](Sessao &s) { s.estacao = QStringLiteral("balcao2"); });
        const int resposta = EsperaAvisoImpressao::respostaMs, pausa = EsperaAvisoImpressao::novaTentativaMs;
        EsperaAvisoImpressao::respostaMs = 500;
        EsperaAvisoImpressao::novaTentativaMs = 100;
        QTcpServer servidor;
        QVERIFY(servidor.listen(QHostAddress::LocalHost));
        QVERIFY(BancoTeste::exec(
            QString("insert into servidores (hostname, ip, porta) values ('caixa1', '127.0.0.1', '%1')")
                .arg(servidor.serverPort())));
        QCOMPARE(avisaServidorImpressao("EPSON-1:balcao2"), 1);
        // Try by try: what the station answers, and whether it was read as taken.
        const QList<QByteArray> respostas{"balcao2:print", "", "(nada)", "balcao2:pr|int:ok"};
        int tentativa = 0;
        for (const QByteArray &r : respostas) {
            ++tentativa;
            // The tries run on this thread's events: they are processed while waiting.
            QVERIFY2(esperar([&] { return servidor.hasPendingConnections() || servidor.waitForNewConnection(5); }),
                     qPrintable(QString::number(tentativa)));
            QTcpSocket *conexao = servidor.nextPendingConnection();
            QByteArray recebido;
            QVERIFY(esperar([&] {
                recebido += conexao->readAll();
                return recebido.size() >= 13;
            }));
            QCOMPARE(recebido, QByteArray("balcao2:print"));
            QVERIFY(avisoServidorImpressao);
            if (r == "(nada)")
                continue; // silent: the try ends by its wait
            for (const QByteArray &pedaco : r.split('|')) {
                conexao->write(pedaco);
                conexao->flush();
                QTest::qWait(30);
            }
            if (r.isEmpty())
                conexao->disconnectFromHost();
        }
        QVERIFY(esperar([] { return !avisoServidorImpressao; }));
        QCOMPARE(tentativa, 4);
        QTest::qWait(800);
        QVERIFY(!servidor.hasPendingConnections() && !servidor.waitForNewConnection(0)); // no fifth try
        EsperaAvisoImpressao::respostaMs = resposta;
        EsperaAvisoImpressao::novaTentativaMs = pausa;
    }

    // A station that never answers gets a few tries, then the error stays shown.
    void avisoDesisteDepoisDasTentativas()
    {
        configuracoes().printModo = 3;
        const int resposta = EsperaAvisoImpressao::respostaMs, pausa = EsperaAvisoImpressao::novaTentativaMs,
                  tentativas = EsperaAvisoImpressao::tentativas;
        EsperaAvisoImpressao::respostaMs = 200;
        EsperaAvisoImpressao::novaTentativaMs = 50;
        EsperaAvisoImpressao::tentativas = 3;
        QTcpServer servidor;
        QVERIFY(servidor.listen(QHostAddress::LocalHost));
        QVERIFY(BancoTeste::exec(
            QString("insert into servidores (hostname, ip, porta) values ('cozinha1', '127.0.0.1', '%1')")
                .arg(servidor.serverPort())));
        QCOMPARE(avisaServidorImpressao("EPSON-2:caixa1"), 1);
        int conexoes = 0;
        QDeadlineTimer prazo(3000);
        while (!prazo.hasExpired()) {
            // The event loop may have taken the connection in already.
            if (servidor.hasPendingConnections() || servidor.waitForNewConnection(20))
                while (servidor.nextPendingConnection())
                    ++conexoes;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        QCOMPARE(conexoes, 3);
        QVERIFY(avisoServidorImpressao);
        EsperaAvisoImpressao::respostaMs = resposta;
        EsperaAvisoImpressao::novaTentativaMs = pausa;
        EsperaAvisoImpressao::tentativas = tentativas;
    }

    // The printer's station obeys the notice signed with the shop's secret; one signed with
    // another secret (another shop, another program) is refused and stays outstanding.
    void servidorDeComandosDaEstacaoRecebeOAviso()
    {
        configuracoes().printModo = 3;
        const QByteArray daLoja = ComandoEstacao::novaChave();
        ComandoEstacao::definirChave(daLoja);
        {
            QTcpServer livre;
            QVERIFY(livre.listen(QHostAddress::Any, 0));
            portaServidor = livre.serverPort();
        }
        MyServer servidor;
        QVERIFY(servidor.startServer());
        portaServidor = 0;
        QVERIFY(BancoTeste::exec(
            QString("insert into servidores (hostname, ip, porta) values ('cozinha1', '127.0.0.1', '%1')")
                .arg(servidor.serverPort())));
        flagImprimir = false;
        QCOMPARE(avisaServidorImpressao("EPSON-2:caixa1"), 1);
        QVERIFY(esperar([] { return flagImprimir.load(); }));
        QVERIFY(esperar([] { return !avisoServidorImpressao; }));

        // The sender signs with a secret that is not the shop's: both stations read the key
        // from one place, so this is what a stranger's program does.
        const int tentativas = EsperaAvisoImpressao::tentativas;
        EsperaAvisoImpressao::tentativas = 1;
        flagImprimir = false;
        const QByteArray estranha = ComandoEstacao::novaChave();
        ComandoEstacao::definirChave(estranha);
        QCOMPARE(avisaServidorImpressao("EPSON-2:caixa1"), 1);
        // Signed as it was sent; the server checks with the shop's key.
        ComandoEstacao::definirChave(daLoja);
        QVERIFY(!esperar([] { return flagImprimir.load(); }));
        QVERIFY(avisoServidorImpressao);
        EsperaAvisoImpressao::tentativas = tentativas;
    }
};

QTEST_MAIN(TstFilaImpressao)
#include "tst_filaimpressao.moc"
