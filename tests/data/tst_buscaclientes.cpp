// The customer search on the real database: its candidates come from the n-gram index of
// names and phones, and it must give exactly what the search gave before the index, over
// the texts that make the comparisons tricky (case, accents, digits in names, punctuated
// phones, "%", "_", "!", quotes, one-letter and empty words); customers written after the
// index was built are found, and a server without the index searches as before.
#include "support/bancoteste.h"
#include "support/buscaclientesantes.h"
#include "data/qu_clientes.h"

#include <QSqlQueryModel>
#include <QtTest>

class TstBuscaClientes : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    static QList<int> ids(const QSqlQueryModel &m)
    {
        QList<int> r;
        for (int i = 0; i < m.rowCount(); ++i)
            r << m.index(i, 0).data().toInt();
        return r;
    }
    static QList<int> busca(const QString &texto, int limite = 20)
    {
        QSqlQueryModel m;
        if (limite == 20)
            QueryUtility::LerClientes(nullptr, texto, &m);
        else
            QueryUtility::LerClientesLimite(texto, &m, limite);
        return ids(m);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        QVERIFY2(BancoTeste::valor("select count(*) from information_schema.tables where table_schema=database() "
                                   "and table_name='cliente_busca'").toInt() == 1,
                 "o servidor de teste carrega o Mroonga (tests/support/servidores.sh)");
        QVERIFY(BancoTeste::exec(
            "insert into cliente (id_cliente, nome, fone, celular) values "
            "(10, 'José da Silva', '(11) 2345-0001', ''), (11, 'JOSE SILVEIRA', '', '(11) 91234-0002'), "
            "(12, 'Ângela Müller', '1123450001', NULL), (13, 'angela muller', '', ''), (14, 'Cliente 15', '', ''), "
            "(15, 'Cliente 150', '(19) 3333-1500', ''), (16, 'Promo 50% off', '', ''), (17, 'Promo 50 off', '', ''), "
            "(18, 'Casa_Azul', '', ''), (19, 'CasaXAzul', '', ''), (20, 'Sim!Nao', '', ''), (21, 'D''Ávila', '', ''), "
            "(22, 'Zé', '11 9', ''), (23, NULL, '(11) 5555-0000', NULL), (24, 'Ana \"Aninha\" Lima', '', ''), "
            "(25, 'Maria  Duas', '', ''), (26, 'ana', '(11)23450001', '')"));
        // Enough Anas to fill a list, written one by one after the index was built.
        for (int i = 0; i < 30; ++i)
            QVERIFY(BancoTeste::exec(QString("insert into cliente (id_cliente, nome, fone) values (%1, 'Ana %2', '')")
                                         .arg(100 + i)
                                         .arg(i)));
        // Renamed and removed customers: the search follows the table.
        QVERIFY(BancoTeste::exec("update cliente set nome='Bruno Renomeado', celular='(21) 99999-8888' where id_cliente=2"));
        QVERIFY(BancoTeste::exec("delete from cliente where id_cliente=13"));
    }

    void igualABuscaAnterior_data()
    {
        QTest::addColumn<QString>("texto");
        for (const char *t : {"jose", "JOSÉ", "josé silva", "silv", "angela", "ÂNGELA MÜLLER", "muller", "müller",
                              "Cliente 15", "15", "150", "5", "1500", "50%", "50% off", "%", "_", "Casa_Azul", "casa_",
                              "!", "Sim!", "d'avila", "'", "Ávila", "zé", "ze", "a", "ana", "Ana 2", "\"Aninha\"",
                              "\"", "maria  duas", "maria duas", " ana", "2345-0001", "2345", "(11) 9", "(11)",
                              "91234", "0002", "1123450001", "23450001", "11 9", "-", "(", "renomeado",
                              "99999-8888", "Bruno Lima", "angela muller", "xyz", "1 5", "lima ana", "silva jose",
                              "muller angela", "promo 50% off", "off 50%", "azul casa_", "cliente 15 150", "ana 2 2"})
            QTest::newRow(t) << QString::fromUtf8(t);
    }
    void igualABuscaAnterior()
    {
        QFETCH(QString, texto);
        QCOMPARE(busca(texto), buscaClientesAntes(texto));
        QCOMPARE(busca(texto, 5), buscaClientesAntes(texto, 5));
    }

    // A few the comparisons must find (so that the equality above is not between two
    // empty answers).
    void achaOsEsperados()
    {
        QCOMPARE(busca("jose"), (QList<int>{10, 11}));
        QCOMPARE(busca("MULLER"), (QList<int>{12}));
        QCOMPARE(busca("50%"), (QList<int>{16}));
        QCOMPARE(busca("sa_a"), (QList<int>{18}));
        QCOMPARE(busca("2345-0001"), (QList<int>{10}));
        QCOMPARE(busca("91234"), (QList<int>{11}));
        QCOMPARE(busca("renomeado"), (QList<int>{2}));
        QCOMPARE(busca("Ana").size(), 20);
    }

    // A server without the engine has no index table: the same answers, read as before.
    void semIndiceBuscaComoAntes()
    {
        BancoTeste outro;
        QVERIFY(outro.criar(BancoTeste::Esquema::Final, true));
        QVERIFY(BancoTeste::exec("drop table cliente_busca"));
        QVERIFY(BancoTeste::exec("insert into cliente (id_cliente, nome, fone) values (30, 'Zuleica', '(11) 2345-0001')"));
        QCOMPARE(busca("zuleica"), (QList<int>{30}));
        QCOMPARE(busca("2345-0001"), (QList<int>{30}));
        QCOMPARE(busca("ana"), buscaClientesAntes("ana"));
    }
};

QTEST_GUILESS_MAIN(TstBuscaClientes)
#include "tst_buscaclientes.moc"
