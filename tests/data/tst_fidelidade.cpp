/*
 * Tests the loyalty queries against a freshly built database, with the clock pinned to agora and
 * the session station set to caixa1. Cashback credits are written per order and read within a
 * validity window given in days as text. They are spent in the order of the customer list, oldest
 * first within a customer, splitting the last credit touched, and they are listed per customer.
 * Station lists, vouchers, blocked customers and coupons are checked too. init rebuilds the
 * schema, fixes the clock and sets the station before each case, and cleanup drops the database,
 * so no case sees another's rows.
 */
#include "support/bancoteste.h"
#include "support/dinheiroteste.h"
#include "support/outraestacao.h"
#include "core/transacao.h"
#include "core/globais.h"
#include "core/relogio.h"
#include "data/qu_fidelidade.h"
#include "support/sessaoteste.h"

#include <QSqlQueryModel>
#include <QtTest>

// Now is pinned; cashback validity is 30 days unless a case says otherwise.
class TstFidelidade : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    // Fixed instant fed to Relogio in init. Every date below is an offset from it in whole days of
    // DIA seconds, so the validity edges are exact to the second.
    const qint64 agora = 1767268800; // 2026-01-01 09:00 in São Paulo
    static constexpr qint64 DIA = 86400;

    // Inserts a cashback row straight into the table without going through GravarCashback, always
    // for order 77. uso 0 means unspent; any other value is the moment it was spent. A failing
    // QVERIFY here returns only from this helper, so the calling case goes on running.
    static void credito(int id, int cliente, double valor, qint64 criacao, qint64 uso = 0)
    {
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into cashback (idCashback, idCliente, idPedido, valor, "
                                                "dataCriacao, dataUso) values (%1,%2,77,%3,%4,%5)")
                                     .arg(id)
                                     .arg(cliente)
                                     .arg(valor)
                                     .arg(criacao)
                                     .arg(uso)));
    }
    static Dinheiro R(double reais) { return Dinheiro::reais(reais); }
    static double soma(const QString &sql) { return BancoTeste::valor(sql).toDouble(); }

