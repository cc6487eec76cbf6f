// The platform store's start-up and opening window, on a pinned clock, against the fake
// platform.
#include "core/globais.h"
#include "platform/cliente.h"
#include "core/relogio.h"
#include "platform/turno.h"
#include "support/falsaplataforma.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QtTest>

namespace {

// The default day of every check; its ISO weekday, 3, is the number that appears at the end of the
// getdiario path.
const QDate QUARTA(2026, 3, 4);

// Builds the platform's periods answer: a JSON array of start/end objects, each carrying dia 3.
QJsonDocument periodos(const QList<QPair<QString, QString>> &lista)
{
    QJsonArray a;
    for (const auto &p : lista)
        a << QJsonObject{{"hora_inicio", p.first}, {"hora_final", p.second}, {"dia", 3}};
    return QJsonDocument(a);
}

} // namespace

class TstTurno : public QObject
{
    Q_OBJECT
    FalsaPlataforma m_plataforma;
    // Out-parameter of the check: 1 while the window is open, 0 otherwise.
    int m_aberto = 0;
    // Out-parameter holding the last state the platform accepted: -1 before any report, 0 closed,
    // 1 open; a refused report leaves it unchanged.
    int m_enviado = -1;

    // The status field of every status request body the fake received, in order.
    QStringList estadosEnviados() const
    {
        QStringList r;
        for (const PedidoHttp &p : m_plataforma.pedidos("/api/merchants/status"))
            r << QJsonDocument::fromJson(p.corpo).object().value("status").toString();
        return r;
    }
    // Pins the clock to the given moment and runs one opening check for store 17.
    void verificar(const QTime &hora, const QDate &dia = QUARTA)
    {
        Relogio::fixar(QDateTime(dia, hora));
        Plataforma::verificaPeriodoAberturaVD(17, &m_aberto, &m_enviado);
    }

private slots:
    void initTestCase() { QVERIFY(m_plataforma.iniciar()); }
    void init()
    {
        // Clears the fake's recorded requests and queued answers for each test.
        m_plataforma.reiniciar(1500);
        // The opening window is shared state, so periods from an earlier test must not count.
        Plataforma::janelaAbertura().limpar();
        Plataforma::cliente().integracaoAtiva = true;
        Plataforma::cliente().idLoja = 0;
        Plataforma::cliente().apiPronta = false;
        Plataforma::cliente().apiIniciada = false;
        Plataforma::cliente().recebimentoLigado = false;
        m_aberto = 0;
        m_enviado = -1;
    }
    void cleanup() { Relogio::liberar(); }

    // The union of the day's periods; start inclusive, end exclusive; a period past
    // midnight runs into the next day; a period not in "hh:mm" is left out.
    void janela_data()
    {
        QTest::addColumn<QJsonDocument>("dia");
        QTest::addColumn<QDateTime>("momento");
        QTest::addColumn<bool>("aberta");
        const QJsonDocument dois = periodos({{"11:00", "15:00"}, {"18:00", "23:00"}});
        QTest::newRow("almoço") << dois << QDateTime(QUARTA, QTime(12, 0)) << true;
        QTest::newRow("entre os turnos") << dois << QDateTime(QUARTA, QTime(16, 0)) << false;
        QTest::newRow("jantar") << dois << QDateTime(QUARTA, QTime(19, 0)) << true;
        QTest::newRow("no início") << dois << QDateTime(QUARTA, QTime(11, 0)) << true;
        QTest::newRow("antes") << dois << QDateTime(QUARTA, QTime(10, 59)) << false;
        // The end is exclusive: at 23:00 the dinner period is already over.
        QTest::newRow("no fim") << dois << QDateTime(QUARTA, QTime(23, 0)) << false;
        const QJsonDocument noite = periodos({{"18:00", "02:00"}});
        // 18:00 to 02:00 runs past midnight, so 01:00 on the next day is inside it.
        QTest::newRow("madrugada") << noite << QDateTime(QUARTA.addDays(1), QTime(1, 0)) << true;
        QTest::newRow("fim da madrugada") << noite << QDateTime(QUARTA.addDays(1), QTime(2, 0)) << false;
        QTest::newRow("vazia") << periodos({}) << QDateTime(QUARTA, QTime(12, 0)) << false;
        // A null document is no answer at all, and the window stays closed.
        QTest::newRow("sem resposta") << QJsonDocument() << QDateTime(QUARTA, QTime(12, 0)) << false;
        // "11:00:00" is not hh:mm, so the lunch period is dropped and noon is closed even though
        // the dinner one is kept.
        QTest::newRow("com segundos") << periodos({{"11:00:00", "15:00:00"}, {"18:00", "23:00"}})
                                      << QDateTime(QUARTA, QTime(12, 0)) << false;
        // 25:00 and "x" are both invalid, so neither period counts.
        QTest::newRow("hora inválida") << periodos({{"11:00", "25:00"}, {"x", "15:00"}})
                                       << QDateTime(QUARTA, QTime(12, 0)) << false;
    }
    void janela()
    {
        QFETCH(QJsonDocument, dia);
        QFETCH(QDateTime, momento);
        QFETCH(bool, aberta);
        Plataforma::JanelaAbertura j;
        j.definir(QUARTA, dia);
        QCOMPARE(j.aberta(momento), aberta);
    }

