// The platform station as a cashier runs it: the main window's receiver on the real
// broker, its background task, the fake platform and a real database. The station learns
// its store id, reports OPEN and CLOSED and takes each announced order in once.
#include "core/globais.h"
#include "platform/cliente.h"
#include "printing/estacaoimpressao.h"
#include "core/relogio.h"
#include "core/textcipher.h"
#include "core/integracoes.h"
#include "core/sessao.h"
#include "mainwindow/janelas/ligacoesbroker.h"
#include "mainwindow/janelas/principal.h"
#include "messaging/amqp/qamqpclient.h"
#include "messaging/amqp/qamqpqueue.h"
#include "platform/online/instalar.h"
#include "platform/turno.h"
#include "support/avisosmudos.h"
#include "support/bancoteste.h"
#include "support/brokerteste.h"
#include "support/falsaplataforma.h"
#include "support/sessaoteste.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QtTest>

namespace {

// True only when the client exists and the last queue created as its child is consuming. A null
// client or a client with no queue gives false.
bool consumindo(QAmqpClient *c)
{
    if (!c)
        return false;
    const auto filas = c->findChildren<QAmqpQueue *>();
    return !filas.isEmpty() && filas.last()->isConsuming();
}

// Builds the one-element open-orders reply for order 77001. Its single item at 45.9 matches the
// order's "45.90" value, so the import has nothing to refuse.
QByteArray pedidosAbertos()
{
    const QJsonObject pedido{{"id", 77001},          {"data", 1772636000}, {"data_limite", 1772639600},
                             {"valor", "45.90"},     {"desconto", "0"},    {"taxa_entrega", "5.00"},
                             {"troco_txt", "50,00"}, {"info_final", ""},   {"modo_pag", 1}};
    const QJsonObject usuario{{"nome_user", "Ana"}, {"fone", "11999990000"}, {"rua", "Rua A"},     {"numero", "1"},
                              {"bairro", "Centro"}, {"cidade", "São Paulo"}, {"cep", "01000-000"}, {"mesa", 0}};
    const QJsonArray itens{QJsonObject{{"id", "101"}, {"time", 1772636000}, {"tipo", 0}, {"qty", 1}, {"preco", 45.9}}};
    return QJsonDocument(QJsonArray{QJsonObject{{"pedido", pedido}, {"usuario", usuario}, {"itens", itens}}}).toJson();
}

} // namespace

class TstEstacao : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    FalsaPlataforma m_plataforma;
    const QDate m_quarta{2026, 3, 4};

    // Reads the "status" member from the body of every request the fake platform recorded on the
    // merchant status path, in the order they came. This lets the test count OPEN and CLOSED
    // reports.
    QStringList estados() const
    {
        QStringList r;
        for (const PedidoHttp &p : m_plataforma.pedidos("/api/merchants/status"))
            r << QJsonDocument::fromJson(p.corpo).object().value("status").toString();
        return r;
    }
    // The spooler marks the minute; the task's next run is that minute's first.
    static void novoMinuto(Principal &p)
    {
        // Each call moves the fixed clock a full minute, so the spooler sees a new minute before
        // the task runs.
        Relogio::avancar(60);
        p.spoolerTimeout();
        p.LerPedidoOnline();
    }

