// The request core and the status reports against the loopback iFood: what goes on the
// wire for each report in each API generation, with and without a token, and what the
// caller is told.
#include "core/globais.h"
#include "core/configuracoes.h"
#include "ifood/cliente.h"
#include "ifood/rede.h"
#include "ifood/status.h"
#include "support/bancoteste.h"
#include "support/falsoifood.h"

#include <QElapsedTimer>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>
#include <functional>

using namespace Ifood;

namespace {

// One row per status report, holding how to call it, which path it should hit under each API, and
// how it acts when it sends nothing.
struct Operacao
{
    // Used in the data-row labels, and compared by value in relatorios to single out "integrado"
    // and "solicitaCancelamento".
    const char *nome;
    // Runs the report with the given token and hands back the report's own boolean result.
    std::function<bool(const QString &token)> chamar;
    const char *merchant;   // path under the merchant API; nullptr: nothing sent
    // Chosen for every version other than "4", including an empty one, and for "integrado"
    // whatever the version.
    const char *pos;        // path under the POS API
    bool semTokenNaoEnvia;  // with an empty token: false and nothing sent
    // Checked only when the chosen path is null; when a path exists but nothing is sent, the
    // expected result is always false.
    bool resultadoSemEnvio; // what a report that sends nothing answers
};

// Every expected path in operacoes spells out "abc-123" literally, so changing this id means
// changing all of them.
const QString ID = QStringLiteral("abc-123");

// Builds a fresh list on each call; relatorios_data stores only an index, and relatorios looks the
// row up again by that index, so the order must stay the same between the two calls.
QList<Operacao> operacoes()
{
    return {
        {"confirma", [](const QString &t) { return ifoodConfirma(ID, t); }, "/order/v1.0/orders/abc-123/confirm",
         "/v1.0/orders/abc-123/statuses/confirmation", false, false},
        {"prontoRetirar", [](const QString &t) { return ifoodProntoRetirar(ID, t); },
         "/order/v1.0/orders/abc-123/readyToPickup", "/v2.0/orders/abc-123/statuses/readyToDeliver", true, false},
        {"despacha", [](const QString &t) { return ifoodDespacha(ID, t); }, "/order/v1.0/orders/abc-123/dispatch",
         "/v1.0/orders/abc-123/statuses/dispatch", false, false},
        {"solicitaCancelamento",
         [](const QString &t) { return ifoodSolicitaCancelamento(501, QStringLiteral("PROBLEMAS DE SISTEMA"), ID, t); },
         "/order/v1.0/orders/abc-123/requestCancellation", "/v3.0/orders/abc-123/statuses/cancellationRequested", true,
         false},
        {"aceitaCancelamento", [](const QString &t) { return ifoodAceitaCancelamento(ID, t); }, nullptr,
         "/v2.0/orders/abc-123/statuses/consumerCancellationAccepted", false, false},
        {"negaCancelamento", [](const QString &t) { return ifoodNegaCancelamento(ID, t); }, nullptr,
         "/v2.0/orders/abc-123/statuses/consumerCancellationDenied", false, false},
        {"entregue",
         [](const QString &t) {
             Ifood::cliente().token = t; // the delivery report takes the iFood client's token
             return ifoodEntregue(ID);
         },
         nullptr, "/v1.0/orders/abc-123/statuses/delivery", false, true},
        // POS only, whatever the setting.
        {"integrado", [](const QString &t) { return ifoodIntegrado(ID, t); },
         "/v1.0/orders/abc-123/statuses/integration", "/v1.0/orders/abc-123/statuses/integration", false, false},
    };
}

} // namespace

// A single fake iFood serves every test. Its recorded requests and scripted replies are wiped
// before each test, and the test database is torn down after each one.
class TstRede : public QObject
{
    Q_OBJECT
    CertificadoTeste m_cert;
    // Null until initTestCase; it is created with this object as its parent.
    FalsoIfood *m_ifood = nullptr;
    // Only the tests that need a database create it; cleanup destroys it after every test either
    // way.
    BancoTeste m_banco;

    // Returns the first recorded request. When the count is not one it logs the count, and on an
    // empty list value(0) yields a default PedidoHttp, so the later comparisons fail instead of
    // crashing.
    PedidoHttp unico()
    {
        if (m_ifood->pedidos().size() != 1)
            qWarning() << "pedidos:" << m_ifood->pedidos().size();
        return m_ifood->pedidos().value(0);
    }

private slots:
    // If the fake server cannot start, the whole run stops with the message criar wrote.
    void initTestCase()
    {
        QString erro;
        m_ifood = FalsoIfood::criar(m_cert, this, &erro);
        QVERIFY2(m_ifood, qPrintable(erro));
    }

