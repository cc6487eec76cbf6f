// The shop's server goes silent (a frozen host, a pulled cable) or its machine dies: every
// wait of the station has its time-out, a time-out is a lost session (the unit undone, the
// user told, the station reconnected once a server answers, on the next one of config.conf
// when several are named), every new session gets every session option, and the screen
// never waits on a silent server twice. The program reaches the test server through
// relays that can hold every byte, as a frozen host does, or drop everything.
#include "core/conexaopropria.h"
#include "core/configconexao.h"
#include "core/transacao.h"
#include "core/vigiabanco.h"
#include "data/qu_interno.h"
#include "support/bancoteste.h"
#include "support/interruptorbanco.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QtTest>

#include <memory>

namespace {

// The screen's limit; a statement's answer is given 1 s of it.
constexpr int LIMITE_S = 3;

// A read through the query layer's executor, as the program's reads go.
bool ler(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select count(*) from silencio"));
    return QueryUtility::Interno::executar(q, "teste") && q.next();
}

bool inserir(const QSqlDatabase &db, int id)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("insert into silencio values (:id, 'x')"));
    q.bindValue(QStringLiteral(":id"), id);
    return QueryUtility::Interno::executar(q, "teste");
}

// What a session was set to: its lock waits, character set and number.
struct Sessao
{
    int esperaLinha = -1, esperaTabela = -1;
    QString caracteres;
    qint64 numero = 0;
};
Sessao sessao(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    Sessao s;
    q.prepare(QStringLiteral("select @@innodb_lock_wait_timeout, @@lock_wait_timeout, @@character_set_client, "
                             "connection_id()"));
    if (q.exec() && q.next())
        s = {q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString(), q.value(3).toLongLong()};
    return s;
}

// Ends a session from outside, as a server restart or its idle time-out does.
bool derrubar(qint64 numero, const QByteArray &porta)
{
    const ConfigConexao c = BancoTeste::servidor();
    bool ok = false;
    {
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("zq_derruba"));
        admin.setHostName(c.dbHostname);
        admin.setPort(porta.toInt());
        admin.setUserName(c.userName);
        admin.setPassword(c.password);
        ok = admin.open() && QSqlQuery(admin).exec(QStringLiteral("kill %1").arg(numero));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("zq_derruba"));
    return ok;
}

quint16 portaSemServidor()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort(); // free again once s is gone
}

} // namespace

class TstServidorSilencioso : public QObject
{
    Q_OBJECT
    std::unique_ptr<InterruptorBanco> m_rele;
    BancoTeste m_banco;
    QByteArray m_portaServidor;

