// Tokens of both iFood API generations: the shared pair of the ifood row, its renewal,
// the codes left in estadoIntegracao, two stations renewing at once, the POS grant and
// its countdown, and the merchant ids that go with a token.
#include "core/globais.h"
#include "core/configuracoes.h"
#include "ifood/cliente.h"
#include "core/relogio.h"
#include "data/qu_ifood.h"
#include "ifood/rede.h"
#include "ifood/tokens.h"
#include "support/bancoteste.h"
#include "support/falsoifood.h"
#include "support/sessaoteste.h"

#include <QHostInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

using namespace Ifood;

namespace {

// Client id of the only ifood row that linha writes; chamar and the race in corridaDeRenovacao
// pass the same id, so all of them hit that one row.
const QString CLIENTE = QStringLiteral("cliente-1");
const QString CAMINHO_TOKEN = QStringLiteral("/authentication/v1.0/oauth/token");
const QString CAMINHO_MERCHANTS = QStringLiteral("/merchant/v1.0/merchants");
// Fixed instant that init sets on Relogio; every expiry in these tests is an offset from it, so
// the expected dates compare exactly.
const QDateTime AGORA(QDate(2024, 5, 10), QTime(12, 0, 0));
// Seconds-precision format used both to write the expiry columns and, in linhaAtual, to read them
// back, so the comparisons do not depend on how the driver renders a datetime.
const QString F = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Answer of the token endpoint carrying a new pair. With the default expiresIn of 21600, renovacao
// expects the stored access expiry at AGORA+21000, which is 600 s short of that value, and the
// refresh expiry at AGORA plus 7 days.
RespostaHttp parNovo(const QString &acesso, const QString &refresh, int expiresIn = 21600)
{
    return FalsoIfood::json(QJsonDocument(
        QJsonObject{{"accessToken", acesso}, {"refreshToken", refresh}, {"expiresIn", expiresIn}, {"type", "bearer"}}));
}

} // namespace

class TstTokens : public QObject
{
    Q_OBJECT
    CertificadoTeste m_cert;
    FalsoIfood *m_ifood = nullptr;
    BancoTeste m_banco;

    // Inserts one active row whose secret 'segredo' matches the one chamar sends; a failed insert
    // fails the test with the driver's error text.
    static void linha(const QString &token, const QDateTime &tk, const QString &rf, const QDateTime &rfExp)
    {
        QSqlQuery q;
        q.prepare("insert into ifood (client_id, client_secret, token, tk_expire, rftoken, rftk_expire, ativo) "
                  "values (:c, 'segredo', :t, :tk, :r, :rk, 1)");
        q.bindValue(":c", CLIENTE);
        q.bindValue(":t", token);
        q.bindValue(":tk", tk.toString(F));
        q.bindValue(":r", rf);
        q.bindValue(":rk", rfExp.toString(F));
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }

    // Returns an empty list when the table has no row; otherwise it returns token, access expiry,
    // refresh token and refresh expiry, with both dates formatted with F so they compare against
    // lists built the same way.
    static QStringList linhaAtual()
    {
        QSqlQuery q("select token, tk_expire, rftoken, rftk_expire from ifood");
        if (!q.next())
            return {};
        return {q.value(0).toString(), q.value(1).toDateTime().toString(F), q.value(2).toString(),
                q.value(3).toDateTime().toString(F)};
    }

    // Takes the v4 path: the countdown is cliente().tokenInfo, and user, password and station are
    // empty. The argument is the token the caller currently holds.
    QString chamar(const QString &token)
    {
        return Ifood::ifoodToken(token, Ifood::cliente().tokenInfo, CLIENTE, QStringLiteral("segredo"), QString(),
                                 QString(), QString());
    }

private slots:
    // The fake server is created once for the whole class on m_cert; if it cannot start, the class
    // stops here with its error.
    void initTestCase()
    {
        QString erro;
        m_ifood = FalsoIfood::criar(m_cert, this, &erro);
        QVERIFY2(m_ifood, qPrintable(erro));
    }

