// The iFood catalogue and store requests against the loopback iFood: what each puts on
// the wire (method, host, path, headers, body), what an empty token or a refusal gives,
// the wrappers of each API generation, the price start time in more than one time zone,
// the paged product reading and the calls made to every merchant of the account.
#include "core/globais.h"
#include "core/configuracoes.h"
#include "ifood/cliente.h"
#include "core/relogio.h"
#include "ifood/catalogo.h"
#include "ifood/tokens.h"
#include "core/integracoes.h"
#include "ifood/pedidos/instalar.h"
#include "support/bancoteste.h"
#include "support/falsoifood.h"
#include "support/sessaoteste.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>
#include <ctime>
#include <functional>

using namespace Ifood;

namespace {

// The one token every call is given; comToken expects it back as the authorization header "bearer
// tk-1", and tokenMerchantValido stores it as the client's token.
const QString TK = QStringLiteral("tk-1");
// Serves both as the input to most requests and as the body they must send, so an equal comparison
// shows the document goes onto the wire unchanged.
const QJsonDocument DOC(QJsonObject{{"merchantId", "m-9"}, {"name", "Pizzas"}, {"order", "2"}});

// Picks how comToken checks the body: Json demands an application/json content type and, except on
// GET, an equal body; Multipart demands a single "sku" part; Nenhum demands no content-type header
// at all.
enum Corpo { Json, Multipart, Nenhum };

// One row of the data-driven tests; the row's index in requisicoes() is its only test data, so
// _data functions and test bodies must see the list in the same order.
struct Requisicao
{
    const char *nome;
    // The function under test, reduced to a bool so writes and readings fit the same table.
    std::function<bool(const QString &token)> chamar; // true: sent and accepted
    QByteArray metodo;
    // Written percent-encoded, as it must appear on the wire; the fake server's queue is keyed by
    // the decoded form, hence QUrl::fromPercentEncoding where replies are queued.
    const char *caminho;
    // Chooses between hostMerchant and hostPos when host() builds the expected Host header.
    bool merchant; // host of the merchant API
    Corpo corpo;
    // Empty on GET rows, where comToken never compares the body.
    QJsonDocument esperado; // the JSON body (or the "sku" part)
};

// Lets the table write expected bodies inline as object literals.
QJsonDocument obj(const QJsonObject &o)
{
    return QJsonDocument(o);
}

// Rebuilt on every call. A new row joins comToken and semToken at once, and recusado too unless it
// is a GET.
QList<Requisicao> requisicoes()
{
    const QJsonDocument vazio;
    // A reading counts as success only when the reply parses as a JSON array; comToken queues "[]"
    // for GETs, and semToken expects anything else, such as a null document, when no token is
    // given.
    auto leitura = [](std::function<QJsonDocument(const QString &)> f) {
        return [f](const QString &t) { return f(t).isArray(); };
    };
    // Ids with a space or slash must reach the path escaped, "CAT 1" as "CAT%201" and "c/1" as
    // "c%2F1". The store-status rows expect a body built by the call, with a reason only when
    // closing. The two rows marked true go to the merchant host under /catalog. gruposOpcoes is a
    // GET still expected to carry a JSON content type.
    return {
        {"criaCategoria", [](const QString &t) { return ifoodCriaCategoria(DOC, t); }, "POST", "/v1.0/categories",
         false, Json, DOC},
        {"criaGrupo", [](const QString &t) { return ifoodCriaGrupo(DOC, t); }, "POST", "/v1.0/option-groups", false,
         Json, DOC},
        {"vinculaGrupoSku", [](const QString &t) { return ifoodVinculaGrupoSku("10", DOC, t); }, "POST",
         "/v1.0/skus/10/option-groups:link", false, Json, DOC},
        {"vinculaSkuCategoria", [](const QString &t) { return ifoodVinculaSkuCategoria("CAT 1", DOC, t); }, "POST",
         "/v1.0/categories/CAT%201/skus:link", false, Json, DOC},
        {"vinculaSkuGrupo", [](const QString &t) { return ifoodVinculaSkuGrupo("G1", DOC, t); }, "POST",
         "/v1.0/option-groups/G1/skus:link", false, Json, DOC},
        {"novaCategoria", [](const QString &t) { return ifoodNovaCategoria(DOC, t); }, "PUT", "/v1.0/categories", false,
         Json, DOC},
        {"alteraGrupoOpcoes", [](const QString &t) { return ifoodAlteraGrupoOpcoes("G1", DOC, t); }, "PUT",
         "/v1.0/option-groups/G1", false, Json, DOC},
        {"abreLoja", [](const QString &t) { return ifoodStatusLojaPos("m-9", true, t); }, "PUT",
         "/v1.0/merchants/m-9/statuses", false, Json, obj({{"status", "AVAILABLE"}})},
        {"fechaLoja", [](const QString &t) { return ifoodStatusLojaPos("m-9", false, t); }, "PUT",
         "/v1.0/merchants/m-9/statuses", false, Json,
         obj({{"status", "UNAVAILABLE"}, {"reason", "MANUTENCAO SISTEMA"}})},
        {"pausaSku", [](const QString &t) { return ifoodStatusSkuPos("m-9", "P01", false, t); }, "PATCH",
         "/v1.0/merchants/m-9/skus/P01", false, Json, obj({{"status", "UNAVAILABLE"}})},
        {"liberaSku", [](const QString &t) { return ifoodStatusSkuPos("m-9", "P01", true, t); }, "PATCH",
         "/v1.0/merchants/m-9/skus/P01", false, Json, obj({{"status", "AVAILABLE"}})},
        {"novoItem", [](const QString &t) { return ifoodNovoItem(DOC, t); }, "POST", "/v1.0/skus", false, Multipart,
         DOC},
        {"editItem", [](const QString &t) { return iFood_editItem("P01", DOC, t, QString()); }, "PATCH",
         "/v1.0/skus/P01", false, Multipart, DOC},
        {"editComplement", [](const QString &t) { return iFood_editComplement("A01", DOC, t, QString(), "G1"); },
         "PATCH", "/v1.0/option_groups/G1/skus/A01", false, Multipart, DOC},
        {"statusProdutosMerchant", [](const QString &t) { return ifoodStatusProdutosMerchant("m-9", DOC, t); }, "PATCH",
         "/catalog/v1.0/merchants/m-9/products/status", true, Json, DOC},
        {"precoProdutosMerchant", [](const QString &t) { return ifoodPrecoProdutosMerchant("m-9", DOC, t); }, "PATCH",
         "/catalog/v1.0/merchants/m-9/products/price", true, Json, DOC},
        {"categorias", leitura([](const QString &t) { return ifoodCategorias("m-9", t); }), "GET",
         "/v1.0/merchants/m-9/menus/categories", false, Nenhum, vazio},
        {"categoria", leitura([](const QString &t) { return ifoodCategoria("m-9", "c/1", t); }), "GET",
         "/v1.0/merchants/m-9/menus/categories/c%2F1", false, Nenhum, vazio},
        {"gruposOpcoes", leitura([](const QString &t) { return ifoodGruposOpcoes("m-9", "s-1", t); }), "GET",
         "/v1.0/merchants/m-9/skus/s-1/option_groups", false, Json, vazio},
    };
}

// Sets or clears TZ, then calls tzset so the C runtime rereads it; without tzset the process can
// keep converting local time with the old zone.
void fusoHorario(const QByteArray &tz)
{
    // An empty value stands for "TZ was not set" (qgetenv gives empty then), so the variable is
    // removed instead of being set to an empty string.
    if (tz.isEmpty())
        qunsetenv("TZ");
    else
        qputenv("TZ", tz);
    tzset();
}

} // namespace