    // The watch finds a server and opens the lost connections again (running events).
    static bool religou()
    {
        QElapsedTimer t;
        t.start();
        while (VigiaBanco::semResposta() && t.elapsed() < 15000)
            QTest::qWait(50);
        return !VigiaBanco::semResposta();
    }

private slots:
    void initTestCase()
    {
        // The fixtures' own connection goes straight to the server; the program's through
        // the relay.
        BancoTeste::apagarBase(QStringLiteral("zq_nenhuma"));
        m_portaServidor = qgetenv("ZQ_DB_PORT");
        m_rele = std::make_unique<InterruptorBanco>(m_portaServidor.toUShort());
        QVERIFY(m_rele->porta() != 0);
        qputenv("ZQ_DB_PORT", QByteArray::number(m_rele->porta()));
    }
    void init()
    {
        TempoBanco::definirLimite(LIMITE_S);
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Vazio));
        QVERIFY(BancoTeste::exec("create table silencio (id int primary key, nome varchar(20)) engine=InnoDB"));
        QVERIFY(BancoTeste::exec("insert into silencio values (1, 'um')"));
        QVERIFY(religou());
    }
    void cleanup()
    {
        m_rele->retomar();
        m_rele->religar();
        QVERIFY(religou());
        m_banco.destruir();
    }
    void cleanupTestCase()
    {
        TempoBanco::definirLimite(10);
        qputenv("ZQ_DB_PORT", m_portaServidor);
    }

    // A select, a statement inside a unit and the background connection each give up after
    // the time-out; what follows fails at once, a new unit too; the user is told once; the
    // server back, the station reconnects by itself and the unit cut is not in the database.
    void silencioNaoPrendeATela_data()
    {
        QTest::addColumn<QString>("onde");
        QTest::newRow("consulta") << "consulta";
        QTest::newRow("comando numa unidade") << "unidade";
        QTest::newRow("conexão de fundo") << "fundo";
    }
    void silencioNaoPrendeATela()
    {
        QFETCH(QString, onde);
        QSignalSpy semResposta(&VigiaBanco::instancia(), &VigiaBanco::semRespostaDoServidor);
        QSignalSpy voltou(&VigiaBanco::instancia(), &VigiaBanco::conexaoRestabelecida);
        const QSqlDatabase db = onde == "fundo" ? conexaoFundo() : QSqlDatabase::database();
        QVERIFY(db.isOpen());
        std::unique_ptr<Transacao> unidade;
        if (onde == "unidade") {
            unidade = std::make_unique<Transacao>(db);
            QVERIFY(*unidade);
            QVERIFY(inserir(db, 2));
        }
        const auto passo = [&] { return onde == "unidade" ? inserir(db, 3) : ler(db); };

        // Held for three limits at most: a station without time-outs waits that long, then goes on.
        m_rele->silenciar(3 * LIMITE_S * 1000);
        QElapsedTimer t;
        t.start();
        QVERIFY(!passo());
        const qint64 primeiro = t.elapsed();
        QVERIFY2(primeiro >= TempoBanco::resposta() * 1000 - 300 && primeiro < LIMITE_S * 1000 + 700,
                 qPrintable(QString::number(primeiro)));
        // Nothing after it waits on the silent server again: the screen's whole wait stays
        // within the limit.
        for (int i = 0; i < 5; ++i)
            QVERIFY(!passo());
        if (unidade) {
            QVERIFY(!unidade->commit());
            unidade->rollback();
            unidade.reset();
        }
        {
            Transacao nova(db);
            QVERIFY(!nova);
        }
        QVERIFY2(t.elapsed() < LIMITE_S * 1000 + 700, qPrintable(QString::number(t.elapsed())));
        QVERIFY(VigiaBanco::semResposta());
        QCOMPARE(semResposta.count(), 1);
        QCOMPARE(semResposta.at(0).at(1).toInt(), TempoBanco::resposta());

        m_rele->retomar();
        QVERIFY(religou());
        QCOMPARE(voltou.count(), 1);
        QVERIFY(ler(db));
        QCOMPARE(BancoTeste::valor("select group_concat(id order by id) from silencio").toString(),
                 QStringLiteral("1"));
        QVERIFY(inserir(db, 4));
    }

    // Every new session of every connection gets every session option: after the client
    // library reopened it by itself, and after the watch reopened it. Its lock waits stay
    // under the time-out, its text is 4-byte UTF-8, and a silent server still times it out.
    void opcoesEmCadaSessaoNova_data()
    {
        QTest::addColumn<QString>("conexao");
        QTest::addColumn<bool>("pelaBiblioteca");
        QTest::addColumn<int>("espera");
        // With a 4 s limit (2 s for an answer) the waits are 1 s, the print run's none.
        QTest::newRow("padrão, pela biblioteca") << "padrao" << true << 1;
        QTest::newRow("padrão, pela vigia") << "padrao" << false << 1;
        QTest::newRow("fundo, pela biblioteca") << "fundo" << true << 1;
        QTest::newRow("fundo, pela vigia") << "fundo" << false << 1;
        QTest::newRow("sem religação, pela vigia") << "propria" << false << 0;
    }
    void opcoesEmCadaSessaoNova()
    {
        QFETCH(QString, conexao);
        QFETCH(bool, pelaBiblioteca);
        QFETCH(int, espera);
        TempoBanco::definirLimite(4);
        ConexaoPropria propria(QStringLiteral("zq_teste_propria"), {0, false});
        const auto db = [&] {
            return conexao == "padrao" ? QSqlDatabase::database() : conexao == "fundo" ? conexaoFundo() : propria.db();
        };
        QVERIFY(db().isOpen());
        const qint64 antes = sessao(db()).numero;
        QVERIFY(antes > 0);
        if (pelaBiblioteca) {
            // The server drops the session (a restart, an idle time-out): the next
            // statement reopens it by itself.
            QVERIFY(derrubar(antes, m_portaServidor));
        } else {
            // The server's machine is gone for a while.
            m_rele->desligar();
            QVERIFY(!ler(db()));
            m_rele->religar();
            QVERIFY(religou());
        }
        const Sessao s = sessao(db());
        QVERIFY(s.numero != 0 && s.numero != antes);
        QCOMPARE(s.esperaLinha, espera);
        QCOMPARE(s.esperaTabela, espera);
        QCOMPARE(s.caracteres, QStringLiteral("utf8mb4"));
        m_rele->silenciar(9000);
        QElapsedTimer t;
        t.start();
        QVERIFY(!ler(db()));
        QVERIFY2(t.elapsed() < 4000 + 700, qPrintable(QString::number(t.elapsed())));
    }

    // config.conf's host line names several servers, tried in order: a port where nothing
    // listens is passed over; when the server in use is lost the station goes on with the
    // next one, the background connection too, and a server back is not needed.
    void variosServidores()
    {
        InterruptorBanco segundo(m_portaServidor.toUShort());
        ConfigConexao c = m_banco.config();
        c.dbHostname = QStringLiteral("127.0.0.1:%1, 127.0.0.1").arg(portaSemServidor());
        c.port = QString::number(m_rele->porta());
        QVERIFY(abrirConexaoPadrao(c));
        QCOMPARE(QSqlDatabase::database().port(), int(m_rele->porta()));
        QVERIFY(ler(QSqlDatabase::database()));

        c.dbHostname = QStringLiteral("127.0.0.1:%1,127.0.0.1:%2").arg(m_rele->porta()).arg(segundo.porta());
        QVERIFY(abrirConexaoPadrao(c));
        QVERIFY(ler(conexaoFundo()));
        QCOMPARE(conexaoFundo().port(), int(m_rele->porta()));

        // The statement under way when the server goes: refused, or run on the next server
        // once its own could not prepare there; the next one runs there.
        m_rele->desligar();
        QElapsedTimer t;
        t.start();
        ler(QSqlDatabase::database());
        QVERIFY(ler(QSqlDatabase::database()));
        QVERIFY2(t.elapsed() < TempoBanco::SONDA_MS + 1500, qPrintable(QString::number(t.elapsed())));
        QCOMPARE(QSqlDatabase::database().port(), int(segundo.porta()));
        QCOMPARE(VigiaBanco::instancia().servidorAtual(), QStringLiteral("127.0.0.1:%1").arg(segundo.porta()));
        QVERIFY(ler(conexaoFundo()));
        QCOMPARE(conexaoFundo().port(), int(segundo.porta()));
        QVERIFY(!VigiaBanco::semResposta());
    }

    // The program may end while a try of the servers waits on the silent one; its end then
    // waits for that try instead of tearing the database layer down under it.
    void fimEsperaATentativa()
    {
        m_rele->silenciar();
        QVERIFY(!ler(QSqlDatabase::database()));
        QVERIFY(VigiaBanco::semResposta());
        QVERIFY(!VigiaBanco::instancia().esperarSonda(0));
        QElapsedTimer t;
        t.start();
        QVERIFY(VigiaBanco::instancia().esperarSonda((TempoBanco::CONEXAO_S + 5) * 1000));
        QVERIFY2(t.elapsed() < (TempoBanco::CONEXAO_S + 1) * 1000, qPrintable(QString::number(t.elapsed())));
    }
};

QTEST_GUILESS_MAIN(TstServidorSilencioso)
#include "tst_servidorsilencioso.moc"
