/*
 * Runs the static operations of ServicoPedidos against a database built fresh for each test:
 * dispatch, board moves, settling a cashier's orders, cancelling, replacing payments and returning
 * an item. Each test inserts orders with pedido(), calls one service, then reads columns back
 * through linha() as one '|'-joined string and compares it with the expected text. Failures come
 * from triggers. recusarPedido3() refuses any update of order 3, and the data rows add their own
 * triggers, so each test can check that a batch writes every order or none. init() logs in as an
 * administrator and turns auditing on, and cleanup() turns it off before destroying the database.
 */
#include "core/globais.h"
#include "support/bancoteste.h"
#include "support/conflito.h"
#include "core/codigos.h"
#include "core/configuracoes.h"
#include "orders/servicopedidos.h"
#include "support/sessaoteste.h"

#include <QSqlDatabase>
#include <QtTest>

// An order's moves through ServicoPedidos on a real database: each changes an order only
// from the stage it was listed in, and a failing statement leaves every order as it was.
Q_DECLARE_METATYPE(StatusPedidos)

class TstServicoPedidos : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    // Inserts one order with a fixed time and a total of 15.3. status is the raw stage code, and
    // caixa defaults to 2, the cashier that acertar is asked about. QVERIFY inside a helper
    // returns only from the helper, so a failed insert marks the test failed but the caller keeps
    // running.
    static void pedido(int id, int status, int caixa = 2)
    {
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into pedido (id_pedido, status, id_caixa, horario, total) "
                                                "values (%1, %2, %3, 1736110000, 15.3)")
                                     .arg(id)
                                     .arg(status)
                                     .arg(caixa)));
    }
    // Builds one query that joins the given columns of one order with '|'. concat_ws skips NULL
    // values, so a NULL column drops its slot instead of leaving it empty. Tests that must keep
    // the slot wrap the column in ifnull.
    static QString linha(int id, const QString &colunas)
    {
        return BancoTeste::valor(
                   QStringLiteral("select concat_ws('|', %1) from pedido where id_pedido=%2").arg(colunas).arg(id))
            .toString();
    }
    // Any change of order 3 fails, as a lost connection or a refused statement would.
    static void recusarPedido3()
    {
        // Fires before each row update and raises SQLSTATE 45000 only for order 3. A batch that
        // writes another order before order 3 then shows whether that earlier write is undone. The
        // trigger stays until cleanup() destroys the database.
        QVERIFY(BancoTeste::exec(
            "create trigger recusa before update on pedido for each row begin "
            "if new.id_pedido=3 then signal sqlstate '45000' set message_text='recusado'; end if; end"));
    }

