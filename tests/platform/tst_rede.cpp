// The platform's web API against the loopback fake platform: the transport (addresses,
// credentials, key, time-out, failures) and what each request sends, with JSON types.
#include "core/globais.h"
#include "platform/cliente.h"
#include "core/integracoes.h"
#include "platform/online/instalar.h"
#include "platform/api.h"
#include "platform/rede.h"
#include "support/falsaplataforma.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QtTest>
#include <functional>

namespace {

// Filled only by capturar while segredosForaDoLog has it installed as the message handler; that
// slot clears it first, so lines logged by earlier slots never count.
QStringList linhasDoLog;
// Keeps only the formatted text of each message and drops its type and context, so every captured
// line can be searched for a secret as a plain string.
void capturar(QtMsgType, const QMessageLogContext &, const QString &msg)
{
    linhasDoLog << msg;
}

// Parses a recorded request body and takes its top-level object; a body that is not a JSON object
// yields an empty object. Re-serializing the result gives a compact form that does not depend on
// the indentation the client sent.
QJsonObject corpo(const PedidoHttp &p)
{
    return QJsonDocument::fromJson(p.corpo).object();
}

} // namespace

// Every slot talks to the same loopback fake, m_plataforma, which is started once for the run and
// reset before each slot.
class TstRede : public QObject
{
    Q_OBJECT
    FalsaPlataforma m_plataforma;

private slots:
    // The fake must be listening before any request is made; a failed QVERIFY in initTestCase
    // stops the whole run.
    void initTestCase() { QVERIFY(m_plataforma.iniciar()); }
    // Runs before every slot, so each starts without requests recorded by the previous one; the
    // counts asserted below depend on that.
    void init() { m_plataforma.reiniciar(1500); }

    // Every method: HTTPS to the host, the path as given, Basic "admin", the store's key
    // and the JSON content type (GET too); bodies as indented UTF-8 JSON.
    void requisicao()
    {
        // One default reply for every path under "/api/" answers all three calls, so each returns
        // a non-null document and the slot can check only what was sent.
        m_plataforma.definirPadrao("/api/", FalsaPlataforma::json(R"({"status":true})"));
        QVERIFY(!Plataforma::apiNetworkGet("/api/orders/teste/").isNull());
        QVERIFY(!Plataforma::apiNetworkPost({{"nome", "Pão de queijo"}}, "/api/itens/instipo/17").isNull());
        QVERIFY(!Plataforma::apiNetworkPut({{"n", 1}}, "/api/merchants/wait").isNull());
        // Requests are indexed in the order the calls were made; the loop pairs index 0, 1 and 2
        // with GET, POST and PUT.
        const QList<PedidoHttp> pedidos = m_plataforma.pedidos();
        QCOMPARE(pedidos.size(), 3);
        // HTTP Basic form: the literal "Basic " followed by base64 of "user:password".
        const QByteArray basic = "Basic " + QByteArray("admin:VentoSalgado2049").toBase64();
        const QList<QByteArray> metodos{"GET", "POST", "PUT"};
        for (int i = 0; i < 3; ++i) {
            const PedidoHttp &p = pedidos.at(i);
            QCOMPARE(p.metodo, metodos.at(i));
            QVERIFY(p.seguro);
            QCOMPARE(p.cabecalhos.value("authorization"), basic);
            QCOMPARE(p.cabecalhos.value("x-api-key"), FalsaPlataforma::CHAVE);
            // Checked for the GET as well, which has no body.
            QCOMPARE(p.cabecalhos.value("content-type"), QByteArray("application/json"));
        }
        QCOMPARE(pedidos.at(0).caminho, QByteArray("/api/orders/teste/"));
        QCOMPARE(pedidos.at(1).caminho, QByteArray("/api/itens/instipo/17"));
        QVERIFY(pedidos.at(1).corpo.contains("\n    \"nome\": \"P\xc3\xa3o de queijo\""));
        QCOMPARE(pedidos.at(2).caminho, QByteArray("/api/merchants/wait"));
    }

