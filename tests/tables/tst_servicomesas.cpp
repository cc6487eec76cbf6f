#include "core/globais.h"
#include "apoiomesas.h"
#include "support/interruptorbanco.h"
#include "core/configconexao.h"
#include "core/repeticao.h"
#include "data/qu_config.h"
#include "data/qu_impressao.h"
#include "data/qu_itens.h"
#include "orders/linhaspedido.h"
#include "support/sessaoteste.h"
#include "tables/servicomesas.h"

#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QtTest>

// These registrations let the enum types travel through QTest::addColumn, QFETCH and QTEST in the
// data-driven slots below.
Q_DECLARE_METATYPE(StatusPedidoMesa)
Q_DECLARE_METATYPE(StatusMovimento)

// The tables' writes through ServicoMesas, without a window: each writes all it must or
// nothing, and reads again under its locks what it depends on.
class TstServicoMesas : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    // ABERTURA is the opening time the waiter payments are tied to. The formapagto receipt in
    // pagarGarcom is dated one hour after it, and each payment's momento is two hours after it, so
    // both fall within this opening.
    static constexpr qint64 ABERTURA = 1715374800; // 18:00

    // Returns the id of the row for table numero that has fechamento_mesa=0. contarSql is used
    // here, as elsewhere in these tests, to read any single integer result, not only counts.
    static int idLivre(int numero)
    {
        return contarSql(
            QStringLiteral("select id_mesa from mesa where num_mesa=%1 and fechamento_mesa=0").arg(numero));
    }
    // Builds the payment that pagarGarcom sends, changing only the waiter and the amount between
    // calls. All payments share the cashier, the opening and the moment, which is what lets the
    // second payment to the same waiter be refused.
    static PagamentoGarcom pagamento(int garcom, double valor)
    {
        PagamentoGarcom p;
        p.idGarcom = garcom;
        p.valor = Dinheiro::reais(valor);
        p.idCaixa = 2;
        p.userCaixa = QStringLiteral("maria");
        p.abertura = ABERTURA;
        p.taxaCartao = 5;
        // Point 9 on hostA resolves only because pagarGarcom first inserts a lugar_prt row for
        // button 9 on that host, pointing at printer 1.
        p.impressora = QueryUtility::Impressao::LerLugarPrt(9, QStringLiteral("hostA"));
        p.momento = ABERTURA + 7200;
        return p;
    }

    // The orders, their lines and the tables' rows, to see that nothing was half-written.
    static QString estado()
    {
        // Concatenates three listings: every order's id, table, total and status; all line ids in
        // one comma-separated string; and every table row ordered by number. Any partial write
        // therefore changes the returned text.
        return linhasSql("select concat_ws('|', id_pedido, id_mesa, total, status) from pedido order by id_pedido")
            + linhasSql("select group_concat(id_pedidodetalhe order by id_pedidodetalhe) from pedido_detalhe")
            + linhasSql("select concat_ws('|', num_mesa, abertura_mesa, fechamento_mesa) from mesa "
                        "order by num_mesa, id_mesa");
    }

