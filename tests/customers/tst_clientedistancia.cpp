/*
 * Tests that read an address returned by the platform's distance service, price the delivery from
 * its distance, save it with the client, take a km value typed by a manager and open a route URL.
 * Each test starts in init with a fresh database, store, key and session. Responses are queued on
 * FalsaPlataforma and the requests it receives are checked afterwards. Dialog answers are queued
 * on Respostas before the click that asks for them. Every https URL goes to abrirUrl, so routes
 * are only recorded.
 */
#include "apoiocliente.h"
#include "support/falsaplataforma.h"
#include "support/tabelas.h"
#include "customers/enderecomapa.h"
#include "platform/online/instalar.h"
#include "support/sessaoteste.h"

#include <QDesktopServices>
#include <QUrl>

using namespace ApoioCliente;

// Addresses measured by the platform's distance service from what the user types, the km
// typed by a manager, and the route opened in the browser.
class TstClienteDistancia : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    // Queues canned replies per path prefix and records each request in pedidos, which is empty
    // again after reiniciar in init.
    FalsaPlataforma m_plataforma;
    // URLs that QDesktopServices would have opened, in order; cleared in init so each test counts
    // from zero.
    QList<QUrl> m_abertas;

    // Builds an OK reply with one element: %1 gets the distance in meters and %2 the destination
    // text. destino is pasted into the JSON unescaped, so it must not hold quotes or backslashes.
    static RespostaHttp resposta(int metros, const QString &destino)
    {
        return FalsaPlataforma::json(
            QStringLiteral(R"({"status":"OK","destination_addresses":["%2"],)"
                           R"("rows":[{"elements":[{"status":"OK","distance":{"value":%1}}]}]})")
                .arg(metros)
                .arg(destino)
                .toUtf8());
    }

public slots:
    // Must be a slot, because setUrlHandler calls it by name.
    void abrirUrl(const QUrl &url) { m_abertas << url; }

