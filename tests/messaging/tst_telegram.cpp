/*
 * Tests the Telegram bot client against a local server (FalsoTelegram) that uses a generated test
 * certificate, records every request it receives and answers with responses queued per path.
 * initTestCase creates the certificate and starts the server, and init calls limpar before each
 * test so counts of recorded requests belong to that test alone. Each test builds a Bot or a
 * Networking object, makes one or more calls, then checks the return value or the recorded method,
 * path, query, headers and decoded form pairs. Some tests change shared globals (the time limit,
 * the extra certificate authorities, the Qt message handler) and set them back before their checks
 * run.
 */
#include "messaging/enderecos.h"
#include "messaging/networking.h"
#include "messaging/telegrambot.h"
#include "support/falsotelegram.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <QtTest>

using namespace Telegram;

namespace {

// The part after the colon is the secret that tokenNuncaNoLog searches for, both raw and
// percent-encoded, in the captured log.
const QString token = QStringLiteral("123456:ABC-segredo_do_bot");
// Ordered key/value pairs as PedidoHttp::pares decodes a form body, so comparing two lists checks
// field order as well as values.
typedef QList<QPair<QString, QString>> Pares;

// Reply markup marked valid whose serialize returns a fixed keyboard JSON, so a test can check
// that reply_markup is sent with exactly that text.
class MarcacaoTeclado : public GenericReply
{
public:
    MarcacaoTeclado() { valid = true; }
    QString serialize() const override { return QStringLiteral("{\"keyboard\":[[\"Sim\"]]}"); }
};

QStringList logCapturado;
QtMessageHandler anterior = nullptr;
// Keeps every message in logCapturado and still forwards it to the handler that was installed
// before, so the test run output keeps showing it.
void capturaLog(QtMsgType tipo, const QMessageLogContext &ctx, const QString &msg)
{
    logCapturado << msg;
    if (anterior)
        anterior(tipo, ctx, msg);
}

} // namespace

class TstTelegram : public QObject
{
    Q_OBJECT
private:
    CertificadoTeste cert;
    FalsoTelegram *api = nullptr;

    // Returns the first request recorded for a path and only warns when there isn't exactly one;
    // on an empty list value(0) yields a default PedidoHttp, so the checks that follow fail
    // instead of crashing.
    PedidoHttp unicoPedido(const QByteArray &metodo)
    {
        const QList<PedidoHttp> lista = api->pedidos(metodo);
        if (lista.size() != 1)
            qWarning() << "pedidos de" << metodo << ":" << lista.size();
        return lista.value(0);
    }

private slots:
    void initTestCase()
    {
        // The certificate must exist before the server can start; the message shows why generation
        // failed. A failure in initTestCase stops every test.
        QVERIFY2(cert.gerar(), qPrintable(cert.erro()));
        api = new FalsoTelegram(cert, this);
        QVERIFY(api->iniciarParaPrograma(cert));
    }

    // Runs before each test so counts and queues from one test can't leak into the next.
    void init() { api->limpar(); }

    // A user's chat id lives in the e-mail column: only a non-zero whole number counts.
    void chatIdDoUsuario_data()
    {
        // Only a whole number, after surrounding spaces are trimmed, counts; negative group ids
        // are kept, while text, decimals, mixed digits and letters, empty text and zero all give
        // 0.
        QTest::addColumn<QString>("email");
        QTest::addColumn<qint64>("chat");
        QTest::newRow("numero") << "5551234" << 5551234LL;
        QTest::newRow("com espacos") << " 987654321 " << 987654321LL;
        QTest::newRow("grupo negativo") << "-1001234567890" << -1001234567890LL;
        QTest::newRow("email") << "dono@loja.com" << 0LL;
        QTest::newRow("vazio") << "" << 0LL;
        QTest::newRow("zero") << "0" << 0LL;
        QTest::newRow("numero e texto") << "123abc" << 0LL;
        QTest::newRow("decimal") << "12.5" << 0LL;
    }
    void chatIdDoUsuario()
    {
        QFETCH(QString, email);
        QFETCH(qint64, chat);
        QCOMPARE(Telegram::chatIdDoUsuario(email), chat);
    }

