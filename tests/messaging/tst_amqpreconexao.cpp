// The client against a broker that stops and starts again, on a node of the test's own
// (a test of its own, so its slow node start runs beside the other tests).
#include "messaging/amqp/qamqpclient.h"
#include "support/brokerteste.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
QAmqpClient *novoCliente(quint16 porta)
{
    auto *c = new QAmqpClient;
    c->setHost(BrokerTeste::host());
    c->setPort(porta);
    return c;
}
} // namespace

class TstAmqpReconexao : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        if (!BrokerTeste::disponivel())
            QSKIP("sem broker de teste (ZQ_AMQP_PORT)");
    }

    // The broker stopped and started again: disconnected, then connected again, and
    // the chain declares a new queue that receives.
    void voltaDepoisDoBrokerReiniciar()
    {
        BrokerTeste::NoPrivado no;
        QVERIFY(no.iniciar());
        std::unique_ptr<QAmqpClient> cli(novoCliente(no.porta()));
        cli->setAutoReconnect(true, 0);
        CadeiaTeste cadeia(cli.get(), QStringLiteral("logs"));
        QSignalSpy conectado(cli.get(), &QAmqpClient::connected);
        QSignalSpy desconectado(cli.get(), &QAmqpClient::disconnected);
        cli->connectToHost();
        QVERIFY(BrokerTeste::aguardar([&] { return cadeia.prontas == 1; }, 20000));
        QVERIFY(BrokerTeste::publicarExterno(QStringLiteral("logs"), QStringLiteral("antes"), no.porta()));
        QVERIFY(BrokerTeste::aguardar([&] { return cadeia.recebidas.size() == 1; }, 10000));

        // The broker application stops (connections closed, port shut) and starts again
        // inside the running node, which is much quicker than booting a node.
        QVERIFY(BrokerTeste::rabbitmqctl({"stop_app"}, no.pasta(), nullptr));
        QVERIFY(BrokerTeste::aguardar([&] { return desconectado.count() == 1; }, 20000));
        QVERIFY(!cli->isConnected());
        QTest::qWait(1500); // a try or two against the closed port
        QVERIFY(BrokerTeste::rabbitmqctl({"start_app"}, no.pasta(), nullptr));
        QVERIFY(BrokerTeste::aguardar([&] { return cadeia.prontas == 2; }, 60000));
        QCOMPARE(conectado.count(), 2);
        QVERIFY(cli->isConnected());
        QVERIFY(cadeia.filas.at(1)->name() != cadeia.filas.at(0)->name());
        QVERIFY(BrokerTeste::publicarExterno(QStringLiteral("logs"), QStringLiteral("depois"), no.porta()));
        QVERIFY(BrokerTeste::aguardar([&] { return cadeia.recebidas.size() == 2; }, 10000));
        QCOMPARE(cadeia.recebidas, (QStringList{"antes", "depois"}));
    }
};

QTEST_GUILESS_MAIN(TstAmqpReconexao)
#include "tst_amqpreconexao.moc"
