// The main window's broker links against the real broker: the local print link, the
// platform receiver with its settings row, the transmitter and the order import.
#include "core/globais.h"
#include "core/configuracoes.h"
#include "platform/cliente.h"
#include "core/relogio.h"
#include "core/textcipher.h"
#include "mainwindow/janelas/ligacoesbroker.h"
#include "messaging/amqp/qamqpclient.h"
#include "messaging/amqp/qamqpqueue.h"
#include "support/bancoteste.h"
#include "support/brokerteste.h"
#include "support/respondedialogos.h"
#include "support/sessaoteste.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTcpServer>
#include <QtTest>

namespace {

// Store id given to the platform client; ping and new-order texts carrying it are this station's
// own, while any other id only shows in the label.
const int LOJA = 4242;

// Both consumers of a link's client have reached consume.
bool consumindo(QAmqpClient *c)
{
    // True once the client's most recently created queue is consuming. A null client (before a
    // link exists) or one with no queue yet gives false, so this can be polled from the start.
    if (!c)
        return false;
    const auto filas = c->findChildren<QAmqpQueue *>();
    return !filas.isEmpty() && filas.last()->isConsuming();
}

QString token(const QStringList &campos)
{
    // Joins the fields with ':' and enciphers them the way the settings row's token column holds
    // them, so a test can vary the field count.
    return TextCipher().cifrarTexto(campos.join(QLatin1Char(':')));
}

QStringList camposPlataforma()
{
    // Ten fields in the order the receiver reads them, as the checks in configuracaoDaPlataforma
    // show: broker host; database name, user, password and port; broker user and password; broker
    // port; virtual host; and API key.
    return {BrokerTeste::host(),
            "vdbase",
            "vduser",
            "vdsenha",
            "3307",
            "guest",
            "guest",
            QString::number(BrokerTeste::porta()),
            BrokerTeste::vhostProprio(),
            "chave-api"};
}

// The test's own "logs": other tests publish on the shared node's at the same time.
bool publicar(const QString &texto)
{
    return BrokerTeste::publicarExterno(QStringLiteral("logs"), texto, 0, BrokerTeste::vhostProprio());
}

// A peer of the layer watching "logs".
std::unique_ptr<QAmqpClient> observador()
{
    // Returns an unconnected client on the test's own virtual host. The caller attaches its chain
    // before connecting, and the unique_ptr deletes the client when the test ends.
    std::unique_ptr<QAmqpClient> obs(new QAmqpClient);
    obs->setHost(BrokerTeste::host());
    obs->setPort(BrokerTeste::porta());
    obs->setVirtualHost(BrokerTeste::vhostProprio());
    return obs;
}

bool gravarVorlandestino(const QString &host, const QString &tok, int ativo = 1)
{
    // Writes the settings row that startReceiver reads; hostname picks the station the row is for,
    // and the token and host are put into the SQL text as given.
    return BancoTeste::exec(QStringLiteral("insert into vorlandestino (vd_user, vd_pass, token, ativo, hostname) "
                                           "values ('dono', 'segredo', '%1', %2, '%3')")
                                .arg(tok)
                                .arg(ativo)
                                .arg(host));
}

} // namespace