    // Only a success status with a parsable JSON body that arrives within the limit yields a
    // document. A 404 or 500 carrying valid JSON, an HTML page, an empty body and a late reply all
    // give a null document.
    void respostas_data()
    {
        QTest::addColumn<RespostaHttp>("resposta");
        QTest::addColumn<QByteArray>("esperado"); // compact JSON; empty: a null document
        QTest::newRow("objeto") << FalsaPlataforma::json(R"({"status":true})") << QByteArray(R"({"status":true})");
        QTest::newRow("lista") << FalsaPlataforma::json("[1,2]") << QByteArray("[1,2]");
        QTest::newRow("404 com JSON") << FalsaPlataforma::json(R"({"status":false})", 404) << QByteArray();
        QTest::newRow("500") << FalsaPlataforma::json(R"({"erro":1})", 500) << QByteArray();
        QTest::newRow("HTML") << FalsaPlataforma::html() << QByteArray();
        QTest::newRow("corpo vazio") << FalsaPlataforma::json("") << QByteArray();
        // Delayed by 2500 ms, well past the limit, so the client has to give up and return null.
        QTest::newRow("depois do limite")
            << FalsaPlataforma::atrasado(FalsaPlataforma::json("[1]"), 2500) << QByteArray();
    }
    void respostas()
    {
        QFETCH(RespostaHttp, resposta);
        QFETCH(QByteArray, esperado);
        // enfileirar queues a reply for this one path only, unlike the default reply used
        // elsewhere.
        m_plataforma.enfileirar("/api/orders/teste/", resposta);
        QElapsedTimer t;
        t.start();
        const QJsonDocument d = Plataforma::apiNetworkGet("/api/orders/teste/");
        QVERIFY(t.elapsed() < 2400); // the 1500 ms limit, never the late answer
        if (esperado.isEmpty())
            QVERIFY(d.isNull());
        else
            QCOMPARE(d.toJson(QJsonDocument::Compact), esperado);
        // Exactly one request is made even on a 404, 500, bad body or time-out, so the client
        // never retries a failed GET.
        QCOMPARE(m_plataforma.pedidos().size(), 1);
    }

    void chaveErradaNaoPassa()
    {
        // Changes the shared client settings; later slots expect the correct key again, so this
        // change must not outlive the slot.
        Plataforma::cliente().chaveApi = QStringLiteral("outra");
        QVERIFY(Plataforma::apiNetworkGet("/api/orders/teste/").isNull());
        QVERIFY(!Plataforma::apiTeste());
    }

    // Without a configured host nothing leaves: no default host gets the credentials.
    void semHostNadaSai()
    {
        Plataforma::cliente().host.clear();
        QVERIFY(Plataforma::apiNetworkGet("/api/orders/teste/").isNull());
        QVERIFY(Plataforma::apiNetworkPut({{"a", 1}}, "/api/merchants/status").isNull());
        QVERIFY(!Plataforma::atualizaStatusApi(17, 1));
        // Waits 50 ms so that a request sent asynchronously would still reach the fake before the
        // emptiness check.
        QTest::qWait(50);
        QVERIFY(m_plataforma.pedidos().isEmpty());
    }

    // The platform on this machine: plain HTTP under "/prj".
    void plataformaLocal()
    {
        // With the local host the path gains the "/prj" prefix and plain HTTP is used, but the key
        // header is still sent.
        Plataforma::cliente().host = Plataforma::hostLocal;
        QVERIFY(Plataforma::atualizaStatusApi(17, 1));
        QCOMPARE(m_plataforma.pedidos().size(), 1);
        QCOMPARE(m_plataforma.pedidos().first().caminho, QByteArray("/prj/api/merchants/status"));
        QVERIFY(!m_plataforma.pedidos().first().seguro);
        QCOMPARE(m_plataforma.pedidos().first().cabecalhos.value("x-api-key"), FalsaPlataforma::CHAVE);
    }