    // Last night's period is kept when the next day's periods arrive.
    void madrugadaEntraNoDiaSeguinte()
    {
        Plataforma::JanelaAbertura j;
        j.definir(QUARTA, periodos({{"11:00", "15:00"}, {"18:00", "02:00"}}));
        // The next day's periods replace the earlier day's daytime ones, but the period running
        // past midnight is kept.
        j.definir(QUARTA.addDays(1), periodos({{"19:00", "23:00"}}));
        QVERIFY(j.aberta(QDateTime(QUARTA.addDays(1), QTime(1, 30))));
        QVERIFY(!j.aberta(QDateTime(QUARTA.addDays(1), QTime(12, 0))));
        QVERIFY(j.aberta(QDateTime(QUARTA.addDays(1), QTime(20, 0))));
        // Two periods left: last night's 18:00 to 02:00 and the new 19:00 to 23:00; the 11:00 to
        // 15:00 one is gone.
        QCOMPARE(j.periodos().size(), 2);
    }

    void integracaoDesligada()
    {
        Plataforma::cliente().integracaoAtiva = false;
        Plataforma::cliente().idLoja = 5;
        // With the integration off, the client is marked ready and started without sending any
        // request, and the store id set above is kept.
        Plataforma::inicializaApiVD("dono", "segredo");
        QVERIFY(Plataforma::cliente().apiPronta);
        QVERIFY(Plataforma::cliente().apiIniciada);
        QCOMPARE(Plataforma::cliente().idLoja, 5);
        QVERIFY(m_plataforma.pedidos().isEmpty());
    }

    void semUsuarioNaoPergunta()
    {
        // With no user the client is ready but not started, and no login is sent.
        Plataforma::inicializaApiVD(QString(), "segredo");
        QVERIFY(Plataforma::cliente().apiPronta);
        QVERIFY(!Plataforma::cliente().apiIniciada);
        QCOMPARE(Plataforma::cliente().idLoja, 0);
        QVERIFY(!Plataforma::cliente().recebimentoLigado);
        QVERIFY(m_plataforma.pedidos().isEmpty());
    }

    // The store id comes from the login with the MD5 of the password (lower-case hex of
    // its UTF-8 bytes), then today's periods.
    void inicializacao()
    {
        Relogio::fixar(QDateTime(QUARTA, QTime(10, 0)));
        m_plataforma.enfileirar("/api/merchants/getid/", FalsaPlataforma::json(R"({"id_pizzaria":17})"));
        m_plataforma.enfileirar("/api/merchants/getdiario/",
                                FalsaPlataforma::json(periodos({{"11:00", "15:00"}}).toJson()));
        Plataforma::inicializaApiVD("dono", QString::fromUtf8("Pão1"));
        // The expected hash of the password's UTF-8 bytes, and the check that it is lower-case
        // hex.
        const QByteArray md5 = QCryptographicHash::hash(QByteArray("P\xc3\xa3o1"), QCryptographicHash::Md5).toHex();
        QCOMPARE(md5, md5.toLower());
        const QList<PedidoHttp> p = m_plataforma.pedidos();
        QCOMPARE(p.size(), 2);
        // The login path is the user followed by the password hash.
        QCOMPARE(p.at(0).caminho, "/api/merchants/getid/dono/" + md5);
        // Periods are asked for store 17 and weekday 3.
        QCOMPARE(p.at(1).caminho, QByteArray("/api/merchants/getdiario/17/3"));
        QCOMPARE(Plataforma::cliente().idLoja, 17);
        QVERIFY(Plataforma::cliente().recebimentoLigado);
        // The fetched periods open the window at noon.
        QVERIFY(Plataforma::janelaAbertura().aberta(QDateTime(QUARTA, QTime(12, 0))));
    }

    void lojaNaoEncontrada()
    {
        // An answer without id_pizzaria leaves the store id at 0 and receiving off.
        m_plataforma.enfileirar("/api/merchants/getid/", FalsaPlataforma::json(R"({"erro":"login"})"));
        Plataforma::inicializaApiVD("dono", "errada");
        QCOMPARE(Plataforma::cliente().idLoja, 0);
        QVERIFY(!Plataforma::cliente().recebimentoLigado);
        QCOMPARE(m_plataforma.pedidos().size(), 1); // no periods without a store
    }