// One fake iFood server serves every test; init wipes its recorded requests and replies so tests
// do not see each other's traffic.
class TstCatalogo : public QObject
{
    Q_OBJECT
    CertificadoTeste m_cert;
    // Created once in initTestCase with this object as its Qt parent, which deletes it at the end.
    FalsoIfood *m_ifood = nullptr;
    // Only produtosPaginados creates a database; cleanup destroys it after every test regardless.
    BancoTeste m_banco;
    // TZ as it was before any test, put back by cleanup after each one.
    QByteArray m_tzAnterior;

    // Returns the first recorded request and only warns when the count is not one, so the caller's
    // field comparisons still run; with no request, value(0) yields an empty PedidoHttp and those
    // comparisons fail instead of crashing.
    PedidoHttp unico()
    {
        if (m_ifood->pedidos().size() != 1)
            qWarning() << "pedidos:" << m_ifood->pedidos().size();
        return m_ifood->pedidos().value(0);
    }

    QByteArray host(bool merchant) const
    {
        // The Host header carries the fake server's port, e.g. the POS host name followed by ":"
        // and the listening port.
        return (merchant ? FalsoIfood::hostMerchant : FalsoIfood::hostPos) + ':' + QByteArray::number(m_ifood->porta());
    }

    // The merchant token stands valid, so the token routine asks iFood nothing but the
    // merchant list.
    void tokenMerchantValido()
    {
        Ifood::cliente().token = TK;
        Ifood::cliente().horaInicio = QDateTime::currentDateTime().addSecs(3600);
        Ifood::cliente().tokenExpira = QDateTime::currentDateTime().addDays(3);
    }