    // Each test starts with a new database, no recorded requests or queued answers, the clock at
    // AGORA, API version "4" and integration state 0. The client is reset to no refresh expiry and
    // no merchant text, and gets the code and verifier that renovacao expects to see in the
    // request body.
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
        m_ifood->limpar();
        m_ifood->esquecerRespostas();
        Relogio::fixar(AGORA);
        configuracoes().ifoodVersaoApi = QStringLiteral("4");
        estadoIntegracao = 0;
        Ifood::cliente().horaInicio = AGORA;
        Ifood::cliente().tokenExpira = QDateTime();
        Ifood::cliente().textoToken.clear();
        Ifood::cliente().authCode = QStringLiteral("cod-aut");
        Ifood::cliente().authCodeVerifier = QStringLiteral("verif");
        releMerchants();
    }

    // The clock is released before the database goes, so later tests never see AGORA.
    void cleanup()
    {
        Relogio::liberar();
        m_banco.destruir();
    }

    // A row as the settings window creates it: nothing to send, and nothing is asked.
    void linhaNova()
    {
        // Empty tokens and no expiries: an empty result, state 7, and the fake receives no request
        // of any kind.
        QVERIFY(BancoTeste::exec("insert into ifood (client_id, token, rftoken) values ('cliente-1', '', '')"));
        QCOMPARE(chamar(QString()), QString());
        QCOMPARE(estadoIntegracao, 7);
        QCOMPARE(m_ifood->pedidos().size(), 0);
    }

    // An access token with 3000 s left is returned as it is, with no POST. horaInicio takes the
    // row's access expiry, the same meaning it has after a renewal.
    void tokenValido()
    {
        linha("tk-a", AGORA.addSecs(3000), "rf-a", AGORA.addDays(5));
        QCOMPARE(chamar(QString()), QStringLiteral("tk-a"));
        QCOMPARE(estadoIntegracao, 0);
        QCOMPARE(Ifood::cliente().horaInicio, AGORA.addSecs(3000));
        QCOMPARE(m_ifood->pedidos("POST", CAMINHO_TOKEN).size(), 0);
    }

    // The access token is good but the refresh token has lapsed: it is still used, and
    // the shop is told to authorize again.
    void refreshVencido()
    {
        // The refresh expiry is 60 s in the past while the access token still has 3000 s left; the
        // result is state 9, not 6.
        linha("tk-a", AGORA.addSecs(3000), "rf-a", AGORA.addSecs(-60));
        QCOMPARE(chamar(QString()), QStringLiteral("tk-a"));
        QCOMPARE(estadoIntegracao, 9);
    }

    void renovacao()
    {
        // Access token expired 10 s ago and refresh token good for 2 more days, so exactly one
        // POST to the token endpoint is expected.
        linha("tk-velho", AGORA.addSecs(-10), "rf-velho", AGORA.addDays(2));
        m_ifood->enfileirar("POST", CAMINHO_TOKEN, parNovo("tk-novo", "rf-novo"));
        QCOMPARE(chamar(QString()), QStringLiteral("tk-novo"));
        QCOMPARE(estadoIntegracao, 0);
        QCOMPARE(linhaAtual(),
                 (QStringList{"tk-novo", AGORA.addSecs(21000).toString(F), "rf-novo", AGORA.addDays(7).toString(F)}));
        QCOMPARE(Ifood::cliente().horaInicio, AGORA.addSecs(21000));
        // tokenExpira holds the refresh expiry, while horaInicio holds the access expiry.
        QCOMPARE(Ifood::cliente().tokenExpira, AGORA.addDays(7));

        const QList<PedidoHttp> p = m_ifood->pedidos("POST", CAMINHO_TOKEN);
        QCOMPARE(p.size(), 1);
        // The renewal goes to the merchant host on the fake's port, so the Host header carries
        // that port.
        QCOMPARE(p[0].cabecalhos.value("host"), FalsoIfood::hostMerchant + ':' + QByteArray::number(m_ifood->porta()));
        QCOMPARE(p[0].cabecalhos.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
        QCOMPARE(p[0].cabecalhos.value("accept"), QByteArray("application/json"));
        // The refresh grant carries no bearer header, and its query string stays empty.
        QVERIFY(!p[0].cabecalhos.contains("authorization"));
        QVERIFY2(p[0].consulta.isEmpty(), "os segredos vão só no corpo");
        // The list is compared in order, so the field order of the form body is part of the check;
        // refreshToken is the stored old one.
        const QList<QPair<QString, QString>> esperado = {{"clientId", CLIENTE},
                                                         {"clientSecret", "segredo"},
                                                         {"grantType", "refresh_token"},
                                                         {"authorizationCode", "cod-aut"},
                                                         {"authorizationCodeVerifier", "verif"},
                                                         {"refreshToken", "rf-velho"}};
        QCOMPARE(PedidoHttp::pares(p[0].corpo), esperado);
    }

    // Refused, or answered without tokens: the stored pair stays, code 6, and the expired
    // token is what the caller gets.
    void renovacaoRecusada_data()
    {
        // The four rows are a 401 with an error object, a 200 without tokens, an HTML 502, and no
        // answer at all.
        QTest::addColumn<RespostaHttp>("resposta");
        QTest::newRow("objeto error") << FalsoIfood::json(
            QByteArray(R"({"error":{"code":"Unauthorized","message":"x"}})"), 401);
        QTest::newRow("sem tokens") << FalsoIfood::json(QByteArray(R"({"expiresIn":21600})"));
        QTest::newRow("html") << FalsoIfood::html(502);
        QTest::newRow("silencio") << FalsoIfood::silencio();
    }
    void renovacaoRecusada()
    {
        QFETCH(RespostaHttp, resposta);
        linha("tk-velho", AGORA.addSecs(-10), "rf-velho", AGORA.addDays(2));
        const QStringList antes = linhaAtual();
        m_ifood->enfileirar("POST", CAMINHO_TOKEN, resposta);
        // Lowered so the silent row times out after 500 instead of waiting longer; it is set back
        // to 3000 right after the call.
        tempoLimite = 500;
        QCOMPARE(chamar(QString()), QStringLiteral("tk-velho"));
        tempoLimite = 3000;
        // Every row ends in state 6 with the row exactly as before, so a partial answer never
        // overwrites the stored pair.
        QCOMPARE(estadoIntegracao, 6);
        QCOMPARE(linhaAtual(), antes);
    }

    // Another station renewed since this one last read the row: its pair is taken as is.
    void outraEstacaoJaRenovou()
    {
        linha("tk-de-A", AGORA.addSecs(20000), "rf-de-A", AGORA.addDays(7));
        // This station's memory is older than the row; the token handed in is also stale.
        Ifood::cliente().horaInicio = AGORA.addSecs(-5); // what this station still believes
        Ifood::cliente().tokenExpira = AGORA.addDays(6);
        // The newer pair in the row wins without any POST, and horaInicio is taken from the row.
        QCOMPARE(chamar(QStringLiteral("tk-velho")), QStringLiteral("tk-de-A"));
        QCOMPARE(m_ifood->pedidos("POST", CAMINHO_TOKEN).size(), 0);
        QCOMPARE(Ifood::cliente().horaInicio, AGORA.addSecs(20000));
        QCOMPARE(estadoIntegracao, 0);
    }

    // Both stations read the expired pair; the other one stores its renewal while this
    // one waits for iFood. The row keeps one pair, and this station uses it.
    void corridaDeRenovacao_data()
    {
        QTest::addColumn<bool>("recusada");
        QTest::newRow("resposta com par") << false;
        QTest::newRow("recusada") << true;
    }
    void corridaDeRenovacao()
    {
        QFETCH(bool, recusada);
        linha("tk-velho", AGORA.addSecs(-10), "rf-velho", AGORA.addDays(2));
        // recusada selects whether the fake answers with B's own pair or with a 400 invalid_grant.
        m_ifood->enfileirar("POST", CAMINHO_TOKEN,
                            recusada ? FalsoIfood::json(QByteArray(R"({"error":{"code":"invalid_grant"}})"), 400)
                                     : parNovo("tk-de-B", "rf-de-B"));
        int gravou = 0;
        // While the fake holds the request, the lambda stores A's pair as the other station would.
        // The gravou check keeps it to one write even if recebido fires more than once.
        const QMetaObject::Connection c = connect(m_ifood, &ServidorHttpTeste::recebido, this, [&gravou] {
            if (gravou == 0)
                gravou = QueryUtility::Ifood::GravarTokenIfood(CLIENTE, 21600, "tk-de-A", "rf-de-A", AGORA, nullptr);
        });
        const QString t = chamar(QString());
        disconnect(c);
        // In both rows the caller gets A's token and the row keeps A's pair: B's answer is not
        // stored over it, and a refusal still ends in state 0.
        QCOMPARE(gravou, 1);
        QCOMPARE(t, QStringLiteral("tk-de-A"));
        QCOMPARE(linhaAtual().value(0), QStringLiteral("tk-de-A"));
        QCOMPARE(linhaAtual().value(2), QStringLiteral("rf-de-A"));
        QCOMPARE(estadoIntegracao, 0);
    }

    // The merchant ids follow the token: read once per token, not at every call.
    void merchantsPorToken()
    {
        linha("tk-a", AGORA.addSecs(3000), "rf-a", AGORA.addDays(5));
        // Store m-2 has ativa 0, so it must be left out even though the fake lists it.
        QVERIFY(BancoTeste::exec("insert into ifood_lojas (name, corporateName, id, ativa) values "
                                 "('Loja 1','L1','m-1',1), ('Loja 2','L2','m-2',0), ('Loja 3','L3','m-3',1)"));
        m_ifood->fixar(
            "GET", CAMINHO_MERCHANTS,
            FalsoIfood::json(QByteArray(
                R"([{"id":"m-1","name":"Loja 1"},{"id":"m-2","name":"Loja 2"},{"id":"m-3","name":"Loja 3"}])")));
        // Three calls with the same valid token.
        QString t = chamar(QString());
        t = chamar(t);
        t = chamar(t);
        // Only active stores, joined with commas in the order of the rows.
        QCOMPARE(Ifood::cliente().textoToken, QStringLiteral("m-1,m-3"));
        const QList<PedidoHttp> p = m_ifood->pedidos("GET", CAMINHO_MERCHANTS);
        // One GET for three calls: the list is read once per token.
        QCOMPARE(p.size(), 1);
        QCOMPARE(p[0].cabecalhos.value("authorization"), QByteArray("bearer tk-a"));
        QCOMPARE(p[0].cabecalhos.value("accept"), QByteArray("application/json"));

        // A renewed token brings a new reading.
        Relogio::fixar(AGORA.addSecs(3600));
        m_ifood->enfileirar("POST", CAMINHO_TOKEN, parNovo("tk-b", "rf-b"));
        QCOMPARE(chamar(t), QStringLiteral("tk-b"));
        QCOMPARE(m_ifood->pedidos("GET", CAMINHO_MERCHANTS).size(), 2);
        // With an empty token, the call returns empty and sends no GET.
        QCOMPARE(ifoodMerchantsAtivos(QString()), QString());
        QCOMPARE(m_ifood->pedidos("GET", CAMINHO_MERCHANTS).size(), 2);
    }

    void expiracaoComESemMilissegundos()
    {
        const QDateTime esperado(QDate(2024, 5, 10), QTime(18, 30, 5));
        // Both forms, with and without ".000" milliseconds, parse to the same instant; an empty
        // string gives an invalid date.
        QCOMPARE(lerExpiracao(QStringLiteral("2024-05-10T18:30:05")), esperado);
        QCOMPARE(lerExpiracao(QStringLiteral("2024-05-10T18:30:05.000")), esperado);
        QVERIFY(!lerExpiracao(QString()).isValid());
        // What the row gives back reads as what was written.
        linha("tk", esperado, "rf", esperado);
        // tkExpiresIn in the JSON read back from the row must parse to the value that linha wrote.
        const QJsonObject o = lerTokenIfood(CLIENTE).object();
        QCOMPARE(lerExpiracao(o.value("tkExpiresIn").toString()), esperado);
    }

    // The POS grant: only at the iFood station with the integration on; a granted token
    // serves the next calls while the countdown runs.
    void tokenPos()
    {
        // Version "3" selects the POS password grant instead of the shared v4 pair.
        configuracoes().ifoodVersaoApi = QStringLiteral("3");
        Ifood::cliente().ativo = true;
        alterarSessao([&](Sessao &s) { s.estacao = QStringLiteral("caixa-1"); });
        int info = 0;
        const QString caminho = QStringLiteral("/oauth/token");
        m_ifood->fixar("POST", caminho, FalsoIfood::json(QByteArray(R"({"access_token":"pos-1","expires_in":21600})")));

        // The station "outra" does not match the session's "caixa-1", and the next call has the
        // integration off. Both return empty, and neither sends anything.
        QCOMPARE(Ifood::ifoodToken(QString(), info, "cid", "csec", "usu", "s&nha", "outra"), QString());
        Ifood::cliente().ativo = false;
        QCOMPARE(Ifood::ifoodToken(QString(), info, "cid", "csec", "usu", "s&nha", "caixa-1"), QString());
        QCOMPARE(m_ifood->pedidos().size(), 0);

        Ifood::cliente().ativo = true;
        // The first grant sets the countdown to VALIDADE_TOKEN_POS.
        QString t = Ifood::ifoodToken(QString(), info, "cid", "csec", "usu", "s&nha", "caixa-1");
        QCOMPARE(t, QStringLiteral("pos-1"));
        QCOMPARE(info, VALIDADE_TOKEN_POS);
        // Calling again with the granted token reuses it without a new POST and takes 30 off the
        // countdown.
        t = Ifood::ifoodToken(t, info, "cid", "csec", "usu", "s&nha", "caixa-1");
        QCOMPARE(t, QStringLiteral("pos-1"));
        QCOMPARE(info, VALIDADE_TOKEN_POS - 30);
        const QList<PedidoHttp> p = m_ifood->pedidos("POST", caminho);
        QCOMPARE(p.size(), 1);
        // The POS grant goes to the POS host, not the merchant one.
        QCOMPARE(p[0].cabecalhos.value("host"), FalsoIfood::hostPos + ':' + QByteArray::number(m_ifood->porta()));
        // The '&' in the password must come back as one value, so it has to be escaped in the
        // query. Here the credentials go in the query, and the body is an empty JSON object.
        const QList<QPair<QString, QString>> esperado = {{"client_id", "cid"},
                                                         {"client_secret", "csec"},
                                                         {"grant_type", "password"},
                                                         {"username", "usu"},
                                                         {"password", "s&nha"}};
        QCOMPARE(PedidoHttp::pares(p[0].consulta), esperado);
        QCOMPARE(QJsonDocument::fromJson(p[0].corpo), QJsonDocument(QJsonObject()));
        QVERIFY(!p[0].cabecalhos.contains("authorization"));
        QCOMPARE(estadoIntegracao, 0);
    }
};

QTEST_GUILESS_MAIN(TstTokens)
#include "tst_tokens.moc"