    // Writes succeed only on "status" the JSON true.
    void statusDasGravacoes_data()
    {
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<bool>("ok");
        QTest::newRow("true") << QByteArray(R"({"status":true,"message":"ok"})") << true;
        // The string "true" and the number 1 both fail, so the check is for the JSON boolean true
        // and not for any truthy value.
        QTest::newRow("\"true\"") << QByteArray(R"({"status":"true"})") << false;
        QTest::newRow("1") << QByteArray(R"({"status":1})") << false;
        QTest::newRow("false") << QByteArray(R"({"status":false,"message":"recusado"})") << false;
        QTest::newRow("sem status") << QByteArray("{}") << false;
        // A top-level array fails even when its element holds "status": true; only an object is
        // read.
        QTest::newRow("lista") << QByteArray(R"([{"status":true}])") << false;
    }
    void statusDasGravacoes()
    {
        QFETCH(QByteArray, corpo);
        QFETCH(bool, ok);
        // All four writes get the same reply, so each of them must apply the same success rule.
        m_plataforma.definirPadrao("/api/", FalsaPlataforma::json(corpo));
        QCOMPARE(Plataforma::apiStatusPedido(1, 1, ""), ok);
        QCOMPARE(Plataforma::apiInsereTipo(17, "Pizzas"), ok);
        QCOMPARE(Plataforma::apiTaxaBairro(17, "Centro", Dinheiro::reais(5)), ok);
        QCOMPARE(Plataforma::apiTeste(), ok);
    }

    void leiturasDeEstado()
    {
        // The four queued replies are consumed one per call in order. Only the boolean true in
        // "neworders" means new orders; the string "true", a missing key and an HTML page all read
        // as false.
        m_plataforma.enfileirar("/api/orders/checkopen/", FalsaPlataforma::json(R"({"neworders":true})"));
        m_plataforma.enfileirar("/api/orders/checkopen/", FalsaPlataforma::json(R"({"neworders":"true"})"));
        m_plataforma.enfileirar("/api/orders/checkopen/", FalsaPlataforma::json(R"({})"));
        m_plataforma.enfileirar("/api/orders/checkopen/", FalsaPlataforma::html());
        QVERIFY(Plataforma::temPedidoNovo(17));
        QVERIFY(!Plataforma::temPedidoNovo(17));
        QVERIFY(!Plataforma::temPedidoNovo(17));
        QVERIFY(!Plataforma::temPedidoNovo(17));

        // The store's status: a text holding a number; anything else is a failed check.
        QCOMPARE(Plataforma::statusLoja(QJsonDocument::fromJson(R"({"status":"1"})")), 1);
        // A number is not accepted; only text is converted. Text that does not convert ("x") and a
        // null document also give 0.
        QCOMPARE(Plataforma::statusLoja(QJsonDocument::fromJson(R"({"status":1})")), 0);
        QCOMPARE(Plataforma::statusLoja(QJsonDocument::fromJson(R"({"status":"x"})")), 0);
        QCOMPARE(Plataforma::statusLoja(QJsonDocument()), 0);
    }

