// The iFood settings window (settings row, tags, store state, alarm), the merchant
// authorisation (user code, portal link, token exchange) and the stores window, against a
// real database and the loopback iFood.
#include "core/globais.h"
#include "core/papel.h"
#include "core/configuracoes.h"
#include "ifood/cliente.h"
#include "core/relogio.h"
#include "core/sessao.h"
#include "data/qu_config.h"
#include "ifood/catalogo.h"
#include "ifood/janelas/ifood.h"
#include "ifood/janelas/ifood_lojas.h"
#include "ifood/tokens.h"
#include "support/bancoteste.h"
#include "support/falsoifood.h"
#include "support/widgets.h"
#include "support/respondedialogos.h"
#include "support/sessaoteste.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQueryModel>
#include <QTableView>
#include <QtTest>

namespace {

// A fixed instant for the clock during the token exchange, so the stored expiries can be compared
// with exact values.
const QDateTime AGORA(QDate(2024, 5, 10), QTime(12, 0, 0));
// Datetimes are compared as text in this format, so only the parts down to the second have to
// match.
const QString F = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Receives what would go to the browser.
class Navegador : public QObject
{
    Q_OBJECT
public:
    // URLs in the order they were opened; init clears the list before each test.
    QList<QUrl> abertos;
public slots:
    // initTestCase registers this slot by name with QDesktopServices::setUrlHandler for https, so
    // QDesktopServices::openUrl calls it instead of starting a browser. The test can then check
    // which portal link the window opened, and how many times.
    void abrir(const QUrl &url) { abertos << url; }
};

// Flattens every row of ifood into one list, 13 entries per row, in the order of the select. An
// empty table gives an empty list and two rows give 26 entries, so a size of 13 proves there is
// exactly one row. Used indexes: 2 username, 5 hostname, 6 ativo, 7 round_mode, 9 authCode.
QStringList linhaIfood()
{
    // The query runs as it is built, on the default connection that the test database provides.
    QSqlQuery q("select client_id, client_secret, username, password, merchant_id, hostname, ativo, round_mode, "
                "taxa, authCode, authCodeVerifier, token, rftoken from ifood");
    QStringList r;
    while (q.next())
        for (int i = 0; i < 13; ++i)
            r << q.value(i).toString();
    return r;
}

} // namespace

// Each test gets a fresh database and a reset session and client from init, and cleanup destroys
// the database again. Dialogs are answered and recorded by RespondeDialogos. HTTP goes to the
// loopback server m_ifood, which keeps the requests it receives.
class TstConfigIfood : public QObject
{
    Q_OBJECT
    CertificadoTeste m_cert;
    // Created once in initTestCase with the test certificate and parented to the test object, so
    // it lives for the whole run.
    FalsoIfood *m_ifood = nullptr;
    BancoTeste m_banco;
    Navegador m_navegador;

    // Writes a config tag through the program's own writer, the same path the window uses.
    static void tag(int t, const QString &v) { QVERIFY(QueryUtility::Config::GravarConfig(t, v)); }
    // Reads the tag straight from the config table, so a test can compare what was stored with the
    // value held in configuracoes().
    static QString lerTag(int t)
    {
        return BancoTeste::valor(QStringLiteral("select valor from config where tag=%1").arg(t)).toString();
    }

    // Inserts one row with every column filled and the given station as hostname. ativo and
    // round_mode are both 1, and taxa is 12. The authCode and verifier differ from the ones init
    // puts in Ifood::cliente(), so a test can tell which source the window shows.
    static void linhaCompleta(const QString &estacao)
    {
        QSqlQuery q;
        q.prepare("insert into ifood (client_id, client_secret, username, password, merchant_id, hostname, ativo, "
                  "round_mode, taxa, authCode, authCodeVerifier, token, rftoken) values ('cli', 'seg', 'usu', 'sen', "
                  "'m-9', :h, 1, 1, 12, 'cod-da-linha', 'ver-da-linha', 'tk', 'rf')");
        q.bindValue(":h", estacao);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }

    // Fills the five text fields that a save needs. The client id has spaces around it, and
    // tabelaVazia expects them to be trimmed before it is stored.
    static void preencher(iFood &w)
    {
        filho<QLineEdit>(w, "lineEdit_clientid")->setText(" cli-novo ");
        filho<QLineEdit>(w, "lineEdit_clientsecret")->setText("segredo");
        filho<QLineEdit>(w, "lineEdit_username")->setText("usuario");
        filho<QLineEdit>(w, "lineEdit_password")->setText("senha");
        filho<QLineEdit>(w, "lineEdit_merchantid")->setText("m-1");
    }