private slots:
    // The session is changed before the database is built. Auditing is on so the failure tests can
    // find their rows in auditoria.
    void init()
    {
        // an administrator's changes: the services check the role
        alterarSessao([&](Sessao &s) { s.tipo = 1; });
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        configuracoes().auditoriaLigada = true;
    }
    void cleanup()
    {
        // auditoriaLigada is a global setting, so it is reset for whatever runs next.
        configuracoes().auditoriaLigada = false;
        m_banco.destruir();
    }

    // Ready orders go out with the rider, his fee and the moment; one taken elsewhere
    // meanwhile (no longer ready) stays as it is and is not counted.
    void despacharSoOsProntos()
    {
        pedido(1, StatusPedido::Pronto);
        pedido(2, StatusPedido::SaiuParaEntrega);
        pedido(3, StatusPedido::Pronto);
        // Order 2 is asked for with a fee of 9 but is already out for delivery. It keeps an empty
        // rider and a 0.00 fee and is not counted. Order 3 gets a default Dinheiro and is stored
        // as 0.00. feitos lists 1 and 3 in request order.
        const ResultadoPedidos r = ServicoPedidos::despachar(
            QSqlDatabase::database(), {{1, Dinheiro::reais(4.5)}, {2, Dinheiro::reais(9)}, {3, Dinheiro()}}, "joao",
            1736111111);
        QVERIFY(r.gravado());
        QCOMPARE(r.alterados, 2);
        QCOMPARE(r.feitos, (QList<int>{1, 3}));
        // 8 is what SaiuParaEntrega stores, as the untouched order 2 shows. The fee is read back
        // with two decimals, so 4.5 reads as 4.50.
        QCOMPARE(linha(1, "status, user_entrega, entrega, horario_entrega"), QStringLiteral("8|joao|4.50|1736111111"));
        QCOMPARE(linha(2, "status, user_entrega, entrega"), QStringLiteral("8||0.00"));
        QCOMPARE(linha(3, "status, user_entrega, entrega"), QStringLiteral("8|joao|0.00"));
    }

    void despachoQueFalhaNaoGravaNenhum()
    {
        pedido(1, StatusPedido::Pronto);
        pedido(3, StatusPedido::Pronto);
        // Order 1 is written before order 3 is refused. Order 1 still reading 4 (Pronto) with no
        // rider, and alterados being 0 rather than 1, show that the dispatch is one unit.
        recusarPedido3();
        const ResultadoPedidos r = ServicoPedidos::despachar(QSqlDatabase::database(),
                                                             {{1, Dinheiro::reais(4.5)}, {3, Dinheiro()}}, "joao", 1);
        QCOMPARE(r.status, StatusPedidos::Falhou);
        QCOMPARE(r.alterados, 0);
        QCOMPARE(linha(1, "status, user_entrega"), QStringLiteral("4|"));
    }

    // The order board's moves: only from the stage listed, the cook with the kitchen, and
    // every order of one press or none.
    void moverSoDoEstagioListado()
    {
        pedido(1, StatusPedido::Entrada);
        pedido(2, StatusPedido::Cancelado);
        // The cancelled order 2 is not in Entrada, so only order 1 moves to Cozinha (stored as 2),
        // with the user in user_cozinha.
        const ResultadoPedidos r = ServicoPedidos::mover(QSqlDatabase::database(), {1, 2}, StatusPedido::Entrada,
                                                         StatusPedido::Cozinha, "rita");
        QVERIFY(r.gravado());
        QCOMPARE(r.feitos, QList<int>{1});
        QCOMPARE(linha(1, "status, user_cozinha"), QStringLiteral("2|rita"));
        // ifnull keeps the NULL user_cozinha's slot, so the text is status 32 followed by an empty
        // field.
        QCOMPARE(linha(2, "status, ifnull(user_cozinha, '')"), QStringLiteral("32|"));

        pedido(3, StatusPedido::SaiuParaEntrega);
        pedido(4, StatusPedido::SaiuParaEntrega);
        recusarPedido3();
        // The ids are given as {4, 3}, so order 4 is written before order 3 fails. No user is
        // passed for this move. Order 4 still reading 8 proves the rollback.
        const ResultadoPedidos falha = ServicoPedidos::mover(QSqlDatabase::database(), {4, 3},
                                                             StatusPedido::SaiuParaEntrega, StatusPedido::Finalizado);
        QCOMPARE(falha.status, StatusPedidos::Falhou);
        QCOMPARE(falha.alterados, 0);
        QCOMPARE(linha(4, "status"), QStringLiteral("8"));
    }

    // The cashier's chosen open orders are finished and their change transfers go; an
    // order not listed open, or another cashier's, is not touched.
    void acertarOsAbertosDoCaixa()
    {
        pedido(1, StatusPedido::SaiuParaEntrega);
        pedido(2, StatusPedido::Entrada);
        pedido(4, StatusPedido::Cozinha);
        pedido(5, StatusPedido::SaiuParaEntrega, 9);
        // Only order 1 of these three transfers gets settled, so only its transfer is deleted and
        // '4,5' remains.
        QVERIFY(BancoTeste::exec("insert into transferencia (id_pedido, valor) values (1, 9.90), (4, 1), (5, 2)"));
        const QHash<int, QString> abertos{{1, "ifd-1"}, {2, QString()}};
        // Order 4 is among the ids but missing from abertos, and order 5 belongs to cashier 9, so
        // neither is touched. Orders 1 and 2 become 16 with the cashier's name and id. entregues
        // holds 'ifd-1', the only non-empty text among the settled orders.
        const ResultadoPedidos r = ServicoPedidos::acertar(QSqlDatabase::database(), {1, 2, 4, 5}, abertos, 2, "maria");
        QVERIFY(r.gravado());
        QCOMPARE(r.feitos, (QList<int>{1, 2}));
        QCOMPARE(r.entregues, QStringList{"ifd-1"});
        QCOMPARE(linha(1, "status, user_caixa, id_caixa"), QStringLiteral("16|maria|2"));
        QCOMPARE(linha(2, "status, user_caixa"), QStringLiteral("16|maria"));
        QCOMPARE(linha(4, "status"), QStringLiteral("2"));
        QCOMPARE(BancoTeste::valor("select group_concat(id_pedido order by id_pedido) from transferencia").toString(),
                 QStringLiteral("4,5"));
    }

    // Listed open, but finished at another station (or held by another cashier) meanwhile:
    // nothing of the batch is written, and the audit trail says which order.
    void acertoDeUmPedidoMudadoNaoGravaNenhum_data()
    {
        // Two ways order 2 can stop matching what the cashier was shown: already finished (16) at
        // cashier 2, or still out for delivery but under cashier 9.
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("caixa");
        QTest::newRow("finalizado em outra estação") << int(StatusPedido::Finalizado) << 2;
        QTest::newRow("de outro caixa") << int(StatusPedido::SaiuParaEntrega) << 9;
    }
    void acertoDeUmPedidoMudadoNaoGravaNenhum()
    {
        QFETCH(int, status);
        QFETCH(int, caixa);
        pedido(1, StatusPedido::SaiuParaEntrega);
        pedido(2, status, caixa);
        QVERIFY(BancoTeste::exec("insert into transferencia (id_pedido, valor) values (1, 9.90)"));
        // Both orders are listed open for cashier 2, so one mismatch must fail the whole batch.
        // Order 1, valid on its own, keeps status 8, no cashier user and its transfer row.
        const ResultadoPedidos r = ServicoPedidos::acertar(QSqlDatabase::database(), {1, 2},
                                                           {{1, QString()}, {2, QString()}}, 2, "maria");
        QCOMPARE(r.status, StatusPedidos::Falhou);
        QVERIFY(r.entregues.isEmpty());
        QCOMPARE(linha(1, "status, user_caixa"), QStringLiteral("8|"));
        QCOMPARE(BancoTeste::valor("select count(*) from transferencia").toInt(), 1);
        // The audit row is found by a LIKE on its description naming order 2. It is the row that
        // says which order made the batch fail.
        QVERIFY(BancoTeste::valor("select count(*) from auditoria where descricao like '%pedido 2 alterado%'").toInt()
                > 0);
    }

    void cancelarComPagamentos()
    {
        pedido(1, StatusPedido::Finalizado);
        // A payment and a transfer are attached so the test can see that a cancel removes both in
        // the same call.
        QVERIFY(BancoTeste::exec("insert into formapagto (id_pedido, valor, modopagto) values (1, 15.3, 1)"));
        QVERIFY(BancoTeste::exec("insert into transferencia (id_pedido, valor) values (1, 2)"));
        // The name is stored in user_admin and the last argument in id_admin, read back as
        // 'name|id'.
        const ResultadoPedidos r = ServicoPedidos::cancelar(QSqlDatabase::database(), 1, "ana", 7);
        QVERIFY(r.gravado());
        QCOMPARE(linha(1, "status, user_admin, id_admin"), QStringLiteral("32|ana|7"));
        QCOMPARE(BancoTeste::valor("select (select count(*) from formapagto) + (select count(*) from transferencia)")
                     .toInt(),
                 0);

        // A second cancellation, from a list left open, says so and writes nothing.
        const ResultadoPedidos de_novo = ServicoPedidos::cancelar(QSqlDatabase::database(), 1, "rui", 8);
        // The second call returns JaCancelado instead of Gravado. user_admin keeping the first
        // name shows it wrote nothing.
        QCOMPARE(de_novo.status, StatusPedidos::JaCancelado);
        QCOMPARE(linha(1, "user_admin"), QStringLiteral("ana"));
    }

    // The order's change refused: its payments stay, and the failure stays in the audit
    // trail although the unit was rolled back.
    void cancelamentoQueFalhaMantemPagamentos()
    {
        pedido(3, StatusPedido::Finalizado);
        QVERIFY(BancoTeste::exec("insert into formapagto (id_pedido, valor, modopagto) values (3, 15.3, 1)"));
        // The trigger refuses the status change. Status staying 16 with the payment row still
        // present shows that the payment deletion is rolled back with it. The audit row must match
        // the trigger's message text, so it has to survive that rollback.
        recusarPedido3();
        const ResultadoPedidos r = ServicoPedidos::cancelar(QSqlDatabase::database(), 3, "ana", 7);
        QCOMPARE(r.status, StatusPedidos::Falhou);
        QCOMPARE(linha(3, "status"), QStringLiteral("16"));
        QCOMPARE(BancoTeste::valor("select count(*) from formapagto where id_pedido=3").toInt(), 1);
        QVERIFY(
            BancoTeste::valor("select count(*) from auditoria where descricao like 'Cancelar Pedido%recusado%'").toInt()
            > 0);
    }

    // Order 1 comes to 33.00 (30 + 5 of delivery + 3 of service, less a voucher of 3 stored
    // alone beside a discount of 2) and has 30.00 paid. The split replaces the payments only
    // while the figure split is still the one stored.
    void alterarPagamento_data()
    {
        // base selects which figure visto is checked against, visto is what the caller split,
        // agora is the figure the service reports back, and pagamentos is the formapagto rows
        // after the call as valor|modopagto|id_caixa joined by ';'.
        QTest::addColumn<int>("base");
        QTest::addColumn<QString>("visto");
        QTest::addColumn<QString>("antes"); // another station's change before the save
        QTest::addColumn<int>("conflitos");
        QTest::addColumn<StatusPedidos>("status");
        QTest::addColumn<QString>("agora");
        QTest::addColumn<QString>("pagamentos");

        // AoPagar checks visto against the amount due, Pago against the sum of the stored payments
        // (30.00 here).
        const int aPagar = TrocaPagamento::AoPagar, pago = TrocaPagamento::Pago;
        // The new rows carry cashier 2 from the row they replace, even though the split gives no
        // cashier.
        const QString novos = QStringLiteral("20.00|1|2;13.00|2|2");
        const QString antigos = QStringLiteral("30.00|1|2");
        // clang-format off
        QTest::newRow("o que o pedido soma") << aPagar << "33.00" << QString() << 0 << StatusPedidos::Gravado
                                             << "0.00" << novos;
        QTest::newRow("o que foi pago") << pago << "30.00" << QString() << 0 << StatusPedidos::Gravado
                                        << "0.00" << novos;
        // With desconto 4 not below the voucher of 3, the discount already holds the voucher: 30 +
        // 5 + 3 - 4 = 34.00, not 31.00.
        QTest::newRow("desconto que já tem o voucher")
            << aPagar << "34.00" << "update pedido set desconto=4 where id_pedido=1" << 0 << StatusPedidos::Gravado
            << "0.00" << novos;
        // entrega 7 makes the due amount 30 + 7 + 3 - 2 - 3 = 35.00. The stale 33.00 is refused
        // with Mudou, the new figure is reported in agora, and the old payment is kept.
        QTest::newRow("total mudou em outra estação")
            << aPagar << "33.00" << "update pedido set entrega=7 where id_pedido=1" << 0 << StatusPedidos::Mudou
            << "35.00" << antigos;
        // With base Pago, the payments now sum to 31.00, so the stale 30.00 is refused and agora
        // reports 31.00.
        QTest::newRow("pagamentos mudaram em outra estação")
            << pago << "30.00" << "update formapagto set valor=31 where id_pedido=1" << 0 << StatusPedidos::Mudou
            << "31.00" << "31.00|1|2";
        // A cancel made elsewhere is reported as JaCancelado, not Mudou, and nothing is written.
        QTest::newRow("cancelado em outra estação")
            << aPagar << "33.00" << "update pedido set status=32 where id_pedido=1" << 0
            << StatusPedidos::JaCancelado << "0.00" << antigos;
        // A missing order gives Falhou. At the end the pagamento column cannot be read, so that
        // check is skipped.
        QTest::newRow("pedido apagado") << aPagar << "33.00" << "delete from pedido where id_pedido=1" << 0
                                        << StatusPedidos::Falhou << "0.00" << antigos;
        // The trigger refuses only the second new row (13), after the 20.00 row may have gone in.
        // The old row still being the only one shows that the delete and both inserts are one
        // unit.
        QTest::newRow("o pagamento novo não grava")
            << aPagar << "33.00"
            << "create trigger falha before insert on formapagto for each row begin if new.valor=13 then "
               "signal sqlstate '45000' set message_text='falha forcada'; end if; end"
            << 0 << StatusPedidos::Falhou << "0.00" << antigos;
        // One conflict injected into formapagto inserts still ends Gravado with the new rows.
        // Three end Falhou with the old row intact.
        QTest::newRow("outra estação uma vez") << pago << "30.00" << QString() << 1 << StatusPedidos::Gravado
                                               << "0.00" << novos;
        QTest::newRow("outra estação sempre") << pago << "30.00" << QString() << 3 << StatusPedidos::Falhou
                                              << "0.00" << antigos;
        // clang-format on
    }
    void alterarPagamento()
    {
        QFETCH(int, base);
        QFETCH(QString, visto);
        QFETCH(QString, antes);
        QFETCH(int, conflitos);
        QFETCH(StatusPedidos, status);
        QFETCH(QString, agora);
        QFETCH(QString, pagamentos);
        // Status 16 and pagamento 1. total, entrega, servico, desconto and voucher give 30 + 5 + 3
        // - 2 - 3 = 33.00 due, because the discount of 2 is below the voucher.
        QVERIFY(BancoTeste::exec("insert into pedido (id_pedido, status, id_caixa, horario, total, entrega, servico, "
                                 "desconto, voucher, pagamento) values (1, 16, 2, 1736110000, 30, 5, 3, 2, 3, 1)"));
        QVERIFY(BancoTeste::exec("insert into formapagto (id_pedido, valor, troco, modopagto, id_caixa, data) "
                                 "values (1, 30, 0, 1, 2, 5)"));
        // The competing change is made after setup but before the call, standing for another
        // station writing between the read and the save.
        if (!antes.isEmpty())
            QVERIFY(BancoTeste::exec(antes));
        if (conflitos > 0)
            QVERIFY(conflitarInsercoes(QSqlDatabase::database(), "formapagto", conflitos));
        TrocaPagamento t;
        t.idPedido = 1;
        t.base = TrocaPagamento::Base(base);
        t.visto = Dinheiro::deTexto(visto);
        // Mode 16 with two rows, as the split sets when it returns more than one payment.
        t.pagamento.modo = 16;
        t.pagamento.valores = {Dinheiro::reais(20), Dinheiro::reais(13)};
        t.pagamento.trocos = {Dinheiro(), Dinheiro()};
        t.pagamento.modos = {1, 2};
        t.pagamento.bandeiras = {0, 0};
        const ResultadoPedidos r = ServicoPedidos::alterarPagamento(QSqlDatabase::database(), t);
        QCOMPARE(r.status, status);
        // Only the Mudou rows expect a figure here (35.00, 31.00). Every other outcome expects
        // 0.00.
        QCOMPARE(r.agora.texto(), agora);
        QCOMPARE(BancoTeste::valor("select group_concat(concat_ws('|', valor, modopagto, id_caixa) order by "
                                   "id_formapagto separator ';') from formapagto where id_pedido=1")
                     .toString(),
                 pagamentos);
        // Unless the order was deleted, pagamento becomes the split's mode 16 on Gravado and stays
        // 1 on every other outcome.
        if (!antes.startsWith(QLatin1String("delete")))
            QCOMPARE(linha(1, "pagamento"), QString::number(status == StatusPedidos::Gravado ? 16 : 1));
    }

    // An item given back: an order of its own with the item's line, and the stock put back;
    // a failed statement leaves neither.
    void devolver_data()
    {
        QTest::addColumn<QString>("antes");
        QTest::addColumn<int>("conflitos");
        QTest::addColumn<bool>("gravado");

        // Stock of price 3 starts at 10. A return of 3 must leave 13, one new order and one line.
        // A trigger on either the stock update or the line insert must leave 10 with no order and
        // no line.
        QTest::newRow("devolvido") << QString() << 0 << true;
        QTest::newRow("o estoque não grava")
            << "create trigger falha before update on estoque for each row signal sqlstate '45000' "
               "set message_text='falha forcada'"
            << 0 << false;
        QTest::newRow("a linha não grava")
            << "create trigger falha before insert on pedido_detalhe for each row signal sqlstate '45000' "
               "set message_text='falha forcada'"
            << 0 << false;
        // One injected conflict on pedido inserts still ends with a single new order, not two.
        QTest::newRow("outra estação uma vez: um pedido só") << QString() << 1 << true;
    }
    void devolver()
    {
        QFETCH(QString, antes);
        QFETCH(int, conflitos);
        QFETCH(bool, gravado);
        QVERIFY(BancoTeste::exec("insert into estoque (id_preco, quant, qmin, qopt) values (3, 10, 2, 20)"));
        if (!antes.isEmpty())
            QVERIFY(BancoTeste::exec(antes));
        if (conflitos > 0)
            QVERIFY(conflitarInsercoes(QSqlDatabase::database(), "pedido", conflitos));
        ItemDevolvido d;
        d.idCardapio = 3;
        d.idPreco = 3;
        d.quantidade = 3;
        d.usuario = QStringLiteral("maria");
        d.idUsuario = 2;
        d.estacao = QStringLiteral("Caixa 1");
        d.momento = 1736110000;
        // The return has to create its own order, because the test inserts none.
        const ResultadoPedidos r = ServicoPedidos::devolver(QSqlDatabase::database(), d);
        QCOMPARE(r.gravado(), gravado);
        const QString pedidos = BancoTeste::valor("select group_concat(concat_ws('|', id_pedido, user_caixa, "
                                                  "user_entrega, status, pagamento, horario, nickname)) from pedido")
                                    .toString();
        const QString linhas = BancoTeste::valor(
                                   "select group_concat(concat_ws('|', id_pedido, id_cardapio, qtde, hora, comanda)) "
                                   "from pedido_detalhe")
                                   .toString();
        if (gravado) {
            // ultimo is the id of the created order, and feitos holds only that id.
            QCOMPARE(r.feitos, QList<int>{r.ultimo});
            // The new order has the cashier in user_caixa, 'Devolução' in user_entrega, status 16,
            // pagamento 1, the moment as its time and the station as nickname. Its line has
            // comanda 0.
            QCOMPARE(pedidos, QStringLiteral("%1|maria|Devolução|16|1|1736110000|Caixa 1").arg(r.ultimo));
            QCOMPARE(linhas, QStringLiteral("%1|3|3|1736110000|0").arg(r.ultimo));
        } else {
            // group_concat over no rows gives NULL, which reads as an empty QString.
            QCOMPARE(pedidos, QString());
            QCOMPARE(linhas, QString());
        }
        QCOMPARE(BancoTeste::valor("select quant from estoque where id_preco=3").toInt(), gravado ? 13 : 10);
    }
};

QTEST_GUILESS_MAIN(TstServicoPedidos)
#include "tst_servicopedidos.moc"
