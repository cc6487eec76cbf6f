// The iFood station as the shop runs it: a cashier logged in at the station named in the
// iFood settings, the client installed behind the main window's hooks, and the main
// window's task storing and acknowledging the orders of each API generation at every run.
#include "core/globais.h"
#include "platform/cliente.h"
#include "ifood/cliente.h"
#include "core/relogio.h"
#include "core/transacao.h"
#include "ifood/pedidos/instalar.h"
#include "ifood/pedidos/pedidoifood.h"
#include "ifood/pedidos/recepcao.h"
#include "ifood/tokens.h"
#include "mainwindow/janelas/avisos.h"
#include "core/integracoes.h"
#include "core/sessao.h"
#include "mainwindow/janelas/principal.h"
#include "platform/online/janelas/pedidoonline.h"
#include "support/avisosmudos.h"
#include "support/bancoteste.h"
#include "support/falsoifood.h"
#include "support/respondedialogos.h"
#include "support/sessaoteste.h"
#include "support/widgets.h"

#include <QHostInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QtTest>

namespace {

// The shared fixture's catalogue: pizza "101" with edge "301".
QJsonObject pedidoMerchant(const QString &id)
{
    // Starts from the shared merchant fixture and replaces only the id, the preparation start
    // (now, in UTC ISO form) and the items, so each call yields a distinct order whose codes match
    // the catalogue's 101 and 301.
    QJsonObject o = FalsoIfood::pedidoExemplo("pedido_merchant.json");
    o.insert("id", id);
    o.insert("preparationStartDateTime", QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
    // One pizza line carrying one option line; merchant() expects four pedido_detalhe rows after
    // two orders (two rows per order), and tarefaDuranteUnidadeDeJanela expects two after one.
    o.insert("items",
             QJsonArray{QJsonObject{
                 {"externalCode", "101"},
                 {"quantity", 1},
                 {"unitPrice", 45.9},
                 {"options", QJsonArray{QJsonObject{{"externalCode", "301"}, {"quantity", 1}, {"unitPrice", 8}}}}}});
    return o;
}

QJsonObject pedidoPos()
{
    QJsonObject o = FalsoIfood::pedidoExemplo("pedido_pos.json");
    // The POS fixture gets a single line, item 201 twice at 6, keyed "price" where the merchant
    // items use "unitPrice".
    o.insert("items", QJsonArray{QJsonObject{{"externalCode", "201"}, {"quantity", 2}, {"price", 6}}});
    return o;
}

int contar(const QString &sql)
{
    // Reads the first value of a single-value query as an int; the count queries used here give 0
    // when nothing matches.
    return BancoTeste::valor(sql).toInt();
}

} // namespace

class TstEstacao : public QObject
{
    Q_OBJECT
    CertificadoTeste m_cert;
    // Built once for the whole case; init clears its recorded requests and its fixed and queued
    // answers before each test, so request counts start at zero.
    FalsoIfood *m_ifood = nullptr;
    BancoTeste m_banco;

    static void tag(int t, const QString &v)
    {
        // QVERIFY in a void helper only returns from the helper: a failed insert marks the test
        // failed but the caller keeps running.
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into config (tag, valor) values (%1, '%2')").arg(t).arg(v)));
    }

private slots:
    void initTestCase()
    {
        silenciarAvisos();
        QString erro;
        m_ifood = FalsoIfood::criar(m_cert, this, &erro);
        QVERIFY2(m_ifood, qPrintable(erro));
        // Installed once for the case, so the hooks stay in place across tests while init only
        // resets the shared client's fields.
        instalarIfood();
    }

    void init()
    {
        // Each test gets a new database with the final schema, dropped again in cleanup.
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        m_ifood->limpar();
        m_ifood->esquecerRespostas();
        alterarSessao([&](Sessao &s) {
            s.tipo = 4;
            s.idUsuario = 2;
            s.usuario = QStringLiteral("maria");
        });
        // The client and these globals are process-wide, so whatever the previous test left in
        // token, catalogue list or integration state is wiped here.
        primeiroSpooler = false;
        Ifood::cliente().token.clear();
        Ifood::cliente().tokenInfo = 0;
        Ifood::cliente().textoToken.clear();
        Ifood::cliente().listaCatalogo.clear();
        estadoIntegracao = 0;
        Ifood::releMerchants();
        Ifood::esqueceEstado();
        // Local "now" feeds the SQL expiries: the access token lives one more hour and the refresh
        // token five more days, so merchant() can expect the stored "tk-loja" with no token
        // request fixed.
        const QString agora = QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss");
        // The hostname is this machine's name, making it the iFood station; merchant() checks that
        // the client's hostname ended up equal to the session's station.
        QVERIFY(BancoTeste::exec(
            QStringLiteral(
                "insert into ifood (client_id, client_secret, username, password, merchant_id, hostname, ativo, "
                "token, tk_expire, rftoken, rftk_expire) values ('cid', 'seg', 'usu', 'sen', 'm-1', '%1', 1, "
                "'tk-loja', date_add('%2', interval 1 hour), 'rf-loja', date_add('%2', interval 5 day))")
                .arg(QHostInfo::localHostName(), agora)));
        // Store id m-1 matches merchant_id above and the x-polling-merchants header that
        // merchant() checks.
        QVERIFY(BancoTeste::exec(
            "insert into ifood_lojas (name, corporateName, id, ativa) values ('Loja', 'Loja', 'm-1', 1)"));
        tag(12, "AVAILABLE");
    }