    // Each string is one values tuple in the column order (name, corporateName, id, ativa),
    // appended to a single insert.
    static void lojas(const QStringList &linhas)
    {
        for (const QString &l : linhas)
            QVERIFY(BancoTeste::exec("insert into ifood_lojas (name, corporateName, id, ativa) values " + l));
    }

    // Turns each row of the table's model into its first four columns joined by "|". The hidden
    // fifth column is not read.
    static QStringList listaDaJanela(ifood_lojas &w)
    {
        QAbstractItemModel *m = filho<QTableView>(w, "tableView")->model();
        QStringList r;
        for (int i = 0; i < m->rowCount(); ++i)
            r << QStringLiteral("%1|%2|%3|%4")
                     .arg(m->index(i, 0).data().toString(), m->index(i, 1).data().toString(),
                          m->index(i, 2).data().toString(), m->index(i, 3).data().toString());
        return r;
    }

private slots:
    // Runs once before all tests; if the loopback server can't start, the test fails with its
    // error text.
    void initTestCase()
    {
        QString erro;
        m_ifood = FalsoIfood::criar(m_cert, this, &erro);
        QVERIFY2(m_ifood, qPrintable(erro));
        // Every https URL the window opens is sent to m_navegador.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_navegador, "abrir");
    }

    void init()
    {
        // A new database with the Final schema for each test, so no row or tag carries over from
        // one test to the next.
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
        m_ifood->limpar();
        m_ifood->esquecerRespostas();
        m_navegador.abertos.clear();
        // caixa-1 is the station the windows show as this one and expect as hostname.
        alterarSessao([&](Sessao &s) { s.estacao = QStringLiteral("caixa-1"); });
        // the iFood settings are a manager's
        alterarSessao([&](Sessao &s) { s.tipo = static_cast<int>(Papel::Gerente); });
        // The client starts out as active on this same station.
        Ifood::cliente().hostname = sessao().estacao;
        Ifood::cliente().ativo = true;
        // API version "3" and store status "AVAILABLE" are the starting values; tags read when a
        // window opens can overwrite them.
        configuracoes().ifoodVersaoApi = QStringLiteral("3");
        configuracoes().ifoodStatusLoja = QStringLiteral("AVAILABLE");
        Ifood::cliente().clientId.clear();
        Ifood::cliente().username.clear();
        // m-9 is the merchant in the status path the store-state test checks,
        // /v1.0/merchants/m-9/statuses.
        Ifood::cliente().merchantId = QStringLiteral("m-9");
        // These are the code and verifier the window shows and the token exchange sends, rather
        // than what a row holds or what the user types.
        Ifood::cliente().authCode = QStringLiteral("cod-salvo");
        Ifood::cliente().authCodeVerifier = QStringLiteral("ver-salvo");
        Ifood::cliente().token.clear();
        Ifood::cliente().tokenInfo = 0;
        // Alarm off and integration state zero, so the alarm test starts from "Alarme OFF".
        alarmeLigado = false;
        estadoIntegracao = 0;
        Ifood::releMerchants();
    }

    void cleanup()
    {
        // Frees the clock that trocaPorToken fixes, so later tests see the real time.
        Relogio::liberar();
        m_banco.destruir();
    }

