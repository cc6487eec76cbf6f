/*
 * Pins down, through table-driven Qt tests, how the program reads a distance reply, builds an
 * order's map destination and takes a store's origin and key. It also pins the requests that reach
 * a fake platform. Each `_data` slot builds named rows whose columns the slot of the same name
 * reads back with QFETCH, so one check runs once per row. The reader tests compare km, refusal
 * message and destination together for every reply. The platform test depends on order: the client
 * hooks are cleared first so calls fail offline, then `instalarPlataforma()` sets them before any
 * request is expected to arrive.
 */
#include "support/bancoteste.h"
#include "support/falsaplataforma.h"
#include "data/qu_loja.h"
#include "delivery/distancia.h"
#include "core/integracoes.h"
#include "platform/online/instalar.h"

#include <QJsonObject>
#include <QSqlQueryModel>
#include <QStandardItemModel>
#include <QtTest>

// What the system reads from a distance reply, the destination of an order's map link,
// and the platform requests as they leave the program.
class TstDistancia : public QObject
{
    Q_OBJECT

    static QJsonDocument json(const char *texto) { return QJsonDocument::fromJson(QByteArray(texto)); }

private slots:
    void leituras_data()
    {
        // Raw reply bytes, expected km (-1 whenever no distance can be read), expected refusal
        // text (empty when none) and expected destination ("NOK" when none).
        QTest::addColumn<QByteArray>("resposta");
        QTest::addColumn<double>("km");
        QTest::addColumn<QString>("erro");
        QTest::addColumn<QString>("destino");
        // The element's 3400 metres are expected as 3.4 km, so the value is divided by 1000; the
        // destination is the reply's address text.
        QTest::newRow("um elemento") << QByteArray(R"({"status":"OK","destination_addresses":["Rua A, 10"],
            "rows":[{"elements":[{"status":"OK","distance":{"value":3400,"text":"3.4 km"}}]}]})")
                                     << 3.4 << ""
                                     << "Rua A, 10";
        // clang-format off
        QTest::newRow("não encontrado") << QByteArray(R"({"rows":[{"elements":[{"status":"NOT_FOUND"}]}]})")
                                        << -1.0 << "" << "NOK";
        // Two OK elements of 1000 and 2500 metres give 2.5 km and address "B", not a sum of 3.5:
        // the last element and last address win.
        QTest::newRow("vale o último") << QByteArray(R"({"destination_addresses":["A","B"],"rows":[{"elements":[
            {"status":"OK","distance":{"value":1000}},{"status":"OK","distance":{"value":2500}}]}]})")
                                       << 2.5 << "" << "B";
        // A trailing NOT_FOUND does not wipe the earlier result: 1200 metres still reads as 1.2
        // km.
        QTest::newRow("não encontrado no fim é pulado") << QByteArray(R"({"rows":[{"elements":[
            {"status":"OK","distance":{"value":1200}},{"status":"NOT_FOUND"}]}]})") << 1.2 << "" << "NOK";
        // ZERO_RESULTS must give -1, so a missing route is never taken for a distance of zero.
        QTest::newRow("sem rota não é zero km") << QByteArray(R"({"rows":[{"elements":[{"status":"ZERO_RESULTS"}]}]})")
                                                << -1.0 << "" << "NOK";
        // An empty string value gives -1, while the text "850" in the next row converts to 0.85
        // km, so string values are read as numbers.
        QTest::newRow("distância sem número") << QByteArray(R"({"rows":[{"elements":[
            {"status":"OK","distance":{"value":"","text":"?"}}]}]})") << -1.0 << "" << "NOK";
        QTest::newRow("metros em texto") << QByteArray(R"({"rows":[{"elements":[{"status":"OK","distance":{"value":"850"}}]}]})")
                                         << 0.85 << "" << "NOK";
        // Empty or missing arrays, and further down an empty byte array, all fall back to -1 with
        // no error and no destination.
        QTest::newRow("rows vazio") << QByteArray(R"({"status":"OK","rows":[],"destination_addresses":[]})")
                                    << -1.0 << "" << "NOK";
        QTest::newRow("sem rows") << QByteArray(R"({"status":"OK"})") << -1.0 << "" << "NOK";
        QTest::newRow("elements vazio") << QByteArray(R"({"rows":[{"elements":[]}]})") << -1.0 << "" << "NOK";
        QTest::newRow("documento vazio") << QByteArray() << -1.0 << "" << "NOK";
        // Only an exact REQUEST_DENIED status yields the error_message text; without that member
        // the error is empty, and a lowercase status yields nothing at all.
        QTest::newRow("recusado") << QByteArray(R"({"status":"REQUEST_DENIED","error_message":"Chave inválida","rows":[]})")
                                  << -1.0 << "Chave inválida" << "NOK";
        QTest::newRow("recusado sem texto") << QByteArray(R"({"status":"REQUEST_DENIED"})") << -1.0 << "" << "NOK";
        QTest::newRow("recusa em minúsculas não vale") << QByteArray(R"({"status":"request_denied","error_message":"x"})")
                                                       << -1.0 << "" << "NOK";
        // A top-level array instead of an object is read like an empty reply.
        QTest::newRow("lista em vez de objeto") << QByteArray(R"([{"rows":[]}])") << -1.0 << "" << "NOK";
        // clang-format on
    }
    void leituras()
    {
        QFETCH(QByteArray, resposta);
        QFETCH(double, km);
        QFETCH(QString, erro);
        QFETCH(QString, destino);
        // Empty bytes give a null document here, so every reader must cope with a document that
        // holds no object.
        const QJsonDocument d = QJsonDocument::fromJson(resposta);
        // Km is checked within an absolute 1e-9, so values made by division such as 0.85 need not
        // match bit for bit.
        QVERIFY(qAbs(lerDistanciaGoogle(d) - km) < 1e-9);
        QCOMPARE(lerErroGoogle(d), erro);
        QCOMPARE(lerDestinoGoogle(d), destino);
    }

    void enderecoDoMapa_data()
    {
        // The order's JSON text, the delivery row's coordinate (column 15) and postal code (column
        // 14), and the destination the map link should use.
        QTest::addColumn<QString>("dados");
        QTest::addColumn<QString>("coord");
        QTest::addColumn<QString>("cep");
        QTest::addColumn<QString>("destino");
        // clang-format off
        QTest::newRow("coordenadas do pedido online") << R"({"coord":"-23.55, -46.65","rua":"Rua A"})" << "1,2" << "01305000"
                                                      << "-23.55,-46.65";
        // A coordinate of "0" falls back to the address: street trimmed, the JSON number 10
        // written as text, then street, number, district, city and postal code joined by single
        // spaces.
        QTest::newRow("coordenada zero: o endereço") << R"({"coord":"0","rua":" Rua A ","numero":10,"bairro":"Centro","cidade":"São Paulo","cep":"01305000"})"
                                                     << "" << "" << "Rua A 10 Centro São Paulo 01305000";
        QTest::newRow("sem coordenada") << R"({"rua":"Rua A","numero":"5","bairro":"B","cidade":"C","cep":"1"})" << "" << ""
                                        << "Rua A 5 B C 1";
        // The five address parts are always joined, even empty: "R" plus four separators.
        QTest::newRow("coordenada em branco") << R"({"coord":"  ","rua":"R"})" << "" << "" << "R    ";
        QTest::newRow("objeto sem membros") << "{}" << "" << "" << "    ";
        // Text that is not JSON is read like an object with no members.
        QTest::newRow("texto que não é JSON") << "não é json" << "" << "" << "    ";
        // With no order data, the row's coordinates are used with spaces around each part trimmed;
        // when they are blank, the trimmed postal code is used instead.
        QTest::newRow("pedido do balcão: coordenadas") << "" << " -23.5 , -46.6 " << "01305000" << "-23.5,-46.6";
        QTest::newRow("pedido do balcão: CEP") << "" << " " << " 01305000 " << "01305000";
        // clang-format on
    }
    void enderecoDoMapa()
    {
        QFETCH(QString, dados);
        QFETCH(QString, coord);
        QFETCH(QString, cep);
        QFETCH(QString, destino);
        // One row of 17 columns, so columns 14 and 15 exist for the postal code and coordinate.
        QStandardItemModel entrega(1, 17);
        entrega.setData(entrega.index(0, 14), cep);
        entrega.setData(entrega.index(0, 15), coord);
        QCOMPARE(montaEnderecoMapa(dados, &entrega), destino);
    }

    void origemEChaveDaLoja()
    {
        BancoTeste banco;
        QVERIFY(banco.criar(BancoTeste::Esquema::Final, true));
        // The map key is read from the facebook column; the trailing space in bairro shows up in
        // the origin text.
        QVERIFY(BancoTeste::exec("update loja set facebook='CHAVE-1', bairro='Consolação '"));
        QSqlQueryModel loja;
        QVERIFY(QueryUtility::Loja::LerRestaurante(&loja));
        // Each column as stored, not trimmed.
        QCOMPARE(origemDistancia(&loja), QString::fromUtf8("Rua Augusta 1200 Consolação  São Paulo SP"));
        QCOMPARE(chaveMapa(&loja), QStringLiteral("CHAVE-1"));
        // An empty model still gives the five empty parts joined by four spaces, and a null key.
        QSqlQueryModel vazio;
        QCOMPARE(origemDistancia(&vazio), QStringLiteral("    "));
        QCOMPARE(chaveMapa(&vazio), QString());
    }

    // The delivery window's calls reach the platform through its client's hooks; without
    // the client they answer as an unreachable service does.
    void pedidosAPlataforma()
    {
        FalsaPlataforma p;
        QVERIFY(p.iniciar());
        p.reiniciar(1500);
        // Clearing all three hooks makes each call fail before anything is sent, which the zero
        // request count confirms.
        Integracoes &api = Integracoes::instancia();
        api.apiTaxaBairro = nullptr;
        api.apiStatusBairro = nullptr;
        api.apiDistancia = nullptr;
        QVERIFY(!enviaTaxaBairro(7, "Centro", Dinheiro::reais(5)));
        QVERIFY(!enviaStatusBairro(7, "Centro", "ON"));
        QVERIFY(pedeDistancia("K", "a", "b").isNull());
        QCOMPARE(p.pedidos().size(), 0);

        // Installing the hooks routes the calls to the fake platform; the fee goes in the body as
        // a string with two decimals, "5.00".
        instalarPlataforma();
        QVERIFY(enviaTaxaBairro(7, QString::fromUtf8("Consolação"), Dinheiro::reais(5)));
        const QJsonObject corpo = QJsonDocument::fromJson(p.pedidos("/api/apps/updatetaxa").value(0).corpo).object();
        QCOMPARE(corpo.value("valor").toString(), QStringLiteral("5.00"));
        QCOMPARE(corpo.value("bairro").toString(), QString::fromUtf8("Consolação"));
        // The queued `{"status":false}` answers only the next status call, which returns false;
        // the call after it gets the default reply and succeeds.
        p.enfileirar("/api/apps/statusbairro", FalsaPlataforma::json(R"({"status":false})"));
        QVERIFY(!enviaStatusBairro(7, "Centro", "OFF"));
        QVERIFY(enviaStatusBairro(7, "Centro", "ON"));

        // Origin, destination and key travel as percent-encoded path segments: "/" becomes %2F,
        // spaces %20, "Á" its UTF-8 bytes %C3%81, and the apostrophe is sent as a space; the key
        // "AbC-12_x" stays as it is.
        p.enfileirar("/api/merchants/getdistance/",
                     FalsaPlataforma::json(R"({"rows":[{"elements":[{"status":"OK","distance":{"value":2100}}]}]})"));
        const QJsonDocument d = pedeDistancia("AbC-12_x", "Rua Augusta 1200/B", QString::fromUtf8("Rua D'Ávila 10"));
        QCOMPARE(lerDistanciaGoogle(d), 2.1);
        QCOMPARE(p.pedidos().last().caminho,
                 QByteArray("/api/merchants/getdistance/Rua%20Augusta%201200%2FB/Rua%20D%20%C3%81vila%2010/AbC-12_x"));
    }
};

// Runs under a QCoreApplication, since no widget is created in these tests.
QTEST_GUILESS_MAIN(TstDistancia)
#include "tst_distancia.moc"
