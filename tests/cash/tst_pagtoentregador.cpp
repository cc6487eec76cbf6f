/*
 * Drives the rider-payment window against a test database built fresh for each test. Each test
 * inserts orders, payments, transfers or printers with plain SQL, opens a PagtoEntregador, loads
 * the shift with LerValorEntrega and picks a rider by calling the table's click slot through the
 * meta-object system. It then reads the labels, the pay button and the tables by object name.
 * RespondeDialogos answers or records the message boxes, and the clock held by Relogio fixes every
 * stored time. The tests cover who counts, the sums, what blocks a payment, receipts, printer
 * choice, manual transfers, and one payment per rider per shift.
 */
#include "support/bancoteste.h"
#include "support/outraestacao.h"
#include "support/respondedialogos.h"
#include "cash/janelas/pagtoentregador.h"
#include "cash/janelas/transferenciarecursos.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "ifood/cliente.h"
#include "core/relogio.h"
#include "core/sessao.h"
#include "support/impressorasteste.h"
#include "support/sessaoteste.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

// Paying the riders of a shift on a real database: whose deliveries count, what is due,
// what blocks the pay, and a rider paid once however many stations try.
class TstPagtoEntregador : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    // Start of the shift passed to LerValorEntrega; init fixes the clock two hours later, at
    // INICIO + 7200, so payments are stamped with that value.
    static constexpr qint64 INICIO = 1767394800; // the shift began 2026-01-02 20:00

    // Looks up a QLabel by object name; every test relies on these names matching the window's
    // form.
    static QString texto(QWidget &w, const char *nome) { return w.findChild<QLabel *>(nome)->text(); }
    // The pay button; its enabled state is how the tests read whether the selected rider may be
    // paid.
    static QPushButton *pagar(QWidget &w) { return w.findChild<QPushButton *>("pushButton_pagamento"); }
    static void escolher(PagtoEntregador &p, const QString &nome)
    {
        // The rider list's model. Column 1 holds the display name that escolher compares, and
        // column 2 holds the fee total.
        auto *m = p.findChild<QTableView *>("tableView_entregador")->model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 1).data().toString() == nome) {
                // Calls the private click slot by name, so the slot must stay a slot or invokable
                // with this exact name and a QModelIndex argument.
                QMetaObject::invokeMethod(&p, "on_tableView_entregador_clicked", Q_ARG(QModelIndex, m->index(r, 1)));
                return;
            }
        // QFAIL inside this helper records the failure and returns only from the helper, so the
        // calling test goes on with no rider chosen.
        QFAIL(qPrintable("sem entregador " + nome));
    }
    // Inserts an order for cashier 2; taxa goes into the entrega column as the delivery fee.
    // Callers use status 16 for delivered, 8 for out and 32 for cancelled. The default time is one
    // minute into the shift.
    static void pedido(int id, int entregador, const QString &usuario, const QString &entrada, double taxa, int status,
                       qint64 horario = INICIO + 60)
    {
        QVERIFY(BancoTeste::exec(
            QStringLiteral("insert into pedido (id_pedido, status, id_caixa, horario, id_entrega, "
                           "user_entrega, entrega, user_entrada) values (%1, %2, 2, %3, %4, '%5', %6, '%7')")
                .arg(id)
                .arg(status)
                .arg(horario)
                .arg(entregador)
                .arg(usuario)
                .arg(taxa)
                .arg(entrada)));
    }
    // Counts the rider's payments from any shift, so rows inserted by a test before the click are
    // counted as well.
    static int pagamentos(int entregador)
    {
        return BancoTeste::valor(
                   QStringLiteral("select count(*) from pagtoentregador where id_entregador=%1").arg(entregador))
            .toInt();
    }

