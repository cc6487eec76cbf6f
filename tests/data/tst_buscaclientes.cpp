// The customer search on the real database: its candidates come from the index of the
// names' words and from the phones' index, and it must give exactly what the search gave
// before the index, over the texts that make the comparisons tricky (case, accents, digits
// in names, punctuated phones, "%", "_", "!", quotes, one-letter and empty words); customers
// written, renamed or removed after the index was built are found as they stand.
#include "support/bancoteste.h"
#include "support/buscaclientesantes.h"
#include "data/qu_clientes.h"
#include "core/transacao.h"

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
            QueryUtility::Clientes::LerClientes(nullptr, texto, &m);
        else
            QueryUtility::Clientes::LerClientesLimite(texto, &m, limite);
        return ids(m);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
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
            QVERIFY(BancoTeste::exec(
                QString("insert into cliente (id_cliente, nome, fone) values (%1, 'Ana %2', '')").arg(100 + i).arg(i)));
        // Renamed and removed customers: the search follows the table.
        QVERIFY(BancoTeste::exec(
            "update cliente set nome='Bruno Renomeado', celular='(21) 99999-8888' where id_cliente=2"));
        QVERIFY(BancoTeste::exec("delete from cliente where id_cliente=13"));
    }

    void igualABuscaAnterior_data()
    {
        QTest::addColumn<QString>("texto");
        for (const char *t : {"jose",
                              "JOSÉ",
                              "josé silva",
                              "silv",
                              "angela",
                              "ÂNGELA MÜLLER",
                              "muller",
                              "müller",
                              "Cliente 15",
                              "15",
                              "150",
                              "5",
                              "1500",
                              "50%",
                              "50% off",
                              "%",
                              "_",
                              "Casa_Azul",
                              "casa_",
                              "!",
                              "Sim!",
                              "d'avila",
                              "'",
                              "Ávila",
                              "zé",
                              "ze",
                              "a",
                              "ana",
                              "Ana 2",
                              "\"Aninha\"",
                              "\"",
                              "maria  duas",
                              "maria duas",
                              " ana",
                              "2345-0001",
                              "2345",
                              "(11) 9",
                              "(11)",
                              "91234",
                              "0002",
                              "1123450001",
                              "23450001",
                              "11 9",
                              "-",
                              "(",
                              "renomeado",
                              "99999-8888",
                              "Bruno Lima",
                              "angela muller",
                              "xyz",
                              "1 5",
                              "lima ana",
                              "silva jose",
                              "muller angela",
                              "promo 50% off",
                              "off 50%",
                              "azul casa_",
                              "cliente 15 150",
                              "ana 2 2"})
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

    // More customers than the first read takes: texts found there often enough read the
    // table on, several words only as far as the index would cost, others go to the index;
    // every path gives what the plain search gives. 12,000 customers (numbers 1000-12999)
    // after the fixture's two: the first read covers numbers up to about 3998, a bounded
    // read of several words up to about 5300.
    void muitosClientes_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("achados");
        QTest::newRow("várias palavras, a leitura limitada enche a lista") << "costa silva" << 20;
        QTest::newRow("várias palavras, a leitura limitada não basta") << "lima rocha" << 20;
        QTest::newRow("várias palavras raras no começo") << "nunes prado" << 20;
        QTest::newRow("várias palavras, poucos clientes") << "dias moura" << 17;
        QTest::newRow("uma palavra que a leitura acha cedo") << "xisto" << 20;
        QTest::newRow("uma palavra rara no começo") << "quixaba" << 20;
    }
    void muitosClientes()
    {
        QFETCH(QString, texto);
        QFETCH(int, achados);
        BancoTeste outro;
        QVERIFY(outro.criar(BancoTeste::Esquema::Final, true));
        QVERIFY(BancoTeste::execSemLimite("insert into cliente (id_cliente, nome, fone, celular) "
                                          "select seq, concat('Cliente ', seq), '', '' from seq_1000_to_12999"));
        const struct
        {
            int de, ate;
            const char *nome;
        } nomes[] = {
            {1100, 1115, "Ana Costa Silva"}, {4500, 4503, "Rui Silva Costa"},  // 16 early, 4 within the bound
            {1200, 1215, "Lia Lima Rocha"},  {9000, 9009, "Davi Rocha Lima"},  // 16 early, the rest far on
            {1300, 1301, "Ivo Nunes Prado"}, {6000, 6029, "Eva Prado Nunes"},  // 2 early, many later
            {1400, 1414, "Gil Dias Moura"},  {11000, 11001, "Ari Moura Dias"}, // 17 in all
            {1500, 1502, "Xisto Alves"},     {2000, 2039, "Bia Xisto"},        // 43 by the first read's end
            {1600, 1600, "Quixaba Reis"},    {8000, 8039, "Lu Quixaba"},       // 1 early, many later
        };
        for (const auto &n : nomes)
            QVERIFY(BancoTeste::exec(QStringLiteral("update cliente set nome='%1' where id_cliente between %2 and %3")
                                         .arg(QString::fromUtf8(n.nome))
                                         .arg(n.de)
                                         .arg(n.ate)));
        const QList<int> antes = buscaClientesAntes(texto);
        QCOMPARE(antes.size(), achados);
        QCOMPARE(busca(texto), antes);
        QCOMPARE(busca(texto, 5), buscaClientesAntes(texto, 5));
        QCOMPARE(busca(texto, 60), buscaClientesAntes(texto, 60));
    }

    // Several words nearly every customer holds, and a list longer than the first read: the
    // table read goes on in pieces (on the workers where the machine has the processors)
    // and the pieces join without a customer lost or taken twice where they meet.
    void listaLongaLidaEmPedacos()
    {
        BancoTeste outro;
        QVERIFY(outro.criar(BancoTeste::Esquema::Final, true));
        QVERIFY(BancoTeste::execSemLimite("insert into cliente (id_cliente, nome, fone, celular) "
                                          "select seq, concat('Teo Borba Lins ', seq), '', '' from seq_1000_to_12999"));
        QVERIFY(BancoTeste::exec("update cliente set nome='Teo Borba' where id_cliente in (1500, 4000, 9000)"));
        for (int limite : {5000, 12000}) {
            const QList<int> antes = buscaClientesAntes("borba lins", limite);
            QCOMPARE(antes.size(), qMin(limite, 12000 - 3));
            QCOMPARE(busca("borba lins", limite), antes);
        }
    }

    // Inside a unit of its own the search reads on its own connection: customers the unit
    // wrote, not committed yet, are found as the table read finds them.
    void dentroDeUmaUnidade()
    {
        BancoTeste outro;
        QVERIFY(outro.criar(BancoTeste::Esquema::Final, true));
        QVERIFY(BancoTeste::execSemLimite("insert into cliente (id_cliente, nome, fone, celular) "
                                          "select seq, concat('Cliente ', seq), '', '' from seq_1000_to_12999"));
        QVERIFY(BancoTeste::exec("update cliente set nome='Ana Costa Silva' where id_cliente between 1100 and 1115"));
        QVERIFY(BancoTeste::exec("update cliente set nome='Rui Silva Costa' where id_cliente between 4500 and 4503"));
        Transacao unidade;
        QVERIFY(unidade.aberta());
        QVERIFY(BancoTeste::exec("update cliente set nome='Zé Costa Silva' where id_cliente between 4200 and 4203"));
        const QList<int> antes = buscaClientesAntes("costa silva");
        QCOMPARE(antes.mid(16), (QList<int>{4200, 4201, 4202, 4203}));
        QCOMPARE(busca("costa silva"), antes);
        QVERIFY(unidade.rollback());
    }

    // The words' index follows the customers in their own units: a name changed, a customer
    // removed and a unit rolled back are searched as they stand; phones of more customers
    // than a piece are read in pieces that join without a customer lost or taken twice.
    void indiceSegueOsClientes()
    {
        BancoTeste outro;
        QVERIFY(outro.criar(BancoTeste::Esquema::Final, true));
        QVERIFY(BancoTeste::execSemLimite(
            "insert into cliente (id_cliente, nome, fone, celular) select seq, concat('Cliente ', "
            "seq), concat('(11) 3', lpad(seq, 7, '0')), '' from seq_1000_to_12999"));
        QVERIFY(BancoTeste::exec("insert into cliente (id_cliente, nome, fone) values (30, 'Zuleica Prates', '')"));
        QCOMPARE(busca("zuleica"), (QList<int>{30}));
        QVERIFY(BancoTeste::exec("update cliente set nome='Yara Prates' where id_cliente=30"));
        QCOMPARE(busca("zuleica"), QList<int>());
        QCOMPARE(busca("yara prat"), (QList<int>{30}));
        {
            Transacao unidade;
            QVERIFY(unidade.aberta());
            QVERIFY(BancoTeste::exec("update cliente set nome='Zenaide Pires' where id_cliente=30"));
            QCOMPARE(busca("zenaide"), (QList<int>{30}));
            QVERIFY(unidade.rollback());
        }
        QCOMPARE(busca("zenaide"), QList<int>());
        QCOMPARE(busca("yara"), (QList<int>{30}));
        QVERIFY(BancoTeste::exec("delete from cliente where id_cliente=30"));
        QCOMPARE(busca("yara"), QList<int>());

        const int porParte = QueryUtility::Clientes::blocosPorParteFones;
        QueryUtility::Clientes::blocosPorParteFones = 10;
        QVERIFY(BancoTeste::exec("update cliente set celular='(11) 98888-7777' where id_cliente in (1999, 2000, 2001, "
                                 "5999, 6000, 12999)"));
        for (const char *texto : {"8888-77", "3000", "(11) 30012", "9999"})
            for (int limite : {5, 20, 60}) {
                const QList<int> antes = buscaClientesAntes(QString::fromUtf8(texto), limite);
                QCOMPARE(busca(QString::fromUtf8(texto), limite), antes);
            }
        QueryUtility::Clientes::blocosPorParteFones = porParte;
        QCOMPARE(busca("8888-77"), (QList<int>{1999, 2000, 2001, 5999, 6000, 12999}));
    }
};

QTEST_GUILESS_MAIN(TstBuscaClientes)
#include "tst_buscaclientes.moc"