    // Method, path and body of every request, with the JSON types the platform reads.
    void requisicoes()
    {
        // nome labels any failure, chamar makes the call, and the remaining fields are the
        // expected method, path and compact body.
        struct Caso
        {
            const char *nome;
            std::function<void()> chamar;
            QByteArray metodo;
            QByteArray caminho;
            QByteArray corpo; // compact JSON, empty for a GET
        };
        // Passed through unchanged: the expected body is this same object serialized compactly.
        const QJsonObject mesas{
            {"idPizzaria", 17},
            {"mesas", QJsonArray{QJsonObject{{"nummesa", "1"}, {"apelido", "Varanda"}, {"idPizzaria", 17}}}}};
        // Worked values for these cases. Status 1 sends "OPEN", while both 0 and 2 send "CLOSED".
        // Money goes out as text with two decimals, so 12.5 becomes "12.50" and 5.555 becomes
        // "5.56". A null QString becomes "". statusbypdv sends ativo and id_pizzaria as strings,
        // whereas pricebypdv sends id_pizzaria as a number. An empty middle argument to
        // leritensmenu leaves an empty segment, giving "3//7".
        const QList<Caso> casos = {
            {"orderstatus", [] { Plataforma::apiStatusPedido(123, 4, "campo 14|Trote"); }, "PUT",
             "/api/orders/orderstatus", R"({"id_pedido":123,"info_final":"campo 14|Trote","status":4})"},
            {"orderstatus vazio", [] { Plataforma::apiStatusPedido(9, 1, QString()); }, "PUT",
             "/api/orders/orderstatus", R"({"id_pedido":9,"info_final":"","status":1})"},
            {"aproveorder", [] { Plataforma::apiAprovaPedido(123, 2); }, "PUT", "/api/orders/aproveorder",
             R"({"id_pedido":123,"status":2})"},
            {"aberta", [] { Plataforma::atualizaStatusApi(17, 1); }, "PUT", "/api/merchants/status",
             R"({"id_pizzaria":17,"status":"OPEN"})"},
            {"fechada", [] { Plataforma::atualizaStatusApi(17, 0); }, "PUT", "/api/merchants/status",
             R"({"id_pizzaria":17,"status":"CLOSED"})"},
            {"estado 2", [] { Plataforma::atualizaStatusApi(17, 2); }, "PUT", "/api/merchants/status",
             R"({"id_pizzaria":17,"status":"CLOSED"})"},
            {"wait", [] { Plataforma::updateWait(17, 40); }, "PUT", "/api/merchants/wait", R"({"espera":40,"id":17})"},
            {"takeoff", [] { Plataforma::updateTakeOff(17, 20); }, "PUT", "/api/merchants/takeoff",
             R"({"id":17,"takeoff":20})"},
            {"abertos", [] { Plataforma::apiPedidosAbertos(17); }, "GET", "/api/orders/openordersv7/17", ""},
            {"checkopen", [] { Plataforma::temPedidoNovo(17); }, "GET", "/api/orders/checkopen/17", ""},
            {"getid", [] { Plataforma::apiIdLoja("dono/loja", "0192023a7bbd73250516f069df18b500"); }, "GET",
             "/api/merchants/getid/dono%2Floja/0192023a7bbd73250516f069df18b500", ""},
            {"getstatus", [] { Plataforma::apiStatusLoja(17); }, "GET", "/api/merchants/getstatus/17", ""},
            {"teste", [] { Plataforma::apiTeste(); }, "GET", "/api/orders/teste/", ""},
            {"getdiario", [] { Plataforma::apiDiario(17, 3); }, "GET", "/api/merchants/getdiario/17/3", ""},
            {"pricebypdv", [] { Plataforma::apiPrecoPdv(17, "123", Dinheiro::reais(12.5)); }, "PUT",
             "/api/itens/pricebypdv", R"({"id":"123","id_pizzaria":17,"preco":"12.50"})"},
            {"pricepromo", [] { Plataforma::apiPrecoPromo(17, "123", Dinheiro::reais(7), Dinheiro::reais(5.555)); },
             "PUT", "/api/itens/pricepromo/17", R"({"id":"123","preco":"7.00","promo":"5.56"})"},
            {"statusbypdv", [] { Plataforma::apiStatusPdv(17, "123", 0); }, "PUT", "/api/itens/statusbypdv",
             R"({"ativo":"0","id":"123","id_pizzaria":"17"})"},
            {"happyhour", [] { Plataforma::apiHappyHour(17, "123", 1772650000, 1772660000, Dinheiro::reais(30), 127); },
             "PUT", "/api/itens/happyhour/17",
             R"({"diasemana":127,"end":1772660000,"id":"123","preco":"30.00","start":1772650000})"},
            {"happyhour limpa", [] { Plataforma::apiHappyHour(17, "123", 10, 10, Dinheiro::reais(45.9), 256); }, "PUT",
             "/api/itens/happyhour/17", R"({"diasemana":256,"end":10,"id":"123","preco":"45.90","start":10})"},
            {"pricehh", [] { Plataforma::apiPrecoHH(17, "123", Dinheiro::reais(30)); }, "PUT", "/api/itens/pricehh/17",
             R"({"id":"123","preco":"30.00"})"},
            {"feriado novo", [] { Plataforma::apiInsereFeriado(17, "25/12", "Natal"); }, "POST",
             "/api/itens/feriado/17", R"({"data":"25/12","descricao":"Natal"})"},
            {"feriado apaga", [] { Plataforma::apiApagaFeriado(17, "25/12"); }, "PUT", "/api/itens/feriado/17",
             R"({"data":"25/12"})"},
            {"delitem", [] { Plataforma::apiApagaItem(55); }, "PUT", "/api/itens/delitem/55", R"({"id":55})"},
            {"editcompl", [] { Plataforma::apiEditaComplemento(17, 88, 5); }, "PUT", "/api/itens/editcompl/17",
             R"({"idPrecoItem":88,"mascara":5})"},
            {"insitem",
             [] {
                 // The code "123" goes in the path. The other arguments map to nome, descricao,
                 // tipo 3, tamanho 4, preco "45.90", menu 2, mask_cardapio 6 and semana 65. The
                 // last argument, 1, is sent as the text "1" in info_cardapio.
                 Plataforma::apiInsereItem(17, "123", "Calabresa", "Grande", 3, 4, Dinheiro::reais(45.9), 2, 6, 65, 1);
             },
             "POST", "/api/itens/insitem/17/123",
             R"({"descricao":"Grande","info_cardapio":"1","mask_cardapio":6,"menu":2,"nome":"Calabresa","preco":"45.90","semana":65,"tamanho":4,"tipo":3})"},
            {"insitem código com barra",
             [] { Plataforma::apiInsereItem(17, "A/1", "X", "", 1, 1, Dinheiro::reais(1), 1, 0, 0, 0); }, "POST",
             "/api/itens/insitem/17/A%2F1",
             R"({"descricao":"","info_cardapio":"0","mask_cardapio":0,"menu":1,"nome":"X","preco":"1.00","semana":0,"tamanho":1,"tipo":1})"},
            {"instipo", [] { Plataforma::apiInsereTipo(17, "Pizzas"); }, "POST", "/api/itens/instipo/17",
             R"({"tipo":"Pizzas"})"},
            {"instamanho", [] { Plataforma::apiInsereTamanho(17, "Broto"); }, "POST", "/api/itens/instamanho/17",
             R"({"tamanho":"Broto"})"},
            {"menu", [] { Plataforma::apiLerMenu(17); }, "GET", "/api/itens/menu/17", ""},
            {"complemento", [] { Plataforma::apiLerComplemento(17); }, "GET", "/api/itens/complemento/17", ""},
            {"lertipo", [] { Plataforma::apiLerTipo(17); }, "GET", "/api/itens/lertipo/17", ""},
            {"lertamanho", [] { Plataforma::apiLerTamanho(17); }, "GET", "/api/itens/lertamanho/17", ""},
            {"leritensmenu", [] { Plataforma::apiLerItensMenu(3, "", "7"); }, "GET", "/api/itens/leritensmenu/3//7",
             ""},
            {"leritens", [] { Plataforma::getIdItens(17); }, "GET", "/api/apps/leritens/17", ""},
            {"updatetaxa", [] { Plataforma::apiTaxaBairro(17, "Centro", Dinheiro::reais(5)); }, "PUT",
             "/api/apps/updatetaxa", R"({"bairro":"Centro","idPizzaria":17,"valor":"5.00"})"},
            {"statusbairro", [] { Plataforma::apiStatusBairro(17, "Vila Nova", "OFF"); }, "PUT",
             "/api/apps/statusbairro", R"({"bairro":"Vila Nova","idPizzaria":17,"status":"OFF"})"},
            {"updatemesas", [mesas] { Plataforma::apiAtualizaMesas(mesas); }, "PUT", "/api/merchants/updatemesas",
             QJsonDocument(mesas).toJson(QJsonDocument::Compact)},
            {"getdistance", [] { Plataforma::apiDistancia("CHAVE-mapa", "Rua A/1, São Paulo", "Rua D'Ávila 10"); },
             "GET", "/api/merchants/getdistance/Rua%20A%2F1%2C%20S%C3%A3o%20Paulo/Rua%20D%20%C3%81vila%2010/CHAVE-mapa",
             ""},
        };
        for (const Caso &c : casos) {
            // Clears the recorded requests between cases; init runs only once for the whole slot.
            m_plataforma.limpar();
            c.chamar();
            const QList<PedidoHttp> p = m_plataforma.pedidos();
            // Each call must produce exactly one request; QVERIFY2 reports the case name when it
            // fails.
            QVERIFY2(p.size() == 1, c.nome);
            QVERIFY2(p.first().metodo == c.metodo, c.nome);
            // Paths are compared byte for byte, so the percent-encoding of each segment is
            // checked. "dono/loja" becomes "dono%2Floja" and stays one segment. In getdistance,
            // spaces, commas and non-ASCII letters are escaped, and the apostrophe in "D'Ávila" is
            // sent as a space.
            QVERIFY2(p.first().caminho == c.caminho,
                     qPrintable(QString::fromLatin1(c.nome) + ": " + p.first().caminho));
            // GET cases expect no body. Other bodies are re-serialized through corpo; QJsonObject
            // orders its keys, so the expected strings list keys alphabetically.
            const QByteArray enviado = p.first().corpo.isEmpty()
                ? QByteArray()
                : QJsonDocument(corpo(p.first())).toJson(QJsonDocument::Compact);
            QVERIFY2(enviado == c.corpo, qPrintable(QString::fromLatin1(c.nome) + ": " + enviado));
        }
    }

