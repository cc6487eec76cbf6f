/*
 * Tests the fiscal queries on a fresh final schema with the clock pinned to m_agora. Per-price tax
 * rows are written, copied in batch and searched, and NCM rates are read. Payment modes and card
 * companies are linked to SAT codes, each station's device settings are stored and toggled, and
 * issued or cancelled coupons are summed into a revenue figure. init empties the two SAT reference
 * tables so each case inserts only the codes it needs. It also seeds one NCM code with known
 * rates, which the tax reads join against.
 */
#include "support/bancoteste.h"
#include "support/dinheiroteste.h"
#include "core/relogio.h"
#include "data/qu_fiscal.h"

#include <QSqlQueryModel>
#include <QtTest>

// Tax data of prices, SAT payment codes and card companies, device settings per
// station and the coupons issued. Prices 1-4 come from the shared fixture.
class TstFiscal : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    const QDateTime m_agora{QDate(2024, 5, 10), QTime(20, 0)};

    // Seconds value of the pinned time, which is the timestamp GravarSatVenda stores.
    qint64 agora() const { return m_agora.toSecsSinceEpoch(); }
    static int contar(const QString &sql) { return BancoTeste::valor(sql).toInt(); }
    // Collects column c as ints and sorts them, so comparisons do not depend on the order in which
    // the query returns rows.
    static QList<int> coluna(const QSqlQueryModel &m, int c)
    {
        QList<int> r;
        for (int i = 0; i < m.rowCount(); ++i)
            r << m.index(i, c).data().toInt();
        std::sort(r.begin(), r.end());
        return r;
    }