    // Builds one product page {"elements":[...]}; pagina(200, 50) gives C200 to C249, and
    // pagina(250, 0) an empty page.
    static QJsonDocument pagina(int primeiro, int quantos)
    {
        QJsonArray elementos;
        for (int i = primeiro; i < primeiro + quantos; ++i)
            elementos.append(QJsonObject{{"externalCode", QStringLiteral("C%1").arg(i)},
                                         {"name", QStringLiteral("Produto %1").arg(i)},
                                         {"id", QStringLiteral("id-%1").arg(i)}});
        return QJsonDocument(QJsonObject{{"elements", elementos}});
    }

private slots:
    // The server is started once; if it cannot start, every test stops with the error text. TZ is
    // captured here, before any test changes it.
    void initTestCase()
    {
        QString erro;
        m_ifood = FalsoIfood::criar(m_cert, this, &erro);
        QVERIFY2(m_ifood, qPrintable(erro));
        m_tzAnterior = qgetenv("TZ");
    }

    // Every test starts under API "3", on station "caixa-1", with an active client for merchant
    // m-9, no token, an empty catalogue list and no queued or fixed replies.
    void init()
    {
        m_ifood->limpar();
        m_ifood->esquecerRespostas();
        configuracoes().ifoodVersaoApi = QStringLiteral("3");
        alterarSessao([&](Sessao &s) { s.estacao = QStringLiteral("caixa-1"); });
        // Client hostname equal to the station; tokenDoCatalogo and produtosSobPos change only the
        // station and then get no catalogue token.
        Ifood::cliente().hostname = sessao().estacao;
        Ifood::cliente().ativo = true;
        Ifood::cliente().merchantId = QStringLiteral("m-9");
        Ifood::cliente().token.clear();
        Ifood::cliente().tokenInfo = 0;
        Ifood::cliente().listaCatalogo.clear();
        releMerchants();
        esquecerTokenCatalogo();
    }

    // Undoes what tests may have set: the fixed clock of inicioDoPreco, the time zone, and the
    // database.
    void cleanup()
    {
        Relogio::liberar();
        fusoHorario(m_tzAnterior);
        m_banco.destruir();
    }

    // Every request with a token: method, host, path, headers and body as sent.
    void comToken_data()
    {
        // Rows are named after the request and carry only its index.
        QTest::addColumn<int>("indice");
        const QList<Requisicao> r = requisicoes();
        for (int i = 0; i < r.size(); ++i)
            QTest::newRow(r.at(i).nome) << i;
    }
    // Non-GET calls get no queued reply and must still come back accepted, while GETs need the
    // "[]" reply for the reading wrapper to return true.
    void comToken()
    {
        QFETCH(int, indice);
        const Requisicao r = requisicoes().at(indice);
        if (r.metodo == "GET")
            m_ifood->enfileirar("GET", QUrl::fromPercentEncoding(r.caminho), FalsoIfood::json(QByteArray("[]")));
        QVERIFY(r.chamar(TK));
        const PedidoHttp p = unico();
        QCOMPARE(p.metodo, r.metodo);
        QCOMPARE(p.caminho, QByteArray(r.caminho));
        QCOMPARE(p.cabecalhos.value("host"), host(r.merchant));
        QCOMPARE(p.cabecalhos.value("authorization"), "bearer " + TK.toLatin1());
        switch (r.corpo) {
        case Json:
            QCOMPARE(p.cabecalhos.value("content-type"), QByteArray("application/json"));
            // For a GET with Json corpo, gruposOpcoes, only the content type is checked.
            if (r.metodo != "GET")
                QCOMPARE(QJsonDocument::fromJson(p.corpo), r.esperado);
            break;
        case Nenhum:
            QVERIFY(!p.cabecalhos.contains("content-type"));
            break;
        case Multipart: {
            QVERIFY(p.cabecalhos.value("content-type").startsWith("multipart/form-data; boundary="));
            const QList<ParteHttp> partes = p.partes();
            QCOMPARE(partes.size(), 1); // no photo given
            QCOMPARE(partes[0].nome, QByteArray("sku"));
            QVERIFY(partes[0].nomeArquivo.isEmpty());
            QVERIFY(!partes[0].cabecalhos.contains("content-type"));
            // The sku part must match the indented serialization byte for byte; a compact JSON
            // body would fail here.
            QCOMPARE(partes[0].corpo, r.esperado.toJson(QJsonDocument::Indented));
            break;
        }
        }
    }

