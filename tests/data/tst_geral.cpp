/*
 * Tests the generic delete-by-id queries on an empty schema, with three small tables made in init.
 * DeleteIdTable accepts only certain table and column pairs, refusing others with a warning and no
 * change. DeleteListIdTable takes its column before its table and accepts a different set of
 * pairs.
 */
#include "support/bancoteste.h"
#include "core/driverbanco.h"
#include "core/globais.h"
#include "data/qu_geral.h"

#include <QSqlDatabase>
#include <QtTest>

class TstGeral : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    static int contar(const QString &tabela)
    {
        // The table name is spliced in as text; only the fixed names used below are passed.
        return BancoTeste::valor(QStringLiteral("select count(*) from %1").arg(tabela)).toInt();
    }

private slots:
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Vazio));
        QVERIFY(BancoTeste::exec("create table mesa (id_mesa int not null, nome varchar(10))"));
        QVERIFY(BancoTeste::exec("create table pedido (id_pedido int not null)"));
        QVERIFY(BancoTeste::exec("create table estoque (id_estoque int not null)"));
        // Ids 0 and -3 check that zero and negative ids are deleted like any other id.
        QVERIFY(BancoTeste::exec("insert into mesa values (0,'zero'),(1,'um'),(2,'dois'),(-3,'neg')"));
        QVERIFY(BancoTeste::exec("insert into estoque values (1),(2),(3),(4)"));
    }
    void cleanup() { m_banco.destruir(); }

    void conexaoPadraoVemDoConfigConf()
    {
        // The fixture opened the default connection from a real config.conf.
        QVERIFY(QFile::exists(m_banco.diretorio() + "/config.conf"));
        QCOMPARE(QSqlDatabase::database().databaseName(), m_banco.nome());
        QCOMPARE(QSqlDatabase::database().driverName(), nomeDriverBanco());
    }

    void apagaPorId()
    {
        QVERIFY(QueryUtility::Geral::DeleteIdTable(1, "mesa", "id_mesa"));
        QCOMPARE(contar("mesa"), 3);
        QVERIFY(QueryUtility::Geral::DeleteIdTable(-3, "mesa", "id_mesa")); // minus sign kept
        QCOMPARE(contar("mesa"), 2);
        QVERIFY(QueryUtility::Geral::DeleteIdTable(0, "mesa", "id_mesa"));
        QCOMPARE(contar("mesa"), 1);
        QVERIFY(QueryUtility::Geral::DeleteIdTable(99, "mesa", "id_mesa")); // no row: still true
        QCOMPARE(contar("mesa"), 1);
    }

    void recusaForaDaLista_data()
    {
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("coluna");
        // clang-format off
        QTest::newRow("tabela desconhecida") << "usuario" << "id_usuario";
        QTest::newRow("coluna trocada") << "mesa" << "nome";
        QTest::newRow("injecao na tabela") << "mesa where 1=1 or id_mesa" << "id_mesa";
        QTest::newRow("injecao na coluna") << "mesa" << "id_mesa=id_mesa or id_mesa";
        // estoque with id_estoque is accepted by DeleteListIdTable but refused here.
        QTest::newRow("par de lista") << "estoque" << "id_estoque";
        // clang-format on
    }
    void recusaForaDaLista()
    {
        QFETCH(QString, tabela);
        QFETCH(QString, coluna);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^DeleteIdTable error"));
        QVERIFY(!QueryUtility::Geral::DeleteIdTable(1, tabela, coluna));
        // Unchanged row counts show the refusal came before any delete ran.
        QCOMPARE(contar("mesa"), 4);
        QCOMPARE(contar("estoque"), 4);
    }

    void tabelaAusenteFalhaSemEstragarConexao()
    {
        // pedido_detalhe is allowed but absent here: the driver's error, then business as usual.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^DeleteIdTable error"));
        QVERIFY(!QueryUtility::Geral::DeleteIdTable(1, "pedido_detalhe", "id_pedidodetalhe"));
        // The same connection still deletes after the driver error.
        QVERIFY(QueryUtility::Geral::DeleteIdTable(2, "mesa", "id_mesa"));
        QCOMPARE(contar("mesa"), 3);
    }

    void apagaLista()
    {
        // The column comes before the table in this call, the reverse of DeleteIdTable.
        QVERIFY(QueryUtility::Geral::DeleteListIdTable({1, 3}, "id_estoque", "estoque"));
        QCOMPARE(contar("estoque"), 2);
        // An empty list succeeds and deletes nothing.
        QVERIFY(QueryUtility::Geral::DeleteListIdTable({}, "id_estoque", "estoque"));
        QCOMPARE(contar("estoque"), 2);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^DeleteListIdTable error"));
        // mesa with id_mesa, which DeleteIdTable accepts, is refused by this call.
        QVERIFY(!QueryUtility::Geral::DeleteListIdTable({2}, "id_mesa", "mesa"));
        QCOMPARE(contar("mesa"), 4);
    }
};

QTEST_GUILESS_MAIN(TstGeral)
#include "tst_geral.moc"
