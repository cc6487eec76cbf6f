// Order reception from the loopback iFood, both API generations: what is polled, stored,
// changed and acknowledged, and that a lost acknowledgment, a restart, failing reads or a
// silent server neither lose an order nor store it twice.
#include "core/codigos.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "platform/cliente.h"
#include "ifood/cliente.h"
#include "core/relogio.h"
#include "core/transacao.h"
#include "ifood/pedidos/pedidoifood.h"
#include "ifood/pedidos/recepcao.h"
#include "ifood/status.h"
#include "ifood/rede.h"
#include "ifood/tokens.h"
#include "support/bancoteste.h"
#include "support/capturalog.h"
#include "support/falsoifood.h"
#include "support/sessaoteste.h"
#include "support/telalivre.h"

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

QJsonObject evento4(const QString &id, const QString &fullCode, const QString &pedido,
                    const QString &criado = QStringLiteral("2024-05-10T15:00:00.000Z"))
{
    return {{"id", id},
            {"code", fullCode.left(3)},
            {"fullCode", fullCode},
            {"orderId", pedido},
            {"createdAt", criado},
            {"salesChannel", "IFOOD"},
            {"metadata", QJsonObject{{"x", 1}}}};
}

QJsonObject evento2(const QString &id, const QString &code, const QString &pedido,
                    const QString &criado = QStringLiteral("2024-05-10T15:00:00Z"))
{
    return {{"id", id}, {"code", code}, {"correlationId", pedido}, {"createdAt", criado}};
}

// Minutes from the test's moment, as iFood writes its times.
QString minutos(int m)
{
    return AGORA.addSecs(60 * m).toUTC().toString(Qt::ISODateWithMs);
}

// A POS order whose amounts add up: lines 50 + 6 = 56, fee 8, benefits 15, paid 49.
QJsonObject pedidoPosInteiro()
{
    QJsonObject o = FalsoIfood::pedidoExemplo("pedido_pos.json");
    o.insert("totalPrice", 64);
    o.insert("payments",
             QJsonArray{QJsonObject{{"name", "CARTAO"}, {"code", "VIS"}, {"value", 49}, {"prepaid", false}}});
    return o;
}

RespostaHttp lista(const QJsonArray &a)
{
    return FalsoIfood::json(QJsonDocument(a));
}

