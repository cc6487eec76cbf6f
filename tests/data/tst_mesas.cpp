/*
 * Exercises the table and tab queries against a test database rebuilt for every test. The clock is
 * frozen at a fixed evening, and the settings give 10 tables plus 20 tabs numbered from 100. A
 * number has at most one current row in mesa (fechamento_mesa 0), and each current row owns one
 * order. The tests cover opening one number, bulk creation of every number, the
 * delete-and-recreate cycle against in-place renewal, the flags that move a row between the free
 * and open lists, and merging an outside order into a table's order. Helpers count rows with raw
 * SQL, and a second named connection plays another station.
 */
#include "support/bancoteste.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "core/relogio.h"
#include "data/qu_mesas.h"
#include "support/sessaoteste.h"

#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QtTest>

// Tables and tabs: their current rows, the free and open lists, the state flags and the
// joining of an outside order into a table's order.
class TstMesas : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    // The moment Relogio is pinned to in init, so every timestamp the queries write can be
    // compared with agora().
    const QDateTime m_agora{QDate(2024, 5, 10), QTime(20, 0)};

    qint64 agora() const { return m_agora.toSecsSinceEpoch(); }
    static int contar(const QString &sql) { return BancoTeste::valor(sql).toInt(); }
    // Number of not-yet-closed rows for one table number; the tests expect 0 or 1.
    static int atuais(int numero)
    {
        return contar(QString("select count(*) from mesa where num_mesa=%1 and fechamento_mesa=0").arg(numero));
    }
    // Reads the server's per-session Questions counter to measure how many statements a call
    // sends. Returns -1 if no row comes back.
    static qint64 perguntas()
    {
        QSqlQuery q;
        q.exec("show session status like 'Questions'");
        return q.next() ? q.value(1).toLongLong() : -1;
    }
    QSqlDatabase outraEstacao()
    {
        // A clone of the default connection under its own name, with its own session and
        // transactions. cleanup removes it by that name so the next test can clone again.
        QSqlDatabase db = QSqlDatabase::cloneDatabase(QSqlDatabase::database(), QStringLiteral("estacao2"));
        db.open();
        return db;
    }
    // An accepted online order (50) with everything that can hang on it.
    static bool pedidoOnline()
    {
        return BancoTeste::exec("insert into pedido (id_pedido, status, total, id_cliente, user_entrada) "
                                "values (50, 128, 30.00, 1, 'VORLANDEST')")
            && BancoTeste::exec("insert into pedido_detalhe (id_pedido, id_cardapio, hora, qtde, preco, comanda) "
                                "values (50, 1, 100, 1, 22.00, 7), (50, 3, 100, 2, 4.00, 0)")
            && BancoTeste::exec("insert into formapagto (id_pedido, valor, modopagto) values (50, 30.00, 32)")
            && BancoTeste::exec("insert into transferencia (id_pedido, valor) values (50, 0)")
            && BancoTeste::exec("insert into parcelamento (id_cliente, id_pedido, numparcela, parcela, data, pago) "
                                "values (1, 50, 1, 30.00, 0, 0)")
            && BancoTeste::exec("insert into cashback (idCliente, idPedido, valor, dataCriacao, dataUso) "
                                "values (1, 50, 1.50, 0, 0)")
            && BancoTeste::exec("insert into pedido_externo (origem, id_externo, id_pedido, horario) "
                                "values ('VORLANDEST', '9001', 50, 0)");
    }
    // Counts rows in the five tables that hang on an order. For fixture order 50 this is 2 detail
    // lines + 1 payment + 1 transfer + 1 instalment + 1 cashback = 6.
    static int apontandoPara(int pedido)
    {
        return contar(QString("select (select count(*) from pedido_detalhe where id_pedido=%1)"
                              " + (select count(*) from formapagto where id_pedido=%1)"
                              " + (select count(*) from transferencia where id_pedido=%1)"
                              " + (select count(*) from parcelamento where id_pedido=%1)"
                              " + (select count(*) from cashback where idPedido=%1)")
                          .arg(pedido));
    }

    // The free and current rows and every order of a table, without their ids: what a
    // rebuild leaves, whatever ids it drew.
    static QString estadoMesas()
    {
        // Rows are concatenated in order of their values, not their ids, so two runs that drew
        // different ids give the same string. Only orders with a nonzero id_mesa are included.
        return BancoTeste::valor(
                   "select concat((select group_concat(concat_ws(':', num_mesa, abertura_mesa, fechamento_mesa, "
                   "num_pessoas, block, taxaservico, couvert) order by num_mesa, abertura_mesa, fechamento_mesa "
                   "separator ' ') from mesa), ' | ', (select group_concat(concat_ws(':', coalesce(m.num_mesa, "
                   "'sem mesa'), p.status, p.total, p.horario, p.user_caixa, coalesce(p.obsfinal, '-'), p.versao, "
                   "(select count(*) from pedido_detalhe d where d.id_pedido=p.id_pedido)) order by "
                   "coalesce(m.num_mesa, 0), p.status, p.total separator ' ') from pedido p left join mesa m on "
                   "m.id_mesa=p.id_mesa where p.id_mesa<>0))")
            .toString();
    }