    void lojaZeroNaoEnvia()
    {
        // A store id of 0 is rejected before any network activity: the call returns false and
        // nothing is recorded.
        QVERIFY(!Plataforma::atualizaStatusApi(0, 1));
        QVERIFY(m_plataforma.pedidos().isEmpty());
    }

    // The key, the Basic password, the password digest and the map key stay out of the log.
    void segredosForaDoLog()
    {
        linhasDoLog.clear();
        // Enables debug output for the "zelquor." categories so that the client's request logging
        // actually runs and can be captured.
        QLoggingCategory::setFilterRules(QStringLiteral("zelquor.*.debug=true"));
        // The previous handler is kept so it can be restored afterwards.
        const QtMessageHandler anterior = qInstallMessageHandler(capturar);
        m_plataforma.definirPadrao("/api/", FalsaPlataforma::json(R"({"status":true,"id_pizzaria":17})"));
        Plataforma::apiIdLoja("dono", "5ebe2294ecd0e0f08eab7690d2a6ee69");
        Plataforma::apiDistancia("CHAVE-mapa", "Rua A", "Rua B");
        Plataforma::atualizaStatusApi(17, 1);
        // A 2500 ms delay makes apiTeste time out, so the log lines written on the failure path
        // are checked as well.
        m_plataforma.enfileirar("/api/orders/teste/", FalsaPlataforma::atrasado(FalsaPlataforma::json("{}"), 2500));
        Plataforma::apiTeste();
        // Handler and filter rules are restored before any assertion; a failing QVERIFY returns
        // from the slot and would otherwise leave capture switched on.
        qInstallMessageHandler(anterior);
        QLoggingCategory::setFilterRules(QString());
        // A non-empty log is required, otherwise the secret checks below would pass without
        // testing anything.
        QVERIFY(!linhasDoLog.isEmpty());
        // The base64 Basic value is checked too, because a dumped header would show that form
        // rather than the plain password.
        const QByteArray basic = QByteArray("admin:VentoSalgado2049").toBase64();
        for (const QString &l : qAsConst(linhasDoLog)) {
            for (const QString &segredo :
                 {QString::fromLatin1(FalsaPlataforma::CHAVE), QStringLiteral("VentoSalgado2049"),
                  QString::fromLatin1(basic), QStringLiteral("5ebe2294ecd0e0f08eab7690d2a6ee69"),
                  QStringLiteral("CHAVE-mapa")})
                QVERIFY2(!l.contains(segredo), qPrintable(l));
        }
    }

