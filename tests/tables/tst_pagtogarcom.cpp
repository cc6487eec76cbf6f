/*
 * Tests the window that pays each waiter a share of the service charge earned since the cash
 * register opened. Each test builds a fresh database and writes orders and their payments through
 * servico. It then opens PagtoGarcom at ABERTURA and picks a waiter in comboBox_garcom. The amount
 * is typed on a keypad driven by teclar, while RespondeDialogos answers and records the
 * confirmations. The checks read back pagtoentregador, the print queue fila_impressao, the
 * window's labels and restante. OutraEstacao locks or writes as another station, recusarSempre
 * forces a write to fail, and the last test reaches the window through the Caixa window's button.
 */
#include "apoiomesas.h"
#include "cash/janelas/caixa.h"
#include "data/qu_config.h"
#include "support/dinheiroteste.h"
#include "support/outraestacao.h"
#include "support/respondedialogos.h"
#include "support/sessaoteste.h"
#include "support/tratadores.h"
#include "support/widgets.h"
#include "tables/janelas/instalar.h"
#include "tables/janelas/pagtogarcom.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

// The waiters' pay: their share of the service charge since the cash register opened,
// net of the card fee, paid once per waiter, with the receipt.
class TstPagtoGarcom : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;

    // The cash register opened at 18:00.
    static constexpr qint64 ABERTURA = 1715374800;

    // An order with its service charge and one payment after the opening.
    static void servico(int pedido, const QString &total, const QString &servico, int status, int modo,
                        const QString &valor, qint64 data = ABERTURA + 3600)
    {
        // insert ignore keeps the first order row when the same id comes again, so repeated calls
        // add payments to a single order; the mixed-payment cases are built this way.
        QVERIFY(BancoTeste::exec(QStringLiteral("insert ignore into pedido (id_pedido, status, total, servico) "
                                                "values (%1, %2, %3, %4)")
                                     .arg(pedido)
                                     .arg(status)
                                     .arg(total, servico)));
        // Without an explicit date the payment falls one hour after ABERTURA, inside the period
        // the window counts.
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into formapagto (id_pedido, valor, modopagto, data) "
                                                "values (%1, %2, %3, %4)")
                                     .arg(pedido)
                                     .arg(valor)
                                     .arg(modo)
                                     .arg(data)));
    }
    static QString texto(PagtoGarcom &w, const char *nome) { return filho<QLabel>(&w, nome)->text(); }
    static void escolher(PagtoGarcom &w, const QString &garcom)
    {
        auto *c = filho<QComboBox>(&w, "comboBox_garcom");
        c->setCurrentIndex(c->findText(garcom));
        // setCurrentIndex alone does not emit activated, which QComboBox sends only on a user's
        // choice; emitting it runs the window's handler as a real pick would.
        emit c->activated(c->currentIndex());
    }
    static QString pagamentos()
    {
        // Each payment as waiter|cash register|cashier|value, in the order they were inserted.
        return linhasSql("select concat_ws('|', id_entregador, id_caixa, user_caixa, valor) from pagtoentregador "
                         "order by id_pagtoentregador");
    }