private slots:
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        // Pins the clock so opening, closing and joining write the fixed time.
        Relogio::fixar(m_agora);
        configuracoes().quantidadeMesas = 10;
        configuracoes().baseComanda = 100;
        configuracoes().qtdeComanda = 20;
        // Joining stamps user_entrada with the session user, checked as maria in juntaEmMesaLivre.
        alterarSessao([&](Sessao &s) { s.usuario = QStringLiteral("maria"); });
    }
    void cleanup()
    {
        Relogio::liberar();
        QSqlDatabase::removeDatabase(QStringLiteral("estacao2"));
        m_banco.destruir();
    }

    void abreLinhaLivreComPedidoVazio()
    {
        // No row for number 5 yet, so LerIdMesa gives 0.
        QCOMPARE(QueryUtility::Mesas::LerIdMesa(5), 0);
        QVERIFY(QueryUtility::Mesas::AbrirMesa(5));
        const int id = QueryUtility::Mesas::LerIdMesa(5);
        QVERIFY(id > 0);
        // The new row gets exactly one empty order: status 0, zero total and time, no user.
        QCOMPARE(contar(QString("select count(*) from pedido where id_mesa=%1 and status=0 and total=0 "
                                "and horario=0 and user_entrada=''")
                            .arg(id)),
                 1);
        // Again: nothing changes.
        QVERIFY(QueryUtility::Mesas::AbrirMesa(5));
        QCOMPARE(QueryUtility::Mesas::LerIdMesa(5), id);
        QCOMPARE(contar("select count(*) from mesa"), 1);
        QCOMPARE(contar("select count(*) from pedido"), 1);
    }

    void abrirNaoDuplicaComOutraEstacao()
    {
        QSqlDatabase outra = outraEstacao();
        QVERIFY(outra.isOpen());
        QSqlDatabase db = QSqlDatabase::database();

        // This station's transaction read before the other station created number 5.
        QVERIFY(db.transaction());
        QCOMPARE(QueryUtility::Mesas::LerIdMesa(5), 0);
        // The other station inserts outside a transaction, so its row for 5 is committed at once.
        // AbrirMesa must still see it inside this transaction, whose earlier read did not, or
        // there would be two current rows for 5.
        QVERIFY(QSqlQuery(outra).exec("insert into mesa (num_mesa) values (5)"));
        QVERIFY(QueryUtility::Mesas::AbrirMesa(5));
        QVERIFY(db.commit());
        QCOMPARE(atuais(5), 1);

        // The other station is creating number 6 and has not committed: this one waits
        // and gives up instead of creating a second row.
        QVERIFY(QSqlQuery(db).exec("set session innodb_lock_wait_timeout=1"));
        QVERIFY(outra.transaction());
        QVERIFY(QSqlQuery(outra).exec("insert into mesa (num_mesa) values (6)"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^AbrirMesa error"));
        // The failure logs a warning starting with 'AbrirMesa error'. ignoreMessage expects it and
        // keeps it out of the output.
        QVERIFY(!QueryUtility::Mesas::AbrirMesa(6));
        QVERIFY(outra.commit());
        // Once the other station commits, opening 6 succeeds and leaves a single current row.
        QVERIFY(QueryUtility::Mesas::AbrirMesa(6));
        QCOMPARE(atuais(6), 1);
        outra.close();
    }

    void criaMesasEComandas()
    {
        // Creates one current row with an empty order for each table 1..quantidadeMesas and each
        // tab baseComanda..baseComanda+qtdeComanda-1. Here that is 10 + 20 = 30 rows: numbers 1–10
        // and 100–119.
        QueryUtility::Mesas::CriarMesas();
        QCOMPARE(contar("select count(*) from mesa"), 30);
        for (int n = 1; n <= 10; ++n)
            QCOMPARE(atuais(n), 1);
        for (int n = 100; n <= 119; ++n)
            QCOMPARE(atuais(n), 1);
        // The numbers just past each range are not created.
        QCOMPARE(atuais(11), 0);
        QCOMPARE(atuais(120), 0);
        QCOMPARE(contar("select count(*) from pedido p join mesa m on p.id_mesa=m.id_mesa where p.status=0"), 30);

        // Idempotent: a second run adds nothing.
        QueryUtility::Mesas::CriarMesas();
        QCOMPARE(contar("select count(*) from mesa"), 30);
        QCOMPARE(contar("select count(*) from pedido"), 30);
    }

    void criarMesasCustaPoucasInstrucoes()
    {
        // Sends one statement on the default connection before the counter is first read.
        QSqlQuery(QSqlDatabase::database()).exec("select 1");
        const qint64 antes = perguntas();
        QueryUtility::Mesas::CriarMesas();
        const qint64 poucas = perguntas() - antes;
        // Clearing the free rows makes the second run create all of them again, now 200 tables +
        // 500 tabs = 700.
        QueryUtility::Mesas::ApagarMesasLivres();
        configuracoes().quantidadeMesas = 200;
        configuracoes().baseComanda = 1000;
        configuracoes().qtdeComanda = 500;
        const qint64 antes2 = perguntas();
        QueryUtility::Mesas::CriarMesas();
        const qint64 muitas = perguntas() - antes2;
        QCOMPARE(contar("select count(*) from mesa"), 700);
        QCOMPARE(muitas, poucas); // the same statements whatever the number of tables
        // At most four statements for a full run. On failure the message shows the measured count.
        QVERIFY2(poucas <= 4, qPrintable(QString::number(poucas)));
    }

    void criarMesasRespeitaOcupadasERepara()
    {
        // Table 3 is occupied: opened at the fixed time with 2 people and an order of status 1.
        QVERIFY(BancoTeste::exec(
            QString("insert into mesa (id_mesa, num_mesa, abertura_mesa, num_pessoas) values (70, 3, %1, 2)")
                .arg(agora())));
        QVERIFY(BancoTeste::exec("insert into pedido (id_pedido, id_mesa, status, total) values (700, 70, 1, 20.0)"));
        QVERIFY(BancoTeste::exec("insert into mesa (id_mesa, num_mesa) values (71, 4)")); // free, lost its order
        QueryUtility::Mesas::CriarMesas();
        // CriarMesas keeps the occupied row for 3 instead of adding a free one. It gives 4's
        // existing free row a new empty order instead of a second row.
        QCOMPARE(atuais(3), 1);
        QCOMPARE(atuais(4), 1);
        QCOMPARE(contar("select count(*) from pedido where id_mesa=70"), 1);
        QCOMPARE(contar("select count(*) from pedido where id_mesa=71 and status=0"), 1);
    }

    // The sales window's renewal leaves what the rebuild (delete the free rows, create them
    // again) leaves, from every starting state; when nothing would change it writes nothing.
    void renovarComoRefazer_data()
    {
        // mudanca is SQL applied after a first CriarMesas, or the marker 'mais mesas'. escreve
        // says whether renewal must insert anything.
        QTest::addColumn<QString>("mudanca");
        QTest::addColumn<bool>("escreve");
        // clang-format off
        QTest::newRow("nada mudou") << QString() << false;
        // An occupied table is left as it is by both paths, so renewal writes nothing.
        QTest::newRow("mesa ocupada") << "update mesa set abertura_mesa=1715300000, num_pessoas=2 where num_mesa=3" << false;
        QTest::newRow("pedido livre com nota") << "update pedido p join mesa m on m.id_mesa=p.id_mesa set p.obsfinal='x' where m.num_mesa=4" << true;
        // Even a single space in user_caixa makes the free order differ from an empty one, so
        // renewal must write.
        QTest::newRow("pedido livre com texto de espaco") << "update pedido p join mesa m on m.id_mesa=p.id_mesa set p.user_caixa=' ' where m.num_mesa=4" << true;
        QTest::newRow("pedido livre conferido") << "update pedido p join mesa m on m.id_mesa=p.id_mesa set p.versao=1 where m.num_mesa=4" << true;
        QTest::newRow("pedido livre com linha") << "insert into pedido_detalhe (id_pedido, id_cardapio, qtde) select p.id_pedido, 1, 1 from pedido p join mesa m on m.id_mesa=p.id_mesa where m.num_mesa=5" << true;
        QTest::newRow("pedido livre com pagamento") << "insert into formapagto (id_pedido, valor, modopagto) select p.id_pedido, 1, 1 from pedido p join mesa m on m.id_mesa=p.id_mesa where m.num_mesa=5" << true;
        QTest::newRow("mesa livre sem pedido") << "delete p from pedido p join mesa m on m.id_mesa=p.id_mesa where m.num_mesa=6" << true;
        QTest::newRow("mesa livre com dois pedidos") << "insert into pedido (id_mesa, status) select id_mesa, 0 from mesa where num_mesa=6" << true;
        QTest::newRow("mesa livre mudada") << "update mesa set couvert=1 where num_mesa=7" << true;
        // A duplicate current row, a number outside the configured ranges, a missing number and a
        // free row already closed must each be put right as the rebuild does.
        QTest::newRow("numero repetido") << "insert into mesa (num_mesa) values (8)" << true;
        QTest::newRow("numero fora das configuracoes") << "insert into mesa (num_mesa) values (50)" << true;
        QTest::newRow("numero faltando") << "delete m, p from mesa m join pedido p on p.id_mesa=m.id_mesa where m.num_mesa=105" << true;
        QTest::newRow("livre fechada") << "update mesa set fechamento_mesa=1715300000 where num_mesa=9" << true;
        // Not SQL: the test recognises this marker and raises quantidadeMesas to 12 instead.
        QTest::newRow("configuracoes mudaram") << "mais mesas" << true;
        // clang-format on
    }
    void renovarComoRefazer()
    {
        QFETCH(QString, mudanca);
        QFETCH(bool, escreve);
        // Starts from the normal set of free rows before the change is applied.
        QueryUtility::Mesas::CriarMesas();
        if (mudanca == QLatin1String("mais mesas"))
            configuracoes().quantidadeMesas = 12;
        else if (!mudanca.isEmpty())
            QVERIFY(BancoTeste::exec(mudanca));
        // Snapshots mesa and pedido, and versao separately, so the same starting state can be
        // restored after the rebuild and given to the renewal. versao is put back with its own
        // update after the re-insert.
        QVERIFY(BancoTeste::exec("create table mesa_antes select * from mesa"));
        QVERIFY(BancoTeste::exec("create table pedido_antes select * from pedido"));
        QVERIFY(BancoTeste::exec("create table versao_antes select id_pedido, versao from pedido"));
        // Orders above this id were made by the rebuild; their detail lines are deleted before
        // restoring.
        const int ultimoPedido = contar("select max(id_pedido) from pedido");
        // Reference result: delete the free rows and create them again.
        QVERIFY(QueryUtility::Mesas::ApagarMesasLivres());
        QueryUtility::Mesas::CriarMesas();
        const QString refeito = estadoMesas();
        // The same starting state again, renewed.
        QVERIFY(BancoTeste::exec("delete from pedido_detalhe where id_pedido > " + QString::number(ultimoPedido)));
        QVERIFY(BancoTeste::exec("delete from mesa"));
        QVERIFY(BancoTeste::exec("delete from pedido"));
        QVERIFY(BancoTeste::exec("insert into mesa select * from mesa_antes"));
        QVERIFY(BancoTeste::exec("insert into pedido select * from pedido_antes"));
        QVERIFY(
            BancoTeste::exec("update pedido p join versao_antes a on a.id_pedido=p.id_pedido set p.versao=a.versao"));
        // Rows inserted by renewal get ids above this maximum. A changed maximum therefore means
        // renewal wrote, and with escreve false it must not move.
        const int mesas = contar("select max(id_mesa) from mesa");
        QVERIFY(QueryUtility::Mesas::RenovarMesasLivres());
        // Same content as the rebuild, compared without ids.
        QCOMPARE(estadoMesas(), refeito);
        QCOMPARE(contar("select max(id_mesa) from mesa") != mesas, escreve);
    }

    void apagarLivresNaoDeixaPedidosVazios()
    {
        QueryUtility::Mesas::CriarMesas();
        // Table 2 is in use; table 3 is free but its order somehow got a line.
        const int mesa2 = QueryUtility::Mesas::LerIdMesa(2);
        const int mesa3 = QueryUtility::Mesas::LerIdMesa(3);
        // Marks table 2 in use with 4 people, so deleting free rows must spare it.
        QVERIFY(QueryUtility::Mesas::AtualizarMesaAbertura(mesa2, 4));
        const int pedido3 = contar(QString("select id_pedido from pedido where id_mesa=%1").arg(mesa3));
        // A line on table 3's free order makes that order one to keep when its free row goes.
        QVERIFY(BancoTeste::exec(
            QString("insert into pedido_detalhe (id_pedido, id_cardapio, qtde) values (%1, 1, 1)").arg(pedido3)));

        for (int vez = 0; vez < 3; ++vez) { // as every opening of the sales window does
            QVERIFY(QueryUtility::Mesas::ApagarMesasLivres());
            QueryUtility::Mesas::CriarMesas();
        }
        QCOMPARE(contar("select count(*) from mesa where fechamento_mesa=0"), 30);
        // One order per current row, plus the kept order that has a line.
        QCOMPARE(contar("select count(*) from pedido"), 31);
        // The order with a line survives all three rounds as a single row; it is the one beyond
        // the 30.
        QCOMPARE(contar(QString("select count(*) from pedido where id_pedido=%1").arg(pedido3)), 1);
        // The in-use row keeps its id and its one order through every round.
        QCOMPARE(QueryUtility::Mesas::LerIdMesa(2), mesa2);
        QCOMPARE(contar(QString("select count(*) from pedido where id_mesa=%1").arg(mesa2)), 1);
    }

    void estadosDaMesa()
    {
        // defmesa names number 7 Janela, which the open list shows in its last column.
        QVERIFY(BancoTeste::exec("insert into defmesa (numero, nummesa, apelido) values (7, 'Janela', 'J')"));
        QVERIFY(QueryUtility::Mesas::AbrirMesa(7));
        const int id = QueryUtility::Mesas::LerIdMesa(7);
        const int pedido = contar(QString("select id_pedido from pedido where id_mesa=%1").arg(id));
        QSqlQueryModel livres, abertas;
        const auto estado = [&]() {
            QueryUtility::Mesas::LerMesasLivres(&livres);
            QVERIFY(QueryUtility::Mesas::LerMesasAbertas(&abertas, 0));
        };

        // Free: only in the free list.
        estado();
        // The free list has two columns, with the number in the second.
        QCOMPARE(livres.columnCount(), 2);
        QCOMPARE(livres.rowCount(), 1);
        QCOMPARE(livres.index(0, 1).data().toInt(), 7);
        QCOMPARE(abertas.rowCount(), 0);

        // In use: only in the open list, bill open.
        QVERIFY(QueryUtility::Mesas::AtualizarMesaAbertura(id, 3));
        estado();
        QCOMPARE(livres.rowCount(), 0);
        // The open list has 12 columns, among them the row id (0), opening time (2), people (3),
        // order id (4), bill state text (10) and defmesa name (11).
        QCOMPARE(abertas.columnCount(), 12);
        QCOMPARE(abertas.rowCount(), 1);
        QCOMPARE(abertas.index(0, 0).data().toInt(), id);
        QCOMPARE(abertas.index(0, 2).data().toLongLong(), agora());
        QCOMPARE(abertas.index(0, 3).data().toInt(), 3);
        QCOMPARE(abertas.index(0, 4).data().toInt(), pedido);
        QCOMPARE(abertas.index(0, 10).data().toString(), QStringLiteral("ABERTA"));
        QCOMPARE(abertas.index(0, 11).data().toString(), QStringLiteral("Janela"));
        // A freshly opened table has no service charge.
        QVERIFY(!QueryUtility::Mesas::LerTaxaServicoMesa(id));

        // Bill printed, with service and cover charges.
        QVERIFY(QueryUtility::Mesas::AtualizarMesaBlock(id, 1, 1, 1));
        estado();
        QCOMPARE(abertas.index(0, 10).data().toString(), QStringLiteral("FECHADA"));
        QVERIFY(QueryUtility::Mesas::LerTaxaServicoMesa(id));
        QVERIFY(QueryUtility::Mesas::LerCouvertMesa(id));
        QVERIFY(QueryUtility::Mesas::LerTaxaServicoPedido(pedido));

        // Reopened.
        QVERIFY(QueryUtility::Mesas::AtualizarMesaBlock(id, 0, 0, 0));
        estado();
        QCOMPARE(abertas.index(0, 10).data().toString(), QStringLiteral("ABERTA"));
        QVERIFY(!QueryUtility::Mesas::LerCouvertMesa(id));

        // Closed: the number has no current row until a new free one is made.
        Relogio::avancar(3600);
        QVERIFY(QueryUtility::Mesas::AtualizarMesaFechamento(id));
        QVERIFY(!QueryUtility::Mesas::AtualizarMesaFechamento(id)); // closed once only
        estado();
        QCOMPARE(livres.rowCount(), 0);
        QCOMPARE(abertas.rowCount(), 0);
        // A closed row is not current, so LerIdMesa gives 0.
        QCOMPARE(QueryUtility::Mesas::LerIdMesa(7), 0);
        // Passing the closing time instead of 0 brings the closed row back into the open list.
        QVERIFY(QueryUtility::Mesas::LerMesasAbertas(&abertas, int(agora() + 3600)));
        QCOMPARE(abertas.rowCount(), 1);
        QVERIFY(QueryUtility::Mesas::AbrirMesa(7));
        // Reopening the number creates a new row with a new id instead of reviving the closed one.
        QVERIFY(QueryUtility::Mesas::LerIdMesa(7) != id);
    }

    void leiturasSemLinha()
    {
        // Unknown ids read as false.
        QVERIFY(!QueryUtility::Mesas::LerTaxaServicoMesa(99));
        QVERIFY(!QueryUtility::Mesas::LerCouvertMesa(99));
        QVERIFY(BancoTeste::exec("insert into pedido (id_pedido, status) values (1, 1)"));
        QVERIFY(!QueryUtility::Mesas::LerTaxaServicoPedido(1)); // an order without a table
        QVERIFY(!QueryUtility::Mesas::LerTaxaServicoPedido(99));
    }

    void juntaEmMesaLivre()
    {
        // The join finds the table by this defmesa name, Doze, for number 12.
        QVERIFY(BancoTeste::exec("insert into defmesa (numero, nummesa, apelido) values (12, 'Doze', 'D')"));
        QVERIFY(QueryUtility::Mesas::AbrirMesa(12));
        const int mesa = QueryUtility::Mesas::LerIdMesa(12);
        const int pedidoMesa = contar(QString("select id_pedido from pedido where id_mesa=%1").arg(mesa));
        QVERIFY(pedidoOnline());

        int idPedidoMesa = -1;
        qint64 comanda = -1;
        // comanda comes back as 7, the comanda on one of order 50's detail lines (the other has
        // 0). An order with no lines gives 0, as in juntaEmMesaOcupada.
        QVERIFY(QueryUtility::Mesas::JuntarPedidoMesaPorNome(50, "Doze", idPedidoMesa, comanda));
        QCOMPARE(idPedidoMesa, pedidoMesa);
        QCOMPARE(comanda, qint64(7));
        // A free table is opened by the join with one person at the current time.
        QCOMPARE(contar(QString("select num_pessoas from mesa where id_mesa=%1").arg(mesa)), 1);
        QCOMPARE(BancoTeste::valor(QString("select abertura_mesa from mesa where id_mesa=%1").arg(mesa)).toLongLong(),
                 agora());
        const auto campo = [&](const char *c) {
            return BancoTeste::valor(QString("select %1 from pedido where id_pedido=%2").arg(c).arg(pedidoMesa));
        };
        // The table's order takes status 1, the session user, 'Mesa 12' as user_entrega, the
        // current time as horario and limite, and the joined total 30.00 on top of the empty
        // order's 0.
        QCOMPARE(campo("status").toInt(), 1);
        QCOMPARE(campo("user_entrada").toString(), QStringLiteral("maria"));
        QCOMPARE(campo("user_entrega").toString(), QStringLiteral("Mesa 12"));
        QCOMPARE(campo("horario").toLongLong(), agora());
        QCOMPARE(campo("limite").toLongLong(), agora());
        QCOMPARE(campo("total").toDouble(), 30.0);
        // The joined order is gone and nothing points at it: its payment, transfer,
        // instalment and cashback went with its lines.
        QCOMPARE(contar("select count(*) from pedido where id_pedido=50"), 0);
        QCOMPARE(apontandoPara(50), 0);
        // All six rows that hung on order 50 now point at the table's order.
        QCOMPARE(apontandoPara(pedidoMesa), 6);
        // The platform still knows the order as imported, now as part of the table's.
        QCOMPARE(contar("select id_pedido from pedido_externo where id_externo='9001'"), pedidoMesa);
    }

    void juntaEmMesaOcupada()
    {
        QVERIFY(BancoTeste::exec("insert into defmesa (numero, nummesa, apelido) values (12, 'Doze', 'D')"));
        // Table 12 is already occupied since 1000 with 4 people, and its order of 45.50 has status
        // 2.
        QVERIFY(BancoTeste::exec(
            "insert into mesa (id_mesa, num_mesa, abertura_mesa, num_pessoas) values (80, 12, 1000, 4)"));
        QVERIFY(BancoTeste::exec("insert into pedido (id_pedido, id_mesa, status, total) values (800, 80, 2, 45.50)"));
        QVERIFY(BancoTeste::exec("insert into pedido (id_pedido, status, total) values (51, 128, 12.00)"));

        int idPedidoMesa = -1;
        qint64 comanda = -1;
        QVERIFY(QueryUtility::Mesas::JuntarPedidoMesaPorNome(51, "Doze", idPedidoMesa, comanda));
        QCOMPARE(idPedidoMesa, 800);
        QCOMPARE(comanda, qint64(0)); // the joined order had no lines
        QCOMPARE(contar("select num_pessoas from mesa where id_mesa=80"), 4);
        QCOMPARE(contar("select abertura_mesa from mesa where id_mesa=80"), 1000);
        // Totals add up: 45.50 + 12.00 = 57.50. Opening time and people stay as they were, and
        // status becomes 1.
        QCOMPARE(BancoTeste::valor("select total from pedido where id_pedido=800").toDouble(), 57.5);
        QCOMPARE(contar("select status from pedido where id_pedido=800"), 1);
        QCOMPARE(contar("select count(*) from pedido where id_pedido=51"), 0);
    }

    void juntaRecusadaSemEscrever_data()
    {
        QTest::addColumn<QString>("nome");
        // Terraço names no table. Treze names number 13, which has no current row because nothing
        // opened it.
        QTest::newRow("nome desconhecido") << "Terraço";
        QTest::newRow("mesa sem linha atual") << "Treze";
    }
    void juntaRecusadaSemEscrever()
    {
        QFETCH(QString, nome);
        QVERIFY(BancoTeste::exec("insert into defmesa (numero, nummesa, apelido) values (13, 'Treze', 'T')"));
        QVERIFY(pedidoOnline());
        int idPedidoMesa = -1;
        qint64 comanda = -1;
        // Both refusals return false and change nothing: no table row is made, and order 50 keeps
        // its status and all six rows that point at it.
        QVERIFY(!QueryUtility::Mesas::JuntarPedidoMesaPorNome(50, nome, idPedidoMesa, comanda));
        QCOMPARE(contar("select count(*) from mesa"), 0);
        QCOMPARE(contar("select status from pedido where id_pedido=50"), 128);
        QCOMPARE(apontandoPara(50), 6);
    }
};

QTEST_GUILESS_MAIN(TstMesas)
#include "tst_mesas.moc"
