/*
 * Runs ServicoConta's bill writes against a test database that is rebuilt for each test. Each test
 * builds an EntradaConta from the fixture's rows or by hand, calls fechar, pagamentoParcial,
 * contaAberto or imprimirConta on a fresh ServicoConta over the default connection, and checks the
 * returned ResultadoConta and the rows read back through linhas, pedido and pagamentos. Refusals
 * are checked by taking a tudo() snapshot before the call and requiring the same snapshot after
 * it. init builds the database and calls estacao() before every test, and cleanup calls
 * Relogio::liberar and destroys the database, so no test sees another's rows.
 */
#include "apoioconta.h"

#include "core/permissoes.h"
#include "core/transacao.h"
#include "data/qu_config.h"
#include "data/qu_contas.h"
#include "data/qu_pagamentos.h"
#include "support/dinheiroteste.h"
#include "tables/servicoconta.h"
#include "core/configuracoes.h"
#include "core/configconexao.h"
#include "core/repeticao.h"
#include "support/interruptorbanco.h"

using namespace Conta;

// Registers the list of payment lines with Qt's meta-type system so QTest::addColumn and QFETCH
// can carry it as a column in mesaAbreGaveta's data table.
Q_DECLARE_METATYPE(QList<LinhaPagamento>)

namespace {
// Short form so expected amounts read as D(90) instead of Dinheiro::reais(90); a fraction such as
// D(33.33) goes through Dinheiro::reais as a double.
Dinheiro D(double reais)
{
    return Dinheiro::reais(reais);
}
} // namespace

// The bill closing and the debt payments without the window: what each kind writes, the
// figures read again under their lock (nothing written when they changed), the cashback,
// the instalment plan, and failures that leave nothing behind. Fixture: tests/tables/conta.sql
// (table 5 with order 501 of 90.00 for three; Ana's consigned order 601 of 100.00; Bruno's
// booklet 701 of three instalments).
class TstServicoConta : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    // Read once when the test object is built. Expected rows that carry a time, such as a
    // payment's date or the spent cashback's dataUso, are formatted from it, so they match only
    // while agora() gives that same second.
    const qint64 m_agora = agora().toSecsSinceEpoch();

    // Everything a closing may write, to show that a refused one wrote nothing.
    static QStringList tudo()
    {
        // Joins the rows of six tables into one list, each table in key order and each row as
        // '|'-separated columns. Comparing two snapshots catches any row added, removed or changed
        // in any of them.
        return linhas(
                   "select concat_ws('|', id_pedido, status, pagamento, total, desconto, servico, id_caixa, cpf) from "
                   "pedido order by id_pedido")
            + linhas("select concat_ws('|', id_mesa, num_mesa, fechamento_mesa, block) from mesa order by id_mesa")
            + linhas("select concat_ws('|', id_pedido, valor) from formapagto order by id_formapagto")
            + linhas("select concat_ws('|', id_parcela, pago, parcela) from parcelamento order by id_parcela")
            + linhas("select concat_ws('|', idPedido, idCliente, valor, dataUso) from cashback order by idCashback")
            + linhas("select concat_ws('|', pedido, tipo) from fila_impressao order by id_filaimpressao");
    }

    // Builds one payment line of valor, with its troco field set to entregue, on caixa 2 and dated
    // at the moment of the call. For example, pagamento(99, 1, 100) writes back as 99.00 with
    // 100.00 in the mesa test's expected payment row.
    static LinhaPagamento pagamento(double valor, int modo, double entregue = 0)
    {
        LinhaPagamento l;
        l.valor = D(valor);
        l.troco = D(entregue);
        l.modo = modo;
        l.caixa = 2;
        l.data = agora().toSecsSinceEpoch();
        return l;
    }

    // Table 5's bill as the window charges it from the open-tables list: 90.00, service
    // 9.00, paid in cash.
    static EntradaConta mesa5()
    {
        // The table's figures come from the same open-tables list model and record reader the
        // window uses, taking the record at lista.linha(5).
        ListaMesas lista;
        const QueryUtility::Contas::MesaAberta m = QueryUtility::Contas::mesaAberta(
            lista.modelo.record(lista.linha(5)));
        EntradaConta e;
        e.tipo = TipoFechamento::Mesa;
        e.idMesa = m.idMesa;
        e.idPedido = m.idPedido;
        e.numMesa = m.numMesa;
        // These are the figures the window showed, the amount already paid included. The service
        // reads them again under the lock, which is how mesaMudouNadaGrava's later changes are
        // caught.
        e.mesa = {m.total, m.desconto, m.voucher, QueryUtility::Pagamentos::LerTotalPago(m.idPedido), m.pessoas};
        e.valor = m.total;
        // Service of 9.00 on 90.00 gives the 99.00 total charged.
        e.servico = D(9);
        e.total = D(99);
        e.modoPagto = e.modoEscolhido = 1;
        e.pagamentos = {pagamento(99, 1, 100)};
        e.idUsuario = 2;
        e.usuario = QStringLiteral("maria");
        e.impressora = QStringLiteral("PRN1:hostA");
        return e;
    }

    // Dispatches by name so one data table can run the same checks over all four writes. Each call
    // builds a new ServicoConta on the default connection, so a connection reopened by the test is
    // the one used. "parcial" pays 30.00, below the 99.00 due, because a payment equal to what is
    // owed is refused (see recusas). "aberto" sets a customer and an address, because contaAberto
    // refuses without one. Any other name prints.
    static ResultadoConta operar(const QString &operacao, const EntradaConta &e)
    {
        ServicoConta s(QSqlDatabase::database());
        if (operacao == "fechar")
            return s.fechar(e);
        if (operacao == "parcial") {
            EntradaConta p = e;
            p.pagamentos = {pagamento(30, 1)};
            return s.pagamentoParcial(p);
        }
        if (operacao == "aberto") {
            EntradaConta a = e;
            a.idCliente = a.idEndereco = 1;
            return s.contaAberto(a);
        }
        return s.imprimirConta(e);
    }

