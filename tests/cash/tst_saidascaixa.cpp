/*
 * Calls the SaidasCaixa functions directly on the default database connection, with the clock
 * fixed one hour past INICIO and a rider, user 10, present. Each write takes a Recibo callback
 * that receives the new row's id and returns whether the receipt could be queued. A false return
 * leaves no row, so the receipt runs inside the same unit as the write. Results come back as a
 * Resultado whose status and message the tests compare, together with the table's row count and
 * the id the callback saw. Helpers insert orders and build a rider payment.
 */
#include "support/bancoteste.h"
#include "support/conflito.h"
#include "support/dinheiroteste.h"
#include "cash/saidascaixa.h"
#include "core/relogio.h"
#include "core/repeticao.h"

#include <QSqlDatabase>
#include <QtTest>

// Money out of the drawer as a service, without its windows: withdrawals, advances against
// the salary and the riders' pay, each with its receipt in the same unit.
class TstSaidasCaixa : public QObject
{
    Q_OBJECT
    BancoTeste m_banco;
    static constexpr qint64 INICIO = 1767394800; // 2026-01-02 20:00 in São Paulo

    static Dinheiro R(double reais) { return Dinheiro::reais(reais); }
    static QSqlDatabase db() { return QSqlDatabase::database(); }
    // QVERIFY2 reports the failing SQL text along with the failure.
    static void exec(const QString &sql) { QVERIFY2(BancoTeste::exec(sql), qPrintable(sql)); }
    static int contar(const char *tabela)
    {
        return BancoTeste::valor(QStringLiteral("select count(*) from %1").arg(QLatin1String(tabela))).toInt();
    }
    // A receipt that says whether it could be queued, and records the row it was for.
    static SaidasCaixa::Recibo recibo(bool consegue, int *para)
    {
        // The id is written through para, so the pointed-to int must outlive the callback; tests
        // start it at -1 to tell that the callback was never called.
        return [consegue, para](int id) {
            *para = id;
            return consegue;
        };
    }
    static void pedido(int id, int entregador, const QString &entrada, double taxa, int status = 16)
    {
        // Every order belongs to register 2 at INICIO + 60, with status 16 unless given; taxa goes
        // into entrega, the fee the pay rule works on, and entrada into user_entrada.
        exec(QStringLiteral(
                 "insert into pedido (id_pedido, status, id_caixa, horario, id_entrega, entrega, user_entrada) "
                 "values (%1, %2, 2, %3, %4, %5, '%6')")
                 .arg(id)
                 .arg(status)
                 .arg(INICIO + 60)
                 .arg(entregador)
                 .arg(taxa)
                 .arg(entrada));
    }
    static SaidasCaixa::EntradaPagtoEntregador pagto(int entregador, double valor)
    {
        // A payment from register 2 over the shift from INICIO to the clock's time, with 12 taken
        // off the fee of orders entered as "IFOOD" and a repasse of 100. The valor must match the
        // figures as they stand now, or the payment is refused as changed.
        SaidasCaixa::EntradaPagtoEntregador e;
        e.idEntregador = entregador;
        e.idCaixa = 2;
        e.usuarioCaixa = QStringLiteral("maria");
        e.inicio = INICIO;
        e.agora = INICIO + 3600;
        e.taxaIfood = 12;
        e.repasse = 100;
        e.valor = R(valor);
        return e;
    }

private slots:
    void init()
    {
        QVERIFY(m_banco.criar(BancoTeste::Esquema::Final, true));
        Relogio::fixar(QDateTime::fromSecsSinceEpoch(INICIO + 3600));
        // User 10, of tipo 16, is the rider every test pays, lists or gives advances to.
        exec("insert into usuario (id_usuario, username, nome, tipo, ativo) values (10, 'ana', 'Ana Moto', 16, 1)");
    }
    void cleanup()
    {
        Relogio::liberar();
        m_banco.destruir();
    }

