/*
 * Tests the expense queries against a fresh database for each slot: cash withdrawals filtered by a
 * kind mask and a start time, salary advances within one calendar month, users listed with their
 * salaries, and rider payments per cashbox. init builds the final schema and cleanup releases any
 * moment pinned with Relogio::fixar before destroying the database, so no slot inherits another's
 * clock or rows. Expected values come from the rows each test inserts on top of the shared
 * fixture, traced in the comments below.
 */
#include "support/bancoteste.h"
#include "core/relogio.h"
#include "data/qu_despesas.h"

#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QtTest>

class TstDespesas : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

private slots:
    void init() { QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true)); }
    // The pinned clock is released before the database goes, so a later slot reads real time
    // again.
    void cleanup()
    {
        Relogio::liberar();
        m_banco.destruir();
    }

    void retiradasPorMascara()
    {
        // Pinning the clock makes the stored date of each withdrawal a known number that
        // start-time filters can be tested against.
        Relogio::fixar(QDateTime::fromSecsSinceEpoch(1000000));
        QVERIFY(QueryUtility::Despesas::inserirRetirada(2, "Troco", Dinheiro::reais(50), 1));
        Relogio::fixar(QDateTime::fromSecsSinceEpoch(1000100));
        QVERIFY(QueryUtility::Despesas::inserirRetirada(2, "Gás", Dinheiro::reais(20.5), 2));
        // User 3's row must never reach user 2's sums or lists.
        QVERIFY(QueryUtility::Despesas::inserirRetirada(3, "Outro caixa", Dinheiro::reais(9), 1));
        QCOMPARE(BancoTeste::valor("select min(data) from retirada").toLongLong(), 1000000LL); // the call's moment

        const struct
        {
            int mascara;
            qint64 desde;
            double soma;
        } casos[] = {{1, 0, 50.0}, {2, 0, 20.5}, {3, 0, 70.5}, {3, 1000001, 20.5}, {4, 0, 0.0}};
        for (const auto &c : casos)
            QCOMPARE(QueryUtility::Despesas::LerSomaRetiradasUsuario(2, c.desde, c.mascara).emReais(), c.soma);

        QSqlQueryModel m;
        // Both of user 2's withdrawals come back with mask 3. Troco, written first at the earlier
        // moment, is row 0 and Gás row 1.
        QVERIFY(QueryUtility::Despesas::LerRetirada(2, 0, &m, 3));
        QCOMPARE(m.columnCount(), int(ColunaRetirada::Quantas));
        QCOMPARE(m.rowCount(), 2);
        QCOMPARE(m.index(0, ColunaRetirada::Nome).data().toString(), QStringLiteral("Maria Caixa"));
        QCOMPARE(m.index(1, ColunaRetirada::Descricao).data().toString(), QStringLiteral("Gás"));
        // Deleting by the id read from the model removes Troco, so the mask-3 sum falls from 70.5
        // to 20.5.
        const int id = m.index(0, ColunaRetirada::Id).data().toInt();
        QVERIFY(QueryUtility::Despesas::ApagarRetirada(id));
        QCOMPARE(QueryUtility::Despesas::LerSomaRetiradasUsuario(2, 0, 3).emReais(), 20.5);

        // Dropping the table makes every later statement fail. This shows how a failure reaches
        // the caller.
        QVERIFY(BancoTeste::exec("drop table retirada"));
        bool ok = true;
        // ok starts true, so reading false proves the failure is reported and not only a 0 sum.
        QCOMPARE(QueryUtility::Despesas::LerSomaRetiradasUsuario(2, 0, 3, &ok).emReais(), 0.0);
        QVERIFY(!ok);
        QVERIFY(!QueryUtility::Despesas::inserirRetirada(2, "x", Dinheiro::reais(1), 1));
    }

    void adiantamentosDeUmMesCivil()
    {
        // 31 January 10:00 runs to the last day of February at 10:00, the end excluded.
        const qint64 inicio = QDateTime(QDate(2026, 1, 31), QTime(10, 0)).toSecsSinceEpoch();
        const qint64 fim = QDateTime(QDate(2026, 2, 28), QTime(10, 0)).toSecsSinceEpoch();
        QVERIFY(BancoTeste::exec("insert into salario (id_user, salario) values (3, 2000.00)"));
        // User 3 gets one advance just before the window (100), one at its start (50), one just
        // before its end (70) and one at the end (30). User 4 gets one at the start (5). Only 50
        // and 70 may come back.
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into vale (id_usuario, id_caixa, data, valor, modo) values "
                                                "(3,2,%1,100,1),(3,2,%2,50,1),(3,2,%3,70,1),(3,2,%4,30,1),(4,2,%1,5,1)")
                                     .arg(inicio - 1)
                                     .arg(inicio)
                                     .arg(fim - 1)
                                     .arg(fim)));
        QSqlQueryModel m;
        // The start of the window is passed and the end is derived from it. The 30 at fim shows
        // the end is excluded, and the 100 at inicio - 1 shows nothing earlier counts.
        QVERIFY(QueryUtility::Despesas::LerAdiantamentoUsuarios(3, &m, int(inicio)));
        QCOMPARE(m.columnCount(), 7);
        QCOMPARE(m.rowCount(), 2);
        QCOMPARE(m.index(0, 4).data().toDouble(), 50.0);
        QCOMPARE(m.index(1, 4).data().toDouble(), 70.0);
        // Column 5 carries the salary row inserted above next to each advance.
        QCOMPARE(m.index(0, 5).data().toDouble(), 2000.0);

        QSqlQueryModel v;
        // Column 0 of a row is the advance's id. Reading it back returns just that advance, dated
        // at inicio.
        QVERIFY(QueryUtility::Despesas::LerValeUsuario(m.index(0, 0).data().toInt(), &v));
        QCOMPARE(v.rowCount(), 1);
        QCOMPARE(v.record(0).value("data").toLongLong(), inicio);
    }

    void usuariosComSalario()
    {
        // Only maria gets a salary row. Every other active user must still be listed.
        QVERIFY(BancoTeste::exec("insert into salario (id_user, salario) values (2, 1800.00)"));
        QSqlQueryModel m;
        QVERIFY(QueryUtility::Despesas::LerUsuariosSalario(&m, 1));
        using namespace ColunaUsuarioSalario;
        QCOMPARE(m.columnCount(), int(Quantas));
        QCOMPARE(m.rowCount(), 5); // the inactive user stays out
        // By role, then user name: admin (1) first, the rider (16) after the cashier (4).
        QCOMPARE(m.index(0, Username).data().toString(), QStringLiteral("admin"));
        QCOMPARE(m.index(1, Username).data().toString(), QStringLiteral("maria"));
        QCOMPARE(m.index(1, Salario).data().toDouble(), 1800.0);
        // admin has no salary row and appears anyway, with a NULL salary rather than 0.
        QVERIFY(m.index(0, Salario).data().isNull());
        // The password digests never leave the users table.
        for (int r = 0; r < m.rowCount(); ++r)
            QCOMPARE(m.index(r, Senha).data().toString(), QString());
    }

    void pagamentoDeEntregadorPorCaixa()
    {
        // Cashbox 2 has payments at 1000 (40), 2000 (25.5) and 999 (7). Cashbox 4 has one of 99 at
        // 2000.
        QVERIFY(BancoTeste::exec("insert into pagtoentregador (id_pagtoentregador, id_entregador, id_caixa, "
                                 "user_caixa, horario, valor) values (1,3,2,'maria',1000,40),(2,3,2,'maria',2000,25.5),"
                                 "(3,3,4,'pedro',2000,99),(4,3,2,'maria',999,7)"));
        // From 1000 on, cashbox 2 sums 40 + 25.5 = 65.5. The payment at 1000 counts, and the one
        // at 999 is left out.
        QCOMPARE(QueryUtility::Despesas::LerSomaPagtoEntregador(2, 1000).emReais(), 65.5);
        QCOMPARE(QueryUtility::Despesas::LerSomaPagtoEntregador(4, 1000).emReais(), 99.0);
        // A cashbox without payments sums to 0 rather than failing.
        QCOMPARE(QueryUtility::Despesas::LerSomaPagtoEntregador(5, 0).emReais(), 0.0);

        QSqlQueryModel m;
        // Row 0 is cashbox 2's payment at 2000, its latest. It is neither the first inserted nor
        // the largest. The rider's name comes from the users table.
        QVERIFY(QueryUtility::Despesas::LerPagtoEntregador(2, &m));
        QCOMPARE(m.columnCount(), 7);
        QCOMPARE(m.index(0, 1).data().toString(), QStringLiteral("joao"));
        QCOMPARE(m.index(0, 4).data().toString(), QStringLiteral("maria"));
        QCOMPARE(m.index(0, 6).data().toDouble(), 25.5);
    }
};

QTEST_GUILESS_MAIN(TstDespesas)
#include "tst_despesas.moc"
