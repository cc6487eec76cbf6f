// Orders sent out through the dispatch service: which go, decided on what is stored under
// the lock (not on a list another station made stale), what is written for each (status,
// rider, moment, fee, the rider's change) and that a refusal or a failure writes nothing.
#include "support/bancoteste.h"
#include "core/configuracoes.h"
#include "core/driverbanco.h"
#include "sales/servicodespacho.h"

#include <QSqlQuery>
#include <QtTest>

using ServicoDespacho::Status;

namespace {

// The fixed moment handed to the service as `horario`; each dispatched order shows it as its
// `horario_entrega` (1700000000), while an order that was left alone keeps 0.
const qint64 MOMENTO = 1700000000;

void exec(const QString &sql)
{
    // On failure the SQL text is shown and the test is marked failed, but only this helper
    // returns, so the calling slot keeps running.
    QVERIFY2(BancoTeste::exec(sql), qPrintable(sql));
}

// A ready delivery order, held by no cashier, fee 7; `campos` changes it.
void pedido(int id, const QString &campos = QString())
{
    // The inserted order renders through pedidos() as "4||0|7.00|0|0|", which is the `pronto` tail
    // used by the data rows.
    exec(QStringLiteral("insert into pedido (id_pedido, status, user_entrada, user_caixa, user_entrega, id_endereco, "
                        "id_cliente, total, entrega, horario, limite, nickname, obsfinal, correlationid, dadosUser) "
                        "values (%1, 4, 'maria', '', '', 1, 1, 50, 7, 1, 1, 'Caixa 1', '', '', '')")
             .arg(id));
    // The override runs as a separate update after the insert, so `campos` can set any column with
    // plain SQL.
    if (!campos.isEmpty())
        exec(QStringLiteral("update pedido set %1 where id_pedido=%2").arg(campos).arg(id));
}

// status|rider|moment|fee|rider id|cashier id|cashier of each order, in id order.
QString pedidos()
{
    // concat_ws skips NULL values, so the expected strings count on every one of these columns
    // holding a value.
    QSqlQuery q("select concat_ws('|', id_pedido, status, user_entrega, horario_entrega, entrega, id_entrega, "
                "id_caixa, user_caixa) from pedido order by id_pedido");
    QStringList r;
    while (q.next())
        r << q.value(0).toString();
    return r.join(' ');
}

// Each transfer is rendered as order:payment:rider:cashier:value:total. For payment 11 (30.00 paid
// with 50.00), a dispatch by rider 3 and cashier 2 gives "101:11:3:2:20:30": the value is the
// rider's change of 20, and the total is the payment's 30.
QString transferencias()
{
    // The transfer inserted in init fills only id_pedido and valor, so its other fields print as 0
    // and it appears as "101:0:0:0:99:0", the `antigo` string.
    QSqlQuery q("select id_pedido, id_formapagto, id_entrega, id_caixa, valor, total from transferencia "
                "order by id_transf");
    QStringList r;
    while (q.next())
        r << QStringLiteral("%1:%2:%3:%4:%5:%6")
                 .arg(q.value(0).toInt())
                 .arg(q.value(1).toInt())
                 .arg(q.value(2).toInt())
                 .arg(q.value(3).toInt())
                 .arg(q.value(4).toDouble())
                 .arg(q.value(5).toDouble());
    return r.join(' ');
}

int contar(const QString &sql)
{
    return BancoTeste::valor(sql).toInt();
}

} // namespace

// Status must be a registered metatype to serve as a QTest column and to be compared by QTEST.
Q_DECLARE_METATYPE(ServicoDespacho::Status)

class TstServicoDespacho : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