private slots:
    // A failed database build fails the test here, before any slot runs on a half-made fixture.
    void init()
    {
        QVERIFY(criarBanco(m_banco));
        estacao();
    }
    // Drops the whole database, so triggers, config rows and updates made by a test end with it.
    void cleanup()
    {
        Relogio::liberar();
        m_banco.destruir();
    }

    // Each write of a table's bill, done: closed, paid in part, left on the account, printed.
    void mesa_data()
    {
        QTest::addColumn<QString>("operacao");
        QTest::addColumn<QString>("pedido");
        QTest::addColumn<QStringList>("pagos");
        QTest::addColumn<QString>("mesa"); // the table's row: closed, blocked
        QTest::addColumn<QStringList>("fila");
        // Expected row of a closed table: fechamento_mesa set to the current second, with block 1.
        const QString fechada = QStringLiteral("%1|1").arg(agora().toSecsSinceEpoch());
        // Only %1 is filled here, with the time. Each row later fills %2 and %3 with valor and
        // troco, so pago.arg("99.00", "100.00") gives "501|99.00|100.00|1|0|2|" followed by the
        // time.
        const QString pago = QStringLiteral("501|%2|%3|1|0|2|%1").arg(agora().toSecsSinceEpoch());
        // clang-format off
        QTest::newRow("fechar") << "fechar" << "16|1|90.00|0.00|0.00|9.00|0.00|2|maria"
                                << QStringList{pago.arg("99.00", "100.00")} << fechada << QStringList();
        // A partial payment leaves the order row as printing does and keeps the table open and
        // unblocked; only the 30.00 payment is written.
        QTest::newRow("parcial") << "parcial" << "1|0|90.00|0.00|0.00|0.00|0.00|0|" << QStringList{pago.arg("30.00", "0.00")}
                                 << "0|0" << QStringList();
        // Leaving the bill on the account closes the table as closing does, but its order row
        // differs in the second field and it writes no payment.
        QTest::newRow("conta em aberto") << "aberto" << "16|64|90.00|0.00|0.00|9.00|0.00|2|maria" << QStringList()
                                         << fechada << QStringList();
        // Printing writes no payment and leaves the table open but blocked ("0|1"), with one print
        // job for order 501.
        QTest::newRow("imprimir") << "imprimir" << "1|0|90.00|0.00|0.00|0.00|0.00|0|" << QStringList() << "0|1"
                                  << QStringList{"501|3"};
        // clang-format on
    }
    void mesa()
    {
        QFETCH(QString, operacao);
        const ResultadoConta r = operar(operacao, mesa5());
        QCOMPARE(r.status, StatusConta::Gravado);
        QVERIFY(r.mensagem.isEmpty());
        QTEST(pedido(501), "pedido");
        QTEST(pagamentos(), "pagos");
        QTEST(linhas("select concat_ws('|', fechamento_mesa, block) from mesa where id_mesa=50").value(0), "mesa");
        QTEST(linhas("select concat_ws('|', pedido, tipo) from fila_impressao"), "fila");
        // A closed table's number gets its next free row.
        const bool fecha = operacao == "fechar" || operacao == "aberto";
        QCOMPARE(linhas("select count(*) from mesa where num_mesa=5").value(0), QString(fecha ? "2" : "1"));
        QCOMPARE(linhas("select count(*) from mesa where num_mesa=5 and fechamento_mesa=0").value(0),
                 QStringLiteral("1"));
        // Holds on every path, so a write cannot leave its transaction open for the next test.
        QVERIFY(!Transacao::algumaAberta());
    }

    // Closing a table opens the drawer of the bill's printer when cash is taken or change
    // given, as a sale does; a card alone or a printer without a drawer leaves it shut.
    void mesaAbreGaveta_data()
    {
        QTest::addColumn<QList<LinhaPagamento>>("pagos");
        QTest::addColumn<bool>("gaveta");
        QTest::addColumn<QStringList>("fila");
        // The drawer shows as a "501|7" print job. Card alone writes no job even with gaveta set,
        // and cash writes none when gaveta is false.
        QTest::newRow("dinheiro com troco")
            << QList<LinhaPagamento>{pagamento(99, 1, 100)} << true << QStringList{"501|7"};
        QTest::newRow("cartão") << QList<LinhaPagamento>{pagamento(99, 2, 99)} << true << QStringList();
        QTest::newRow("dinheiro e cartão") << QList<LinhaPagamento>{pagamento(49.50, 1, 50), pagamento(49.50, 2, 49.50)}
                                           << true << QStringList{"501|7"};
        QTest::newRow("impressora sem gaveta")
            << QList<LinhaPagamento>{pagamento(99, 1, 100)} << false << QStringList();
    }
    void mesaAbreGaveta()
    {
        QFETCH(QList<LinhaPagamento>, pagos);
        QFETCH(bool, gaveta);
        EntradaConta e = mesa5();
        e.pagamentos = pagos;
        e.gaveta = gaveta;
        // With two payment lines the input's mode is set to 16 instead of mesa5's 1.
        if (pagos.size() > 1)
            e.modoPagto = e.modoEscolhido = 16;
        QCOMPARE(operar("fechar", e).status, StatusConta::Gravado);
        QTEST(linhas("select concat_ws('|', pedido, tipo) from fila_impressao"), "fila");
        // Each payment line becomes its own formapagto row, so the mixed row writes two.
        QCOMPARE(linhas("select count(*) from formapagto where id_pedido=501").value(0), QString::number(pagos.size()));
    }

    // What the window showed is read again under the table's lock: a batch or a payment of
    // another station since, or the table closed, and nothing is written.
    void mesaMudouNadaGrava_data()
    {
        QTest::addColumn<QString>("operacao");
        QTest::addColumn<QString>("mudanca");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("consumo"); // the lines' value the result reads, when changed
        // Adds a 20.00 line and raises the order by 20 together, so the lines the service reads
        // come to 110.00 instead of 90.00.
        const QString lote = "insert into pedido_detalhe (id_pedido, id_cardapio, hora, qtde, fracao, preco, comanda) "
                             "values (501, 3, 1770764000, 1, 1, 20.00, 1770764000);"
                             "update pedido set total=total+20 where id_pedido=501";
        // A 20.00 payment made elsewhere on order 501, which changes the amount paid that mesa5
        // captured.
        const QString parcial = "insert into formapagto (id_pedido, valor, modopagto, data) values (501, 20, 1, 1)";
        const QString fechada = "update mesa set fechamento_mesa=1 where id_mesa=50";
        // Stored as int because the column type is int; the test casts the status before
        // comparing.
        const int mudou = int(StatusConta::Mudou);
        const int jaFechada = int(StatusConta::MesaFechada);
        const QString aviso = QString::fromUtf8("A conta desta mesa mudou em outra estação: confira o novo total.");
        QTest::newRow("fechar, lote") << "fechar" << lote << mudou << aviso << "110.00";
        QTest::newRow("fechar, pagamento") << "fechar" << parcial << mudou << aviso << "90.00";
        QTest::newRow("fechar, mesa fechada")
            << "fechar" << fechada << jaFechada << QString::fromUtf8("Mesa já fechada em outra estação!") << "0.00";
        QTest::newRow("parcial, lote") << "parcial" << lote << mudou << aviso << "110.00";
        QTest::newRow("parcial, mesa fechada")
            << "parcial" << fechada << jaFechada << QString::fromUtf8("Mesa já fechada!") << "0.00";
        QTest::newRow("conta em aberto, lote") << "aberto" << lote << mudou << aviso << "110.00";
        QTest::newRow("conta em aberto, mesa fechada")
            << "aberto" << fechada << jaFechada << QString::fromUtf8("Mesa já fechada em outra estação!") << "0.00";
        QTest::newRow("imprimir, pagamento") << "imprimir" << parcial << mudou << aviso << "90.00";
        QTest::newRow("imprimir, mesa fechada")
            << "imprimir" << fechada << jaFechada << QString::fromUtf8("Mesa já fechada em outra estação!") << "0.00";
    }
    void mesaMudouNadaGrava()
    {
        QFETCH(QString, operacao);
        QFETCH(QString, mudanca);
        QFETCH(int, status);
        QFETCH(QString, mensagem);
        QFETCH(QString, consumo);
        // The input is built before the change below, so it carries the old figures the service
        // must catch.
        const EntradaConta e = mesa5();
        // Split on ';' because the batch is two statements and exec runs one at a time.
        for (const QString &sql : mudanca.split(';'))
            QVERIFY(BancoTeste::exec(sql));
        const QStringList antes = tudo();
        const ResultadoConta r = operar(operacao, e);
        QCOMPARE(int(r.status), status);
        // startsWith, because the message may go on after the fixed text.
        QVERIFY2(r.mensagem.startsWith(mensagem), qPrintable(r.mensagem));
        // The result reports the lines' value as read again: 110.00 after a batch, 90.00 after a
        // payment, and 0.00 when the table was found closed.
        QCOMPARE(r.mesa.linhas.texto(), consumo);
        QCOMPARE(tudo(), antes);
        QVERIFY(!Transacao::algumaAberta());
    }

    // The cashback a bill earns is creditoCashback of its value (3 % of 9.50 is 0.29), shared
    // by the customers named; the credit it spends, if another bill spent it first, stops
    // the closing with the credit left.
    void cashback()
    {
        // Adds config rows 73 to 75 with the same strings the input's cashback fields carry below.
        QVERIFY(BancoTeste::exec("insert into config (tag, valor) values (73, '1'), (74, '30'), (75, '3')"));
        // Order and line both at 9.50. The 0.29 credit checked at the end is figured on these 9.50
        // and not on the 7.50 paid after the 2.00 discount.
        QVERIFY(BancoTeste::exec("update pedido set total=9.50 where id_pedido=501"));
        QVERIFY(BancoTeste::exec("update pedido_detalhe set preco=9.50 where id_pedido=501"));
        // Names customer 1 for order 501 from another host. A successful closing empties this
        // table (checked at the end).
        QVERIFY(BancoTeste::exec("insert into clienteCash (hostname, idPedido, idCliente) values ('hostB', 501, 1)"));
        // An unused credit of 2.00 from order 400, created one day (86400 s) before m_agora. It is
        // the credit the closing spends.
        QVERIFY(BancoTeste::exec(
            QStringLiteral("insert into cashback (idCashback, idCliente, idPedido, valor, dataCriacao, "
                           "dataUso) values (1, 1, 400, 2.00, %1, 0)")
                .arg(m_agora - 86400)));
        EntradaConta e = mesa5();
        e.servico = Dinheiro();
        // Spends the whole 2.00 credit as the discount, so 9.50 - 2.00 leaves the 7.50 paid below.
        e.desconto = e.cashback.aplicado = D(2);
        e.cashback.ligado = "1";
        e.cashback.dias = "30";
        e.cashback.percentual = 3;
        e.cashback.clientes = {1};
        e.pagamentos = {pagamento(7.50, 1)};

        // Spent meanwhile by another bill: nothing written, the credit left told.
        QVERIFY(BancoTeste::exec(QStringLiteral("update cashback set dataUso=%1 where idCashback=1").arg(m_agora)));
        const QStringList antes = tudo();
        ResultadoConta r = ServicoConta(QSqlDatabase::database()).fechar(e);
        QCOMPARE(r.status, StatusConta::CashbackGasto);
        QCOMPARE(r.cashbackDisponivel, Dinheiro());
        QVERIFY(r.mensagem.startsWith("O cashback do cliente foi usado em outra conta"));
        QCOMPARE(tudo(), antes);

        // Unspent again, so the same input now closes.
        QVERIFY(BancoTeste::exec("update cashback set dataUso=0 where idCashback=1"));
        r = ServicoConta(QSqlDatabase::database()).fechar(e);
        QCOMPARE(r.status, StatusConta::Gravado);
        // The old credit is stamped with m_agora as its use, and a new unused 0.29 credit is added
        // for order 501.
        QCOMPARE(linhas("select concat_ws('|', idCliente, idPedido, valor, dataUso) from cashback order by idCashback"),
                 (QStringList{QStringLiteral("1|400|2.00|%1").arg(m_agora), "1|501|0.29|0"}));
        QCOMPARE(pedido(501), QStringLiteral("16|1|9.50|2.00|0.00|0.00|0.00|2|maria"));
        QCOMPARE(linhas("select count(*) from clienteCash"), QStringList{"0"});
    }

    // A statement that fails, or a commit that fails, leaves nothing of the closing.
    void falhaNadaGrava_data()
    {
        QTest::addColumn<QString>("gatilho"); // a table whose inserts are refused; empty: the commit fails
        QTest::newRow("pagamento") << "formapagto";
        QTest::newRow("próxima mesa") << "mesa";
        QTest::newRow("commit") << "";
    }
    void falhaNadaGrava()
    {
        QFETCH(QString, gatilho);
        // A MySQL trigger that raises SQLSTATE 45000 on every insert into the named table, so the
        // closing fails partway. The trigger goes with the database in cleanup.
        if (!gatilho.isEmpty())
            QVERIFY(BancoTeste::exec(QStringLiteral("create trigger recusa before insert on %1 for each row "
                                                    "signal sqlstate '45000' set message_text='recusado'")
                                         .arg(gatilho)));
        const EntradaConta e = mesa5();
        const QStringList antes = tudo();
        bool confirmou = false;
        // While troca is alive, its lambda runs in place of the commit. With no trigger it returns
        // false without committing, which makes the commit fail. Otherwise it commits for real.
        ServicoConta::TrocaConfirmacao troca([&](Transacao &t) {
            confirmou = true;
            return gatilho.isEmpty() ? false : t.commit();
        });
        const ResultadoConta r = ServicoConta(QSqlDatabase::database()).fechar(e);
        QCOMPARE(r.status, StatusConta::Falhou);
        QCOMPARE(r.mensagem, QString::fromUtf8("Erro na gravação de dados!"));
        // With a trigger the failing insert stops the closing before the commit step, so the
        // lambda never runs. Only the "commit" row reaches it.
        QCOMPARE(confirmou, gatilho.isEmpty());
        QCOMPARE(tudo(), antes);
        QVERIFY(!Transacao::algumaAberta());
    }

    // What the input cannot pay is refused before anything is read or written.
    // A discount or a voucher typed at a table's bill by a cashier, where the store asks a
    // manager for it, is refused and writes nothing. A manager's password given at her login,
    // the setting off, a coupon's or the customer's own voucher, or the discount the order
    // already carried go through, and so does a partial payment, which takes nothing off.
    void descontoPedeGerente_data()
    {
        QTest::addColumn<QString>("operacao");
        QTest::addColumn<QString>("origem");
        QTest::addColumn<bool>("recusado");
        // clang-format off
        QTest::newRow("fechar com desconto") << "fechar" << "desconto" << true;
        QTest::newRow("fechar com voucher") << "fechar" << "voucher" << true;
        QTest::newRow("conta em aberto com desconto") << "aberto" << "desconto" << true;
        QTest::newRow("imprimir com desconto") << "imprimir" << "desconto" << true;
        QTest::newRow("parcial com desconto") << "parcial" << "desconto" << false;
        QTest::newRow("senha do gerente") << "fechar" << "gerente" << false;
        QTest::newRow("desconto livre na loja") << "fechar" << "livre" << false;
        QTest::newRow("cupom") << "fechar" << "cupom" << false;
        QTest::newRow("voucher do cliente") << "fechar" << "cliente" << false;
        QTest::newRow("desconto que o pedido já tinha") << "fechar" << "guardado" << false;
        // clang-format on
    }
    void descontoPedeGerente()
    {
        QFETCH(QString, operacao);
        QFETCH(QString, origem);
        QFETCH(bool, recusado);
        EntradaConta e = mesa5();
        // Service 9.00 minus the 9.00 discount or voucher leaves 90.00, so the payment of 90.00
        // (100.00 handed over) covers the bill.
        e.total = D(90);
        e.pagamentos = {pagamento(90, 1, 100)};
        if (origem == "voucher" || origem == "cliente") {
            e.voucher = D(9);
            e.voucherDoCliente = origem == "cliente";
        } else {
            e.desconto = D(9);
        }
        e.descontoDeCupom = origem == "cupom";
        // Both the order row and what the window saw carry the 9.00, so the re-read finds no
        // change and the discount is not new.
        if (origem == "guardado") {
            QVERIFY(
                BancoTeste::exec(QStringLiteral("update pedido set desconto=9 where id_pedido=%1").arg(e.idPedido)));
            e.mesa.desconto = D(9);
        }
        // Records an approval by user 7 with the manager role before the call.
        if (origem == "gerente")
            Permissoes::registrarAprovacao(7, QStringLiteral("Gerente"), static_cast<int>(Papel::Gerente));
        // Sets DescontoComSenha to "0", the setting off.
        if (origem == "livre")
            QVERIFY(QueryUtility::Config::GravarConfig(TagConfig::DescontoComSenha, QStringLiteral("0")));
        const QStringList antes = tudo();
        const ResultadoConta r = operar(operacao, e);
        // Cleared right after the call, because the approval lives in Permissoes and is not
        // dropped with the database.
        Permissoes::esquecerAprovacao();
        if (recusado) {
            QCOMPARE(r.status, StatusConta::Recusado);
            QCOMPARE(r.mensagem, Permissoes::recusa(Acao::ConcederDesconto));
            QCOMPARE(tudo(), antes);
        } else {
            QCOMPARE(r.status, StatusConta::Gravado);
            // A write that goes through must change at least one snapshotted row.
            QVERIFY(tudo() != antes);
        }
    }

    void recusas_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("mensagem");
        // clang-format off
        QTest::newRow("parcial igual ao devido") << "parcial" << "Valor superior ou igual ao restante!";
        QTest::newRow("conta em aberto sem cliente") << "aberto" << "Favor Selecionar Cadastro!";
        QTest::newRow("nenhuma conta") << "contas" << "Nenhuma conta selecionada!";
        QTest::newRow("nenhuma parcela") << "parcelas" << "Nenhuma parcela selecionada!";
        // clang-format on
    }
    void recusas()
    {
        QFETCH(QString, caso);
        ServicoConta s(QSqlDatabase::database());
        EntradaConta e = mesa5();
        ResultadoConta r;
        const QStringList antes = tudo();
        if (caso == "parcial") {
            // 99.00 is the whole amount due, so the partial payment is refused.
            e.pagamentos = {pagamento(99, 1)};
            r = s.pagamentoParcial(e);
        } else if (caso == "aberto") {
            // mesa5 sets no customer, so contaAberto refuses.
            r = s.contaAberto(e);
        } else {
            // mesa5 fills neither pedidos nor parcelas, so these kinds have nothing to settle.
            e.tipo = caso == "contas" ? TipoFechamento::ContasAberto : TipoFechamento::VariasParcelas;
            r = s.fechar(e);
        }
        QCOMPARE(r.status, StatusConta::Recusado);
        QTEST(r.mensagem, "mensagem");
        QCOMPARE(tudo(), antes);
    }

    // New orders are the sales window's to write.
    void pedidosNovosNadaGravam()
    {
        const QStringList antes = tudo();
        for (TipoFechamento t :
             {TipoFechamento::PedidoNovo, TipoFechamento::ConsignacaoNova, TipoFechamento::CrediarioNovo}) {
            EntradaConta e;
            e.tipo = t;
            e.total = e.valor = D(60);
            e.pagamentos = {pagamento(60, 1)};
            // Reported as Gravado, yet the snapshot after the loop must equal the one before it.
            QCOMPARE(ServicoConta(QSqlDatabase::database()).fechar(e).status, StatusConta::Gravado);
        }
        QCOMPARE(tudo(), antes);
    }

    // A consigned order settled on a plan of three with a down payment: the order, the
    // down payment, the plan adding up to the sale with the remainder cent on the last
    // instalment, and the order's ticket.
    void consignadoComPlano()
    {
        QSqlQueryModel lista;
        // Takes the first record of the list read for 1. It must be order 601 of 100.00.
        QueryUtility::Pedidos::LerPedidosPagamento(1, &lista);
        const QueryUtility::Contas::PedidoConsignado p = QueryUtility::Contas::pedidoConsignado(lista.record(0));
        QCOMPARE(p.idPedido, 601);
        QCOMPARE(p.total, D(100));
        EntradaConta e;
        e.tipo = TipoFechamento::Consignado;
        e.idPedido = p.idPedido;
        e.idCliente = p.idCliente;
        e.totalVisto = e.valor = e.total = p.total;
        e.descontoVisto = p.desconto;
        e.modoPagto = e.modoEscolhido = 128;
        e.plano.numParcelas = 3;
        e.plano.comEntrada = true;
        // The down payment is 33.33 and the base is 100.00. Two instalments of 33.33 leave 100.00
        // - 66.66 = 33.34 for the last.
        e.plano.entrada = D(33.33);
        e.plano.base = D(100);
        e.plano.dataBase = QDateTime::fromSecsSinceEpoch(p.horario);
        e.plano.dataParcela = e.plano.dataBase.addMonths(1);
        e.pagamentos = {pagamento(33.33, 1)};
        e.idUsuario = 2;
        e.usuario = "maria";
        e.impressora = QStringLiteral("PRN1:hostA");
        const ResultadoConta r = ServicoConta(QSqlDatabase::database()).fechar(e);
        QCOMPARE(r.status, StatusConta::Gravado);
        QCOMPARE(r.modoPagto, 128);
        // The order row shows the 100.00 total with mode 128 and user 2.
        QCOMPARE(pedido(601), QStringLiteral("256|128|100.00|0.00|0.00|0.00|0.00|2|maria"));
        const QDateTime base = e.plano.dataBase;
        // The instalments fall on dataBase and one and two months after it. Only the first, the
        // down payment, is paid and carries mode 128; the others show 0.
        QCOMPARE(linhas("select concat_ws('|', numparcela, parcela, data, pago, modopagto) from parcelamento "
                        "where id_pedido=601 order by numparcela"),
                 (QStringList{QStringLiteral("1|33.33|%1|1|128").arg(base.toSecsSinceEpoch()),
                              QStringLiteral("2|33.33|%1|0|0").arg(base.addMonths(1).toSecsSinceEpoch()),
                              QStringLiteral("3|33.34|%1|0|0").arg(base.addMonths(2).toSecsSinceEpoch())}));
        // The down payment is the only payment row.
        QCOMPARE(pagamentos(), QStringList{QStringLiteral("601|33.33|0.00|1|0|2|%1").arg(m_agora)});
        QCOMPARE(linhas("select concat_ws('|', pedido, tipo) from fila_impressao"), QStringList{"601|0"});

        // Settled already: the second settling is refused and writes nothing.
        const QStringList antes = tudo();
        // The same input a second time finds the order settled.
        const ResultadoConta deNovo = ServicoConta(QSqlDatabase::database()).fechar(e);
        QCOMPARE(deNovo.status, StatusConta::Acertado);
        QCOMPARE(deNovo.mensagem, QString::fromUtf8("Este consignado foi acertado em outra estação!"));
        QCOMPARE(tudo(), antes);
    }

    // Grown by a new batch since it was listed: refused with the new figures.
    void consignadoMudou()
    {
        // Raised to 125 after the window saw 100.00 as totalVisto.
        QVERIFY(BancoTeste::exec("update pedido set total=125 where id_pedido=601"));
        EntradaConta e;
        e.tipo = TipoFechamento::Consignado;
        e.idPedido = 601;
        e.totalVisto = D(100);
        e.modoEscolhido = e.modoPagto = 1;
        e.pagamentos = {pagamento(100, 1)};
        const QStringList antes = tudo();
        const ResultadoConta r = ServicoConta(QSqlDatabase::database()).fechar(e);
        QCOMPARE(r.status, StatusConta::Mudou);
        // The result carries the figures read now, so the window can show them.
        QCOMPARE(r.pedido.total, D(125));
        QVERIFY(r.mensagem.endsWith("Valor: R$ 125.00\nDesconto: R$ 0.00"));
        QCOMPARE(tudo(), antes);
    }

    // Booklet instalments: each paid with its own late fee, one payment for their sum and a
    // receipt each; one already paid elsewhere and nothing is paid.
    void parcelas()
    {
        QSqlQueryModel carne;
        // Reads Bruno's booklet. Its first two records, instalments 71 and 72, are the ones paid.
        QVERIFY(QueryUtility::Parcelas::LerCarne(QStringLiteral("Bruno"), &carne, 0));
        EntradaConta e;
        e.tipo = TipoFechamento::VariasParcelas;
        for (int r : {0, 1}) {
            const QueryUtility::Contas::ParcelaCarne p = QueryUtility::Contas::parcelaCarne(carne.record(r));
            e.parcelas << ParcelaVista{p.idParcela, p.idPedido, p.valor};
        }
        QCOMPARE(e.parcelas.first().idParcela, 71);
        QCOMPARE(e.parcelas.first().valor, D(33.34));
        // A 2 % fee on 71's 33.34 gives 34.0068, stored as 34.01. The 34.00 for 72 is what 2 % on
        // 33.33 rounds to.
        e.percMulta = 2;
        e.modoPagto = 4;
        e.idUsuario = 2;
        e.impressora = QStringLiteral("PRN1:hostA");

        // Paid elsewhere first. The message numbers it as instalment 2 of order 701, and neither
        // instalment is paid.
        QVERIFY(BancoTeste::exec("update parcelamento set pago=1 where id_parcela=72"));
        const QStringList antes = tudo();
        ResultadoConta r = ServicoConta(QSqlDatabase::database()).fechar(e);
        QCOMPARE(r.status, StatusConta::Mudou);
        QVERIFY2(r.mensagem.contains(QString::fromUtf8("Pedido 701, parcela 2: já foi paga.")), qPrintable(r.mensagem));
        QCOMPARE(tudo(), antes);

        QVERIFY(BancoTeste::exec("update parcelamento set pago=0 where id_parcela=72"));
        r = ServicoConta(QSqlDatabase::database()).fechar(e);
        QCOMPARE(r.status, StatusConta::Gravado);
        QCOMPARE(linhas("select concat_ws('|', id_parcela, pago, parcela, modopagto, id_caixa) from parcelamento "
                        "where pago=1 order by id_parcela"),
                 (QStringList{"71|1|34.01|4|2", "72|1|34.00|4|2"}));
        // One payment of 34.01 + 34.00 = 68.01 covers both.
        QCOMPARE(pagamentos(), QStringList{QStringLiteral("701|68.01|0.00|4|0|2|%1").arg(m_agora)});
        // One receipt job per instalment, type 8, with the instalment's id in the nummesa column.
        QCOMPARE(linhas("select concat_ws('|', pedido, tipo, nummesa) from fila_impressao order by id_filaimpressao"),
                 (QStringList{"701|8|71", "701|8|72"}));
    }

    // Open-account orders: taken off the account once, one payment, the receipt; paid at
    // another station meanwhile, and nothing is paid, with what is owed now.
    void contasAberto()
    {
        // Two open-account orders for customer 1: 801 of 40.00 plus 5.00 cover charge, and 802 of
        // 25.00.
        QVERIFY(BancoTeste::exec("insert into pedido (id_pedido, id_cliente, id_endereco, status, total, desconto, "
                                 "couvert, pagamento, horario) values (801, 1, 1, 16, 40.00, 0, 5.00, 64, 1770700000), "
                                 "(802, 1, 1, 16, 25.00, 0, 0, 64, 1770710000)"));
        QSqlQueryModel lista;
        QVERIFY(QueryUtility::Fechamento::LerContasAberto(1, &lista));
        EntradaConta e;
        e.tipo = TipoFechamento::ContasAberto;
        for (int r = 0; r < lista.rowCount(); ++r) {
            const QueryUtility::Contas::ContaAberto c = QueryUtility::Contas::contaAberto(lista.record(r));
            e.pedidos << c.idPedido;
            e.devidoVisto += c.devido();
        }
        // 40.00 + 5.00 + 25.00 = 70.00.
        QCOMPARE(e.devidoVisto, D(70)); // the cover charge owed too
        e.total = D(70);
        e.modoPagto = 1;
        e.pagamentos = {pagamento(70, 1)};
        e.numMesa = 1;
        e.loja = configuracoes().nomeLoja;
        e.idUsuario = 2;
        e.usuario = "maria";
        e.impressora = QStringLiteral("PRN1:hostA");

        // A 5.00 payment on 802 elsewhere, so the amount owed now is 70.00 - 5.00 = 65.00.
        QVERIFY(BancoTeste::exec("insert into formapagto (id_pedido, valor, modopagto, data) values (802, 5, 1, 1)"));
        const QStringList antes = tudo();
        ResultadoConta r = ServicoConta(QSqlDatabase::database()).fechar(e);
        QCOMPARE(r.status, StatusConta::Mudou);
        QCOMPARE(r.devidoAgora, D(65));
        QCOMPARE(tudo(), antes);

        QVERIFY(BancoTeste::exec("delete from formapagto where id_pedido=802"));
        r = ServicoConta(QSqlDatabase::database()).fechar(e);
        QCOMPARE(r.status, StatusConta::Gravado);
        // Both orders are marked paid on caixa 2, while the single 70.00 payment row goes under
        // 802.
        QCOMPARE(linhas("select concat_ws('|', id_pedido, pagamento, id_caixa) from pedido where id_pedido>800 "
                        "order by id_pedido"),
                 (QStringList{"801|1|2", "802|1|2"}));
        QCOMPARE(pagamentos(), QStringList{QStringLiteral("802|70.00|0.00|1|0|2|%1").arg(m_agora)});
        // The receipt starts with the store name from configuracoes, uses CRLF line ends, and
        // states the 70.00 paid.
        QCOMPARE(linhas("select texto from fila_impressao").value(0).toUtf8(),
                 QByteArray("Pizzaria Bella Massa\r\n\r\nPagamento efetuado: R$70.00\r\nData:10/02/26\r\n\r\n"));
    }

    // The commit's answer is lost (the server committed): the cashier is told it may be
    // stored, and the press after it, under the same key, writes nothing again and says
    // when the first was stored, instead of "Mesa já fechada em outra estação!".
    void umaVezDepoisDaRespostaPerdida_data()
    {
        QTest::addColumn<QString>("operacao");
        QTest::newRow("fechar") << "fechar";
        QTest::newRow("pagamento parcial") << "parcial";
        QTest::newRow("conta em aberto") << "aberto";
    }
    void umaVezDepoisDaRespostaPerdida()
    {
        QFETCH(QString, operacao);
        // Relays connections to the test server's port so the test can drop the server's answer to
        // one statement.
        InterruptorBanco rele(quint16(BancoTeste::servidor().port.toUInt()));
        QVERIFY(rele.porta() != 0);
        // Reopens the default connection through the relay. Every ServicoConta built by operar
        // from here on goes through it.
        ConfigConexao c = m_banco.config();
        c.dbHostname = QStringLiteral("127.0.0.1");
        c.port = QString::number(rele.porta());
        QVERIFY(abrirConexaoPadrao(c));
        EntradaConta e = mesa5();
        // Both presses send this same key.
        e.chave = novaChaveGravacao();

        rele.armarPerdendoResposta("COMMIT", 300);
        const ResultadoConta primeira = operar(operacao, e);
        // Checks that the relay really lost the COMMIT answer, so the Falhou that follows comes
        // from that loss.
        QVERIFY(rele.disparou());
        QCOMPARE(primeira.status, StatusConta::Falhou);
        QCOMPARE(primeira.mensagem, textoGravacaoIncerta());
        // Waits for the relay to come back, then for the server's committed key row to be visible,
        // before pressing again.
        QTRY_VERIFY_WITH_TIMEOUT(!rele.foraDoAr(), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(BancoTeste::valor(QStringLiteral("select count(*) from gravacao_chave")).toInt(), 1,
                                  10000);
        const QStringList gravado = tudo();

        const ResultadoConta segunda = operar(operacao, e);
        QCOMPARE(segunda.status, StatusConta::JaGravado);
        QVERIFY2(segunda.mensagem.startsWith(QStringLiteral("Já gravado às ")), qPrintable(segunda.mensagem));
        // The second press writes nothing beyond what the first stored.
        QCOMPARE(tudo(), gravado);
    }

    // Figures no shop means are refused whatever the window let through.
    void figurasNegativasRecusadas_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::newRow("pagamento") << "pagamento";
        QTest::newRow("desconto") << "desconto";
        QTest::newRow("serviço") << "servico";
        QTest::newRow("pagamento parcial") << "parcial";
        QTest::newRow("voucher de conta em aberto") << "aberto";
    }
    void figurasNegativasRecusadas()
    {
        QFETCH(QString, campo);
        EntradaConta e = mesa5();
        // Each row makes one figure negative. "parcial" sets its payment below, and "aberto" goes
        // through contaAberto with the customer operar sets, so only the negative voucher can
        // refuse it.
        if (campo == "pagamento")
            e.pagamentos = {pagamento(-99, 1)};
        else if (campo == "desconto")
            e.desconto = D(-10);
        else if (campo == "servico")
            e.servico = D(-9);
        else if (campo == "aberto")
            e.voucher = D(-5);
        const QStringList antes = tudo();
        ResultadoConta r;
        if (campo == "parcial") {
            e.pagamentos = {pagamento(-30, 1)};
            r = ServicoConta(QSqlDatabase::database()).pagamentoParcial(e);
        } else {
            r = operar(campo == "aberto" ? "aberto" : "fechar", e);
        }
        QCOMPARE(r.status, StatusConta::Recusado);
        // Only the message's fixed ending is checked, so the field named before it is not.
        QVERIFY2(r.mensagem.endsWith(QStringLiteral("não pode ser negativo.")), qPrintable(r.mensagem));
        QCOMPARE(tudo(), antes);
    }
};

// Generates main to run every private slot with init and cleanup around each. The moc include is
// needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TstServicoConta)
#include "tst_servicoconta.moc"
