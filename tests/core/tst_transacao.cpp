// One unit of work per connection: a second one on the same connection is refused and the
// first stays whole (the server would otherwise commit it at the second BEGIN). A statement
// that fails inside a unit fails all of it: nothing after it reaches the server and COMMIT
// is never sent.
#include "support/bancoteste.h"
#include "support/outraestacao.h"
#include "core/driverbanco.h"
#include "core/falhabanco.h"
#include "core/transacao.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>

class TstTransacao : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    static int linhas() { return BancoTeste::valor("select count(*) from config where tag=900").toInt(); }
    static int comandosCommit()
    {
        QSqlQuery q;
        return q.exec("show session status like 'Com_commit'") && q.next() ? q.value(1).toInt() : -1;
    }
    static bool gravar(QSqlQuery &q, int id)
    {
        q.prepare("insert into t_unidade (id, v) values (?, 0)");
        q.addBindValue(id);
        return q.exec();
    }

private slots:
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
        QVERIFY(BancoTeste::exec("delete from config where tag=900"));
    }
    void cleanup() { m_banco.destruir(); }

    void segundaNaMesmaConexaoRecusada()
    {
        QSqlDatabase db = QSqlDatabase::database();
        {
            Transacao primeira(db);
            QVERIFY(primeira.aberta());
            QVERIFY(Transacao::abertaEm(db));
            QVERIFY(QSqlQuery(db).exec("insert into config (tag, valor) values (900, 'a')"));
            {
                QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Transacao recusada"));
                Transacao segunda(db);
                QVERIFY(!segunda.aberta());
                QVERIFY(!segunda.commit());
            }
            // The refused one ending leaves the first registered and open.
            QVERIFY(Transacao::abertaEm(db));
            QVERIFY(primeira.rollback());
        }
        // Nothing of the first unit was committed by the refused BEGIN.
        QCOMPARE(linhas(), 0);
        QVERIFY(!Transacao::algumaAberta());
        Transacao depois(db);
        QVERIFY(depois.aberta());
    }

    void outraConexaoIndependente()
    {
        QSqlDatabase db = QSqlDatabase::database();
        {
            QSqlDatabase outra = QSqlDatabase::cloneDatabase(db, "outra");
            QVERIFY(outra.open());
            Transacao primeira(db);
            Transacao segunda(outra);
            QVERIFY(primeira.aberta());
            QVERIFY(segunda.aberta());
            QVERIFY(QSqlQuery(outra).exec("insert into config (tag, valor) values (900, 'b')"));
            QVERIFY(segunda.commit());
            QVERIFY(!Transacao::abertaEm(outra));
            QVERIFY(Transacao::abertaEm(db));
        }
        QSqlDatabase::removeDatabase("outra");
        QCOMPARE(linhas(), 1);
    }

    // A statement that fails (to run or to prepare) undoes the unit at once: what came before
    // is gone, what comes after never reaches the server, the commit is refused without a
    // COMMIT, and the connection is whole again for the next unit.
    void falhaDesfazAUnidade_data()
    {
        QTest::addColumn<QString>("falha");
        QTest::newRow("chave repetida") << "insert into t_unidade (id, v) values (1, 0)";
        QTest::newRow("não prepara") << "insert into t_unidade (id, coluna_que_nao_existe) values (5, 0)";
        QTest::newRow("tabela ausente") << "update tabela_que_nao_existe set v=1";
    }
    void falhaDesfazAUnidade()
    {
        QFETCH(QString, falha);
        QVERIFY(BancoTeste::exec("create table t_unidade (id int primary key, v int) engine=InnoDB"));
        QSqlDatabase db = QSqlDatabase::database();
        QVERIFY(DriverBanco::de(db));
        const int commits = comandosCommit();
        {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unidade desfeita"));
            Transacao t(db);
            QVERIFY(t);
            QSqlQuery q(db);
            QVERIFY(gravar(q, 1));
            QSqlQuery f(db);
            f.prepare(falha);
            QVERIFY(!f.exec());
            QCOMPARE(DriverBanco::de(db)->unidade(), DriverBanco::Unidade::Desfeita);
            // What a caller that does not look would send next.
            QVERIFY(!gravar(q, 2));
            QVERIFY(q.lastError().text().contains("desfeita"));
            QVERIFY(!QSqlQuery(db).exec("insert into t_unidade (id, v) values (3, 0)"));
            QVERIFY(!t.commit());
        }
        QCOMPARE(BancoTeste::valor("select count(*) from t_unidade").toInt(), 0);
        QCOMPARE(comandosCommit(), commits);
        QCOMPARE(DriverBanco::de(db)->unidade(), DriverBanco::Unidade::Nenhuma);
        // The next unit is a fresh one.
        {
            Transacao t(db);
            QSqlQuery q(db);
            QVERIFY(gravar(q, 4));
            QVERIFY(t.commit());
        }
        QCOMPARE(BancoTeste::valor("select group_concat(id) from t_unidade").toString(), QString("4"));
    }

    // A statement larger than the server takes in one packet would make it drop the
    // session. It is refused without being sent, as the server's own refusal of the data:
    // the session stays, the unit it was in is undone, and a large one that fits goes.
    void comandoMaiorQueOPacote()
    {
        QVERIFY(BancoTeste::exec("create table t_unidade (id int primary key, v longtext) engine=InnoDB"));
        QSqlDatabase db = QSqlDatabase::database();
        const qint64 limite = DriverBanco::de(db)->maximoPacote();
        QCOMPARE(limite, BancoTeste::valor("select @@max_allowed_packet").toLongLong());
        const QVariant sessao = BancoTeste::valor("select connection_id()");
        const QString grande(int(limite), QChar(0x00e7)); // two bytes each in UTF-8

        QSqlQuery q(db);
        q.prepare("insert into t_unidade (id, v) values (1, ?)");
        q.addBindValue(grande);
        QVERIFY(!q.exec());
        QCOMPARE(q.lastError().nativeErrorCode(), QString("1153"));
        QVERIFY(FalhaBanco::recusaDosDados(FalhaBanco::ultima()));
        QVERIFY(!QSqlQuery(db).exec("insert into t_unidade (id, v) values (2, '" + grande + "')"));
        QVERIFY(FalhaBanco::recusaDosDados(FalhaBanco::ultima()));
        QCOMPARE(BancoTeste::valor("select connection_id()"), sessao);
        {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unidade desfeita"));
            Transacao t(db);
            QVERIFY(gravar(q, 3));
            QSqlQuery g(db);
            g.prepare("update t_unidade set v=? where id=3");
            g.addBindValue(grande);
            QVERIFY(!g.exec());
            QCOMPARE(DriverBanco::de(db)->unidade(), DriverBanco::Unidade::Desfeita);
            QVERIFY(!t.commit());
        }
        QCOMPARE(BancoTeste::valor("select count(*) from t_unidade").toInt(), 0);

        q.prepare("insert into t_unidade (id, v) values (4, ?)");
        q.addBindValue(QString(int(limite / 4), QLatin1Char('x')));
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        QCOMPARE(BancoTeste::valor("select length(v) from t_unidade where id=4").toLongLong(), limite / 4);
        QCOMPARE(BancoTeste::valor("select connection_id()"), sessao);
    }

    // The server itself ends the unit (this session chosen as a deadlock's victim, as a
    // cluster node aborts a conflicting transaction): the statements the caller sends after
    // it would run one by one in autocommit and be stored in pieces. None is sent.
    void unidadeAbortadaPeloServidorNaoGravaOResto()
    {
        QVERIFY(BancoTeste::exec("create table t_unidade (id int primary key, v int) engine=InnoDB"));
        QVERIFY(BancoTeste::exec("insert into t_unidade (id, v) with recursive n (i) as (select 1 union all "
                                 "select i + 1 from n where i < 60) select i, 0 from n"));
        QSqlDatabase db = QSqlDatabase::database();
        QVERIFY(BancoTeste::exec("set session innodb_lock_wait_timeout=20"));
        const int commits = comandosCommit();
        OutraEstacao outra(m_banco.config());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unidade desfeita"));
        {
            Transacao t(db);
            QSqlQuery q(db);
            QVERIFY(q.exec("update t_unidade set v=1 where id=1"));
            // The other station takes rows 2..60, then waits for row 1.
            outra.executarDepois(
                {"update t_unidade set v=2 where id between 2 and 60", "update t_unidade set v=2 where id=1"}, 0);
            QThread::msleep(700);
            // Row 2 closes the circle: the lighter unit (this one) is rolled back by the server.
            QVERIFY(!q.exec("update t_unidade set v=1 where id=2"));
            QCOMPARE(q.lastError().nativeErrorCode(), QString("1213"));
            QVERIFY(!gravar(q, 100));
            QVERIFY(!q.exec("update t_unidade set v=9 where id=60"));
            QVERIFY(!t.commit());
            QCOMPARE(DriverBanco::de(db)->falhaDaUnidade().nativeErrorCode(), QString("1213"));
        }
        QVERIFY(outra.terminar());
        QCOMPARE(BancoTeste::valor("select count(*) from t_unidade where id=100").toInt(), 0);
        QCOMPARE(BancoTeste::valor("select sum(v=2) from t_unidade").toInt(), 60);
        QCOMPARE(comandosCommit(), commits);
    }

    // A statement that commits by itself (DDL) ends the server's transaction under the unit:
    // the rest is not sent and the unit reports its failure instead of a COMMIT of nothing.
    void comandoQueEncerraATransacaoFalhaAUnidade()
    {
        QVERIFY(BancoTeste::exec("create table t_unidade (id int primary key, v int) engine=InnoDB"));
        QSqlDatabase db = QSqlDatabase::database();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unidade desfeita"));
        Transacao t(db);
        QSqlQuery q(db);
        QVERIFY(gravar(q, 1));
        QVERIFY(q.exec("create table t_outra (id int)"));
        QVERIFY(!gravar(q, 2));
        QVERIFY(!t.commit());
        t.rollback();
        QCOMPARE(BancoTeste::valor("select count(*) from t_unidade where id=2").toInt(), 0);
    }

    // The session killed in the middle of a unit: nothing after it is written, the commit is
    // refused, and once the unit has ended the connection opens a new session by itself.
    void sessaoPerdidaNoMeioDaUnidade_data()
    {
        QTest::addColumn<bool>("antesDoCommit");
        QTest::newRow("comandos depois da queda") << false;
        QTest::newRow("queda logo antes do commit") << true;
    }
    void sessaoPerdidaNoMeioDaUnidade()
    {
        QFETCH(bool, antesDoCommit);
        QVERIFY(BancoTeste::exec("create table t_unidade (id int primary key, v int) engine=InnoDB"));
        QSqlDatabase db = QSqlDatabase::database();
        const QString id = BancoTeste::valor("select connection_id()").toString();
        if (!antesDoCommit)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unidade desfeita"));
        {
            Transacao t(db);
            QSqlQuery q(db);
            QVERIFY(gravar(q, 1));
            {
                QSqlDatabase outra = QSqlDatabase::cloneDatabase(db, "matador");
                QVERIFY(outra.open());
                QVERIFY(QSqlQuery(outra).exec(QStringLiteral("kill connection %1").arg(id)));
            }
            QSqlDatabase::removeDatabase("matador");
            if (!antesDoCommit) {
                QVERIFY(!gravar(q, 2));
                QVERIFY(!gravar(q, 3));
            }
            QVERIFY(!t.commit());
            QVERIFY(t.rollback());
        }
        QVERIFY(BancoTeste::valor("select connection_id()").toString() != id);
        QCOMPARE(BancoTeste::valor("select count(*) from t_unidade").toInt(), 0);
    }

    // A list read on a session since gone (the connection opened again, or the client
    // library's own reconnection after a kill) has no rows left: reading them gives nothing
    // instead of reading what the client library freed, and a new read works.
    void linhasDeSessaoPerdida_data()
    {
        QTest::addColumn<bool>("reabrir");
        QTest::newRow("conexão aberta de novo") << true;
        QTest::newRow("sessão derrubada no servidor") << false;
    }
    void linhasDeSessaoPerdida()
    {
        QFETCH(bool, reabrir);
        QVERIFY(BancoTeste::exec("create table t_unidade (id int primary key, v int) engine=InnoDB"));
        QSqlQuery g;
        for (int i = 1; i <= 3; ++i)
            QVERIFY(gravar(g, i));
        QSqlDatabase db = QSqlDatabase::database();
        QSqlQuery lista(db);
        QVERIFY(lista.prepare("select id from t_unidade where id > ? order by id"));
        lista.addBindValue(0);
        QVERIFY(lista.exec());
        QVERIFY(lista.next());
        QCOMPARE(lista.value(0).toInt(), 1);
        QVERIFY(DriverBanco::resultadoVivo(lista));
        if (reabrir) {
            db.close();
            QVERIFY(db.open());
        } else {
            const QString id = BancoTeste::valor("select connection_id()").toString();
            {
                QSqlDatabase outra = QSqlDatabase::cloneDatabase(db, "matador");
                QVERIFY(outra.open());
                QVERIFY(QSqlQuery(outra).exec(QStringLiteral("kill connection %1").arg(id)));
            }
            QSqlDatabase::removeDatabase("matador");
            QVERIFY(BancoTeste::valor("select connection_id()").toString() != id);
        }
        QVERIFY(!DriverBanco::resultadoVivo(lista));
        QVERIFY(!lista.seek(2));
        QVERIFY(!lista.value(0).isValid());
        QCOMPARE(BancoTeste::valor("select count(*) from t_unidade").toInt(), 3);
    }

    // Outside a unit a failure is the statement's own: the next one runs as always.
    void foraDaUnidadeCadaComandoPorSi()
    {
        QVERIFY(BancoTeste::exec("create table t_unidade (id int primary key, v int) engine=InnoDB"));
        QSqlQuery q;
        QVERIFY(gravar(q, 1));
        QVERIFY(!gravar(q, 1));
        QVERIFY(gravar(q, 2));
        QCOMPARE(BancoTeste::valor("select count(*) from t_unidade").toInt(), 2);
    }
};

QTEST_GUILESS_MAIN(TstTransacao)
#include "tst_transacao.moc"