    // An empty table: nothing filled, only this station offered; "Salvar" inserts a row
    // with blank tokens and a second "Salvar" changes that row.
    void tabelaVazia()
    {
        // Built before the window, so it answers and records every dialog the window raises.
        RespondeDialogos respostas;
        iFood w;
        QCOMPARE(w.windowTitle(), QString::fromUtf8("Configuração iFood"));
        QCOMPARE(filho<QLabel>(w, "label_hostname")->text(), QStringLiteral("caixa-1"));
        QCOMPARE(filho<QLineEdit>(w, "lineEdit_clientid")->text(), QString());
        QCOMPARE(filho<QLabel>(w, "label_status")->text(), QString());
        // With no row there is no other station, so the combo holds only this one.
        QCOMPARE(filho<QComboBox>(w, "comboBox_hostname")->count(), 1);
        QVERIFY(!filho<QRadioButton>(w, "radioButton_10")->isChecked());
        QVERIFY(!filho<QRadioButton>(w, "radioButton_50")->isChecked());
        QCOMPARE(filho<QLineEdit>(w, "lineEdit_clientsecret")->echoMode(), QLineEdit::Password);
        QCOMPARE(filho<QLineEdit>(w, "lineEdit_password")->echoMode(), QLineEdit::Password);

        // The first save has every field empty: one warning appears and nothing is inserted.
        filho<QPushButton>(w, "pushButton_salvar")->click();
        QCOMPARE(respostas.textos(), QStringList{QString::fromUtf8("Favor completar formulário!")});
        QCOMPARE(linhaIfood(), QStringList());

        preencher(w);
        filho<QLineEdit>(w, "lineEdit_conveniencia")->setText("15");
        filho<QPushButton>(w, "pushButton_salvar")->click();
        // The trimmed client id is stored, with this station as hostname. ativo and round_mode are
        // 0 because nothing is checked, and taxa is 15. The code and verifier are empty, and token
        // and rftoken are a single space each.
        QCOMPARE(linhaIfood(),
                 (QStringList{"cli-novo", "segredo", "usuario", "senha", "m-1", "caixa-1", "0", "0", "15", "", "", " ",
                              " "}));
        QCOMPARE(Ifood::cliente().clientId, QStringLiteral("cli-novo"));
        QCOMPARE(Ifood::cliente().taxa, 15);
        QVERIFY(!Ifood::cliente().ativo);

        filho<QCheckBox>(w, "checkBox_ativo")->setChecked(true);
        filho<QRadioButton>(w, "radioButton_50")->click();
        filho<QPushButton>(w, "pushButton_salvar")->click();
        const QStringList l = linhaIfood();
        // Still 13 entries, so the second save updated the row instead of inserting another one.
        QCOMPARE(l.size(), 13); // still one row
        QCOMPARE(l.at(6), QStringLiteral("1"));
        QCOMPARE(l.at(7), QStringLiteral("1"));
        // Only the first warning was shown, so saves that succeed raise no dialog.
        QCOMPARE(respostas.quantidade(), 1);
    }

    // The row is read by position; the code and verifier shown are the program's.
    void abreComLinha()
    {
        linhaCompleta(QStringLiteral("caixa-1"));
        iFood w;
        // The text fields come from the row that linhaCompleta wrote.
        QCOMPARE(filho<QLineEdit>(w, "lineEdit_clientid")->text(), QStringLiteral("cli"));
        QCOMPARE(filho<QLineEdit>(w, "lineEdit_merchantid")->text(), QStringLiteral("m-9"));
        QCOMPARE(filho<QLineEdit>(w, "lineEdit_conveniencia")->text(), QStringLiteral("12"));
        QVERIFY(filho<QCheckBox>(w, "checkBox_ativo")->isChecked());
        // round_mode 1 in the row shows as radioButton_50 checked.
        QVERIFY(filho<QRadioButton>(w, "radioButton_50")->isChecked());
        // The code shown is cod-salvo from the client, not cod-da-linha from the row.
        QCOMPARE(filho<QLineEdit>(w, "lineEdit_authCode")->text(), QStringLiteral("cod-salvo"));
        QCOMPARE(filho<QLineEdit>(w, "lineEdit_authCodeVerifier")->text(), QStringLiteral("ver-salvo"));
        QCOMPARE(filho<QComboBox>(w, "comboBox_hostname")->count(), 1);
        QCOMPARE(filho<QLabel>(w, "label_status")->text(), QStringLiteral("AVAILABLE"));

        // Saving without touching the rounding keeps it.
        RespondeDialogos respostas;
        filho<QPushButton>(w, "pushButton_salvar")->click();
        QCOMPARE(respostas.quantidade(), 0);
        QCOMPARE(linhaIfood().at(7), QStringLiteral("1"));
        // A save writes the client's code into the row, replacing cod-da-linha.
        QCOMPARE(linhaIfood().at(9), QStringLiteral("cod-salvo"));
    }

    // Another station runs the integration: asked before it changes; "Não" keeps all.
    void trocaDeEstacao()
    {
        linhaCompleta(QStringLiteral("caixa-2"));
        iFood w;
        auto *combo = filho<QComboBox>(w, "comboBox_hostname");
        // The row's station and this one are offered; the row's station is current, and index 1 is
        // caixa-1.
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->currentText(), QStringLiteral("caixa-2"));
        combo->setCurrentIndex(1);
        filho<QLineEdit>(w, "lineEdit_username")->setText("outro");
        const QStringList antes = linhaIfood();

        RespondeDialogos respostas;
        // The answer is queued before the click, so the question is answered as it appears.
        respostas.responder(QString::fromUtf8("Não"));
        filho<QPushButton>(w, "pushButton_salvar")->click();
        QCOMPARE(respostas.textos(), QStringList{"Quer trocar [caixa-2] por [caixa-1]"});
        // After "Não" both the row and the client's username are as they were before the click.
        QCOMPARE(linhaIfood(), antes);
        QCOMPARE(Ifood::cliente().username, QString());