private slots:
    void init()
    {
        // init runs before every data row, so each row starts from a fresh schema holding orders
        // 101 and 102.
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        // Order 101: 30.00 in cash paid with 50.00, and 20.00 by card; a transfer of an
        // earlier dispatch, replaced by this one.
        pedido(101);
        pedido(102);
        exec("insert into formapagto (id_formapagto, id_pedido, valor, troco, modopagto) values (11, 101, 30, 50, 1), "
             "(12, 101, 20, 0, 2)");
        // A row that dispatches 101 expects this transfer to be gone, replaced by one row per
        // payment; a row that writes nothing keeps it.
        exec("insert into transferencia (id_pedido, valor) values (101, 99)");
    }
    void cleanup() { m_banco.destruir(); }

    void despachar_data()
    {
        // Raw SQL run just before the dispatch, standing for another station's change after the
        // list was read; empty means no change.
        QTest::addColumn<QString>("antes"); // what other stations did since the list was read
        QTest::addColumn<QString>("entregador");
        QTest::addColumn<QList<int>>("escolhidos");
        QTest::addColumn<Status>("status");
        QTest::addColumn<QList<int>>("despachados");
        QTest::addColumn<QStringList>("deixados");
        QTest::addColumn<QString>("gravado");
        QTest::addColumn<QString>("transf");

        // The tail of an order left as init made it: status 4, no rider, moment 0, fee 7.00, no
        // rider or cashier id, no cashier.
        const QString pronto = "4||0|7.00|0|0|";
        const QString antigo = "101:0:0:0:99:0";
        // clang-format off
        QTest::newRow("com o entregador") << "" << "joao" << QList<int>{101, 102} << Status::Gravado << QList<int>{101, 102} << QStringList()
            << "101|8|joao|1700000000|7.00|3|2|ana 102|8|joao|1700000000|7.00|3|2|ana" << "101:11:3:2:20:30 101:12:3:2:0:20";
        // A counter dispatch writes status 1 and fee 0.00 and leaves no transfer at all, not even
        // the earlier one.
        QTest::newRow("para o balcão") << "" << "Balcão" << QList<int>{101} << Status::Gravado << QList<int>{101} << QStringList()
            << "101|1|Balcão|1700000000|0.00|0|2|ana 102|" + pronto << "";
        QTest::newRow("a taxa é a guardada") << "update pedido set entrega=9.5 where id_pedido=101" << "joao" << QList<int>{101} << Status::Gravado << QList<int>{101} << QStringList()
            << "101|8|joao|1700000000|9.50|3|2|ana 102|" + pronto << "101:11:3:2:20:30 101:12:3:2:0:20";
        // The cashier is read under the lock: 101 is left with a message and keeps its old
        // transfer, while 102 still goes.
        QTest::newRow("outro caixa o assumiu") << "update pedido set user_caixa='bia' where id_pedido=101" << "joao" << QList<int>{101, 102} << Status::Gravado << QList<int>{102}
            << QStringList{"Você não é o caixa responsável por esse pedido!"}
            << "101|4||0|7.00|0|0|bia 102|8|joao|1700000000|7.00|3|2|ana" << antigo;
        QTest::newRow("retirada pelo cliente") << "update pedido set obsfinal='Ana:1:Rua:1:B:C:R:Cid:PICKUP' where id_pedido=102" << "joao" << QList<int>{101, 102} << Status::Gravado << QList<int>{101}
            << QStringList{"Pedido para retirada no Balcão!"}
            << "101|8|joao|1700000000|7.00|3|2|ana 102|" + pronto << "101:11:3:2:20:30 101:12:3:2:0:20";
        // If one chosen order already sits at the counter, the whole dispatch stops: nothing is
        // written, not even 101, and no message is given.
        QTest::newRow("já está no balcão") << "update pedido set user_entrega='Balcão', status=1 where id_pedido=102" << "joao" << QList<int>{101, 102} << Status::ParaBalcao << QList<int>() << QStringList()
            << "101|" + pronto + " 102|1|Balcão|0|7.00|0|0|" << antigo;
        // A scheduled order (1024) is skipped without a message, whatever its place in the list.
        QTest::newRow("agendado fica") << "update pedido set status=1024 where id_pedido=102" << "joao" << QList<int>{102, 101} << Status::Gravado << QList<int>{101} << QStringList()
            << "101|8|joao|1700000000|7.00|3|2|ana 102|1024||0|7.00|0|0|" << "101:11:3:2:20:30 101:12:3:2:0:20";
        QTest::newRow("só agendados: nada a gravar") << "update pedido set status=1024 where id_pedido=102" << "joao" << QList<int>{102} << Status::Falhou << QList<int>() << QStringList()
            << "101|" + pronto + " 102|1024||0|7.00|0|0|" << antigo;
        QTest::newRow("apagado em outra estação") << "delete from pedido where id_pedido=102" << "joao" << QList<int>{102, 101} << Status::Gravado << QList<int>{101} << QStringList()
            << "101|8|joao|1700000000|7.00|3|2|ana" << "101:11:3:2:20:30 101:12:3:2:0:20";
        // The trigger refuses only 102's write of status 8; 101, written first, is undone with it,
        // so both stay ready and the old transfer remains.
        QTest::newRow("gravação recusada") << "create trigger recusa before update on pedido for each row begin if new.id_pedido=102 and new.status=8 then signal sqlstate '45000' set message_text='recusado'; end if; end"
            << "joao" << QList<int>{101, 102} << Status::Falhou << QList<int>() << QStringList()
            << "101|" + pronto + " 102|" + pronto << antigo;
        // clang-format on
    }
    void despachar()
    {
        QFETCH(QString, antes);
        QFETCH(QString, entregador);
        QFETCH(QList<int>, escolhidos);
        if (!antes.isEmpty())
            exec(antes);
        ServicoDespacho::Entrada e;
        e.pedidos = escolhidos;
        e.entregador = entregador;
        // Rider id 3 comes back as id_entrega and as the third transfer field; cashier 2 and "ana"
        // appear in every written order.
        e.idEntregador = entregador == QStringLiteral("Balcão") ? 0 : 3;
        e.horario = MOMENTO;
        e.idCaixa = 2;
        e.userCaixa = QStringLiteral("ana");
        const ServicoDespacho::Resultado r = ServicoDespacho::despachar(QSqlDatabase::database(), e);
        QStringList deixados;
        for (const auto &d : r.deixados) {
            // Every left-out order must carry the title "Entregador"; only the texts are compared
            // with the row.
            QCOMPARE(d.first, QStringLiteral("Entregador"));
            deixados << d.second;
        }
        QTEST(r.status, "status");
        QTEST(r.despachados, "despachados");
        QTEST(deixados, "deixados");
        QTEST(pedidos(), "gravado");
        QTEST(transferencias(), "transf");
    }

    // --- The record writers ----------------------------------------------------------------

    void gravaStatusParaNoPrimeiroErro()
    {
        // Audit is switched on so the test can show that the audit line is not sent either.
        configuracoes().auditoriaLigada = true;
        pedido(103);
        // The refusal falls on 102, the middle one of three orders, so 101 is written before it
        // and 103 would come after.
        exec("create trigger recusa before update on pedido for each row begin if new.id_pedido=102 then signal "
             "sqlstate '45000' set message_text='recusado'; end if; end");
        QSqlDatabase db = QSqlDatabase::database();
        // The writer works inside the caller's transaction rather than opening its own.
        QVERIFY(db.transaction());
        QVERIFY(!ServicoDespacho::GravarStatusPedido({101, 102, 103}, {8, 8, 8}, {"joao", "joao", "joao"}, {1, 1, 1},
                                                     {7, 7, 7}, {3, 3, 3}, {2, 2, 2}, {"maria", "maria", "maria"},
                                                     {1, 1, 1}));
        // The refusal undid the caller's unit there and then: nothing after it was sent (the
        // audit line included) and what came before it is gone.
        QCOMPARE(DriverBanco::de(db)->unidade(), DriverBanco::Unidade::Desfeita);
        QVERIFY(db.rollback());
        // 101 is back at 4 because the undone unit took its write with it.
        QCOMPARE(contar("select status from pedido where id_pedido=101"), 4);
        QCOMPARE(contar("select status from pedido where id_pedido=103"), 4);
        QCOMPARE(contar("select count(*) from auditoria where descricao like 'GravarStatusPedido - Entrega:%'"), 0);
        // With empty lists there is nothing to write, and that counts as failure.
        QVERIFY(!ServicoDespacho::GravarStatusPedido({}, {}, {}, {}, {}, {}, {}, {}, {}));
        configuracoes().auditoriaLigada = false;
    }

    void gravaTransferencias()
    {
        exec("delete from transferencia");
        // Unlike GravarStatusPedido, empty lists succeed here.
        QVERIFY(ServicoDespacho::GravaTransf({}, {}, {}, {}, {}, {}, {}));
        // One list of a different length (the third one empty here) makes the whole call refuse.
        QVERIFY(!ServicoDespacho::GravaTransf({11}, {3}, {}, {101}, {20}, {30}, {1}));
        QVERIFY(!ServicoDespacho::GravaTransf({11, 12}, {3, 3}, {2, 2}, {101}, {20, 0}, {30, 20}, {1, 1}));
        // Neither refused call wrote a row.
        QCOMPARE(contar("select count(*) from transferencia"), 0);
        QVERIFY(ServicoDespacho::GravaTransf({11, 12}, {3, 3}, {2, 2}, {101, 101}, {20, 0}, {30, 20}, {1, 1}));
        QCOMPARE(contar("select count(*) from transferencia"), 2);
    }
};

// Runs the tests under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TstServicoDespacho)
#include "tst_servicodespacho.moc"