private slots:
    void initTestCase()
    {
        QVERIFY(m_plataforma.iniciar());
        instalarPlataforma();
        // Sends every https URL to abrirUrl instead of a browser. This has to be in place before
        // any map button is clicked.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "abrirUrl");
    }
    // Removes the handler before this object is destroyed.
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
    void init()
    {
        // A new database for each test, so rows saved by one test are not seen by the next.
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        QVERIFY(taxas());
        loja(false);
        chave("CHAVE");
        // Session type 1 may change the km directly. kmPeloGerente switches to type 8 to reach the
        // password path.
        alterarSessao([&](Sessao &s) { s.tipo = 1; });
        // Base of the route URLs checked in rota.
        hostMapas = QStringLiteral("https://www.google.com");
        m_plataforma.reiniciar(3000);
        m_abertas.clear();
    }
    void cleanup() { m_banco.destruir(); }

    // Expected split by comma count. With 5 parts the second part gives the district after " - ",
    // the third gives city and state, and the CEP loses its dash. A CEP shorter than 8 digits is
    // padded with zeros ("12345" becomes "12345000"), and a missing CEP becomes "00000000". With 2
    // or 7 parts nothing is split and the whole text stays in the street.
    void destinos_data()
    {
        QTest::addColumn<QString>("destino");
        QTest::addColumn<QStringList>("campos"); // street, district, city, state, postal code
        QTest::newRow("5 partes") << "Rua X, 10 - Bairro Y, Cidade Z - SP, 99999-999, Brasil"
                                  << QStringList{"Rua X", "Bairro Y", "Cidade Z", "SP", "99999999"};
        QTest::newRow("5 partes sem número") << "Rua X, Bairro Y, Cidade Z, 12345, Brasil"
                                             << QStringList{"Rua X", "Bairro Y", "", "Cidade Z", "12345000"};
        QTest::newRow("4 partes, rua sem traço")
            << "Rua X, Cidade Z - SP, 01000-000, Brasil" << QStringList{"Rua X", "", "Cidade Z", "SP", "01000000"};
        QTest::newRow("4 partes, rua e bairro") << "Rua X - Bairro Y, Cidade Z - SP, 01000-000, Brasil"
                                                << QStringList{"Rua X", "Bairro Y", "Cidade Z", "SP", "01000000"};
        QTest::newRow("3 partes, sem CEP") << "Rua X - Bairro Y, Cidade Z - SP, Brasil"
                                           << QStringList{"Rua X", "Bairro Y", "Cidade Z", "SP", "00000000"};
        QTest::newRow("3 partes, cidade só")
            << "Praça Central, Cidade Z, Brasil" << QStringList{"Praça Central", "", "Cidade Z", "", "00000000"};
        // With 6 parts the first part is the street and the third is the district, while the
        // second part is dropped.
        QTest::newRow("6 partes") << "Condomínio A, Rua X, Bairro Y, SP, 01000-000, Brasil"
                                  << QStringList{"Condomínio A", "Bairro Y", "", "SP", "01000000"};
        QTest::newRow("2 partes") << "-23.55,-46.63" << QStringList{"-23.55,-46.63", "", "", "", ""};
        QTest::newRow("7 partes") << "a, b, c, d, e, f, g" << QStringList{"a, b, c, d, e, f, g", "", "", "", ""};
    }
    void destinos()
    {
        QFETCH(QString, destino);
        QFETCH(QStringList, campos);
        const EnderecoMapa e = lerEnderecoMapa(destino);
        QCOMPARE((QStringList{e.rua, e.bairro, e.cidade, e.estado, e.cep}), campos);
    }

    // Pasted coordinates are measured without blanks; the answer fills the address, a state
    // written out becomes its abbreviation, and the distance prices it.
    void coordenadasDigitadas()
    {
        m_plataforma.enfileirar("/api/merchants/getdistance/",
                                resposta(3200, "Rua X, 10 - Bairro Y, Cidade Z - São Paulo, 99999-999, Brasil"));
        Respostas r;
        r.prompts << " -23.56, -46.65 ";
        auto c = abrir();
        buscarRua(*c, "Augusta");
        w<QPushButton>(*c, "pushButton_coord")->click();
        QCOMPARE(m_plataforma.pedidos().size(), 1);
        // The first segment is the store's coordinates. The typed text " -23.56, -46.65 " arrives
        // as "-23.56%2C-46.65" because the spaces are trimmed and the comma is encoded. The key
        // comes last.
        QCOMPARE(m_plataforma.pedidos().first().caminho,
                 QByteArray("/api/merchants/getdistance/-23.5545%2C-46.6540/-23.56%2C-46.65/CHAVE"));
        QCOMPARE(w<QLineEdit>(*c, "lineEdit_rua")->text(), QStringLiteral("Rua X"));
        QCOMPARE(w<QLineEdit>(*c, "lineEdit_bairro")->text(), QStringLiteral("Bairro Y"));
        QCOMPARE(w<QLabel>(*c, "label_cidade")->text(), QStringLiteral("Cidade Z"));
        // The reply says "São Paulo", and the label shows its abbreviation.
        QCOMPARE(w<QLabel>(*c, "label_estado")->text(), QStringLiteral("SP"));
        QCOMPARE(w<QLabel>(*c, "label_cep")->text(), QStringLiteral("99999999"));
        QCOMPARE(taxa(*c), QStringLiteral("R$ 8.00"));

        // Saved as typed: coordinates, no street picked, the distance kept.
        w<QLineEdit>(*c, "lineEdit_nome")->setText("Carla");
        w<QLineEdit>(*c, "lineEdit_celular")->setText("11987654321");
        w<QLineEdit>(*c, "lineEdit_numero")->setText("10");
        w<QPushButton>(*c, "pushButton_gravar")->click();
        QCOMPARE(r.mensagens(), QStringList());
        // 3200 m from resposta is stored as km 3.2. coord keeps the text that was typed, not the
        // street picked earlier.
        QCOMPARE(linhasSql("select rua, estado, coord, km from endereco e join cliente c on c.id_cliente=e.id_cliente "
                           "where c.nome='CARLA'"),
                 QStringLiteral("Rua X|SP|-23.56,-46.65|3.2"));
    }

    void estadoDesconhecidoFicaVazio()
    {
        m_plataforma.enfileirar("/api/merchants/getdistance/",
                                resposta(12000, "Rua X, 10 - Bairro Y, Cidade Z - Paraná, 80000-000, Brasil"));
        Respostas r;
        r.prompts << QString::fromUtf8("Rua X 10 Curitiba");
        auto c = abrir();
        w<QPushButton>(*c, "pushButton_coord")->click();
        // An address typed keeps its words apart.
        QCOMPARE(m_plataforma.pedidos().first().caminho,
                 QByteArray("/api/merchants/getdistance/-23.5545%2C-46.6540/Rua%20X%2010%20Curitiba/CHAVE"));
        // "Paraná" is not turned into an abbreviation here, so the state label stays empty while
        // the 12000 m still price the fee.
        QCOMPARE(w<QLabel>(*c, "label_estado")->text(), QString());
        QCOMPARE(taxa(*c), QStringLiteral("R$ 18.00"));
    }

    void naoEncontrado()
    {
        m_plataforma.enfileirar("/api/merchants/getdistance/",
                                FalsaPlataforma::json(R"({"status":"REQUEST_DENIED","error_message":"chave"})"));
        Respostas r;
        r.prompts << "Rua Y 5";
        auto c = abrir();
        w<QPushButton>(*c, "pushButton_coord")->click();
        // A status other than OK gives two messages, and the typed text stays in the street field.
        QCOMPARE(
            r.mensagens(),
            (QStringList{"Erro na leitura de Google Maps", QString::fromUtf8("GoogleMaps não encontrou endereço")}));
        QCOMPARE(w<QLineEdit>(*c, "lineEdit_rua")->text(), QStringLiteral("Rua Y 5"));
        QCOMPARE(taxa(*c), QString()); // no fee known: nothing shown
    }

    // A cancelled or empty prompt keeps the address and asks nothing.
    void coordenadasCanceladas()
    {
        Respostas r;
        // A null string acts as a cancel and blanks act as nothing typed. Each of the two clicks
        // below uses one of them, and neither reaches the platform.
        r.prompts << QString() << QStringLiteral("   ");
        auto c = abrir();
        buscarRua(*c, "Augusta");
        escolherRua(*c, 0);
        w<QPushButton>(*c, "pushButton_coord")->click();
        w<QPushButton>(*c, "pushButton_coord")->click();
        QCOMPARE(m_plataforma.pedidos().size(), 0);
        QCOMPARE(w<QLineEdit>(*c, "lineEdit_rua")->text(), QStringLiteral("Rua Augusta"));
        QCOMPARE(w<QLabel>(*c, "label_cep")->text(), QStringLiteral("01305000"));
        QCOMPARE(taxa(*c), QStringLiteral("R$ 8.00"));
    }

    void rota()
    {
        m_plataforma.enfileirar("/api/merchants/getdistance/",
                                resposta(1000, "Rua X, Cidade Z - SP, 01000-000, Brasil"));
        Respostas r;
        auto c = abrir();
        buscarRua(*c, "Augusta");
        escolherRua(*c, 0);
        // The slash in "12/B" is encoded as %2F in the first route.
        w<QLineEdit>(*c, "lineEdit_numero")->setText("12/B");
        w<QPushButton>(*c, "pushButton_mapa")->click();
        r.prompts << "-23.56, -46.65";
        w<QPushButton>(*c, "pushButton_coord")->click();
        w<QPushButton>(*c, "pushButton_mapa")->click();
        // With the store's coordinates cleared, the origin of the third route becomes the store's
        // address. The new client's empty fields leave only the spaces that join them.
        BancoTeste::exec("update loja set coord=''");
        auto d = abrir();
        w<QPushButton>(*d, "pushButton_mapa")->click();
        QCOMPARE(m_abertas.size(), 3);
        QCOMPARE(m_abertas.at(0).toString(QUrl::FullyEncoded),
                 QStringLiteral("https://www.google.com/maps/dir/-23.5545%2C-46.6540/"
                                "Rua%20Augusta%2012%2FB%20Consola%C3%A7%C3%A3o%20S%C3%A3o%20Paulo%20SP%2001305000"));
        QCOMPARE(m_abertas.at(1).toString(QUrl::FullyEncoded),
                 QStringLiteral("https://www.google.com/maps/dir/-23.5545%2C-46.6540/-23.56%2C-46.65"));
        QCOMPARE(m_abertas.at(2).toString(QUrl::FullyEncoded),
                 QStringLiteral("https://www.google.com/maps/dir/Rua%20Augusta%201200%20Centro%20S%C3%A3o%20Paulo%20SP/"
                                "%20%20%20%20%20")); // an empty address carries no placeholder
    }

    void kmPeloGerente()
    {
        Respostas r;
        auto c = abrir();
        buscarRua(*c, "Augusta");
        escolherRua(*c, 0);
        // Taken one per click: 7 sets the km, and the empty answer and 0 that follow leave it as
        // it is.
        r.teclado << "7" << QString() << "0";
        w<QPushButton>(*c, "pushButton_km")->click();
        QCOMPARE(taxa(*c), QStringLiteral("R$ 12.00"));
        QCOMPARE(w<QPushButton>(*c, "pushButton_km")->text(), QStringLiteral("7 Km"));
        // Closed with nothing or 0 typed: nothing changes.
        w<QPushButton>(*c, "pushButton_km")->click();
        w<QPushButton>(*c, "pushButton_km")->click();
        QCOMPARE(taxa(*c), QStringLiteral("R$ 12.00"));
        alterarSessao([&](Sessao &s) { s.tipo = 8; });
        r.limpar();
        w<QPushButton>(*c, "pushButton_km")->click();
        // With session type 8 the km button asks for a password instead of the keypad, and the fee
        // stays the same.
        QCOMPARE(r.janelas(), QStringList{"PassWord"});
        QCOMPARE(taxa(*c), QStringLiteral("R$ 12.00"));
    }
};

// Creates the application that QTest needs for widgets and runs each private slot, with init and
// cleanup around each test.
QTEST_MAIN(TstClienteDistancia)
#include "tst_clientedistancia.moc"
