/*
 * Tests the bill-closing window by driving it as a cashier would and reading back what it wrote.
 * Each slot opens the window on a table, a consigned sale, an instalment or an open account, and
 * clicks its buttons. RespondeDialogos handlers answer the keypads, brand pickers and
 * confirmations. The slot then compares the written rows, joined with '|', against fixed strings.
 * init builds a fresh database and station before every slot, and cleanup releases the clock and
 * destroys the database, so no slot sees another's rows. The concurrency slots use OutraEstacao to
 * apply changes from a second connection while the window writes. A second class closes a table
 * with a fiscal coupon against SatFalso, and executarAsDuas runs both classes in one QApplication.
 */
#include "apoioconta.h"

#include "cash/janelas/mostraantecipado.h"
#include "data/qu_fechamento.h"
#include "fiscal/bibliotecasat.h"
#include "core/repeticao.h"
#include "core/integracoes.h"
#include "support/outraestacao.h"
#include "support/satfalso.h"
#include "printing/janelas/impressorasistema.h"
#include "core/configuracoes.h"
#include "support/sessaoteste.h"
#include "support/tipopagamentoteste.h"

#include <QPrinter>

#include <QCheckBox>
#include <QDir>
#include <QLibrary>
#include <QLineEdit>

using namespace Conta;

// What the bill window writes: the closing of each kind of bill, partial payments, the
// open account, the bill print, cashback, the print jobs, two stations on one table,
// failures undone and the fiscal coupon.
class TstFechamentoContaGrava : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    // Read once, when the object is built. Expected timestamps in payments, tables and print jobs
    // are built from this value, so the window must read the same second from agora() when it
    // writes.
    const qint64 m_agora = agora().toSecsSinceEpoch();

    // Gives one string per print job, oldest first; an empty list means nothing was queued.
    // concat_ws skips NULL columns, so a NULL field would shift the rest left rather than leave an
    // empty slot.
    static QStringList filas()
    {
        return linhas("select concat_ws('|', id_prt, pedido, tipo, nummesa, comanda) from fila_impressao "
                      "order by id_filaimpressao");
    }
    // Gives every row ever opened under that table number, oldest first, as
    // id|opening|closing|block|taxaservico|couvert. An untouched open table reads like
    // "50|1770760800|0|0|0|0". After a closing there are two rows: the closed one and the fresh
    // one.
    static QStringList mesas(int numero)
    {
        return linhas(
            QStringLiteral("select concat_ws('|', id_mesa, abertura_mesa, fechamento_mesa, block, taxaservico, "
                           "couvert) from mesa where num_mesa=%1 order by id_mesa")
                .arg(numero));
    }
    // The customer the stubbed escolherCliente returns: customer 1 at address 1. Her phone, street
    // and district appear verbatim in the open-account confirmation checked in
    // contaAbertaDaMesaEPagamento.
    static ClienteEscolhido ana()
    {
        ClienteEscolhido c;
        c.idCliente = 1;
        c.idEndereco = 1;
        c.nome = QStringLiteral("Ana Souza");
        c.celular = QStringLiteral("(11) 98888-1111");
        c.fone = QStringLiteral("(11) 3333-1111");
        c.rua = QStringLiteral("Rua Augusta");
        c.numero = QStringLiteral("500");
        c.bairro = QString::fromUtf8("Consolação");
        return c;
    }
    // Ana's consigned order 601 in the bill window, with a down payment, by cheque.
    static void consignadoEmCheque(FechamentoConta &f)
    {
        // Loads customer 1's consigned orders; the 0 passed to IniciarFechamento below picks the
        // first row, order 601.
        QSqlQueryModel consignados;
        QueryUtility::Pedidos::LerPedidosPagamento(1, &consignados);
        f.IniciarFechamento(0, &consignados, TipoFechamento::Consignado, Dinheiro(), 0, QString(), false);
        botao(&f, "radioButton_comEntrada")->click();
        escolherModo(f, "Cheque");
    }
    // The click returns nothing, so callers read getFechado() and the database afterwards to learn
    // whether the close went through.
    static void fechar(FechamentoConta &f) { botao(&f, "pushButton_fecharconta")->click(); }
    static QString nada() { return QString(); }