    // Every platform hook the other windows call goes to the platform.
    void ganchosInstalados()
    {
        // instalarPlataforma fills the hooks of the Integracoes singleton; the calls below go
        // through those hooks, not through Plataforma directly.
        instalarPlataforma();
        Integracoes &api = Integracoes::instancia();
        m_plataforma.definirPadrao("/api/", FalsaPlataforma::json(R"({"status":true})"));
        QVERIFY(!api.apiNetworkGet("/api/orders/teste/").isNull());
        QVERIFY(!api.apiStatusLoja(17).isNull());
        QVERIFY(api.atualizaStatusApi(17, 1));
        // The result is not checked, because the default reply has no "neworders"; the call still
        // counts as one request.
        api.temPedidoNovo(17);
        QVERIFY(!api.apiPedidosAbertos(17).isNull());
        QVERIFY(api.apiStatusPedido(1, 3, ""));
        QVERIFY(api.updateWait(17, 30));
        QVERIFY(api.updateTakeOff(17, 15));
        QVERIFY(api.apiTeste());
        QVERIFY(api.apiPrecoPdv(17, "101", Dinheiro::reais(45.9)));
        QVERIFY(api.apiPrecoPromo(17, "101", Dinheiro::reais(45.9), Dinheiro::reais(40)));
        QVERIFY(api.apiHappyHour(17, "101", 10, 10, Dinheiro::reais(45.9), 256));
        QVERIFY(api.apiPrecoHH(17, "101", Dinheiro::reais(40)));
        QVERIFY(api.apiInsereFeriado(17, "25/12", "Natal"));
        QVERIFY(api.apiApagaFeriado(17, "25/12"));
        QVERIFY(api.apiTaxaBairro(17, "Centro", Dinheiro::reais(5)));
        QVERIFY(api.apiStatusBairro(17, "Centro", "ON"));
        QVERIFY(!api.apiDistancia("k", "a", "b").isNull());
        QVERIFY(api.apiAtualizaMesas(QJsonObject{{"idPizzaria", 17}}));
        // Nineteen calls above, one recorded request each, so no hook can be missing or send
        // twice.
        QCOMPARE(m_plataforma.pedidos().size(), 19);
        // These three hooks are only checked for being set, not called.
        QVERIFY(api.inserirPedidoOnline && api.inicializaApiVD && api.verificaPeriodoAberturaVD);
    }

    // One access manager for the program: sequential requests share one connection.
    void conexaoReaproveitada()
    {
        // Measured relative to the count before the loop, because earlier slots may already have
        // opened connections.
        const int antes = m_plataforma.conexoes();
        for (int i = 0; i < 5; ++i)
            QVERIFY(Plataforma::apiTeste());
        // Five sequential calls may open at most one new connection, so they share a connection
        // instead of each opening its own.
        QVERIFY(m_plataforma.conexoes() - antes <= 1);
    }
};

// QTEST_GUILESS_MAIN creates a QCoreApplication without a GUI, which provides the event loop the
// network calls and qWait run on.
QTEST_GUILESS_MAIN(TstRede)
#include "tst_rede.moc"