    void cleanup()
    {
        // An acknowledged new order is one stored, or one iFood took back.
        const QStringList perdidos = m_ifood->placedSemPedido([](const QString &pedido) {
            // The predicate counts stored external orders with that id; any acknowledged PLACED
            // order for which it returns false comes back in the list.
            return contar(QStringLiteral("select count(*) from pedido_externo where origem='IFOOD' and id_externo='%1'")
                              .arg(pedido))
                > 0;
        });
        // The list is taken first because the predicate queries the database; the database is
        // dropped before the check because a failing QVERIFY2 returns at once and would leave it
        // behind.
        m_banco.destruir();
        QVERIFY2(perdidos.isEmpty(), qPrintable(perdidos.join(", ")));
    }

    void merchant()
    {
        tag(67, "4");
        m_ifood->fixar("GET", "/merchant/v1.0/merchants",
                       FalsoIfood::json(QByteArray(R"([{"id":"m-1","name":"Loja"}])")));
        m_ifood->fixar("GET", "/merchant/v1.0/merchants/m-1/status",
                       FalsoIfood::json(QByteArray(R"([{"available":true,"message":{"title":"Aberta"}}])")));
        // Built after tag 67 is written, so it reads that setting.
        Principal p;
        QCOMPARE(Ifood::cliente().hostname, sessao().estacao);
        for (int run = 1; run <= 2; ++run) {
            const QString id = QStringLiteral("pedido-%1").arg(run);
            // Details are fixed, but polling is queued: one answer per poll, so each run sees only
            // its own PLACED event.
            m_ifood->fixar("GET", "/order/v1.0/orders/" + id, FalsoIfood::json(QJsonDocument(pedidoMerchant(id))));
            m_ifood->enfileirar("GET", "/order/v1.0/events:polling",
                                FalsoIfood::json(QJsonDocument(QJsonArray{QJsonObject{
                                    {"id", "ev-" + id}, {"code", "PLC"}, {"fullCode", "PLACED"}, {"orderId", id}}})));
            p.LerPedidoOnline();
            QCOMPARE(
                contar(QStringLiteral("select count(*) from pedido where correlationid='%1' and user_entrada='IFOOD'")
                           .arg(id)),
                1);
            // Acknowledgments grow by one per run: 1 after the first, 2 after the second.
            QCOMPARE(m_ifood->pedidos("POST", "/order/v1.0/events/acknowledgment").size(), run);
        }
        // Still the stored token: no refresh or new grant happened during the two runs.
        QCOMPARE(Ifood::cliente().token, QStringLiteral("tk-loja"));
        const PedidoHttp poll = m_ifood->pedidos("GET", "/order/v1.0/events:polling").last();
        QCOMPARE(poll.cabecalhos.value("x-polling-merchants"), QByteArray("m-1"));
        QCOMPARE(poll.cabecalhos.value("authorization"), QByteArray("bearer tk-loja"));
        // The merchant list is fetched once, not on each run.
        QCOMPARE(m_ifood->pedidos("GET", "/merchant/v1.0/merchants").size(), 1);
        QVERIFY(Ifood::cliente().merchantOk);
        QVERIFY(Plataforma::cliente().novoPedido); // two orders wait for approval
        QCOMPARE(contar("select count(*) from pedido_detalhe"), 4);
    }