private slots:
    // Each test starts on a new database with two riders (ids 10 and 11, tipo 16), a cashier
    // session and a clock set two hours into the shift.
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        // Two riders whose user names overlap: "ana" is inside "mariana".
        QVERIFY(BancoTeste::exec("insert into usuario (id_usuario, username, nome, tipo, ativo) values "
                                 "(10, 'ana', 'Ana Moto', 16, 1), (11, 'mariana', 'Mariana Bike', 16, 1)"));
        // With the clock frozen, the time stored for a payment is exactly INICIO + 7200, which the
        // later comparisons expect.
        Relogio::fixar(QDateTime::fromSecsSinceEpoch(INICIO + 7200));
        alterarSessao([&](Sessao &s) {
            s.idUsuario = 2;
            s.tipo = 4;
            s.usuario = "maria";
        });
        // The station name must match the hostname used in the printer rows of the receipt tests.
        alterarSessao([&](Sessao &s) { s.estacao = "estacao1"; });
        // A 12% fee is taken off orders whose user_entrada is "IFOOD", and label_ifood shows it.
        Ifood::cliente().taxa = 12;
        configuracoes().printModo = 0;
    }
    void cleanup()
    {
        Relogio::liberar();
        m_banco.destruir();
    }

    // Config tag 59 holds the store's share. Missing, empty, zero or non-numeric values all fall
    // back to 100, and only a positive number such as 70 is used.
    void repasseDaLoja_data()
    {
        QTest::addColumn<QString>("tag"); // "-" for no row
        QTest::addColumn<int>("repasse");
        QTest::newRow("sem tag") << "-" << 100;
        QTest::newRow("vazia") << "" << 100;
        QTest::newRow("zero") << "0" << 100;
        QTest::newRow("texto") << "abc" << 100;
        QTest::newRow("setenta") << "70" << 70;
    }
    void repasseDaLoja()
    {
        QFETCH(QString, tag);
        QFETCH(int, repasse);
        // The "-" row leaves the config table without tag 59, so the missing case differs from the
        // empty string.
        if (tag != "-")
            QVERIFY(BancoTeste::exec(QStringLiteral("insert into config (tag, valor) values (59, '%1')").arg(tag)));
        PagtoEntregador p;
        QCOMPARE(p.repasse(), repasse);
        QCOMPARE(texto(p, "label_repasse"), QStringLiteral("Repasse Loja: %1%").arg(repasse));
        QCOMPARE(texto(p, "label_ifood"), QStringLiteral("Taxa iFood: 12%"));
    }

    // Only the rider's own orders that are neither out nor cancelled, iFood's fee taken off.
    void entregasDoEntregador()
    {
        // A daily rate of 40 is added to Ana's due amount, giving 58.80 below.
        QVERIFY(BancoTeste::exec("insert into diariaentregador (id_usuario, diaria) values (10, 40)"));
        pedido(1, 10, "ana", "IFOOD", 10, 16);
        pedido(2, 10, "ana", "maria", 10, 16);
        pedido(3, 10, "ana", "maria", 5, 8);  // still out for delivery
        pedido(4, 10, "ana", "maria", 6, 32); // cancelled
        pedido(5, 11, "mariana", "maria", 7, 16);
        // Order 6 is earlier than the shift and covered by the payment at INICIO - 5, so it adds
        // nothing.
        pedido(6, 10, "ana", "maria", 9, 16, INICIO - 10); // before the shift, paid then
        QVERIFY(BancoTeste::exec(
            QStringLiteral("insert into pagtoentregador (id_entregador, id_caixa, user_caixa, horario, "
                           "valor) values (10, 2, 'maria', %1, 9)")
                .arg(INICIO - 5)));
        PagtoEntregador p;
        p.LerValorEntrega(nullptr, INICIO);
        auto *lista = p.findChild<QTableView *>("tableView_entregador")->model();
        // Two rows, one per rider who delivered in the shift.
        QCOMPARE(lista->rowCount(), 2);
        // Column 2 sums the fees of every in-shift order of Ana's, whatever its status: 10 + 10 +
        // 5 + 6 = 31. Order 6 is outside the shift and is left out.
        QCOMPARE(lista->index(0, 2).data().toString(), QStringLiteral("31.00")); // "Entregas" counts them all

        RespondeDialogos r;
        escolher(p, "Ana Moto");
        // Choosing a rider who has nothing pending must open no message box.
        QCOMPARE(r.quantidade(), 0);
        QCOMPARE(texto(p, "label_usuario"), QStringLiteral("Ana Moto"));
        QCOMPARE(texto(p, "label_numentregas"), QStringLiteral("Entregas: 2"));
        // Only orders 1 and 2 count: 10 less the 12% fee (8.80) plus 10 makes 18.80. With a share
        // of 100, the net equals the gross.
        QCOMPARE(texto(p, "label_totalbruto"), QStringLiteral("Total bruto:R$18.80"));
        QCOMPARE(texto(p, "label_totalliquido"), QString::fromUtf8("Total líquido:R$18.80"));
        // Net 18.80 plus the daily rate of 40.
        QCOMPARE(texto(p, "label_valor"), QStringLiteral("R$58.80"));
        QVERIFY(pagar(p)->isEnabled());

        escolher(p, "Mariana Bike");
        QCOMPARE(texto(p, "label_numentregas"), QStringLiteral("Entregas: 1"));
        // Mariana has one fee of 7 and no daily rate.
        QCOMPARE(texto(p, "label_valor"), QStringLiteral("R$7.00"));
    }

    // Fees an earlier shift left unpaid stay payable: the rider's deliveries since the last
    // payment (31 days back at most) count with the shift's, and one payment settles them.
    void taxasDeTurnosAnteriores_data()
    {
        // Time of order 2, a fee of 8 from before the shift.
        QTest::addColumn<qint64>("entregaAntiga"); // an 8.00 delivery before the shift
        QTest::addColumn<qint64>("pagamento");     // the rider's last payment, 0 for none
        QTest::addColumn<QString>("entregas");
        QTest::addColumn<QString>("valor");
        // clang-format off
        QTest::newRow("nunca pago") << INICIO - 3600 << qint64(0)
                                    << "Entregas: 2 (desde 02/01/26 19:00)" << "R$18.00";
        // The payment at INICIO - 1800 came after the old delivery, so only the shift's fee of 10
        // is due and no "desde" note appears.
        QTest::newRow("pago depois da entrega") << INICIO - 3600 << INICIO - 1800 << "Entregas: 1" << "R$10.00";
        // The old delivery came after the last payment, so it is owed again. The note gives the
        // time of the oldest counted delivery.
        QTest::newRow("entrega depois do pagamento") << INICIO - 600 << INICIO - 1800
                                                     << "Entregas: 2 (desde 02/01/26 19:50)" << "R$18.00";
        // A delivery 32 days back is beyond the 31-day limit and is not counted, even though the
        // rider was never paid.
        QTest::newRow("há mais de 31 dias") << INICIO - 32 * 86400 << qint64(0)
                                            << "Entregas: 1" << "R$10.00";
        // clang-format on
    }
    void taxasDeTurnosAnteriores()
    {
        QFETCH(qint64, entregaAntiga);
        QFETCH(qint64, pagamento);
        pedido(1, 10, "ana", "maria", 10, 16);
        pedido(2, 10, "ana", "maria", 8, 16, entregaAntiga);
        // A payment of 3 for rider 10 before the shift, when the row asks for one.
        if (pagamento)
            QVERIFY(BancoTeste::exec(QStringLiteral("insert into pagtoentregador (id_entregador, id_caixa, user_caixa, "
                                                    "horario, valor) values (10, 2, 'maria', %1, 3)")
                                         .arg(pagamento)));
        PagtoEntregador p;
        p.LerValorEntrega(nullptr, INICIO);
        RespondeDialogos r;
        escolher(p, "Ana Moto");
        QTEST(texto(p, "label_numentregas"), "entregas");
        QTEST(texto(p, "label_valor"), "valor");
        QVERIFY(pagar(p)->isEnabled());
        // Queues "Sim" for the confirmation that the click opens.
        r.responder("Sim");
        pagar(p)->click();
        QFETCH(QString, valor);
        // Only the payment made in this shift has horario >= INICIO, and it must carry the whole
        // due sum, old fees included.
        QCOMPARE(BancoTeste::valor(QStringLiteral("select concat('R$', cast(valor as char)) from pagtoentregador "
                                                  "where horario >= %1")
                                       .arg(INICIO))
                     .toString(),
                 valor);

        // Paid: the next shift owes the rider nothing of these.
        Relogio::avancar(60);
        // A later shift, starting after the payment, must list no rider: the payment settled the
        // old deliveries too.
        PagtoEntregador proxima;
        proxima.LerValorEntrega(nullptr, INICIO + 7300);
        QCOMPARE(proxima.findChild<QTableView *>("tableView_entregador")->model()->rowCount(), 0);
    }

    void pendenciasBloqueiam()
    {
        pedido(1, 10, "ana", "maria", 10, 16);
        pedido(2, 11, "mariana", "maria", 10, 16);
        // An open transfer to rider 10 (value 2.50, total 30) is a pending item that blocks Ana's
        // pay but not Mariana's.
        QVERIFY(
            BancoTeste::exec(QStringLiteral("insert into transferencia (id_caixa, id_entrega, id_pedido, valor, total, "
                                            "horario) values (3, 10, 9, 2.50, 30, %1)")
                                 .arg(INICIO + 100)));
        PagtoEntregador p;
        p.LerValorEntrega(nullptr, INICIO);
        RespondeDialogos r;
        escolher(p, "Mariana Bike");
        QVERIFY(pagar(p)->isEnabled());
        escolher(p, "Ana Moto");
        // The warning appears as soon as Ana is chosen, before any click.
        QCOMPARE(r.titulos(), QStringList{"Pagamento de entregador"});
        QCOMPARE(r.textos(), QStringList{QString::fromUtf8("Pendências em aberto!")});
        QVERIFY(!pagar(p)->isEnabled());
        // The due amount goes negative: 10.00 less 30 and less 2.50 gives -22.50.
        QCOMPARE(texto(p, "label_valor"), QStringLiteral("R$-22.50"));
    }

    void pagaUmaVezPorTurno()
    {
        // Daily rate of 40 plus the fee of 10 gives the 50.00 paid below.
        QVERIFY(BancoTeste::exec("insert into diariaentregador (id_usuario, diaria) values (10, 40)"));
        pedido(1, 10, "ana", "maria", 10, 16);
        // Paid in an earlier shift: no hindrance now.
        QVERIFY(BancoTeste::exec(
            QStringLiteral("insert into pagtoentregador (id_entregador, id_caixa, user_caixa, horario, "
                           "valor) values (10, 2, 'maria', %1, 5)")
                .arg(INICIO - 100)));
        PagtoEntregador p;
        p.LerValorEntrega(nullptr, INICIO);
        RespondeDialogos r;
        escolher(p, "Ana Moto");
        r.responder("Sim");
        pagar(p)->click();
        // The only dialog is the confirmation: an earlier shift's payment raises no warning.
        QCOMPARE(r.titulos(), QStringList{"Pagamento de Entregador?"});
        // Cashier id, user and the frozen clock time are stored with the payment.
        QCOMPARE(BancoTeste::valor(QStringLiteral("select concat_ws('|', id_caixa, user_caixa, horario, valor) from "
                                                  "pagtoentregador where horario >= %1")
                                       .arg(INICIO))
                     .toString(),
                 QStringLiteral("2|maria|%1|50.00").arg(INICIO + 7200));
        QVERIFY(!pagar(p)->isEnabled());
        // The list of payments shows only this shift's, one row, not the earlier one.
        QCOMPARE(p.findChild<QTableView *>("tableView_pagamento")->model()->rowCount(), 1);

        // Opened again in the same shift: the rider is listed as paid.
        PagtoEntregador outra;
        // A new window on the same shift must also see Ana as paid and keep the button disabled.
        outra.LerValorEntrega(nullptr, INICIO);
        escolher(outra, "Ana Moto");
        QVERIFY(!pagar(outra)->isEnabled());
        // The earlier shift's payment plus the new one, and no third.
        QCOMPARE(pagamentos(10), 2);
    }

    // A delivery dispatched after the window listed the rider's: nothing is paid on the old
    // figures; the window shows the new ones and pays them next.
    void entregaNovaNaoPagaOValorVelho()
    {
        pedido(1, 10, "ana", "maria", 10, 16);
        PagtoEntregador p;
        p.LerValorEntrega(nullptr, INICIO);
        escolher(p, "Ana Moto");
        QCOMPARE(texto(p, "label_valor"), QStringLiteral("R$10.00"));
        // A second delivery of 7 is added after the window computed 10.00 for Ana.
        pedido(2, 10, "ana", "maria", 7, 16, INICIO + 600);
        RespondeDialogos r;
        r.responder("Sim");
        pagar(p)->click();
        // The click finds the figures changed, so it pays nothing and reloads.
        QVERIFY2(r.textos().last().startsWith(QString::fromUtf8("As entregas deste entregador mudaram")),
                 qPrintable(r.textos().last()));
        QCOMPARE(pagamentos(10), 0);
        // The reloaded amount is 10 + 7.
        QCOMPARE(texto(p, "label_valor"), QStringLiteral("R$17.00"));
        r.responder("Sim");
        // The second click pays the refreshed 17.00.
        pagar(p)->click();
        QCOMPARE(BancoTeste::valor("select cast(valor as char) from pagtoentregador where id_entregador=10").toString(),
                 QStringLiteral("17.00"));
    }

    // The other station pays while this one has the rider on screen: one payment.
    void duasEstacoesPagamUmaVez_data()
    {
        // False: the other station's payment is committed before the click. True: it is held open
        // while this station clicks.
        QTest::addColumn<bool>("aoMesmoTempo");
        QTest::newRow("antes") << false;
        QTest::newRow("enquanto esta espera") << true;
    }
    void duasEstacoesPagamUmaVez()
    {
        QFETCH(bool, aoMesmoTempo);
        pedido(1, 10, "ana", "maria", 10, 16);
        PagtoEntregador p;
        p.LerValorEntrega(nullptr, INICIO);
        escolher(p, "Ana Moto");
        QVERIFY(pagar(p)->isEnabled());
        // The other station locks rider 10's usuario row and then inserts its own payment for the
        // shift.
        const QStringList outraPaga = {
            "select id_usuario from usuario where id_usuario=10 for update",
            QStringLiteral("insert into pagtoentregador (id_entregador, id_caixa, user_caixa, horario, valor) values "
                           "(10, 3, 'joao', %1, 10)")
                .arg(INICIO + 7000),
        };
        OutraEstacao outra(m_banco.config());
        if (aoMesmoTempo) {
            // OutraEstacao runs the statements on its own connection and keeps them uncommitted
            // while this station clicks.
            QVERIFY(outra.segurar(outraPaga, 300));
        } else {
            for (const QString &s : outraPaga)
                QVERIFY(BancoTeste::exec(s));
        }
        RespondeDialogos r;
        r.responder("Sim");
        pagar(p)->click();
        // terminar() must report success only when the other station was holding its transaction.
        QVERIFY(outra.terminar() || !aoMesmoTempo);
        // In both orders this station sees the rider as paid, and the table holds one payment.
        QCOMPARE(r.textos().last(), QString::fromUtf8("Entregador já foi pago neste turno!"));
        QCOMPARE(pagamentos(10), 1);
        QVERIFY(!pagar(p)->isEnabled());
    }

    void pagamentoQueFalhaEhInformado()
    {
        pedido(1, 10, "ana", "maria", 10, 16);
        PagtoEntregador p;
        p.LerValorEntrega(nullptr, INICIO);
        escolher(p, "Ana Moto");
        // Dropping a column makes the payment's insert fail, so the error path is taken.
        QVERIFY(BancoTeste::exec("alter table pagtoentregador drop column user_caixa"));
        RespondeDialogos r;
        r.responder("Sim");
        pagar(p)->click();
        // The failure is reported in a message box and leaves no payment row.
        QCOMPARE(r.textos().last(), QString::fromUtf8("Erro na gravação de dados!"));
        QCOMPARE(pagamentos(10), 0);
    }

    void naoConfirmadoNaoPaga()
    {
        pedido(1, 10, "ana", "maria", 10, 16);
        PagtoEntregador p;
        p.LerValorEntrega(nullptr, INICIO);
        escolher(p, "Ana Moto");
        RespondeDialogos r;
        // Answering "Não" to the confirmation stores nothing and leaves the rider payable.
        r.responder(QString::fromUtf8("Não"));
        pagar(p)->click();
        QCOMPARE(pagamentos(10), 0);
        QVERIFY(pagar(p)->isEnabled());
    }

    // The receipt goes with the payment to the station's riders' printer; a double click
    // on the payment prints it again.
    void reciboDoPagamento()
    {
        // RedeFalsa listens on a local port in place of the print server and records what connects
        // to it.
        RedeFalsa servidor;
        // Printer 4 is on this station, and lugar_prt button 9 selects it for the station's rider
        // receipts.
        QVERIFY(BancoTeste::exec("insert into impressoras (id_impressora, nome_sistema, printer_name, hostname, path) "
                                 "values (4, 'caixa', 'Caixa', 'estacao1', 'usbc')"));
        QVERIFY(
            BancoTeste::exec("insert into lugar_prt (cod_botao, hostname, id_impressora) values (9, 'estacao1', 4)"));
        // Maps the station's hostname to the fake server, so print requests reach RedeFalsa.
        QVERIFY(BancoTeste::exec(
            QStringLiteral("insert into servidores (hostname, ip, porta) values ('estacao1', '127.0.0.1', '%1')")
                .arg(servidor.porta())));
        // printModo 3 makes the payment queue a job in fila_impressao and notify the station's
        // server.
        configuracoes().printModo = 3;
        pedido(1, 10, "ana", "maria", 10, 16);
        PagtoEntregador p;
        p.LerValorEntrega(nullptr, INICIO);
        // The combo starts on the printer chosen in lugar_prt.
        QCOMPARE(p.findChild<QComboBox *>("comboBox_impressoras")->currentText(), QStringLiteral("Caixa"));
        escolher(p, "Ana Moto");
        RespondeDialogos r;
        r.responder("Sim");
        pagar(p)->click();
        const int id = BancoTeste::valor("select id_pagtoentregador from pagtoentregador").toInt();
        // The expected job: printer 4, the payment id, type 6, and the payment time in comanda.
        const QString job = QStringLiteral("4|%1|6|%2").arg(id).arg(INICIO + 7200);
        QCOMPARE(
            BancoTeste::valor("select concat_ws('|', id_prt, pedido, tipo, comanda) from fila_impressao").toString(),
            job);
        // One connection to the server, carrying the station name and a print command.
        QCOMPARE(servidor.conexoes(1), QList<QByteArray>{"estacao1:print"});

        // Moves the clock 30 seconds so the reprint's job differs from the first: INICIO + 7230.
        Relogio::avancar(30);
        auto *pagos = p.findChild<QTableView *>("tableView_pagamento")->model();
        // A double click on the payment row queues a second job for the same payment.
        QMetaObject::invokeMethod(&p, "on_tableView_pagamento_doubleClicked", Q_ARG(QModelIndex, pagos->index(0, 2)));
        QCOMPARE(BancoTeste::valor("select group_concat(concat_ws('|', id_prt, pedido, tipo, comanda) separator ';') "
                                   "from fila_impressao")
                     .toString(),
                 job + QStringLiteral(";4|%1|6|%2").arg(id).arg(INICIO + 7230));
        // Printing opens no dialog; only the payment's confirmation was shown.
        QCOMPARE(r.quantidade(), 1); // the confirmation only
    }

    // "Não Imprimir": paid without a receipt. A printer gone since: not paid.
    void pagamentoSemImpressora_data()
    {
        // Printer id stored in lugar_prt for button 9; 0 stands for "Não Imprimir".
        QTest::addColumn<int>("impressora"); // the station's choice, 0 for none
        QTest::addColumn<int>("pagos");
        QTest::newRow("não imprimir") << 0 << 1;
        QTest::newRow("impressora apagada") << 4 << 0;
    }
    void pagamentoSemImpressora()
    {
        QFETCH(int, impressora);
        QFETCH(int, pagos);
        QVERIFY(BancoTeste::exec("insert into impressoras (id_impressora, nome_sistema, printer_name, hostname, path) "
                                 "values (4, 'caixa', 'Caixa', 'estacao1', 'usbc')"));
        // "Não Imprimir" is a choice of its own: with none, the station's only printer would be taken.
        QVERIFY(BancoTeste::exec(QStringLiteral("insert into lugar_prt (cod_botao, hostname, id_impressora) "
                                                "values (9, 'estacao1', %1)")
                                     .arg(impressora)));
        // The window reads the printer choice when it loads the shift, before the deletion below.
        pedido(1, 10, "ana", "maria", 10, 16);
        PagtoEntregador p;
        p.LerValorEntrega(nullptr, INICIO);
        // Deleting the printer after the window loaded leaves the choice pointing at a printer
        // that no longer exists.
        if (impressora)
            QVERIFY(BancoTeste::exec("delete from impressoras"));
        escolher(p, "Ana Moto");
        RespondeDialogos r;
        r.responder("Sim");
        pagar(p)->click();
        // No receipt is queued in either case. Only the deleted printer raises an error, and the
        // payment is then not made.
        QCOMPARE(pagamentos(10), pagos);
        QCOMPARE(BancoTeste::valor("select count(*) from fila_impressao").toInt(), 0);
        QCOMPARE(r.titulos().count("Pagamento de entregador"), 1 - pagos);
    }

    void soAdminTrocaImpressora()
    {
        // Under the init session (tipo 4) the printer combo is disabled, and tipo 2 keeps it
        // disabled as well.
        PagtoEntregador caixa;
        QVERIFY(!caixa.findChild<QComboBox *>("comboBox_impressoras")->isEnabled());
        alterarSessao([&](Sessao &s) { s.tipo = 2; });
        PagtoEntregador gerente;
        QVERIFY(!gerente.findChild<QComboBox *>("comboBox_impressoras")->isEnabled());
        // With tipo 1 the combo is enabled and the choice can be changed.
        alterarSessao([&](Sessao &s) { s.tipo = 1; });
        QVERIFY(BancoTeste::exec("insert into impressoras (id_impressora, nome_sistema, printer_name, hostname, path) "
                                 "values (4, 'caixa', 'Caixa', 'estacao1', 'usbc')"));
        PagtoEntregador admin;
        admin.LerValorEntrega(nullptr, INICIO);
        auto *combo = admin.findChild<QComboBox *>("comboBox_impressoras");
        QVERIFY(combo->isEnabled());
        combo->setCurrentIndex(combo->findText("Caixa"));
        // Calling the activated slot stores the choice for this station under button 9.
        QMetaObject::invokeMethod(&admin, "on_comboBox_impressoras_activated", Q_ARG(QString, combo->currentText()));
        QCOMPARE(
            BancoTeste::valor("select id_impressora from lugar_prt where cod_botao=9 and hostname='estacao1'").toInt(),
            4);
    }

    // Transfers entered by hand: money handed to a rider and returned by him.
    void transferenciaManual()
    {
        TransferenciaRecursos t;
        // Index 1 of comboBox_operacao adds money handed to the rider, and index 2 records money
        // he returned as a negative value.
        auto *operacao = t.findChild<QComboBox *>("comboBox_operacao");
        auto *entregador = t.findChild<QComboBox *>("comboBox_entregador");
        auto *valor = t.findChild<QLineEdit *>("lineEdit");
        auto *ok = t.findChild<QPushButton *>("pushButton");
        // A placeholder first entry plus the three riders in the database.
        QCOMPARE(entregador->count(), 4); // "Entregadores", João, Ana, Mariana
        RespondeDialogos r;
        // Clicking with no operation or rider chosen shows the selection error and stores nothing.
        ok->click();
        QCOMPARE(r.textos().last(), QString::fromUtf8("Selecione operação e/ou entregador!"));
        operacao->setCurrentIndex(1);
        entregador->setCurrentIndex(entregador->findData(10));
        valor->setText("vinte");
        ok->click();
        QCOMPARE(r.textos().last(), QStringLiteral("Corrija valor digitado!"));
        // A comma decimal is accepted: 20,50 is stored as 20.50.
        valor->setText("20,50");
        ok->click();
        operacao->setCurrentIndex(2);
        valor->setText("5");
        ok->click();
        // Only the two error messages opened dialogs; the successful saves show none.
        QCOMPARE(r.quantidade(), 2);
        QCOMPARE(BancoTeste::valor("select group_concat(concat_ws('|', id_caixa, id_entrega, valor) order by id_transf "
                                   "separator ';') from transferencia")
                     .toString(),
                 QStringLiteral("2|10|20.50;2|10|-5.00"));
        // The balance is 20.50 handed out less 5.00 returned.
        QCOMPARE(t.findChild<QLabel *>("label_saldo")->text(), QStringLiteral("15.50"));
    }
};

QTEST_MAIN(TstPagtoEntregador)
#include "tst_pagtoentregador.moc"
