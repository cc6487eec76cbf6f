// Order reception from the loopback iFood, both API generations: what is polled, stored,
// changed and acknowledged, and that a lost acknowledgment, a restart, failing reads or a
// silent server neither lose an order nor store it twice.
#include "core/globais.h"
#include "core/relogio.h"
#include "ifood/pedidoifood.h"
#include "ifood/recepcao.h"
#include "ifood/rede.h"
#include "ifood/tokens.h"
#include "support/bancoteste.h"
#include "support/falsoifood.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace Ifood;

namespace {

const QDateTime AGORA(QDate(2024, 5, 10), QTime(12, 0, 0));
const QString TOKEN = QStringLiteral("tk-1");
const QString POLL4 = QStringLiteral("/order/v1.0/events:polling");
const QString ACK4 = QStringLiteral("/order/v1.0/events/acknowledgment");
const QString POLL2 = QStringLiteral("/v2.0/events:polling");
const QString ACK2 = QStringLiteral("/v1.0/events/acknowledgment");

QJsonObject evento4(const QString &id, const QString &fullCode, const QString &pedido)
{
    return {{"id", id}, {"code", fullCode.left(3)}, {"fullCode", fullCode}, {"orderId", pedido},
            {"createdAt", "2024-05-10T15:00:00.000Z"}, {"salesChannel", "IFOOD"},
            {"metadata", QJsonObject{{"x", 1}}}};
}

QJsonObject evento2(const QString &id, const QString &code, const QString &pedido)
{
    return {{"id", id}, {"code", code}, {"correlationId", pedido}, {"createdAt", "2024-05-10T15:00:00Z"}};
}

RespostaHttp lista(const QJsonArray &a) { return FalsoIfood::json(QJsonDocument(a)); }

int contar(const QString &sql) { return BancoTeste::valor(sql).toInt(); }

QStringList idsDoAck(const PedidoHttp &p)
{
    QStringList r;
    for (const QJsonValue &v : QJsonDocument::fromJson(p.corpo).array())
        r << v.toObject().value("id").toString();
    return r;
}

} // namespace

class TstRecepcao : public QObject
{
    Q_OBJECT
    CertificadoTeste m_cert;
    FalsoIfood *m_ifood = nullptr;
    BancoTeste m_banco;
    QTemporaryDir m_erros;
    QJsonObject m_pedido;
    QString m_id;

