/*
 * Exercises the installment queries against a freshly built database with the clock pinned to
 * 15:00 of hoje. It covers writing a batch of installments, paying one, listing them by period,
 * text, customer or order, and summing overdue, open and owed amounts. init adds one payment mode
 * with mask 128 and orders 1, 2 and 123, and each slot then inserts its own installments with the
 * parcela helper; cleanup releases the clock and destroys the database, so slots share no rows.
 * Dates are epoch seconds counted in whole days from today's midnight, which separates overdue,
 * due-today and future installments.
 */
#include "support/bancoteste.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "core/relogio.h"
#include "data/qu_parcelas.h"

#include <QSqlQueryModel>
#include <QtTest>
#include <cmath>

// Now is 10 March 2026, 15:00 in São Paulo. Ana (1) has order 1 with an address; Bruno (2)
// bought on account at the counter (order 2, no address) and owes enough to go to court.
class TstParcelas : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    // Day the clock is pinned to; installment dates are whole days before or after its midnight.
    const QDate hoje{2026, 3, 10};

    // Converts a local date and time to epoch seconds, the unit of parcelamento.data.
    qint64 em(const QDate &d, const QTime &t) const { return QDateTime(d, t).toSecsSinceEpoch(); }
    qint64 meiaNoite() const { return em(hoje, QTime(0, 0)); }

    // Inserts one installment with mode 128, the only mode row init creates; pago defaults to 0,
    // an open installment. A QVERIFY failure here returns only from this helper, marking the slot
    // failed while the slot goes on.
    static void parcela(int id, int cliente, int pedido, int num, double valor, qint64 data, int pago = 0)
    {
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into parcelamento (id_parcela, id_cliente, id_pedido, "
                                                "numparcela, parcela, data, pago, modopagto) values "
                                                "(%1,%2,%3,%4,%5,%6,%7,128)")
                                     .arg(id)
                                     .arg(cliente)
                                     .arg(pedido)
                                     .arg(num)
                                     .arg(valor)
                                     .arg(data)
                                     .arg(pago)));
    }

    // Collects one column as ints in model row order, so comparisons also check the queries'
    // sorting.
    static QList<int> ids(const QSqlQueryModel &m, int coluna)
    {
        QList<int> l;
        for (int r = 0; r < m.rowCount(); ++r)
            l << m.index(r, coluna).data().toInt();
        return l;
    }