    // Each test starts on API version "4" with estadoIntegracao at 0, no recorded requests and no
    // scripted replies, so that no test leaks its state into the next.
    void init()
    {
        m_ifood->limpar();
        m_ifood->esquecerRespostas();
        configuracoes().ifoodVersaoApi = QStringLiteral("4");
        estadoIntegracao = 0;
    }

    void cleanup() { m_banco.destruir(); }

    // Every report, each generation, with and without a token.
    void relatorios_data()
    {
        QTest::addColumn<int>("indice");
        QTest::addColumn<QString>("versao");
        QTest::addColumn<QString>("token");
        const QList<Operacao> ops = operacoes();
        // Gives 8 reports × 3 versions × 2 tokens = 48 rows, labelled for example "confirma v'4'
        // token" or "entregue v'' sem token".
        for (int i = 0; i < ops.size(); ++i)
            for (const QString &v : {QStringLiteral("4"), QStringLiteral("3"), QString()})
                for (const QString &t : {QStringLiteral("tk-1"), QString()})
                    QTest::addRow("%s v'%s' %s", ops.at(i).nome, qPrintable(v), t.isEmpty() ? "sem token" : "token")
                        << i << v << t;
    }
    // Works out from the row which API and path are expected, then checks either that nothing went
    // out or what exactly went out.
    void relatorios()
    {
        QFETCH(int, indice);
        QFETCH(QString, versao);
        QFETCH(QString, token);
        const Operacao op = operacoes().at(indice);
        configuracoes().ifoodVersaoApi = versao;
        // Only the exact string "4" selects the merchant API; "3" and an empty version both go to
        // POS, and "integrado" always does.
        const bool merchant = versao == QLatin1String("4") && QByteArray(op.nome) != "integrado";
        const char *caminho = merchant ? op.merchant : op.pos;
        // For example, aceitaCancelamento on "4" has no merchant path, so nothing is sent and the
        // result must be false. prontoRetirar on "3" without a token has a path, but
        // semTokenNaoEnvia stops the send.
        const bool envia = caminho && !(token.isEmpty() && op.semTokenNaoEnvia);

        const bool r = op.chamar(token);

        if (!envia) {
            QCOMPARE(m_ifood->pedidos().size(), 0);
            // A skipped send with a path always means false; only a report with no path at all
            // answers resultadoSemEnvio, which is true for "entregue".
            QCOMPARE(r, caminho ? false : op.resultadoSemEnvio);
            return;
        }
        QVERIFY(r); // the fake answers 202 with no body
        const PedidoHttp p = unico();
        QCOMPARE(p.metodo, QByteArray("POST"));
        QCOMPARE(p.caminho, QByteArray(caminho));
        // The Host header carries the fake's port, and its name depends on which API was chosen.
        QCOMPARE(p.cabecalhos.value("host"),
                 (merchant ? FalsoIfood::hostMerchant : FalsoIfood::hostPos) + ':'
                     + QByteArray::number(m_ifood->porta()));
        QCOMPARE(p.cabecalhos.value("content-type"), QByteArray("application/json"));
        // A POST carries authorization exactly when a token was given, and then as "bearer "
        // followed by the token.
        QCOMPARE(p.cabecalhos.contains("authorization"), !token.isEmpty());
        if (!token.isEmpty())
            QCOMPARE(p.cabecalhos.value("authorization"), "bearer " + token.toLatin1());

        const QJsonObject corpo = QJsonDocument::fromJson(p.corpo).object();
        // Only the cancellation request has a body; the size of 2 makes sure no extra keys slip
        // in.
        if (QByteArray(op.nome) == "solicitaCancelamento") {
            // The merchant API takes the code as a string and "reason"; the POS API a number and "details".
            QCOMPARE(corpo.value("cancellationCode"), merchant ? QJsonValue("501") : QJsonValue(501));
            QCOMPARE(corpo.value(merchant ? "reason" : "details").toString(), QStringLiteral("PROBLEMAS DE SISTEMA"));
            QCOMPARE(corpo.size(), 2);
        } else {
            // On failure the unexpected body is printed as the message.
            QVERIFY2(p.corpo.isEmpty(), p.corpo.constData());
        }
    }