private slots:
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        // Each case types its own reference codes in place of the seeded ones.
        QVERIFY(BancoTeste::exec("delete from sat_codmodopag"));
        QVERIFY(BancoTeste::exec("delete from sat_cred_cartao"));
        Relogio::fixar(m_agora);
        // Rates for one NCM code; item reads pick up their rates from this row by code.
        QVERIFY(BancoTeste::exec("insert into sat_ncm (codigo, nacionalfederal, estadual, municipal) "
                                 "values ('21069090', 13.45, 18.0, 0.5)"));
    }
    void cleanup()
    {
        Relogio::liberar();
        m_banco.destruir();
    }

    void dadosFiscaisDoItem()
    {
        ClasseFiscal c;
        c.idPreco = 1;
        c.ncm = "21069090";
        c.cfop = "5102";
        c.vitem12741 = "3.10";
        c.csosn = 102;
        c.cstPis = 49;
        c.percPis = 1.65;
        c.cstCofins = 49;
        c.percCofins = 7.6;
        c.tribFed = 13.45;
        c.tribEst = 18.0;
        c.tribMun = 0.5;
        // idSatItem is left at its default, so this writes a new row for price 1.
        QVERIFY(QueryUtility::Fiscal::GravarSatItem(c));
        QSqlQueryModel m;
        QVERIFY(QueryUtility::Fiscal::LerSatItemByIdPreco(1, &m));
        // 19 columns: columns 15 to 17 hold the NCM rates, and column 18 holds the price's
        // vendafrac.
        QCOMPARE(m.columnCount(), 19);
        QCOMPARE(m.rowCount(), 1);
        const int id = m.index(0, 0).data().toInt();
        QCOMPARE(m.index(0, 1).data().toInt(), 1);
        QCOMPARE(m.index(0, 5).data().toInt(), 102);
        QCOMPARE(m.index(0, 7).data().toDouble(), 1.65);
        QCOMPARE(m.index(0, 10).data().toDouble(), 7.6);
        QCOMPARE(m.index(0, 13).data().toString(), QStringLiteral("21069090"));
        QCOMPARE(m.index(0, 14).data().toString(), QStringLiteral("5102"));
        QCOMPARE(m.index(0, 15).data().toDouble(), 13.45);
        QCOMPARE(m.index(0, 17).data().toDouble(), 0.5);
        QCOMPARE(m.index(0, 18).data().toInt(), 1); // the price's vendafrac: sold by the unit

        ClasseFiscal outra;
        outra.idSatItem = id;
        outra.idPreco = 1;
        outra.cean = "789";
        outra.ncm = "99999999";
        outra.cfop = "5405";
        outra.cstIcms = 60;
        outra.csosn = 500;
        outra.origem = 1;
        outra.percIcms = 18.0;
        outra.cstPis = 1;
        outra.percPis = 0.65;
        outra.cstCofins = 1;
        outra.percCofins = 3.0;
        outra.tribFed = 1;
        outra.tribEst = 2;
        outra.tribMun = 3;
        // With the same idSatItem the row is changed in place, so the id is kept and price 1 still
        // has one row.
        QVERIFY(QueryUtility::Fiscal::GravarSatItem(outra));
        QVERIFY(QueryUtility::Fiscal::LerSatItemByIdPreco(1, &m));
        QCOMPARE(m.rowCount(), 1);
        QCOMPARE(m.index(0, 0).data().toInt(), id);
        QCOMPARE(m.index(0, 3).data().toInt(), 60);
        QCOMPARE(m.index(0, 12).data().toString(), QStringLiteral("789"));
        // Column 15 comes from sat_ncm, not from tribFed. The new code has no rates there, so it
        // reads null even though tribFed was set.
        QVERIFY(m.index(0, 15).data().isNull()); // an NCM code without rates
    }

    void dadosFiscaisEmLote()
    {
        ClasseFiscal modelo;
        modelo.idPreco = 1; // the model's own price is not among the copies
        modelo.csosn = 102;
        modelo.cstPis = modelo.cstCofins = 49;
        modelo.ncm = "21069090";
        modelo.cfop = "5102";
        modelo.tribFed = 1.0;
        modelo.tribEst = 2.0;
        modelo.tribMun = 3.0;
        // One row is written per listed price, each a copy of the model's tax fields.
        QVERIFY(QueryUtility::Fiscal::GravarSatItemCopia(modelo, {2, 3}));
        QCOMPARE(contar("select count(*) from sat_item where ncm='21069090' and trib_mun=3"), 2);
        QCOMPARE(contar("select count(*) from sat_item where id_preco = 1"), 0);

        // A code longer than its column is refused by the server: nothing is written.
        ClasseFiscal longa = modelo;
        longa.ncm = "210690901234";
        // The failure is reported by a warning starting with "batch"; the case also fails if that
        // warning is not emitted.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^batch"));
        QVERIFY(!QueryUtility::Fiscal::GravarSatItemCopia(longa, {4}));
        QCOMPARE(contar("select count(*) from sat_item"), 2);

        // Sale entries (menu kind 1) without tax data: only the first pizza now.
        QSqlQueryModel m;
        QVERIFY(QueryUtility::Fiscal::LerItensSemSat(&m));
        QCOMPARE(m.columnCount(), 2);
        // Prices 2 and 3 now have tax rows, and price 4 never appears in this list.
        QCOMPARE(coluna(m, 0), (QList<int>{1}));

        const QVariantList ids{contar("select min(id_satitem) from sat_item"),
                               contar("select max(id_satitem) from sat_item")};
        // The ids of the two rows just made are passed as a QVariantList.
        QVERIFY(QueryUtility::Fiscal::ApagarSatItem(ids));
        QCOMPARE(contar("select count(*) from sat_item"), 0);
        QVERIFY(QueryUtility::Fiscal::LerItensSemSat(&m));
        // With every tax row gone, prices 1, 2 and 3 lack them again.
        QCOMPARE(coluna(m, 0), (QList<int>{1, 2, 3}));
    }

    void listaDeItensComPadroes_data()
    {
        QTest::addColumn<QString>("categoria");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QList<int>>("precos");
        // clang-format off
        QTest::newRow("tudo") << "" << "" << QList<int>{1, 2, 3, 4};
        // A single fragment matches inside an item's name.
        QTest::newRow("uma palavra") << "" << "cala" << QList<int>{1};
        QTest::newRow("categoria") << "Bebi" << "" << QList<int>{3};
        // Several words must all appear, in the given order; reversing them finds nothing.
        QTest::newRow("palavras em ordem") << "" << "Borda Catu" << QList<int>{4};
        QTest::newRow("palavras fora de ordem") << "" << "Catu Borda" << QList<int>{};
        // Quote text is matched as a literal name, so it finds no item rather than every item.
        QTest::newRow("aspas") << "" << "' or 1=1 --" << QList<int>{};
        // clang-format on
    }
    void listaDeItensComPadroes()
    {
        QFETCH(QString, categoria);
        QFETCH(QString, nome);
        QFETCH(QList<int>, precos);
        QSqlQueryModel m;
        QVERIFY(QueryUtility::Fiscal::LerSatItens(&m, categoria, nome));
        // 22 columns; column 1 is the price id compared here.
        QCOMPARE(m.columnCount(), 22);
        QCOMPARE(coluna(m, 1), precos);
    }

    void aliquotasDoNcm()
    {
        double f = -1, e = -1, mu = -1;
        QVERIFY(QueryUtility::Fiscal::LerSatNcm("21069090", f, e, mu));
        QCOMPARE(f, 13.45);
        QCOMPARE(e, 18.0);
        QCOMPARE(mu, 0.5);
        f = e = mu = -1;
        // An unknown code returns false and leaves the outputs as they were.
        QVERIFY(!QueryUtility::Fiscal::LerSatNcm("00000000", f, e, mu));
        QCOMPARE(f, -1.0);
    }

    void codigoSatDeUmModoSo()
    {
        QVERIFY(BancoTeste::exec("insert into modo_pag (id_modopag, modo_pagamento, mask) values "
                                 "(1, 'DINHEIRO', 1), (2, 'CARTÃO', 2), (3, 'VALE', 64)"));
        QVERIFY(BancoTeste::exec("insert into sat_codmodopag (id_codmodopag, codigo, descricao) values "
                                 "(1, '01', 'Dinheiro'), (2, '03', 'Cartão de Crédito'), (3, '99', 'Outros')"));
        QVERIFY(QueryUtility::Fiscal::GravarSatModPag(1, 0, 3));
        // Modes 1 and 3 are now both linked to code 3, "Outros".
        QVERIFY(QueryUtility::Fiscal::GravarSatModPag(3, 0, 3));
        // Two modes share "Outros"; the cash mode gets its own code, the voucher keeps it.
        QVERIFY(QueryUtility::Fiscal::GravarSatModPag(1, 3, 1));
        QCOMPARE(contar("select id_satcodmodpag from sat_modpag where id_modopag=1"), 1);
        QCOMPARE(contar("select id_satcodmodpag from sat_modpag where id_modopag=3"), 3);
        QCOMPARE(contar("select count(*) from sat_modpag"), 2);

        QSqlQueryModel m;
        QVERIFY(QueryUtility::Fiscal::LerSatModosPagamento(&m));
        QCOMPARE(m.columnCount(), 5);
        QCOMPARE(m.rowCount(), 3); // every mode, linked or not
        QVERIFY(QueryUtility::Fiscal::LerSatCodModoPag(&m));
        QCOMPARE(m.rowCount(), 3);
    }

    void cartoesEPagamentoDoPedido()
    {
        QVERIFY(BancoTeste::exec(
            "insert into modo_pag (id_modopag, modo_pagamento, mask) values (1, 'DINHEIRO', 1), (2, 'CARTÃO', 2)"));
        QVERIFY(BancoTeste::exec(
            "insert into sat_codmodopag (id_codmodopag, codigo, descricao) values (1, '01', 'Dinheiro'), (2, '03', 'Crédito')"));
        QVERIFY(BancoTeste::exec("insert into sat_cred_cartao (id_satcred, descricao, cnpj, codcred) values "
                                 "(1, 'Cielo', '01027058000191', '001'), (2, 'Rede', '01425787000104', '002')"));
        QVERIFY(QueryUtility::Fiscal::GravarSatModPag(1, 0, 1));
        QVERIFY(QueryUtility::Fiscal::GravarSatModPag(2, 0, 2));
        // A zero link id inserts a link from mode 2 to card company 2. Passing that link's id back
        // with company 1 changes the same row.
        QVERIFY(QueryUtility::Fiscal::GravarSatCartao(2, 0, 2));
        const int link = contar("select id_satcartoes from sat_cartoes");
        QVERIFY(QueryUtility::Fiscal::GravarSatCartao(2, link, 1));
        QCOMPARE(contar("select count(*) from sat_cartoes"), 1);
        QCOMPARE(contar("select id_cred from sat_cartoes"), 1);

        QSqlQueryModel m;
        QVERIFY(QueryUtility::Fiscal::LerCartoes(&m));
        QCOMPARE(m.columnCount(), 8);
        QCOMPARE(m.rowCount(), 2);
        QVERIFY(QueryUtility::Fiscal::LerSatCredCartao(&m));
        QCOMPARE(m.index(0, 3).data().toString(), QStringLiteral("001"));
        QVERIFY(QueryUtility::Fiscal::LerSatModPag(&m));
        QCOMPARE(m.columnCount(), 4);
        QCOMPARE(m.rowCount(), 2);

        QVERIFY(BancoTeste::exec(
            "insert into pedido (id_pedido, total, desconto, pagamento, entrega) values (5, 80, 4, 2, 7)"));
        // Order 5 is paid with mode 2. Its row carries the total in column 0, code "03" and
        // company code "001" from the links above, and the entrega value 7 in column 5.
        QVERIFY(QueryUtility::Fiscal::LerPagamentoSatPedido(5, &m));
        QCOMPARE(m.columnCount(), 6);
        QCOMPARE(m.rowCount(), 1);
        QCOMPARE(m.index(0, 0).data().toDouble(), 80.0);
        QCOMPARE(m.index(0, 3).data().toString(), QStringLiteral("03"));
        QCOMPARE(m.index(0, 4).data().toString(), QStringLiteral("001"));
        QCOMPARE(m.index(0, 5).data().toDouble(), 7.0);
    }

    void ajustesDoSatPorEstacao()
    {
        QSqlQueryModel m;
        // With no settings for the station the call returns 0.
        QCOMPARE(QueryUtility::Fiscal::LerSatConfig("caixa1", &m), 0);
        QVERIFY(!QueryUtility::Fiscal::TemSatConfig("caixa1"));
        // A zero id inserts a row for caixa1.
        QVERIFY(QueryUtility::Fiscal::GravarSatConfig(0, 3, "", "16716114000172", "assinatura", "123456789", "caixa1"));
        // A new station starts inactive.
        QVERIFY(QueryUtility::Fiscal::TemSatConfig("caixa1"));
        QVERIFY(!QueryUtility::Fiscal::LerSatAtivo("caixa1"));
        const int id = QueryUtility::Fiscal::LerSatConfig("caixa1", &m);
        QVERIFY(id > 0);
        QCOMPARE(m.rowCount(), 1);
        // Activation goes by the row id returned above; caixa2, which has no row, still reads as
        // inactive.
        QVERIFY(QueryUtility::Fiscal::AtualizarSatConfigAtivo(id, 1));
        QVERIFY(QueryUtility::Fiscal::LerSatAtivo("caixa1"));
        QVERIFY(!QueryUtility::Fiscal::LerSatAtivo("caixa2"));
        // Passing the id changes the same row: the count stays at 1, and the active flag set
        // earlier survives.
        QVERIFY(QueryUtility::Fiscal::GravarSatConfig(id, 1, "S", "16716114000172", "outra", "987654321", "caixa1"));
        QCOMPARE(contar("select count(*) from sat_config"), 1);
        // The ISSQN apportionment indicator is the text the device expects.
        QCOMPARE(BancoTeste::valor("select indratissqn from sat_config").toString(), QStringLiteral("S"));
        QCOMPARE(BancoTeste::valor("select codativacao from sat_config").toString(), QStringLiteral("987654321"));
        QVERIFY(QueryUtility::Fiscal::LerSatAtivo("caixa1"));
    }

    void cuponsEmitidosECancelados()
    {
        QVERIFY(BancoTeste::exec("insert into pedido (id_pedido, total) values (1, 50), (2, 30), (3, 20)"));
        QSqlQueryModel m;
        // With no coupon yet for the order, the read returns false.
        QVERIFY(!QueryUtility::Fiscal::LerSatVenda(1, &m));
        // Cancelling an order without a coupon changes nothing and succeeds.
        QVERIFY(QueryUtility::Fiscal::GravarSatVenda(1, "", "", false));
        QCOMPARE(contar("select count(*) from sat_venda"), 0);

        // Issuing stores status 1 and the pinned time as the timestamp.
        QVERIFY(QueryUtility::Fiscal::GravarSatVenda(1, "CFe3524", "10/05/2024", true));
        QVERIFY(QueryUtility::Fiscal::LerSatVenda(1, &m));
        QCOMPARE(m.rowCount(), 1);
        QCOMPARE(
            contar(QString("select count(*) from sat_venda where pedido=1 and status=1 and timestamp=%1").arg(agora())),
            1);
        QVERIFY(QueryUtility::Fiscal::GravarSatVenda(2, "CFe3525", "10/05/2024", true));
        QVERIFY(QueryUtility::Fiscal::GravarSatVenda(3, "CFe3526", "10/05/2024", true));
        // Orders 1, 2 and 3 total 50 + 30 + 20 = 100.00. Both ends of the range equal now and
        // still include the coupons.
        QCOMPARE(QueryUtility::Fiscal::lerFaturaSat(agora(), agora()), Dinheiro::centavos(10000)); // closed interval

        // Order 2's coupon is cancelled; order 1's is cancelled and issued again.
        QVERIFY(QueryUtility::Fiscal::GravarSatVenda(2, "", "", false));
        // Cancelling keeps the row and sets its status to 0.
        QCOMPARE(contar("select status from sat_venda where pedido=2"), 0);
        QVERIFY(QueryUtility::Fiscal::GravarSatVenda(1, "", "", false));
        QVERIFY(QueryUtility::Fiscal::GravarSatVenda(1, "CFe3527", "10/05/2024", true));
        QVERIFY(QueryUtility::Fiscal::GravarSatVenda(1, "CFe3528", "10/05/2024", true));
        // Order 1 counts once despite being issued again, and order 2 is out: 50 + 20 = 70.00.
        QCOMPARE(QueryUtility::Fiscal::lerFaturaSat(agora() - 10, agora() + 10), Dinheiro::centavos(7000));
        // A range starting after now holds no coupon and sums to zero.
        QCOMPARE(QueryUtility::Fiscal::lerFaturaSat(agora() + 1, agora() + 10), Dinheiro());
    }
};

QTEST_GUILESS_MAIN(TstFiscal)
#include "tst_fiscal.moc"