    // Without a token nothing leaves the station, and the caller is told it failed.
    void semToken_data() { comToken_data(); }
    // Counting connections before and after shows no socket was even opened, not just that no
    // request was recorded.
    void semToken()
    {
        QFETCH(int, indice);
        const int conexoes = m_ifood->conexoes();
        QVERIFY(!requisicoes().at(indice).chamar(QString()));
        QCOMPARE(m_ifood->conexoes(), conexoes);
        QCOMPARE(m_ifood->pedidos().size(), 0);
    }

    // A reply that arrives with an HTTP error is a refusal.
    void recusado_data()
    {
        QTest::addColumn<int>("indice");
        QTest::addColumn<int>("status");
        const QList<Requisicao> r = requisicoes();
        for (int i = 0; i < r.size(); ++i)
            if (r.at(i).metodo != "GET")
                for (int s : {400, 500})
                    QTest::addRow("%s %d", r.at(i).nome, s) << i << s;
    }
    // Exactly one recorded request shows the refused call was made once and not retried.
    void recusado()
    {
        QFETCH(int, indice);
        QFETCH(int, status);
        const Requisicao r = requisicoes().at(indice);
        m_ifood->enfileirar(r.metodo, QUrl::fromPercentEncoding(r.caminho),
                            FalsoIfood::json(QByteArray("{\"error\":\"bad request\"}"), status));
        QVERIFY(!r.chamar(TK));
        QCOMPARE(m_ifood->pedidos().size(), 1);
    }

    // A reading that is not JSON comes back as an empty document.
    void leituraNaoJson()
    {
        // A 502 HTML page yields a null document; the following JSON reply of one element gives an
        // array of size 1, so queued replies are served in order.
        m_ifood->enfileirar("GET", "/v1.0/merchants/m-9/menus/categories", FalsoIfood::html(502));
        QVERIFY(ifoodCategorias("m-9", TK).isNull());
        m_ifood->enfileirar("GET", "/v1.0/merchants/m-9/menus/categories",
                            FalsoIfood::json(QByteArray("[{\"id\":\"c1\"}]")));
        QCOMPARE(ifoodCategorias("m-9", TK).array().size(), 1);
    }

    // A photo on a change goes as a second part, a JPEG without a file name; a photo that
    // cannot be read stops the change before anything is sent.
    void fotoNaAlteracao()
    {
        // A real 8x8 JPEG is written and read back so the second part is compared with the exact
        // file bytes, showing the photo is sent without re-encoding.
        QTemporaryDir dir;
        const QString foto = dir.filePath("foto.jpg");
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(Qt::red);
        QVERIFY(img.save(foto, "JPG"));
        QFile f(foto);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();

        QVERIFY(iFood_editComplement("A01", DOC, TK, foto, "G1"));
        const QList<ParteHttp> partes = unico().partes();
        QCOMPARE(partes.size(), 2);
        QCOMPARE(partes[1].nome, QByteArray("file"));
        QVERIFY(partes[1].nomeArquivo.isEmpty());
        QCOMPARE(partes[1].cabecalhos.value("content-type"), QByteArray("image/jpeg"));
        QCOMPARE(partes[1].corpo, bytes);

        m_ifood->limpar();
        // A missing photo file makes the call fail with zero requests recorded.
        QVERIFY(!iFood_editItem("P01", DOC, TK, dir.filePath("sumiu.jpg")));
        QCOMPARE(m_ifood->pedidos().size(), 0);
    }