        // Same save answered "Sim": the row moves to caixa-1 and takes the new username.
        respostas.responder(QStringLiteral("Sim"));
        filho<QPushButton>(w, "pushButton_salvar")->click();
        QCOMPARE(linhaIfood().at(5), QStringLiteral("caixa-1"));
        QCOMPARE(linhaIfood().at(2), QStringLiteral("outro"));
        QCOMPARE(Ifood::cliente().hostname, QStringLiteral("caixa-1"));
    }

    // A write the database refuses is told to the user.
    void gravacaoRecusada()
    {
        linhaCompleta(QStringLiteral("caixa-1"));
        iFood w;
        // 60 characters, past the column's length, so the database refuses the update rather than
        // keeping a shortened value.
        filho<QLineEdit>(w, "lineEdit_username")->setText(QString(60, QLatin1Char('u'))); // varchar(50)
        RespondeDialogos respostas;
        filho<QPushButton>(w, "pushButton_salvar")->click();
        QCOMPARE(respostas.textos(), QStringList{QString::fromUtf8("Erro na gravação de dados!")});
        // The refused save leaves the row's username as "usu".
        QCOMPARE(linhaIfood().at(2), QStringLiteral("usu"));
    }

    // "2021" and "Checar Itens" are stored at each click; opening copies tag 67.
    void tags_data()
    {
        // Rows: tag 67 "4" checks the 2021 box, while "3", absent or "v4" do not. Tag 69 "1" or
        // "SIM" checks the items box, while "0" or absent do not. A null value means the tag is
        // never written.
        QTest::addColumn<QString>("v67");
        QTest::addColumn<QString>("v69");
        QTest::addColumn<bool>("marcado2021");
        QTest::addColumn<bool>("marcadoItens");
        // clang-format off
        QTest::newRow("4 e 1") << "4" << "1" << true << true;
        QTest::newRow("3 e 0") << "3" << "0" << false << false;
        QTest::newRow("vazias") << QString() << QString() << false << false;
        QTest::newRow("texto e SIM") << "v4" << "SIM" << false << true;
        // clang-format on
    }
    void tags()
    {
        QFETCH(QString, v67);
        QFETCH(QString, v69);
        QFETCH(bool, marcado2021);
        QFETCH(bool, marcadoItens);
        if (!v67.isNull())
            tag(67, v67);
        if (!v69.isNull())
            tag(69, v69);
        iFood w;
        // Opening the window copies tag 67 into configuracoes(), replacing the "3" set by init. It
        // becomes null when the tag is absent.
        QCOMPARE(configuracoes().ifoodVersaoApi, v67.isNull() ? QString() : v67);
        auto *v2021 = filho<QCheckBox>(w, "checkBox_v2021");
        auto *itens = filho<QCheckBox>(w, "checkBox_chkitem");
        QCOMPARE(v2021->isChecked(), marcado2021);
        QCOMPARE(itens->isChecked(), marcadoItens);
        // Each click flips its box and stores the result at once. Unchecking 2021 stores "3" and
        // checking it stores "4"; unchecking items stores "0" and checking it stores "1".
        v2021->click();
        itens->click();
        QCOMPARE(configuracoes().ifoodVersaoApi, marcado2021 ? QStringLiteral("3") : QStringLiteral("4"));
        QCOMPARE(lerTag(67), configuracoes().ifoodVersaoApi);
        QCOMPARE(lerTag(69), marcadoItens ? QStringLiteral("0") : QStringLiteral("1"));
    }

    // The store's state: under "4" nothing goes to iFood; under "3" the POS status.
    void statusDaLoja()
    {
        // Under "4", which the window reads on opening, turning the store off sends nothing to
        // iFood.
        tag(67, QStringLiteral("4"));
        iFood w;
        RespondeDialogos respostas;
        filho<QPushButton>(w, "pushButton_desliga")->click();
        QCOMPARE(m_ifood->pedidos().size(), 0);
        // Tag 12, the setting in memory and the label all take the new state, and one information
        // dialog explains the delay.
        QCOMPARE(lerTag(12), QStringLiteral("UNAVAILABLE"));
        QCOMPARE(configuracoes().ifoodStatusLoja, QStringLiteral("UNAVAILABLE"));
        QCOMPARE(filho<QLabel>(w, "label_status")->text(), QStringLiteral("UNAVAILABLE"));
        QCOMPARE(respostas.titulos(), QStringList{"Status iFood"});
        QCOMPARE(respostas.textos(),
                 QStringList{QString::fromUtf8("Em alguns minutos seu STATUS será atualizado pelo iFood")});

        // The 2021 box was checked under "4", so this click unchecks it and stores "3".
        filho<QCheckBox>(w, "checkBox_v2021")->click(); // now "3"
        // The POS token reply; the status request that follows must carry its access_token as a
        // bearer header.
        m_ifood->fixar("POST", "/oauth/token", FalsoIfood::json(QByteArray("{\"access_token\":\"tk-pos\"}")));
        filho<QPushButton>(w, "pushButton_liga")->click();
        // Exactly one PUT, carrying {"status":"AVAILABLE"} for merchant m-9.
        const QList<PedidoHttp> status = m_ifood->pedidos("PUT", "/v1.0/merchants/m-9/statuses");
        QCOMPARE(status.size(), 1);
        QCOMPARE(status[0].cabecalhos.value("authorization"), QByteArray("bearer tk-pos"));
        QCOMPARE(QJsonDocument::fromJson(status[0].corpo), QJsonDocument(QJsonObject{{"status", "AVAILABLE"}}));
        QCOMPARE(lerTag(12), QStringLiteral("AVAILABLE"));

        // Refused by iFood: the local state changes all the same.
        m_ifood->enfileirar("PUT", "/v1.0/merchants/m-9/statuses", FalsoIfood::vazio(500));
        filho<QPushButton>(w, "pushButton_desliga")->click();
        QCOMPARE(lerTag(12), QStringLiteral("UNAVAILABLE"));
    }

    void alarme()
    {
        // init left alarmeLigado false, so the label starts OFF. Play and stop set both the global
        // flag and the label.
        iFood w;
        auto *rotulo = filho<QLabel>(w, "label_statusalarme");
        QCOMPARE(rotulo->text(), QStringLiteral("Alarme OFF"));
        filho<QPushButton>(w, "pushButton_play")->click();
        QVERIFY(alarmeLigado);
        QCOMPARE(rotulo->text(), QStringLiteral("Alarme ON"));
        filho<QPushButton>(w, "pushButton_stop")->click();
        QVERIFY(!alarmeLigado);
        QCOMPARE(rotulo->text(), QStringLiteral("Alarme OFF"));
    }

    // The two windows this one opens.
    void abreCardapioELojas()
    {
        // the catalogue then asks iFood nothing
        alterarSessao([&](Sessao &s) { s.estacao = QStringLiteral("outra"); });
        iFood w;
        RespondeDialogos respostas;
        filho<QPushButton>(w, "pushButton_ifoodCardapio")->click();
        filho<QPushButton>(w, "pushButton_lerlojas")->click();
        QStringList classes;
        // Each dialog is recorded by class in the order it opened: the catalogue first, then the
        // stores.
        for (const DialogoVisto &d : respostas.vistos())
            classes << d.classe;
        QCOMPARE(classes, (QStringList{"CategoriaMenu", "ifood_lojas"}));
        QCOMPARE(respostas.vistos().first().titulo, QStringLiteral("Categorias e Itens (iFood)"));
    }

    // User code: shown, its verifier filled in, the portal link opened; a second request
    // replaces the first.
    void userCode()
    {
        iFood w;
        RespondeDialogos respostas;
        // With no user code requested yet there is no link, so nothing opens.
        filho<QPushButton>(w, "pushButton_userCodeLink")->click(); // nothing asked yet
        QVERIFY(m_navegador.abertos.isEmpty());

        // Without a client id there is a warning and no request at all.
        filho<QPushButton>(w, "pushButton_userCode")->click();
        QCOMPARE(respostas.textos(), QStringList{"Favor preencher Client ID"});
        QCOMPARE(m_ifood->pedidos().size(), 0);

        const QString caminho = QStringLiteral("/authentication/v1.0/oauth/userCode");
        // Two replies are queued and used in order, one per request, so the second request returns
        // WXYZ and v-2.
        m_ifood->enfileirar(
            "POST", caminho,
            FalsoIfood::json(QByteArray(
                "{\"userCode\":\"ABCD\",\"authorizationCodeVerifier\":\"v-1\",\"verificationUrlComplete\":\"https://portal.ifood/a?c=ABCD\"}")));
        m_ifood->enfileirar(
            "POST", caminho,
            FalsoIfood::json(QByteArray(
                "{\"userCode\":\"WXYZ\",\"authorizationCodeVerifier\":\"v-2\",\"verificationUrlComplete\":\"https://portal.ifood/a?c=WXYZ\"}")));
        filho<QLineEdit>(w, "lineEdit_clientid")->setText("cli");
        filho<QPushButton>(w, "pushButton_userCode")->click();
        // The first reply fills the label and the verifier field.
        QCOMPARE(filho<QLabel>(w, "label_userCode")->text(), QStringLiteral("ABCD"));
        QCOMPARE(filho<QLineEdit>(w, "lineEdit_authCodeVerifier")->text(), QStringLiteral("v-1"));
        // The second request replaces the first, so the link opens only the WXYZ URL, and only
        // once.
        filho<QPushButton>(w, "pushButton_userCode")->click();
        filho<QPushButton>(w, "pushButton_userCodeLink")->click();
        QCOMPARE(m_navegador.abertos, QList<QUrl>{QUrl("https://portal.ifood/a?c=WXYZ")});
        // The request body is form pairs that hold only the client id.
        QCOMPARE(PedidoHttp::pares(m_ifood->pedidos().last().corpo),
                 (QList<QPair<QString, QString>>{{"clientId", "cli"}}));

        // No readable reply: label and verifier emptied, nothing opens.
        m_ifood->enfileirar("POST", caminho, FalsoIfood::html(500));
        filho<QPushButton>(w, "pushButton_userCode")->click();
        QCOMPARE(filho<QLabel>(w, "label_userCode")->text(), QString());
        QCOMPARE(filho<QLineEdit>(w, "lineEdit_authCodeVerifier")->text(), QString());
        filho<QPushButton>(w, "pushButton_userCodeLink")->click();
        QCOMPARE(m_navegador.abertos.size(), 1);
    }

    // The exchange carries the saved code; the pair is stored with its expiries.
    void trocaPorToken()
    {
        // An existing row with old tokens, which the exchange must update.
        QVERIFY(BancoTeste::exec("insert into ifood (client_id, token, rftoken) values ('cli', 'velho', 'rf-velho')"));
        // Fixed so the expiries are computed from AGORA; cleanup frees the clock again.
        Relogio::fixar(AGORA);
        iFood w;
        filho<QLineEdit>(w, "lineEdit_clientid")->setText("cli");
        filho<QLineEdit>(w, "lineEdit_clientsecret")->setText("seg");
        // The typed code is never saved, and the request must carry cod-salvo from the client
        // instead.
        filho<QLineEdit>(w, "lineEdit_authCode")->setText("digitado-sem-salvar");
        const QString caminho = QStringLiteral("/authentication/v1.0/oauth/token");
        m_ifood->enfileirar(
            "POST", caminho,
            FalsoIfood::json(QByteArray(
                "{\"accessToken\":\"tk-novo\",\"refreshToken\":\"rf-novo\",\"expiresIn\":3600,\"type\":\"bearer\"}")));
        RespondeDialogos respostas;
        filho<QPushButton>(w, "pushButton_token")->click();
        // A successful exchange shows one confirmation.
        QCOMPARE(respostas.textos(), QStringList{"Dados Gravados com sucesso!"});

        const QList<QPair<QString, QString>> campos = PedidoHttp::pares(m_ifood->pedidos().last().corpo);
        // The body holds the saved code and verifier, grantType authorization_code and the client
        // id.
        QVERIFY(campos.contains({"authorizationCode", "cod-salvo"}));
        QVERIFY(campos.contains({"authorizationCodeVerifier", "ver-salvo"}));
        QVERIFY(campos.contains({"grantType", "authorization_code"}));
        QVERIFY(campos.contains({"clientId", "cli"}));

        QSqlQuery q("select token, tk_expire, rftoken, rftk_expire from ifood");
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("tk-novo"));
        // The access token expires at AGORA plus 3000 s, 600 s short of the 3600 in the reply; the
        // refresh token expires at AGORA plus 7 days.
        QCOMPARE(q.value(1).toDateTime().toString(F), AGORA.addSecs(3000).toString(F));
        QCOMPARE(q.value(2).toString(), QStringLiteral("rf-novo"));
        QCOMPARE(q.value(3).toDateTime().toString(F), AGORA.addDays(7).toString(F));
    }

    // Refusals and replies without a token store nothing.
    void trocaRecusada_data()
    {
        QTest::addColumn<RespostaHttp>("resposta");
        QTest::addColumn<QString>("mensagem");
        // The error object's message is shown as it is. A non-JSON body, or JSON without
        // accessToken, gives the same fixed message.
        QTest::newRow("objeto de erro") << FalsoIfood::json(
            QByteArray("{\"error\":{\"code\":\"Unauthorized\",\"message\":\"Código expirado\"}}"), 401)
                                        << QString::fromUtf8("Código expirado");
        QTest::newRow("não json") << FalsoIfood::html(502)
                                  << QString::fromUtf8("O iFood não enviou o token de acesso.");
        QTest::newRow("sem token") << FalsoIfood::json(QByteArray("{\"expiresIn\":3600}"))
                                   << QString::fromUtf8("O iFood não enviou o token de acesso.");
    }
    void trocaRecusada()
    {
        QFETCH(RespostaHttp, resposta);
        QFETCH(QString, mensagem);
        QVERIFY(BancoTeste::exec("insert into ifood (client_id, token, rftoken) values ('cli', 'velho', 'rf-velho')"));
        iFood w;
        filho<QLineEdit>(w, "lineEdit_clientid")->setText("cli");
        m_ifood->enfileirar("POST", "/authentication/v1.0/oauth/token", resposta);
        RespondeDialogos respostas;
        filho<QPushButton>(w, "pushButton_token")->click();
        QCOMPARE(respostas.titulos(), QStringList{QString::fromUtf8("Código Autorização")});
        QCOMPARE(respostas.textos(), QStringList{mensagem});
        // The old pair is still in the row, so a refused exchange stores nothing.
        QCOMPARE(BancoTeste::valor("select concat(token, '|', rftoken) from ifood").toString(),
                 QStringLiteral("velho|rf-velho"));
    }

    // Stores: a new list is merged by id; the manager's choices stay, new stores come in
    // active, gone ones go; the active ids are read again at the next use.
    void lerLojas()
    {
        // Five stores with mixed flags. m-1, m-3 and m-5 are active, matching listaCatalogo below.
        lojas({"('Loja 1', 'L1 Ltda', 'm-1', 1)", "('Loja 2', 'L2 Ltda', 'm-2', 0)", "('Loja 3', 'L3', 'm-3', 1)",
               "('Loja 4', 'L4', 'm-4', 0)", "('Loja 5', 'L5', 'm-5', 1)"});
        Ifood::cliente().listaCatalogo = QStringLiteral("m-1,m-3,m-5");
        ifood_lojas w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Lojas iFood"));
        QCOMPARE(listaDaJanela(w).size(), 5);
        // The fifth column stays hidden, and the fourth is headed "Loja".
        QVERIFY(filho<QTableView>(w, "tableView")->isColumnHidden(4));

        QCOMPARE(filho<QTableView>(w, "tableView")->model()->headerData(3, Qt::Horizontal).toString(),
                 QStringLiteral("Loja"));
        // A token "tk" with a start hour ahead and an expiry three days ahead. The request is then
        // sent with "bearer tk", as the last check confirms.
        Ifood::cliente().token = QStringLiteral("tk");
        configuracoes().ifoodVersaoApi = QStringLiteral("4");
        Ifood::cliente().horaInicio = QDateTime::currentDateTime().addSecs(3600);
        Ifood::cliente().tokenExpira = QDateTime::currentDateTime().addDays(3);
        // The new list holds m-2 with new names, m-5 as it was, and m-6 with no corporateName.
        m_ifood->fixar(
            "GET", "/merchant/v1.0/merchants",
            FalsoIfood::json(QByteArray("[{\"id\":\"m-2\",\"name\":\"Loja Dois\",\"corporateName\":\"L2 SA\"},"
                                        "{\"id\":\"m-5\",\"name\":\"Loja 5\",\"corporateName\":\"L5\"},"
                                        "{\"id\":\"m-6\",\"name\":\"Loja 6\"}]")));
        filho<QPushButton>(w, "pushButton_lerlojas")->click();
        // Merged by id. m-2 takes its new names but keeps the manager's 0 (INATIVA), m-5 stays
        // active, and m-6 comes in active with an empty corporateName. m-1, m-3 and m-4 are
        // removed.
        QCOMPARE(listaDaJanela(w),
                 (QStringList{"Loja Dois|L2 SA|m-2|INATIVA", "Loja 5|L5|m-5|ATIVA", "Loja 6||m-6|ATIVA"}));
        // The cached active ids are cleared, so they are read again from the table at the next
        // use.
        QCOMPARE(Ifood::cliente().listaCatalogo, QString());
        QCOMPARE(m_ifood->pedidos("GET", "/merchant/v1.0/merchants").last().cabecalhos.value("authorization"),
                 QByteArray("bearer tk"));
    }

    // A reply that is not a list of stores changes nothing.
    void lerLojasSemLista_data()
    {
        QTest::addColumn<RespostaHttp>("resposta");
        // An HTML error, an error object and an empty 204, none of them a JSON array.
        QTest::newRow("html") << FalsoIfood::html(502);
        QTest::newRow("objeto") << FalsoIfood::json(QByteArray("{\"message\":\"unauthorized\"}"), 401);
        QTest::newRow("vazio") << FalsoIfood::vazio(204);
    }
    void lerLojasSemLista()
    {
        QFETCH(RespostaHttp, resposta);
        lojas({"('Loja 1', 'L1', 'm-1', 0)", "('Loja 2', 'L2', 'm-2', 1)"});
        ifood_lojas w;
        const QStringList antes = listaDaJanela(w);
        Ifood::cliente().token = QStringLiteral("tk");
        configuracoes().ifoodVersaoApi = QStringLiteral("4");
        Ifood::cliente().horaInicio = QDateTime::currentDateTime().addSecs(3600);
        Ifood::cliente().tokenExpira = QDateTime::currentDateTime().addDays(3);
        m_ifood->fixar("GET", "/merchant/v1.0/merchants", resposta);
        RespondeDialogos respostas;
        filho<QPushButton>(w, "pushButton_lerlojas")->click();
        // One dialog reports the failure; the window and the table stay as they were.
        QCOMPARE(respostas.quantidade(), 1);
        QCOMPARE(listaDaJanela(w), antes);
        // Each entry is the id followed by its flag: m-1 with 0 and m-2 with 1.
        QCOMPARE(BancoTeste::valor("select group_concat(concat(id, ativa) order by id) from ifood_lojas").toString(),
                 QStringLiteral("m-10,m-21"));
    }

    // A store the database refuses undoes the whole reading.
    void lerLojasTudoOuNada()
    {
        lojas({"('Loja 1', 'L1', 'm-1', 0)", "('Loja 2', 'L2', 'm-2', 1)"});
        ifood_lojas w;
        const QStringList antes = listaDaJanela(w);
        RespondeDialogos respostas;
        // 300 characters, more than the id column holds, so the second store's insert fails.
        const QString longo = QString(300, QLatin1Char('x')); // varchar(255)
        // Called directly with a valid first store m-3 and the overlong second one. It returns
        // false and keeps neither, so the whole list is undone.
        QVERIFY(!w.gravarLojas(QJsonDocument::fromJson(
            QStringLiteral(R"([{"id":"m-3","name":"Nova"},{"id":"%1","name":"Longa"}])").arg(longo).toUtf8())));
        QCOMPARE(respostas.textos(), QStringList{QString::fromUtf8("Erro na gravação de dados!")});
        QCOMPARE(listaDaJanela(w), antes);
        QCOMPARE(BancoTeste::valor("select group_concat(concat(id, ativa) order by id) from ifood_lojas").toString(),
                 QStringLiteral("m-10,m-21"));
    }

    // A double click switches the row it is on; twice restores it; a flag that is
    // neither 0 nor 1 becomes active.
    void alternarLoja()
    {
        // m-2 has flag 2, which the window shows as a blank state.
        lojas({"('Loja 1', 'L1', 'm-1', 1)", "('Loja 2', 'L2', 'm-2', 2)"});
        Ifood::cliente().listaCatalogo = QStringLiteral("m-1");
        ifood_lojas w;
        auto *tabela = filho<QTableView>(w, "tableView");
        QCOMPARE(listaDaJanela(w), (QStringList{"Loja 1|L1|m-1|ATIVA", "Loja 2|L2|m-2|"}));
        // The slot is invoked by name with a model index, as a double click would. Any column of
        // row 0 switches that row, and the cached ids are cleared.
        QMetaObject::invokeMethod(&w, "on_tableView_doubleClicked", Q_ARG(QModelIndex, tabela->model()->index(0, 1)));
        QCOMPARE(listaDaJanela(w).at(0), QStringLiteral("Loja 1|L1|m-1|INATIVA"));
        QCOMPARE(Ifood::cliente().listaCatalogo, QString());
        // A second switch from another column of the same row restores ATIVA.
        QMetaObject::invokeMethod(&w, "on_tableView_doubleClicked", Q_ARG(QModelIndex, tabela->model()->index(0, 3)));
        QCOMPARE(listaDaJanela(w).at(0), QStringLiteral("Loja 1|L1|m-1|ATIVA"));
        // Flag 2 is neither 0 nor 1, so the switch makes the store active.
        QMetaObject::invokeMethod(&w, "on_tableView_doubleClicked", Q_ARG(QModelIndex, tabela->model()->index(1, 0)));
        QCOMPARE(listaDaJanela(w).at(1), QStringLiteral("Loja 2|L2|m-2|ATIVA"));
        // The fifth column stays hidden after the model is refreshed.
        QVERIFY(tabela->isColumnHidden(4));
    }
};

// Creates the application object and runs every private slot in declaration order, calling init
// and cleanup around each one. The moc include is needed because this .cpp declares Q_OBJECT
// classes.
QTEST_MAIN(TstConfigIfood)
#include "tst_configifood.moc"