int contar(const QString &sql)
{
    return BancoTeste::valor(sql).toInt();
}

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

    // The two API generations through one set of words.
    struct Geracao
    {
        bool merchant;
        QString poll, ack, pedido, cancelamento;
        QString id;
        QJsonObject documento; // an order whose amounts add up
        QJsonObject evento(const QString &idEvento, const QString &codigo, const QString &criado = QString()) const
        {
            if (merchant)
                return criado.isNull() ? evento4(idEvento, codigo, id) : evento4(idEvento, codigo, id, criado);
            return criado.isNull() ? evento2(idEvento, codigo, id) : evento2(idEvento, codigo, id, criado);
        }
    };
    Geracao geracao(bool merchant)
    {
        configuracoes().ifoodVersaoApi = merchant ? QStringLiteral("4") : QStringLiteral("3");
        if (merchant)
            return {true,
                    POLL4,
                    ACK4,
                    "/order/v1.0/orders/" + m_id,
                    "/order/v1.0/orders/" + m_id + "/requestCancellation",
                    m_id,
                    m_pedido};
        return {false,
                POLL2,
                ACK2,
                "/v3.0/orders/pos-0001",
                "/v3.0/orders/pos-0001/statuses/cancellationRequested",
                "pos-0001",
                pedidoPosInteiro()};
    }
    void ler(const Geracao &g, const QJsonArray &eventos)
    {
        m_ifood->enfileirar("GET", g.poll, lista(eventos));
        lerPedidosIfood(QSqlDatabase::database(), TOKEN);
    }
    QStringList ackDe(const Geracao &g)
    {
        QStringList r;
        for (const PedidoHttp &a : acks(g.ack))
            r += idsDoAck(a);
        return r;
    }
    // The order's details name an item the catalogue does not know; iFood answers the
    // request to cancel it with `cancelamento`.
    void foraDoCardapio(const Geracao &g, const RespostaHttp &cancelamento)
    {
        QJsonObject ruim = g.documento;
        ruim.insert("items", QJsonArray{QJsonObject{{"externalCode", "NAO-EXISTE"}, {"quantity", 1}}});
        m_ifood->fixar("GET", g.pedido, FalsoIfood::json(QJsonDocument(ruim)));
        m_ifood->fixar("POST", g.cancelamento, cancelamento);
    }
    static void geracoes()
    {
        QTest::addColumn<bool>("merchant");
        QTest::newRow("merchant") << true;
        QTest::newRow("POS") << false;
    }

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
        QVERIFY(
            BancoTeste::exec(QStringLiteral("insert into config (tag, valor) values (42, '%1')").arg(m_erros.path())));
        m_ifood->limpar();
        m_ifood->esquecerRespostas();
        m_ifood->apontar();
        Relogio::fixar(AGORA);
        configuracoes().ifoodVersaoApi = QStringLiteral("4");
        configuracoes().ifoodStatusLoja = QStringLiteral("AVAILABLE");
        Ifood::cliente().textoToken = QStringLiteral("m-1,m-2");
        Ifood::cliente().ultimoPolling = QDateTime();
        Ifood::cliente().proximoPolling = AGORA;
        Ifood::cliente().merchantOk = false;
        Ifood::cliente().statusTexto.clear();
        estadoIntegracao = 0;
        Plataforma::cliente().novoPedido = false;
        configuracoes().auditoriaLigada = true;
        configuracoes().tempoDelivery = 40;
        configuracoes().tempoBalcao = 20;
        alterarSessao([&](Sessao &s) { s.idUsuario = 2; });
        esqueceEstado();
        releMerchants();
        Ifood::cliente().listaCatalogo = QStringLiteral("m-1"); // after releMerchants(), which empties it
        m_ifood->fixar("GET", QStringLiteral("/merchant/v1.0/merchants/m-1/status"),
                       FalsoIfood::json(QByteArray(R"([{"available":true,"message":{"title":"Loja aberta"}}])")));
    }

    void cleanup()
    {
        // Whatever a test did, in either generation: an acknowledged PLACED is an order
        // stored, or one iFood took back before the acknowledgment.
        const QStringList perdidos = m_ifood->placedSemPedido([](const QString &pedido) {
            return contar(QStringLiteral("select count(*) from pedido_externo where origem='IFOOD' and id_externo='%1'")
                              .arg(pedido))
                > 0;
        });
        Relogio::liberar();
        m_banco.destruir();
        QDir(m_erros.path()).removeRecursively();
        QDir().mkpath(m_erros.path());
        QVERIFY2(perdidos.isEmpty(), qPrintable(perdidos.join(", ")));
    }

    // --- merchant API ----------------------------------------------------------------

    // The poll as sent, and the store status it brings.
    void cicloMerchant()
    {
        m_ifood->enfileirar("GET", POLL4, lista({}));
        QCOMPARE(lerPedidosIfood(QSqlDatabase::database(), TOKEN), 0);
        const QList<PedidoHttp> polls = m_ifood->pedidos("GET", POLL4);
        QCOMPARE(polls.size(), 1);
        QCOMPARE(polls[0].alvo, QByteArray("/order/v1.0/events:polling?groups=ORDER_STATUS,DELIVERY"));
        QCOMPARE(polls[0].cabecalhos.value("x-polling-merchants"), QByteArray("m-1,m-2"));
        QCOMPARE(polls[0].cabecalhos.value("accept"), QByteArray("application/json"));
        QCOMPARE(polls[0].cabecalhos.value("authorization"), QByteArray("bearer tk-1"));
        QCOMPARE(Ifood::cliente().ultimoPolling, AGORA);
        QVERIFY(Ifood::cliente().merchantOk);
        QCOMPARE(Ifood::cliente().statusTexto, QStringLiteral("Loja aberta"));
        // Nothing polled: nothing acknowledged. Poll plus one status per merchant, nothing else.
        QCOMPARE(m_ifood->pedidos().size(), 2);

        Ifood::cliente().textoToken.clear();
        m_ifood->limpar();
        lerPedidosIfood(QSqlDatabase::database(), TOKEN);
        QVERIFY(!m_ifood->pedidos("GET", POLL4).value(0).cabecalhos.contains("x-polling-merchants"));
    }

    void semRequisicao_data()
    {
        QTest::addColumn<QString>("versao");
        QTest::addColumn<QString>("loja");
        QTest::addColumn<QString>("token");
        // clang-format off
        QTest::newRow("loja indisponível") << "4" << "UNAVAILABLE" << TOKEN;
        QTest::newRow("sem token") << "4" << "AVAILABLE" << QString();
        QTest::newRow("POS sem token") << "3" << "AVAILABLE" << QString();
        // clang-format on
    }
    void semRequisicao()
    {
        QFETCH(QString, versao);
        QFETCH(QString, loja);
        QFETCH(QString, token);
        configuracoes().ifoodVersaoApi = versao;
        configuracoes().ifoodStatusLoja = loja;
        lerPedidosIfood(QSqlDatabase::database(), token);
        QCOMPARE(m_ifood->pedidos().size(), 0);
        QVERIFY(!Ifood::cliente().ultimoPolling.isValid());
    }

    // Placed, confirmed and cancelled in one poll: one order, cancelled by iFood, one
    // acknowledgment of the three events with the fixed metadata.
    void colocadoConfirmadoCancelado()
    {
        m_ifood->enfileirar(
            "GET", POLL4,
            lista({evento4("e1", "PLACED", m_id), evento4("e2", "CONFIRMED", m_id), evento4("e3", "CANCELLED", m_id)}));
        m_ifood->fixar("GET", "/order/v1.0/orders/" + m_id, FalsoIfood::json(QJsonDocument(m_pedido)));
        lerPedidosIfood(QSqlDatabase::database(), TOKEN);

        QCOMPARE(contar("select count(*) from pedido"), 1);
        QCOMPARE(contar("select status from pedido"), 32384);
        QCOMPARE(contar("select oldstatus from pedido"), 128);
        QCOMPARE(m_ifood->pedidos("GET", "/order/v1.0/orders/" + m_id).size(), 3);
        QCOMPARE(acks(ACK4).size(), 1);
        const PedidoHttp ack = acks(ACK4).first();
        QCOMPARE(ack.cabecalhos.value("content-type"), QByteArray("application/json"));
        const QJsonArray corpo = QJsonDocument::fromJson(ack.corpo).array();
        QCOMPARE(corpo.size(), 3);
        const QJsonObject metadata{
            {"additionalProp1", QJsonObject()}, {"additionalProp2", QJsonObject()}, {"additionalProp3", QJsonObject()}};
        QCOMPARE(corpo.at(0).toObject(),
                 (QJsonObject{{"id", "e1"},
                              {"code", "PLA"},
                              {"fullCode", "PLACED"},
                              {"orderId", m_id},
                              {"createdAt", "2024-05-10T15:00:00.000Z"},
                              {"metadata", metadata}}));
        QCOMPARE(corpo.at(2).toObject().value("fullCode").toString(), QStringLiteral("CANCELLED"));
        QVERIFY(Plataforma::cliente().novoPedido);
        QCOMPARE(estadoIntegracao, 5);
    }

    // Every category on, an order taken from the poll into the database and confirmed:
    // the log holds none of the customer's values.
    void semDadosDoClienteNoLog()
    {
        // Every category, Qt's own included.
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
        CapturaLog log;
        m_ifood->enfileirar("GET", POLL4, lista({evento4("e1", "PLACED", m_id), evento4("e2", "CONFIRMED", m_id)}));
        m_ifood->fixar("GET", "/order/v1.0/orders/" + m_id, FalsoIfood::json(QJsonDocument(m_pedido)));
        lerPedidosIfood(QSqlDatabase::database(), TOKEN);
        ifoodConfirma(m_id, TOKEN);
        QLoggingCategory::setFilterRules(QString());
        QCOMPARE(contar("select count(*) from pedido"), 1);
        QVERIFY(log.linhas().size() > 3);
        QCOMPARE(
            log.encontrados({"Ana Souza", "12345678909", "123.456.789-09", "0800 123 4567", "55667788",
                             "Rua das Flores", "Apto 12", QString::fromUtf8("Perto da praça"), "01001000", "-23.5505"}),
            QStringList());
    }

    // The acknowledgment got lost and the station restarted after the commit: the event
    // comes again and is only acknowledged.
    void colocadoDeNovoDepoisDeReiniciar()
    {
        m_ifood->fixar("GET", "/order/v1.0/orders/" + m_id, FalsoIfood::json(QJsonDocument(m_pedido)));
        m_ifood->enfileirar("GET", POLL4, lista({evento4("e1", "PLACED", m_id)}));
        m_ifood->enfileirar("POST", ACK4, FalsoIfood::vazio(500));
        lerPedidosIfood(QSqlDatabase::database(), TOKEN);
        esqueceEstado(); // a restart forgets everything in memory
        m_ifood->enfileirar("GET", POLL4, lista({evento4("e1", "PLACED", m_id)}));
        lerPedidosIfood(QSqlDatabase::database(), TOKEN);
        QCOMPARE(contar("select count(*) from pedido"), 1);
        QCOMPARE(acks(ACK4).size(), 2);
        QCOMPARE(idsDoAck(acks(ACK4).last()), QStringList{"e1"});
        // Days later the 24-hour guard no longer sees it; the register of iFood ids does.
        Relogio::fixar(AGORA.addDays(5));
        m_ifood->enfileirar("GET", POLL4, lista({evento4("e1", "PLACED", m_id)}));
        lerPedidosIfood(QSqlDatabase::database(), TOKEN);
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
            lerPedidosIfood(QSqlDatabase::database(), TOKEN);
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
            lerPedidosIfood(QSqlDatabase::database(), TOKEN);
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

    // A note larger than the server takes in one statement: the order is the shop's own
    // refusal, counted to its cancellation at the third offer, and the station's session
    // is never dropped for it (the statement is not sent).
    void notaMaiorQueOServidorAceita()
    {
        const qint64 limite = BancoTeste::valor("select @@max_allowed_packet").toLongLong();
        QVERIFY(limite > 0);
        QJsonObject grande = m_pedido;
        QJsonArray itens = grande.value("items").toArray();
        QJsonObject item = itens.at(0).toObject();
        item.insert("observations", QString(int(limite) + 1024, QLatin1Char('x')));
        itens.replace(0, item);
        grande.insert("items", itens);
        m_ifood->fixar("GET", "/order/v1.0/orders/" + m_id, FalsoIfood::json(QJsonDocument(grande)));
        const QVariant sessao = BancoTeste::valor("select connection_id()");
        for (int i = 0; i < 3; ++i) {
            m_ifood->enfileirar("GET", POLL4, lista({evento4("e1", "PLACED", m_id)}));
            lerPedidosIfood(QSqlDatabase::database(), TOKEN);
            QCOMPARE(BancoTeste::valor("select connection_id()"), sessao);
            QCOMPARE(falhasIntake(m_id), i == 2 ? 0 : i + 1);
        }
        QCOMPARE(contar("select count(*) from pedido"), 0);
        QCOMPARE(m_ifood->pedidosCom("/order/v1.0/orders/" + m_id + "/requestCancellation").size(), 1);
        QCOMPARE(acks(ACK4).size(), 1);
        QVERIFY(Ifood::cliente().pendentes.isEmpty());
    }

    // Only "PLACED" exactly is a new order.
    void placedMinusculo()
    {
        m_ifood->fixar("GET", "/order/v1.0/orders/" + m_id, FalsoIfood::json(QJsonDocument(m_pedido)));
        QVERIFY(
            !processOrder(QSqlDatabase::database(), QJsonDocument(QJsonArray{evento4("e1", "placed", m_id)}), TOKEN));
        QCOMPARE(contar("select count(*) from pedido"), 0);
        QCOMPARE(m_ifood->pedidos("GET", "/order/v1.0/orders/" + m_id).size(), 1);
        QCOMPARE(acks(ACK4).size(), 1);
    }

    // An empty or failed poll, in either generation, fetches and acknowledges nothing,
    // whatever an error answer's body lists.
    void pollVazioOuErro_data()
    {
        QTest::addColumn<bool>("merchant");
        QTest::addColumn<RespostaHttp>("resposta");
        for (bool merchant : {true, false}) {
            const char *n = merchant ? "merchant" : "POS";
            const QJsonObject ev = merchant ? evento4("e1", "PLACED", "o1") : evento2("e1", "PLACED", "o1");
            QTest::addRow("%s 204", n) << merchant << FalsoIfood::vazio(204);
            QTest::addRow("%s objeto de erro", n)
                << merchant << FalsoIfood::json(QByteArray(R"({"code":"Unauthorized"})"), 401);
            QTest::addRow("%s html", n) << merchant << FalsoIfood::html(502);
            QTest::addRow("%s erro com lista", n) << merchant << FalsoIfood::json(QJsonDocument(QJsonArray{ev}), 500);
        }
    }
    void pollVazioOuErro()
    {
        QFETCH(bool, merchant);
        QFETCH(RespostaHttp, resposta);
        const Geracao g = geracao(merchant);
        m_ifood->enfileirar("GET", g.poll, resposta);
        lerPedidosIfood(QSqlDatabase::database(), TOKEN);
        QCOMPARE(acks(g.ack).size(), 0);
        QCOMPARE(m_ifood->pedidosCom(merchant ? "/order/v1.0/orders" : "/v3.0/orders").size(), 0);
    }

    // A silent iFood ends the cycle at the time-out; the next cycle stores the order.
    void servidorSilencioso()
    {
        tempoLimite = 300;
        m_ifood->enfileirar("GET", POLL4, FalsoIfood::silencio());
        QElapsedTimer t;
        t.start();
        lerPedidosIfood(QSqlDatabase::database(), TOKEN);
        QVERIFY2(t.elapsed() < 2500, qPrintable(QString::number(t.elapsed())));
        m_ifood->fixar("GET", "/order/v1.0/orders/" + m_id, FalsoIfood::json(QJsonDocument(m_pedido)));
        m_ifood->enfileirar("GET", POLL4, lista({evento4("e1", "PLACED", m_id)}));
        lerPedidosIfood(QSqlDatabase::database(), TOKEN);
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
        Ifood::cliente().listaCatalogo = QStringLiteral("m-1,m-2,m-3");
        m_ifood->fixar(
            "GET", "/merchant/v1.0/merchants/m-1/status",
            FalsoIfood::json(QByteArray(
                R"([{"available":true,"message":{"title":"A"}},{"available":false,"message":{"title":"Fechada"}}])")));
        m_ifood->fixar("GET", "/merchant/v1.0/merchants/m-2/status",
                       FalsoIfood::json(QByteArray(R"({"error":"x"})"), 500));
        QVERIFY(!ifoodStatusMerchants(TOKEN));
        QVERIFY(!Ifood::cliente().merchantOk);
        QCOMPARE(Ifood::cliente().statusTexto, QStringLiteral("Fechada"));
        QCOMPARE(m_ifood->pedidosCom("/merchant/v1.0/merchants/m-3").size(), 0);

        // No merchant known: the account's active ones are looked up, and, none being
        // active, one status request goes with an empty id.
        Ifood::cliente().listaCatalogo.clear();
        m_ifood->limpar();
        m_ifood->fixar("GET", "/merchant/v1.0/merchants", FalsoIfood::json(QByteArray(R"([{"id":"m-9","name":"X"}])")));
        QVERIFY(!ifoodStatusMerchants(TOKEN));
        QCOMPARE(m_ifood->pedidos("GET", "/merchant/v1.0/merchants").size(), 1);
        QCOMPARE(m_ifood->pedidos("GET", "/merchant/v1.0/merchants//status").size(), 1);
        configuracoes().ifoodVersaoApi = QStringLiteral("3");
        m_ifood->limpar();
        QVERIFY(!ifoodVerificaMerchants(TOKEN));
        QCOMPARE(m_ifood->pedidos().size(), 0);
    }

    // --- POS API ---------------------------------------------------------------------

    void posSoConfirmaOQueTerminou()
    {
        configuracoes().ifoodVersaoApi = QStringLiteral("3");
        m_ifood->enfileirar(
            "GET", POLL2,
            lista({evento2("a", "CONFIRMED", "p1"), evento2("x", "UNKNOWN", "p1"), evento2("b", "DISPATCHED", "p1")}));
        QVERIFY(!iFood_Pooling2V3(QSqlDatabase::database(), TOKEN));
        const QList<PedidoHttp> polls = m_ifood->pedidos("GET", POLL2);
        QCOMPARE(polls.size(), 1);
        QCOMPARE(polls[0].caminho, QByteArray("/v2.0/events%3Apolling"));
        QCOMPARE(polls[0].cabecalhos.value("host"), FalsoIfood::hostPos + ':' + QByteArray::number(m_ifood->porta()));
        QCOMPARE(Ifood::cliente().ultimoPolling, AGORA);
        QCOMPARE(acks(ACK2).size(), 1);
        QCOMPARE(acks(ACK2)[0].corpo,
                 QJsonDocument(QJsonArray{QJsonObject{{"id", "a"}}, QJsonObject{{"id", "b"}}}).toJson());
    }

    // A stored order is reported integrated and acknowledged; offered again it is only
    // acknowledged.
    void posColocado()
    {
        configuracoes().ifoodVersaoApi = QStringLiteral("3");
        const QJsonObject pos = FalsoIfood::pedidoExemplo("pedido_pos.json");
        m_ifood->fixar("GET", QStringLiteral("/v3.0/orders/pos-0001"), FalsoIfood::json(QJsonDocument(pos)));
        m_ifood->enfileirar("GET", POLL2, lista({evento2("e1", "PLACED", "pos-0001")}));
        QVERIFY(!iFood_Pooling2V3(QSqlDatabase::database(), TOKEN));
        QCOMPARE(contar("select count(*) from pedido where correlationid='pos-0001' and status=128"), 1);
        QVERIFY(Plataforma::cliente().novoPedido);
        QCOMPARE(m_ifood->pedidos("POST", "/v1.0/orders/pos-0001/statuses/integration").size(), 1);
        QCOMPARE(contar("select count(*) from auditoria where descricao='iFood_Integration2'"), 1);
        QCOMPARE(idsDoAck(acks(ACK2).value(0)), QStringList{"e1"});

        m_ifood->enfileirar("GET", POLL2, lista({evento2("e1", "PLACED", "pos-0001")}));
        iFood_Pooling2V3(QSqlDatabase::database(), TOKEN);
        QCOMPARE(contar("select count(*) from pedido"), 1);
        QCOMPARE(m_ifood->pedidos("GET", "/v3.0/orders/pos-0001").size(), 1);
        QCOMPARE(acks(ACK2).size(), 2);
    }

    // Three polls of an order that cannot be stored: nothing acknowledged before the
    // third, which reports integration, asks cancellation 801 and acknowledges.
    void posTerceiraFalha()
    {
        configuracoes().ifoodVersaoApi = QStringLiteral("3");
        QJsonObject pos = FalsoIfood::pedidoExemplo("pedido_pos.json");
        pos.insert("items", QJsonArray{QJsonObject{{"externalCode", "NAO"}, {"quantity", 1}}});
        m_ifood->fixar("GET", QStringLiteral("/v3.0/orders/pos-0001"), FalsoIfood::json(QJsonDocument(pos)));
        for (int i = 0; i < 3; ++i) {
            m_ifood->enfileirar("GET", POLL2, lista({evento2("e1", "PLACED", "pos-0001")}));
            const bool erro = iFood_Pooling2V3(QSqlDatabase::database(), TOKEN);
            QCOMPARE(erro, i == 2);
            QCOMPARE(acks(ACK2).size(), i == 2 ? 1 : 0);
            QCOMPARE(m_ifood->pedidosCom("/v1.0/orders/pos-0001/statuses/integration").size(), i == 2 ? 1 : 0);
        }
        QCOMPARE(estadoIntegracao, 3);
        QVERIFY(Plataforma::cliente().novoPedido);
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
        configuracoes().ifoodVersaoApi = QStringLiteral("3");
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into pedido (correlationid, status, horario) values "
                                                "('p1', 128, %1), ('p2', 32, %1), ('p3', 128, %2)")
                                     .arg(AGORA.toSecsSinceEpoch())
                                     .arg(AGORA.addDays(-2).toSecsSinceEpoch())));
        m_ifood->enfileirar("GET", POLL2,
                            lista({evento2("c1", "CANCELLATION_REQUESTED", "p1"), evento2("c2", "CANCELLED", "p2"),
                                   evento2("c3", "CANCELLED", "p3")}));
        iFood_Pooling2V3(QSqlDatabase::database(), TOKEN);
        QCOMPARE(contar("select status from pedido where correlationid='p1'"), 8192);
        QCOMPARE(contar("select oldstatus from pedido where correlationid='p1'"), 128);
        QCOMPARE(contar("select status from pedido where correlationid='p2'"), 32);
        QCOMPARE(contar("select status from pedido where correlationid='p3'"), 128);
        QCOMPARE(idsDoAck(acks(ACK2).value(0)), (QStringList{"c1", "c2", "c3"}));
        // The cashier refuses the request; nothing comes back to undo it.
        QVERIFY(BancoTeste::exec("update pedido set status=128 where correlationid='p1'"));
        m_ifood->enfileirar("GET", POLL2, lista({}));
        iFood_Pooling2V3(QSqlDatabase::database(), TOKEN);
        QCOMPARE(contar("select status from pedido where correlationid='p1'"), 128);
    }

    // A failed integration report: code 2, and its audit line at most every 180 s.
    void posIntegracaoFalha()
    {
        configuracoes().ifoodVersaoApi = QStringLiteral("3");
        const QJsonObject pos = FalsoIfood::pedidoExemplo("pedido_pos.json");
        for (const QString &id : {QStringLiteral("pa"), QStringLiteral("pb")}) {
            m_ifood->fixar("GET", "/v3.0/orders/" + id, FalsoIfood::json(QJsonDocument(pos)));
            m_ifood->fixar("POST", "/v1.0/orders/" + id + "/statuses/integration", FalsoIfood::vazio(500));
        }
        m_ifood->enfileirar("GET", POLL2, lista({evento2("e1", "PLACED", "pa"), evento2("e2", "PLACED", "pb")}));
        QVERIFY(iFood_Pooling2V3(QSqlDatabase::database(), TOKEN));
        QCOMPARE(estadoIntegracao, 2);
        QCOMPARE(contar("select count(*) from pedido"), 2);
        QCOMPARE(contar("select count(*) from auditoria where descricao='iFood_error:2'"), 1);
        QCOMPARE(Ifood::cliente().proximoPolling, AGORA.addSecs(180));
        QCOMPARE(idsDoAck(acks(ACK2).value(0)), (QStringList{"e1", "e2"}));
    }

    // --- nothing acknowledged that is not stored, both generations -------------------

    // An order the database keeps refusing is acknowledged only once iFood accepted its
    // cancellation; until then the event stays for the next poll and the cashier sees it.
    void recusadoSoComCancelamentoAceito_data() { geracoes(); }
    void recusadoSoComCancelamentoAceito()
    {
        QFETCH(bool, merchant);
        const Geracao g = geracao(merchant);
        foraDoCardapio(g, FalsoIfood::vazio(500));
        for (int i = 0; i < 6; ++i) {
            if (i == 5)
                m_ifood->fixar("POST", g.cancelamento, FalsoIfood::vazio(202));
            Plataforma::cliente().novoPedido = false;
            ler(g, {g.evento("e1", "PLACED")});
            QCOMPARE(ackDe(g), i == 5 ? QStringList{"e1"} : QStringList());
            if (i < 5) {
                QVERIFY(Plataforma::cliente().novoPedido);
                QVERIFY2(Ifood::cliente().pendentes.value(g.id).contains(i == 2 ? "cancelamento" : "tentativa"),
                         qPrintable(Ifood::cliente().pendentes.value(g.id)));
            }
        }
        QCOMPARE(m_ifood->pedidos("POST", g.cancelamento).size(), 2);
        QVERIFY(!Ifood::cliente().pendentes.contains(g.id));
        QCOMPARE(contar("select count(*) from pedido"), 0);
    }

    // A database that does not take the order (a full disk, a deadlock, a lock wait, its
    // catalogue unreadable, a unit that would not start) is no refusal of the order: however
    // many polls offer it, nothing is counted, iFood is asked to cancel nothing and the
    // event stays unacknowledged, shown to the cashier with the alarm on; once the database
    // takes it the order goes in whole. Only data the database refuses as such (a value too
    // long) counts, and its third refusal cancels it.
    void bancoNaoCancelaPedido_data()
    {
        QTest::addColumn<bool>("merchant");
        QTest::addColumn<QString>("falha");
        QTest::addColumn<QString>("desfaz");
        QTest::addColumn<bool>("recusaDoPedido");
        const QString sinal = QStringLiteral("create trigger falha_banco before insert on %1 for each row "
                                             "signal sqlstate '%2' set %3message_text = '%4'");
        const QString solta = QStringLiteral("drop trigger falha_banco");
        for (bool merchant : {true, false}) {
            const char *g = merchant ? "merchant" : "POS";
            QTest::addRow("%s disco cheio", g)
                << merchant << sinal.arg("formapagto", "HY000", "", "disco cheio") << solta << false;
            QTest::addRow("%s impasse", g)
                << merchant << sinal.arg("pedido_detalhe", "40001", "mysql_errno = 1213, ", "Deadlock found") << solta
                << false;
            QTest::addRow("%s espera de trava", g)
                << merchant << sinal.arg("pedido", "HY000", "mysql_errno = 1205, ", "Lock wait timeout exceeded")
                << solta << false;
            QTest::addRow("%s cardápio ilegível", g) << merchant << "rename table menu to menu_fora"
                                                     << "rename table menu_fora to menu" << false;
            QTest::addRow("%s dado longo demais", g)
                << merchant << sinal.arg("pedido_detalhe", "22001", "mysql_errno = 1406, ", "Data too long") << solta
                << true;
        }
    }
    void bancoNaoCancelaPedido()
    {
        QFETCH(bool, merchant);
        QFETCH(QString, falha);
        QFETCH(QString, desfaz);
        QFETCH(bool, recusaDoPedido);
        const Geracao g = geracao(merchant);
        m_ifood->fixar("GET", g.pedido, FalsoIfood::json(QJsonDocument(g.documento)));
        m_ifood->fixar("POST", g.cancelamento, FalsoIfood::vazio(202));
        QVERIFY(BancoTeste::exec(falha));
        for (int i = 1; i <= 4; ++i) {
            Plataforma::cliente().novoPedido = false;
            ler(g, {g.evento("e1", "PLACED")});
            if (recusaDoPedido && i == 3)
                break;
            QCOMPARE(ackDe(g), QStringList());
            QVERIFY(Plataforma::cliente().novoPedido);
            const QString motivo = Ifood::cliente().pendentes.value(g.id);
            QVERIFY2(motivo.contains(recusaDoPedido ? "tentativa" : "banco de dados"), qPrintable(motivo));
        }
        if (recusaDoPedido) {
            QCOMPARE(ackDe(g), QStringList{"e1"});
            QCOMPARE(m_ifood->pedidos("POST", g.cancelamento).size(), 1);
            QCOMPARE(QDir(m_erros.path()).entryList(QDir::Files).size(), 1);
            return;
        }
        QCOMPARE(m_ifood->pedidos("POST", g.cancelamento).size(), 0);
        QCOMPARE(falhasIntake(g.id), 0);
        QVERIFY(QDir(m_erros.path()).entryList(QDir::Files).isEmpty());
        for (const char *t : {"pedido", "pedido_detalhe", "formapagto", "pedido_externo"})
            QVERIFY2(contar(QStringLiteral("select count(*) from %1").arg(QLatin1String(t))) == 0, t);

        if (!desfaz.isEmpty())
            QVERIFY(BancoTeste::exec(desfaz));
        ler(g, {g.evento("e1", "PLACED")});
        QCOMPARE(ackDe(g), QStringList{"e1"});
        QCOMPARE(contar("select count(*) from pedido"), 1);
        QCOMPARE(contar("select count(*) from pedido_detalhe"), 2);
        QCOMPARE(contar("select count(*) from formapagto"), 1);
        QVERIFY(!Ifood::cliente().pendentes.contains(g.id));
    }

    // The intake runs on the background worker's own connection: a window's unit open on
    // the caller's connection meanwhile neither holds it nor takes it with its rollback.
    void unidadeDaJanelaNaoSeguraAEntrada_data() { geracoes(); }
    void unidadeDaJanelaNaoSeguraAEntrada()
    {
        QFETCH(bool, merchant);
        const Geracao g = geracao(merchant);
        m_ifood->fixar("GET", g.pedido, FalsoIfood::json(QJsonDocument(g.documento)));
        {
            Transacao janela;
            QVERIFY(janela);
            QVERIFY(BancoTeste::exec("insert into auditoria (hostname, hora, descricao) values ('x', '', 'janela')"));
            ler(g, {g.evento("e1", "PLACED")});
            QVERIFY(janela.aberta());
            QVERIFY(janela.rollback());
        }
        QCOMPARE(ackDe(g), QStringList{"e1"});
        QCOMPARE(contar("select count(*) from pedido"), 1);
        QCOMPARE(contar("select count(*) from auditoria where descricao='janela'"), 0);
    }

    // An order of forty thousand items is stored whole while the screen's thread goes on
    // serving its events: a timer of the screen keeps ticking through the intake.
    void pedidoEnormeNaoSeguraATela()
    {
        const int n = 40000;
        QJsonObject enorme = m_pedido;
        QJsonObject item = m_pedido.value("items").toArray().at(0).toObject();
        item.remove("options");
        QJsonArray itens;
        for (int i = 0; i < n; ++i) {
            item.insert("index", i + 1);
            itens.append(item);
        }
        enorme.insert("items", itens);
        m_ifood->fixar("GET", "/order/v1.0/orders/" + m_id, FalsoIfood::json(QJsonDocument(enorme)));
        m_ifood->enfileirar("GET", POLL4, lista({evento4("e1", "PLACED", m_id)}));
        TelaLivre tela;
        QElapsedTimer total;
        total.start();
        lerPedidosIfood(QSqlDatabase::database(), TOKEN);
        const qint64 maiorIntervalo = tela.maiorIntervalo();
        QCOMPARE(contar("select count(*) from pedido"), 1);
        QCOMPARE(contar("select count(*) from pedido_detalhe"), n);
        QCOMPARE(acks(ACK4).size(), 1);
        QVERIFY2(maiorIntervalo < 1000,
                 qPrintable(QStringLiteral("%1 ms parado de %2 ms").arg(maiorIntervalo).arg(total.elapsed())));
    }

    // An order that cannot be stored and that iFood cancelled itself (the customer, or no
    // one confirming in time): the third failure acknowledges it with its cancellation,
    // though iFood refuses the request to cancel what is cancelled already, instead of
    // offering it for ever.
    void canceladoPeloIfoodSemGravar_data() { geracoes(); }
    void canceladoPeloIfoodSemGravar()
    {
        QFETCH(bool, merchant);
        const Geracao g = geracao(merchant);
        foraDoCardapio(g, FalsoIfood::json(QByteArray(R"({"code":"BadRequest"})"), 400));
        for (int i = 1; i <= 3; ++i) {
            ler(g, {g.evento("c1", "CANCELLED", minutos(-1)), g.evento("e1", "PLACED", minutos(-2))});
            QStringList ack = ackDe(g);
            ack.sort();
            QCOMPARE(ack, i < 3 ? QStringList() : (QStringList{"c1", "e1"}));
        }
        QVERIFY(!Ifood::cliente().pendentes.contains(g.id));
        QCOMPARE(contar("select count(*) from pedido"), 0);
        QCOMPARE(m_ifood->pedidos("POST", g.cancelamento).size(), 1);
    }

    // A cancellation is acknowledged only once its status is written: the database
    // refusing the change keeps it for the next poll.
    void statusRecusadoNaoConfirma_data()
    {
        QTest::addColumn<bool>("merchant");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<int>("status");
        QTest::newRow("merchant cancelado") << true << "CANCELLED" << int(StatusPedido::CancIfood);
        QTest::newRow("POS cancelado") << false << "CANCELLED" << int(StatusPedido::CancIfood);
        QTest::newRow("POS cancelamento pedido") << false << "CANCELLATION_REQUESTED" << int(StatusPedido::CancReq);
    }
    void statusRecusadoNaoConfirma()
    {
        QFETCH(bool, merchant);
        QFETCH(QString, codigo);
        QFETCH(int, status);
        const Geracao g = geracao(merchant);
        QVERIFY(BancoTeste::exec(
            QStringLiteral("insert into pedido (correlationid, status, horario) values ('%1', 128, %2)")
                .arg(g.id)
                .arg(AGORA.toSecsSinceEpoch())));
        QVERIFY(BancoTeste::exec("create trigger recusa_status before update on pedido for each row "
                                 "signal sqlstate 'HY000' set message_text = 'tabela travada'"));
        ler(g, {g.evento("c1", codigo, minutos(-1))});
        QCOMPARE(ackDe(g), QStringList());
        QCOMPARE(contar("select status from pedido"), 128);
        QVERIFY(BancoTeste::exec("drop trigger recusa_status"));
        ler(g, {g.evento("c1", codigo, minutos(-1))});
        QCOMPARE(contar("select status from pedido"), status);
        QCOMPARE(ackDe(g), QStringList{"c1"});
    }

    // An error answer to the order's details is not the order: nothing stored, nothing
    // acknowledged, no failure counted; the order comes in when iFood gives it.
    void respostaDeErroNaoEhPedido_data()
    {
        QTest::addColumn<bool>("merchant");
        QTest::addColumn<int>("status");
        for (bool merchant : {true, false})
            for (int status : {404, 500})
                QTest::addRow("%s %d", merchant ? "merchant" : "POS", status) << merchant << status;
    }
    void respostaDeErroNaoEhPedido()
    {
        QFETCH(bool, merchant);
        QFETCH(int, status);
        const Geracao g = geracao(merchant);
        const QByteArray erro = R"({"code":"NotFound","message":"Order not found"})";
        for (int i = 0; i < 3; ++i)
            m_ifood->enfileirar("GET", g.pedido, FalsoIfood::json(erro, status));
        m_ifood->fixar("GET", g.pedido, FalsoIfood::json(QJsonDocument(g.documento)));
        for (int i = 0; i < 4; ++i) {
            ler(g, {g.evento("e1", "PLACED")});
            QCOMPARE(contar("select count(*) from pedido"), i == 3 ? 1 : 0);
            QCOMPARE(ackDe(g), i == 3 ? QStringList{"e1"} : QStringList());
            QCOMPARE(falhasIntake(g.id), 0);
            QCOMPARE(Ifood::cliente().pendentes.contains(g.id), i < 3);
        }
        QCOMPARE(m_ifood->pedidos("POST", g.cancelamento).size(), 0);
        QCOMPARE(contar("select count(*) from pedido_detalhe"), 2);
        QCOMPARE(BancoTeste::valor("select aviso from pedido_externo").toString(), QString());
    }

    // An order whose own amounts do not add up is stored and acknowledged, never lost,
    // with the reason kept for the cashier; a whole one carries none.
    void valoresQueNaoConferem_data()
    {
        QTest::addColumn<bool>("merchant");
        QTest::addColumn<QString>("ajuste"); // members replaced; "-x" removes x
        QTest::addColumn<QString>("aviso");
        // clang-format off
        QTest::newRow("merchant inteiro") << true << "{}" << "";
        QTest::newRow("merchant sem total") << true << R"({"-total":0})" << "não mandou o total";
        QTest::newRow("merchant itens não são lista") << true << R"({"items":{"externalCode":"P01"}})"
                                                      << "não mandou os itens";
        QTest::newRow("merchant itens somam outro valor")
            << true << R"({"total":{"subTotal":60.5,"deliveryFee":6.9,"benefits":5,"orderAmount":63.39,"additionalFees":0.99}})"
            << "os itens somam R$ 56,00 e o subtotal do iFood é R$ 60,50";
        QTest::newRow("merchant total cobrado outro")
            << true << R"({"total":{"subTotal":56,"deliveryFee":6.9,"benefits":5,"orderAmount":65.5,"additionalFees":0.99}})"
            << "o total do iFood é R$ 65,50";
        QTest::newRow("merchant pagamentos não somam")
            << true << R"({"payments":{"methods":[{"value":10,"method":"CASH"}]}})"
            << "os pagamentos somam R$ 10,00 e o total é R$ 58,89";
        QTest::newRow("POS inteiro") << false << "{}" << "";
        QTest::newRow("POS sem total") << false << R"({"-totalPrice":0})" << "não mandou o total";
        QTest::newRow("POS itens não são lista") << false << R"({"items":"P01"})" << "não mandou os itens";
        QTest::newRow("POS itens somam outro valor") << false << R"({"totalPrice":70,"payments":[{"code":"VIS","value":55}]})"
                                                     << "os itens somam R$ 56,00 e o subtotal do iFood é R$ 62,00";
        QTest::newRow("POS pagamentos não somam") << false << R"({"payments":[{"code":"VIS","value":10}]})"
                                                  << "os pagamentos somam R$ 10,00 e o total é R$ 49,00";
        // clang-format on
    }
    void valoresQueNaoConferem()
    {
        QFETCH(bool, merchant);
        QFETCH(QString, ajuste);
        QFETCH(QString, aviso);
        const Geracao g = geracao(merchant);
        QJsonObject doc = g.documento;
        const QJsonObject a = QJsonDocument::fromJson(ajuste.toUtf8()).object();
        for (auto it = a.constBegin(); it != a.constEnd(); ++it) {
            if (it.key().startsWith('-'))
                doc.remove(it.key().mid(1));
            else
                doc.insert(it.key(), it.value());
        }
        m_ifood->fixar("GET", g.pedido, FalsoIfood::json(QJsonDocument(doc)));
        ler(g, {g.evento("e1", "PLACED")});
        QCOMPARE(contar("select count(*) from pedido"), 1);
        QCOMPARE(ackDe(g), QStringList{"e1"});
        const QString guardado = BancoTeste::valor("select aviso from pedido_externo").toString();
        if (aviso.isEmpty())
            QCOMPARE(guardado, QString());
        else
            QVERIFY2(guardado.contains(aviso), qPrintable(guardado));
        QCOMPARE(contar("select count(*) from formapagto where valor<=0"), 0);
    }

    // A cancellation iFood lists (or created) before its order ends with the order
    // cancelled, and is acknowledged only once that is written.
    void cancelamentoAntesDoPedido_data()
    {
        QTest::addColumn<bool>("merchant");
        QTest::addColumn<QString>("criadoCancelamento");
        for (bool merchant : {true, false}) {
            const char *n = merchant ? "merchant" : "POS";
            QTest::addRow("%s criado depois", n) << merchant << minutos(-1);
            QTest::addRow("%s mesma hora", n) << merchant << minutos(-2);
            QTest::addRow("%s sem hora", n) << merchant << "";
        }
    }
    void cancelamentoAntesDoPedido()
    {
        QFETCH(bool, merchant);
        QFETCH(QString, criadoCancelamento);
        const Geracao g = geracao(merchant);
        m_ifood->fixar("GET", g.pedido, FalsoIfood::json(QJsonDocument(g.documento)));
        ler(g, {g.evento("c1", "CANCELLED", criadoCancelamento), g.evento("e1", "PLACED", minutos(-2))});
        QCOMPARE(contar("select count(*) from pedido"), 1);
        QCOMPARE(contar("select status from pedido"), int(StatusPedido::CancIfood));
        QCOMPARE(contar("select oldstatus from pedido"), int(StatusPedido::Integracao));
        QStringList ack = ackDe(g);
        ack.sort();
        QCOMPARE(ack, (QStringList{"c1", "e1"}));
    }

    // Statuses follow the order iFood created them in, not the list's: the customer's
    // request came before iFood's cancellation, and the order ends cancelled.
    void posStatusNaOrdemDeCriacao()
    {
        configuracoes().ifoodVersaoApi = QStringLiteral("3");
        QVERIFY(BancoTeste::exec(
            QStringLiteral("insert into pedido (correlationid, status, horario) values ('p1', 128, %1)")
                .arg(AGORA.toSecsSinceEpoch())));
        m_ifood->enfileirar("GET", POLL2,
                            lista({evento2("c2", "CANCELLED", "p1", minutos(-1)),
                                   evento2("c1", "CANCELLATION_REQUESTED", "p1", minutos(-3))}));
        iFood_Pooling2V3(QSqlDatabase::database(), TOKEN);
        QCOMPARE(contar("select status from pedido"), int(StatusPedido::CancIfood));
        QCOMPARE(contar("select oldstatus from pedido"), int(StatusPedido::CancReq));
        QCOMPARE(idsDoAck(acks(ACK2).value(0)), (QStringList{"c1", "c2"}));
    }

    // A cancellation whose order has not come yet stays unacknowledged; offered again
    // after the order came, it cancels it. One with no order long after is let go.
    void cancelamentoEmLeituraAnterior_data() { geracoes(); }
    void cancelamentoEmLeituraAnterior()
    {
        QFETCH(bool, merchant);
        const Geracao g = geracao(merchant);
        m_ifood->fixar("GET", g.pedido, FalsoIfood::json(QJsonDocument(g.documento)));
        ler(g, {g.evento("c1", "CANCELLED", minutos(-1))});
        QCOMPARE(ackDe(g), QStringList());
        ler(g, {g.evento("e1", "PLACED", minutos(-2))});
        QCOMPARE(contar("select status from pedido"), int(StatusPedido::Integracao));
        ler(g, {g.evento("c1", "CANCELLED", minutos(-1))});
        QCOMPARE(contar("select status from pedido"), int(StatusPedido::CancIfood));
        QCOMPARE(ackDe(g), (QStringList{"e1", "c1"}));

        Geracao outro = g;
        outro.id = QStringLiteral("nunca-veio");
        ler(outro, {outro.evento("c2", "CANCELLED", minutos(-90))});
        QCOMPARE(ackDe(g).last(), QStringLiteral("c2"));
        QCOMPARE(contar("select count(*) from pedido"), 1);
    }

    // Under the POS API the whole cycle is the POS poll.
    void cicloPos()
    {
        configuracoes().ifoodVersaoApi = QString();
        m_ifood->enfileirar("GET", POLL2, lista({}));
        lerPedidosIfood(QSqlDatabase::database(), TOKEN);
        QCOMPARE(m_ifood->pedidos().size(), 1);
        QCOMPARE(m_ifood->pedidos("GET", POLL2).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TstRecepcao)
#include "tst_recepcao.moc"
