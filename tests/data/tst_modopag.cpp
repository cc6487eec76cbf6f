/*
 * Tests the payment-mode and card-brand queries on a database rebuilt for each test. Brands are
 * written with GravarBandeira, where id 0 inserts and an existing id edits. They are found again
 * by code, by a name pattern, or as a list filtered by the active flag. One test also checks that
 * a lowercase pix code is stored upper-case and summed as Pix in the cash-register totals.
 */
#include "support/bancoteste.h"
#include "data/qu_caixa.h"
#include "data/qu_modopag.h"

#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QtTest>

class TstModoPag : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

private slots:
    void init() { QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true)); }
    void cleanup() { m_banco.destruir(); }

    void modosAtivosPelaOrdem()
    {
        // Cheque is inactive and Dinheiro has ordem 1, so the list holds two rows with Dinheiro
        // first.
        QVERIFY(BancoTeste::exec("insert into modo_pag (modo_pagamento, mask, ordem, ativo) values "
                                 "('Cartão',2,2,1),('Dinheiro',1,1,1),('Cheque',4,3,0)"));
        QSqlQueryModel m;
        // Asking with 1 leaves out the inactive Cheque.
        QVERIFY(QueryUtility::ModosPagamento::LerModosPagamento(1, &m));
        QCOMPARE(m.columnCount(), 4);
        QCOMPARE(m.rowCount(), 2);
        QCOMPARE(m.index(0, 0).data().toString(), QStringLiteral("Dinheiro"));
        QCOMPARE(m.index(0, 2).data().toInt(), 1);
        QCOMPARE(m.index(1, 3).data().toInt(), 2);
    }

    void pixMinusculoEntraNasSomasDePix()
    {
        // The code is stored upper-case, so the brand written as pix is found by PIX.
        QVERIFY(QueryUtility::ModosPagamento::GravarBandeira(0, "Pix", 1, "pix", 0.0));
        const int id = QueryUtility::ModosPagamento::LerBandeiraByCodigo("PIX");
        QVERIFY(id > 0);
        QCOMPARE(BancoTeste::valor("select codigo from bandeira_cartaocredito").toString(), QStringLiteral("PIX"));
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into formapagto (id_pedido, modopagto, valor, id_bandeira, "
                                                "id_caixa, data) values (1,2,25.00,%1,2,100)")
                                     .arg(id)));
        // A 25.00 payment on that brand in register 2 counts in the Pix sum and not in the card
        // sum.
        QCOMPARE(QueryUtility::Turnos::LerSomaCartaoCaixa(QueryUtility::Turnos::SomaPix, 2, 0).emReais(), 25.0);
        QCOMPARE(QueryUtility::Turnos::LerSomaCartaoCaixa(QueryUtility::Turnos::SomaCartao, 2, 0).emReais(), 0.0);
    }

    void bandeiraNovaAtivaEdicaoNaoMexeNoAtivo()
    {
        // Newly written brands are active; both show up in the active list below.
        QVERIFY(QueryUtility::ModosPagamento::GravarBandeira(0, "Visa", 2, "visa", 2.5));
        QVERIFY(QueryUtility::ModosPagamento::GravarBandeira(0, "Master", 1, "MC", 3.0));
        const int visa = QueryUtility::ModosPagamento::LerBandeiraLikeNome("Visa");
        QVERIFY(visa > 0);

        QSqlQueryModel m;
        // Master, written with posicao 1, comes before Visa with 2.
        QVERIFY(QueryUtility::ModosPagamento::LerBandeiras(1, &m));
        QCOMPARE(m.rowCount(), 2);
        QCOMPARE(m.record(0).value("nomebandeira").toString(), QStringLiteral("Master")); // by posicao

        QVERIFY(QueryUtility::ModosPagamento::AtualizarBandeiraAtivo(visa, 0));
        // Editing Visa after switching it off leaves it off. The active list then has only Master,
        // and the list for 0 has just Visa, with its code upper-cased to VC and its new rate.
        QVERIFY(QueryUtility::ModosPagamento::GravarBandeira(visa, "Visa Crédito", 5, "vc", 1.75));
        QVERIFY(QueryUtility::ModosPagamento::LerBandeiras(1, &m));
        QCOMPARE(m.rowCount(), 1);
        QVERIFY(QueryUtility::ModosPagamento::LerBandeiras(0, &m));
        QCOMPARE(m.rowCount(), 1);
        QCOMPARE(m.record(0).value("id_bandeira").toInt(), visa);
        QCOMPARE(m.record(0).value("codigo").toString(), QStringLiteral("VC"));
        QCOMPARE(m.record(0).value("taxa").toDouble(), 1.75);
        QCOMPARE(QueryUtility::ModosPagamento::LerBandeiraByCodigo("VC"),
                 visa); // switched off, still found for old payments
    }

    void buscasSemResultadoDaoZero()
    {
        QVERIFY(QueryUtility::ModosPagamento::GravarBandeira(0, "Elo", 1, "ELO", 0));
        QCOMPARE(QueryUtility::ModosPagamento::LerBandeiraByCodigo("AMEX"), 0);
        // The quoted text is compared as one whole code and finds nothing, so it does not alter
        // the query.
        QCOMPARE(QueryUtility::ModosPagamento::LerBandeiraByCodigo("elo' or '1'='1"), 0);
        QCOMPARE(QueryUtility::ModosPagamento::LerBandeiraLikeNome("Amex"), 0);
        QVERIFY(QueryUtility::ModosPagamento::LerBandeiraLikeNome("E%") > 0); // the caller's pattern is used as given
        // With the table gone, lookups give 0 and the write returns false.
        QVERIFY(BancoTeste::exec("drop table bandeira_cartaocredito"));
        QCOMPARE(QueryUtility::ModosPagamento::LerBandeiraByCodigo("ELO"), 0);
        QVERIFY(!QueryUtility::ModosPagamento::GravarBandeira(0, "X", 1, "X", 0));
    }
};

QTEST_GUILESS_MAIN(TstModoPag)
#include "tst_modopag.moc"