// Tests share process-wide state (Plataforma::cliente(), configuracoes(), clienteBrokerLocal,
// ultimaImpressao), so each test starts from the values limparValores sets.
class TstAmqpLinks : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    // Fixed clock value: the print time, the ping label and the next reception time are all
    // checked against it.
    const QDateTime m_agora{QDate(2025, 3, 14), QTime(12, 30)};
    // Station name unique to this process, so runs sharing one broker never match each other's
    // print texts.
    QString m_estacao;

    // Resets every global a test changes. recebimentoLigado starts true so the settings tests can
    // see it switched off, and the broker fields start empty so each test sets only the ones it
    // needs.
    void limparValores()
    {
        alterarSessao([&](Sessao &s) { s.estacao = m_estacao; });
        Plataforma::cliente().idLoja = 0;
        Plataforma::cliente().listaPedidos.clear();
        ultimaImpressao = QDateTime();
        Plataforma::cliente().verificarPedidos = false;
        Plataforma::cliente().novoPedido = false;
        Plataforma::cliente().recebimentoLigado = true;
        configuracoes().auditoriaLigada = false;
        Plataforma::cliente().host.clear();
        Plataforma::cliente().portaBroker.clear();
        Plataforma::cliente().vhostBroker.clear();
        Plataforma::cliente().usuarioBroker.clear();
        Plataforma::cliente().senhaBroker.clear();
        Plataforma::cliente().chaveApi.clear();
        configuracoes().hostBrokerLocal.clear();
        configuracoes().portaBrokerLocal.clear();
    }

    // Broker tests call this first and skip when no test broker is available.
    bool precisaBroker() { return BrokerTeste::disponivel(); }