private slots:
    // A new database per slot, so triggers, config rows and inserts from one slot never reach the
    // next. The customer picker is cleared so a lambda set by an earlier slot cannot answer here.
    void init()
    {
        QVERIFY(criarBanco(m_banco));
        estacao();
        Integracoes::instancia().escolherCliente = nullptr;
    }
    // Relogio::liberar and the picker reset undo per-slot state outside the database; then the
    // database itself is dropped.
    void cleanup()
    {
        Relogio::liberar();
        Integracoes::instancia().escolherCliente = nullptr;
        m_banco.destruir();
    }

    // Table 5 (order 501, 90.00 of items) closed in cash, with 1000 typed as the amount handed
    // over.
    void fecharMesa()
    {
        RespondeDialogos r;
        r.setTratador(teclar({"1", "0", "0", "0"}));
        auto f = abrirMesa();
        // The buttons beside the figures keep their place as 1000.00 is typed.
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.get()));
        // The close button's position is recorded before the mode is chosen and 1000.00 is typed.
        // It is compared after the events are processed, so a layout that moves as the figures
        // widen fails here.
        const QPoint antes = botao(f.get(), "pushButton_fecharconta")->mapTo(f.get(), QPoint());
        escolherModo(*f, "Dinheiro");
        QCoreApplication::processEvents();
        QCOMPARE(botao(f.get(), "pushButton_fecharconta")->mapTo(f.get(), QPoint()), antes);
        fechar(*f);
        QVERIFY(f->getFechado());
        // After a successful close the button stays disabled; falhaDesfazTudo checks that a failed
        // close leaves it enabled.
        QVERIFY(!botao(f.get(), "pushButton_fecharconta")->isEnabled());
        QVERIFY(fechaSozinha(f.get()));
        // 90.00 plus 10% service of 9.00 gives 99.00, the cash payment, written as mode 1 with
        // cashier 2, maria, and status 16.
        QCOMPARE(pedido(501), QStringLiteral("16|1|90.00|0.00|0.00|9.00|0.00|2|maria"));
        // The 1000.00 handed over is kept with the cash payment, as a counter sale keeps it.
        QCOMPARE(pagamentos(), QStringList{QStringLiteral("501|99.00|1000.00|1|0|2|%1").arg(m_agora)});
        // The table is closed and its number free again, with an empty order of its own.
        const QStringList m = mesas(5);
        // Row 50 is the closed table; the second row is the new free one opened for number 5.
        QCOMPARE(m.size(), 2);
        QCOMPARE(m[0], QStringLiteral("50|1770760800|%1|1|0|0").arg(m_agora));
        // The fresh row has zero closing, block, service and cover; its id, the first field, is
        // used just below.
        QVERIFY(m[1].contains("|0|0|0|0|0"));
        QCOMPARE(linhas(QStringLiteral("select count(*) from pedido where id_mesa=%1").arg(m[1].section('|', 0, 0))),
                 QStringList{"1"});
        // A cash closing of a table queues no print job here.
        QVERIFY(filas().isEmpty());
        QCOMPARE(r.quantidade(), 1); // the keypad only
    }

    // A kind the kinds' table alone describes (a meal voucher on the card machine) is chosen
    // as its description says and written with its own code: with the brand it asks for, or
    // as it is.
    void tipoSoDescrito_data()
    {
        QTest::addColumn<bool>("pedeBandeira");
        QTest::addColumn<QString>("legenda");
        QTest::addColumn<QString>("pagamento");
        QTest::newRow("com bandeira") << true << QString::fromUtf8("Vale Refeição")
                                      << QStringLiteral("|99.00|0.00|256|3|2|");
        QTest::newRow("sem bandeira") << false << QString::fromUtf8("Vale Refeição")
                                      << QStringLiteral("|99.00|0.00|256|0|2|");
    }
    void tipoSoDescrito()
    {
        QFETCH(bool, pedeBandeira);
        QFETCH(QString, legenda);
        QFETCH(QString, pagamento);
        // Registers kind code 256 with the row's legend as its description; pedeBandeira decides
        // whether a card brand is asked at closing.
        TipoPagamentoDeTeste vale(
            {256, QString::fromUtf8("VALE REFEIÇÃO"), legenda, false, pedeBandeira, false, BaldeTurno::Cartao, 10, {}});
        QSqlQuery q;
        // Without this modo_pag row the kind would not be offered in the window under the legend.
        QVERIFY2(q.exec(QString::fromUtf8("insert into modo_pag (modo_pagamento, mask, ordem, ativo) values "
                                          "('Vale Refeição', 256, 7, 1)")),
                 qPrintable(q.lastError().text()));
        RespondeDialogos r;
        // The handler answers the brand dialog with Visa. quantidade counts only dialogs actually
        // shown, so it is 1 when a brand is asked and 0 when not.
        r.setTratador(bandeira("Visa"));
        auto f = abrirMesa();
        escolherModo(*f, legenda);
        QCOMPARE(texto(f.get(), "label_modopagto"), legenda);
        fechar(*f);
        QVERIFY(f->getFechado());
        QCOMPARE(r.quantidade(), pedeBandeira ? 1 : 0);
        // The order's payment mode is the kind's own code, 256, in both rows.
        QCOMPARE(pedido(501).section('|', 1, 1), QStringLiteral("256"));
        // The data column holds the payment row between the order id and the timestamp. The brand
        // field is 3 after Visa was picked, and 0 when no brand was asked.
        QCOMPARE(pagamentos(), QStringList{QStringLiteral("501%1%2").arg(pagamento).arg(m_agora)});
    }

    // A partial payment stays with the order; the bill then closes the rest as "several".
    void pagamentoParcialEFechamento()
    {
        RespondeDialogos r;
        // No amount is typed for the cash received, so the payment carries 0.00 received.
        r.setTratador(teclar({}));
        auto f = abrirMesa();
        escolherModo(*f, "Dinheiro");
        // 30 typed on the keypad becomes the partial amount.
        r.setTratador(teclar({"3", "0"}));
        botao(f.get(), "pushButton_pagtoParcial")->click();
        // The window closes itself after the partial payment, yet the order is not marked closed.
        QVERIFY(fechaSozinha(f.get()));
        QVERIFY(!f->getFechado());
        QCOMPARE(pagamentos(), QStringList{QStringLiteral("501|30.00|0.00|1|0|2|%1").arg(m_agora)});

        r.setTratador(bandeira("Visa"));
        auto g = abrirMesa();
        // The second window reads the 30.00 already paid and charges 99.00 − 30.00 = 69.00.
        QCOMPARE(texto(g.get(), "label_valAntecip"), QStringLiteral("30.00"));
        QCOMPARE(texto(g.get(), "label_total"), QStringLiteral("69.00"));
        escolherModo(*g, QString::fromUtf8("Cartão"));
        fechar(*g);
        QVERIFY(g->getFechado());
        // The mode becomes 16, the "several" mode of the comment above, because two payments
        // settle the bill.
        QCOMPARE(pedido(501), QStringLiteral("16|16|90.00|0.00|0.00|9.00|0.00|2|maria"));
        // The card payment carries brand field 3 from the Visa answer.
        QCOMPARE(pagamentos().value(1), QStringLiteral("501|69.00|0.00|2|3|2|%1").arg(m_agora));
    }

    // Five refusals, in the order the messages are compared below. No mode is chosen yet. 99 is
    // typed, equal to the 99.00 left. The table is closed behind the window's back. The window is
    // on a new order, not a table. h is clicked after the establishment type was set to 1.
    void pagamentoParcialRecusado()
    {
        RespondeDialogos r;
        auto f = abrirMesa();
        botao(f.get(), "pushButton_pagtoParcial")->click();
        // The keypad handler is set after the first click, since that click is refused before any
        // amount is asked.
        r.setTratador(teclar({}));
        escolherModo(*f, "Dinheiro");
        // 99 equals the remaining 99.00, and equal is refused as well as greater.
        r.setTratador(teclar({"9", "9"}));
        botao(f.get(), "pushButton_pagtoParcial")->click();
        // Closed meanwhile at another station: nothing is paid into it.
        QVERIFY(BancoTeste::exec("update mesa set fechamento_mesa=1 where id_mesa=50"));
        r.setTratador(teclar({"1", "0"}));
        botao(f.get(), "pushButton_pagtoParcial")->click();
        QSqlQueryModel vazio;
        // A new order of 50.00; partial payment is offered only for tables.
        FechamentoConta g(nullptr);
        g.IniciarFechamento(0, &vazio, TipoFechamento::PedidoNovo, Dinheiro::reais(50.0), 0, QString(), false);
        escolherModo(g, "Cheque");
        botao(&g, "pushButton_pagtoParcial")->click();
        // h is never started with IniciarFechamento; with establishment type 1 the click is
        // refused with the "Alimentação" error.
        configuracoes().tipoEstabelecimento = 1;
        FechamentoConta h(nullptr);
        botao(&h, "pushButton_pagtoParcial")->click();
        QStringList caixas;
        // Only message boxes are collected, so the keypad dialogs answered above do not enter the
        // comparison.
        for (const DialogoVisto &v : r.vistos())
            if (v.classe == QLatin1String("QMessageBox"))
                caixas << v.titulo + ": " + v.texto;
        QCOMPARE(caixas,
                 (QStringList{"Pagamento Parcial: Favor Selecionar modo de pagamento!",
                              "Pagamento Parcial: Valor superior ou igual ao restante!",
                              QString::fromUtf8("Pagamento Parcial: Mesa já fechada!"),
                              QString::fromUtf8("Pagamento Parcial: Válido somente para mesas!"),
                              QString::fromUtf8("Erro: Válido somente para Alimentação")}));
        // None of the five attempts wrote a payment.
        QVERIFY(pagamentos().isEmpty());
    }

    // F2 lists what a table paid so far; with nothing paid it opens nothing.
    void mostrarParcial()
    {
        QStringList vistos;
        RespondeDialogos r;
        // Returns false for any widget that is not the paid-so-far dialog, leaving it to other
        // handling. For the dialog it copies four labels and rejects it.
        r.setTratador([&vistos](QWidget *w) {
            if (!qobject_cast<MostraAntecipado *>(w))
                return false;
            for (const char *n : {"label_mesa", "label_total", "label_antecipado", "label_restante"})
                vistos << filho<QLabel>(w, n)->text();
            static_cast<QDialog *>(w)->reject();
            return true;
        });
        auto f = abrirMesa();
        botao(f.get(), "pushButton_imprParcial")->click();
        // The first window has no payments, so the click opened nothing.
        QVERIFY(vistos.isEmpty());
        QVERIFY(BancoTeste::exec("insert into formapagto (id_pedido, valor, modopagto, data) values (501, 25, 1, 1)"));
        auto g = abrirMesa();
        botao(g.get(), "pushButton_imprParcial")->click();
        // 25.00 paid against the 90.00 of items leaves 90.00 − 25.00 = 65.00; this view shows no
        // service.
        QCOMPARE(vistos, (QStringList{"Mesa 5", "R$90.00", "R$25.00", "R$65.00"}));
    }

    // Two stations closing one table: the second finds it closed and writes nothing.
    void duasEstacoesFechamUmaMesa()
    {
        RespondeDialogos r;
        r.setTratador(teclar({}));
        auto f = abrirMesa();
        escolherModo(*f, "Dinheiro");
        OutraEstacao outra(m_banco.config());
        // The other station stamps the closing 5 seconds before m_agora, pays 99 in mode 2 and
        // sets status 16. The window's close runs while these changes are in flight, and terminar
        // must report success afterwards.
        QVERIFY(outra.segurar(
            {QStringLiteral("update mesa set fechamento_mesa=%1, block=1 where id_mesa=50").arg(m_agora - 5),
             "insert into formapagto (id_pedido, valor, modopagto, data) values (501, 99, 2, 1)",
             "update pedido set status=16 where id_pedido=501"},
            300));
        fechar(*f);
        QVERIFY(outra.terminar());
        QVERIFY(!f->getFechado());
        QVERIFY(r.textos().contains(QString::fromUtf8("Mesa já fechada em outra estação!")));
        // Only the other station's payment exists.
        QCOMPARE(pagamentos().size(), 1);
        // The table's closing time is the other station's m_agora − 5, not this station's.
        QCOMPARE(mesas(5), QStringList{QStringLiteral("50|1770760800|%1|1|0|0").arg(m_agora - 5)});
        // Status 16 comes from the other station. Mode, service and cashier stay at zero and
        // empty, so this station wrote nothing to the order.
        QCOMPARE(pedido(501), QStringLiteral("16|0|90.00|0.00|0.00|0.00|0.00|0|"));
    }

    // Every write of a table's bill reads the bill again under the table's lock: another
    // station's batch or partial payment since the window opened stops it, nothing is
    // written, and the window shows the new figures.
    void contaMudouNadaGrava_data()
    {
        QTest::addColumn<QString>("acao");
        QTest::addColumn<QString>("mudanca");
        QTest::addColumn<QString>("total"); // the window's total after the refusal
        // A 20.00 item raises the total to 110.00; with 10% service the bill becomes 110.00 +
        // 11.00 = 121.00. The two statements are split on ';' in the slot.
        const QString lote = "insert into pedido_detalhe (id_pedido, id_cardapio, hora, qtde, fracao, preco, comanda) "
                             "values (501, 3, 1770764000, 1, 1, 20.00, 1770764000);"
                             "update pedido set total=total+20 where id_pedido=501";
        // 20.00 paid elsewhere leaves 99.00 − 20.00 = 79.00.
        const QString parcial = "insert into formapagto (id_pedido, valor, modopagto, data) values (501, 20, 1, 1)";
        QTest::newRow("fechar, lote") << "fechar" << lote << "121.00";
        QTest::newRow("fechar, pagamento parcial") << "fechar" << parcial << "79.00";
        QTest::newRow("parcial, lote") << "parcial" << lote << "121.00";
        QTest::newRow("imprimir, pagamento parcial") << "imprimir" << parcial << "79.00";
        QTest::newRow("conta em aberto, lote") << "aberto" << lote << "121.00";
    }
    void contaMudouNadaGrava()
    {
        QFETCH(QString, acao);
        QFETCH(QString, mudanca);
        QFETCH(QString, total);
        // Only the "aberto" rows need a customer; the picker returns Ana so that path reaches its
        // write.
        Integracoes::instancia().escolherCliente = [](Login *, const QString &, int, int) { return ana(); };
        RespondeDialogos r;
        r.setTratador(teclar({}));
        auto f = abrirMesa();
        // Items 90.00 plus 9.00 service before the other station acts.
        QCOMPARE(texto(f.get(), "label_total"), QStringLiteral("99.00"));
        escolherModo(*f, "Dinheiro");
        // Station A, meanwhile, with the table's lock as its batches and payments take it.
        OutraEstacao outra(m_banco.config());
        // The other connection first locks row 50 with select ... for update, then applies the
        // change. The window's write must wait for that lock and then see the new figures.
        QStringList sql{"select id_mesa from mesa where id_mesa=50 for update"};
        sql << mudanca.split(';');
        QVERIFY(outra.segurar(sql, 300));
        const QString antes = pedido(501);
        const QStringList pagosAntes = linhas("select valor from formapagto order by id_formapagto");
        // Cleared so the single refusal counted below comes from this press only.
        r.limpar();
        // 10 is typed when the partial-payment path asks for an amount.
        r.setTratador(teclar({"1", "0"}));
        if (acao == "fechar")
            fechar(*f);
        else if (acao == "parcial")
            botao(f.get(), "pushButton_pagtoParcial")->click();
        else if (acao == "imprimir")
            botao(f.get(), "pushButton_imprimirrecibo")->click();
        else {
            // The open-account path asks for confirmation; "Sim" lets it reach the write.
            r.responder("Sim");
            botao(f.get(), "pushButton_aberto")->click();
        }
        QVERIFY(outra.terminar());
        QVERIFY(!f->getFechado());
        QVERIFY2(r.textos().filter("A conta desta mesa mudou em outra estação: confira o novo total.").size() == 1,
                 qPrintable(r.textos().join(" / ")));
        QVERIFY(r.emTransacao().isEmpty());
        // Nothing of this station's write: A's change alone.
        QCOMPARE(pedido(501).section('|', 3), antes.section('|', 3));
        // The payment count grows only by the other station's insert, when that is the change.
        QCOMPARE(linhas("select valor from formapagto order by id_formapagto").size(),
                 pagosAntes.size() + (mudanca.startsWith("insert into formapagto") ? 1 : 0));
        QCOMPARE(mesas(5), QStringList{"50|1770760800|0|0|0|0"});
        QVERIFY(filas().isEmpty());
        // The window now shows the totals worked out in the data rows.
        QCOMPARE(texto(f.get(), "label_total"), total);

        // Closed again on the figures now shown, it goes through.
        if (acao != "fechar")
            return;
        r.setTratador(teclar({}));
        escolherModo(*f, "Dinheiro");
        fechar(*f);
        QVERIFY(f->getFechado());
        // The batch's 110.00 and its service, or the 20.00 paid before and the 79.00 left.
        QCOMPARE(linhas("select cast(sum(valor) as char) from formapagto where id_pedido=501"),
                 QStringList{total == "121.00" ? "121.00" : "99.00"});
        QCOMPARE(pedido(501).section('|', 2, 2), QString(total == "121.00" ? "110.00" : "90.00"));
    }

    // Two stations paying the same debt: the second is refused and writes nothing, also
    // when the instalment was deleted or changed meanwhile.
    void parcelaTomadaEmOutraEstacao_data()
    {
        QTest::addColumn<QString>("mudanca");
        QTest::addColumn<QString>("aviso");
        // clang-format off
        QTest::newRow("paga") << "update parcelamento set pago=1 where id_parcela=72" << "já foi paga";
        QTest::newRow("apagada") << "delete from parcelamento where id_parcela=72" << "foi apagada";
        QTest::newRow("valor mudou") << "update parcelamento set parcela=40 where id_parcela=72" << "agora vale R$ 40.00";
        // clang-format on
    }
    void parcelaTomadaEmOutraEstacao()
    {
        QFETCH(QString, mudanca);
        QFETCH(QString, aviso);
        // Each data row runs twice: once paying instalment 72 alone, once with two rows through
        // PagarParcelas. criarBanco rebuilds the database at the top of each pass, so the second
        // pass sees instalment 72 as first loaded.
        for (const bool varias : {false, true}) {
            QVERIFY(criarBanco(m_banco));
            QSqlQueryModel carne;
            QVERIFY(QueryUtility::Parcelas::LerCarne(QStringLiteral("Bruno"), &carne, 0));
            // Row 1 of Bruno's booklet holds instalment 72 in column 6; both passes start from
            // that row.
            QCOMPARE(carne.index(1, 6).data().toInt(), 72);
            RespondeDialogos r;
            r.setTratador(teclar({}));
            FechamentoConta f(nullptr);
            if (varias)
                f.PagarParcelas({carne.index(1, 0), carne.index(2, 0)}, &carne, TipoFechamento::VariasParcelas);
            else
                f.IniciarFechamento(1, &carne, TipoFechamento::Parcela, Dinheiro(), 0, QString(), false);
            escolherModo(f, "Dinheiro");
            OutraEstacao outra(m_banco.config());
            QVERIFY(outra.segurar({mudanca}, 300));
            // Taken after the other station's change, which touches only 72, so every other
            // instalment must come out of the refused close unchanged.
            const QStringList parcelas = linhas("select concat_ws('|', id_parcela, pago, parcela) from parcelamento "
                                                "where id_parcela<>72 order by id_parcela");
            fechar(f);
            QVERIFY(outra.terminar());
            QVERIFY2(r.textos().filter(aviso).size() == 1, qPrintable(r.textos().join(" / ")));
            QVERIFY(!r.textos().contains(QStringLiteral("Pagamento de parcela finalizado com sucesso!")));
            QVERIFY(r.emTransacao().isEmpty());
            QVERIFY(pagamentos().isEmpty());
            QVERIFY(filas().isEmpty());
            QCOMPARE(linhas("select concat_ws('|', id_parcela, pago, parcela) from parcelamento where id_parcela<>72 "
                            "order by id_parcela"),
                     parcelas);
            // After the refusal the window closes itself.
            QVERIFY(fechaSozinha(&f));
        }
    }

    // A consigned sale settled at another station, or grown by a new batch, is not settled
    // again: no second payment and no second instalment plan.
    void consignadoMudouEmOutraEstacao_data()
    {
        QTest::addColumn<QString>("mudanca");
        QTest::addColumn<QString>("aviso");
        QTest::newRow("acertado") << "update pedido set pagamento=1, status=16 where id_pedido=601"
                                  << "Este consignado foi acertado em outra estação!";
        QTest::newRow("novo lote") << "update pedido set total=total+25 where id_pedido=601 and pagamento=8"
                                   << "Este consignado mudou em outra estação: confira o novo total.";
    }
    // Order 601 with a down payment by cheque, while another station settles it or adds to it.
    void consignadoMudouEmOutraEstacao()
    {
        QFETCH(QString, mudanca);
        QFETCH(QString, aviso);
        RespondeDialogos r;
        FechamentoConta f(nullptr);
        consignadoEmCheque(f);
        OutraEstacao outra(m_banco.config());
        QVERIFY(outra.segurar({mudanca}, 300));
        fechar(f);
        QVERIFY(outra.terminar());
        QVERIFY2(r.textos().filter(aviso).size() == 1, qPrintable(r.textos().join(" / ")));
        QVERIFY(r.emTransacao().isEmpty());
        QVERIFY(pagamentos().isEmpty());
        // No instalment plan was written for 601.
        QCOMPARE(linhas("select count(*) from parcelamento where id_pedido=601"), QStringList{"0"});
        QVERIFY(filas().isEmpty());
        // Not settled by this station.
        QCOMPARE(linhas("select concat_ws('|', id_caixa, user_caixa) from pedido where id_pedido=601"),
                 QStringList{"0|"});
    }

    // An open-account order paid at another station meanwhile is not paid again.
    void contaAbertoPagaEmOutraEstacao()
    {
        // Two open-account orders for customer 1, 40.00 and 25.00, both with mode 64.
        QVERIFY(BancoTeste::exec("insert into pedido (id_pedido, id_cliente, id_endereco, status, total, desconto, "
                                 "pagamento, horario) values (801, 1, 1, 16, 40.00, 0, 64, 1770700000), "
                                 "(802, 1, 1, 16, 25.00, 0, 64, 1770710000)"));
        QSqlQueryModel lista;
        QVERIFY(QueryUtility::Fechamento::LerContasAberto(1, &lista));
        QCOMPARE(lista.rowCount(), 2);
        RespondeDialogos r;
        r.setTratador(teclar({}));
        FechamentoConta f(nullptr);
        f.PagarContasAberto({lista.index(0, 0), lista.index(1, 0)}, &lista);
        // Both selected: 40.00 + 25.00 = 65.00.
        QCOMPARE(texto(&f, "label_total"), QStringLiteral("65.00"));
        escolherModo(f, "Cheque");
        OutraEstacao outra(m_banco.config());
        // The other station pays 802 alone, as cashier 9.
        QVERIFY(outra.segurar({"update pedido set pagamento=1, id_caixa=9 where id_pedido=802",
                               "insert into formapagto (id_pedido, valor, modopagto, data) values (802, 25, 1, 1)"},
                              300));
        fechar(f);
        QVERIFY(outra.terminar());
        QVERIFY(!f.getFechado());
        QVERIFY2(r.textos().filter("As contas deste cliente mudaram em outra estação").size() == 1,
                 qPrintable(r.textos().join(" / ")));
        QVERIFY(r.emTransacao().isEmpty());
        // 801 keeps mode 64 with no cashier; 802 keeps the other station's payment and cashier 9.
        QCOMPARE(
            linhas("select concat_ws('|', id_pedido, pagamento, id_caixa) from pedido where id_pedido in (801, 802) "
                   "order by id_pedido"),
            (QStringList{"801|64|0", "802|1|9"}));
        // The only payment is the other station's 25.00, dated 1.
        QCOMPARE(pagamentos(), QStringList{"802|25.00|0.00|1|0|0|1"});
        QVERIFY(filas().isEmpty());
    }

    // The same cashback cannot pay two bills: the second closing is refused and shows what
    // credit is left.
    void cashbackGastoEmOutraConta()
    {
        QVERIFY(BancoTeste::exec("insert into config (tag, valor) values (73, '1'), (74, '30'), (75, '0')"));
        // Links order 501 to customer 1, so the bill picks up her credit.
        QVERIFY(BancoTeste::exec("insert into clienteCash (hostname, idPedido, idCliente) values ('hostB', 501, 1)"));
        // 5.00 of credit created one day before m_agora; dataUso 0 marks it unspent.
        QVERIFY(BancoTeste::exec(
            QStringLiteral("insert into cashback (idCashback, idCliente, idPedido, valor, dataCriacao, "
                           "dataUso) values (1, 1, 400, 5.00, %1, 0)")
                .arg(m_agora - 86400)));
        RespondeDialogos r;
        r.setTratador(teclar({}));
        auto f = abrirMesa();
        // The credit shows as a 5.00 discount.
        QCOMPARE(texto(f.get(), "label_desconto"), QStringLiteral("5.00"));
        escolherModo(*f, "Dinheiro");
        // Another bill spends Ana's credit first.
        QVERIFY(BancoTeste::exec(QStringLiteral("update cashback set dataUso=%1 where idCashback=1").arg(m_agora)));
        fechar(*f);
        QVERIFY(!f->getFechado());
        QVERIFY2(r.textos().filter("O cashback do cliente foi usado em outra conta").size() == 1,
                 qPrintable(r.textos().join(" / ")));
        QVERIFY(r.emTransacao().isEmpty());
        QVERIFY(pagamentos().isEmpty());
        // The order is exactly as loaded: status 1, no mode, no service.
        QCOMPARE(pedido(501), QStringLiteral("1|0|90.00|0.00|0.00|0.00|0.00|0|"));
        QCOMPARE(mesas(5), QStringList{"50|1770760800|0|0|0|0"});
        // The window now charges without it.
        QCOMPARE(texto(f.get(), "label_desconto"), QStringLiteral("0.00"));
        // Without the credit the bill is back to 90.00 + 9.00 = 99.00.
        QCOMPARE(texto(f.get(), "label_total"), QStringLiteral("99.00"));
    }

    // A bill print whose write fails keeps nothing of it, the CPF included, and announces
    // no print.
    void impressaoQueFalhaNadaGrava()
    {
        // The trigger raises SQLSTATE 45000 on every insert into fila_impressao, so queuing the
        // print fails.
        QVERIFY(BancoTeste::exec("create trigger recusa before insert on fila_impressao for each row "
                                 "signal sqlstate '45000' set message_text='recusado'"));
        RespondeDialogos r;
        auto f = abrirMesa();
        // A valid CPF is typed; the empty cpf column read below shows it was rolled back with the
        // print.
        filho<QLineEdit>(f.get(), "lineEdit_cpf")->setText("52998224725");
        botao(f.get(), "pushButton_imprimirrecibo")->click();
        QVERIFY(r.textos().contains(QString::fromUtf8("Erro na gravação de dados!!!")));
        // The window stays open after the failure.
        QVERIFY(!fechaSozinha(f.get()));
        QCOMPARE(linhas("select cpf from pedido where id_pedido=501"), QStringList{""});
        QCOMPARE(pedido(501), QStringLiteral("1|0|90.00|0.00|0.00|0.00|0.00|0|"));
        QCOMPARE(mesas(5), QStringList{"50|1770760800|0|0|0|0"});
    }

    // "F12 Imprimir Conta" with "Não Imprimir" chosen says who chooses it and marks nothing:
    // the table is not taken as printed when nothing printed.
    void imprimirContaSemImpressoraAvisa()
    {
        // With no printer behind the bill print button, pressing it prints nothing.
        QVERIFY(BancoTeste::exec("update lugar_prt set id_impressora=0 where cod_botao=8"));
        RespondeDialogos r;
        auto f = abrirMesa();
        botao(f.get(), "pushButton_imprimirrecibo")->click();
        // A cashier cannot choose: she is told who can.
        QCOMPARE(r.mensagens(),
                 QStringList{QString::fromUtf8(
                     "A conta: nenhuma impressora escolhida, nada foi impresso.\nSó um ADMIN ou GERENTE "
                     "escolhe a impressora: peça que a escolha na lista de impressoras desta janela, ao "
                     "lado de \"Fechar Venda\", ou entre como um deles em \"Trocar Usuário\".")});
        // No job was queued, and the order and table keep their loaded state.
        QCOMPARE(linhas("select count(*) from fila_impressao"), QStringList{"0"});
        QCOMPARE(pedido(501), QStringLiteral("1|0|90.00|0.00|0.00|0.00|0.00|0|"));
        QCOMPARE(mesas(5), QStringList{"50|1770760800|0|0|0|0"});
    }

    // A write that fails undoes the whole closing, says so, and leaves the bill open; also
    // the table number's next free row, without which the number would vanish from the list.
    void falhaDesfazTudo_data()
    {
        QTest::addColumn<QString>("tabela");
        // A trigger on formapagto fails the payment insert.
        QTest::newRow("pagamento") << "formapagto";
        // A trigger on mesa fails the insert of the number's new free row, which comes after the
        // payment.
        QTest::newRow("próxima mesa") << "mesa";
    }
    void falhaDesfazTudo()
    {
        QFETCH(QString, tabela);
        // The trigger lives only in this slot's database, which cleanup drops.
        QVERIFY(BancoTeste::exec(QStringLiteral("create trigger recusa before insert on %1 for each row "
                                                "signal sqlstate '45000' set message_text='recusado'")
                                     .arg(tabela)));
        RespondeDialogos r;
        r.setTratador(teclar({}));
        auto f = abrirMesa();
        escolherModo(*f, "Dinheiro");
        fechar(*f);
        QVERIFY(!f->getFechado());
        // The close button stays enabled so the cashier can try again.
        QVERIFY(botao(f.get(), "pushButton_fecharconta")->isEnabled());
        QVERIFY(!fechaSozinha(f.get()));
        QVERIFY(r.textos().contains(QString::fromUtf8("Erro na gravação de dados!")));
        // The order, the table and the payments are all as loaded, so the steps written before the
        // failing insert were undone with it.
        QCOMPARE(pedido(501), QStringLiteral("1|0|90.00|0.00|0.00|0.00|0.00|0|"));
        QCOMPARE(mesas(5), QStringList{"50|1770760800|0|0|0|0"});
        QVERIFY(pagamentos().isEmpty());
    }

    // The open account of a table, then its payment: the cover charge and the voucher are
    // owed exactly as the table's bill showed them.
    void contaAbertaDaMesaEPagamento()
    {
        // Cover charge on at 5.00, and the order carries 10.00 discount and 10.00 voucher.
        configuracoes().couvertLigado = true;
        configuracoes().valorCouvert = Dinheiro::centavos(500);
        QVERIFY(BancoTeste::exec("update pedido set desconto=10, voucher=10 where id_pedido=501"));
        Integracoes::instancia().escolherCliente = [](Login *, const QString &, int, int) { return ana(); };
        RespondeDialogos r;
        r.responder("Sim");
        auto f = abrirMesa();
        // 90.00 items + 9.00 service + 15.00 cover − 10.00 = 104.00.
        QCOMPARE(texto(f.get(), "label_total"), QStringLiteral("104.00"));
        // Shown so that isVisible below proves the window hid itself after the open account.
        f->show();
        botao(f.get(), "pushButton_aberto")->click();
        QCOMPARE(r.titulos(), QStringList{"Conta em aberto"});
        QCOMPARE(r.textos(),
                 QStringList{QString::fromUtf8("Cliente: Ana Souza\nFone: (11) 3333-1111 Celular: (11) 98888-1111\n"
                                               "Rua: Rua Augusta, 500 - Consolação\nValor: R$90.00\n")});
        QVERIFY(f->getFechado());
        QVERIFY(f->getContaAberto());
        // 64 is the mode the open-account order is written with.
        QCOMPARE(f->getModoPagto(), 64);
        QVERIFY(!f->isVisible());
        // Service 9.00 and cover 15.00 are stored on the order, so the later payment sees them.
        QCOMPARE(pedido(501), QStringLiteral("16|64|90.00|10.00|10.00|9.00|15.00|2|maria"));
        QCOMPARE(linhas("select concat_ws('|', id_cliente, id_endereco) from pedido where id_pedido=501"),
                 QStringList{"1|1"});
        // The table is closed at m_agora and a fresh row opened.
        QCOMPARE(mesas(5).size(), 2);
        QCOMPARE(mesas(5).first(), QStringLiteral("50|1770760800|%1|1|0|0").arg(m_agora));

        QSqlQueryModel lista;
        QVERIFY(QueryUtility::Fechamento::LerContasAberto(1, &lista));
        QCOMPARE(lista.rowCount(), 1);
        FechamentoConta g(nullptr);
        // The list's first row is selected through columns 0 and 3.
        g.PagarContasAberto({lista.index(0, 0), lista.index(0, 3)}, &lista);
        // The open account charges the same 104.00 the table's bill showed.
        QCOMPARE(texto(&g, "label_total"), QStringLiteral("104.00"));
        r.setTratador(teclar({}));
        escolherModo(g, "Dinheiro");
        fechar(g);
        QVERIFY(g.getFechado());
        // Paying sets mode 1 and records the cashier, 2, maria.
        QCOMPARE(linhas("select concat_ws('|', pagamento, id_caixa, user_caixa) from pedido where id_pedido=501"),
                 QStringList{"1|2|maria"});
        QCOMPARE(pagamentos(), QStringList{QStringLiteral("501|104.00|0.00|1|0|2|%1").arg(m_agora)});
        // Paying an open account queues a receipt for order 501.
        QCOMPARE(filas(), QStringList{"1|501|11|1|0"});
        // The receipt text uses \r\n line ends, and its date comes from the clock.
        QCOMPARE(linhas("select texto from fila_impressao").value(0).toUtf8(),
                 QByteArray("Pizzaria Bella Massa\r\n\r\nPagamento efetuado: R$104.00\r\nData:10/02/26\r\n\r\n"));
        // Afterwards the list either cannot be read or holds nothing for customer 1.
        QVERIFY(!QueryUtility::Fechamento::LerContasAberto(1, &lista) || lista.rowCount() == 0);
    }

    void contaAbertaRecusada()
    {
        RespondeDialogos r;
        auto f = abrirMesa();
        // With escolherCliente still null no customer is chosen and nothing is written.
        botao(f.get(), "pushButton_aberto")->click(); // no customer window: nobody chosen
        Integracoes::instancia().escolherCliente = [](Login *, const QString &, int, int) { return ana(); };
        // With Ana picked, "Não" on the confirmation refuses.
        r.responder(QString::fromUtf8("Não"));
        botao(f.get(), "pushButton_aberto")->click();
        // With config 49 set to SIM the click asks for a password; "errada" is refused as wrong.
        QVERIFY(BancoTeste::exec("insert into config (tag, valor) values (49, 'SIM')"));
        r.setTratador(senha("admin", "errada"));
        botao(f.get(), "pushButton_aberto")->click();
        QVERIFY(r.textos().contains("Senha Incorreta"));
        QVERIFY(r.titulos().contains("Conta em Aberto"));
        QVERIFY(!f->getFechado());
        QCOMPARE(pedido(501), QStringLiteral("1|0|90.00|0.00|0.00|0.00|0.00|0|"));
        // Closed meanwhile at another station: refused, nothing written.
        QVERIFY(BancoTeste::exec("update config set valor='NAO' where tag=49"));
        QVERIFY(BancoTeste::exec("update mesa set fechamento_mesa=1 where id_mesa=50"));
        r.limpar();
        r.responder("Sim");
        botao(f.get(), "pushButton_aberto")->click();
        QVERIFY(r.textos().contains(QString::fromUtf8("Mesa já fechada em outra estação!")));
        QVERIFY(!f->getFechado());
        QCOMPARE(pedido(501), QStringLiteral("1|0|90.00|0.00|0.00|0.00|0.00|0|"));
    }

    // A new order left on the account: the window writes nothing, the opener writes it.
    void contaAbertaDeNovoPedido()
    {
        Integracoes::instancia().escolherCliente = [](Login *, const QString &, int, int) { return ana(); };
        RespondeDialogos r;
        r.responder("Sim");
        QSqlQueryModel vazio;
        FechamentoConta f(nullptr);
        // A new order of 45.00 that no row of the database holds yet.
        f.IniciarFechamento(0, &vazio, TipoFechamento::PedidoNovo, Dinheiro::reais(45.0), 0, QString(), false);
        const QStringList antes = linhas("select count(*) from pedido");
        botao(&f, "pushButton_aberto")->click();
        QVERIFY(f.getFechado());
        QVERIFY(f.getContaAberto());
        QCOMPARE(f.getModoPagto(), 64);
        QCOMPARE(f.getIdCliente(), 1);
        QCOMPARE(f.getIdEndereco(), 1);
        // The order count is unchanged; the caller gets the customer, address and mode 64 back
        // instead.
        QCOMPARE(linhas("select count(*) from pedido"), antes);
    }

    void imprimirConta()
    {
        // 6.00 discount and 6.00 voucher on the order.
        QVERIFY(BancoTeste::exec("update pedido set desconto=6, voucher=6 where id_pedido=501"));
        RespondeDialogos r;
        auto f = abrirMesa();
        filho<QLineEdit>(f.get(), "lineEdit_cpf")->setText("123");
        botao(f.get(), "pushButton_imprimirrecibo")->click();
        // "123" fails the CPF/CNPJ check before anything is written.
        QCOMPARE(r.textos(), QStringList{QString::fromUtf8("Erro na digitação de CPF/CNPJ!")});
        QVERIFY(filas().isEmpty());
        QVERIFY(!fechaSozinha(f.get()));

        filho<QLineEdit>(f.get(), "lineEdit_cpf")->setText("52998224725");
        // Ticking the box waives the service, so the stored service is 0.00.
        filho<QCheckBox>(f.get(), "checkBox_taxaServico")->click();
        botao(f.get(), "pushButton_imprimirrecibo")->click();
        QVERIFY(fechaSozinha(f.get()));
        QVERIFY(!f->getFechado());
        QCOMPARE(pedido(501), QStringLiteral("1|0|90.00|6.00|6.00|0.00|0.00|0|"));
        QCOMPARE(linhas("select cpf from pedido where id_pedido=501"), QStringList{"52998224725"});
        // The table row now has block and taxaservico set to 1.
        QCOMPARE(mesas(5), QStringList{"50|1770760800|0|1|1|0"});
        // One bill-print job for order 501 of table 5.
        QCOMPARE(filas(), QStringList{"1|501|3|5|0"});

        // The table now reads "FECHADA"; reopened, its waiver and its voucher come back.
        ListaMesas lista;
        // Column 10 of the table list reads the printed table as FECHADA.
        QCOMPARE(lista.modelo.index(lista.linha(5), 10).data().toString(), QStringLiteral("FECHADA"));
        auto g = abrirMesa();
        QVERIFY(filho<QCheckBox>(g.get(), "checkBox_taxaServico")->isChecked());
        // Reopened with the waiver kept: 90.00 − 6.00 = 84.00, no service.
        QCOMPARE(texto(g.get(), "label_total"), QStringLiteral("84.00"));
    }

    // Cashback is credited once per bill: printed, then closed, 10.00 in all.
    void cashbackCreditadoUmaVez()
    {
        // Total and item raised to 200.00.
        QVERIFY(BancoTeste::exec("insert into config (tag, valor) values (73, '1'), (74, '30'), (75, '5')"));
        QVERIFY(BancoTeste::exec("update pedido set total=200 where id_pedido=501"));
        QVERIFY(BancoTeste::exec("update pedido_detalhe set preco=200 where id_pedido=501"));
        // Three links of order 501 to a customer: two from hostB, for customers 1 and 2, and one
        // from hostA for customer 2.
        QVERIFY(BancoTeste::exec("insert into clienteCash (hostname, idPedido, idCliente) values ('hostB', 501, 1), "
                                 "('hostB', 501, 2), ('hostA', 501, 2)"));
        QVERIFY(
            BancoTeste::exec(QStringLiteral("insert into cashback (idCliente, idPedido, valor, dataCriacao, dataUso) "
                                            "values (1, 400, 5.00, %1, 0)")
                                 .arg(m_agora - 86400)));
        RespondeDialogos r;
        auto f = abrirMesa();
        QCOMPARE(texto(f.get(), "label_desconto"), QStringLiteral("5.00"));
        // Printing the bill credits cashback and uses customer 1's 5.00.
        botao(f.get(), "pushButton_imprimirrecibo")->click();
        QCOMPARE(linhas("select concat_ws('|', idCliente, valor, dataUso) from cashback order by idCashback"),
                 (QStringList{QStringLiteral("1|5.00|%1").arg(m_agora), "1|5.00|0", "2|5.00|0"}));
        // Only the hostA link survives, so both hostB links were consumed by the print.
        QCOMPARE(linhas("select hostname from clienteCash"), QStringList{"hostA"});
        QCOMPARE(pedido(501), QStringLiteral("1|0|200.00|5.00|0.00|0.00|0.00|0|"));

        r.setTratador(teclar({}));
        auto g = abrirMesa();
        QCOMPARE(texto(g.get(), "label_desconto"), QStringLiteral("5.00"));
        // 200.00 + 20.00 service − 5.00 = 215.00.
        QCOMPARE(texto(g.get(), "label_total"), QStringLiteral("215.00"));
        escolherModo(*g, "Dinheiro");
        fechar(*g);
        QVERIFY(g->getFechado());
        QCOMPARE(linhas("select cast(sum(valor) as char) from cashback where idPedido=501"), QStringList{"10.00"});
        // Closing after the print credits nothing more: still two credits, 10.00 in all.
        QCOMPARE(linhas("select count(*) from cashback where idPedido=501"), QStringList{"2"});
        QCOMPARE(pagamentos(), QStringList{QStringLiteral("501|215.00|0.00|1|0|2|%1").arg(m_agora)});
    }

    // A consigned sale settled with a down payment in cash and two instalments (schedule
    // A), or on credit (schedule B); each plan adds up to the sale, the remainder cent on
    // the last instalment.
    void consignado_data()
    {
        QTest::addColumn<QString>("modo");
        QTest::addColumn<QString>("pedido");
        QTest::addColumn<QStringList>("parcelas");
        QTest::addColumn<QStringList>("pagos");
        // Instalment dates are counted in months from this fixed instant.
        const QDateTime base = QDateTime::fromSecsSinceEpoch(1765368000);
        const qint64 agoraS = agora().toSecsSinceEpoch();
        // clang-format off
        QTest::newRow("dinheiro, esquema A")
            << "Dinheiro" << "256|1|100.00|0.00|0.00|0.00|0.00|2|maria"
            << QStringList{QStringLiteral("1|33.33|%1|1|1").arg(agoraS),
                           // clang-format on
                           QStringLiteral("2|33.33|%1|0|0").arg(base.addMonths(1).toSecsSinceEpoch()),
                           QStringLiteral("3|33.34|%1|0|0").arg(base.addMonths(2).toSecsSinceEpoch())}
            << QStringList{QStringLiteral("601|33.33|0.00|1|0|2|%1").arg(agoraS)};
        QTest::newRow("crediário, esquema B")
            << QString::fromUtf8("Crediário") << "256|1|100.00|0.00|0.00|0.00|0.00|2|maria"
            << QStringList{QStringLiteral("1|33.33|%1|1|1").arg(base.toSecsSinceEpoch()),
                           QStringLiteral("2|33.33|%1|0|0").arg(base.addMonths(1).toSecsSinceEpoch()),
                           QStringLiteral("3|33.34|%1|0|0").arg(base.addMonths(2).toSecsSinceEpoch())}
            << QStringList{QStringLiteral("601|33.33|0.00|1|0|2|%1").arg(agoraS)};
    }
    void consignado()
    {
        QFETCH(QString, modo);
        configuracoes().tipoEstabelecimento = 1;
        QVERIFY(BancoTeste::exec("insert into config (tag, valor) values (13, '6')"));
        QSqlQueryModel consignados;
        QueryUtility::Pedidos::LerPedidosPagamento(1, &consignados);
        QCOMPARE(consignados.rowCount(), 1);
        QStringList impressoras;
        // Each request for a printer is recorded by name and answered with no printer, so nothing
        // reaches a device.
        setFabricaImpressora([&impressoras](const QString &nome) {
            impressoras << nome;
            return std::unique_ptr<QPrinter>();
        });
        RespondeDialogos r;
        // qualquer tries both handlers: the keypad for the cash amount and the plan dialog with 3
        // instalments.
        r.setTratador(qualquer({teclar({}), plano(true, 3)}));
        FechamentoConta f(nullptr);
        f.IniciarFechamento(0, &consignados, TipoFechamento::Consignado, Dinheiro(), 0, QString(), false);
        QCOMPARE(texto(&f, "label_titulo"), QStringLiteral("Fechamento Venda:"));
        botao(&f, "radioButton_comEntrada")->click();
        filho<QSpinBox>(&f, "spinBox_parcelas")->setValue(3);
        escolherModo(f, modo);
        fechar(f);
        // Not marked closed, but the window closed itself.
        QVERIFY(!f.getFechado());
        QVERIFY(fechaSozinha(&f));
        QTEST(pedido(601), "pedido");
        QTEST(linhas("select concat_ws('|', numparcela, parcela, data, pago, modopagto) from parcelamento "
                     "where id_pedido=601 order by numparcela"),
              "parcelas");
        QTEST(pagamentos(), "pagos");
        // One print job for order 601.
        QCOMPARE(filas(), QStringList{"1|601|0|0|0"});
        // The booklet lists the two still owed.
        QList<QueryUtility::Parcelas::ParcelaPedido> p;
        QVERIFY(QueryUtility::Parcelas::LerParcelasPedido(601, &p));
        const QString carne = textoCarne(p, 601, configuracoes().nomeLoja);
        // Each booklet page ends with 75 dashes and a blank line.
        const QString traco = QString(75, '-') + "\n\n";
        const QDateTime base = QDateTime::fromSecsSinceEpoch(1765368000);
        QCOMPARE(carne,
                 QStringLiteral("Pizzaria Bella Massa\n\n"
                                "Cliente: Ana Souza\nPedido: 601   Valor: R$100.00    Parcela: 2/3\n\n"
                                "Vencimento: %1\n\nValor/Parcela: R$ 33.33\n\n")
                         .arg(base.addMonths(1).toString("dd/MM/yy"))
                     + traco
                     + QStringLiteral("Cliente: Ana Souza\nPedido: 601   Valor: R$100.00    Parcela: 3/3\n\n"
                                      "Vencimento: %1\n\nValor/Parcela: R$ 33.34\n\n")
                           .arg(base.addMonths(2).toString("dd/MM/yy"))
                     + traco);
        // The booklet goes to the printer the print dialog offers.
        setFabricaImpressora({});
        // One printer was requested, by an empty name.
        QCOMPARE(impressoras, QStringList{QString()});
    }

    // A single instalment with a down payment closes the order outright; nothing owed, no booklet.
    void consignadoAVista()
    {
        configuracoes().tipoEstabelecimento = 1;
        RespondeDialogos r;
        FechamentoConta f(nullptr);
        consignadoEmCheque(f);
        fechar(f);
        // Mode 4, cheque, with status 16: the order is settled.
        QCOMPARE(pedido(601), QStringLiteral("16|4|100.00|0.00|0.00|0.00|0.00|2|maria"));
        QCOMPARE(
            linhas("select concat_ws('|', numparcela, parcela, pago, modopagto) from parcelamento where id_pedido=601"),
            QStringList{"1|100.00|1|4"});
        QCOMPARE(pagamentos(), QStringList{QStringLiteral("601|100.00|0.00|4|0|2|%1").arg(m_agora)});
        // A single instalment asks for no dialog.
        QVERIFY(r.quantidade() == 0);
    }

    void umaParcela()
    {
        QSqlQueryModel carne;
        QVERIFY(QueryUtility::Parcelas::LerCarne(QStringLiteral("Bruno"), &carne, 0));
        RespondeDialogos r;
        FechamentoConta f(nullptr);
        // Row 0 of Bruno's booklet is instalment 71.
        f.IniciarFechamento(0, &carne, TipoFechamento::Parcela, Dinheiro(), 0, QString(), false);
        r.setTratador(teclar({}));
        escolherModo(f, "Dinheiro");
        fechar(f);
        // The first close is refused with a request for the late fee.
        QCOMPARE(r.textos().last(), QStringLiteral("Entre com o valor da multa por atraso"));
        r.setTratador(teclar({"2"}));
        // 2 typed at the discount button is taken as the fee; the instalment is then written at
        // 34.01.
        botao(&f, "pushButton_desconto")->click();
        fechar(f);
        QCOMPARE(r.textos().last(), QStringLiteral("Pagamento de parcela finalizado com sucesso!"));
        QVERIFY(fechaSozinha(&f));
        QCOMPARE(
            linhas(
                "select concat_ws('|', pago, parcela, data, modopagto, id_caixa) from parcelamento where id_parcela=71"),
            QStringList{QStringLiteral("1|34.01|%1|1|2").arg(m_agora)});
        QCOMPARE(pagamentos(), QStringList{QStringLiteral("701|34.01|0.00|1|0|2|%1").arg(m_agora)});
        // One receipt job for instalment 71 of order 701.
        QCOMPARE(filas(), QStringList{QStringLiteral("1|701|8|71|%1").arg(m_agora)});
    }

    void umaParcelaFalha()
    {
        // A failing insert into fila_impressao makes the whole instalment payment fail.
        QVERIFY(BancoTeste::exec("create trigger recusa before insert on fila_impressao for each row "
                                 "signal sqlstate '45000' set message_text='recusado'"));
        QSqlQueryModel carne;
        QVERIFY(QueryUtility::Parcelas::LerCarne(QStringLiteral("Bruno"), &carne, 0));
        RespondeDialogos r;
        r.setTratador(teclar({}));
        FechamentoConta f(nullptr);
        f.IniciarFechamento(1, &carne, TipoFechamento::Parcela, Dinheiro(), 0, QString(), false);
        escolherModo(f, "Dinheiro");
        fechar(f);
        QVERIFY(r.textos().contains(QString::fromUtf8("Erro na gravação de dados!")));
        QVERIFY(!r.textos().contains(QStringLiteral("Pagamento de parcela finalizado com sucesso!")));
        // Instalment 72 stays unpaid and no payment exists.
        QCOMPARE(linhas("select pago from parcelamento where id_parcela=72"), QStringList{"0"});
        QVERIFY(pagamentos().isEmpty());
    }

    // Several overdue instalments with a late fee: each paid with its own fee, one payment
    // for their sum.
    void variasParcelas()
    {
        // A fourth instalment, 74, for Bruno's order 701; rows 0 and 1 of the reloaded booklet are
        // 71 and 74.
        QVERIFY(
            BancoTeste::exec("insert into parcelamento (id_parcela, id_cliente, id_pedido, numparcela, parcela, data, "
                             "pago, modopagto) values (74, 2, 701, 4, 33.33, 1768878000, 0, 0)"));
        QSqlQueryModel carne;
        QVERIFY(QueryUtility::Parcelas::LerCarne(QStringLiteral("Bruno"), &carne, 0));
        RespondeDialogos r;
        FechamentoConta f(nullptr);
        f.PagarParcelas({carne.index(0, 0), carne.index(1, 0)}, &carne, TipoFechamento::VariasParcelas);
        r.setTratador(teclar({"2"}));
        botao(&f, "pushButton_desconto")->click();
        // Total with fees: 34.01 + 34.00 = 68.01.
        QCOMPARE(texto(&f, "label_total"), QStringLiteral("68.01"));
        r.setTratador(teclar({}));
        escolherModo(f, "Cheque");
        fechar(f);
        QCOMPARE(
            linhas(
                "select concat_ws('|', id_parcela, pago, parcela) from parcelamento where pago=1 order by id_parcela"),
            (QStringList{"71|1|34.01", "74|1|34.00"}));
        // One cheque payment of 68.01 for the two, and one receipt job for each instalment.
        QCOMPARE(pagamentos(), QStringList{QStringLiteral("701|68.01|0.00|4|0|2|%1").arg(m_agora)});
        QCOMPARE(
            filas(),
            (QStringList{QStringLiteral("1|701|8|71|%1").arg(m_agora), QStringLiteral("1|701|8|74|%1").arg(m_agora)}));
    }

    void contaAbertaSemSelecao()
    {
        QSqlQueryModel lista;
        QueryUtility::Fechamento::LerContasAberto(1, &lista);
        RespondeDialogos r;
        r.setTratador(teclar({}));
        FechamentoConta f(nullptr);
        // No row selected; the close must refuse before writing.
        f.PagarContasAberto({}, &lista);
        escolherModo(f, "Dinheiro");
        fechar(f);
        QCOMPARE(r.textos().last(), QStringLiteral("Nenhuma conta selecionada!"));
        QVERIFY(!f.getFechado());
        QVERIFY(pagamentos().isEmpty());
    }

    // New orders: the window only hands the payment back.
    void novosPedidosNaoGravam()
    {
        // Voucher 9 of 15.00 for customer 1, unused.
        QVERIFY(BancoTeste::exec("insert into voucher (idVoucher, idCliente, data, uso, valor, usuario) values "
                                 "(9, 1, '01/02/26 10:00', '', 15.00, 2)"));
        // Counts every table the window could write to, and the voucher's use, so one comparison
        // covers them all.
        const QString tudo = "select (select count(*) from pedido), (select count(*) from formapagto), "
                             "(select count(*) from parcelamento), (select count(*) from fila_impressao), "
                             "(select group_concat(uso) from voucher)";
        const QStringList antes = linhas(tudo);
        RespondeDialogos r;
        for (int tipo : {3, 4, 5}) {
            QSqlQueryModel vazio;
            FechamentoConta f(nullptr);
            // Kinds 3, 4 and 5, each 60.00 for customer 1.
            f.IniciarFechamento(0, &vazio, TipoFechamento(tipo), Dinheiro::reais(60.0), 1, QString(), false);
            if (tipo == 5)
                botao(&f, "radioButton_comEntrada")->click();
            if (tipo != 4)
                escolherModo(f, "Cheque");
            else
                configuracoes().consignacaoLigada = false;
            fechar(f);
            QCOMPARE(f.getFechado(), tipo != 4);
            if (tipo == 3) {
                QCOMPARE(f.getIdVoucher(), 9);
                // Kind 3 takes voucher 9: 60.00 − 15.00 = 45.00, handed back as paid by cheque,
                // mode 4.
                QCOMPARE(f.getValores(), QVariantList{45.0});
                QCOMPARE(f.getModoPagto(), 4);
            }
        }
        QCOMPARE(linhas(tudo), antes);
    }
};