    QList<PedidoHttp> acks(const QString &caminho) { return m_ifood->pedidos("POST", caminho); }

private slots:
    void initTestCase()
    {
        QString erro;
        m_ifood = FalsoIfood::criar(m_cert, this, &erro);
        QVERIFY2(m_ifood, qPrintable(erro));
        m_pedido = FalsoIfood::pedidoExemplo("pedido_merchant.json");
        m_id = m_pedido.value("id").toString();
    }

    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
        QVERIFY(m_banco.carregarScript(BancoTeste::arquivoProjeto("tests/support/catalogo.sql")));
        QVERIFY(m_banco.carregarScript(BancoTeste::arquivoProjeto("tests/support/ifood/catalogo.sql")));
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into config (tag, valor) values (42, '%1')").arg(m_erros.path())));
        m_ifood->limpar();
        m_ifood->esquecerRespostas();
        m_ifood->apontar();
        Relogio::fixar(AGORA);
        ifoodVersaoApi = QStringLiteral("4");
        ifoodStatusLoja = QStringLiteral("AVAILABLE");
        ifoodTextoToken = QStringLiteral("m-1,m-2");
        ifoodUltimoPolling = QDateTime();
        ifoodProximoPolling = AGORA;
        ifoodMerchantOk = false;
        ifoodStatusTexto.clear();
        estadoIntegracao = 0;
        novoPedidoOnline = false;
        auditoriaLigada = true;
        tempoDelivery = 40;
        tempoBalcao = 20;
        idUsuario = 2;
        esqueceFalhas();
        releMerchants();
        ifoodListaCatalogo = QStringLiteral("m-1");   // after releMerchants(), which empties it
        m_ifood->fixar("GET", QStringLiteral("/merchant/v1.0/merchants/m-1/status"),
                       FalsoIfood::json(QByteArray(R"([{"available":true,"message":{"title":"Loja aberta"}}])")));
    }

    void cleanup()
    {
        Relogio::liberar();
        m_banco.destruir();
        QDir(m_erros.path()).removeRecursively();
        QDir().mkpath(m_erros.path());
    }

    // --- merchant API ----------------------------------------------------------------

    // The poll as sent, and the store status it brings.
    void cicloMerchant()
    {
        m_ifood->enfileirar("GET", POLL4, lista({}));
        QCOMPARE(lerPedidosIfood(nullptr, TOKEN), 0);
        const QList<PedidoHttp> polls = m_ifood->pedidos("GET", POLL4);
        QCOMPARE(polls.size(), 1);
        QCOMPARE(polls[0].alvo, QByteArray("/order/v1.0/events:polling?groups=ORDER_STATUS,DELIVERY"));
        QCOMPARE(polls[0].cabecalhos.value("x-polling-merchants"), QByteArray("m-1,m-2"));
        QCOMPARE(polls[0].cabecalhos.value("accept"), QByteArray("application/json"));
        QCOMPARE(polls[0].cabecalhos.value("authorization"), QByteArray("bearer tk-1"));
        QCOMPARE(ifoodUltimoPolling, AGORA);
        QVERIFY(ifoodMerchantOk);
        QCOMPARE(ifoodStatusTexto, QStringLiteral("Loja aberta"));
        // Nothing polled: nothing acknowledged. Poll plus one status per merchant, nothing else.
        QCOMPARE(m_ifood->pedidos().size(), 2);

        ifoodTextoToken.clear();
        m_ifood->limpar();
        lerPedidosIfood(nullptr, TOKEN);
        QVERIFY(!m_ifood->pedidos("GET", POLL4).value(0).cabecalhos.contains("x-polling-merchants"));
    }

    void semRequisicao_data()
    {
        QTest::addColumn<QString>("versao");
        QTest::addColumn<QString>("loja");
        QTest::addColumn<QString>("token");
        QTest::newRow("loja indisponível") << "4" << "UNAVAILABLE" << TOKEN;
        QTest::newRow("sem token") << "4" << "AVAILABLE" << QString();
        QTest::newRow("POS sem token") << "3" << "AVAILABLE" << QString();
    }
    void semRequisicao()
    {
        QFETCH(QString, versao);
        QFETCH(QString, loja);
        QFETCH(QString, token);
        ifoodVersaoApi = versao;
        ifoodStatusLoja = loja;
        lerPedidosIfood(nullptr, token);
        QCOMPARE(m_ifood->pedidos().size(), 0);
        QVERIFY(!ifoodUltimoPolling.isValid());
    }

    // Placed, confirmed and cancelled in one poll: one order, cancelled by iFood, one
    // acknowledgment of the three events with the fixed metadata.
    void colocadoConfirmadoCancelado()
    {
        m_ifood->enfileirar("GET", POLL4, lista({evento4("e1", "PLACED", m_id), evento4("e2", "CONFIRMED", m_id),
                                                 evento4("e3", "CANCELLED", m_id)}));
        m_ifood->fixar("GET", "/order/v1.0/orders/" + m_id, FalsoIfood::json(QJsonDocument(m_pedido)));
        lerPedidosIfood(nullptr, TOKEN);

        QCOMPARE(contar("select count(*) from pedido"), 1);
        QCOMPARE(contar("select status from pedido"), 32384);
        QCOMPARE(contar("select oldstatus from pedido"), 128);
        QCOMPARE(m_ifood->pedidos("GET", "/order/v1.0/orders/" + m_id).size(), 3);
        QCOMPARE(acks(ACK4).size(), 1);
        const PedidoHttp ack = acks(ACK4).first();
        QCOMPARE(ack.cabecalhos.value("content-type"), QByteArray("application/json"));
        const QJsonArray corpo = QJsonDocument::fromJson(ack.corpo).array();
        QCOMPARE(corpo.size(), 3);
        const QJsonObject metadata{{"additionalProp1", QJsonObject()}, {"additionalProp2", QJsonObject()},
                                   {"additionalProp3", QJsonObject()}};
        QCOMPARE(corpo.at(0).toObject(), (QJsonObject{{"id", "e1"}, {"code", "PLA"}, {"fullCode", "PLACED"},
                                                      {"orderId", m_id}, {"createdAt", "2024-05-10T15:00:00.000Z"},
                                                      {"metadata", metadata}}));
        QCOMPARE(corpo.at(2).toObject().value("fullCode").toString(), QStringLiteral("CANCELLED"));
        QVERIFY(novoPedidoOnline);
        QCOMPARE(estadoIntegracao, 5);
    }

    // The acknowledgment got lost and the station restarted after the commit: the event
    // comes again and is only acknowledged.
    void colocadoDeNovoDepoisDeReiniciar()
    {
        m_ifood->fixar("GET", "/order/v1.0/orders/" + m_id, FalsoIfood::json(QJsonDocument(m_pedido)));
        m_ifood->enfileirar("GET", POLL4, lista({evento4("e1", "PLACED", m_id)}));
        m_ifood->enfileirar("POST", ACK4, FalsoIfood::vazio(500));
        lerPedidosIfood(nullptr, TOKEN);
        esqueceFalhas();   // a restart forgets everything in memory
        m_ifood->enfileirar("GET", POLL4, lista({evento4("e1", "PLACED", m_id)}));
        lerPedidosIfood(nullptr, TOKEN);
        QCOMPARE(contar("select count(*) from pedido"), 1);
        QCOMPARE(acks(ACK4).size(), 2);
        QCOMPARE(idsDoAck(acks(ACK4).last()), QStringList{"e1"});
        // Days later the 24-hour guard no longer sees it; the register of iFood ids does.
        Relogio::fixar(AGORA.addDays(5));
        m_ifood->enfileirar("GET", POLL4, lista({evento4("e1", "PLACED", m_id)}));
        lerPedidosIfood(nullptr, TOKEN);
        QCOMPARE(contar("select count(*) from pedido"), 1);
        QCOMPARE(acks(ACK4).size(), 3);
        QCOMPARE(m_ifood->pedidosCom("/order/v1.0/orders/" + m_id + "/requestCancellation").size(), 0);
    }

    // A read that fails is tried again at the next poll: neither cancelled nor acknowledged.
    void duasLeiturasFalhasDepoisSucesso()
    {
        const QString caminho = "/order/v1.0/orders/" + m_id;
        m_ifood->enfileirar("GET", caminho, FalsoIfood::vazio(404));
        m_ifood->enfileirar("GET", caminho, FalsoIfood::html(503));
        m_ifood->fixar("GET", caminho, FalsoIfood::json(QJsonDocument(m_pedido)));
        for (int i = 0; i < 3; ++i) {
            m_ifood->enfileirar("GET", POLL4, lista({evento4("e1", "PLACED", m_id)}));
            lerPedidosIfood(nullptr, TOKEN);
            QCOMPARE(acks(ACK4).size(), i == 2 ? 1 : 0);
        }
        QCOMPARE(contar("select count(*) from pedido"), 1);
        QCOMPARE(m_ifood->pedidosCom("/order/v1.0/orders/" + m_id + "/requestCancellation").size(), 0);
        QCOMPARE(estadoIntegracao, 0);
        QVERIFY(QDir(m_erros.path()).entryList(QDir::Files).isEmpty());
    }

    // The third failure of one order: its copy is kept, iFood is asked to cancel it with
    // 501 and the event is acknowledged.
    void terceiraFalhaCancela()
    {
        QJsonObject ruim = m_pedido;
        ruim.insert("items", QJsonArray{QJsonObject{{"externalCode", "NAO-EXISTE"}, {"quantity", 1}}});
        m_ifood->fixar("GET", "/order/v1.0/orders/" + m_id, FalsoIfood::json(QJsonDocument(ruim)));
        for (int i = 0; i < 3; ++i) {
            m_ifood->enfileirar("GET", POLL4, lista({evento4("e1", "PLACED", m_id)}));
            lerPedidosIfood(nullptr, TOKEN);
        }
        QCOMPARE(contar("select count(*) from pedido"), 0);
        QCOMPARE(estadoIntegracao, 2);
        const QList<PedidoHttp> canc = m_ifood->pedidosCom("/order/v1.0/orders/" + m_id + "/requestCancellation");
        QCOMPARE(canc.size(), 1);
        QCOMPARE(QJsonDocument::fromJson(canc[0].corpo).object(),
                 (QJsonObject{{"cancellationCode", "501"}, {"reason", "PROBLEMAS DE SISTEMA"}}));
        QCOMPARE(acks(ACK4).size(), 1);
        QCOMPARE(QDir(m_erros.path()).entryList(QDir::Files).size(), 1);
    }

    // Only "PLACED" exactly is a new order.
    void placedMinusculo()
    {
        m_ifood->fixar("GET", "/order/v1.0/orders/" + m_id, FalsoIfood::json(QJsonDocument(m_pedido)));
        QVERIFY(!processOrder(nullptr, QJsonDocument(QJsonArray{evento4("e1", "placed", m_id)}), TOKEN));
        QCOMPARE(contar("select count(*) from pedido"), 0);
        QCOMPARE(m_ifood->pedidos("GET", "/order/v1.0/orders/" + m_id).size(), 1);
        QCOMPARE(acks(ACK4).size(), 1);
    }

    void pollVazioOuErro_data()
    {
        QTest::addColumn<RespostaHttp>("resposta");
        QTest::newRow("204") << FalsoIfood::vazio(204);
        QTest::newRow("objeto de erro") << FalsoIfood::json(QByteArray(R"({"code":"Unauthorized"})"), 401);
        QTest::newRow("html") << FalsoIfood::html(502);
    }
    void pollVazioOuErro()
    {
        QFETCH(RespostaHttp, resposta);
        m_ifood->enfileirar("GET", POLL4, resposta);
        lerPedidosIfood(nullptr, TOKEN);
        QCOMPARE(acks(ACK4).size(), 0);
        QCOMPARE(m_ifood->pedidosCom("/order/v1.0/orders").size(), 0);
    }

    // A silent iFood ends the cycle at the time-out; the next cycle stores the order.
    void servidorSilencioso()
    {
        tempoLimite = 300;
        m_ifood->enfileirar("GET", POLL4, FalsoIfood::silencio());
        QElapsedTimer t;
        t.start();
        lerPedidosIfood(nullptr, TOKEN);
        QVERIFY2(t.elapsed() < 2500, qPrintable(QString::number(t.elapsed())));
        m_ifood->fixar("GET", "/order/v1.0/orders/" + m_id, FalsoIfood::json(QJsonDocument(m_pedido)));
        m_ifood->enfileirar("GET", POLL4, lista({evento4("e1", "PLACED", m_id)}));
        lerPedidosIfood(nullptr, TOKEN);
        m_ifood->apontar();
        QCOMPARE(contar("select count(*) from pedido"), 1);
        QCOMPARE(acks(ACK4).size(), 1);
    }

    // The acknowledgment waits at most its own limit.
    void ackComLimite()
    {
        tempoLimiteAck = 300;
        m_ifood->enfileirar("POST", ACK4, FalsoIfood::atrasado(FalsoIfood::vazio(202), 1500));
        QElapsedTimer t;
        t.start();
        QVERIFY(!iFoodAckV4(QJsonDocument(QJsonArray{QJsonObject{{"id", "e"}}}), TOKEN));
        QVERIFY2(t.elapsed() < 1200, qPrintable(QString::number(t.elapsed())));
        QVERIFY(iFoodAckV4(QJsonDocument(QJsonArray{QJsonObject{{"id", "e"}}}), TOKEN));
        m_ifood->apontar();
    }

    // Store status: the last element decides; a failing merchant ends the check.
    void statusDasLojas()
    {
        ifoodListaCatalogo = QStringLiteral("m-1,m-2,m-3");
        m_ifood->fixar("GET", "/merchant/v1.0/merchants/m-1/status",
                       FalsoIfood::json(QByteArray(R"([{"available":true,"message":{"title":"A"}},{"available":false,"message":{"title":"Fechada"}}])")));
        m_ifood->fixar("GET", "/merchant/v1.0/merchants/m-2/status", FalsoIfood::json(QByteArray(R"({"error":"x"})"), 500));
        QVERIFY(!ifoodStatusMerchants(TOKEN));
        QVERIFY(!ifoodMerchantOk);
        QCOMPARE(ifoodStatusTexto, QStringLiteral("Fechada"));
        QCOMPARE(m_ifood->pedidosCom("/merchant/v1.0/merchants/m-3").size(), 0);

        // No merchant known: the account's active ones are looked up, and, none being
        // active, one status request goes with an empty id.
        ifoodListaCatalogo.clear();
        m_ifood->limpar();
        m_ifood->fixar("GET", "/merchant/v1.0/merchants", FalsoIfood::json(QByteArray(R"([{"id":"m-9","name":"X"}])")));
        QVERIFY(!ifoodStatusMerchants(TOKEN));
        QCOMPARE(m_ifood->pedidos("GET", "/merchant/v1.0/merchants").size(), 1);
        QCOMPARE(m_ifood->pedidos("GET", "/merchant/v1.0/merchants//status").size(), 1);
        ifoodVersaoApi = QStringLiteral("3");
        m_ifood->limpar();
        QVERIFY(!ifoodVerificaMerchants(TOKEN));
        QCOMPARE(m_ifood->pedidos().size(), 0);
    }

    // --- POS API ---------------------------------------------------------------------

    void posSoConfirmaOQueTerminou()
    {
        ifoodVersaoApi = QStringLiteral("3");
        m_ifood->enfileirar("GET", POLL2, lista({evento2("a", "CONFIRMED", "p1"), evento2("x", "UNKNOWN", "p1"),
                                                 evento2("b", "DISPATCHED", "p1")}));
        QVERIFY(!iFood_Pooling2V3(nullptr, TOKEN));
        const QList<PedidoHttp> polls = m_ifood->pedidos("GET", POLL2);
        QCOMPARE(polls.size(), 1);
        QCOMPARE(polls[0].caminho, QByteArray("/v2.0/events%3Apolling"));
        QCOMPARE(polls[0].cabecalhos.value("host"), FalsoIfood::hostPos + ':' + QByteArray::number(m_ifood->porta()));
        QCOMPARE(ifoodUltimoPolling, AGORA);
        QCOMPARE(acks(ACK2).size(), 1);
        QCOMPARE(acks(ACK2)[0].corpo, QJsonDocument(QJsonArray{QJsonObject{{"id", "a"}}, QJsonObject{{"id", "b"}}}).toJson());
    }

    // A stored order is reported integrated and acknowledged; offered again it is only
    // acknowledged.
    void posColocado()
    {
        ifoodVersaoApi = QStringLiteral("3");
        const QJsonObject pos = FalsoIfood::pedidoExemplo("pedido_pos.json");
        m_ifood->fixar("GET", QStringLiteral("/v3.0/orders/pos-0001"), FalsoIfood::json(QJsonDocument(pos)));
        m_ifood->enfileirar("GET", POLL2, lista({evento2("e1", "PLACED", "pos-0001")}));
        QVERIFY(!iFood_Pooling2V3(nullptr, TOKEN));
        QCOMPARE(contar("select count(*) from pedido where correlationid='pos-0001' and status=128"), 1);
        QVERIFY(novoPedidoOnline);
        QCOMPARE(m_ifood->pedidos("POST", "/v1.0/orders/pos-0001/statuses/integration").size(), 1);
        QCOMPARE(contar("select count(*) from auditoria where descricao='iFood_Integration2'"), 1);
        QCOMPARE(idsDoAck(acks(ACK2).value(0)), QStringList{"e1"});

        m_ifood->enfileirar("GET", POLL2, lista({evento2("e1", "PLACED", "pos-0001")}));
        iFood_Pooling2V3(nullptr, TOKEN);
        QCOMPARE(contar("select count(*) from pedido"), 1);
        QCOMPARE(m_ifood->pedidos("GET", "/v3.0/orders/pos-0001").size(), 1);
        QCOMPARE(acks(ACK2).size(), 2);
    }

    // Three polls of an order that cannot be stored: nothing acknowledged before the
    // third, which reports integration, asks cancellation 801 and acknowledges.
    void posTerceiraFalha()
    {
        ifoodVersaoApi = QStringLiteral("3");
        QJsonObject pos = FalsoIfood::pedidoExemplo("pedido_pos.json");
        pos.insert("items", QJsonArray{QJsonObject{{"externalCode", "NAO"}, {"quantity", 1}}});
        m_ifood->fixar("GET", QStringLiteral("/v3.0/orders/pos-0001"), FalsoIfood::json(QJsonDocument(pos)));
        for (int i = 0; i < 3; ++i) {
            m_ifood->enfileirar("GET", POLL2, lista({evento2("e1", "PLACED", "pos-0001")}));
            const bool erro = iFood_Pooling2V3(nullptr, TOKEN);
            QCOMPARE(erro, i == 2);
            QCOMPARE(acks(ACK2).size(), i == 2 ? 1 : 0);
            QCOMPARE(m_ifood->pedidosCom("/v1.0/orders/pos-0001/statuses/integration").size(), i == 2 ? 1 : 0);
        }
        QCOMPARE(estadoIntegracao, 3);
        QVERIFY(novoPedidoOnline);
        const QList<PedidoHttp> canc = m_ifood->pedidos("POST", "/v3.0/orders/pos-0001/statuses/cancellationRequested");
        QCOMPARE(canc.size(), 1);
        QCOMPARE(QJsonDocument::fromJson(canc[0].corpo).object(),
                 (QJsonObject{{"cancellationCode", 801}, {"details", "Problemas ao receber os itens do pedido"}}));
        QCOMPARE(contar("select count(*) from pedido"), 0);
        QCOMPARE(contar("select count(*) from auditoria where descricao='iFood_error:3'"), 1);
    }

    // The customer's request to cancel is shown once and acknowledged, so the cashier's
    // answer is not undone by the next poll; iFood's cancellation never touches a
    // cancelled order.
    void posCancelamentos()
    {
        ifoodVersaoApi = QStringLiteral("3");
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into pedido (correlationid, status, horario) values "
                                                "('p1', 128, %1), ('p2', 32, %1), ('p3', 128, %2)")
                                     .arg(AGORA.toSecsSinceEpoch())
                                     .arg(AGORA.addDays(-2).toSecsSinceEpoch())));
        m_ifood->enfileirar("GET", POLL2, lista({evento2("c1", "CANCELLATION_REQUESTED", "p1"),
                                                 evento2("c2", "CANCELLED", "p2"), evento2("c3", "CANCELLED", "p3")}));
        iFood_Pooling2V3(nullptr, TOKEN);
        QCOMPARE(contar("select status from pedido where correlationid='p1'"), 8192);
        QCOMPARE(contar("select oldstatus from pedido where correlationid='p1'"), 128);
        QCOMPARE(contar("select status from pedido where correlationid='p2'"), 32);
        QCOMPARE(contar("select status from pedido where correlationid='p3'"), 128);
        QCOMPARE(idsDoAck(acks(ACK2).value(0)), (QStringList{"c1", "c2", "c3"}));
        // The cashier refuses the request; nothing comes back to undo it.
        QVERIFY(BancoTeste::exec("update pedido set status=128 where correlationid='p1'"));
        m_ifood->enfileirar("GET", POLL2, lista({}));
        iFood_Pooling2V3(nullptr, TOKEN);
        QCOMPARE(contar("select status from pedido where correlationid='p1'"), 128);
    }

    // A failed integration report: code 2, and its audit line at most every 180 s.
    void posIntegracaoFalha()
    {
        ifoodVersaoApi = QStringLiteral("3");
        const QJsonObject pos = FalsoIfood::pedidoExemplo("pedido_pos.json");
        for (const QString &id : {QStringLiteral("pa"), QStringLiteral("pb")}) {
            m_ifood->fixar("GET", "/v3.0/orders/" + id, FalsoIfood::json(QJsonDocument(pos)));
            m_ifood->fixar("POST", "/v1.0/orders/" + id + "/statuses/integration", FalsoIfood::vazio(500));
        }
        m_ifood->enfileirar("GET", POLL2, lista({evento2("e1", "PLACED", "pa"), evento2("e2", "PLACED", "pb")}));
        QVERIFY(iFood_Pooling2V3(nullptr, TOKEN));
        QCOMPARE(estadoIntegracao, 2);
        QCOMPARE(contar("select count(*) from pedido"), 2);
        QCOMPARE(contar("select count(*) from auditoria where descricao='iFood_error:2'"), 1);
        QCOMPARE(ifoodProximoPolling, AGORA.addSecs(180));
        QCOMPARE(idsDoAck(acks(ACK2).value(0)), (QStringList{"e1", "e2"}));
    }

    // Under the POS API the whole cycle is the POS poll.
    void cicloPos()
    {
        ifoodVersaoApi = QString();
        m_ifood->enfileirar("GET", POLL2, lista({}));
        lerPedidosIfood(nullptr, TOKEN);
        QCOMPARE(m_ifood->pedidos().size(), 1);
        QCOMPARE(m_ifood->pedidos("GET", POLL2).size(), 1);
    }
};

QTEST_MAIN(TstRecepcao)
#include "tst_recepcao.moc"