    // What every caller of the program sends: a form POST with chat_id then text only.
    void mensagemComoOProgramaEnvia()
    {
        Bot bot(token);
        // The values every program caller passes: no Markdown, previews on, reply id -1 and an
        // empty GenericReply, so no field is added beyond chat_id and text.
        QVERIFY(bot.sendMessage(QStringLiteral("998877"), QStringLiteral("Pedido 15 saiu para entrega"), false, false,
                                -1, GenericReply()));
        QCOMPARE(api->pedidos().size(), 1);
        const PedidoHttp p = api->pedidos().first();
        QCOMPARE(p.metodo, QByteArray("POST"));
        // The path is percent-decoded before comparing, so the check holds whether or not the
        // client encodes characters of the token in the path.
        QCOMPARE(QByteArray::fromPercentEncoding(p.caminho), ("/bot" + token + "/sendMessage").toUtf8());
        QCOMPARE(p.cabecalhos.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
        // Checks the raw order and that chat_id comes first unencoded; the decoded pairs below
        // check the values.
        QVERIFY(p.corpo.startsWith("chat_id=998877&text="));
        const Pares esperado{{"chat_id", "998877"}, {"text", "Pedido 15 saiu para entrega"}};
        QCOMPARE(PedidoHttp::pares(p.corpo), esperado);
    }

    // The Bot API must receive the text exactly as written.
    void textoChegaIntacto_data()
    {
        QTest::addColumn<QString>("texto");
        // Each row carries characters that have a meaning in form encoding (&, =, +, %), existing
        // percent sequences such as %41 and %zz that must not be decoded or rejected, line breaks
        // and non-ASCII UTF-8.
        QTest::newRow("e comercial") << QStringLiteral("Pizza & Cia");
        QTest::newRow("igual") << QStringLiteral("total=R$10,00");
        QTest::newRow("mais") << QStringLiteral("1+1 refri");
        QTest::newRow("porcento") << QStringLiteral("desconto 10% %41 %zz");
        QTest::newRow("quebras") << QStringLiteral("linha 1\nlinha 2\r\nlinha 3");
        QTest::newRow("acentos") << QString::fromUtf8("Pão de queijo, açaí, CANCELAÇÃO ÀS 20h");
        QTest::newRow("emoji") << QString::fromUtf8("\xF0\x9F\x8D\x95 saiu");
        QTest::newRow("tudo junto") << QString::fromUtf8("a&b=c+d%20e\n é ?#/;");
    }
    void textoChegaIntacto()
    {
        QFETCH(QString, texto);
        Bot bot(token);
        QVERIFY(bot.sendMessage(QStringLiteral("1"), texto));
        const Pares pares = PedidoHttp::pares(unicoPedido("/sendMessage").corpo);
        // Exactly two pairs proves that no character, such as an ampersand, split the text into an
        // extra field.
        QCOMPARE(pares.size(), 2);
        QCOMPARE(pares.at(1).second, texto);
    }

    // Whatever options are set, fields arrive sorted by name. A reply id of -1 leaves
    // reply_to_message_id out while 0 is still sent; in the last row all five optional values
    // appear in alphabetical order around chat_id and text.
    void opcoesEmOrdemDeNome_data()
    {
        QTest::addColumn<bool>("markdown");
        QTest::addColumn<bool>("semPrevia");
        QTest::addColumn<int>("respondeA");
        QTest::addColumn<bool>("marcacao");
        QTest::addColumn<Pares>("esperado");
        QTest::newRow("markdown") << true << false << -1 << false
                                  << Pares{{"chat_id", "5"}, {"parse_mode", "Markdown"}, {"text", "t"}};
        QTest::newRow("sem previa") << false << true << -1 << false
                                    << Pares{{"chat_id", "5"}, {"disable_web_page_preview", "true"}, {"text", "t"}};
        QTest::newRow("resposta a 0") << false << false << 0 << false
                                      << Pares{{"chat_id", "5"}, {"reply_to_message_id", "0"}, {"text", "t"}};
        QTest::newRow("todas") << true << true << 31 << true
                               << Pares{{"chat_id", "5"},
                                        {"disable_web_page_preview", "true"},
                                        {"parse_mode", "Markdown"},
                                        {"reply_markup", "{\"keyboard\":[[\"Sim\"]]}"},
                                        {"reply_to_message_id", "31"},
                                        {"text", "t"}};
    }
    void opcoesEmOrdemDeNome()
    {
        QFETCH(bool, markdown);
        QFETCH(bool, semPrevia);
        QFETCH(int, respondeA);
        QFETCH(bool, marcacao);
        QFETCH(Pares, esperado);
        Bot bot(token);
        // Without a marker the overload that takes no reply markup is used, so no reply_markup
        // field is expected.
        const bool ok = marcacao
            ? bot.sendMessage(5, QStringLiteral("t"), markdown, semPrevia, respondeA, MarcacaoTeclado())
            : bot.sendMessage(5, QStringLiteral("t"), markdown, semPrevia, respondeA);
        QVERIFY(ok);
        QCOMPARE(PedidoHttp::pares(unicoPedido("/sendMessage").corpo), esperado);
    }

    void identificadorDoChat_data()
    {
        // A string, int or qint64 chat id is sent as its decimal text, including 64-bit user ids
        // and negative supergroup ids. A double, even one holding a whole number, and an empty
        // variant are refused.
        QTest::addColumn<QVariant>("chat");
        QTest::addColumn<QString>("enviado"); // null: refused, nothing sent
        QTest::newRow("texto") << QVariant(QStringLiteral("42")) << QStringLiteral("42");
        QTest::newRow("inteiro") << QVariant(42) << QStringLiteral("42");
        QTest::newRow("usuario 64 bits") << QVariant(qint64(5123456789LL)) << QStringLiteral("5123456789");
        QTest::newRow("supergrupo") << QVariant(qint64(-1001234567890LL)) << QStringLiteral("-1001234567890");
        QTest::newRow("fracionario") << QVariant(42.0) << QString();
        QTest::newRow("vazio") << QVariant() << QString();
    }
    void identificadorDoChat()
    {
        QFETCH(QVariant, chat);
        QFETCH(QString, enviado);
        Bot bot(token);
        if (enviado.isNull())
            QTest::ignoreMessage(QtCriticalMsg, "Please provide a QString or int as chatId");
        QCOMPARE(bot.sendMessage(chat, QStringLiteral("oi")), !enviado.isNull());
        if (enviado.isNull()) {
            // A refused chat id stops the call before any request reaches the server.
            QCOMPARE(api->pedidos().size(), 0);
        } else {
            const Pares pares = PedidoHttp::pares(unicoPedido("/sendMessage").corpo);
            QCOMPARE(pares.value(0).second, enviado);
        }
    }

    void respostaDaApi_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<bool>("ok");
        // A send counts as successful only with HTTP 200, a JSON body and "ok":true. A false or
        // missing ok, an empty or non-JSON body, or any other status fails it, even 403 with
        // "ok":true.
        QTest::newRow("ok") << 200 << QByteArray(R"({"ok":true,"result":{"message_id":1}})") << true;
        QTest::newRow("ok falso") << 200
                                  << QByteArray(R"({"ok":false,"error_code":400,"description":"chat not found"})")
                                  << false;
        QTest::newRow("sem ok") << 200 << QByteArray(R"({"result":true})") << false;
        QTest::newRow("corpo vazio") << 200 << QByteArray() << false;
        QTest::newRow("nao json") << 200 << QByteArray("<html>gateway</html>") << false;
        QTest::newRow("http 400") << 400 << QByteArray(R"({"ok":false,"description":"Bad Request"})") << false;
        QTest::newRow("http 403") << 403 << QByteArray(R"({"ok":true})") << false;
        QTest::newRow("http 500") << 500 << QByteArray() << false;
    }
    void respostaDaApi()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, corpo);
        QFETCH(bool, ok);
        RespostaHttp r;
        r.status = status;
        r.corpo = corpo;
        // The queued response answers the next /sendMessage instead of the server's usual reply.
        api->enfileirar("/sendMessage", r);
        Bot bot(token);
        QCOMPARE(bot.sendMessage(QStringLiteral("1"), QStringLiteral("x")), ok);
    }

    // Qt's error text carries the URL, and the URL carries the token.
    void tokenNuncaNoLog()
    {
        RespostaHttp r;
        r.status = 404;
        r.corpo = R"({"ok":false,"description":"Not Found"})";
        api->enfileirar("/sendMessage", r);
        logCapturado.clear();
        // The handler is swapped in only around the call and restored before any QVERIFY, because
        // a failing check returns early and would leave capturaLog installed.
        anterior = qInstallMessageHandler(capturaLog);
        Bot bot(token);
        const bool ok = bot.sendMessage(QStringLiteral("1"), QStringLiteral("x"));
        qInstallMessageHandler(anterior);
        QVERIFY(!ok);
        QVERIFY2(!logCapturado.isEmpty(), "a falha deve ser registrada");
        const QString tudo = logCapturado.join(QLatin1Char('\n'));
        // The failure must be logged with the token replaced by the <token> marker, not merely
        // left out of the log.
        QVERIFY2(tudo.contains(QStringLiteral("<token>")), qPrintable(tudo));
        QVERIFY2(!tudo.contains(QStringLiteral("ABC-segredo_do_bot")), qPrintable(tudo));
        // The encoded form is checked too, since the URL inside the error text may carry the token
        // percent-encoded.
        QVERIFY(!tudo.contains(QString::fromLatin1(QUrl::toPercentEncoding(token))));
    }

    // A silent server ends the call after the time-out, and the program keeps running
    // meanwhile.
    void servidorMudoEsgotaTempo()
    {
        RespostaHttp r;
        // The server accepts the request but never answers it.
        r.silencio = true;
        api->enfileirar("/sendMessage", r);
        // Shortens the shared time limit to 1500 ms; it is set back to 5000 before any check, so a
        // failing check can't leave the short limit for later tests.
        tempoLimiteTelegram = 1500;
        int batidas = 0;
        QTimer relogio;
        connect(&relogio, &QTimer::timeout, [&batidas] { ++batidas; });
        // Ticks every 50 ms; about 30 fit in 1.5 s, and requiring at least 10 proves the event
        // loop kept running while the call waited.
        relogio.start(50);
        Bot bot(token);
        QElapsedTimer t;
        t.start();
        // Both critical messages the time-out produces are declared ahead so they don't fail the
        // test.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("timed out")));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("^\\[5\\] ")));
        const bool ok = bot.sendMessage(QStringLiteral("1"), QStringLiteral("x"));
        const qint64 decorrido = t.elapsed();
        tempoLimiteTelegram = 5000;
        QVERIFY(!ok);
        // The lower bound allows timer slack under 1500 ms, and the upper bound rejects a call
        // that waited the 5000 ms limit.
        QVERIFY2(decorrido >= 1400 && decorrido < 4000, qPrintable(QString::number(decorrido)));
        QVERIFY2(batidas >= 10, qPrintable(QString::number(batidas)));
        // Exactly one request shows that the client gives up after the time-out without retrying.
        QCOMPARE(api->pedidos("/sendMessage").size(), 1);
    }

    // Certificate checking stays on: without the test authority the call fails.
    void certificadoDesconhecidoRecusado()
    {
        // Without the extra authority the server certificate can't be verified; the list is
        // restored before the checks, and no request is recorded because none gets through.
        const QList<QSslCertificate> salvas = autoridadesExtrasMensagens;
        autoridadesExtrasMensagens.clear();
        Bot bot(token);
        const bool ok = bot.sendMessage(QStringLiteral("1"), QStringLiteral("x"));
        autoridadesExtrasMensagens = salvas;
        QVERIFY(!ok);
        QCOMPARE(api->pedidos().size(), 0);
    }

    void semTokenOuMetodoNadaSai()
    {
        // An unchanged connection count proves nothing was even opened, not just that no complete
        // request arrived.
        const int antes = api->conexoes();
        Bot semToken(QString{});
        QTest::ignoreMessage(QtWarningMsg, "Cannot do request without a Telegram Bot Token");
        QVERIFY(!semToken.sendMessage(QStringLiteral("1"), QStringLiteral("x")));

        Networking net(QString{});
        QTest::ignoreMessage(QtWarningMsg, "Cannot do request without endpoint");
        // An empty endpoint returns an empty result after a warning.
        QVERIFY(net.request(QString(), ParameterList(), Networking::PostForm).isEmpty());
        QCOMPARE(api->conexoes(), antes);
        QCOMPARE(api->pedidos().size(), 0);
    }

    void consultaDoGet()
    {
        Networking net(token);
        ParameterList p;
        p.insert(QStringLiteral("timeout"), HttpParameter(4));
        p.insert(QStringLiteral("offset"), HttpParameter(7));
        p.insert(QStringLiteral("limit"), HttpParameter(50));
        // Nothing is queued, so the server's usual getUpdates reply comes back. A GET puts the
        // parameters in the query, sorted by name, and sends no body.
        const QByteArray corpo = net.request(QStringLiteral("/getUpdates"), p, Networking::Get);
        QCOMPARE(corpo, QByteArray(R"({"ok":true,"result":[]})"));
        const PedidoHttp pedido = unicoPedido("/getUpdates");
        QCOMPARE(pedido.metodo, QByteArray("GET"));
        QCOMPARE(pedido.consulta, QByteArray("limit=50&offset=7&timeout=4"));
        QVERIFY(pedido.corpo.isEmpty());
    }

    void tipoDePedidoInvalido()
    {
        Networking net(token);
        // 7 is not a valid RequestKind, so the client logs both messages, returns empty and sends
        // nothing.
        QTest::ignoreMessage(QtCriticalMsg, "No valid method!");
        QTest::ignoreMessage(QtWarningMsg, "Reply is NULL");
        QVERIFY(
            net.request(QStringLiteral("/getMe"), ParameterList(), static_cast<Networking::RequestKind>(7)).isEmpty());
        QCOMPARE(api->pedidos().size(), 0);
    }

    // The poller asks from the offset after the greatest id seen and keeps polling
    // after empty and failed polls.
    void deslocamentoDoPoller()
    {
        // Five polls are queued in order: three updates (ids 10 to 12), an update with id 5, an
        // empty result, HTTP 500 and "ok":false.
        api->enfileirar("/getUpdates",
                        {200, R"({"ok":true,"result":[
            {"update_id":10,"message":{"message_id":1,"text":"a"}},
            {"update_id":11,"message":{"message_id":2,"text":"b"}},
            {"update_id":12,"message":{"message_id":3,"text":"c"}}]})",
                         false});
        api->enfileirar("/getUpdates",
                        {200, R"({"ok":true,"result":[{"update_id":5,"message":{"text":"velho"}}]})", false});
        api->enfileirar("/getUpdates", {200, R"({"ok":true,"result":[]})", false});
        api->enfileirar("/getUpdates", {500, QByteArray(), false});
        api->enfileirar("/getUpdates", {200, R"({"ok":false})", false});

        qRegisterMetaType<Telegram::Message>();
        qRegisterMetaType<Telegram::Update>();
        // Polling is on, and the last argument appears as timeout=4 in every query.
        auto *bot = new Bot(token, true, 20, 4);
        QSignalSpy mensagens(bot, &Bot::message);
        QSignalSpy atualizacoes(bot, &Bot::update);
        // The first poll ran inside the constructor.
        QCOMPARE(api->pedidos("/getUpdates").size(), 1);
        // The first poll starts from offset 0.
        QCOMPARE(api->pedidos("/getUpdates").at(0).consulta, QByteArray("limit=50&offset=0&timeout=4"));

        // Six polls means the five queued answers were used up and at least one more poll
        // followed, so polling survived the empty and failed answers.
        QTRY_VERIFY_WITH_TIMEOUT(api->pedidos("/getUpdates").size() >= 6, 10000);
        delete bot;
        const QList<PedidoHttp> polls = api->pedidos("/getUpdates");
        // The greatest id seen was 12, so the next offset is 12 + 1 = 13.
        QCOMPARE(polls.at(1).consulta, QByteArray("limit=50&offset=13&timeout=4"));
        // An id below the offset leaves it, and so do empty, failed and refused polls.
        for (int i = 2; i < 6; ++i)
            QCOMPARE(polls.at(i).consulta, QByteArray("limit=50&offset=13&timeout=4"));
        // The three updates of the first poll were emitted before the spies existed, and polls
        // after id 5 carry none, so only the update with id 5 is seen, even though it is below the
        // offset.
        QCOMPARE(mensagens.size(), 1); // the spies started after the first poll
        QCOMPARE(atualizacoes.size(), 1);
        QCOMPARE(mensagens.at(0).at(0).value<Telegram::Message>().text, QStringLiteral("velho"));
        QCOMPARE(atualizacoes.at(0).at(0).value<Telegram::Update>().id, quint32(5));
    }

    void sinaisDoPrimeiroPoll()
    {
        api->enfileirar("/getUpdates",
                        {200, R"({"ok":true,"result":[
            {"update_id":3,"message":{"message_id":8,"text":"x","chat":{"id":-1001234567890,"type":"group"}}}]})",
                         false});
        // Signals of the constructor's poll reach only what is connected before it runs,
        // so observe them through a bot that polls by hand.
        Bot bot(token, false, 500, 4);
        // Polling is off, so nothing runs until pollUpdates, and the count right after it shows
        // the signal is emitted before pollUpdates returns.
        QSignalSpy mensagens(&bot, &Bot::message);
        bot.pollUpdates();
        QCOMPARE(mensagens.size(), 1);
        const Message m = mensagens.at(0).at(0).value<Telegram::Message>();
        // The negative 64-bit group id survives parsing without loss.
        QCOMPARE(m.chat.id, qint64(-1001234567890LL));
        QCOMPARE(m.text, QStringLiteral("x"));
    }

    void limiteDoBoundary()
    {
        int n = 0;
        // The random source is replaced by a counter, so the boundary is built from alphabet
        // positions 0, 1, 2 and so on, in order.
        auto sequencia = [&n] { return n++; }; // alphabet positions 0, 1, 2, ...
        ParameterList p;
        p.insert(QStringLiteral("chat_id"), HttpParameter(QStringLiteral("qwer"))); // not a file
        p.insert(
            QStringLiteral("document"),
            HttpParameter(QByteArray("xxqwerxx"), true, QStringLiteral("application/zip"), QStringLiteral("a.zip")));
        // The first four characters, "qwer", occur inside the file bytes, so the candidate grows
        // by four more draws to "qwertyui" instead of starting over; the chat_id value "qwer"
        // doesn't count because it isn't a file.
        QCOMPARE(Networking::generateMultipartBoundary(p, sequencia), QByteArray("qwertyui"));

        n = 0;
        ParameterList semArquivo;
        semArquivo.insert(QStringLiteral("chat_id"), HttpParameter(1));
        // With no file parameter no boundary is made, and the counter isn't consumed for it.
        QVERIFY(Networking::generateMultipartBoundary(semArquivo, sequencia).isEmpty());

        n = 92; // wraps past the 94 characters
        ParameterList um;
        um.insert(QStringLiteral("f"), HttpParameter(QByteArray("z"), true));
        // Positions 92 and 93 are the last two characters; 94 and 95 wrap to 0 and 1, giving
        // "`~qw", which does not occur in "z".
        QCOMPARE(Networking::generateMultipartBoundary(um, sequencia), QByteArray("`~qw"));
        QCOMPARE(Networking::alfabetoBoundary().size(), 94);
    }

    void envioDeArquivo()
    {
        QTemporaryFile arquivo;
        QVERIFY(arquivo.open());
        // A PDF header, 3000 NUL bytes and bytes that aren't valid UTF-8 check that binary content
        // passes through unchanged.
        const QByteArray conteudo = QByteArray("%PDF-1.4\n") + QByteArray(3000, '\0') + "\xff\xfe fim";
        arquivo.write(conteudo);
        arquivo.close();

        Bot bot(token);
        QVERIFY(bot.sendDocument(QStringLiteral("77"), &arquivo, 9));
        const PedidoHttp p = unicoPedido("/sendDocument");
        const QByteArray tipo = p.cabecalhos.value("content-type");
        QVERIFY2(tipo.startsWith("multipart/form-data; boundary="), tipo.constData());
        const QByteArray boundary = tipo.mid(int(qstrlen("multipart/form-data; boundary=")));
        // The boundary grows in steps of four characters, so its length is always a multiple of 4.
        QVERIFY(!boundary.isEmpty() && boundary.size() % 4 == 0);
        QVERIFY(!conteudo.contains(boundary));

        ParameterList esperado;
        esperado.insert(QStringLiteral("chat_id"), HttpParameter(QStringLiteral("77")));
        esperado.insert(
            QStringLiteral("document"),
            HttpParameter(conteudo, true, QStringLiteral("application/pdf"), QFileInfo(arquivo.fileName()).fileName()));
        esperado.insert(QStringLiteral("reply_to_message_id"), HttpParameter(9));
        // The body is rebuilt from the expected parameters with the same boundary; it matches only
        // if field order, file name, content type and every byte are the same.
        QCOMPARE(p.corpo, Networking::generateMultipartBody(esperado, boundary));
        // The declared length must match the body's actual size in bytes.
        QCOMPARE(p.cabecalhos.value("content-length").toInt(), p.corpo.size());
    }

    void resultadosComObjeto()
    {
        // Two getMe answers are served in order: a user with a 64-bit id, then one with id 0 that
        // the client logs as invalid and returns with id 0.
        api->enfileirar(
            "/getMe",
            {200, R"({"ok":true,"result":{"id":5123456789,"first_name":"LojaBot","username":"loja_bot"}})", false});
        api->enfileirar("/getMe", {200, R"({"ok":true,"result":{"id":0,"first_name":"x"}})", false});
        api->enfileirar("/getFile", {200, R"({"ok":true,"result":{"file_id":"f1","file_path":"a/b.zip"}})", false});
        Bot bot(token);
        const User eu = bot.getMe();
        QCOMPARE(eu.id, qint64(5123456789LL));
        QCOMPARE(eu.username, QStringLiteral("loja_bot"));
        QTest::ignoreMessage(QtCriticalMsg, "Got invalid user in  /getMe");
        QCOMPARE(bot.getMe().id, qint64(0));
        const File f = bot.getFile(QStringLiteral("f1"));
        QCOMPARE(f.filePath, QStringLiteral("a/b.zip"));
        // The getFile answer has no file_size, so the size reads -1.
        QCOMPARE(f.fileSize, qint64(-1));
        QCOMPARE(unicoPedido("/getFile").consulta, QByteArray("file_id=f1"));
    }
};

// A GUI-less application is enough, because the network calls and timers need only the core event
// loop.
QTEST_GUILESS_MAIN(TstTelegram)
#include "tst_telegram.moc"