    // The task runs inside a window's wait while that window's unit is open on the
    // default connection: the order goes in on the task's own connection, the window's
    // unit is neither committed half-way nor takes the order with it when undone.
    void tarefaDuranteUnidadeDeJanela()
    {
        tag(67, "4");
        m_ifood->fixar("GET", "/merchant/v1.0/merchants",
                       FalsoIfood::json(QByteArray(R"([{"id":"m-1","name":"Loja"}])")));
        Principal p;
        m_ifood->fixar("GET", "/order/v1.0/orders/pj", FalsoIfood::json(QJsonDocument(pedidoMerchant("pj"))));
        m_ifood->enfileirar("GET", "/order/v1.0/events:polling",
                            FalsoIfood::json(QJsonDocument(QJsonArray{QJsonObject{
                                {"id", "ev-pj"}, {"code", "PLC"}, {"fullCode", "PLACED"}, {"orderId", "pj"}}})));
        // Opens a unit on the default connection before the task runs; the audit row below belongs
        // to it.
        Transacao janela;
        QVERIFY(janela);
        QVERIFY(BancoTeste::exec("insert into auditoria (hostname, hora, descricao) values ('caixa', '', 'janela')"));
        p.LerPedidoOnline();
        // Still open after the task, so the task neither committed nor closed the window's unit.
        QVERIFY(janela.aberta());
        QVERIFY(janela.rollback());
        QCOMPARE(contar("select count(*) from auditoria where descricao='janela'"), 0);
        // The order outlives the rollback that removed the audit row, so it was written on another
        // connection.
        QCOMPARE(contar("select count(*) from pedido where correlationid='pj'"), 1);
        QCOMPARE(contar("select count(*) from pedido_detalhe"), 2);
        QCOMPARE(m_ifood->pedidos("POST", "/order/v1.0/events/acknowledgment").size(), 1);
    }

    // An order the database does not take (a full disk: not the order's fault, so no
    // strike towards its cancellation) keeps the alarm on after the task's run and is named
    // in the online queue, unacknowledged; the run after the database takes it again
    // stores it, acknowledges it and the line goes.
    void pedidoRecusadoAvisaCaixa_data()
    {
        // The same refusal is checked for each API generation.
        QTest::addColumn<bool>("merchant");
        QTest::newRow("merchant") << true;
        QTest::newRow("POS") << false;
    }
    void pedidoRecusadoAvisaCaixa()
    {
        QFETCH(bool, merchant);
        QString ack;
        QString linha;
        if (merchant) {
            tag(67, "4");
            m_ifood->fixar("GET", "/merchant/v1.0/merchants",
                           FalsoIfood::json(QByteArray(R"([{"id":"m-1","name":"Loja"}])")));
            m_ifood->fixar("GET", "/order/v1.0/orders/pr", FalsoIfood::json(QJsonDocument(pedidoMerchant("pr"))));
            // Fixed, not queued: every poll returns the same PLACED event, so the run after the
            // trigger is dropped sees the order again.
            m_ifood->fixar("GET", "/order/v1.0/events:polling",
                           FalsoIfood::json(QJsonDocument(QJsonArray{QJsonObject{
                               {"id", "ev-pr"}, {"code", "PLC"}, {"fullCode", "PLACED"}, {"orderId", "pr"}}})));
            ack = QStringLiteral("/order/v1.0/events/acknowledgment");
            linha = QStringLiteral("Pedido iFood #4321: o banco de dados não gravou o pedido");
        } else {
            tag(67, "3");
            // The POS generation needs its own token grant before polling.
            m_ifood->fixar("POST", "/oauth/token", FalsoIfood::json(QByteArray(R"({"access_token":"pos-tk"})")));
            m_ifood->fixar("GET", "/v3.0/orders/pos-0001", FalsoIfood::json(QJsonDocument(pedidoPos())));
            m_ifood->fixar("GET", "/v2.0/events:polling",
                           FalsoIfood::json(QByteArray(R"([{"id":"e1","code":"PLACED","correlationId":"pos-0001"}])")));
            ack = QStringLiteral("/v1.0/events/acknowledgment");
            linha = QStringLiteral("Pedido iFood #7788: o banco de dados não gravou o pedido");
        }
        // Makes every insert into pedido fail with a server error while the trigger exists.
        QVERIFY(BancoTeste::exec("create trigger recusa_pedido before insert on pedido for each row "
                                 "signal sqlstate 'HY000' set message_text = 'disco cheio'"));
        Principal p;
        p.LerPedidoOnline();
        QVERIFY(Plataforma::cliente().novoPedido);
        // Nothing is acknowledged while the order is not stored.
        QVERIFY(m_ifood->pedidos("POST", ack).isEmpty());
        // Zero strikes: this failure does not count towards cancelling the order.
        QCOMPARE(Ifood::falhasIntake(merchant ? QStringLiteral("pr") : QStringLiteral("pos-0001")), 0);
        {
            estadoIntegracao = 0; // its box is the queue's own affair
            // Answers any dialog the queue window raises while it is shown.
            RespondeDialogos r;
            PedidoOnline fila;
            // isVisible below is only true for a shown window.
            fila.show();
            QVERIFY(filho<QLabel>(&fila, "label_avisos")->isVisible());
            // Only the first entry before ';' is compared.
            QCOMPARE(filho<QLabel>(&fila, "label_avisos")->text().section(';', 0, 0), linha);
            fila.hide();
        }
        QVERIFY(BancoTeste::exec("drop trigger recusa_pedido"));
        p.LerPedidoOnline();
        QCOMPARE(contar("select count(*) from pedido where user_entrada='IFOOD'"), 1);
        // The second run stores and acknowledges exactly once.
        QCOMPARE(m_ifood->pedidos("POST", ack).size(), 1);
        QVERIFY(Ifood::cliente().pendentes.isEmpty());
        QVERIFY(Plataforma::cliente().novoPedido); // the order now waits in the queue
    }