    // The wrappers by API generation: the POS calls under "3", nothing under "4".
    void porGeracao_data()
    {
        QTest::addColumn<QString>("versao");
        QTest::newRow("merchant") << "4";
        QTest::newRow("pos") << "3";
    }
    // The token endpoint is fixed, answering every request. Under "3" the trace is three calls
    // with tk-1 (store status, SKU status, price to /skus/P01/prices), then ifoodLigaDesliga asks
    // for a token without authorization and opens the store with tk-pos, which becomes the
    // client's token.
    void porGeracao()
    {
        QFETCH(QString, versao);
        configuracoes().ifoodVersaoApi = versao;
        const bool pos = versao == QLatin1String("3");
        m_ifood->fixar("POST", "/oauth/token", FalsoIfood::json(QByteArray("{\"access_token\":\"tk-pos\"}")));

        // The store-status wrapper reports success under both generations; only under "3" does it
        // send anything.
        QCOMPARE(ifoodAlteraStatusLoja("m-9", false, TK), true);
        QCOMPARE(ifoodStatusSku("m-9", "P01", true, TK), pos);
        QCOMPARE(ifoodPrecoSku("m-9", "P01", Dinheiro::reais(12.5), TK), pos);
        QCOMPARE(ifoodLigaDesliga(true), pos);
        if (!pos) {
            QCOMPARE(m_ifood->pedidos().size(), 0);
            QCOMPARE(Ifood::cliente().token, QString()); // not even a token is asked for
            return;
        }
        QStringList vistos;
        for (const PedidoHttp &p : m_ifood->pedidos())
            vistos << QString::fromLatin1(p.metodo + ' ' + p.caminho + ' ' + p.cabecalhos.value("authorization"));
        QCOMPARE(
            vistos,
            (QStringList{"PUT /v1.0/merchants/m-9/statuses bearer tk-1",
                         "PATCH /v1.0/merchants/m-9/skus/P01 bearer tk-1", "PATCH /v1.0/skus/P01/prices bearer tk-1",
                         "POST /oauth/token ", "PUT /v1.0/merchants/m-9/statuses bearer tk-pos"}));
        QCOMPARE(Ifood::cliente().token, QStringLiteral("tk-pos"));
        QCOMPARE(QJsonDocument::fromJson(m_ifood->pedidos().last().corpo), obj({{"status", "AVAILABLE"}}));
    }

    // The new price starts five minutes on, in local time with the station's own offset.
    void inicioDoPreco_data()
    {
        // The fixed clock is 23:58:30 local; five minutes on is 00:03:30 of the next day in every
        // zone, so only the offset changes, written without a colon, e.g. -0300.
        QTest::addColumn<QByteArray>("tz");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("São Paulo") << QByteArray("America/Sao_Paulo") << "2024-05-03T00:03:30.000-0300";
        QTest::newRow("UTC") << QByteArray("UTC") << "2024-05-03T00:03:30.000+0000";
        QTest::newRow("Índia") << QByteArray("Asia/Kolkata") << "2024-05-03T00:03:30.000+0530";
    }
    void inicioDoPreco()
    {
        QFETCH(QByteArray, tz);
        QFETCH(QString, esperado);
        fusoHorario(tz);
        // Built after TZ is changed, so this local time belongs to the zone under test.
        Relogio::fixar(QDateTime(QDate(2024, 5, 2), QTime(23, 58, 30)));
        QVERIFY(ifoodPrecoSkuPos("m-9", "P01", Dinheiro::reais(39.9), TK));
        const QJsonObject corpo = QJsonDocument::fromJson(unico().corpo).object();
        QCOMPARE(corpo.value("startDate").toString(), esperado);
        QCOMPARE(corpo.value("merchantIds").toArray(), QJsonArray{"m-9"});
        QCOMPARE(corpo.value("externalCode").toString(), QStringLiteral("P01"));
        QCOMPARE(corpo.value("price").toDouble(), 39.9);
        // Exactly four keys: nothing beyond the date, merchants, code and price is sent.
        QCOMPARE(corpo.size(), 4);
    }