private slots:
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        Relogio::fixar(QDateTime(hoje, QTime(15, 0)));
        QVERIFY(BancoTeste::exec("insert into modo_pag (modo_pagamento, mask, ordem, ativo) values ('Carnê',128,1,1)"));
        // Orders 1 and 123 belong to customer 1 with address 1, order 2 to customer 2 with
        // id_endereco 0. Order 123 lets a digit search match part of an order number, and order
        // 2's total of 300 is read back by the per-order listing.
        QVERIFY(BancoTeste::exec("insert into pedido (id_pedido, id_cliente, id_endereco, horario, total) values "
                                 "(1,1,1,1772000000,90.00),(2,2,0,1772000000,300.00),(123,1,1,1772000000,10.00)"));
    }
    void cleanup()
    {
        Relogio::liberar();
        m_banco.destruir();
    }

    void gravaEPagaParcelas()
    {
        // The seven lists run in parallel, one entry per installment; the first holds order ids,
        // as the failing call with 999 shows. Three installments of 30 fall due today and 30 and
        // 60 days later.
        QVERIFY(QueryUtility::Parcelas::GravaParcelamento(
            {1, 1, 1}, {1, 1, 1}, {30.0, 30.0, 30.0}, {meiaNoite(), meiaNoite() + 86400 * 30, meiaNoite() + 86400 * 60},
            {0, 0, 0}, {1, 2, 3}, {128, 128, 128}));
        // Empty lists succeed and write nothing, so the count stays at 3.
        QVERIFY(QueryUtility::Parcelas::GravaParcelamento({}, {}, {}, {}, {}, {}, {}));
        QCOMPARE(BancoTeste::valor("select count(*) from parcelamento").toInt(), 3);

        // Lists of different lengths write nothing.
        QVERIFY(
            !QueryUtility::Parcelas::GravaParcelamento({1, 1}, {1}, {1.0, 1.0}, {1, 1}, {0, 0}, {4, 5}, {128, 128}));
        QCOMPARE(BancoTeste::valor("select count(*) from parcelamento").toInt(), 3);

        // The second row points at an order that does not exist: the first stays, the third is not
        // tried, and the audit trail (when on) keeps the driver's reason.
        configuracoes().auditoriaLigada = true;
        configuracoes().dirLogAuditoria.clear();
        QVERIFY(!QueryUtility::Parcelas::GravaParcelamento({1, 999, 1}, {1, 1, 1}, {5.0, 5.0, 5.0}, {1, 1, 1},
                                                           {0, 0, 0}, {7, 8, 9}, {128, 128, 128}));
        configuracoes().auditoriaLigada = false;
        // Four rows: the three earlier ones plus the first row of the failed batch, which the
        // failure did not undo.
        QCOMPARE(BancoTeste::valor("select count(*) from parcelamento").toInt(), 4);
        QVERIFY(BancoTeste::valor("select descricao from auditoria").toString().startsWith("GravaParcelamento: "));

        // Only one installment has numparcela 2, since the failed batch used 7 to 9.
        const int id = BancoTeste::valor("select id_parcela from parcelamento where numparcela=2").toInt();
        // Arguments are id, pago, value, mode and cashier id; the row's data becomes the clock's
        // current second, as the expected text shows.
        QVERIFY(QueryUtility::Parcelas::AtualizarParcela(id, 1, Dinheiro::reais(29.5), 1, 2));
        QCOMPARE(BancoTeste::valor(QStringLiteral("select concat(pago,'/',parcela,'/',data,'/',modopagto,'/',id_caixa) "
                                                  "from parcelamento where id_parcela=%1")
                                       .arg(id))
                     .toString(),
                 QStringLiteral("1/29.50/%1/1/2").arg(Relogio::agoraSegundos())); // kept to the cent

        QSqlQueryModel m;
        QVERIFY(QueryUtility::Parcelas::LerPagtoParcela(id, &m));
        QCOMPARE(m.columnCount(), 3);
        QCOMPARE(m.index(0, 0).data().toDouble(), 29.5);
        // The second column is the order's total: this installment is on order 1, inserted in init
        // with 90.00.
        QCOMPARE(m.index(0, 1).data().toDouble(), 90.0);
        QVERIFY(m.index(0, 2).data().isNull()); // paid in cash: no mode row with mask 1 here
    }

    void limitesDoPeriodo()
    {
        // Installments sit one second before the period's first day, at its midnight, at 23:59:58
        // and 23:59:59 of that day, and at noon of the next day, the last one twice with the
        // second paid.
        const QDate inicio(2026, 3, 2);
        parcela(1, 1, 1, 1, 10, em(inicio.addDays(-1), QTime(23, 59, 59)));
        parcela(2, 1, 1, 2, 10, em(inicio, QTime(0, 0)));
        parcela(3, 1, 1, 3, 10, em(inicio, QTime(23, 59, 58)));
        parcela(4, 1, 1, 4, 10, em(inicio, QTime(23, 59, 59)));
        parcela(5, 1, 1, 5, 10, em(inicio.addDays(1), QTime(12, 0)));
        parcela(6, 1, 1, 6, 10, em(inicio.addDays(1), QTime(12, 0)), 1);

        const struct
        {
            int dias;
            QList<int> esperado;
        } casos[] = {{0, {2, 3}}, {1, {2, 3, 4, 5}}, {-1, {}}};
        for (const auto &c : casos) {
            QSqlQueryModel p, u;
            QVERIFY(QueryUtility::Parcelas::LerParcelasPeriodo(inicio, &p, 0, c.dias));
            QVERIFY(QueryUtility::Parcelas::LerCarneUntilDate(inicio, &u, 0, c.dias));
            // Column 6 carries the installment id in both models even though the period model has
            // one column more.
            QCOMPARE(ids(p, 6), c.esperado);
            QCOMPARE(ids(u, 6), c.esperado);
            QCOMPARE(p.columnCount(), 12);
            QCOMPARE(u.columnCount(), 11);
        }

        QSqlQueryModel pagos;
        QVERIFY(BancoTeste::exec("update parcelamento set id_caixa=2 where id_parcela=6"));
        // Passing 1 lists the paid installment; with id_caixa set to 2 its column 11 shows the
        // cashier's name, column 2 the customer's name and column 10 the id of the mask-128 mode.
        QVERIFY(QueryUtility::Parcelas::LerParcelasPeriodo(inicio, &pagos, 1, 1));
        QCOMPARE(pagos.rowCount(), 1);
        QCOMPARE(pagos.index(0, 11).data().toString(), QStringLiteral("Maria Caixa"));
        QCOMPARE(pagos.index(0, 2).data().toString(), QStringLiteral("Ana Souza"));
        QCOMPARE(pagos.index(0, 10).data().toInt(),
                 BancoTeste::valor("select id_modopag from modo_pag where mask=128").toInt());

        QSqlQueryModel invalido;
        // An invalid date is refused with false.
        QVERIFY(!QueryUtility::Parcelas::LerParcelasPeriodo(QDate(), &invalido, 0, 1));
    }

    void judicialForaDasSomasDaLoja()
    {
        parcela(1, 1, 1, 1, 30.0, meiaNoite() - 86400); // Ana, overdue
        parcela(2, 1, 1, 2, 30.0, meiaNoite());         // Ana, due today: not overdue yet
        parcela(3, 1, 1, 3, 30.0, meiaNoite() + 86400 * 30);
        parcela(4, 2, 2, 1, 100.0, meiaNoite() - 86400 * 40);
        parcela(5, 2, 2, 2, 100.0, meiaNoite() - 86400 * 10);
        parcela(6, 2, 2, 3, 100.0, meiaNoite() - 86400 * 70, 1);
        // Customer 2 is listed in judicial, so the store-wide sums and lists leave out all of that
        // customer's installments.
        QVERIFY(BancoTeste::exec("insert into judicial (idCliente, data) values (2, 1770000000)"));

        bool ok = false;
        // Overdue means due before today's midnight: only installment 1 counts, 30. Installment 2,
        // due exactly at midnight, does not, and customer 2's 200 overdue are left out. The open
        // sum of 90 is customer 1's three open installments.
        QCOMPARE(QueryUtility::Parcelas::LerSomaParcelasAtraso(&ok), Dinheiro::reais(30.0));
        QVERIFY(ok);
        QCOMPARE(QueryUtility::Parcelas::LerSomaParcelasAbertas(), Dinheiro::reais(90.0));
        QCOMPARE(QueryUtility::Parcelas::LerSomaAtrasoCliente(1), Dinheiro::reais(30.0));
        QCOMPARE(QueryUtility::Parcelas::LerSomaAtrasoCliente(2),
                 Dinheiro::reais(200.0)); // the customer's own view still counts
        QCOMPARE(QueryUtility::Parcelas::LerSaldoDevedor(2), Dinheiro::reais(200.0));
        // Second argument 1 sums the paid installments, here the single paid 100; the debt of 200
        // counts only the two open ones.
        QCOMPARE(QueryUtility::Parcelas::LerSomaParcelasCliente(2, 1), Dinheiro::reais(100.0));
        // A customer with no installments gives zero with ok true: no rows is not a failure.
        QCOMPARE(QueryUtility::Parcelas::LerSaldoDevedor(99), Dinheiro::reais(0.0));
        QCOMPARE(QueryUtility::Parcelas::LerSomaAtrasoCliente(99, &ok), Dinheiro::reais(0.0));
        QVERIFY(ok);

        // In arrears against the current moment: the one due at midnight today is in.
        QSqlQueryModel m;
        QVERIFY(QueryUtility::Parcelas::listarClientesAtraso(&m, ""));
        QCOMPARE(m.columnCount(), 6);
        QCOMPARE(m.rowCount(), 1);
        // 60 is customer 1's installments 1 and 2, the one due at midnight today included because
        // this list compares against 15:00; searching customer 2's name finds no row because of
        // the judicial entry.
        QCOMPARE(m.index(0, 1).data().toDouble(), 60.0);
        QCOMPARE(m.index(0, 2).data().toString(), QStringLiteral("Ana Souza"));
        QCOMPARE(m.index(0, 5).data().toInt(), 1);
        QVERIFY(QueryUtility::Parcelas::listarClientesAtraso(&m, "Bruno"));
        QCOMPARE(m.rowCount(), 0);

        QSqlQueryModel todos;
        QVERIFY(QueryUtility::Parcelas::ListarClientesParcelamento(&todos));
        QCOMPARE(todos.columnCount(), 5);
        // This list sums every installment, paid ones included, and puts the largest first:
        // customer 2's 300 before customer 1's 90.
        QCOMPARE(todos.index(0, 1).data().toDouble(), 300.0); // paid ones too, largest first
        QCOMPARE(todos.index(0, 2).data().toString(), QStringLiteral("Bruno Lima"));
    }

    void somaQueFalhaEhInformada()
    {
        // Dropping judicial makes the store-wide sums fail; ok starts true so its false value
        // proves the function wrote it, and the amount returned is zero.
        QVERIFY(BancoTeste::exec("drop table judicial"));
        bool ok = true;
        QVERIFY(QueryUtility::Parcelas::LerSomaParcelasAtraso(&ok).zero());
        QVERIFY(!ok);
        QCOMPARE(QueryUtility::Parcelas::LerSomaParcelasAbertas(&ok), Dinheiro::reais(0.0));
        QVERIFY(!ok);
        // The per-customer sums are checked after parcelamento is dropped; they too return zero
        // and set ok false.
        QVERIFY(BancoTeste::exec("drop table parcelamento"));
        ok = true;
        QVERIFY(QueryUtility::Parcelas::LerSomaAtrasoCliente(1, &ok).zero());
        QVERIFY(!ok);
        QCOMPARE(QueryUtility::Parcelas::LerSaldoDevedor(1, &ok), Dinheiro::reais(0.0));
        QVERIFY(!ok);
    }

    void buscasDoCarne()
    {
        parcela(1, 1, 123, 1, 10, meiaNoite() - 86400);
        parcela(2, 1, 123, 2, 10, meiaNoite());
        parcela(3, 2, 2, 1, 50, meiaNoite() + 86400);
        parcela(4, 2, 2, 2, 50, meiaNoite() + 86400, 1);

        QSqlQueryModel m;
        // An empty text lists open installments due from today's midnight on: 2 and 3, not 1 from
        // yesterday nor the paid 4.
        QVERIFY(QueryUtility::Parcelas::LerCarne("", &m, 0)); // from today on
        QCOMPARE(ids(m, 6), QList<int>({2, 3}));
        // With a text the date bound is dropped and the customer's name matches, giving both of
        // customer 1's installments.
        QVERIFY(QueryUtility::Parcelas::LerCarne("Ana", &m, 0)); // with a text, any date
        QCOMPARE(ids(m, 6), QList<int>({1, 2}));

        // Digits find the orders whose number holds them.
        QVERIFY(QueryUtility::Parcelas::LerParcelas("12", &m, 0));
        // Order 123 contains 12 and order 2 does not, so installments 3 and 4 stay out.
        QCOMPARE(ids(m, 6), QList<int>({1, 2}));
        QCOMPARE(m.columnCount(), 11);
        // Quotes and SQL keywords are taken as plain search text: the call still succeeds and
        // matches no row.
        QVERIFY(QueryUtility::Parcelas::LerParcelas("'; drop table cliente; --", &m, 0));
        QCOMPARE(m.rowCount(), 0);
        // A lowercase name still matches customer 2, and this total lists the paid installment 4
        // as well.
        QVERIFY(QueryUtility::Parcelas::lerTotalCarne("bruno", &m));
        QCOMPARE(ids(m, 6), QList<int>({3, 4}));

        // Only the customer's open installments: 3, not the paid 4.
        QVERIFY(QueryUtility::Parcelas::LerParcelasAbertasCliente(2, &m));
        QCOMPARE(m.columnCount(), 9);
        QCOMPARE(ids(m, 6), QList<int>({3}));
    }

    void parcelasDePedidoSemEndereco()
    {
        parcela(1, 2, 2, 1, 150, meiaNoite());
        parcela(2, 2, 2, 2, 150, meiaNoite() + 86400 * 30);
        QSqlQueryModel m;
        // Order 2 has no address, yet its installments are listed with the customer's name and the
        // order's total of 300; the call returns 1 here.
        QCOMPARE(QueryUtility::Parcelas::LerParcelamentoPedido(2, &m), 1);
        QCOMPARE(m.columnCount(), 6);
        QCOMPARE(m.rowCount(), 2);
        QCOMPARE(m.index(0, 4).data().toString(), QStringLiteral("Bruno Lima"));
        QCOMPARE(m.index(1, 5).data().toDouble(), 300.0);
    }
};

QTEST_GUILESS_MAIN(TstParcelas)
#include "tst_parcelas.moc"