    // What the caller learns from the reply.
    void resultadoDoPost_data()
    {
        // Any 2xx counts as accepted, whatever the body; 4xx and 5xx replies count as refused.
        QTest::addColumn<RespostaHttp>("resposta");
        QTest::addColumn<bool>("aceito");
        QTest::newRow("202 vazio") << FalsoIfood::vazio(202) << true;
        QTest::newRow("200 json") << FalsoIfood::json(QByteArray("{\"ok\":true}")) << true;
        QTest::newRow("401") << FalsoIfood::json(QByteArray("{\"error\":\"unauthorized\"}"), 401) << false;
        QTest::newRow("404") << FalsoIfood::vazio(404) << false;
        QTest::newRow("500 html") << FalsoIfood::html(500) << false;
    }
    void resultadoDoPost()
    {
        QFETCH(RespostaHttp, resposta);
        QFETCH(bool, aceito);
        // The scripted reply answers only a POST to this path, which is the one ifoodConfirma
        // builds from ID.
        m_ifood->enfileirar("POST", QStringLiteral("/order/v1.0/orders/abc-123/confirm"), resposta);
        QCOMPARE(ifoodConfirma(ID, QStringLiteral("tk")), aceito);
        // The order id "x" has no script, so the fake falls back to 202, and networkPost reports 0
        // for that success.
        const int erro = networkPost(url(Api::Merchant, QStringLiteral("/order/v1.0/orders/x/confirm")),
                                     QStringLiteral("tk"), QJsonDocument());
        QCOMPARE(erro, 0); // unscripted: 202
    }

    // GET always carries "bearer ", even without a token; POST only with one. A document
    // goes as indented JSON, an empty one as no body at all.
    void cabecalhosECorpo()
    {
        // The third argument false leaves out content-type and true adds application/json, as the
        // checks below on the first two requests show.
        networkGet(url(Api::Pos, QStringLiteral("/v1.0/x")), QString(), false);
        networkGet(url(Api::Pos, QStringLiteral("/v1.0/y")), QStringLiteral("tk"), true);
        const QJsonDocument doc(QJsonArray{QJsonObject{{"id", "e1"}}});
        networkPost(url(Api::Pos, QStringLiteral("/v1.0/z")), QString(), doc);
        networkPost(url(Api::Pos, QStringLiteral("/v1.0/w")), QStringLiteral("tk"), QJsonDocument());
        const QList<PedidoHttp> p = m_ifood->pedidos();
        QCOMPARE(p.size(), 4);
        QCOMPARE(p[0].cabecalhos.value("authorization"), QByteArray("bearer")); // "bearer " trimmed by the parser
        QVERIFY(p[0].cabecalhos.contains("authorization"));
        QVERIFY(!p[0].cabecalhos.contains("content-type"));
        QCOMPARE(p[1].cabecalhos.value("content-type"), QByteArray("application/json"));
        QVERIFY(!p[2].cabecalhos.contains("authorization"));
        QCOMPARE(p[2].corpo, doc.toJson(QJsonDocument::Indented));
        // An empty document still sends content-type, but with a zero content-length.
        QCOMPARE(p[3].cabecalhos.value("content-length"), QByteArray("0"));
        QCOMPARE(p[3].cabecalhos.value("content-type"), QByteArray("application/json"));
    }

    // A document is expected only from a 2xx JSON reply; error statuses, HTML and an empty 204 all
    // give a null one.
    void documentoDoGet_data()
    {
        QTest::addColumn<RespostaHttp>("resposta");
        QTest::addColumn<bool>("nulo");
        QTest::newRow("json") << FalsoIfood::json(QByteArray("[{\"id\":\"1\"}]")) << false;
        // An error object is not the document asked for.
        QTest::newRow("erro em json") << FalsoIfood::json(QByteArray("{\"code\":\"x\"}"), 400) << true;
        QTest::newRow("não encontrado em json") << FalsoIfood::json(QByteArray("{\"code\":\"NotFound\"}"), 404) << true;
        QTest::newRow("html") << FalsoIfood::html(502) << true;
        QTest::newRow("vazio") << FalsoIfood::vazio(204) << true;
    }
    void documentoDoGet()
    {
        QFETCH(RespostaHttp, resposta);
        QFETCH(bool, nulo);
        m_ifood->enfileirar("GET", QStringLiteral("/v1.0/doc"), resposta);
        // The same path is scripted and requested, so the row's reply is what networkGet parses.
        QCOMPARE(networkGet(url(Api::Pos, QStringLiteral("/v1.0/doc")), QStringLiteral("tk"), false).isNull(), nulo);
    }