// The table closing with the fiscal coupon, against the stand-in SAT library and the
// fiscal fixture (order 108: one drink of 10.00), on table 6.
class TstFechamentoContaSat : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

private slots:
    void init()
    {
        // The final schema with the fiscal fixture, table 6 opened as row 60, and order 108 moved
        // onto it. Service is zero, so the 10.00 drink is the whole bill.
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        QVERIFY(m_banco.carregarScript(BancoTeste::arquivoProjeto(QStringLiteral("tests/fiscal/cupons.sql"))));
        QVERIFY(BancoTeste::exec("insert into mesa (id_mesa, num_mesa, abertura_mesa, fechamento_mesa, num_pessoas) "
                                 "values (60, 6, 1770760800, 0, 1)"));
        QVERIFY(BancoTeste::exec("update pedido set id_mesa=60, status=1, pagamento=0 where id_pedido=108"));
        QVERIFY(BancoTeste::exec("update loja set taxa_servico=0"));
        estacao();
        // The station is named caixa1 for the fiscal calls.
        alterarSessao([&](Sessao &s) { s.estacao = QStringLiteral("caixa1"); });
        QVERIFY(SatFalso::ligarPadrao());
    }
    void cleanup()
    {
        // Resets the SAT test mode so the next slot starts from the default.
        modoSatDeTeste(0);
        Relogio::liberar();
        m_banco.destruir();
    }

    void cupomEmitidoComAMesa()
    {
        SatFalso sat;
        const QString chave = SatFalso::chave(5);
        // The fake device answers the sale with a document for key 5.
        sat.responder("EnviarDadosVenda", SatFalso::resposta(6000, SatFalso::documentoCfe(chave)));
        RespondeDialogos r;
        r.setTratador(teclar({}));
        auto f = abrirMesa(6);
        escolherModo(*f, "DINHEIRO");
        botao(f.get(), "pushButton_fecharconta")->click();
        QVERIFY(f->getFechado());
        QCOMPARE(sat.chamadas("EnviarDadosVenda").size(), 1);
        QCOMPARE(linhas("select concat_ws('|', nomearquivo, status) from sat_venda where pedido=108"),
                 QStringList{chave + "|1"});
        QCOMPARE(linhas("select status from pedido where id_pedido=108"), QStringList{"16"});
    }

    // The coupon refused (the device busy): the bill is closed all the same, without a
    // coupon, and the cashier told to issue it from the order view.
    void cupomRecusadoFechaSemCupom()
    {
        // Set before the click, reset right after it, so no failing check below can leave the
        // device marked busy.
        satEmUso = true;
        SatFalso sat;
        RespondeDialogos r;
        r.setTratador(teclar({}));
        auto f = abrirMesa(6);
        escolherModo(*f, "DINHEIRO");
        botao(f.get(), "pushButton_fecharconta")->click();
        satEmUso = false;
        QVERIFY(f->getFechado());
        QVERIFY(r.textos().contains("SAT Ocupado!"));
        QCOMPARE(r.textos().filter("foi gravado sem cupom fiscal").size(), 1);
        QVERIFY(r.emTransacao().isEmpty());
        QVERIFY(sat.chamadas("EnviarDadosVenda").isEmpty());
        QCOMPARE(linhas("select status from pedido where id_pedido=108"), QStringList{"16"});
        QCOMPARE(linhas("select count(*) from sat_venda where pedido=108"), QStringList{"0"});
        // The payment is still written, though no coupon was issued.
        QCOMPARE(linhas("select count(*) from formapagto where id_pedido=108"), QStringList{"1"});
    }

    // The commit fails: the device is never called, the bill stays open.
    void commitFalhoNaoEmiteCupom()
    {
        SatFalso sat;
        sat.responder("EnviarDadosVenda", SatFalso::resposta(6000, SatFalso::documentoCfe(SatFalso::chave(6))));
        RespondeDialogos r;
        r.setTratador(teclar({}));
        ListaMesas lista;
        // The commit fails, as when the connection drops at that moment.
        ServicoConta::TrocaConfirmacao semCommit([](Transacao &) { return false; });
        FechamentoConta f(nullptr);
        // Opens the window on table 6's row of the list, as the table screen would.
        f.IniciarFechamento(lista.linha(6), &lista.modelo, TipoFechamento::Mesa, Dinheiro(), 0, QString(), false);
        escolherModo(f, "DINHEIRO");
        botao(&f, "pushButton_fecharconta")->click();
        QVERIFY(!f.getFechado());
        QVERIFY(sat.chamadas("EnviarDadosVenda").isEmpty());
        // The device is neither sent the sale nor asked to cancel one.
        QVERIFY(sat.chamadas("CancelarUltimaVenda").isEmpty());
        // A commit without an answer may have gone through: the cashier is told so, and the
        // next press looks the bill's key up before writing.
        QVERIFY(r.textos().contains(textoGravacaoIncerta()));
        QCOMPARE(linhas("select status from pedido where id_pedido=108"), QStringList{"1"});
        // The order and the table stay open.
        QCOMPARE(linhas("select fechamento_mesa from mesa where id_mesa=60"), QStringList{"0"});
    }
};

// Both classes in one run, as one test.
namespace {
// Each test object lives in its own block, so it is destroyed before the next class runs. The
// result is the sum of both qExec results, 0 when all pass.
int executarAsDuas(int argc, char **argv)
{
    QApplication app(argc, argv);
    int falhas = 0;
    {
        TstFechamentoContaGrava t;
        falhas += QTest::qExec(&t, argc, argv);
    }
    {
        TstFechamentoContaSat t;
        falhas += QTest::qExec(&t, argc, argv);
    }
    return falhas;
}
// Registers executarAsDuas under this file's name with RegistroTeste.
const RegistroTeste::Registro registro(__FILE__, RegistroTeste::Aplicacao::Janelas, executarAsDuas);
} // namespace

#include "tst_fechamentocontagrava.moc"