    // 250 products: pages 1 to 4 of the first active merchant; a code met twice, or
    // already listed by the caller, is not added again.
    void produtosPaginados()
    {
        // m-0 is inactive, m-1 and m-2 active; only m-1, the first active one, is read. Four reads
        // show the 50-item third page does not end the reading; the empty fourth does. Count: C7
        // from the caller plus C0 to C249 without C7 again gives 1 + 249 = 250; the second C5 is
        // skipped and keeps the name "Produto 5".
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
        QVERIFY(BancoTeste::exec("insert into ifood_lojas (name, corporateName, id, ativa) values "
                                 "('A', 'A', 'm-0', 0), ('B', 'B', 'm-1', 1), ('C', 'C', 'm-2', 1)"));
        configuracoes().ifoodVersaoApi = QStringLiteral("4");
        tokenMerchantValido();
        m_ifood->fixar("GET", "/merchant/v1.0/merchants",
                       FalsoIfood::json(QByteArray("[{\"id\":\"m-0\"},{\"id\":\"m-1\"},{\"id\":\"m-2\"}]")));
        const QString caminho = QStringLiteral("/catalog/v1.0/merchants/m-1/products");
        QJsonDocument p1 = pagina(0, 100);
        QJsonObject o = p1.object();
        QJsonArray e = o.value("elements").toArray();
        // A repeat of C5 on the first page, with another name.
        e.append(QJsonObject{{"externalCode", "C5"}, {"name", "Outro"}, {"id", "id-x"}});
        o.insert("elements", e);
        m_ifood->enfileirar("GET", caminho, FalsoIfood::json(QJsonDocument(o)));
        m_ifood->enfileirar("GET", caminho, FalsoIfood::json(pagina(100, 100)));
        m_ifood->enfileirar("GET", caminho, FalsoIfood::json(pagina(200, 50)));
        m_ifood->enfileirar("GET", caminho, FalsoIfood::json(pagina(250, 0)));

        // Pre-filled lists check that existing entries are kept and their codes not added again.
        QStringList codigos{"C7"}, nomes{"Já listado"}, ids{"id-antigo"};
        ifoodProdutos(codigos, nomes, ids);

        const QList<PedidoHttp> lidas = m_ifood->pedidos("GET", caminho);
        QCOMPARE(lidas.size(), 4);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(lidas[i].consulta, QStringLiteral("limit=100&page=%1").arg(i + 1).toLatin1());
        QVERIFY(!lidas[0].cabecalhos.contains("accept"));
        QCOMPARE(codigos.size(), 250);
        QCOMPARE(nomes.size(), 250);
        QCOMPARE(ids.size(), 250);
        QCOMPARE(nomes.at(codigos.indexOf("C7")), QStringLiteral("Já listado"));
        QCOMPARE(nomes.at(codigos.indexOf("C5")), QStringLiteral("Produto 5"));
        QCOMPARE(ids.at(codigos.indexOf("C249")), QStringLiteral("id-249"));
        QCOMPARE(Ifood::cliente().listaCatalogo, QStringLiteral("m-1,m-2"));
        QVERIFY(m_ifood->pedidosCom("/catalog/v1.0/merchants/m-2").isEmpty());
    }

    // Under the POS API no product is asked for and the lists stay as they were.
    void produtosSobPos()
    {
        // no POS token here either
        alterarSessao([&](Sessao &s) { s.estacao = QStringLiteral("outra"); });
        // Still under API "3" from init, and with a station other than the client's hostname no
        // POS token is obtained, so nothing is sent and the lists keep their one entry.
        QStringList codigos{"X"}, nomes{"x"}, ids{"1"};
        ifoodProdutos(codigos, nomes, ids);
        QCOMPARE(codigos, QStringList{"X"});
        QCOMPARE(m_ifood->pedidos().size(), 0);
    }

    // Status and price go to every merchant of the account; the answer is true only when
    // every one took it.
    void todosOsMerchants_data()
    {
        QTest::addColumn<QString>("sufixo");
        QTest::newRow("status") << "status";
        QTest::newRow("preço") << "price";
    }
    // Trace: m-1 fails with 500, yet m-2 is still sent and the call is false; then m-2 fails with
    // 400, false again; then both accept and it is true, making three PATCHes to m-1 in all. An
    // empty token then sends nothing, and an empty merchant list gives false.
    void todosOsMerchants()
    {
        QFETCH(QString, sufixo);
        auto chamar = [&](const QString &token) {
            return sufixo == QLatin1String("status") ? ifoodStatusProdutos(DOC, token) : ifoodPrecoProdutos(DOC, token);
        };
        const QString m1 = QStringLiteral("/catalog/v1.0/merchants/m-1/products/") + sufixo;
        const QString m2 = QStringLiteral("/catalog/v1.0/merchants/m-2/products/") + sufixo;
        m_ifood->fixar("GET", "/merchant/v1.0/merchants",
                       FalsoIfood::json(QByteArray("[{\"id\":\"m-1\"},{\"id\":\"m-2\"}]")));

        m_ifood->enfileirar("PATCH", m1, FalsoIfood::vazio(500));
        QVERIFY(!chamar(TK));
        QCOMPARE(m_ifood->pedidos("PATCH", m2).size(), 1); // the second is still tried

        m_ifood->enfileirar("PATCH", m2, FalsoIfood::vazio(400));
        QVERIFY(!chamar(TK));

        QVERIFY(chamar(TK));
        QCOMPARE(m_ifood->pedidos("PATCH", m1).size(), 3);
        QCOMPARE(QJsonDocument::fromJson(m_ifood->pedidos("PATCH", m1).last().corpo), DOC);

        m_ifood->limpar();
        QVERIFY(!chamar(QString()));
        QCOMPARE(m_ifood->pedidos().size(), 0);

        m_ifood->fixar("GET", "/merchant/v1.0/merchants", FalsoIfood::json(QByteArray("[]")));
        QVERIFY(!chamar(TK)); // an account without merchants changed nothing
    }