private slots:
    // The cash window opens the waiters' payments through the hook tables installs.
    void initTestCase() { instalarMesas(); }
    void init()
    {
        ApoioMesas::estacao();
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        // Lucas is an active waiter and Velho an inactive one; garconsAtivos expects only the
        // active ones to be listed.
        QVERIFY(BancoTeste::exec("insert into usuario (id_usuario, username, nome, password, tipo, ativo) values "
                                 "(7, 'lucas', 'Lucas Garçom', '', 64, 1), (8, 'velho', 'Velho Garçom', '', 64, 0)"));
        // The 5% card fee that the parteDoServico rows deduct (factor 0.95) and that
        // label_taxacartao shows.
        QVERIFY(QueryUtility::Config::GravarConfig(TagConfig::TaxaAdmCartao, "5"));
        // Printer 1 is registered for host hostA; umPagamentoPorGarcom expects the receipt to be
        // queued for printer 1.
        QVERIFY(BancoTeste::exec("insert into impressoras (id_impressora, nome_sistema, printer_name, hostname, path) "
                                 "values (1, 'PRN1', 'Caixa', 'hostA', 'usbprn1')"));
        QVERIFY(BancoTeste::exec("insert into lugar_prt (cod_botao, hostname, id_impressora) values (9, 'hostA', 1)"));
    }
    void cleanup()
    {
        Relogio::liberar();
        m_banco.destruir();
    }

    void parteDoServico_data()
    {
        QTest::addColumn<QStringList>("pagamentos"); // total;service;status;code;value[;date]
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("rotulo");
        // All 110 paid by card: the share of 10 less 5% gives 9.50.
        QTest::newRow("cartão") << QStringList{"100;10;16;2;110"} << 9.5 << "9.50";
        QTest::newRow("dinheiro") << QStringList{"100;10;16;1;110"} << 10.0 << "10.00";
        // Worked example: 60 in cash carries 60*10/110 ≈ 5.4545 of service, and 50 by card carries
        // 50*10/110*0.95 ≈ 4.3182; together ≈ 9.7727, shown as 9.77.
        QTest::newRow("dinheiro e cartão")
            << QStringList{"100;10;16;1;60", "100;10;16;2;50"} << 60 * 10 / 110.0 + 50 * 10 / 110.0 * 0.95 << "9.77";
        // The fee comes off every payment that is not cash, a cheque or an online payment too.
        QTest::newRow("cheque e online") << QStringList{"100;10;16;4;55", "100;10;16;32;55"} << 9.5 << "9.50";
        // 55 in cash carries 5.00 and 55 online 4.75 after the fee, 9.75 in all.
        QTest::newRow("dinheiro e online") << QStringList{"100;10;16;1;55", "100;10;16;32;55"} << 9.75 << "9.75";
        QTest::newRow("mil e duzentos") << QStringList{"1250;125;16;1;1375"} << 125.0 << "125.00";
        // The cancelled rows, the payment before the opening and the order with no service add
        // nothing, so every label shows 0.00.
        QTest::newRow("cancelado") << QStringList{"100;10;32;1;110"} << 0.0 << "0.00";
        QTest::newRow("cancelado pelo iFood") << QStringList{"100;10;32384;2;110"} << 0.0 << "0.00";
        QTest::newRow("antes da abertura")
            << QStringList{QStringLiteral("100;10;16;1;110;%1").arg(ABERTURA - 60)} << 0.0 << "0.00";
        QTest::newRow("sem serviço") << QStringList{"100;0;16;1;100"} << 0.0 << "0.00";
    }
    void parteDoServico()
    {
        QFETCH(QStringList, pagamentos);
        QFETCH(double, total);
        QFETCH(QString, rotulo);
        for (const QString &p : pagamentos) {
            const QStringList c = p.split(';');
            // The optional sixth field is the payment time, which lets the "antes da abertura" row
            // fall before ABERTURA.
            servico(500, c.at(0), c.at(1), c.at(2).toInt(), c.at(3).toInt(), c.at(4),
                    c.size() > 5 ? c.at(5).toLongLong() : ABERTURA + 3600);
        }
        PagtoGarcom w;
        // Opening the window at ABERTURA fills the labels checked below; with nothing paid yet,
        // the amount left equals the net total.
        w.setAbertura(nullptr, ABERTURA);
        QCOMPARE(texto(w, "label_taxacartao"), QString::fromUtf8("Taxa adm. de Cartão:5%"));
        QCOMPARE(texto(w, "label_abertura"), QStringLiteral("Abertura de caixa: 10/05/24 18:00"));
        QCOMPARE(texto(w, "label_totalPagto"), QString::fromUtf8("Total Taxa (líquido): R$%1").arg(rotulo));
        QCOMPARE(texto(w, "label_restante"), QStringLiteral("Restante a pagar: R$ %1").arg(rotulo));
        // The value totalServico reads from column 5 of tableView_pagto's model must equal the
        // unrounded expected share.
        QCOMPARE(PagtoGarcom::totalServico(filho<QTableView>(&w, "tableView_pagto")->model(), 5),
                 Dinheiro::reais(total));
    }

    void garconsAtivos()
    {
        PagtoGarcom w;
        auto *c = filho<QComboBox>(&w, "comboBox_garcom");
        // The placeholder plus two active waiters; the inactive Velho is left out.
        QCOMPARE(c->count(), 3);
        QCOMPARE(c->itemText(0), QString::fromUtf8("Escolha o garçom"));
        QVERIFY(c->findText(QString::fromUtf8("Pedro Garçom")) > 0);
        QCOMPARE(c->findText(QString::fromUtf8("Velho Garçom")), -1);
    }

    void umPagamentoPorGarcom()
    {
        servico(500, "100", "10", 16, 1, "110");
        RespondeDialogos respostas;
        // The keypad clears and types 4, and the confirmation is answered Sim.
        respostas.setTratador(teclar({"AC", "4"}));
        respostas.responder("Sim");
        PagtoGarcom w;
        w.setAbertura(nullptr, ABERTURA);
        escolher(w, QString::fromUtf8("Pedro Garçom"));
        QCOMPARE(respostas.mensagens(), QStringList{"Confirma pagamento de R$4.00"});
        // Pedro's payment is written as waiter 4, register 2, cashier maria, 4.00.
        QCOMPARE(pagamentos(), QStringLiteral("4|2|maria|4.00"));
        // The receipt goes to this station's receipt printer, numbered by the payment.
        QCOMPARE(linhasSql("select concat_ws('|', f.id_prt, f.tipo, f.pedido=p.id_pagtoentregador, f.comanda) "
                           "from fila_impressao f, pagtoentregador p"),
                 QStringLiteral("1|6|1|%1").arg(ApoioMesas::agora().toSecsSinceEpoch()));
        // The share of 10.00 minus 4.00 paid leaves 6.00.
        QCOMPARE(w.restante(), Dinheiro::centavos(600));
        QCOMPARE(texto(w, "label_restante"), QStringLiteral("Restante a pagar: R$ 6.00"));
        QCOMPARE(filho<QTableView>(&w, "tableView_garcom")->model()->rowCount(), 1);

        respostas.limpar();
        // Picking the same waiter again only reports that he was paid; nothing more is written.
        escolher(w, QString::fromUtf8("Pedro Garçom"));
        QCOMPARE(respostas.mensagens(), QStringList{QStringLiteral("Pagamento já foi efetuado!!!")});

        // The keypad shows what is left; confirming it pays all of it.
        respostas.limpar();
        // An empty key list confirms the keypad's preset, the whole 6.00 left, so restante drops
        // to 0.
        respostas.setTratador(teclar({}));
        respostas.responder("Sim");
        escolher(w, QString::fromUtf8("Lucas Garçom"));
        QCOMPARE(respostas.mensagens(), QStringList{"Confirma pagamento de R$6.00"});
        QCOMPARE(w.restante(), Dinheiro::centavos(0));
        QCOMPARE(pagamentos(), QStringLiteral("4|2|maria|4.00\n7|2|maria|6.00"));
    }

    // A share with a fraction of a cent: once the cents are paid nothing is left, and no
    // payment of R$0.00 is ever written.
    void fracaoDeCentavo()
    {
        // The same mixed payments as "dinheiro e cartão": a net share of ≈ 9.7727.
        servico(500, "100", "10", 16, 1, "60");
        servico(500, "100", "10", 16, 2, "50");
        QVERIFY(BancoTeste::exec("insert into usuario (id_usuario, username, nome, password, tipo, ativo) values "
                                 "(9, 'bia', 'Bia Garçom', '', 64, 1)"));
        RespondeDialogos respostas;
        respostas.setTratador(teclar({}));
        respostas.responder("Sim");
        PagtoGarcom w;
        w.setAbertura(nullptr, ABERTURA);
        escolher(w, QString::fromUtf8("Pedro Garçom"));
        // The keypad's preset of 9.77 is paid to Pedro, leaving only a fraction of a cent.
        QCOMPARE(pagamentos(), QStringLiteral("4|2|maria|9.77"));
        respostas.limpar();
        escolher(w, QString::fromUtf8("Lucas Garçom"));
        // That fraction does not count as anything left: Lucas is told the day's charge is paid,
        // and no row is written.
        QCOMPARE(respostas.mensagens(), QStringList{QString::fromUtf8("A taxa de serviço do dia já foi paga!!!")});
        QCOMPARE(contarSql("select count(*) from pagtoentregador"), 1);
        // A zero payment to Bia (id 9) returns 0 and adds no row.
        QCOMPARE(w.GravarPagamento(9, Dinheiro(), 2, "maria"), 0);
        QCOMPARE(contarSql("select count(*) from pagtoentregador"), 1);
    }

    void valoresRecusados_data()
    {
        QTest::addColumn<QStringList>("teclas");
        QTest::addColumn<QString>("resposta");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("zero") << QStringList{"AC", "0"} << "" << QString::fromUtf8("Valor não pode ser 0!!!");
        // The keys type 10.01, one cent over the 10.00 left.
        QTest::newRow("acima do restante") << QStringList{"AC", "1", "0", "Dot", "0", "1"} << ""
                                           << "Valor superior ao restante do dia!!!";
        // Answering Não leaves only the confirmation text and writes nothing.
        QTest::newRow("não confirmado") << QStringList{"AC", "5"} << QString::fromUtf8("Não")
                                        << "Confirma pagamento de R$5.00";
    }
    void valoresRecusados()
    {
        QFETCH(QStringList, teclas);
        QFETCH(QString, resposta);
        QFETCH(QString, mensagem);
        servico(500, "100", "10", 16, 1, "110");
        RespondeDialogos respostas;
        respostas.setTratador(teclar(teclas));
        if (!resposta.isEmpty())
            respostas.responder(resposta);
        PagtoGarcom w;
        w.setAbertura(nullptr, ABERTURA);
        escolher(w, QString::fromUtf8("Pedro Garçom"));
        QCOMPARE(respostas.mensagens(), QStringList{mensagem});
        // None of the refusals writes a payment or queues a receipt.
        QCOMPARE(contarSql("select count(*) from pagtoentregador"), 0);
        QCOMPARE(contarSql("select count(*) from fila_impressao"), 0);
    }

    // Another station pays the same waiter after this one read its list: still once.
    void duasEstacoesPagamUmaVez_data()
    {
        QTest::addColumn<bool>("aoMesmoTempo");
        QTest::newRow("antes") << false;
        QTest::newRow("ao mesmo tempo") << true;
    }
    void duasEstacoesPagamUmaVez()
    {
        QFETCH(bool, aoMesmoTempo);
        servico(500, "100", "10", 16, 1, "110");
        RespondeDialogos respostas;
        respostas.setTratador(teclar({"AC", "3"}));
        respostas.responder("Sim");
        PagtoGarcom w;
        w.setAbertura(nullptr, ABERTURA);
        // The other station locks waiter 4's usuario row with for update and pays him 5.00; when
        // held, that transaction is still open while this window pays.
        const QStringList outra{QStringLiteral("select id_usuario from usuario where id_usuario=4 for update"),
                                QStringLiteral("insert into pagtoentregador (id_entregador, id_caixa, horario, valor, "
                                               "user_caixa) values (4, 1, %1, 5.00, 'admin')")
                                    .arg(ABERTURA + 7000)};
        OutraEstacao estacao(m_banco.config());
        if (aoMesmoTempo)
            QVERIFY(estacao.segurar(outra, 300));
        else
            for (const QString &s : outra)
                QVERIFY(BancoTeste::exec(s));
        escolher(w, QString::fromUtf8("Pedro Garçom"));
        QVERIFY(estacao.terminar() || !aoMesmoTempo);
        // In both cases the window reports the earlier payment and writes neither a second payment
        // nor a receipt; restante is 10.00 minus the other station's 5.00.
        QCOMPARE(respostas.mensagens().last(), QStringLiteral("Pagamento já foi efetuado!!!"));
        QCOMPARE(pagamentos(), QStringLiteral("4|1|admin|5.00"));
        QCOMPARE(contarSql("select count(*) from fila_impressao"), 0);
        QCOMPARE(w.restante(), Dinheiro::centavos(500));
    }

    // Another waiter paid at another station after this window read what is left: what is
    // left is read again under the waiters' lock, and more than that is not paid.
    void restanteMudouEmOutraEstacao()
    {
        servico(500, "100", "10", 16, 1, "110");
        RespondeDialogos respostas;
        respostas.setTratador(teclar({"AC", "5"}));
        respostas.responder("Sim");
        PagtoGarcom w;
        w.setAbertura(nullptr, ABERTURA);
        // The window reads 10.00 left before waiter 7 is paid 8.00 outside it.
        QCOMPARE(w.restante(), Dinheiro::centavos(1000));
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into pagtoentregador (id_entregador, id_caixa, horario, valor, "
                                                "user_caixa) values (7, 1, %1, 8.00, 'admin')")
                                     .arg(ABERTURA + 7000)));
        // Pedro's typed 5.00 is over the 2.00 now left, so the payment is refused with the amount
        // read again from the database.
        escolher(w, QString::fromUtf8("Pedro Garçom"));
        QCOMPARE(
            respostas.mensagens().last(),
            QString::fromUtf8("Valor superior ao restante do dia!!!\nO restante mudou em outra estação: R$ 2.00."));
        // Along with the refusal, RespondeDialogos must have recorded nothing under emTransacao.
        QVERIFY(respostas.emTransacao().isEmpty());
        QCOMPARE(pagamentos(), QStringLiteral("7|1|admin|8.00"));
        QCOMPARE(contarSql("select count(*) from fila_impressao"), 0);
        // The window updates restante to the re-read 2.00.
        QCOMPARE(w.restante(), Dinheiro::centavos(200));
    }

    // Paid before this opening: a new opening pays again.
    void pagoAntesDaAberturaPagaDeNovo()
    {
        servico(500, "100", "10", 16, 1, "110");
        // A payment to Pedro 100 seconds before ABERTURA does not count against this opening:
        // restante stays 10.00 and Pedro is paid again, leaving two rows.
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into pagtoentregador (id_entregador, id_caixa, horario, valor, "
                                                "user_caixa) values (4, 2, %1, 9.00, 'maria')")
                                     .arg(ABERTURA - 100)));
        RespondeDialogos respostas;
        respostas.setTratador(teclar({}));
        respostas.responder("Sim");
        PagtoGarcom w;
        w.setAbertura(nullptr, ABERTURA);
        QCOMPARE(w.restante(), Dinheiro::centavos(1000));
        escolher(w, QString::fromUtf8("Pedro Garçom"));
        QCOMPARE(contarSql("select count(*) from pagtoentregador"), 2);
    }

    void reciboQueFalhaNaoPaga()
    {
        servico(500, "100", "10", 16, 1, "110");
        // Every insert into fila_impressao is refused, so the receipt cannot be queued; the
        // payment is not kept either, and the data error message is shown.
        QVERIFY(recusarSempre("fila_impressao", "insert"));
        RespondeDialogos respostas;
        respostas.setTratador(teclar({}));
        respostas.responder("Sim");
        PagtoGarcom w;
        w.setAbertura(nullptr, ABERTURA);
        escolher(w, QString::fromUtf8("Pedro Garçom"));
        QCOMPARE(respostas.mensagens().last(), QString::fromUtf8("Erro na gravação de dados!"));
        QCOMPARE(contarSql("select count(*) from pagtoentregador"), 0);
    }

    // The cash register's button opens the window on its shift.
    void caixaAbreAJanela()
    {
        // A fechamentocaixa row whose hor_abertura is ABERTURA, which Caixa's inicioTurno reads
        // back.
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into fechamentocaixa (id_usuario, horario, hor_abertura, "
                                                "id_gerente, user_gerente) values (2, %1, %1, 0, '')")
                                     .arg(ABERTURA)));
        alterarSessao([&](Sessao &s) { s.nome = QStringLiteral("Maria Caixa"); });
        servico(500, "100", "10", 16, 1, "110");
        RespondeDialogos respostas;
        QStringList vistas;
        // For any PagtoGarcom shown, the handler records its title, opening label and amount left,
        // then returns false.
        respostas.setTratador([&](QWidget *w) {
            if (auto *p = qobject_cast<PagtoGarcom *>(w))
                vistas << p->windowTitle() << filho<QLabel>(p, "label_abertura")->text() << p->restante().texto();
            return false;
        });
        Caixa c(nullptr);
        QCOMPARE(c.inicioTurno(), ABERTURA);
        // The cash window's button opens PagtoGarcom at the shift's opening, so its label matches
        // ABERTURA and restante is the full 10.00.
        filho<QPushButton>(&c, "pushButton_pagtogarcom")->click();
        QCOMPARE(vistas,
                 (QStringList{QString::fromUtf8("Pagamento de Garçom"), "Abertura de caixa: 10/05/24 18:00", "10.00"}));
    }
};

QTEST_MAIN(TstPagtoGarcom)
#include "tst_pagtogarcom.moc"
