// The shop's server restarts (power cut, update): the station carries on without a
// restart of its own, and a transaction caught by the restart is not half-written.
#include "core/configconexao.h"
#include "core/semreconexao.h"
#include "support/bancoteste.h"

#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

class TstReconexao : public QObject
{
    Q_OBJECT
    QTemporaryDir m_servidor{QStringLiteral("/tmp/zqreconexao.XXXXXX")};
    QTemporaryDir m_trabalho;
    QString m_anterior;

    bool servidores(const QString &acao)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZQ_SO_MARIADB"), QStringLiteral("1"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("bash"), {BancoTeste::arquivoProjeto(QStringLiteral("tests/support/servidores.sh")), acao, m_servidor.path()});
        return p.waitForFinished(120000) && p.exitCode() == 0;
    }
    static int contar(const QString &sql)
    {
        QSqlQuery q;
        return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_servidor.isValid() && m_trabalho.isValid());
        QVERIFY(servidores(QStringLiteral("start")));
        QFile env(m_servidor.path() + QStringLiteral("/env"));
        QVERIFY(env.open(QIODevice::ReadOnly));
        ConfigConexao c;
        c.dbHostname = QStringLiteral("127.0.0.1");
        for (const QByteArray &linha : env.readAll().split('\n')) {
            const QString l = QString::fromUtf8(linha);
            if (l.startsWith(QLatin1String("export ZQ_DB_PORT=")))
                c.port = l.section(QLatin1Char('='), 1);
            else if (l.startsWith(QLatin1String("export ZQ_DB_USER=")))
                c.userName = l.section(QLatin1Char('='), 1);
            else if (l.startsWith(QLatin1String("export ZQ_DB_PASS=")))
                c.password = l.section(QLatin1Char('='), 1);
        }
        {
            QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("criador"));
            admin.setHostName(c.dbHostname);
            admin.setPort(c.port.toInt());
            admin.setUserName(c.userName);
            admin.setPassword(c.password);
            QVERIFY(admin.open());
            QVERIFY(QSqlQuery(admin).exec(QStringLiteral("create database loja")));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("criador"));
        m_anterior = QDir::currentPath();
        QDir::setCurrent(m_trabalho.path());
        c.dbName = QStringLiteral("loja");
        QVERIFY(gravarConfigConf(c));
        QVERIFY(abrirConexaoPadrao(lerConfigConf()));
        QVERIFY(QSqlQuery().exec(QStringLiteral("create table mesa (id int primary key, nome varchar(20)) engine=InnoDB")));
    }
    void cleanupTestCase()
    {
        QSqlDatabase::database().close();
        QSqlDatabase::removeDatabase(QSqlDatabase::defaultConnection);
        QDir::setCurrent(m_anterior);
        servidores(QStringLiteral("stop"));
    }

    void voltaDepoisDoReinicio()
    {
        QVERIFY(QSqlQuery().exec(QStringLiteral("insert into mesa values (1, 'um')")));
        QVERIFY(servidores(QStringLiteral("reiniciar-mariadb")));
        // The next statement of the program (prepared, with a bound value) just works.
        QSqlQuery q;
        QVERIFY(q.prepare(QStringLiteral("select nome from mesa where id=:id")));
        q.bindValue(QStringLiteral(":id"), 1);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("um"));
    }

    void transacaoInterrompidaNaoFicaPelaMetade()
    {
        QSqlDatabase db = QSqlDatabase::database();
        QVERIFY(db.transaction());
        QVERIFY(QSqlQuery().exec(QStringLiteral("insert into mesa values (2, 'dois')")));
        QVERIFY(servidores(QStringLiteral("reiniciar-mariadb")));
        // Inside the transaction the statement fails instead of running on a new session.
        QSqlQuery q;
        const bool segunda = q.exec(QStringLiteral("insert into mesa values (3, 'tres')"));
        if (!segunda) {
            db.rollback();
        } else {
            db.commit();
        }
        QVERIFY2(!segunda, "a transação interrompida não pode continuar numa sessão nova");
        QCOMPARE(contar(QStringLiteral("select count(*) from mesa where id in (2, 3)")), 0);
        QCOMPARE(contar(QStringLiteral("select count(*) from mesa")), 1);
    }

    void comandoPreparadoNaTransacaoProtegida()
    {
        QSqlDatabase db = QSqlDatabase::database();
        QVERIFY(db.transaction());
        {
            const SemReconexao guarda(db);
            QVERIFY(guarda.ativo());
            QVERIFY(QSqlQuery().exec(QStringLiteral("insert into mesa values (4, 'quatro')")));
            QVERIFY(servidores(QStringLiteral("reiniciar-mariadb")));
            // A statement whose preparation fails is run again by Qt as plain text, which
            // would reopen the session and write outside the transaction: not while guarded.
            QSqlQuery q;
            q.prepare(QStringLiteral("insert into mesa values (:id, 'cinco')"));
            q.bindValue(QStringLiteral(":id"), 5);
            QVERIFY(!q.exec());
            QSqlQuery outra;
            QVERIFY(!outra.exec(QStringLiteral("insert into mesa values (6, 'seis')")));
            db.rollback();
        }
        // Without the guard the connection reopens at the next statement.
        QCOMPARE(contar(QStringLiteral("select count(*) from mesa where id in (4, 5, 6)")), 0);
        QCOMPARE(contar(QStringLiteral("select count(*) from mesa")), 1);
    }
};

QTEST_GUILESS_MAIN(TstReconexao)
#include "tst_reconexao.moc"