    void pos()
    {
        tag(67, "3");
        m_ifood->fixar("POST", "/oauth/token", FalsoIfood::json(QByteArray(R"({"access_token":"pos-tk"})")));
        m_ifood->fixar("GET", "/v3.0/orders/pos-0001", FalsoIfood::json(QJsonDocument(pedidoPos())));
        m_ifood->enfileirar(
            "GET", "/v2.0/events:polling",
            FalsoIfood::json(QByteArray(R"([{"id":"e1","code":"PLACED","correlationId":"pos-0001"}])")));
        Principal p;
        p.LerPedidoOnline();
        QCOMPARE(contar("select count(*) from pedido where correlationid='pos-0001'"), 1);
        QCOMPARE(m_ifood->pedidos("POST", "/v1.0/events/acknowledgment").size(), 1);
        // Besides the acknowledgment, the POS order also gets its integration status posted.
        QCOMPARE(m_ifood->pedidos("POST", "/v1.0/orders/pos-0001/statuses/integration").size(), 1);
        // The next run uses the granted token without asking again.
        m_ifood->enfileirar("GET", "/v2.0/events:polling", FalsoIfood::json(QByteArray("[]")));
        p.LerPedidoOnline();
        // One grant over two runs: the first token was kept.
        QCOMPARE(m_ifood->pedidos("POST", "/oauth/token").size(), 1);
        QCOMPARE(m_ifood->pedidos("GET", "/v2.0/events:polling").size(), 2);
        QCOMPARE(m_ifood->pedidos("GET", "/v2.0/events:polling").last().cabecalhos.value("authorization"),
                 QByteArray("bearer pos-tk"));
    }

    // The windows of other subsystems reach the status reports through the hooks.
    void relatoriosPelosGanchos()
    {
        tag(67, "3");
        Principal p; // reads the generation setting
        const Integracoes &api = Integracoes::instancia();
        // No answer is fixed for these paths, and each call still reports success.
        QVERIFY(api.ifoodConfirma("o1", "tk"));
        QVERIFY(api.ifoodDespacha("o1", "tk"));
        QVERIFY(api.ifoodProntoRetirar("o1", "tk"));
        QVERIFY(api.ifoodSolicitaCancelamento(509, QString::fromUtf8("Dificuldades do restaurante"), "o1", "tk"));
        QVERIFY(api.ifoodAceitaCancelamento("o1", "tk"));
        QVERIFY(api.ifoodNegaCancelamento("o1", "tk"));
        // Only delivery is made to fail, with an empty 500.
        m_ifood->fixar("POST", "/v1.0/orders/o1/statuses/delivery", FalsoIfood::vazio(500));
        QVERIFY(!api.ifoodEntregue("o1")); // the real answer, not always true
        QStringList caminhos;
        for (const PedidoHttp &x : m_ifood->pedidos())
            caminhos << x.caminhoDecodificado().section('/', 4);
        QCOMPARE(caminhos,
                 (QStringList{"statuses/confirmation", "statuses/dispatch", "statuses/readyToDeliver",
                              "statuses/cancellationRequested", "statuses/consumerCancellationAccepted",
                              "statuses/consumerCancellationDenied", "statuses/delivery"}));
    }

    // Another station sent an iFood order out: the task reports it by its type.
    void despachoDeOutraEstacao()
    {
        tag(67, "4");
        // An iFood order stored by another station, its dadosUser naming TAKEOUT, stamped with the
        // current epoch seconds.
        QVERIFY(BancoTeste::exec(
            QStringLiteral(
                "insert into pedido (id_pedido, user_entrada, correlationid, horario, obsfinal, dadosUser, status) "
                "values (900, 'IFOOD', 'ret-1', %1, 'a:b', '{\"modo\":\"TAKEOUT\"}', 4)")
                .arg(QDateTime::currentSecsSinceEpoch())));
        // An empty 204 poll leaves the run nothing to do but report the dispatch.
        m_ifood->fixar("GET", "/order/v1.0/events:polling", FalsoIfood::vazio(204));
        Principal p;
        // Order 900 is put on the global delivery list after the window is built.
        listaEntrega.append(900);
        p.LerPedidoOnline();
        // A TAKEOUT order is reported as ready for pickup, under its correlation id.
        QCOMPARE(m_ifood->pedidos("POST", "/order/v1.0/orders/ret-1/readyToPickup").size(), 1);
    }
};

// Creates the application and runs every private slot in order, with init and cleanup around each.
QTEST_MAIN(TstEstacao)
#include "tst_estacao.moc"