    void retirada_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<bool>("reciboOk");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("linhas");
        // Only a positive amount whose receipt is queued leaves a row; a failed receipt undoes the
        // row it was handed.
        QTest::newRow("gravada com recibo") << 12.5 << true << int(SaidasCaixa::Resultado::Status::Gravado) << 1;
        QTest::newRow("recibo falhou: nada") << 12.5 << false << int(SaidasCaixa::Resultado::Status::Falhou) << 0;
        QTest::newRow("zero") << 0.0 << true << int(SaidasCaixa::Resultado::Status::Recusado) << 0;
        QTest::newRow("negativa") << -5.0 << true << int(SaidasCaixa::Resultado::Status::Recusado) << 0;
    }
    void retirada()
    {
        QFETCH(double, valor);
        QFETCH(bool, reciboOk);
        QFETCH(int, status);
        QFETCH(int, linhas);
        int recibida = -1;
        const SaidasCaixa::Resultado r = SaidasCaixa::registrarRetirada(db(), {2, R(valor), QStringLiteral("gás")},
                                                                        recibo(reciboOk, &recibida));
        QCOMPARE(int(r.status), status);
        QCOMPARE(contar("retirada"), linhas);
        if (linhas == 1) {
            // The callback received the id of the very row that was kept.
            QCOMPARE(recibida, r.id);
            // Stored at the clock's time in mode 1, with the value in two decimals.
            QCOMPARE(BancoTeste::valor("select concat_ws('|', id_retirada, id_user, valor, modo, descricao, data) "
                                       "from retirada")
                         .toString(),
                     QStringLiteral("%1|2|12.50|1|gás|%2").arg(r.id).arg(INICIO + 3600));
        }
        if (status == int(SaidasCaixa::Resultado::Status::Falhou))
            QCOMPARE(r.mensagem, QString::fromUtf8("Erro na gravação de dados!"));
    }

    // A transfer entered by hand: a positive amount, its sign given by the operation.
    void transferencia_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<bool>("devolucao");
        QTest::addColumn<QString>("guardado"); // empty: refused, nothing written
        // Fields run register 2, rider 10, amount, return flag, time; a return stores the amount
        // negative, so 5.00 becomes -5.00.
        QTest::newRow("ao entregador") << 20.5 << false << QStringLiteral("2|10|20.50");
        QTest::newRow("devolvida") << 5.0 << true << QStringLiteral("2|10|-5.00");
        QTest::newRow("zero") << 0.0 << false << QString();
        QTest::newRow("negativa") << -5.0 << true << QString();
    }
    void transferencia()
    {
        QFETCH(double, valor);
        QFETCH(bool, devolucao);
        QFETCH(QString, guardado);
        const SaidasCaixa::Resultado r = SaidasCaixa::registrarTransferencia(
            db(), {2, 10, R(valor), devolucao, INICIO + 60, QString()});
        if (guardado.isEmpty()) {
            QCOMPARE(int(r.status), int(SaidasCaixa::Resultado::Status::Recusado));
            QCOMPARE(r.mensagem, QStringLiteral("O valor deve ser maior que zero."));
            QCOMPARE(contar("transferencia"), 0);
            return;
        }
        QCOMPARE(int(r.status), int(SaidasCaixa::Resultado::Status::Gravado));
        QCOMPARE(BancoTeste::valor("select concat_ws('|', id_caixa, id_entrega, valor) from transferencia").toString(),
                 guardado);
    }

    // The month of the advance's date counts, to the cent, against the salary.
    void valeDentroDoSalario_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<int>("status");
        // 899.99 already taken plus 100.01 reaches exactly the 1000.00 salary and passes; 100.02
        // would make 1000.01.
        QTest::newRow("até o último centavo") << 100.01 << int(SaidasCaixa::Resultado::Status::Gravado);
        QTest::newRow("um centavo além") << 100.02 << int(SaidasCaixa::Resultado::Status::Recusado);
    }
    void valeDentroDoSalario()
    {
        QFETCH(double, valor);
        QFETCH(int, status);
        exec("insert into salario (id_user, salario) values (10, 1000.00)");
        // The advance at March 1 00:00 counts, so the month's start is inclusive; the one a second
        // earlier, in February, does not.
        const qint64 agora = QDateTime(QDate(2026, 3, 15), QTime(18, 30)).toSecsSinceEpoch();
        // 899.99 this month, 500 the month before (not counted).
        exec(QStringLiteral("insert into vale (id_usuario, id_caixa, valor, data, modo) values (10, 2, 899.90, %1, 0), "
                            "(10, 2, 0.09, %2, 0), (10, 2, 500, %3, 0)")
                 .arg(QDateTime(QDate(2026, 3, 1), QTime(0, 0)).toSecsSinceEpoch())
                 .arg(agora - 60)
                 .arg(QDateTime(QDate(2026, 2, 28), QTime(23, 59, 59)).toSecsSinceEpoch()));
        int recibida = -1;
        const SaidasCaixa::Resultado r = SaidasCaixa::registrarVale(db(), {10, 2, R(valor), agora},
                                                                    recibo(true, &recibida));
        QCOMPARE(int(r.status), status);
        if (status == int(SaidasCaixa::Resultado::Status::Recusado)) {
            QCOMPARE(r.mensagem, QString::fromUtf8("Usuário excede limites para vales"));
            // Refused before writing: still the three advances, and the callback never called.
            QCOMPARE(contar("vale"), 3);
            QCOMPARE(recibida, -1);
            return;
        }
        QCOMPARE(recibida, r.id);
        QCOMPARE(BancoTeste::valor(QStringLiteral("select concat_ws('|', id_usuario, id_caixa, valor, data, modo) from "
                                                  "vale where id_vale=%1")
                                       .arg(r.id))
                     .toString(),
                 QStringLiteral("10|2|100.01|%1|0").arg(agora));
        // Any day of March gives the same month start; the month now holds 899.90, 0.09 and
        // 100.01, exactly the salary.
        const SaidasCaixa::ValesDoMes mes = SaidasCaixa::lerVales(
            db(), 10, SaidasCaixa::inicioDoMes(QDate(2026, 3, 9)).toSecsSinceEpoch());
        QCOMPARE(mes.vales.size(), 3);
        QCOMPARE(mes.total, R(1000));
    }

    void valeSemSalarioOuSemReciboNaoGrava()
    {
        int recibida = -1;
        // With no salary row for user 10 there is no limit to weigh against, and the advance is
        // refused.
        SaidasCaixa::Resultado r = SaidasCaixa::registrarVale(db(), {10, 2, R(1), INICIO}, recibo(true, &recibida));
        QCOMPARE(int(r.status), int(SaidasCaixa::Resultado::Status::Recusado));
        exec("insert into salario (id_user, salario) values (10, 1000.00)");
        // With a salary in place, a receipt that cannot be queued fails the write and leaves no
        // advance.
        r = SaidasCaixa::registrarVale(db(), {10, 2, R(1), INICIO}, recibo(false, &recibida));
        QCOMPARE(int(r.status), int(SaidasCaixa::Resultado::Status::Falhou));
        QCOMPARE(contar("vale"), 0);
    }

    // The salary advances are weighed against: a hostile figure is refused before it is
    // stored, a sound one written (added, then changed); an advance taken back is gone.
    void salarioEValeApagado()
    {
        // Id 0 asks for a new salary; a negative amount is refused with a message and no row.
        SaidasCaixa::Resultado r = SaidasCaixa::gravarSalario(db(), 0, 10, R(-1));
        QCOMPARE(int(r.status), int(SaidasCaixa::Resultado::Status::Recusado));
        QVERIFY(!r.mensagem.isEmpty());
        QCOMPARE(contar("salario"), 0);
        r = SaidasCaixa::gravarSalario(db(), 0, 10, R(1000));
        QCOMPARE(int(r.status), int(SaidasCaixa::Resultado::Status::Gravado));
        const int id = BancoTeste::valor("select id_salario from salario where id_user=10").toInt();
        // Passing the existing id changes that row, so one row remains, holding 1200.50.
        r = SaidasCaixa::gravarSalario(db(), id, 10, R(1200.5));
        QCOMPARE(int(r.status), int(SaidasCaixa::Resultado::Status::Gravado));
        QCOMPARE(BancoTeste::valor("select group_concat(salario) from salario where id_user=10").toString(),
                 QStringLiteral("1200.50"));

        // An empty Recibo is accepted, and the advance is still recorded.
        r = SaidasCaixa::registrarVale(db(), {10, 2, R(100), INICIO}, {});
        QCOMPARE(int(r.status), int(SaidasCaixa::Resultado::Status::Gravado));
        // Deleting by id reports Gravado and removes the row.
        QCOMPARE(int(SaidasCaixa::apagarVale(db(), r.id).status), int(SaidasCaixa::Resultado::Status::Gravado));
        QCOMPARE(contar("vale"), 0);
    }

    // The rider's figures from the list read at the window's opening, and the payment.
    void figurasEPagamento()
    {
        exec("insert into diariaentregador (id_usuario, diaria) values (10, 40)");
        pedido(1, 10, "IFOOD", 10);
        pedido(2, 10, "maria", 10);
        pedido(3, 10, "maria", 5, 8); // still out: listed, not paid
        // The list sums every fee of the shift for rider 10, the order still out included: 10 + 10
        // + 5 = 25, beside the daily rate of 40.
        const SaidasCaixa::Entregadores lista = SaidasCaixa::lerEntregadores(db(), INICIO);
        QVERIFY(lista.ok);
        QCOMPARE(lista.entregadores.size(), 1);
        QCOMPARE(lista.entregadores.first().entregas, R(25));
        QCOMPARE(lista.entregadores.first().diaria, R(40));
        // Only the two finished orders count: 10 less 12 % for the "IFOOD" one is 8.80, plus 10
        // gives 18.80 at a share of 100; adding the daily rate of 40, 58.80 is due.
        const SaidasCaixa::FigurasEntregador f = SaidasCaixa::figurasEntregador(db(), lista, 10, INICIO, INICIO + 3600,
                                                                                12, 100);
        QVERIFY(!f.pendente);
        QCOMPARE(f.entregas.size(), 2);
        QCOMPARE(f.calculo.bruto, R(18.80));
        QCOMPARE(f.calculo.devido, R(58.80));

        int recibida = -1;
        // Paid with the amount just computed, so nothing has changed and the row is written.
        SaidasCaixa::Resultado r = SaidasCaixa::pagarEntregador(db(), pagto(10, 58.80), recibo(true, &recibida));
        QCOMPARE(int(r.status), int(SaidasCaixa::Resultado::Status::Gravado));
        QCOMPARE(recibida, r.id);
        QCOMPARE(
            BancoTeste::valor("select concat_ws('|', id_entregador, id_caixa, user_caixa, valor) from pagtoentregador")
                .toString(),
            QStringLiteral("10|2|maria|58.80"));
        // Once per shift.
        r = SaidasCaixa::pagarEntregador(db(), pagto(10, 58.80), recibo(true, &recibida));
        QCOMPARE(int(r.status), int(SaidasCaixa::Resultado::Status::Recusado));
        QCOMPARE(r.mensagem, QString::fromUtf8("Entregador já foi pago neste turno!"));
        QCOMPARE(contar("pagtoentregador"), 1);
    }

    // What the window showed no longer holds: nothing is paid.
    void pagamentoQueMudouNaoPaga_data()
    {
        // Each change lands after the figures the payment was based on: a new fee of 7, a daily
        // rate of 45, or a transfer of 5 not yet settled. %1 takes INICIO + 120; in the daily-rate
        // update it only makes the where clause true.
        QTest::addColumn<QString>("mudanca");
        QTest::newRow("entrega nova") << QStringLiteral("insert into pedido (id_pedido, status, horario, id_entrega, "
                                                        "entrega) values (9, 16, %1, 10, 7)");
        QTest::newRow("diária mudou") << QStringLiteral("update diariaentregador set diaria=45 where %1 > 0");
        QTest::newRow("transferência pendente") << QStringLiteral(
            "insert into transferencia (id_caixa, id_entrega, valor, total, horario) values (2, 10, 5, 0, %1)");
    }
    void pagamentoQueMudouNaoPaga()
    {
        QFETCH(QString, mudanca);
        exec("insert into diariaentregador (id_usuario, diaria) values (10, 40)");
        pedido(1, 10, "maria", 10);
        exec(mudanca.arg(INICIO + 120));
        int recibida = -1;
        // The payment of 50 matches the figures before the change (fee 10 plus daily rate 40).
        // After the change they differ, so the status is Mudou, no row is written and the receipt
        // is never asked for.
        const SaidasCaixa::Resultado r = SaidasCaixa::pagarEntregador(db(), pagto(10, 50), recibo(true, &recibida));
        QCOMPARE(int(r.status), int(SaidasCaixa::Resultado::Status::Mudou));
        QVERIFY(r.mensagem.startsWith(QString::fromUtf8("As entregas deste entregador mudaram")));
        QCOMPARE(contar("pagtoentregador"), 0);
        QCOMPARE(recibida, -1);
    }

    // Each write met by another station's unit at the same moment (its try fails with 1213)
    // runs again from the start, figures read anew, up to the program's tries; still meeting
    // it, nothing is stored and the user reads what happened. Never stored twice.
    void conflitoComOutraEstacao_data()
    {
        QTest::addColumn<QString>("saida");
        QTest::addColumn<int>("conflitos");
        // Three writes, each met by 1, TENTATIVAS_UNIDADE - 1 and TENTATIVAS_UNIDADE conflicts.
        for (const char *saida : {"retirada", "vale", "entregador"})
            for (int conflitos : {1, TENTATIVAS_UNIDADE - 1, TENTATIVAS_UNIDADE})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2 conflito(s)").arg(QLatin1String(saida)).arg(conflitos)))
                    << QString::fromLatin1(saida) << conflitos;
    }
    void conflitoComOutraEstacao()
    {
        QFETCH(QString, saida);
        QFETCH(int, conflitos);
        // A salary keeps the advance of 10 within limits, and an order with fee 10 makes the
        // rider's payment of 10 match his figures.
        exec("insert into salario (id_user, salario) values (10, 1000.00)");
        pedido(1, 10, "maria", 10);
        int tentativas = 0;
        // Counts each try. While the count is within conflitos, the try returns what
        // conflitoDeOutraEstacao gives; after that it returns true. With 1 conflict, try 1
        // conflicts, try 2 succeeds and tentativas ends at 2.
        const SaidasCaixa::Recibo recibo = [&](int) {
            return ++tentativas > conflitos || conflitoDeOutraEstacao(db());
        };
        SaidasCaixa::Resultado r;
        const char *tabela = "retirada";
        if (saida == QLatin1String("retirada")) {
            r = SaidasCaixa::registrarRetirada(db(), {2, R(10), QStringLiteral("gás")}, recibo);
        } else if (saida == QLatin1String("vale")) {
            r = SaidasCaixa::registrarVale(db(), {10, 2, R(10), INICIO + 3600}, recibo);
            tabela = "vale";
        } else {
            r = SaidasCaixa::pagarEntregador(db(), pagto(10, 10), recibo);
            tabela = "pagtoentregador";
        }
        // With conflitos equal to TENTATIVAS_UNIDADE every try conflicts: tentativas stops at that
        // count, nothing is kept and the message is textoConflito().
        const bool gravada = conflitos < TENTATIVAS_UNIDADE;
        QCOMPARE(tentativas, qMin(conflitos + 1, TENTATIVAS_UNIDADE));
        QCOMPARE(int(r.status),
                 int(gravada ? SaidasCaixa::Resultado::Status::Gravado : SaidasCaixa::Resultado::Status::Falhou));
        QCOMPARE(contar(tabela), gravada ? 1 : 0);
        if (!gravada)
            QCOMPARE(r.mensagem, textoConflito());
    }

    // The fees still owed as a shift closes, rider by rider, through the pay rule: iFood's
    // fee and the store's share taken off; a rider paid after the orders, or whose orders
    // are out or cancelled, owes nothing.
    void taxasEmAberto()
    {
        exec("insert into usuario (id_usuario, username, nome, tipo, ativo) values (11, 'bruno', 'Bruno', 16, 1), "
             "(12, 'caio', 'Caio', 16, 1)");
        // Rider 10 has an "IFOOD" order and a plain one. Rider 11 has fee 7 at INICIO + 60 and fee
        // 5 moved below to INICIO + 100. Rider 12 has only orders of status 8 and 32.
        pedido(1, 10, "IFOOD", 10);
        pedido(2, 10, "maria", 10);
        pedido(3, 11, "maria", 7);
        pedido(4, 12, "maria", 6, 8);
        pedido(5, 12, "maria", 6, 32);
        pedido(6, 11, "maria", 5);
        // Rider 11 was paid at INICIO + 90, so his order at INICIO + 60 is settled and the one at
        // INICIO + 100 is not.
        exec(QStringLiteral("insert into pagtoentregador (id_entregador, id_caixa, user_caixa, horario, valor) values "
                            "(11, 2, 'maria', %1, 12)")
                 .arg(INICIO + 90));
        exec(QStringLiteral("update pedido set horario=%1 where id_pedido=6").arg(INICIO + 100));
        // Share of 50 here: rider 11's fee of 5 gives 2.50, and rider 12, with no counted order,
        // is left out of the list.
        const SaidasCaixa::TaxasEmAberto t = SaidasCaixa::lerTaxasEmAberto(db(), INICIO, INICIO + 3600, 12, 50);
        QVERIFY(t.ok);
        QCOMPARE(t.entregadores.size(), 2);
        QCOMPARE(t.entregadores.at(0).nome, QStringLiteral("Ana Moto"));
        QCOMPARE(t.entregadores.at(0).entregas, 2);
        QCOMPARE(t.entregadores.at(0).liquido, R(9.40)); // (8.80 + 10) × 50 %
        QCOMPARE(t.entregadores.at(1).nome, QStringLiteral("Bruno"));
        QCOMPARE(t.entregadores.at(1).entregas, 1); // the order after his payment
        QCOMPARE(t.entregadores.at(1).liquido, R(2.50));
        // One line per rider, with "entrega" singular for a single delivery; an ok result with no
        // riders gives an empty text.
        QCOMPARE(SaidasCaixa::avisoTaxasEmAberto(t),
                 QString::fromUtf8("Taxas de entrega ainda não pagas:\n  Ana Moto: R$9.40 (2 entregas)\n"
                                   "  Bruno: R$2.50 (1 entrega)\n"
                                   "Elas continuam pendentes em \"Pagamento a Entregadores\" no próximo turno."));
        QCOMPARE(SaidasCaixa::avisoTaxasEmAberto({true, {}}), QString());
    }

    void pagamentoSemReciboNaoGrava()
    {
        pedido(1, 10, "maria", 10);
        int recibida = -1;
        // The receipt is asked for with the new row's id, which is above 0, yet a false answer
        // leaves no payment row.
        const SaidasCaixa::Resultado r = SaidasCaixa::pagarEntregador(db(), pagto(10, 10), recibo(false, &recibida));
        QCOMPARE(int(r.status), int(SaidasCaixa::Resultado::Status::Falhou));
        QVERIFY(recibida > 0);
        QCOMPARE(contar("pagtoentregador"), 0);
    }
};

QTEST_GUILESS_MAIN(TstSaidasCaixa)
#include "tst_saidascaixa.moc"
