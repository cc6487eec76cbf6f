// The AMQP client classes against the real broker and against small TCP peers that
// misbehave on purpose.
#include "messaging/amqp/qamqpclient.h"
#include "messaging/amqp/qamqpexchange.h"
#include "messaging/amqp/qamqpqueue.h"
#include "support/brokerteste.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace {

QString nomeUnico(const char *base)
{
    static int n = 0;
    return QStringLiteral("zq.%1.%2.%3").arg(QLatin1String(base)).arg(QCoreApplication::applicationPid()).arg(++n);
}

QAmqpClient *novoCliente(quint16 porta, QObject *pai = nullptr)
{
    auto *c = new QAmqpClient(pai);
    c->setHost(BrokerTeste::host());
    c->setPort(porta);
    c->setUsername(QStringLiteral("guest"));
    c->setPassword(QStringLiteral("guest"));
    return c;
}

} // namespace

class TstAmqpCliente : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        if (!BrokerTeste::disponivel())
            QSKIP("sem broker de teste (ZQ_AMQP_PORT)");
    }

    void cadeiaPublicaERecebe()
    {
        const QString ex = nomeUnico("cadeia");
        std::unique_ptr<QAmqpClient> cli(novoCliente(BrokerTeste::porta()));
        cli->setAutoReconnect(true, 0);
        CadeiaTeste cadeia(cli.get(), ex);
        QSignalSpy conectado(cli.get(), &QAmqpClient::connected);
        cli->connectToHost();
        QVERIFY(BrokerTeste::aguardar([&] { return cadeia.prontas == 1; }, 20000));
        QCOMPARE(conectado.count(), 1);
        QVERIFY(cli->isConnected());
        QAmqpQueue *q = cadeia.filas.first();
        QVERIFY2(q->name().startsWith(QLatin1String("amq.gen-")), qPrintable(q->name()));

        // What the broker holds: a non-durable fan-out exchange, an exclusive
        // non-durable queue that is not auto-deleted, bound with its own name.
        const QStringList exchanges = BrokerTeste::rabbitmqctl(
            {"list_exchanges", "name", "type", "durable", "auto_delete"});
        QVERIFY2(exchanges.contains(ex + "\tfanout\tfalse\tfalse"), qPrintable(exchanges.join('\n')));
        const QStringList filas = BrokerTeste::rabbitmqctl(
            {"list_queues", "name", "exclusive", "durable", "auto_delete"});
        QVERIFY2(filas.contains(q->name() + "\ttrue\tfalse\tfalse"), qPrintable(filas.join('\n')));
        const QStringList ligacoes = BrokerTeste::rabbitmqctl(
            {"list_bindings", "source_name", "destination_name", "routing_key"});
        QVERIFY2(ligacoes.contains(ex + "\t" + q->name() + "\t" + q->name()), qPrintable(ligacoes.join('\n')));

        // A publisher of its own (the layer) and an outside one (amqp-tools); both
        // arrive in order, the text intact, and the publisher hears the broker took it.
        std::unique_ptr<QAmqpClient> pub(novoCliente(BrokerTeste::porta()));
        QSignalSpy pubConectado(pub.get(), &QAmqpClient::connected);
        pub->connectToHost();
        QVERIFY(pubConectado.wait(20000));
        QAmqpExchange *pex = pub->createExchange(ex);
        QSignalSpy declarada(pex, &QAmqpExchange::declared);
        QSignalSpy publicada(pex, &QAmqpExchange::published);
        pex->declare(QAmqpExchange::FanOut);
        QVERIFY(declarada.wait(10000));
        pex->publish(QString::fromUtf8("status:7:ação:3"), QString());
        QVERIFY(publicada.wait(10000));
        QVERIFY(BrokerTeste::aguardar([&] { return cadeia.recebidas.size() == 1; }, 10000));
        QVERIFY(BrokerTeste::publicarExterno(ex, QStringLiteral("print:PRN:outro")));
        QVERIFY(BrokerTeste::aguardar([&] { return cadeia.recebidas.size() == 2; }, 10000));
        QCOMPARE(cadeia.recebidas, (QStringList{QString::fromUtf8("status:7:ação:3"), "print:PRN:outro"}));
        QVERIFY(q->isEmpty());
        QCOMPARE(publicada.count(), 1);
        QVERIFY(!cadeia.foraDaThread);
    }

    // A declare the broker refuses closes only that object's channel: the connection
    // and the other objects go on.
    void recusaFechaSoOCanal()
    {
        const QString ex = nomeUnico("recusa");
        std::unique_ptr<QAmqpClient> cli(novoCliente(BrokerTeste::porta()));
        QSignalSpy conectado(cli.get(), &QAmqpClient::connected);
        QSignalSpy desconectado(cli.get(), &QAmqpClient::disconnected);
        cli->connectToHost();
        QVERIFY(conectado.wait(20000));

        QAmqpExchange *a = cli->createExchange(ex);
        QAmqpExchange *conflito = cli->createExchange(ex);
        QAmqpExchange *b = cli->createExchange(ex + ".b");
        QSignalSpy aOk(a, &QAmqpExchange::declared);
        QSignalSpy conflitoOk(conflito, &QAmqpExchange::declared);
        QSignalSpy bOk(b, &QAmqpExchange::declared);
        a->declare(QAmqpExchange::FanOut);
        conflito->declare(QAmqpExchange::Direct); // same name, other type
        b->declare(QAmqpExchange::FanOut);
        // Commands run in order, so once b is declared the conflict has had its answer.
        QVERIFY(bOk.wait(10000));
        QCOMPARE(aOk.count(), 1);
        QCOMPARE(conflitoOk.count(), 0);
        QVERIFY(!conflito->isDeclared());
        QVERIFY(cli->isConnected());
        QCOMPARE(desconectado.count(), 0);

        // The first exchange still publishes on its own channel.
        QSignalSpy publicada(a, &QAmqpExchange::published);
        a->publish(QStringLiteral("x"), QString());
        QVERIFY(publicada.wait(10000));
    }

    // A mandatory text no queue takes is returned, and the sender hears it was not
    // delivered instead of published; once a queue is bound the same text is published,
    // and texts interleaved with returned ones are told apart.
    void obrigatoriaSemFilaNaoEPublicada()
    {
        const QString ex = nomeUnico("obrigatoria");
        std::unique_ptr<QAmqpClient> pub(novoCliente(BrokerTeste::porta()));
        QSignalSpy conectado(pub.get(), &QAmqpClient::connected);
        pub->connectToHost();
        QVERIFY(conectado.wait(20000));
        QAmqpExchange *pex = pub->createExchange(ex);
        QSignalSpy declarada(pex, &QAmqpExchange::declared);
        QSignalSpy publicada(pex, &QAmqpExchange::published);
        QSignalSpy naoEntregue(pex, &QAmqpExchange::notDelivered);
        pex->declare(QAmqpExchange::FanOut);
        QVERIFY(declarada.wait(10000));

        pex->publish(QStringLiteral("sem fila"), QString(), {}, QAmqpExchange::poMandatory);
        pex->publish(QStringLiteral("sem fila, sem obrigação"), QString());
        QVERIFY(BrokerTeste::aguardar([&] { return naoEntregue.count() + publicada.count() == 2; }, 10000));
        QCOMPARE(naoEntregue.count(), 1);
        QCOMPARE(publicada.count(), 1);

        std::unique_ptr<QAmqpClient> obs(novoCliente(BrokerTeste::porta()));
        CadeiaTeste cadeia(obs.get(), ex);
        obs->connectToHost();
        QVERIFY(BrokerTeste::aguardar([&] { return cadeia.prontas == 1; }, 20000));
        pex->publish(QStringLiteral("com fila"), QString(), {{QAmqpMessage::DeliveryMode, 2}},
                     QAmqpExchange::poMandatory);
        QVERIFY(BrokerTeste::aguardar([&] { return publicada.count() == 2; }, 10000));
        QVERIFY(BrokerTeste::aguardar([&] { return cadeia.recebidas.size() == 1; }, 10000));
        QCOMPARE(cadeia.recebidas, QStringList{"com fila"});
        QCOMPARE(naoEntregue.count(), 1);
        QVERIFY(pub->isConnected());
    }

    // A peer that hangs up at once: tries come at least 1 s apart and grow, whatever
    // the time-out, and none at all after one failure without reconnection.
    void esperaEntreTentativas_data()
    {
        QTest::addColumn<bool>("reconectar");
        QTest::addColumn<int>("tempo");
        QTest::addColumn<int>("minimo");
        QTest::addColumn<int>("maximo");
        // In 3.5 s: tries at 0, 1 and 3 s.
        QTest::newRow("tempo 0") << true << 0 << 2 << 3;
        // Tries at 0 and 2.5 s.
        QTest::newRow("tempo 2500") << true << 2500 << 1 << 2;
        QTest::newRow("sem reconexão") << false << 0 << 1 << 1;
    }
    void esperaEntreTentativas()
    {
        QFETCH(bool, reconectar);
        QFETCH(int, tempo);
        QFETCH(int, minimo);
        QFETCH(int, maximo);
        QTcpServer servidor;
        QVERIFY(servidor.listen(QHostAddress::LocalHost));
        int conexoes = 0;
        connect(&servidor, &QTcpServer::newConnection, this, [&] {
            while (QTcpSocket *s = servidor.nextPendingConnection()) {
                ++conexoes;
                s->abort();
                s->deleteLater();
            }
        });
        std::unique_ptr<QAmqpClient> cli(novoCliente(servidor.serverPort()));
        cli->setAutoReconnect(reconectar, tempo);
        QSignalSpy conectado(cli.get(), &QAmqpClient::connected);
        cli->connectToHost();
        QTest::qWait(3500);
        QVERIFY2(conexoes >= minimo && conexoes <= maximo, qPrintable(QString::number(conexoes)));
        QCOMPARE(conectado.count(), 0);
        QVERIFY(!cli->isConnected());
    }

    // Deleting a client whose broker never answers the handshake returns at once and
    // lets go of the socket.
    void apagarDuranteConexao()
    {
        QTcpServer mudo;
        QVERIFY(mudo.listen(QHostAddress::LocalHost));
        auto *cli = novoCliente(mudo.serverPort());
        cli->setAutoReconnect(true, 0);
        cli->connectToHost();
        QVERIFY(mudo.waitForNewConnection(10000));
        QTcpSocket *s = mudo.nextPendingConnection();
        QVERIFY(s);
        QVERIFY(s->waitForReadyRead(5000)); // the protocol header: the client is in its handshake
        QElapsedTimer t;
        t.start();
        delete cli;
        QVERIFY2(t.elapsed() < 1000, qPrintable(QString::number(t.elapsed())));
        QVERIFY(s->state() == QAbstractSocket::UnconnectedState || s->waitForDisconnected(3000));
        // No further try comes after the delete.
        QVERIFY(!mudo.waitForNewConnection(1500));
    }

    // Deleting at every step of the chain against the real broker: no crash, no hang,
    // and the broker keeps serving new clients.
    void apagarEmQualquerMomento()
    {
        const QString ex = nomeUnico("apagar");
        for (int i = 0; i < 12; ++i) {
            auto *cli = novoCliente(BrokerTeste::porta());
            cli->setAutoReconnect(true, 0);
            auto *cadeia = new CadeiaTeste(cli, ex);
            cli->connectToHost();
            // From before the connection to the middle of the chain.
            QTest::qWait(i * 4);
            QElapsedTimer t;
            t.start();
            delete cadeia;
            delete cli;
            QVERIFY2(t.elapsed() < 1000, qPrintable(QString::number(t.elapsed())));
        }
        std::unique_ptr<QAmqpClient> cli(novoCliente(BrokerTeste::porta()));
        CadeiaTeste cadeia(cli.get(), ex);
        cli->connectToHost();
        QVERIFY(BrokerTeste::aguardar([&] { return cadeia.prontas == 1; }, 20000));
    }
};

QTEST_GUILESS_MAIN(TstAmqpCliente)
#include "tst_amqpcliente.moc"
