/*
 * Checks the online-integration queries against a freshly built final schema with the clock
 * pinned. It covers the integration settings read into a model, the list of active store ids, and
 * the lookup and status update of an imported order by its correlation id. init creates the
 * database and fixes the clock before each slot, and cleanup releases the clock and destroys the
 * database, so no slot sees another's rows. Orders are written straight to the pedido table by a
 * helper, which lets each case set the exact age, status and source the lookups filter on.
 */
#include "support/bancoteste.h"
#include "core/relogio.h"
#include "data/qu_online.h"

#include <QSqlQueryModel>
#include <QtTest>

// Integration settings and the lookups of integrated orders by their outside id.
class TstOnline : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    // Fixed instant handed to Relogio in init; every horario below is an offset from it, so the
    // one-day limits can be hit to the second.
    const QDateTime m_agora{QDate(2024, 5, 10), QTime(20, 0)};

    qint64 agora() const { return m_agora.toSecsSinceEpoch(); }
    // Writes one order row by string substitution and returns whether the insert ran. The default
    // user_entrada is the source the correlation-id lookups accept; passing another source, as one
    // case does with IFOOD, hides the row from them.
    static bool pedido(int id, const QString &correlation, qint64 horario, int status,
                       const QString &entrada = "VORLANDEST")
    {
        return BancoTeste::exec(QString("insert into pedido (id_pedido, correlationid, horario, status, user_entrada) "
                                        "values (%1, '%2', %3, %4, '%5')")
                                    .arg(id)
                                    .arg(correlation)
                                    .arg(horario)
                                    .arg(status)
                                    .arg(entrada));
    }
    // Reads one integer column of one order, so the checks see exactly what the update wrote.
    static int campo(const QString &coluna, int id)
    {
        return BancoTeste::valor(QString("select %1 from pedido where id_pedido=%2").arg(coluna).arg(id)).toInt();
    }

private slots:
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final));
        // Pinning the clock makes the lookups' 24-hour window count back from m_agora instead of
        // the machine's time.
        Relogio::fixar(m_agora);
    }
    void cleanup()
    {
        Relogio::liberar();
        m_banco.destruir();
    }

    void ajustesDoIfood()
    {
        QSqlQueryModel m;
        // With an empty ifood table LerIfood reports false; once one row exists it returns true
        // and the model holds that row.
        QVERIFY(!QueryUtility::Online::LerIfood(&m));
        QVERIFY(BancoTeste::exec("insert into ifood (client_id, hostname, ativo, token, rftoken) "
                                 "values ('cli', 'caixa1', 1, '', '')"));
        QVERIFY(QueryUtility::Online::LerIfood(&m));
        QCOMPARE(m.rowCount(), 1);
        QCOMPARE(m.record().fieldName(0), QStringLiteral("id_ifood"));
    }

    void lojasAtivasDoIfood()
    {
        QVERIFY(QueryUtility::Online::LerIfoodLojasAtivas().isEmpty());
        QVERIFY(BancoTeste::exec("insert into ifood_lojas (name, corporateName, id, ativa) values "
                                 "('A', 'A Ltda', 'm-1', 1), ('B', 'B Ltda', 'm-2', 0), ('C', 'C Ltda', 'm-3', 1)"));
        QStringList lojas = QueryUtility::Online::LerIfoodLojasAtivas();
        // Sorted before comparing because the query's row order is not what is checked; only rows
        // with ativa=1 give their id.
        lojas.sort();
        QCOMPARE(lojas, (QStringList{"m-1", "m-3"}));
    }

    void ajustesDaPlataformaLimpamOModelo()
    {
        QSqlQueryModel m;
        // Preloading a one-row, three-column result shows that LerVorlandestino replaces the
        // model's query: the empty table then leaves zero rows rather than the old one.
        m.setQuery("select 1, 2, 3");
        QueryUtility::Online::LerVorlandestino(&m);
        QCOMPARE(m.rowCount(), 0);
        QVERIFY(BancoTeste::exec("insert into vorlandestino (vd_user, vd_pass, token, ativo, hostname) "
                                 "values ('loja', 'x', 'cifrado', 1, 'caixa1')"));
        QueryUtility::Online::LerVorlandestino(&m);
        QCOMPARE(m.rowCount(), 1);
        QCOMPARE(m.index(0, 0).data().toInt(), 2); // the table's ids start at 2
    }

    void pedidoJaImportadoNasUltimas24Horas()
    {
        // Nothing imported yet gives 0. Each later case breaks exactly one condition the lookup
        // demands, so each 0 pins down that condition: age of at most 86400 seconds, the default
        // source, and the whole text equal to the number.
        QCOMPARE(QueryUtility::Online::LerPedidoByCorrelationid(777), 0);
        QVERIFY(pedido(1, "777", agora() - 86400, 128)); // exactly one day ago: still counts
        QCOMPARE(QueryUtility::Online::LerPedidoByCorrelationid(777), 1);
        QVERIFY(pedido(2, "778", agora() - 86401, 128)); // one second older: no longer
        QCOMPARE(QueryUtility::Online::LerPedidoByCorrelationid(778), 0);
        QVERIFY(pedido(3, "779", agora(), 1, "IFOOD")); // another source
        QCOMPARE(QueryUtility::Online::LerPedidoByCorrelationid(779), 0);
        QVERIFY(pedido(4, "780abc", agora(), 1)); // not the same id as text
        QCOMPARE(QueryUtility::Online::LerPedidoByCorrelationid(780), 0);
    }

    void statusPeloIdExterno()
    {
        QVERIFY(pedido(1, "A1", agora() - 3600, 128));
        // Each update copies the current status into oldstatus before writing the new one: 128
        // becomes oldstatus after the first call, 2 after the second.
        QVERIFY(QueryUtility::Online::AtualizarStatusCorrelationid("A1", 2));
        QCOMPARE(campo("status", 1), 2);
        QCOMPARE(campo("oldstatus", 1), 128);
        QVERIFY(QueryUtility::Online::AtualizarStatusCorrelationid("A1", 8));
        QCOMPARE(campo("status", 1), 8);
        QCOMPARE(campo("oldstatus", 1), 2);
    }

    void statusPeloIdExternoRecusado_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<qint64>("idade");
        // Both rows are refused: status 32 keeps its value even one minute old, and status 2 set
        // 86401 seconds ago is one second past the window.
        QTest::newRow("cancelado fica cancelado") << 32 << qint64(60);
        QTest::newRow("mais de 24 horas nao muda e nao e sucesso") << 2 << qint64(86401);
    }
    void statusPeloIdExternoRecusado()
    {
        QFETCH(int, status);
        QFETCH(qint64, idade);
        QVERIFY(pedido(1, "B1", agora() - idade, status));
        // A refusal returns false and writes neither column, so oldstatus keeps its 0; an id that
        // matches no order also returns false.
        QVERIFY(!QueryUtility::Online::AtualizarStatusCorrelationid("B1", 16));
        QCOMPARE(campo("status", 1), status);
        QCOMPARE(campo("oldstatus", 1), 0);
        QVERIFY(!QueryUtility::Online::AtualizarStatusCorrelationid("nenhum", 16));
    }
};

QTEST_GUILESS_MAIN(TstOnline)
#include "tst_online.moc"