    // The verbs and bodies the catalogue requests need go through the same core.
    void putPatchEMultipart()
    {
        const QJsonDocument doc(QJsonObject{{"name", "Pizzas"}});
        // requisicao supplies the URL and the token; the content type is set here by hand for the
        // PUT, while the PATCH is sent without one.
        QNetworkRequest put = requisicao(url(Api::Pos, QStringLiteral("/v1.0/categories")), QStringLiteral("tk"));
        put.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        QVERIFY(enviar("PUT", put, doc.toJson()).ok());
        QVERIFY(enviar("PATCH", requisicao(url(Api::Pos, QStringLiteral("/v1.0/skus/7")), QStringLiteral("tk")),
                       doc.toJson())
                    .ok());
        // A multipart form with a JSON part named "sku" and an image part named "file", sent
        // through the same enviar as the PUT and PATCH.
        auto *partes = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        QHttpPart sku;
        sku.setHeader(QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"sku\""));
        sku.setBody(doc.toJson());
        QHttpPart foto;
        foto.setHeader(QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"file\""));
        foto.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("image/jpeg"));
        // The length is given explicitly because the bytes contain a zero, which would otherwise
        // end the literal early.
        foto.setBody(QByteArray("\xFF\xD8\xFF\x00jpeg", 8));
        partes->append(sku);
        partes->append(foto);
        QVERIFY(
            enviar("POST", requisicao(url(Api::Pos, QStringLiteral("/v1.0/skus")), QStringLiteral("tk")), partes).ok());

        const QList<PedidoHttp> p = m_ifood->pedidos();
        QCOMPARE(p.size(), 3);
        QCOMPARE(p[0].metodo, QByteArray("PUT"));
        QCOMPARE(p[0].corpo, doc.toJson());
        QCOMPARE(p[1].metodo, QByteArray("PATCH"));
        QCOMPARE(p[1].caminho, QByteArray("/v1.0/skus/7"));
        // The fake splits the recorded multipart body back into its parts, in the order they were
        // sent.
        const QList<ParteHttp> enviadas = p[2].partes();
        QCOMPARE(enviadas.size(), 2);
        QCOMPARE(enviadas[0].nome, QByteArray("sku"));
        QCOMPARE(enviadas[0].corpo, doc.toJson());
        QCOMPARE(enviadas[1].nome, QByteArray("file"));
        QCOMPARE(enviadas[1].cabecalhos.value("content-type"), QByteArray("image/jpeg"));
        QCOMPARE(enviadas[1].corpo, QByteArray("\xFF\xD8\xFF\x00jpeg", 8));
    }

    // The duplicate guard looks back one day.
    void correlationIdRecente()
    {
        // The correlationId check reads the pedido table, so the final schema must exist first.
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
        const qint64 agora = QDateTime::currentSecsSinceEpoch();
        // horario holds epoch seconds: 'velho' is two days old and 'novo' one hour old, placing
        // them on either side of the one-day window.
        QVERIFY(BancoTeste::exec(
            QStringLiteral("insert into pedido (correlationid, horario) values ('velho', %1), ('novo', %2)")
                .arg(agora - 2 * 86400)
                .arg(agora - 3600)));
        // An entry older than a day and an unknown id are both reported as absent.
        QVERIFY(!correlationIdExiste(QStringLiteral("velho")));
        QVERIFY(correlationIdExiste(QStringLiteral("novo")));
        QVERIFY(!correlationIdExiste(QStringLiteral("outro")));
    }

    // Ids taken from outside are one path segment each, whatever they hold.
    void idNoCaminhoCodificado()
    {
        // Slash, colon, space and question mark are each percent-encoded, so the id stays a single
        // path segment.
        QVERIFY(ifoodDespacha(QStringLiteral("a/b:c d?e"), QStringLiteral("tk")));
        // alvo is the raw request target as sent, before any decoding.
        QCOMPARE(unico().alvo, QByteArray("/order/v1.0/orders/a%2Fb%3Ac%20d%3Fe/dispatch"));
    }

    // A silent iFood ends the request at the time-out; the next request works.
    void silencioTerminaNoTempoLimite()
    {
        // tempoLimite is shared global state; the old value is put back at the end so later tests
        // keep their own time-out.
        const int anterior = tempoLimite;
        tempoLimite = 400;
        m_ifood->enfileirar("POST", QStringLiteral("/order/v1.0/orders/abc-123/dispatch"), FalsoIfood::silencio());
        QElapsedTimer t;
        t.start();
        // The silent reply means the report fails, and the elapsed bound checks that it failed
        // because of the shortened time-out.
        QVERIFY(!ifoodDespacha(ID, QStringLiteral("tk")));
        QVERIFY2(t.elapsed() < 3000, qPrintable(QString::number(t.elapsed())));
        // The scripted silence was used up by the first request, so this one gets the default
        // reply.
        QVERIFY(ifoodDespacha(ID, QStringLiteral("tk")));
        tempoLimite = anterior;
    }

    // Dispatch or ready by the order's type: dadosUser's "modo" first, then the remark's
    // ninth field, else a delivery.
    void atualStatus_data()
    {
        QTest::addColumn<QString>("obsfinal");
        QTest::addColumn<QString>("dadosUser");
        QTest::addColumn<QString>("caminho");
        const QString despacho = QStringLiteral("/order/v1.0/orders/abc-123/dispatch");
        const QString pronto = QStringLiteral("/order/v1.0/orders/abc-123/readyToPickup");
        // With fewer than nine colon-separated fields and no stored mode, the order is treated as
        // a delivery and dispatched.
        QTest::newRow("menos de 9 campos") << "Ana:1199:Rua A" << QString() << despacho;
        // Counting fields from Ana, TAKEOUT is the ninth, which selects readyToPickup.
        QTest::newRow("TAKEOUT no campo 9") << "Ana:1199:Rua:1:B:C:R:Cid:TAKEOUT:L::x:01000:" << QString() << pronto;
        QTest::newRow("DELIVERY no campo 9")
            << "Ana:1199:Rua:1:B:C:R:Cid:DELIVERY:L::x:01000:" << QString() << despacho;
        // A ":" in the street moved the fields of an old remark; the stored type decides.
        QTest::newRow("modo do dadosUser") << "Ana:1199:Rua:A:1:B:C:R:Cid:DELIVERY:L::x:01000:"
                                           << "{\"modo\":\"TAKEOUT\"}" << pronto;
    }
    void atualStatus()
    {
        QFETCH(QString, obsfinal);
        QFETCH(QString, dadosUser);
        QFETCH(QString, caminho);
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
        QSqlQuery q;
        q.prepare("insert into pedido (correlationid, horario, dadosUser, obsfinal) values ('abc-123', 1, :d, :o)");
        // An empty row value is stored as SQL NULL rather than as an empty string.
        q.bindValue(":d", dadosUser.isEmpty() ? QVariant(QVariant::String) : dadosUser);
        q.bindValue(":o", obsfinal);
        QVERIFY(q.exec());
        // A token still good for this station: no token request.
        Ifood::cliente().token = QStringLiteral("tk-vigente");
        // The token is made current by placing the start an hour ahead and the expiry three days
        // ahead, with textoToken cleared.
        Ifood::cliente().horaInicio = QDateTime::currentDateTime().addSecs(3600);
        Ifood::cliente().tokenExpira = QDateTime::currentDateTime().addDays(3);
        Ifood::cliente().textoToken.clear();
        QVERIFY(atualStatusIfood(ID, obsfinal));
        // Only requests under /order/ are counted, so any other traffic does not affect the
        // checks.
        const QList<PedidoHttp> status = m_ifood->pedidosCom(QStringLiteral("/order/"));
        QCOMPARE(status.size(), 1);
        // The decoded path is compared against the plain path built in the data rows.
        QCOMPARE(status.first().caminhoDecodificado(), caminho);
        QCOMPARE(status.first().cabecalhos.value("authorization"), QByteArray("bearer tk-vigente"));
    }

    // With no token and no ifood row the report fails, sends nothing and leaves estadoIntegracao
    // set to 7.
    void atualStatusSemToken()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final)); // the ifood row is missing
        Ifood::cliente().token.clear();
        Ifood::cliente().clientId = QStringLiteral("cliente");
        QVERIFY(!atualStatusIfood(ID, QStringLiteral("a:b")));
        QCOMPARE(m_ifood->pedidos().size(), 0);
        QCOMPARE(estadoIntegracao, 7);
    }
};

// Runs the tests without a GUI application, with an event loop that the network calls can use.
QTEST_GUILESS_MAIN(TstRede)
#include "tst_rede.moc"