    // A change only is reported; a refused report is repeated; the next day brings its
    // own periods.
    void aberturaEFechamento()
    {
        // Every periods request gets this same answer unless one is queued.
        m_plataforma.definirPadrao("/api/merchants/getdiario/",
                                   FalsaPlataforma::json(periodos({{"11:00", "15:00"}, {"18:00", "23:00"}}).toJson()));
        // Before opening the first check reports CLOSED, which the platform accepts.
        verificar(QTime(10, 0));
        QCOMPARE(estadosEnviados(), QStringList{"CLOSED"});
        QCOMPARE(m_enviado, 0);
        verificar(QTime(10, 30));
        // Still closed at 10:30, an unchanged state, so nothing is sent.
        QCOMPARE(estadosEnviados().size(), 1);

        // Only the next status report is refused.
        m_plataforma.enfileirar("/api/merchants/status", FalsaPlataforma::json(R"({"status":false})"));
        verificar(QTime(12, 0));
        QCOMPARE(m_aberto, 1);
        // The OPEN report was refused, so the accepted state stays 0 and the next check repeats
        // it.
        QCOMPARE(m_enviado, 0); // refused: tried again
        verificar(QTime(12, 1));
        QCOMPARE(estadosEnviados(), (QStringList{"CLOSED", "OPEN", "OPEN"}));
        QCOMPARE(m_enviado, 1);
        verificar(QTime(16, 0));
        verificar(QTime(19, 0));
        verificar(QTime(22, 59));
        // 16:00 reports CLOSED, 19:00 OPEN, and 22:59 nothing, as it is still open; the day's
        // periods were fetched once.
        QCOMPARE(estadosEnviados(), (QStringList{"CLOSED", "OPEN", "OPEN", "CLOSED", "OPEN"}));
        QCOMPARE(m_plataforma.pedidos("/api/merchants/getdiario/").size(), 1);

        // Thursday: closed until 19:00.
        m_plataforma.definirPadrao("/api/merchants/getdiario/",
                                   FalsaPlataforma::json(periodos({{"19:00", "22:00"}}).toJson()));
        // A new day fetches its periods again, this time with weekday 4 in the path.
        verificar(QTime(12, 0), QUARTA.addDays(1));
        QCOMPARE(m_plataforma.pedidos("/api/merchants/getdiario/").last().caminho,
                 QByteArray("/api/merchants/getdiario/17/4"));
        QCOMPARE(m_aberto, 0);
        verificar(QTime(19, 0), QUARTA.addDays(1));
        QCOMPARE(m_aberto, 1);
        // At noon the next day it is closed while the last accepted state was OPEN, so CLOSED is
        // sent; 19:00 sends OPEN.
        QCOMPARE(estadosEnviados().mid(5), (QStringList{"CLOSED", "OPEN"}));
    }

    void diaSemPeriodos()
    {
        // An empty array is an answer: the day is not asked again and stays closed, reported once.
        m_plataforma.definirPadrao("/api/merchants/getdiario/", FalsaPlataforma::json("[]"));
        verificar(QTime(12, 0));
        verificar(QTime(12, 1));
        verificar(QTime(20, 0));
        QCOMPARE(estadosEnviados(), QStringList{"CLOSED"});
        QCOMPARE(m_plataforma.pedidos("/api/merchants/getdiario/").size(), 1);
    }

    // Without an answer the day is asked again at the next check.
    void periodosSemResposta()
    {
        // The first periods answer is HTML, which is no answer; the default with the periods is
        // served next.
        m_plataforma.enfileirar("/api/merchants/getdiario/", FalsaPlataforma::html());
        m_plataforma.definirPadrao("/api/merchants/getdiario/",
                                   FalsaPlataforma::json(periodos({{"11:00", "15:00"}}).toJson()));
        verificar(QTime(12, 0));
        // Without periods, noon is closed.
        QCOMPARE(m_aberto, 0);
        verificar(QTime(12, 1));
        QCOMPARE(m_aberto, 1);
        // The second check asks the day again, now gets the periods and opens.
        QCOMPARE(m_plataforma.pedidos("/api/merchants/getdiario/").size(), 2);
        QCOMPARE(estadosEnviados(), (QStringList{"CLOSED", "OPEN"}));
    }

    void conectarBancoOnlineZeraErro()
    {
        Plataforma::cliente().erroBase = 7;
        QSqlDatabase vazio;
        // An invalid QSqlDatabase is passed in; the error code is reset to 0 and the handle stays
        // invalid.
        Plataforma::ConectarBancoOnline("h", "b", "1", "u", "s", vazio);
        QCOMPARE(Plataforma::cliente().erroBase, 0);
        QVERIFY(!vazio.isValid());
    }
};

// Runs without widgets, under a QCoreApplication.
QTEST_GUILESS_MAIN(TstTurno)
#include "tst_turno.moc"