private slots:
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        // Pinning the clock makes GravarCashback's dataCriacao and UsarCashback's dataUso come out
        // as agora, as later checks expect.
        Relogio::fixar(QDateTime::fromSecsSinceEpoch(agora));
        // LerClienteCash and apagarEntradaCash act on the session's station, so caixa1 decides
        // which clienteCash rows they see.
        alterarSessao([&](Sessao &s) { s.estacao = QStringLiteral("caixa1"); });
    }
    void cleanup()
    {
        Relogio::liberar();
        m_banco.destruir();
    }

    void cashbackDesligadoNaoFazNada()
    {
        credito(1, 1, 5.0, agora);
        QVERIFY(BancoTeste::exec("insert into clienteCash (hostname, idPedido, idCliente) values ('caixa1', 0, 1)"));
        // Each of these flag values must make every call report success while doing nothing:
        // writes return true, and reads return zero or empty. "0.9" shows that a fractional value
        // also counts as off.
        for (const char *desligado : {"", "0", "não", "0.9"}) {
            QVERIFY(QueryUtility::Fidelidade::GravarCashback(5, Dinheiro::reais(10.0), {1, 2}, desligado));
            QCOMPARE(QueryUtility::Fidelidade::LerCashback("30", {1}, desligado), R(0.0));
            QVERIFY(QueryUtility::Fidelidade::UsarCashback("30", {1}, desligado, R(5.0)));
            QVERIFY(QueryUtility::Fidelidade::LerCashbackCliente("30", {1}, desligado).isEmpty());
            QVERIFY(QueryUtility::Fidelidade::AtualizarCashbackValor(77, R(1.0), desligado));
            QVERIFY(QueryUtility::Fidelidade::LerClienteCash(0, desligado).isEmpty());
            QVERIFY(QueryUtility::Fidelidade::apagarEntradaCash(0, desligado));
        }
        // After four rounds the seeded credit and station row are still the only rows, unchanged.
        QCOMPARE(BancoTeste::valor("select count(*) from cashback").toInt(), 1);
        QCOMPARE(soma("select valor from cashback where dataUso=0"), 5.0);
        QCOMPARE(BancoTeste::valor("select count(*) from clienteCash").toInt(), 1);
    }

    void creditoDivididoIgualmente()
    {
        // 10.00 over three entries is 1000 cents: 333 each, with the spare cent going to the last
        // entry, giving 3.33, 3.33 and 3.34. Customer 1, named twice, gets two rows here, unlike
        // the reads, which count a customer once.
        QVERIFY(QueryUtility::Fidelidade::GravarCashback(9, Dinheiro::reais(10.0), {1, 2, 1}, "1"));
        QCOMPARE(BancoTeste::valor("select group_concat(valor order by idCashback) from cashback").toString(),
                 QStringLiteral("3.33,3.33,3.34"));
        QCOMPARE(BancoTeste::valor("select min(dataCriacao) from cashback where idPedido=9").toLongLong(), agora);
        // An empty customer list writes nothing and still succeeds, so the count stays at the
        // three rows above.
        QVERIFY(QueryUtility::Fidelidade::GravarCashback(10, Dinheiro::reais(10.0), {}, "1"));
        QCOMPARE(BancoTeste::valor("select count(*) from cashback").toInt(), 3);
        QVERIFY(!QueryUtility::Fidelidade::GravarCashback(11, Dinheiro::reais(10.0), {1, 999},
                                                          "1")); // unknown customer: stops there
        // Customer 1's row is written before 999 fails, so order 11 has one row, not zero.
        QCOMPARE(BancoTeste::valor("select count(*) from cashback where idPedido=11").toInt(), 1);

        // 5 cents over two entries gives 2 each, with the remaining cent going to the last entry:
        // 0.02 and 0.03.
        QVERIFY(QueryUtility::Fidelidade::GravarCashback(12, Dinheiro::reais(0.05), {1, 2}, "1"));
        QCOMPARE(BancoTeste::valor("select group_concat(valor order by idCashback) from cashback where idPedido=12")
                     .toString(),
                 QStringLiteral("0.02,0.03"));

        // Every row of order 9 is set to 4.00 rather than the amount being spread: three rows ×
        // 4.00 = 12.00.
        QVERIFY(QueryUtility::Fidelidade::AtualizarCashbackValor(9, R(4.0), "1"));
        QCOMPARE(soma("select sum(valor) from cashback where idPedido=9"), 12.0);
    }

    void limiteDaValidade()
    {
        credito(1, 1, 1.0, agora - 30 * DIA);     // exactly at the edge: still usable
        credito(2, 1, 2.0, agora - 30 * DIA - 1); // one second older: expired
        credito(3, 1, 4.0, agora, agora);         // already used
        credito(4, 2, 8.0, agora);                // someone else
        // Only credit 1 counts: credit 2 is a second too old, credit 3 is spent and credit 4
        // belongs to another customer.
        QCOMPARE(QueryUtility::Fidelidade::LerCashback("30", {1}, "1"), R(1.0));
        // A 31-day window also takes in credit 2: 1.00 + 2.00.
        QCOMPARE(QueryUtility::Fidelidade::LerCashback("31", {1}, "1"), R(3.0));
        // A zero-day window lets only credits made at agora count. Customer 1's only such credit
        // is spent, which leaves customer 2's 8.00.
        QCOMPARE(QueryUtility::Fidelidade::LerCashback("abc", {1, 2}, "1"), R(8.0)); // not a number: 0 days
        // 1.00 for customer 1 plus 8.00 for customer 2, rather than 10.00 from counting customer 1
        // twice.
        QCOMPARE(QueryUtility::Fidelidade::LerCashback("30", {1, 2, 1}, "1"),
                 R(9.0)); // a customer named twice counts once
    }

    void usaSoOValorAplicado()
    {
        credito(1, 1, 9.0, agora - 31 * DIA); // expired
        credito(2, 1, 5.0, agora - 10 * DIA);
        credito(3, 1, 2.0, agora);
        // 5.00 + 2.00. The 9.00 credit is 31 days old and outside the 30-day window.
        QCOMPARE(QueryUtility::Fidelidade::LerCashback("30", {1}, "1"), R(7.0));

        // 6.00 applied: the older 5.00 is spent, the newer 2.00 is split 1.00 spent / 1.00 kept.
        QVERIFY(QueryUtility::Fidelidade::UsarCashback("30", {1}, "1", R(6.0)));
        QCOMPARE(QueryUtility::Fidelidade::LerCashback("30", {1}, "1"), R(1.0));
        // Credit 3 keeps its id and holds the unspent 1.00.
        QCOMPARE(soma("select sum(valor) from cashback where dataUso=0 and idCashback=3"), 1.0);
        // The spent total is the whole 5.00 of credit 2 plus the 1.00 split off credit 3, both
        // stamped with the pinned clock.
        QCOMPARE(soma("select sum(valor) from cashback where dataUso=" + QString::number(agora)), 6.0);
        QCOMPARE(soma("select dataUso from cashback where idCashback=1"), 0.0); // the expired one is untouched
        // The split makes a new row after the seeded ids, marked spent and carrying creation time
        // agora.
        QCOMPARE(BancoTeste::valor("select dataCriacao from cashback where dataUso>0 and idCashback>3").toLongLong(),
                 agora);

        // Applying zero succeeds and spends nothing.
        QVERIFY(QueryUtility::Fidelidade::UsarCashback("30", {1}, "1", R(0.0)));
        QCOMPARE(QueryUtility::Fidelidade::LerCashback("30", {1}, "1"), R(1.0));
        // More than there is: nothing of it is spent, and the caller hears the credit is short.
        bool faltou = false;
        QVERIFY(!QueryUtility::Fidelidade::UsarCashback("30", {1}, "1", R(50.0), &faltou));
        QVERIFY(faltou);
        QCOMPARE(QueryUtility::Fidelidade::LerCashback("30", {1}, "1"), R(1.0));
        QVERIFY(QueryUtility::Fidelidade::UsarCashback("30", {1}, "1", R(1.0), &faltou));
        QVERIFY(!faltou);
        QCOMPARE(QueryUtility::Fidelidade::LerCashback("30", {1}, "1"), R(0.0));
        // 6.00 from the first use plus the final 1.00: the spent rows add up to exactly what was
        // applied.
        QCOMPARE(soma("select sum(valor) from cashback where dataUso>0"), 7.0); // nothing created from thin air
    }

    void mesmoCreditoEmDuasContas()
    {
        credito(1, 1, 5.0, agora - DIA);
        credito(2, 1, 2.0, agora);
        // Another station's bill is spending the 5.00 credit and has not committed yet.
        OutraEstacao outra(m_banco.config());
        // The other station's update keeps credit 1's row uncommitted while this connection runs
        // its own use.
        QVERIFY(outra.segurar({QStringLiteral("update cashback set dataUso=%1 where idCashback=1").arg(agora)}, 800));
        bool faltou = false;
        {
            // UsarCashback runs inside an open transaction here, as it would during a bill.
            Transacao t;
            QVERIFY(t.aberta());
            // Waits for that bill, then finds only 2.00 left: spends nothing.
            QVERIFY(!QueryUtility::Fidelidade::UsarCashback("30", {1}, "1", R(6.0), &faltou));
        }
        // Once the other station ends, credit 1 stays spent by it, so only 2.00 remains for
        // customer 1.
        QVERIFY(outra.terminar());
        QVERIFY(faltou);
        QCOMPARE(QueryUtility::Fidelidade::LerCashback("30", {1}, "1"), R(2.0));
        // No split row was made: a use that falls short writes nothing.
        QCOMPARE(soma("select count(*) from cashback"), 2.0);
    }

    void usaNaOrdemDaLista()
    {
        credito(1, 1, 3.0, agora - DIA);
        credito(2, 2, 3.0, agora - 2 * DIA);
        // Customer 2's credit is older, yet customer 1's 3.00 goes first because customer 1 comes
        // first in the list. The remaining 1.50 comes from customer 2.
        QVERIFY(QueryUtility::Fidelidade::UsarCashback("30", {1, 2}, "1", R(4.5)));
        QCOMPARE(QueryUtility::Fidelidade::LerCashback("30", {1}, "1"), R(0.0));
        QCOMPARE(QueryUtility::Fidelidade::LerCashback("30", {2}, "1"), R(1.5));
    }

    void saldoPorClienteSomaESeparaHomonimos()
    {
        // Customer 3 gets the same name that customer 1 reads with, so the result must keep them
        // apart by id.
        QVERIFY(BancoTeste::exec("insert into cliente (id_cliente, nome) values (3, 'Ana Souza')"));
        credito(1, 1, 2.0, agora - DIA);
        credito(2, 1, 5.0, agora);
        credito(3, 3, 1.25, agora);
        credito(4, 2, 9.0, agora - 40 * DIA);
        // The result follows first appearance in the list, 3 then 1, with the repeat of 3 dropped.
        // Customer 2 is left out because its only credit is 40 days old.
        const QList<QueryUtility::Fidelidade::CashbackCliente> l = QueryUtility::Fidelidade::LerCashbackCliente(
            "30", {3, 2, 1, 3}, "1");
        QCOMPARE(l.size(), 2);
        QCOMPARE(l.at(0).idCliente, 3);
        QCOMPARE(l.at(0).nome, QStringLiteral("Ana Souza"));
        QCOMPARE(l.at(0).valor, R(1.25));
        QCOMPARE(l.at(1).idCliente, 1);
        QCOMPARE(l.at(1).nome, QStringLiteral("Ana Souza"));
        // 2.00 + 5.00 for customer 1.
        QCOMPARE(l.at(1).valor, R(7.0));
    }

    void listaDaEstacao()
    {
        QVERIFY(BancoTeste::exec("insert into clienteCash (hostname, idPedido, idCliente) values "
                                 "('caixa1', 0, 2), ('caixa1', 0, 1), ('caixa2', 0, 5), ('caixa1', 8, 4)"));
        // Only caixa1's rows for order 0 come back, in insertion order; the caixa2 row and the
        // order 8 row are excluded.
        QCOMPARE(QueryUtility::Fidelidade::LerClienteCash(0, "1"), QList<int>({2, 1}));
        QVERIFY(QueryUtility::Fidelidade::apagarEntradaCash(0, "1"));
        QVERIFY(QueryUtility::Fidelidade::LerClienteCash(0, "1").isEmpty());
        // The two rows outside the station's order 0 survive the delete.
        QCOMPARE(BancoTeste::valor("select count(*) from clienteCash").toInt(), 2);
    }

    void voucherEBloqueio()
    {
        QVERIFY(BancoTeste::exec("insert into voucher (idVoucher, idCliente, data, uso, valor, usuario) values "
                                 "(1, 1, '01/12/25', '05/12/25', 10.00, 1), (2, 1, '02/12/25', '', 15.50, 2)"));
        // Starting at -1.00 lets the checks show that the call overwrites the value both when it
        // finds a voucher and when it finds none.
        Dinheiro valor = Dinheiro::centavos(-100);
        // Called with 1, the call returns voucher 2, the one of customer 1 with an empty uso,
        // along with its value. Called with 2, it finds nothing, returns 0 and clears the value.
        QCOMPARE(QueryUtility::Fidelidade::lerVoucherbyId(1, valor), 2);
        QCOMPARE(valor, R(15.5));
        QCOMPARE(QueryUtility::Fidelidade::lerVoucherbyId(2, valor), 0);
        QCOMPARE(valor, Dinheiro());

        QSqlQueryModel m;
        // The lowercase name fragment still finds both vouchers of customer 1.
        QCOMPARE(QueryUtility::Fidelidade::LerVoucherbyNome(nullptr, "souza", &m), 1);
        QCOMPARE(m.columnCount(), 7);
        QCOMPARE(m.rowCount(), 2);
        QCOMPARE(m.index(1, 6).data().toString(), QStringLiteral("Maria Caixa"));

        QVERIFY(BancoTeste::exec("insert into bloqueados (idCliente, data, motivo, usuario) values "
                                 "(2, 1, 'Cheque sem fundo', 1), (2, 2, 'De novo', 1)"));
        // Customer 2 has two blocking rows and reads as blocked; customer 1 has none.
        QVERIFY(QueryUtility::Fidelidade::LerBloqueado(2));
        QVERIFY(!QueryUtility::Fidelidade::LerBloqueado(1));
        // This search also returns one row per blocking entry: two rows for customer 2.
        QCOMPARE(QueryUtility::Fidelidade::LerBloqueadobyNome(nullptr, "97777", &m), 1);
        QCOMPARE(m.columnCount(), 13);
        QCOMPARE(m.rowCount(), 2);
        QCOMPARE(m.index(0, 10).data().toString(), QStringLiteral("Cheque sem fundo"));
        // User id 1 is shown by name rather than by number.
        QCOMPARE(m.index(0, 11).data().toString(), QStringLiteral("Administrador"));
    }

    void regrasDosCupons()
    {
        QVERIFY(BancoTeste::exec(
            QStringLiteral("insert into cupom (tag, modoPag, diaSemana, modo, minValor, quantCupom, "
                           "validade) values ('BEMVINDO',1,127,3,10.50,1,%1),('VENCIDO',1,127,3,5,1,%2),"
                           "('DEZ',1,127,1,10,5,%1),('HOJE',1,127,2,3,5,%2)")
                .arg(agora + 1)
                .arg(agora)));
        QVERIFY(BancoTeste::exec("insert into pedido (id_pedido, id_cliente) values (1, 2)"));

        QSqlQueryModel m;
        // This leaves one row in the model, so the next call can be seen not to touch it.
        QueryUtility::Fidelidade::LerCupons("", &m);
        QCOMPARE(m.rowCount(), 1);
        QVERIFY(!QueryUtility::Fidelidade::LerCupomPrimeiraCompra(0, &m));
        QCOMPARE(m.rowCount(), 1); // id 0: the model is not touched

        // VENCIDO is also a first-purchase coupon, but its validity equals now, so it is excluded:
        // validity must be later than now.
        QVERIFY(QueryUtility::Fidelidade::LerCupomPrimeiraCompra(1, &m)); // no order yet
        QCOMPARE(m.rowCount(), 1);
        QCOMPARE(m.record(0).value("tag").toString(), QStringLiteral("BEMVINDO"));
        QCOMPARE(m.record(0).value("minValor").toDouble(), 10.5);
        // Customer 2 has order 1, so no coupon comes back and the model is emptied.
        QVERIFY(!QueryUtility::Fidelidade::LerCupomPrimeiraCompra(2, &m)); // has bought before
        QCOMPARE(m.rowCount(), 0);

        // First-purchase coupons (modo 3) are left out of this list.
        QVERIFY(QueryUtility::Fidelidade::LerCupons("qualquer", &m));
        QCOMPARE(m.rowCount(), 1);
        QCOMPARE(m.record(0).value("tag").toString(), QStringLiteral("DEZ")); // "HOJE" ends this very second
        QVERIFY(BancoTeste::exec("delete from cupom where modo<3"));
        // With no rows left the call returns false and the model is emptied.
        QVERIFY(!QueryUtility::Fidelidade::LerCupons("", &m));
        QCOMPARE(m.rowCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TstFidelidade)
#include "tst_fidelidade.moc"