private slots:
    // The session change must come before the database is built. The services read the role from
    // the session on each call.
    void init()
    {
        // an administrator's changes: the services check the role
        alterarSessao([&](Sessao &s) { s.tipo = 1; });
        ApoioMesas::estacao();
        // The database is recreated for every slot, so the fixture values the slots rely on, such
        // as order 300 at 65.90 and 400 at 45.90, always start fresh.
        QVERIFY(ApoioMesas::criarBanco(m_banco));
    }
    void cleanup()
    {
        Relogio::liberar();
        m_banco.destruir();
    }

    void mudarParaMesaLivre()
    {
        // The id is read before the call because mudar takes the target's row id, not its number.
        const int id5 = idLivre(5);
        QVERIFY(ServicoMesas::mudar(QSqlDatabase::database(), 40, 4, id5, "Mesa 5"));
        // Table 5's row takes over table 4's opening values, and table 4's row goes back to all
        // zeros, meaning free.
        QCOMPARE(ApoioMesas::mesaAtual(5), QStringLiteral("1715380200|2|0"));
        QCOMPARE(contarSql(QStringLiteral("select id_mesa from pedido where id_pedido=400")), id5);
        QCOMPARE(linhasSql("select user_entrega from pedido where id_pedido=400"), QStringLiteral("Mesa 5"));
        QCOMPARE(ApoioMesas::mesaAtual(4), QStringLiteral("0|0|0"));
    }

    // A target taken meanwhile, or a table being closed, refuses and writes nothing.
    void mudarRecusado_data()
    {
        QTest::addColumn<int>("idMesa");
        QTest::addColumn<int>("numero");
        QTest::addColumn<int>("destino");
        // Table 3 is open, so its row 30 is passed directly as the target.
        QTest::newRow("destino ocupado") << 40 << 4 << 3;
        QTest::newRow("mesa em fechamento") << 70 << 7 << 5;
    }
    void mudarRecusado()
    {
        QFETCH(int, idMesa);
        QFETCH(int, numero);
        QFETCH(int, destino);
        // Table 3 is handled specially: it uses its known id 30, and every other target is looked
        // up as free.
        const int idDestino = destino == 3 ? 30 : idLivre(destino);
        const QString antes = linhasSql(
            "select concat_ws('|', id_pedido, id_mesa, user_entrega) from pedido order by id_pedido");
        // Only the orders are snapshotted. The check on the origin below covers the table side.
        QVERIFY(!ServicoMesas::mudar(QSqlDatabase::database(), idMesa, numero, idDestino, "Mesa X"));
        QCOMPARE(linhasSql("select concat_ws('|', id_pedido, id_mesa, user_entrega) from pedido order by id_pedido"),
                 antes);
        // A leading '0' would mean the origin's opening was cleared, so the table is expected to
        // still be open.
        QVERIFY(!ApoioMesas::mesaAtual(numero).startsWith('0'));
    }

    // Table 4 joins table 3: its line and guests go over, the total is what the lines now
    // come to, and 4 is free again.
    void juntarMesas()
    {
        // Arguments are origin table and order (40, 400), then destination table and order (30,
        // 300).
        QVERIFY(ServicoMesas::juntar(QSqlDatabase::database(), 40, 400, 30, 300));
        // 65.90 + 45.90 = 111.80, recomputed from the moved lines, not from the old totals.
        QCOMPARE(linhasSql("select concat_ws('|', total) from pedido where id_pedido=300"), QStringLiteral("111.80"));
        QCOMPARE(contarSql("select count(*) from pedido where id_pedido=400"), 0);
        QCOMPARE(contarSql("select count(*) from pedido_detalhe where id_pedido=300"), 5);
        // The second field of table 3's row must become 6 after the join.
        QCOMPARE(ApoioMesas::mesaAtual(3).section('|', 1, 1), QStringLiteral("6"));
        QCOMPARE(ApoioMesas::mesaAtual(4), QStringLiteral("0|0|0"));
    }

    void juntarComMesaEmFechamentoNaoGrava()
    {
        // Table 7 is being closed, so the join is refused. Order 300 keeps 65.90, and order 700
        // keeps its single line.
        QVERIFY(!ServicoMesas::juntar(QSqlDatabase::database(), 70, 700, 30, 300));
        QCOMPARE(linhasSql("select concat_ws('|', total) from pedido where id_pedido=300"), QStringLiteral("65.90"));
        QCOMPARE(contarSql("select count(*) from pedido_detalhe where id_pedido=700"), 1);
    }

    // A table deleted from the tables page: it goes with its order and lines and its number
    // is free again; money received on it (counted under its lock), or a failing statement,
    // leaves everything as it was.
    void apagarMesa_data()
    {
        QTest::addColumn<int>("numero");
        QTest::addColumn<QString>("antes");
        // Rows with an empty antes statement run the call on the fixture as it is.
        QTest::addColumn<StatusPedidoMesa>("status");

        // clang-format off
        QTest::newRow("sem recebimentos") << 4 << QString() << StatusPedidoMesa::Gravado;
        // Order 300 already carries receipts in the fixture, so deleting table 3 is refused with
        // Mudou.
        QTest::newRow("pago em parte") << 3 << QString() << StatusPedidoMesa::Mudou;
        // The receipt is inserted straight into the database before the call, as if from another
        // station. apagar must count it under the table's lock and refuse.
        QTest::newRow("pagamento de outra estacao")
            << 4 << QStringLiteral("insert into formapagto (id_pedido, valor, modopagto, data) "
                                   "values (400, 10, 1, 1715381900)")
            << StatusPedidoMesa::Mudou;
        // The trigger makes any insert into mesa fail. A deletion that leaves the number free
        // needs such an insert, so the whole deletion must roll back and report Falhou.
        QTest::newRow("abertura recusada")
            << 4 << QStringLiteral("create trigger recusa before insert on mesa for each row "
                                   "signal sqlstate '45000' set message_text='recusado'")
            << StatusPedidoMesa::Falhou;
        // clang-format on
    }
    void apagarMesa()
    {
        QFETCH(int, numero);
        QFETCH(QString, antes);
        QFETCH(StatusPedidoMesa, status);
        // The setup statement runs before the snapshot, so the snapshot already includes it.
        if (!antes.isEmpty())
            QVERIFY(BancoTeste::exec(antes));
        const QString inicial = estado();
        MesaMostrada mesa;
        // These follow the fixture's id convention: table 4 is row 40 with order 400.
        mesa.idMesa = numero * 10;
        mesa.numMesa = numero;
        mesa.idPedido = numero * 100;

        const ResultadoPedidoMesa r = ServicoMesas::apagar(QSqlDatabase::database(), mesa);
        QCOMPARE(r.status, status);
        // None of the cases is a lock conflict, so conflito stays false even when the status is
        // not Gravado.
        QVERIFY(!r.conflito);
        if (status != StatusPedidoMesa::Gravado) {
            QCOMPARE(estado(), inicial);
            // For these outcomes texto falls back to the caller's message. No other text replaces
            // it.
            QCOMPARE(r.texto(QStringLiteral("Erro ao apagar Mesa!")), QStringLiteral("Erro ao apagar Mesa!"));
            return;
        }
        QCOMPARE(contarSql(QStringLiteral("select count(*) from pedido where id_pedido=%1").arg(mesa.idPedido)), 0);
        QCOMPARE(ApoioMesas::linhasDoPedido(mesa.idPedido), QString());
        QCOMPARE(contarSql(QStringLiteral("select count(*) from mesa where id_mesa=%1").arg(mesa.idMesa)), 0);
        // The number is free again: a fresh all-zero row exists for it.
        QCOMPARE(ApoioMesas::mesaAtual(numero), QStringLiteral("0|0|0"));
        // The other tables keep their orders.
        QCOMPARE(ApoioMesas::pedidoDaMesa(3), QStringLiteral("300|65.90|1"));
    }

    // An order's total written again from its lines, read under the order's lock: what the
    // page showed is compared to the cent, and a failing write leaves the total as it was.
    void totalPelasLinhas_data()
    {
        QTest::addColumn<QString>("antes");
        QTest::addColumn<double>("mostrado");
        QTest::addColumn<StatusPedidoMesa>("status");
        QTest::addColumn<QString>("gravado");
        QTest::addColumn<int>("linhas");

        // clang-format off
        QTest::newRow("total em dia") << QString() << 45.90 << StatusPedidoMesa::Gravado << QStringLiteral("45.90") << 1;
        // 45.89 against the lines' 45.90 is one cent apart. That counts as a change, yet the total
        // is still rewritten from the lines.
        QTest::newRow("um centavo a menos na lista")
            << QString() << 45.89 << StatusPedidoMesa::Mudou << QStringLiteral("45.90") << 1;
        // The added line is 2 × 6.00 = 12.00, so the total becomes 45.90 + 12.00 = 57.90 across 2
        // lines.
        QTest::newRow("outra estacao acrescentou")
            << QStringLiteral("insert into pedido_detalhe (id_pedidodetalhe, id_pedido, id_cardapio, hora, qtde, "
                              "fracao, preco, comanda, id_usuario) values (4002, 400, 3, 1715381000, 2, 1, 6.00, "
                              "1715381060, 4)")
            << 45.90 << StatusPedidoMesa::Mudou << QStringLiteral("57.90") << 2;
        // With no lines left, the total is rewritten as 0.00 and the model reads 0 rows.
        QTest::newRow("ultima linha removida")
            << QStringLiteral("delete from pedido_detalhe where id_pedido=400")
            << 45.90 << StatusPedidoMesa::Mudou << QStringLiteral("0.00") << 0;
        // The stored 50 matches what is shown but not the lines. The total is corrected to 45.90,
        // and the status is still Mudou.
        QTest::newRow("total gravado errado")
            << QStringLiteral("update pedido set total=50 where id_pedido=400")
            << 50.0 << StatusPedidoMesa::Mudou << QStringLiteral("45.90") << 1;
        // The two statements are separated by "; ". The first sets the total to 50, and the
        // trigger then blocks the service's update, so 50.00 stays.
        QTest::newRow("gravacao recusada")
            << QStringLiteral("update pedido set total=50 where id_pedido=400; "
                              "create trigger recusa before update on pedido for each row "
                              "signal sqlstate '45000' set message_text='recusado'")
            << 50.0 << StatusPedidoMesa::Falhou << QStringLiteral("50.00") << 1;
        // clang-format on
    }
    void totalPelasLinhas()
    {
        QFETCH(QString, antes);
        QFETCH(double, mostrado);
        QFETCH(StatusPedidoMesa, status);
        QFETCH(QString, gravado);
        QFETCH(int, linhas);
        // Splits on "; " so that several setup statements can share one data cell. SkipEmptyParts
        // makes an empty cell run nothing.
        for (const QString &sql : antes.split(QStringLiteral("; "), Qt::SkipEmptyParts))
            QVERIFY(BancoTeste::exec(sql));

        QSqlQueryModel lidas;
        // The service refills lidas with the lines it read under the lock. That is why the row
        // count can be checked afterwards.
        const ResultadoPedidoMesa r = ServicoMesas::totalPelasLinhas(QSqlDatabase::database(), 400,
                                                                     Dinheiro::reais(mostrado), &lidas);
        QCOMPARE(r.status, status);
        QVERIFY(!r.conflito);
        QCOMPARE(linhasSql("select concat(total) from pedido where id_pedido=400"), gravado);
        // Another order is never touched.
        QCOMPARE(ApoioMesas::pedidoDaMesa(3), QStringLiteral("300|65.90|1"));
        // After a failure, neither the lines read nor r.total are specified, so only the stored
        // total is checked.
        if (status == StatusPedidoMesa::Falhou)
            return;
        QCOMPARE(lidas.rowCount(), linhas);
        // The returned total must equal what was written. For example, 57.90 when another station
        // added a line.
        QCOMPARE(r.total, Dinheiro::reais(gravado.toDouble()));
    }

    // A line of table 4's order changed from the tables page: the line, its change record
    // and the order's value and promotion go together or not at all. A table closed at
    // another station, or a step failing at the end, writes nothing.
    void alterarLinha_data()
    {
        QTest::addColumn<QString>("antes");
        QTest::addColumn<double>("qtde");
        QTest::addColumn<bool>("promocaoOk");
        QTest::addColumn<StatusPedidoMesa>("status");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("linhas");

        // clang-format off
        QTest::newRow("nova quantidade")
            << QString() << 2.0 << true << StatusPedidoMesa::Gravado << QStringLiteral("91.80") << QStringLiteral("4001");
        // A quantity of 0 removes the only line, which leaves the order at 0.00 with no lines.
        QTest::newRow("ultima linha removida")
            << QString() << 0.0 << true << StatusPedidoMesa::Gravado << QStringLiteral("0.00") << QString();
        // Closing table 4 beforehand makes the service refuse before it calls the promotion hook.
        QTest::newRow("mesa fechada em outra estacao")
            << QStringLiteral("update mesa set fechamento_mesa=1715381900 where id_mesa=40")
            << 2.0 << true << StatusPedidoMesa::Mudou << QStringLiteral("45.90") << QStringLiteral("4001");
        // The promotion hook returns false at the last step. Even the removal of the line is
        // rolled back, though the hook did run for order 400.
        QTest::newRow("promocao falhou")
            << QString() << 0.0 << false << StatusPedidoMesa::Falhou << QStringLiteral("45.90") << QStringLiteral("4001");
        // clang-format on
    }
    void alterarLinha()
    {
        QFETCH(QString, antes);
        QFETCH(double, qtde);
        QFETCH(bool, promocaoOk);
        QFETCH(StatusPedidoMesa, status);
        QFETCH(QString, total);
        QFETCH(QString, linhas);
        if (!antes.isEmpty())
            QVERIFY(BancoTeste::exec(antes));
        QSqlQueryModel mostradas;
        QueryUtility::Itens::LerItensPedido(400, &mostradas);
        QCOMPARE(mostradas.rowCount(), 1);
        AlteracaoLinhaMesa a;
        a.idMesa = 40;
        a.idPedido = 400;
        a.linha = 0;
        a.qtde = qtde;
        a.obs = QStringLiteral("sem cebola");
        QList<int> promovidos;
        // Records each order the service asks to promote and returns the row's chosen outcome. The
        // test can then check whether the hook ran and for which order.
        const auto promocao = [&](int idPedido) {
            promovidos << idPedido;
            return promocaoOk;
        };

        const ResultadoPedidoMesa r = ServicoMesas::alterarLinha(QSqlDatabase::database(), a, &mostradas, promocao);
        QCOMPARE(r.status, status);
        QVERIFY(!r.conflito);
        QCOMPARE(linhasSql("select concat(total) from pedido where id_pedido=400"), total);
        QCOMPARE(ApoioMesas::linhasDoPedido(400), linhas);
        const bool gravado = status == StatusPedidoMesa::Gravado;
        QCOMPARE(contarSql("select count(*) from alteracao"), gravado ? 1 : 0);
        // The hook runs on success and on a late failure, but not when the table changed
        // elsewhere.
        QCOMPARE(promovidos, status == StatusPedidoMesa::Mudou ? QList<int>() : QList<int>{400});
        if (!gravado)
            return;
        // The change record must hold the cashier "maria", the original quantity 1.000 and the new
        // one formatted with three decimals, for example 2.000.
        QCOMPARE(linhasSql("select concat_ws('|', userCaixa, quantOrg, quantFinal) from alteracao"),
                 QStringLiteral("maria|1.000|%1").arg(qtde, 0, 'f', 3));
        // The page's lines are the order's as written.
        QCOMPARE(mostradas.rowCount(), linhas.isEmpty() ? 0 : 1);
        // numMesa comes back in the result. The deletion below uses it instead of a constant.
        QCOMPARE(r.numMesa, 4);
        if (!linhas.isEmpty())
            return;
        // The last line went: the page deletes the table, and its number is free again.
        MesaMostrada mesa;
        mesa.idMesa = 40;
        mesa.numMesa = r.numMesa;
        mesa.idPedido = 400;
        // Deleting an emptied table goes through the same apagar path as the page, so it must
        // succeed.
        QCOMPARE(ServicoMesas::apagar(QSqlDatabase::database(), mesa).status, StatusPedidoMesa::Gravado);
        QCOMPARE(ApoioMesas::mesaAtual(4), QStringLiteral("0|0|0"));
    }

    // A change of a line whose answer was lost (the server committed it): the press after it,
    // under the same key, records and changes nothing again and says when it was stored.
    void alterarLinhaDepoisDaRespostaPerdida_data()
    {
        QTest::addColumn<double>("qtde");
        QTest::addColumn<bool>("naComanda");
        QTest::newRow("nova quantidade") << 2.0 << false;
        QTest::newRow("linha removida") << 0.0 << false;
        QTest::newRow("na comanda") << 3.0 << true;
    }
    void alterarLinhaDepoisDaRespostaPerdida()
    {
        QFETCH(double, qtde);
        QFETCH(bool, naComanda);
        // The relay listens on a local port and forwards to the real server. That lets it drop the
        // answer to one statement after the server has already run it.
        InterruptorBanco rele(quint16(BancoTeste::servidor().port.toUInt()));
        ConfigConexao c = m_banco.config();
        c.dbHostname = QStringLiteral("127.0.0.1");
        c.port = QString::number(rele.porta());
        // The default connection is reopened through the relay so that both calls below pass
        // through it.
        QVERIFY(abrirConexaoPadrao(c));
        // The same key is used for both presses. That is what lets the second one find the first's
        // committed write.
        const QString chave = novaChaveGravacao();
        const auto alterar = [&] {
            QSqlQueryModel mostradas;
            QueryUtility::Itens::LerItensPedido(400, &mostradas);
            if (naComanda)
                return ServicoMesas::alterarNaComanda(QSqlDatabase::database(), &mostradas, 0, qtde, QString(), chave);
            AlteracaoLinhaMesa a;
            a.idMesa = 40;
            a.idPedido = 400;
            a.linha = 0;
            a.qtde = qtde;
            a.chave = chave;
            // An empty promotion hook is passed. The test covers only whether the line change is
            // recorded once.
            return ServicoMesas::alterarLinha(QSqlDatabase::database(), a, &mostradas, {});
        };

        // The relay is armed to lose the server's reply to COMMIT, so the commit happens but the
        // client never learns it.
        rele.armarPerdendoResposta("COMMIT", 300);
        const ResultadoPedidoMesa primeira = alterar();
        QVERIFY(rele.disparou());
        // The client reports failure but marks the outcome as uncertain, and its text is the
        // shared uncertain-write message rather than the caller's.
        QCOMPARE(primeira.status, StatusPedidoMesa::Falhou);
        QVERIFY(primeira.incerta);
        QCOMPARE(primeira.texto(QString()), textoGravacaoIncerta());
        QTRY_VERIFY_WITH_TIMEOUT(!rele.foraDoAr(), 5000);
        // The commit did land: one change record appears once the relay is back up.
        QTRY_COMPARE_WITH_TIMEOUT(contarSql("select count(*) from alteracao"), 1, 10000);
        const QString depois = estado();

        // The retry rereads the page's lines, as a new press would, and sends the same key.
        const ResultadoPedidoMesa segunda = alterar();
        QCOMPARE(segunda.status, StatusPedidoMesa::Gravado);
        // The key is recognised, so the result is Gravado marked jaGravado. Its message starts
        // with "Já gravado", and no second record or change is written.
        QVERIFY(segunda.jaGravado);
        QVERIFY(segunda.mensagem.startsWith(QStringLiteral("Já gravado")));
        QCOMPARE(contarSql("select count(*) from alteracao"), 1);
        QCOMPARE(estado(), depois);
        // Reconnects directly to the server so that cleanup does not go through the relay.
        QVERIFY(abrirConexaoPadrao(m_banco.config()));
    }

    // After the tab window the order's value is written again from whatever lines it has,
    // while the table is still open with it.
    void regravarPedido()
    {
        // The added line is 2 × 6.00, so rewriting gives 45.90 + 12.00 = 57.90.
        QVERIFY(BancoTeste::exec("insert into pedido_detalhe (id_pedidodetalhe, id_pedido, id_cardapio, hora, qtde, "
                                 "fracao, preco, comanda, id_usuario) values (4002, 400, 3, 1715381000, 2, 1, 6.00, "
                                 "1715381060, 4)"));
        QSqlQueryModel linhas;
        int promovido = 0;
        const auto promocao = [&](int idPedido) {
            promovido = idPedido;
            return true;
        };
        // Table 40 and order 400 belong together, so the total is rewritten, the model gets both
        // lines and the hook runs for 400.
        QCOMPARE(ServicoMesas::regravar(QSqlDatabase::database(), 40, 400, &linhas, promocao).status,
                 StatusPedidoMesa::Gravado);
        QCOMPARE(linhasSql("select concat(total) from pedido where id_pedido=400"), QStringLiteral("57.90"));
        QCOMPARE(linhas.rowCount(), 2);
        QCOMPARE(promovido, 400);

        // Table 4's order asked for on table 3: refused, nothing written.
        QVERIFY(BancoTeste::exec("update pedido set total=1 where id_pedido=400"));
        QCOMPARE(ServicoMesas::regravar(QSqlDatabase::database(), 30, 400, &linhas, {}).status,
                 StatusPedidoMesa::Mudou);
        QCOMPARE(linhasSql("select concat(total) from pedido where id_pedido=400"), QStringLiteral("1.00"));
    }

    // Lines moved between tables 3 and 4: both totals from the stored lines, an origin left
    // empty dissolved into the destination with its number freed; a table changed at
    // another station, lines no longer the origin's, or a failing step write nothing.
    void moverLinhas_data()
    {
        QTest::addColumn<QString>("antes");
        QTest::addColumn<bool>("deTres"); // from table 3 to 4, else from 4 to 3
        QTest::addColumn<QList<int>>("ids");
        QTest::addColumn<bool>("todos");
        QTest::addColumn<StatusMovimento>("status");
        QTest::addColumn<QString>("pedidos"); // id|table|total|status of each order
        QTest::addColumn<QString>("linhas4"); // order 400's lines

        // This is the state of the four orders when nothing was written. Rows are joined by
        // spaces, as the test flattens them.
        const QString intacto = "300|30|65.90|1 400|40|45.90|1 700|70|30.00|1 1000|100|6.00|1";
        // The trigger fails only updates of order 400. A move into 400 therefore fails at its
        // total, after the origin's write has been attempted.
        const QString falha = "create trigger recusa before update on pedido for each row begin if "
                              "new.id_pedido=400 then signal sqlstate '45000' set message_text='recusado'; end if; end";
        // clang-format off
        QTest::newRow("os refrigerantes") << QString() << true << QList<int>{3004} << false << StatusMovimento::Movido
            << "300|30|53.90|1 400|40|57.90|1 700|70|30.00|1 1000|100|6.00|1" << "3004,4001";
        // All of table 4's lines go to table 3: order 300 becomes 111.80, and order 400
        // disappears.
        QTest::newRow("tudo dissolve a origem") << QString() << false << QList<int>() << true << StatusMovimento::Dissolvido
            << "300|30|111.80|1 700|70|30.00|1 1000|100|6.00|1" << "";
        QTest::newRow("origem fechada em outra estação") << "update mesa set fechamento_mesa=1715381900 where id_mesa=30" << true << QList<int>{3004} << false
            << StatusMovimento::Recusado << intacto << "4001";
        // block=1 marks table 4 as being closed, which refuses it as a destination.
        QTest::newRow("destino em fechamento") << "update mesa set block=1 where id_mesa=40" << true << QList<int>{3004} << false
            << StatusMovimento::Recusado << intacto << "4001";
        QTest::newRow("linha que já não é da origem") << QString() << true << QList<int>{4001} << false
            << StatusMovimento::Nada << intacto << "4001";
        QTest::newRow("total recusado") << falha << true << QList<int>{3004} << false
            << StatusMovimento::Falhou << intacto << "4001";
        // clang-format on
    }
    void moverLinhas()
    {
        QFETCH(QString, antes);
        QFETCH(bool, deTres);
        QFETCH(QList<int>, ids);
        QFETCH(bool, todos);
        if (!antes.isEmpty())
            QVERIFY(BancoTeste::exec(antes));
        const LadoMovimento tres{30, 3, 300};
        const LadoMovimento quatro{40, 4, 400};
        QSqlQueryModel linhasOrg;
        QSqlQueryModel linhasDest;
        // deTres picks the direction. The two models are filled with each side's lines after the
        // move.
        const StatusMovimento r = ServicoMesas::moverLinhas(QSqlDatabase::database(), deTres ? tres : quatro,
                                                            deTres ? quatro : tres, ids, todos, &linhasOrg,
                                                            &linhasDest);
        // QTEST compares against the named data column of the current row.
        QTEST(r, "status");
        // The result is flattened to one line so that it can be compared with the space-joined
        // strings in the data rows.
        QTEST(linhasSql("select concat_ws('|', id_pedido, id_mesa, total, status) from pedido where id_pedido "
                        "in (300, 400, 700, 1000) order by id_pedido")
                  .replace('\n', ' '),
              "pedidos");
        QTEST(ApoioMesas::linhasDoPedido(400), "linhas4");
        // Only a dissolution empties the origin: table 4 is freed, its model is empty and the
        // destination shows all 5 lines.
        if (r == StatusMovimento::Dissolvido) {
            QCOMPARE(ApoioMesas::mesaAtual(4), QStringLiteral("0|0|0"));
            QCOMPARE(linhasOrg.rowCount(), 0);
            QCOMPARE(linhasDest.rowCount(), 5);
        }
    }

    // The bill queued and the table blocked together; a printer that no longer exists
    // leaves the table open.
    void imprimirConta()
    {
        // Registers printer PRN1 on hostA. The second call names it, and the first names one that
        // does not exist.
        QVERIFY(BancoTeste::exec("insert into impressoras (id_impressora, nome_sistema, printer_name, hostname, path) "
                                 "values (1, 'PRN1', 'Caixa', 'hostA', 'usbprn1')"));
        const int filaAntes = contarSql("select count(*) from fila_impressao");
        // Printer and host are passed as "name:host". An unknown name fails before the table is
        // blocked or anything is queued.
        QCOMPARE(ServicoMesas::imprimirConta(QSqlDatabase::database(), 40, 4, 400, "SUMIU:hostA").status,
                 StatusPedidoMesa::Falhou);
        QCOMPARE(contarSql("select block from mesa where id_mesa=40"), 0);
        QCOMPARE(contarSql("select count(*) from fila_impressao"), filaAntes);

        QCOMPARE(ServicoMesas::imprimirConta(QSqlDatabase::database(), 40, 4, 400, "PRN1:hostA").status,
                 StatusPedidoMesa::Gravado);
        QCOMPARE(contarSql("select block from mesa where id_mesa=40"), 1);
        // The newest queue row must point at order 400 and table 4, with the type value 3.
        QCOMPARE(linhasSql(QStringLiteral("select concat_ws('|', pedido, tipo, nummesa) from fila_impressao "
                                          "order by id_filaimpressao desc limit 1")),
                 QStringLiteral("400|3|4"));
    }

    // A line changed from the tab window, with its change record: the main line takes the
    // new quantity, another line goes; a failing record writes nothing.
    void alterarNaComanda_data()
    {
        QTest::addColumn<int>("idLinha");
        QTest::addColumn<double>("qtde");
        QTest::addColumn<bool>("falha");
        QTest::addColumn<StatusPedidoMesa>("status");
        QTest::addColumn<QString>("linhas");   // order 300's lines: id:qtde
        QTest::addColumn<QString>("registro"); // the change record's quantities

        // clang-format off
        QTest::newRow("pizza para 2") << 3001 << 2.0 << false << StatusPedidoMesa::Gravado
            << "3001:2,3002:2,3003:2,3004:2" << "1.000|2.000";
        QTest::newRow("refrigerantes fora") << 3004 << 0.0 << false << StatusPedidoMesa::Gravado
            << "3001:1,3002:1,3003:1" << "2.000|0.000";
        // With the record refused, the removal of 3004 is rolled back too, and no record is
        // written.
        QTest::newRow("registro recusado") << 3004 << 0.0 << true << StatusPedidoMesa::Falhou
            << "3001:1,3002:1,3003:1,3004:2" << "";
        // clang-format on
    }
    void alterarNaComanda()
    {
        QFETCH(int, idLinha);
        QFETCH(double, qtde);
        QFETCH(bool, falha);
        if (falha)
            QVERIFY(BancoTeste::exec("create trigger recusa before insert on alteracao for each row signal sqlstate "
                                     "'45000' set message_text='recusado'"));
        QSqlQueryModel linhas;
        QueryUtility::Itens::LerItensPedido(300, &linhas);
        // Finds the row index of the wanted line id in the model, which is the form
        // alterarNaComanda takes.
        int linha = -1;
        for (int r = 0; r < linhas.rowCount(); ++r)
            if (linhas.index(r, ColunaLinha::IdDetalhe).data().toInt() == idLinha)
                linha = r;
        QVERIFY(linha >= 0);
        const ResultadoPedidoMesa r = ServicoMesas::alterarNaComanda(QSqlDatabase::database(), &linhas, linha, qtde,
                                                                     QStringLiteral("gelado"));
        QTEST(r.status, "status");
        QTEST(linhasSql("select group_concat(concat(id_pedidodetalhe, ':', qtde) order by id_pedidodetalhe) from "
                        "pedido_detalhe where id_pedido=300"),
              "linhas");
        QTEST(linhasSql("select concat_ws('|', quantOrg, quantFinal) from alteracao"), "registro");
    }

    void nomearMesa()
    {
        QCOMPARE(ServicoMesas::nomear(QSqlDatabase::database(), 5, "Jardim", "Jd"), StatusNomeMesa::Gravado);
        QCOMPARE(linhasSql("select concat_ws('|', nummesa, apelido) from defmesa where idDefMesa=5"),
                 QStringLiteral("Jardim|Jd"));
        // Online orders find a table by its name: another table's name is refused, its own kept.
        QCOMPARE(ServicoMesas::nomear(QSqlDatabase::database(), 6, "Varanda", "V"), StatusNomeMesa::NomeEmUso);
        // The refused rename leaves table 6 with its old name "6".
        QCOMPARE(linhasSql("select nummesa from defmesa where idDefMesa=6"), QStringLiteral("6"));
        // Renaming table 3 to "Varanda" again is accepted, because the name is its own.
        QCOMPARE(ServicoMesas::nomear(QSqlDatabase::database(), 3, "Varanda", "Var2"), StatusNomeMesa::Gravado);
    }

    // A waiter is paid once per opening, never above what is left, with the receipt in the
    // same unit.
    void pagarGarcom()
    {
        QVERIFY(BancoTeste::exec("insert into usuario (id_usuario, username, nome, password, tipo, ativo) values "
                                 "(7, 'lucas', 'Lucas', '', 64, 1), (9, 'rita', 'Rita', '', 64, 1)"));
        // Order 500 received 110 on a total of 100, with servico 10. The checks below show that
        // 10.00 is what the waiters can be paid.
        QVERIFY(BancoTeste::exec("insert into pedido (id_pedido, status, total, servico) values (500, 16, 100, 10)"));
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into formapagto (id_pedido, valor, modopagto, data) "
                                                "values (500, 110, 1, %1)")
                                     .arg(ABERTURA + 3600)));
        QVERIFY(BancoTeste::exec("insert into impressoras (id_impressora, nome_sistema, printer_name, hostname, path) "
                                 "values (1, 'PRN1', 'Caixa', 'hostA', 'usbprn1')"));
        QVERIFY(BancoTeste::exec("insert into lugar_prt (cod_botao, hostname, id_impressora) values (9, 'hostA', 1)"));
        const int filaAntes = contarSql("select count(*) from fila_impressao");

        // 10.01 exceeds the 10.00 left by one cent.
        const ResultadoPagtoGarcom acima = ServicoMesas::pagarGarcom(QSqlDatabase::database(), pagamento(7, 10.01));
        QCOMPARE(acima.status, StatusPagtoGarcom::AcimaDoRestante);

        const ResultadoPagtoGarcom pago = ServicoMesas::pagarGarcom(QSqlDatabase::database(), pagamento(7, 6));
        QCOMPARE(pago.status, StatusPagtoGarcom::Gravado);
        QCOMPARE(linhasSql("select concat_ws('|', id_entregador, user_caixa, valor) from pagtoentregador"),
                 QStringLiteral("7|maria|6.00"));
        // Each payment that is written also queues exactly one receipt.
        QCOMPARE(contarSql("select count(*) from fila_impressao") - filaAntes, 1);

        // Once per opening; and the next waiter gets only what is left.
        QCOMPARE(ServicoMesas::pagarGarcom(QSqlDatabase::database(), pagamento(7, 1)).status,
                 StatusPagtoGarcom::NaoGravado);
        // After 6.00 was paid, 4.00 remains: 4.01 is refused and 4.00 is accepted.
        QCOMPARE(ServicoMesas::pagarGarcom(QSqlDatabase::database(), pagamento(9, 4.01)).status,
                 StatusPagtoGarcom::AcimaDoRestante);
        QCOMPARE(ServicoMesas::pagarGarcom(QSqlDatabase::database(), pagamento(9, 4)).status,
                 StatusPagtoGarcom::Gravado);
        QCOMPARE(contarSql("select count(*) from pagtoentregador"), 2);
    }
};

QTEST_GUILESS_MAIN(TstServicoMesas)
#include "tst_servicomesas.moc"