    // The user code is asked for with the client id in the address and in a form body,
    // without authorization.
    void userCode()
    {
        // A client id with a space and "&" checks encoding: decoded pairs from both the query and
        // the form body must give back the same single pair. An HTML 500 then yields a null
        // document.
        m_ifood->enfileirar("POST", "/authentication/v1.0/oauth/userCode",
                            FalsoIfood::json(QByteArray("{\"userCode\":\"ABCD-EFGH\"}")));
        const QJsonDocument d = getUserCode(QStringLiteral("cli ente&1"));
        QCOMPARE(d.object().value("userCode").toString(), QStringLiteral("ABCD-EFGH"));
        const PedidoHttp p = unico();
        QCOMPARE(p.cabecalhos.value("host"), host(true));
        QCOMPARE(p.cabecalhos.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
        QVERIFY(!p.cabecalhos.contains("authorization"));
        const QList<QPair<QString, QString>> esperado{{"clientId", "cli ente&1"}};
        QCOMPARE(PedidoHttp::pares(p.consulta), esperado);
        QCOMPARE(PedidoHttp::pares(p.corpo), esperado);

        m_ifood->enfileirar("POST", "/authentication/v1.0/oauth/userCode", FalsoIfood::html(500));
        QVERIFY(getUserCode(QStringLiteral("x")).isNull());
    }

    // The catalogue windows' token: a grant serves many calls, and the iFood client's token
    // (the merchant one under "4") is never touched.
    void tokenDoCatalogo()
    {
        // Twenty calls cause one token request, so the grant is reused; the client's merchant
        // token stays as it was. With another station the call returns an empty token and still
        // leaves it untouched.
        configuracoes().ifoodVersaoApi = QStringLiteral("4");
        Ifood::cliente().token = QStringLiteral("tk-merchant");
        m_ifood->fixar("POST", "/oauth/token", FalsoIfood::json(QByteArray("{\"access_token\":\"tk-pos\"}")));
        for (int i = 0; i < 20; ++i)
            QCOMPARE(tokenCatalogo(), QStringLiteral("tk-pos"));
        QCOMPARE(m_ifood->pedidos("POST", "/oauth/token").size(), 1);
        QCOMPARE(Ifood::cliente().token, QStringLiteral("tk-merchant"));

        alterarSessao([&](Sessao &s) { s.estacao = QStringLiteral("outra-estacao"); });
        QCOMPARE(tokenCatalogo(), QString());
        QCOMPARE(Ifood::cliente().token, QStringLiteral("tk-merchant"));
    }

    // The hooks other windows call reach these requests.
    void ganchos()
    {
        // After instalarIfood, each of the two hook calls with a token sends one request, the
        // empty-token ones fail, and both function members are set.
        instalarIfood();
        Integracoes &api = Integracoes::instancia();
        QVERIFY(api.ifoodPrecoSku(QStringLiteral("m-9"), QStringLiteral("P01"), Dinheiro::reais(10), TK));
        QVERIFY(api.ifoodStatusSku(QStringLiteral("m-9"), QStringLiteral("P01"), false, TK));
        QCOMPARE(m_ifood->pedidos().size(), 2);
        QVERIFY(!api.ifoodPrecoProdutos(DOC, QString()));
        QVERIFY(!api.ifoodStatusProdutos(DOC, QString()));
        QVERIFY(api.ifoodLigaDesliga && api.ifoodProdutos);
    }
};

QTEST_GUILESS_MAIN(TstCatalogo)
#include "tst_catalogo.moc"
