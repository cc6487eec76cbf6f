#include "apoioconta.h"

#include "mainwindow/janelas/ligacoesbroker.h"
#include "messaging/amqp/qamqpclient.h"
#include "printing/avisobroker.h"
#include "support/brokerteste.h"
#include "core/configuracoes.h"

// The bill print announced on the local broker (print mode 2), against the test broker and
// a consumer of the fan-out exchange "logs": station hostB prints on hostA's PRN1, so the
// announcement names hostA, whose spooler is the one to wake.
class TstFechamentoBroker : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    // Everything the consumer got until (and without) a closing mark sent after the act.
    static QStringList recebidasAteMarca(CadeiaTeste &cadeia, quint16 porta = 0)
    {
        const QString marca = QStringLiteral("marca:%1").arg(cadeia.recebidas.size());
        if (!BrokerTeste::publicarExterno(QStringLiteral("logs"), marca, porta))
            return {QStringLiteral("marca não publicada")};
        if (!BrokerTeste::aguardar([&] { return cadeia.recebidas.contains(marca); }, 10000))
            return {QStringLiteral("marca não chegou")};
        // Other tests publish on the same broker's "logs" at the same time; only texts naming
        // this test's stations are its own.
        QStringList r;
        for (const QString &t : qAsConst(cadeia.recebidas))
            if (t.contains(QLatin1String("hostA")) || t.contains(QLatin1String("hostB")))
                r << t;
        cadeia.recebidas.clear();
        return r;
    }
    static void configurarBroker(quint16 porta)
    {
        QVERIFY(BancoTeste::exec(QStringLiteral("delete from config where tag between 35 and 39")));
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into config (tag, valor) values (35, '%1'), (36, '/'), "
                                                "(37, 'guest'), (38, 'guest'), (39, '%2')")
                                     .arg(BrokerTeste::host())
                                     .arg(porta)));
    }

private slots:
    void init()
    {
        if (!BrokerTeste::disponivel())
            QSKIP("sem broker de teste");
        QVERIFY(Conta::criarBanco(m_banco));
        Conta::estacao();
    }
    void cleanup()
    {
        delete clienteBrokerLocal;
        clienteBrokerLocal = nullptr;
        configuracoes().printModo = 0;
        Relogio::liberar();
        m_banco.destruir();
    }

    void mensagem()
    {
        QCOMPARE(mensagemImpressaoBroker(QStringLiteral("PRN1:hostB")), QStringLiteral("print:PRN1:hostA"));
        QCOMPARE(mensagemImpressaoBroker(QStringLiteral("PRN2")), QStringLiteral("print:PRN2:hostB"));
        QCOMPARE(mensagemImpressaoBroker(QStringLiteral(":hostB")), QString());
        QCOMPARE(mensagemImpressaoBroker(QStringLiteral("sumiu:hostB")), QString());
        // No local client: nothing to send it on, and nothing else happens.
        configuracoes().printModo = 2;
        QVERIFY(!avisaBrokerImpressao(QStringLiteral("PRN1:hostB")));
    }

    // Mode 2 announces the bill once on the program's own local client; the other modes never.
    void contaImpressaAvisaAEstacaoDaImpressora()
    {
        configurarBroker(BrokerTeste::porta());
        LigacoesBroker ligacoes;
        ligacoes.startLocalBroker();
        QVERIFY(BrokerTeste::aguardar([] { return clienteBrokerLocal && clienteBrokerLocal->isConnected(); }, 20000));
        QAmqpClient observador;
        observador.setHost(BrokerTeste::host());
        observador.setPort(BrokerTeste::porta());
        CadeiaTeste cadeia(&observador, QStringLiteral("logs"));
        observador.connectToHost();
        QVERIFY(BrokerTeste::aguardar([&] { return cadeia.prontas == 1; }, 20000));
        QAmqpClient *const local = clienteBrokerLocal;

        for (int modo : {0, 1, 3, 2}) {
            configuracoes().printModo = modo;
            RespondeDialogos r;
            auto f = Conta::abrirMesa();
            Conta::botao(f.get(), "pushButton_imprimirrecibo")->click();
            QVERIFY(Conta::fechaSozinha(f.get()));
            if (modo == 2)
                QVERIFY(BrokerTeste::aguardar([&] { return !cadeia.recebidas.isEmpty(); }, 10000));
            QCOMPARE(recebidasAteMarca(cadeia), modo == 2 ? QStringList{"print:PRN1:hostA"} : QStringList());
        }
        QCOMPARE(clienteBrokerLocal, local);
        QCOMPARE(Conta::linhas("select count(*) from fila_impressao where tipo=3"), QStringList{"4"});
    }

    // The broker restarts: the program goes on, and the next bill is announced again.
    void reinicioDoBroker()
    {
        BrokerTeste::NoPrivado no;
        QVERIFY(no.iniciar());
        configurarBroker(no.porta());
        configuracoes().printModo = 2;
        LigacoesBroker ligacoes;
        ligacoes.startLocalBroker();
        QVERIFY(BrokerTeste::aguardar([] { return clienteBrokerLocal && clienteBrokerLocal->isConnected(); }, 20000));
        QAmqpClient observador;
        observador.setHost(BrokerTeste::host());
        observador.setPort(no.porta());
        observador.setAutoReconnect(true, 0);
        CadeiaTeste cadeia(&observador, QStringLiteral("logs"));
        observador.connectToHost();
        QVERIFY(BrokerTeste::aguardar([&] { return cadeia.prontas == 1; }, 20000));

        RespondeDialogos r;
        QVERIFY(avisaBrokerImpressao(QStringLiteral("PRN1:hostB")));
        QVERIFY(BrokerTeste::aguardar([&] { return cadeia.recebidas.size() == 1; }, 10000));
        cadeia.recebidas.clear();

        QVERIFY(BrokerTeste::rabbitmqctl({"stop_app"}, no.pasta(), nullptr));
        QVERIFY(BrokerTeste::aguardar([] { return !clienteBrokerLocal->isConnected(); }, 20000));
        // Meanwhile a bill is printed: queued, its announcement lost without harm.
        auto f = Conta::abrirMesa();
        Conta::botao(f.get(), "pushButton_imprimirrecibo")->click();
        QCOMPARE(Conta::linhas("select count(*) from fila_impressao"), QStringList{"1"});
        QVERIFY(BrokerTeste::rabbitmqctl({"start_app"}, no.pasta(), nullptr));
        QVERIFY(BrokerTeste::aguardar([&] { return clienteBrokerLocal->isConnected() && cadeia.prontas == 2; }, 60000));

        QVERIFY(avisaBrokerImpressao(QStringLiteral("PRN1:hostB")));
        QVERIFY(BrokerTeste::aguardar([&] { return !cadeia.recebidas.isEmpty(); }, 10000));
        QCOMPARE(recebidasAteMarca(cadeia, no.porta()), QStringList{"print:PRN1:hostA"});
    }
};

QTEST_MAIN(TstFechamentoBroker)
#include "tst_fechamentobroker.moc"