private slots:
    void initTestCase() { m_estacao = QStringLiteral("zqestacao%1").arg(QCoreApplication::applicationPid()); }
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
        Relogio::fixar(m_agora);
        limparValores();
    }
    void cleanup()
    {
        // startLocalBroker stores its client in the global clienteBrokerLocal; deleting it here
        // keeps one test's link from receiving during the next test.
        delete clienteBrokerLocal;
        clienteBrokerLocal = nullptr;
        Relogio::liberar();
        m_banco.destruir();
    }

    // ---- local link ----

    void localSemHostNaoLiga()
    {
        // With no config rows there is no local host, so no client is created.
        LigacoesBroker l;
        l.startLocalBroker();
        QVERIFY(clienteBrokerLocal == nullptr);
    }

    void localPortaVaziaUsaPadrao()
    {
        // Tag 35 holds the local host and tag 39 its port. An empty port falls back to 5672, the
        // AMQP default, and the client reconnects on its own.
        QVERIFY(BancoTeste::exec("insert into config (tag, valor) values (35, '127.0.0.1'), (39, '')"));
        LigacoesBroker l;
        l.startLocalBroker();
        QVERIFY(clienteBrokerLocal);
        QCOMPARE(clienteBrokerLocal->port(), quint16(5672));
        QVERIFY(clienteBrokerLocal->autoReconnect());
    }

    void localImpressao()
    {
        if (!precisaBroker())
            QSKIP("sem broker de teste");
        QVERIFY(!BrokerTeste::vhostProprio().isEmpty());
        // Tags are 35 host, 36 virtual host, 37 and 38 user and password, and 39 port. The arg
        // calls fill %1, %2 and %3 in order, hence %3 for the virtual host.
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into config (tag, valor) values (35, '%1'), (36, '%3'), "
                                                "(37, 'guest'), (38, 'guest'), (39, '%2')")
                                     .arg(BrokerTeste::host())
                                     .arg(BrokerTeste::porta())
                                     .arg(BrokerTeste::vhostProprio())));
        QLabel local, remoto;
        LigacoesBroker l;
        l.setLabels(&local, &remoto);
        l.startLocalBroker();
        QVERIFY(clienteBrokerLocal);
        QCOMPARE(configuracoes().hostBrokerLocal, BrokerTeste::host());
        // Allows up to 20 s for the connect, declare and bind chain to reach consume.
        QVERIFY(BrokerTeste::aguardar([] { return consumindo(clienteBrokerLocal); }, 20000));

        // What the broker holds: "logs" as a fan-out, and the link's exclusive,
        // broker-named queue bound to it with its own name.
        const QString fila = clienteBrokerLocal->findChildren<QAmqpQueue *>().last()->name();
        // Queues named by the broker carry the amq.gen- prefix.
        QVERIFY(fila.startsWith(QLatin1String("amq.gen-")));
        const QString vhost = BrokerTeste::vhostProprio();
        QVERIFY(BrokerTeste::rabbitmqctl({"list_exchanges", "-p", vhost, "name", "type"}).contains("logs\tfanout"));
        QVERIFY(BrokerTeste::rabbitmqctl({"list_queues", "-p", vhost, "name", "exclusive"}).contains(fila + "\ttrue"));
        QVERIFY(
            BrokerTeste::rabbitmqctl({"list_bindings", "-p", vhost, "source_name", "destination_name", "routing_key"})
                .contains("logs\t" + fila + "\t" + fila));

        struct Caso
        {
            QString texto;
            bool imprime;
        };
        // A print text has the form command:printer:station. Only a text with three fields, the
        // command print and the exact station name prints, but every text still reaches the label.
        const QList<Caso> casos = {
            {"print:PRN:outra" + m_estacao, false},      // another station's printer
            {"print:PRN", false},                        // two fields
            {"scan:PRN:" + m_estacao, false},            // another command
            {"print:PRN:" + m_estacao.toUpper(), false}, // host names compare exactly
            {"print:Impressora Caixa:" + m_estacao, true},
        };
        for (const Caso &c : casos) {
            // Cleared for each case so a print from an earlier case cannot pass for this one.
            ultimaImpressao = QDateTime();
            QVERIFY(publicar(c.texto));
            // The label showing the text proves it was handled before ultimaImpressao is checked.
            QVERIFY2(BrokerTeste::aguardar([&] { return local.text() == c.texto; }, 10000), qPrintable(c.texto));
            // A print records the fixed clock time; a refused text leaves the cleared value.
            QCOMPARE(ultimaImpressao, c.imprime ? m_agora : QDateTime());
        }
    }

    // ---- platform settings row ----

    void configuracaoDaPlataforma_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("tok");
        QTest::addColumn<bool>("configura");
        QTest::addColumn<bool>("erro");
        const QStringList dez = camposPlataforma();
        QTest::newRow("outra estação") << "outraestacao" << token(dez) << false << false;
        QTest::newRow("estação vazia") << "" << token(dez) << false << false;
        // Nine fields and an undecipherable token both raise the error dialog; rows for another
        // station or with an empty host are ignored without a dialog.
        QTest::newRow("nove campos") << "*" << token(dez.mid(0, 9)) << false << true;
        QTest::newRow("cifra estragada") << "*" << QString("bm8gY2lmcmE=") << false << true;
        QTest::newRow("dez campos") << "*" << token(dez) << true << false;
    }
    void configuracaoDaPlataforma()
    {
        QFETCH(QString, host);
        QFETCH(QString, tok);
        QFETCH(bool, configura);
        QFETCH(bool, erro);
        // Rows marked "*" are written for this run's station; the others keep their host as given.
        QVERIFY(gravarVorlandestino(host == "*" ? m_estacao : host, tok));
        // Earlier values, which must survive every case that does not configure the platform.
        Plataforma::cliente().host = "anterior";
        Plataforma::cliente().chaveApi = "chave-anterior";
        RespondeDialogos respostas;
        LigacoesBroker l;
        l.startReceiver();

        QCOMPARE(respostas.titulos(), erro ? QStringList{"Erro Vorlandestino"} : QStringList());
        if (erro)
            QCOMPARE(respostas.textos(), QStringList{QString::fromUtf8("Erro na configuração de Vorlandestino")});
        // A row that does not configure the platform switches receiving off, unlike having no row
        // at all as in semLinhaDeConfiguracao.
        QCOMPARE(Plataforma::cliente().recebimentoLigado, configura);
        QCOMPARE(Plataforma::cliente().host, configura ? BrokerTeste::host() : QString("anterior"));
        QCOMPARE(Plataforma::cliente().chaveApi, configura ? QString("chave-api") : QString("chave-anterior"));
        // The receiver client exists in every case; only a configuring row gives it a host.
        QCOMPARE(l.clienteBrokerOnline->host(), configura ? BrokerTeste::host() : QString());
        if (configura) {
            QCOMPARE(Plataforma::cliente().hostAtivo, m_estacao);
            QCOMPARE(Plataforma::cliente().nomeBase, QString("vdbase"));
            QCOMPARE(Plataforma::cliente().usuarioBase, QString("vduser"));
            QCOMPARE(Plataforma::cliente().senhaBase, QString("vdsenha"));
            QCOMPARE(Plataforma::cliente().portaBase, QString("3307"));
            QCOMPARE(Plataforma::cliente().usuarioBroker, QString("guest"));
            QCOMPARE(Plataforma::cliente().portaBroker, QString::number(BrokerTeste::porta()));
            QCOMPARE(Plataforma::cliente().vhostBroker, BrokerTeste::vhostProprio());
            // usuarioVd and senhaVd come from the row's vd_user and vd_pass columns, not from the
            // token.
            QCOMPARE(l.usuarioVd, QString("dono"));
            QCOMPARE(l.senhaVd, QString("segredo"));
            QVERIFY(Plataforma::cliente().integracaoAtiva);
            QCOMPARE(l.clienteBrokerOnline->port(), BrokerTeste::porta());
        }
    }

    // With no settings row, receiving stays on, the earlier host is kept and the receiver client
    // has an empty host.
    void semLinhaDeConfiguracao()
    {
        Plataforma::cliente().host = "anterior";
        LigacoesBroker l;
        l.startReceiver();
        QVERIFY(Plataforma::cliente().recebimentoLigado);
        QCOMPARE(Plataforma::cliente().host, QString("anterior"));
        QVERIFY(l.clienteBrokerOnline->host().isEmpty());
    }

    // ---- platform receiver ----

    void receptorDaPlataforma()
    {
        if (!precisaBroker())
            QSKIP("sem broker de teste");
        QVERIFY(gravarVorlandestino(m_estacao, token(camposPlataforma())));
        Plataforma::cliente().idLoja = LOJA;
        QLabel local, remoto;
        LigacoesBroker l;
        l.setLabels(&local, &remoto);
        // nping counts pings not yet answered; only the station's own ping lowers it.
        l.nping = 3;
        // Twice, as a login other than the cashier's does: still one chain.
        l.startReceiver();
        l.startReceiver();
        QVERIFY(BrokerTeste::aguardar([&] { return consumindo(l.clienteBrokerOnline); }, 20000));

        // Texts that only show in the label.
        const QStringList soRotulo = {"ping:99",          "pedido_novo:99", "pedido_novo:abc",
                                      "status:4242:77:3", "ping",           QString::fromUtf8("ação:4242")};
        for (const QString &t : soRotulo) {
            QVERIFY(publicar(t));
            QVERIFY2(BrokerTeste::aguardar([&] { return remoto.text() == t; }, 10000), qPrintable(t));
            QCOMPARE(l.nping, 3);
            QVERIFY(!Plataforma::cliente().verificarPedidos);
            // No text here schedules a reception, so proximaRecepcao stays invalid.
            QVERIFY(!l.proximaRecepcao.isValid());
        }

        // The station's own ping comes back: one less unanswered, the time in the label.
        QVERIFY(publicar("ping:4242"));
        QVERIFY(BrokerTeste::aguardar([&] { return l.nping == 2; }, 10000));
        // The station's own ping shows the fixed clock time in dd/MM/yy hh:mm form instead of its
        // text.
        QCOMPARE(remoto.text(), QString("14/03/25 12:30"));
        // A marker after it: by then a second copy of the ping would have arrived too.
        QVERIFY(publicar("marca"));
        QVERIFY(BrokerTeste::aguardar([&] { return remoto.text() == "marca"; }, 10000));
        QCOMPARE(l.nping, 2);
        // Still one queue on the client after two starts, so no second consumer was added.
        QCOMPARE(l.clienteBrokerOnline->findChildren<QAmqpQueue *>().size(), 1);

        QVERIFY(publicar("pedido_novo:4242"));
        QVERIFY(BrokerTeste::aguardar([&] { return Plataforma::cliente().verificarPedidos; }, 10000));
        // The station's own new-order text sets verificarPedidos and schedules the next reception
        // 300 s (five minutes) after the fixed clock time.
        QCOMPARE(l.proximaRecepcao, m_agora.addSecs(300));
    }

    // ---- transmitter ----

    void enfileirar()
    {
        // Without a store id a ping is refused, while status texts are queued to wait for the id.
        QVERIFY(!Plataforma::enfileirarTextoOnline("ping:0"));
        QVERIFY(Plataforma::enfileirarTextoOnline("status:1:2:3")); // status texts wait for the id
        QCOMPARE(Plataforma::cliente().listaPedidos, QStringList{"status:1:2:3"});
        Plataforma::cliente().idLoja = LOJA;
        QVERIFY(Plataforma::enfileirarTextoOnline("ping:4242"));

        // Full: the oldest pings go first, then the oldest text after the head (it may
        // be on its way).
        Plataforma::cliente().listaPedidos.clear();
        // Fills the list to LIMITE_TRANSMISSAO, with pings at positions 0, 5 and 9 and status
        // texts everywhere else.
        for (int i = 0; i < Plataforma::LIMITE_TRANSMISSAO; ++i)
            Plataforma::cliente().listaPedidos.append(i == 0 || i == 5 || i == 9 ? QString("ping:%1").arg(i)
                                                                                 : QString("status:%1").arg(i));
        for (int i = 1; i <= 3; ++i)
            QVERIFY(Plataforma::enfileirarTextoOnline(QString("status:novo%1").arg(i)));
        QCOMPARE(Plataforma::cliente().listaPedidos.size(), Plataforma::LIMITE_TRANSMISSAO);
        QVERIFY(!Plataforma::cliente().listaPedidos.contains("ping:5"));
        QVERIFY(!Plataforma::cliente().listaPedidos.contains("ping:9"));
        // Trace: novo1 drops ping:5 and novo2 drops ping:9. With only the head ping left, novo3
        // drops status:1, the oldest text after the head, so the list begins ping:0, status:2,
        // status:3.
        QCOMPARE(Plataforma::cliente().listaPedidos.mid(0, 3), (QStringList{"ping:0", "status:2", "status:3"}));
        QCOMPARE(Plataforma::cliente().listaPedidos.last(), QString("status:novo3"));
    }

    void transmissao()
    {
        if (!precisaBroker())
            QSKIP("sem broker de teste");
        // The observer consumes "logs" on the test's own virtual host; cadeia.prontas reaching 1
        // means its queue is ready before anything is sent.
        std::unique_ptr<QAmqpClient> obs = observador();
        CadeiaTeste cadeia(obs.get(), "logs");
        obs->connectToHost();
        QVERIFY(BrokerTeste::aguardar([&] { return cadeia.prontas == 1; }, 20000));

        Plataforma::cliente().host = BrokerTeste::host();
        Plataforma::cliente().portaBroker = QString::number(BrokerTeste::porta());
        Plataforma::cliente().vhostBroker = BrokerTeste::vhostProprio();
        Plataforma::cliente().usuarioBroker = Plataforma::cliente().senhaBroker = "guest";
        LigacoesBroker l;
        l.iniciarTransmissao();
        // iniciarTransmissao starts the timer with a one-minute interval.
        QCOMPARE(l.timerTx->interval(), 60000);
        Plataforma::cliente().listaPedidos = QStringList{"status:4242:10:3", "status:4242:11:3"};

        // Store id unknown: nothing leaves, the timer keeps its minute.
        l.txMessage();
        QTest::qWait(500);
        QCOMPARE(Plataforma::cliente().listaPedidos.size(), 2);
        // With no store id, txMessage does not even create a transmit client.
        QVERIFY(l.clienteBrokerTx == nullptr);
        QCOMPARE(l.timerTx->interval(), 60000);

        Plataforma::cliente().idLoja = LOJA;
        // From here the test runs on the real clock while the gap between sends is measured.
        Relogio::liberar();
        QElapsedTimer desdeOPrimeiro;
        desdeOPrimeiro.start();
        l.txMessage();
        // With a store id and texts waiting, the interval drops to 5 s and the head text is sent
        // and removed from the list.
        QCOMPARE(l.timerTx->interval(), 5000);
        QVERIFY(BrokerTeste::aguardar([&] { return cadeia.recebidas.size() == 1; }, 10000));
        QVERIFY(BrokerTeste::aguardar([&] { return Plataforma::cliente().listaPedidos.size() == 1; }, 5000));
        QCOMPARE(Plataforma::cliente().listaPedidos.first(), QString("status:4242:11:3"));
        // The next one leaves on the timer's next run, 5 s after the first left (a coarse
        // timer may fire up to 5 % early), on a fresh connection. Measured from the first
        // send, so a slow first delivery cannot shorten it.
        QAmqpClient *primeiro = l.clienteBrokerTx;
        QVERIFY(BrokerTeste::aguardar([&] { return cadeia.recebidas.size() == 2; }, 15000));
        // 4700 ms is below 4750 ms, the time at which a 5 s interval firing 5 % early would run,
        // so this leaves some margin.
        QVERIFY2(desdeOPrimeiro.elapsed() >= 4700, qPrintable(QString::number(desdeOPrimeiro.elapsed())));
        // Each send uses a new transmit client.
        QVERIFY(l.clienteBrokerTx != primeiro);
        QCOMPARE(cadeia.recebidas, (QStringList{"status:4242:10:3", "status:4242:11:3"}));
        QVERIFY(BrokerTeste::aguardar([&] { return Plataforma::cliente().listaPedidos.isEmpty(); }, 5000));
    }

    // No broker, or no host: the text stays queued and leaves once the broker is there.
    void transmissaoNaoPerdeTexto()
    {
        if (!precisaBroker())
            QSKIP("sem broker de teste");
        std::unique_ptr<QAmqpClient> obs = observador();
        CadeiaTeste cadeia(obs.get(), "logs");
        obs->connectToHost();
        QVERIFY(BrokerTeste::aguardar([&] { return cadeia.prontas == 1; }, 20000));

        Plataforma::cliente().idLoja = LOJA;
        Plataforma::cliente().vhostBroker = BrokerTeste::vhostProprio();
        Plataforma::cliente().usuarioBroker = Plataforma::cliente().senhaBroker = "guest";
        LigacoesBroker l;
        Plataforma::cliente().listaPedidos = QStringList{"status:4242:12:3"};

        // A port where nothing listens.
        QTcpServer fechado;
        // Binding a free local port and then closing it gives a port where a connection is
        // refused.
        QVERIFY(fechado.listen(QHostAddress::LocalHost));
        const quint16 livre = fechado.serverPort();
        fechado.close();
        Plataforma::cliente().host = BrokerTeste::host();
        Plataforma::cliente().portaBroker = QString::number(livre);
        l.txMessage();
        // After 1.5 s the failed connection has still left the text queued.
        QTest::qWait(1500);
        QCOMPARE(Plataforma::cliente().listaPedidos, QStringList{"status:4242:12:3"});

        // With no host, txMessage sends nothing and the text stays queued.
        Plataforma::cliente().host.clear();
        l.txMessage();
        QTest::qWait(300);
        QCOMPARE(Plataforma::cliente().listaPedidos, QStringList{"status:4242:12:3"});

        Plataforma::cliente().host = BrokerTeste::host();
        Plataforma::cliente().portaBroker = QString::number(BrokerTeste::porta());
        // With the real host and port, the queued text leaves and the list empties.
        l.txMessage();
        QVERIFY(BrokerTeste::aguardar([&] { return Plataforma::cliente().listaPedidos.isEmpty(); }, 10000));
        QVERIFY(BrokerTeste::aguardar([&] { return cadeia.recebidas.size() == 1; }, 10000));
        QCOMPARE(cadeia.recebidas.first(), QString("status:4242:12:3"));
    }

    // ---- platform orders ----

    void importacaoDePedidos_data()
    {
        QTest::addColumn<QJsonDocument>("resposta");
        QTest::addColumn<int>("insercao"); // -1: the import is not reached
        QTest::addColumn<bool>("resultado");
        QTest::addColumn<bool>("novoPedido");
        QTest::addColumn<int>("pedidosGravados");
        const QJsonDocument umPedido(QJsonArray{QJsonObject{{"id", 77}}});
        // No response fails. An empty list or a non-list succeeds without importing. An import
        // returning 1 succeeds and flags a new order; one returning 0 fails but still flags it.
        QTest::newRow("sem resposta") << QJsonDocument() << -1 << false << false << 0;
        QTest::newRow("lista vazia") << QJsonDocument(QJsonArray()) << -1 << true << false << 0;
        QTest::newRow("não é lista") << QJsonDocument(QJsonObject{{"erro", "x"}}) << -1 << true << false << 0;
        QTest::newRow("importou") << umPedido << 1 << true << true << 1;
        // An order stored before another failed stays: each order is a unit of its own.
        QTest::newRow("falhou") << umPedido << 0 << false << true << 1;
    }
    void importacaoDePedidos()
    {
        QFETCH(QJsonDocument, resposta);
        QFETCH(int, insercao);
        QFETCH(bool, resultado);
        QFETCH(bool, novoPedido);
        QFETCH(int, pedidosGravados);
        // Auditing is on, so exactly one VD_Receiver audit row appears whenever the import is
        // reached.
        configuracoes().auditoriaLigada = true;
        Plataforma::cliente().idLoja = LOJA;
        LigacoesBroker l;
        int lojaPedida = 0;
        bool importou = false;
        int lojaImportada = 0;
        QJsonDocument importado;
        // Replaces the open-orders API call: records the store asked for and returns the case's
        // document.
        l.apiPedidosAbertos = [&](int loja) {
            lojaPedida = loja;
            return resposta;
        };
        // Run on the background worker, with its connection.
        l.inserirPedidoOnline = [&](const QSqlDatabase &db, int loja, const QJsonDocument &doc) {
            importou = true;
            lojaImportada = loja;
            importado = doc;
            // The import commits each order on its own; the caller must not undo them.
            QSqlQuery(db).exec("insert into pedido (correlationid, horario, status, user_entrada) "
                               "values ('77', 0, 128, 'VORLANDEST')");
            // Returns the case's insercao as the import's result, after one order row has already
            // been stored.
            return insercao;
        };
        // VD_Receiver asks for the configured store's orders and passes the document unchanged to
        // the import.
        QCOMPARE(l.VD_Receiver(), resultado);
        QCOMPARE(lojaPedida, LOJA);
        QCOMPARE(importou, insercao >= 0);
        if (importou) {
            QCOMPARE(lojaImportada, LOJA);
            QCOMPARE(importado, resposta);
        }
        QCOMPARE(Plataforma::cliente().novoPedido, novoPedido);
        // In the failing case the order row is still there, so VD_Receiver does not roll back the
        // import's work.
        QCOMPARE(BancoTeste::valor("select count(*) from pedido where correlationid='77'").toInt(), pedidosGravados);
        QCOMPARE(BancoTeste::valor("select count(*) from auditoria where descricao='VD_Receiver'").toInt(),
                 insercao >= 0 ? 1 : 0);
    }

    void importacaoSemPlataforma()
    {
        LigacoesBroker l;
        // With the store id reset to 0, the import reports failure and flags no new order.
        QVERIFY(!l.VD_Receiver());
        QVERIFY(!Plataforma::cliente().novoPedido);
    }
};

QTEST_MAIN(TstAmqpLinks)
#include "tst_amqplinks.moc"