private slots:
    // Skips the whole case when no test broker is reachable. The fake platform is started and
    // installed once for all tests.
    void initTestCase()
    {
        if (!BrokerTeste::disponivel())
            QSKIP("sem broker de teste");
        silenciarAvisos();
        QVERIFY(m_plataforma.iniciar());
        instalarPlataforma();
    }
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        alterarSessao([&](Sessao &s) { s.tipo = 4; });
        // A cashier logged in at this station: its spooler ticks run the background work.
        caixaNaEstacao = true;
        alterarSessao([&](Sessao &s) {
            s.idUsuario = 2;
            s.usuario = QStringLiteral("maria");
        });
        // The platform client's fields are set by earlier runs, so each test starts from an
        // unknown store, reception off and a first check pending.
        Plataforma::cliente().idLoja = 0;
        Plataforma::cliente().recebimentoLigado = false;
        Plataforma::cliente().primeiraVerificacao = true;
        Plataforma::cliente().verificarPedidos = false;
        primeiroSpooler = false;
        Plataforma::cliente().listaPedidos.clear();
        Plataforma::janelaAbertura().limpar();
        m_plataforma.reiniciar(3000);
    }
    void cleanup()
    {
        // Releasing the clock keeps a fixed time from leaking into the next test.
        Relogio::liberar();
        m_banco.destruir();
    }

    // The store id, today's periods and the open orders are served as defaults for every request.
    // The one queued empty reply answers only the first open-orders fetch, and the default answers
    // every later one.
    void caixaNaEstacaoDaPlataforma()
    {
        m_plataforma.definirPadrao("/api/merchants/getid/", FalsaPlataforma::json(R"({"id_pizzaria":17})"));
        m_plataforma.definirPadrao("/api/merchants/getdiario/",
                                   FalsaPlataforma::json(R"([{"hora_inicio":"11:00","hora_final":"15:00"}])"));
        m_plataforma.definirPadrao("/api/orders/checkopen/", FalsaPlataforma::json(R"({"neworders":false})"));
        m_plataforma.enfileirar("/api/orders/openordersv7/", FalsaPlataforma::json("[]"));
        m_plataforma.definirPadrao("/api/orders/openordersv7/", FalsaPlataforma::json(pedidosAbertos()));

        // 12:00:05 on the Wednesday falls inside the 11:00–15:00 period served above, so the first
        // minute reports OPEN.
        Relogio::fixar(QDateTime(m_quarta, QTime(12, 0, 5)));
        Principal p;
        // Both timers are stopped so that only the test's explicit calls drive the spooler and the
        // background task.
        p.timerSpooler()->stop();
        p.timerTarefa()->stop();
        // These fields, joined with ':' and ciphered, become the destination's token: broker host,
        // database fields, broker credentials and port, and the fake platform's key.
        const QStringList campos{BrokerTeste::host(),
                                 "vdbase",
                                 "vduser",
                                 "vdsenha",
                                 "3306",
                                 "guest",
                                 "guest",
                                 QString::number(BrokerTeste::porta()),
                                 "/",
                                 QString::fromLatin1(FalsaPlataforma::CHAVE)};
        QSqlQuery q;
        q.prepare(
            "insert into vorlandestino (vd_user, vd_pass, token, ativo, hostname) values ('loja17', 'Senha 17', :t, 1, :h)");
        q.bindValue(":t", TextCipher().cifrarTexto(campos.join(':')));
        q.bindValue(":h", sessao().estacao); // the station's own name, as the main window found it
        QVERIFY(q.exec());

        p.startReceiver(); // as the login does
        // Waits up to 20 s until the online broker client has a consuming queue, so that the
        // notices published below can reach it.
        QVERIFY(BrokerTeste::aguardar([&p] { return consumindo(p.ligacoes()->clienteBrokerOnline); }, 20000));

        // The first run more than 9 s after start: the store id, today's periods and the
        // first look at the open orders (none yet).
        Relogio::avancar(10);
        p.LerPedidoOnline();
        QCOMPARE(Plataforma::cliente().idLoja, 17);
        QVERIFY(Plataforma::cliente().recebimentoLigado);
        const QByteArray md5 = QCryptographicHash::hash("Senha 17", QCryptographicHash::Md5).toHex();
        // The getid path is the destination's user followed by the hex MD5 of its password, here
        // "Senha 17".
        QCOMPARE(m_plataforma.pedidos("/api/merchants/getid/").first().caminho, "/api/merchants/getid/loja17/" + md5);
        // Exactly one fetch so far, and it got the queued empty reply.
        QCOMPARE(m_plataforma.pedidos("/api/orders/openordersv7/17").size(), 1);

        novoMinuto(p);
        // A single OPEN report after the first full minute inside the period.
        QCOMPARE(estados(), QStringList{"OPEN"});

        // The platform announces an order twice: it is stored once.
        for (int i = 0; i < 2; ++i) {
            // The notice carries the store id after the colon. The task run that follows must
            // clear the flag the notice set.
            QVERIFY(BrokerTeste::publicarExterno("logs", "pedido_novo:17"));
            QVERIFY(BrokerTeste::aguardar([] { return Plataforma::cliente().verificarPedidos; }, 10000));
            p.LerPedidoOnline();
            QVERIFY(!Plataforma::cliente().verificarPedidos);
        }
        // Three fetches: the first empty look plus one for each notice. The second notice returns
        // the same order 77001 again.
        QCOMPARE(m_plataforma.pedidos("/api/orders/openordersv7/17").size(), 3);
        // Despite two offers of 77001, only one order row is stored.
        QCOMPARE(BancoTeste::valor("select count(*) from pedido where correlationid='77001' and status=128").toInt(),
                 1);
        QCOMPARE(BancoTeste::valor("select count(*) from pedido_detalhe").toInt(), 1);
        QVERIFY(Plataforma::cliente().novoPedido);

        // Another store's notice is not this station's.
        QVERIFY(BrokerTeste::publicarExterno("logs", "pedido_novo:18"));
        // There is no flag to poll when nothing should happen, so the test waits a fixed 300 ms.
        QTest::qWait(300);
        QVERIFY(!Plataforma::cliente().verificarPedidos);

        // With the clock set to 14:59:30, the next minute lands at 15:00:30, just after the
        // period's 15:00 end.
        Relogio::fixar(QDateTime(m_quarta, QTime(14, 59, 30)));
        novoMinuto(p); // 15:00:30
        // CLOSED is appended after the earlier OPEN.
        QCOMPARE(estados(), (QStringList{"OPEN", "CLOSED"}));
        novoMinuto(p);
        // Another minute with the state unchanged sends no new report.
        QCOMPARE(estados().size(), 2);
    }
};

QTEST_MAIN(TstEstacao)
#include "tst_estacao.moc"
