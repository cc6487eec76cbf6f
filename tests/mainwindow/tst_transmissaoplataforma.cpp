// The texts for the platform across a restart of its broker, on a node of the test's own:
// a text leaves the station's list only once the broker routed it to a queue, and one
// routed to the platform's durable queue outlives the restart.
#include "mainwindow/janelas/ligacoesbroker.h"
#include "messaging/amqp/qamqpclient.h"
#include "messaging/amqp/qamqpqueue.h"
#include "platform/cliente.h"
#include "support/brokerteste.h"

#include <QtTest>

namespace {

const int LOJA = 4242;

std::unique_ptr<QAmqpClient> clienteDoNo(quint16 porta)
{
    std::unique_ptr<QAmqpClient> c(new QAmqpClient);
    c->setHost(BrokerTeste::host());
    c->setPort(porta);
    return c;
}

QStringList textos(int de, int ate)
{
    QStringList r;
    for (int i = de; i <= ate; ++i)
        r << QStringLiteral("status:%1:%2:1").arg(LOJA).arg(i);
    return r;
}

} // namespace

class TstTransmissaoPlataforma : public QObject
{
    Q_OBJECT

    std::unique_ptr<BrokerTeste::NoPrivado> m_no;

    // The station's transmit tick, run once a second (its timer's 5 s made short) until
    // cond() holds.
    static bool transmitirAte(LigacoesBroker &l, const std::function<bool()> &cond, int ms)
    {
        QDeadlineTimer prazo(ms);
        while (!cond() && !prazo.hasExpired()) {
            l.txMessage();
            QTest::qWait(1000);
        }
        return cond();
    }

    bool reiniciarBroker()
    {
        return BrokerTeste::rabbitmqctl({"stop_app"}, m_no->pasta(), nullptr)
            && BrokerTeste::rabbitmqctl({"start_app"}, m_no->pasta(), nullptr);
    }

private slots:
    void initTestCase()
    {
        if (!BrokerTeste::disponivel())
            QSKIP("sem broker de teste (ZQ_AMQP_PORT)");
        m_no.reset(new BrokerTeste::NoPrivado);
        QVERIFY(m_no->iniciar());
    }
    void init()
    {
        Plataforma::cliente() = Plataforma::Cliente();
        Plataforma::cliente().idLoja = LOJA;
        Plataforma::cliente().host = BrokerTeste::host();
        Plataforma::cliente().portaBroker = QString::number(m_no->porta());
        Plataforma::cliente().vhostBroker = QStringLiteral("/");
        Plataforma::cliente().usuarioBroker = Plataforma::cliente().senhaBroker = QStringLiteral("guest");
    }
    void cleanupTestCase() { m_no.reset(); }

    // Five texts queued while the broker is down. It comes back before the platform has
    // bound its queue again: what the station sends then is returned, not lost, and every
    // text stays listed. Once the platform is back, all five reach it, in order, once each.
    void textosEsperamAFilaDaPlataforma()
    {
        LigacoesBroker l;
        {
            std::unique_ptr<QAmqpClient> plataforma = clienteDoNo(m_no->porta());
            CadeiaTeste cadeia(plataforma.get(), QStringLiteral("logs"));
            plataforma->connectToHost();
            QVERIFY(BrokerTeste::aguardar([&] { return cadeia.prontas == 1; }, 20000));
            Plataforma::cliente().listaPedidos = textos(1, 1);
            QVERIFY(transmitirAte(
                l, [] { return Plataforma::cliente().listaPedidos.isEmpty(); }, 20000));
            QVERIFY(BrokerTeste::aguardar([&] { return cadeia.recebidas.size() == 1; }, 10000));
        }

        QVERIFY(BrokerTeste::rabbitmqctl({"stop_app"}, m_no->pasta(), nullptr));
        for (const QString &t : textos(2, 6))
            QVERIFY(Plataforma::enfileirarTextoOnline(t));
        l.txMessage();
        QTest::qWait(1500);
        QCOMPARE(Plataforma::cliente().listaPedidos, textos(2, 6));

        QVERIFY(BrokerTeste::rabbitmqctl({"start_app"}, m_no->pasta(), nullptr));
        // Connected and published: the broker has nowhere to put it.
        QVERIFY(transmitirAte(
            l, [&] { return l.clienteBrokerTx && l.clienteBrokerTx->isConnected(); }, 30000));
        l.txMessage();
        QTest::qWait(1500);
        l.txMessage();
        QTest::qWait(1500);
        QCOMPARE(Plataforma::cliente().listaPedidos, textos(2, 6));

        std::unique_ptr<QAmqpClient> plataforma = clienteDoNo(m_no->porta());
        CadeiaTeste cadeia(plataforma.get(), QStringLiteral("logs"));
        plataforma->connectToHost();
        QVERIFY(BrokerTeste::aguardar([&] { return cadeia.prontas == 1; }, 20000));
        QVERIFY(transmitirAte(
            l, [] { return Plataforma::cliente().listaPedidos.isEmpty(); }, 60000));
        QVERIFY(BrokerTeste::aguardar([&] { return cadeia.recebidas.size() >= 5; }, 10000));
        QTest::qWait(500);
        QCOMPARE(cadeia.recebidas, textos(2, 6));
    }

    // A text the broker routed to the platform's durable queue is confirmed only once
    // kept, and is still there for the platform after the broker restarted.
    void textoRoteadoSobreviveAoReinicio()
    {
        const QString fila = QStringLiteral("plataforma.%1").arg(QCoreApplication::applicationPid());
        {
            std::unique_ptr<QAmqpClient> plataforma = clienteDoNo(m_no->porta());
            QSignalSpy conectado(plataforma.get(), &QAmqpClient::connected);
            plataforma->connectToHost();
            QVERIFY(conectado.wait(20000));
            QAmqpExchange *ex = plataforma->createExchange(QStringLiteral("logs"));
            QSignalSpy exDeclarada(ex, &QAmqpExchange::declared);
            ex->declare(QAmqpExchange::FanOut);
            QVERIFY(exDeclarada.wait(10000));
            QAmqpQueue *q = plataforma->createQueue(fila);
            QSignalSpy declarada(q, &QAmqpQueue::declared);
            QSignalSpy ligada(q, &QAmqpQueue::bound);
            q->declare(QAmqpQueue::Durable);
            QVERIFY(declarada.wait(10000));
            QCOMPARE(q->name(), fila);
            q->bind(QStringLiteral("logs"), fila);
            QVERIFY(ligada.wait(10000));
        }
        LigacoesBroker l;
        Plataforma::cliente().listaPedidos = textos(10, 11);
        QVERIFY(transmitirAte(
            l, [] { return Plataforma::cliente().listaPedidos.isEmpty(); }, 30000));
        delete l.clienteBrokerTx;
        l.clienteBrokerTx = nullptr;

        QVERIFY(reiniciarBroker());
        QStringList saida;
        QVERIFY(BrokerTeste::aguardar(
            [&] {
                return BrokerTeste::rabbitmqctl({"list_queues", "name", "durable", "messages"}, m_no->pasta(), &saida)
                    && !saida.isEmpty();
            },
            30000));
        QVERIFY2(saida.contains(fila + "\ttrue\t2"), qPrintable(saida.join('\n')));
    }
};

QTEST_MAIN(TstTransmissaoPlataforma)
#include "tst_transmissaoplataforma.moc"
