// One station on a three-node Galera cluster (tests/support/galera.sh, started by
// `ZQ_GALERA=1 ./test.sh`): the reads that follow another station's notice wait for the
// cluster, and a station whose node dies goes on with the next node of its host line.
// Skipped without a cluster.
#include "core/conexaopropria.h"
#include "core/configconexao.h"
#include "core/driverbanco.h"
#include "core/vigiabanco.h"
#include "support/bancoteste.h"
#include "support/nocluster.h"

#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace {

bool script(const QString &acao, int no)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(
        QStringLiteral("bash"),
        {qEnvironmentVariable("ZQ_GALERA_SCRIPT"), acao, qEnvironmentVariable("ZQ_GALERA_BASE"), QString::number(no)});
    return p.waitForFinished(300000) && p.exitCode() == 0;
}

int valor(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    q.prepare(sql);
    return q.exec() && q.next() ? q.value(0).toInt() : -1;
}

} // namespace

class TstEstacao : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

private slots:
    void initTestCase()
    {
        if (portaDoNo(1) == 0)
            QSKIP("sem cluster Galera (ZQ_GALERA=1 ./test.sh o inicia)");
    }
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Vazio));
        QVERIFY(BancoTeste::exec("create table aviso (id int primary key) engine=InnoDB"));
    }
    void cleanup() { m_banco.destruir(); }

    // Another station on node 2 commits a row and announces it at once (a print job, a
    // dispatched order); this station, on node 1, reads it on the connection that acts on
    // such notices (the background work's, the print run's): every time it is there.
    void leituraDepoisDoAvisoEsperaOCluster()
    {
        ConexaoPropria impressao(QStringLiteral("zq_teste_impressao"), {0, false, true});
        const QSqlDatabase fundo = conexaoFundo();
        QVERIFY(fundo.isOpen() && impressao.db().isOpen());
        QVERIFY(sessaoEmCluster(fundo));
        QCOMPARE(valor(fundo, "select @@session.wsrep_sync_wait"), 1);
        QCOMPARE(valor(impressao.db(), "select @@session.wsrep_sync_wait"), 1);
        // The window's own connection does not wait on every read.
        QCOMPARE(valor(QSqlDatabase::database(), "select @@session.wsrep_sync_wait"), 0);

        const QString nome = QStringLiteral("outra_estacao");
        int faltas = 0;
        {
            QSqlDatabase outra = conectarAoNo(nome, 2, m_banco.nome());
            QVERIFY(outra.isOpen());
            for (int i = 1; i <= 300; ++i) {
                QSqlQuery q(outra);
                q.prepare(QStringLiteral("insert into aviso values (?)"));
                q.addBindValue(i);
                QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
                const QString sql = QStringLiteral("select count(*) from aviso where id=%1").arg(i);
                if (valor(i % 2 ? fundo : impressao.db(), sql) != 1)
                    ++faltas;
            }
        }
        QSqlDatabase::removeDatabase(nome);
        QCOMPARE(faltas, 0);
    }

    // config.conf names the three nodes; the station's node dies: the statement under way
    // fails, and the station goes on with the next node, the background connection too.
    // The node back, what was written meanwhile is on it.
    void noPerdidoSegueParaOProximo()
    {
        ConfigConexao c = m_banco.config();
        c.dbHostname = QStringLiteral("127.0.0.1:%1,127.0.0.1:%2,127.0.0.1:%3")
                           .arg(portaDoNo(1))
                           .arg(portaDoNo(2))
                           .arg(portaDoNo(3));
        QVERIFY(abrirConexaoPadrao(c));
        QCOMPARE(QSqlDatabase::database().port(), portaDoNo(1));
        QCOMPARE(conexaoFundo().port(), portaDoNo(1));

        QVERIFY(script(QStringLiteral("parar-no"), 1));
        // The statement under way is refused, or runs on the next node once it could not
        // prepare on its own; the next one runs there.
        QSqlQuery q;
        q.prepare(QStringLiteral("insert into aviso values (1)"));
        if (!q.exec()) {
            q.prepare(QStringLiteral("insert into aviso values (1)"));
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        }
        QCOMPARE(QSqlDatabase::database().port(), portaDoNo(2));
        QCOMPARE(valor(conexaoFundo(), "select count(*) from aviso"), 1);
        QCOMPARE(conexaoFundo().port(), portaDoNo(2));
        QVERIFY(!VigiaBanco::semResposta());

        QVERIFY(script(QStringLiteral("iniciar-no"), 1));
        const QString nome = QStringLiteral("no_de_volta");
        {
            QSqlDatabase volta = conectarAoNo(nome, 1, m_banco.nome());
            QVERIFY(volta.isOpen());
            QVERIFY(QSqlQuery(volta).exec(QStringLiteral("set session wsrep_sync_wait=1")));
            QCOMPARE(valor(volta, "select count(*) from aviso"), 1);
        }
        QSqlDatabase::removeDatabase(nome);
    }
};

QTEST_GUILESS_MAIN(TstEstacao)
#include "tst_estacao.moc"
