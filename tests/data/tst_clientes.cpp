/*
 * Runs the customer queries against a test database and checks their rows, columns and return
 * codes. init runs before every test function, building the database again through criar and
 * adding six customers chosen to stress the text search, and cleanup calls destruir after it, so
 * no test function sees another's inserts. The search test feeds a table of typed texts to
 * LerClientes and compares sorted names. The remaining functions check the column layout and row
 * caps, lookups by id and by document, the delivery addresses with their fee joins, and the
 * order's address and delivery reads.
 */
#include "support/bancoteste.h"
#include "support/capturalog.h"
#include "data/qu_clientes.h"

#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QtTest>

// Fixture customers 1 Ana Souza and 2 Bruno Lima, plus a few of our own.
class TstClientes : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    // Takes column 1, the name field in the LerClientes layout, from every row and sorts it, so a
    // case compares which customers were found and not the order the query returned them in. A
    // NULL name reads as an empty string through QVariant::toString, which is why the nameless
    // customer 6 is expected as "".
    static QStringList nomes(const QSqlQueryModel &m)
    {
        QStringList l;
        for (int r = 0; r < m.rowCount(); ++r)
            l << m.index(r, 1).data().toString();
        l.sort();
        return l;
    }

private slots:
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        // Each extra customer targets one search rule: an apostrophe inside a name, a literal %
        // and a literal _ that LIKE would treat as wildcards, a customer with phones but a NULL
        // name, a name holding digits, and RG3 on customer 3 for the document checks. The doubled
        // quote is how a SQL literal holds one apostrophe.
        QVERIFY(BancoTeste::exec("insert into cliente (id_cliente, nome, fone, celular, rg, cpf) values "
                                 "(3,'Joana D''Avila','(11) 2222-0000','','RG3',NULL),"
                                 "(4,'Carlos 50% Off','','(21) 95555-4444','','11122233344'),"
                                 "(5,'Paulo_Souza','','','',''),"
                                 "(6,NULL,'(11) 4444-0000','','',''),"
                                 "(7,'Leo Silva','','','',''),(8,'Loja 500','','','','')"));
    }
    void cleanup() { m_banco.destruir(); }

    // Read together, the cases set the rules: every blank-separated word must match, in any order;
    // digits are matched against phone, mobile and name; a name word joined with a phone word
    // finds nobody. Typed characters are taken literally. Read as a LIKE wildcard, "o_s" would
    // also catch customer 7, where an o, a blank and an s meet, and "50%" would also catch
    // customer 8. "ana" also finds customer 3 because the letters sit inside a word.
    void buscaPorPalavrasOuTelefone()
    {
        const struct
        {
            const char *texto;
            QStringList esperado;
        } casos[] = {
            {"ana", {"Ana Souza", "Joana D'Avila"}},
            {"souza ana", {"Ana Souza"}},   // any order, every word
            {"ana  souza", {"Ana Souza"}},  // two blanks: the empty word matches all
            {"d'avila", {"Joana D'Avila"}}, // split at the apostrophe
            {"3333-1111", {"Ana Souza"}},   // phone
            {"98888", {"Ana Souza"}},       // mobile
            {"4444-0000", {""}},            // a customer without a name, by phone
            {"ana 3333", {}},               // a name word with a phone: nobody
            {"500", {"Loja 500"}},          // digits are looked for in the name too
            {"50%", {"Carlos 50% Off"}},    // typed % is a plain character
            {"o_s", {"Paulo_Souza"}},
            {"' or 1=1 --", {}},
            {"\\", {}},
            {":procura", {}},
        };
        for (const auto &c : casos) {
            QSqlQueryModel m;
            CapturaLog log;
            // Every case expects 1, including the ones that find nobody, so the return value does
            // not tell a match from no match; only the model's rows do.
            QCOMPARE(QueryUtility::Clientes::LerClientes(nullptr, QString::fromUtf8(c.texto), &m), 1);
            // A failed query also leaves the model empty, which the cases expecting nobody could
            // not tell apart from a real miss. That is why the error type is checked on its own.
            QVERIFY2(m.lastError().type() == QSqlError::NoError, c.texto);
            // A search that worked leaves no warning behind: it runs at every key typed.
            QVERIFY2(!log.texto().contains(QStringLiteral("não leu cliente")), qPrintable(log.texto()));
            QVERIFY2(nomes(m) == c.esperado, qPrintable(QStringLiteral("%1 -> %2").arg(c.texto, nomes(m).join("|"))));
        }
    }

    void colunasELimites()
    {
        for (int i = 0; i < 25; ++i)
            QVERIFY(BancoTeste::exec(QStringLiteral("insert into cliente (nome) values ('Cliente %1')").arg(i)));
        QSqlQueryModel m;
        QueryUtility::Clientes::LerClientes(nullptr, "", &m);
        QCOMPARE(m.rowCount(), 20); // an empty text lists everyone with a name, at most 20
        QStringList campos;
        for (int i = 0; i < m.record().count(); ++i)
            campos << m.record().fieldName(i);
        QCOMPARE(campos,
                 QStringList(
                     {"id_cliente", "nome", "fone", "celular", "email", "obscliente", "rg", "cpf", "nasc", "edicao"}));
        QueryUtility::Clientes::LerClientes(nullptr, "ana souza", &m);
        QCOMPARE(m.index(0, 0).data().toInt(), 1);
        QCOMPARE(m.index(0, 4).data().toString(), QStringLiteral("ana@exemplo.com.br"));
        QCOMPARE(m.index(0, 7).data().toString(), QStringLiteral("52998224725"));

        // The first argument is the table name and the last caps the rows. With a cap of 5 the
        // model holds exactly 5 rows. A cap of 100 is above what this query yields here, so the 25
        // that come back is the query's own count, not the cap.
        QueryUtility::Clientes::LerClientesLimite("cliente", &m, 5);
        QCOMPARE(m.rowCount(), 5);
        QueryUtility::Clientes::LerClientesLimite("cliente", &m, 100);
        QCOMPARE(m.rowCount(), 25);
    }

    // LerClienteById returns 0 when the customer is found and 1 when it is not. The Existe helpers
    // instead return a count of hits.
    void clientePorIdEDocumentos()
    {
        QSqlQueryModel m;
        QCOMPARE(QueryUtility::Clientes::LerClienteById(2, &m), 0);
        QCOMPARE(m.columnCount(), 5);
        QCOMPARE(m.index(0, 0).data().toString(), QStringLiteral("Bruno Lima"));
        QCOMPARE(m.index(0, 3).data().toInt(), 2);
        QCOMPARE(m.index(0, 4).data().toString(), QStringLiteral("Portão azul"));
        QCOMPARE(QueryUtility::Clientes::LerClienteById(999, &m), 1);
        QCOMPARE(m.index(0, 0).data().toString(), QStringLiteral("Bruno Lima")); // untouched

        QCOMPARE(QueryUtility::Clientes::ExisteClienteRg("123456789"), 1);
        QCOMPARE(QueryUtility::Clientes::ExisteClienteCpf("11122233344"), 1);
        QCOMPARE(QueryUtility::Clientes::ExisteClienteCpf("00000000000"), 0);
        // RG3 is customer 3's RG and the CPF is the one read from customer 1 above. Two different
        // customers match, so the result is 2.
        QCOMPARE(QueryUtility::Clientes::ExisteClienteRgCpf("RG3", "52998224725"), 2);
        QCOMPARE(QueryUtility::Clientes::ExisteClienteRgCpf("x' or '1'='1", "y"), 0);
    }

    // With true, LerEndereco takes the fee from the district row and leaves out addresses whose
    // district has none. With false, it keeps every address of the customer, takes the fee from
    // the street row, and leaves it NULL where the street has none.
    void enderecosComTaxa()
    {
        // Ana gets a second address in a district without a fee row, inside a condominium.
        QVERIFY(BancoTeste::exec("insert into condominio (id_condominio, log_nu_sequencial, nome_condo, numero, valor, "
                                 "percentual, extra) values (1, 5002, 'Jardins', '900', 3.00, 0, 1.00)"));
        QVERIFY(BancoTeste::exec(
            "insert into rua_condominio (id_ruacondo, id_condominio, nomerua) values (7, 1, 'Alameda A')"));
        // Customer 1's second address sits in district 1002, which has no entrega row, on street
        // 5002, which has the only entrega_ruas row, and in condominium street 7.
        QVERIFY(BancoTeste::exec(
            "insert into endereco (id_endereco, id_cliente, rua, numero, bairro, cidade, estado, "
            "bai_nu_sequencial, log_nu_sequencial, id_ruacondo, numruacondo, ativo) values "
            "(3, 1, 'Rua Domingos de Morais', '900', 'Vila Mariana', 'São Paulo', 'SP', 1002, 5002, 7, '12', 1)"));
        QVERIFY(BancoTeste::exec("insert into entrega (bai_nu_sequencial, loc_nu_sequencial, valor, percentual, extra, "
                                 "ativo, valorred) values (1001, 9668, 8.00, 0, 0.50, 1, 6.00)"));
        QVERIFY(BancoTeste::exec(
            "insert into entrega_ruas (log_nu_sequencial, valor, ativo, valorred) values (5002, 11.00, 1, 9.00)"));

        QSqlQueryModel b;
        QueryUtility::Clientes::LerEndereco(1, true, &b);
        QCOMPARE(b.columnCount(), 19);
        QCOMPARE(b.rowCount(), 1); // the district without a fee row is left out
        QCOMPARE(b.index(0, 0).data().toInt(), 1);
        QCOMPARE(b.index(0, 10).data().toDouble(), 8.0);
        QCOMPARE(b.index(0, 12).data().toDouble(), 0.5);
        QCOMPARE(b.index(0, 18).data().toDouble(), 6.0);

        QSqlQueryModel r;
        QueryUtility::Clientes::LerEndereco(1, false, &r);
        QCOMPARE(r.columnCount(), 19);
        QCOMPARE(r.rowCount(), 2);
        for (int i = 0; i < 2; ++i) {
            // Row order is not checked, so each row is told apart by its id_endereco in column 0.
            if (r.index(i, 0).data().toInt() == 1) {
                QVERIFY(r.index(i, 10).data().isNull()); // street without a fee row
            } else {
                QCOMPARE(r.index(i, 10).data().toDouble(), 11.0);
                QCOMPARE(r.index(i, 13).data().toInt(), 7);
                QCOMPARE(r.index(i, 14).data().toString(), QStringLiteral("Jardins"));
                QCOMPARE(r.index(i, 15).data().toDouble(), 3.0);
                QCOMPARE(r.index(i, 18).data().toDouble(), 9.0);
            }
        }
        QSqlQueryModel nada;
        QueryUtility::Clientes::LerEndereco(2, true, &nada);
        QCOMPARE(nada.rowCount(), 0);
    }

    // Order 1 is a delivery for customer 1 at address 1. Order 2 has id_endereco 0 and a NULL
    // dadosUser, so it exercises the read of an order that has no address.
    void enderecoEEntregaDoPedido()
    {
        QVERIFY(BancoTeste::exec("insert into pedido (id_pedido, id_cliente, id_endereco, total, desconto, entrega, "
                                 "pagamento, troco, dadosUser) values (1,1,1,58.90,5.00,8.00,1,41.10,'{}'),"
                                 "(2,2,0,20.00,0,0,2,0,NULL)"));
        QSqlQueryModel m;
        QVERIFY(QueryUtility::Clientes::LerEnderecoPedido(nullptr, 1, &m));
        QCOMPARE(m.columnCount(), 13);
        QCOMPARE(m.index(0, 0).data().toString(), QStringLiteral("Ana Souza"));
        QCOMPARE(m.index(0, 3).data().toString(), QStringLiteral("Rua Augusta"));
        QCOMPARE(m.index(0, 6).data().toString(), QStringLiteral("12"));

        QSqlQueryModel e;
        QVERIFY(QueryUtility::Clientes::LerEntregaPedido(nullptr, 1, &e));
        QCOMPARE(e.columnCount(), 17);
        QCOMPARE(e.index(0, 9).data().toDouble(), 5.0);
        QCOMPARE(e.index(0, 11).data().toDouble(), 58.9);
        QCOMPARE(e.index(0, 14).data().toString(), QStringLiteral("01305000"));
        QCOMPARE(e.index(0, 16).data().toString(), QStringLiteral("{}"));
        QVERIFY(QueryUtility::Clientes::LerEntregaPedido(nullptr, 2, &e)); // counter order: no address, still there
        QVERIFY(e.index(0, 0).data().isNull());
        QCOMPARE(e.index(0, 11).data().toDouble(), 20.0);
        QVERIFY(!QueryUtility::Clientes::LerEntregaPedido(nullptr, 999, &e));

        // The stored km is read straight from endereco 1 to confirm the value written.
        QVERIFY(QueryUtility::Clientes::AtualizarEnderecoKm(1, 3.7));
        QCOMPARE(BancoTeste::valor("select km from endereco where id_endereco=1").toDouble(), 3.7);
    }
};

QTEST_GUILESS_MAIN(TstClientes)
#include "tst_clientes.moc"
