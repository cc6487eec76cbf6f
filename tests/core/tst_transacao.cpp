// One unit of work per connection: a second one on the same connection is refused and the
// first stays whole (the server would otherwise commit it at the second BEGIN).
#include "support/bancoteste.h"
#include "core/transacao.h"

#include <QSqlQuery>
#include <QtTest>

class TstTransacao : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    static int linhas() { return BancoTeste::valor("select count(*) from config where tag=900").toInt(); }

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
};

QTEST_GUILESS_MAIN(TstTransacao)
#include "tst_transacao.moc"
