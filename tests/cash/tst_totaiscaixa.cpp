/*
 * Checks the shift's money arithmetic without a database: each test fills plain structs, calls one
 * calculation function and compares Dinheiro results to the cent. The cases cover choosing a
 * shift's start time, totals and differences against counted amounts, the daily report text, a
 * payment's change transfer, the withdrawal receipt, the shift detail's sums by payment kind, a
 * delivery rider's pay and the approval board's figures. Most expected values are worked sums of
 * the inputs, traced in the comments below.
 */
#include "support/dinheiroteste.h"
#include "cash/janelas/retirada.h"
#include "cash/totaiscaixa.h"
#include "cash/transferencia.h"

#include <QtTest>

// Registers the list type so it can be a QTest data column.
Q_DECLARE_METATYPE(QList<QueryUtility::Despesas::EntregaTurno>)

// The shift's arithmetic apart from the windows: start, totals, report, receipts, riders'
// pay, the detail's sums and the approval board's figures.
class TstTotaisCaixa : public QObject
{
    Q_OBJECT

    static Dinheiro R(double reais) { return Dinheiro::reais(reais); }

private slots:
    void inicioDoTurno_data()
    {
        QTest::addColumn<bool>("lido");
        QTest::addColumn<bool>("existe");
        QTest::addColumn<qint64>("horario");
        QTest::addColumn<qint64>("horAbertura");
        QTest::addColumn<int>("abertos");
        QTest::addColumn<int>("estado");
        QTest::addColumn<qint64>("inicio");
        // Same value as the "now" passed to calculaInicioTurno below.
        const qint64 agora = 1767300000;
        const qint64 vinte = 1767222000; // a signature at 20:00:00
        // No shift at all: the start is now.
        QTest::newRow("nenhum turno: agora") << true << false << 0LL << 0LL << 0 << int(InicioTurno::Ok) << agora;
        // One shift still open (abertos 1): the start is its own signature time.
        QTest::newRow("aberto: seu início") << true << true << vinte << vinte << 1 << int(InicioTurno::Ok) << vinte;
        // The last shift is closed (abertos 0): the new one starts one second after its signature;
        // horAbertura plays no part in the expected result.
        QTest::newRow("assinado às 20:00:00: 20:00:01")
            << true << true << vinte << vinte - 3600 << 0 << int(InicioTurno::Ok) << vinte + 1;
        // Two open shifts give Varios, and no start is checked.
        QTest::newRow("dois abertos") << true << true << vinte << vinte << 2 << int(InicioTurno::Varios) << 0LL;
        QTest::newRow("leitura falhou") << false << false << 0LL << 0LL << 0 << int(InicioTurno::Falhou) << 0LL;
    }
    void inicioDoTurno()
    {
        QFETCH(bool, lido);
        QFETCH(bool, existe);
        QFETCH(qint64, horario);
        QFETCH(qint64, horAbertura);
        QFETCH(int, abertos);
        QFETCH(int, estado);
        QFETCH(qint64, inicio);
        QueryUtility::Turnos::UltimoTurno t;
        t.lido = lido;
        t.existe = existe;
        t.horario = horario;
        t.horAbertura = horAbertura;
        t.abertos = abertos;
        const InicioTurno r = calculaInicioTurno(t, 1767300000);
        QCOMPARE(int(r.estado), estado);
        // The start is meaningful only for Ok.
        if (r.estado == InicioTurno::Ok)
            QCOMPARE(r.inicio, inicio);
    }

    void totaisEDiferencas()
    {
        FigurasCaixa f;
        f.troco = R(100);
        f.vendas.somar(BaldeTurno::Dinheiro, R(250));
        f.vendas.somar(BaldeTurno::Cartao, R(27));
        f.vendas.somar(BaldeTurno::Pix, R(20));
        f.pagamentos = R(30);
        f.retiradas = R(50);
        f.trocoEntregadores = R(-12.5);
        f.ticketEntregadores = R(-80);
        TotaisCaixa t = calculaTotaisCaixa(f);
        // Subtotal is change plus all sales: 100 + 250 + 27 + 20 = 397.
        QCOMPARE(t.subtotal, R(397));
        // Total takes payments and withdrawals off the subtotal: 397 − 30 − 50 = 317.
        QCOMPARE(t.total, R(317));
        // Expected cash: 100 + 250 − 30 − 50 = 270.
        QCOMPARE(t.dinheiroEsperado, R(270));
        QCOMPARE(t.diferenca.valor(BaldeTurno::Dinheiro), R(-270)); // nothing counted yet
        QCOMPARE(t.diferenca.valor(BaldeTurno::Cartao), R(-27));
        QCOMPARE(t.diferenca.valor(BaldeTurno::Pix), R(-20));
        // The result sums the three differences: −270 − 27 − 20 = −317.
        QCOMPARE(t.resultado, R(-317));
        // The two rider figures added: −12.5 + −80 = −92.5.
        QCOMPARE(t.totalEntregadores, R(-92.5));
        // Total plus the riders' figure: 317 − 92.5 = 224.5.
        QCOMPARE(t.saldoParcial, R(224.5));
        // A negative difference is styled red.
        QCOMPARE(estiloDiferenca(t.diferenca.valor(BaldeTurno::Dinheiro)),
                 QStringLiteral("QLabel{ background-color: red }"));

        f.contado.somar(BaldeTurno::Dinheiro, R(271));
        f.contado.somar(BaldeTurno::Cartao, R(27));
        f.contado.somar(BaldeTurno::Pix, R(19.99));
        t = calculaTotaisCaixa(f);
        // Counted minus expected: 271 − 270 = 1; card 27 − 27 = 0; PIX 19.99 − 20 = −0.01.
        QCOMPARE(t.diferenca.valor(BaldeTurno::Dinheiro), R(1));
        QCOMPARE(t.diferenca.valor(BaldeTurno::Cartao), Dinheiro());
        QCOMPARE(t.diferenca.valor(BaldeTurno::Pix), R(-0.01));
        // 1 + 0 − 0.01 = 0.99.
        QCOMPARE(t.resultado, R(0.99));
    }

    // Binary fractions must not turn an exact count red.
    void centavosExatosSaoVerdes()
    {
        FigurasCaixa f;
        f.troco = R(0.10);
        f.vendas.somar(BaldeTurno::Dinheiro, R(0.20));
        f.contado.somar(BaldeTurno::Dinheiro, R(0.30));
        // Shows that plain doubles leave a residue here, so an exact zero below comes from
        // Dinheiro's arithmetic.
        QVERIFY(0.10 + 0.20 - 0.30 != 0.0);
        const TotaisCaixa t = calculaTotaisCaixa(f);
        QCOMPARE(t.diferenca.valor(BaldeTurno::Dinheiro), Dinheiro());
        QCOMPARE(t.diferenca.valor(BaldeTurno::Dinheiro).texto(), QStringLiteral("0.00"));
        QCOMPARE(estiloDiferenca(t.diferenca.valor(BaldeTurno::Dinheiro)),
                 QStringLiteral("QLabel{ background-color: green }"));
        // The green/red boundary falls between these two: −0.004 shows green, −0.005 red.
        QCOMPARE(estiloDiferenca(R(-0.004)), QStringLiteral("QLabel{ background-color: green }"));
        QCOMPARE(estiloDiferenca(R(-0.005)), QStringLiteral("QLabel{ background-color: red }"));
    }

    void mensagemDoDiario()
    {
        FigurasCaixa f;
        f.troco = R(100);
        f.vendas.somar(BaldeTurno::Dinheiro, R(250));
        f.vendas.somar(BaldeTurno::Cartao, R(80.5));
        f.vendas.somar(BaldeTurno::Pix, R(19.5));
        f.retiradas = R(50);
        f.pagamentos = R(30);
        f.contado.somar(BaldeTurno::Dinheiro, R(999)); // counted amounts are not part of the report
        const qint64 fechamento = QDateTime(QDate(2026, 1, 2), QTime(20, 0, 0)).toSecsSinceEpoch();
        // Discounts 12.30 and vouchers 5 are passed in, not read from the figures.
        const QString texto = mensagemDiario(QStringLiteral("Maria Caixa"), fechamento, f, R(12.3), R(5));
        // Card shows twice with the same 80.50. Cash total is 100 + 250 − 50 − 30 = 270, the till
        // total adds card and PIX (270 + 80.50 + 19.50 = 370), and sales are 250 + 80.50 + 19.50 =
        // 350.
        const QString esperado = QString::fromUtf8("Resultado de vendas: Maria Caixa\n"
                                                   "Data: 02/01/26 20:00\n\n"
                                                   "Venda em Cartão: R$80.50\n"
                                                   "Recebimento em Cartão: R$80.50\n\n"
                                                   "Recebimento em PIX: R$19.50\n\n"
                                                   "Troco: R$100.00\n"
                                                   "Venda em Dinheiro: R$250.00\n"
                                                   "Retirada em dinheiro: R$50.00\n"
                                                   "Pagamentos efetuados: R$30.00\n"
                                                   "Total em Dinheiro: R$270.00\n\n"
                                                   "Total no caixa: R$370.00\n\n"
                                                   "Vendas (Cartão Dinheiro Pix)\n"
                                                   "Total: R$350.00\n\n"
                                                   "Descontos: R$12.30\n"
                                                   "Vouchers: R$5.00\n\n");
        QCOMPARE(texto, esperado);
    }

    void transferenciaDeUmPagamento_data()
    {
        QTest::addColumn<double>("valor");
        QTest::addColumn<double>("troco");
        QTest::addColumn<double>("levado");
        QTest::addColumn<double>("cobrado");
        // The change carried is the cash handed over minus the bill (100 − 72.50 = 27.50); the
        // charged total is always the bill's value.
        QTest::newRow("paga com 100 uma conta de 72.50") << 72.50 << 100.0 << 27.50 << 72.50;
        // With nothing handed over the change is zero, not negative.
        QTest::newRow("sem troco") << 40.0 << 0.0 << 0.0 << 40.0;
        QTest::newRow("valor exato") << 40.0 << 40.0 << 0.0 << 40.0;
        // 0.30 − 0.20 must come out as exactly 0.10 despite binary fractions.
        QTest::newRow("centavos") << 0.20 << 0.30 << 0.10 << 0.20;
    }
    void transferenciaDeUmPagamento()
    {
        QFETCH(double, valor);
        QFETCH(double, troco);
        QFETCH(double, levado);
        QFETCH(double, cobrado);
        const LinhaTransferencia t = transferenciaDoPagamento(R(valor), R(troco));
        QCOMPARE(t.valor, R(levado));
        QCOMPARE(t.total, R(cobrado));
    }

    void reciboDeRetirada()
    {
        // Lines end in CRLF: shop name, a blank line, the amount with two decimals, the note, then
        // "Data:" with no space and a two-digit year, and a final blank line.
        const QString texto = Retirada::textoRecibo(QString::fromUtf8("Pizzaria Bella Massa"), R(12.5),
                                                    QString::fromUtf8("Pão e gás"), QDate(2026, 1, 2));
        QCOMPARE(texto.toUtf8(),
                 QByteArray("Pizzaria Bella Massa\r\n\r\nRetirada: R$12.50\r\nObs: P\xc3\xa3o e g\xc3\xa1s\r\n"
                            "Data:02/01/26\r\n\r\n"));
        // An empty note still prints its "Obs: " line.
        QVERIFY(Retirada::textoRecibo("Loja", R(1), QString(), QDate(2026, 1, 2)).contains("\r\nObs: \r\n"));
    }

    // The detail sums cash, card and PIX by payment code and brand name; online and other
    // codes are listed only.
    void somasDoDetalhe()
    {
        // Fields are id, payment code, brand and value. Code 1 is cash, code 2 with brand "PIX" is
        // PIX, and code 2 with any other brand, empty included, is card; codes 32 and 4 reach no
        // sum.
        const QList<QueryUtility::Turnos::PagamentoTurno> pagamentos = {
            {1, 2, "PIX", R(10)},  {2, 2, "Visa", R(1000)}, {3, 2, "", R(5)},    {4, 1, "", R(2500.50)},
            {5, 32, "Visa", R(7)}, {6, 4, "", R(9)},        {7, 1, "", R(0.10)}, {8, 1, "", R(0.20)},
        };
        const SomasTurno s = somaPagamentosTurno(pagamentos);
        QCOMPARE(s.valor(BaldeTurno::Pix), R(10));
        // Card: 1000 + 5 = 1005.
        QCOMPARE(s.valor(BaldeTurno::Cartao), R(1005));
        // Cash: 2500.50 + 0.10 + 0.20 = 2500.80, exact to the cent.
        QCOMPARE(s.valor(BaldeTurno::Dinheiro), R(2500.80));
    }

    void pagamentoDoEntregador_data()
    {
        using Entregas = QList<QueryUtility::Despesas::EntregaTurno>;
        QTest::addColumn<Entregas>("entregas");
        QTest::addColumn<int>("repasse");
        QTest::addColumn<double>("pendente");
        QTest::addColumn<double>("diaria");
        QTest::addColumn<double>("bruto");
        QTest::addColumn<double>("liquido");
        QTest::addColumn<double>("devido");
        const Entregas ifood{{1, "IFOOD", R(10)}};
        // With a rate of 12 an IFOOD delivery of 10 pays 10 × 0.88 = 8.80.
        QTest::newRow("ifood com taxa 12") << ifood << 100 << 0.0 << 0.0 << 8.80 << 8.80 << 8.80;
        // The rate applies only to IFOOD deliveries.
        QTest::newRow("mesma taxa fora do ifood")
            << Entregas{{1, "maria", R(10)}} << 100 << 0.0 << 0.0 << 10.0 << 10.0 << 10.0;
        // Gross 10 + 8.80 + 5 = 23.80, net 70% of it = 16.66, and owed adds the daily 40 = 56.66.
        QTest::newRow("repasse 70 e diaria") << Entregas{{1, "maria", R(10)}, {2, "IFOOD", R(10)}, {3, "ana", R(5)}}
                                             << 70 << 0.0 << 40.0 << 23.80 << 16.66 << 56.66;
        // The pending amount is subtracted: 10 + 20 − 15 = 15.
        QTest::newRow("pendencia desconta")
            << Entregas{{1, "maria", R(10)}} << 100 << 15.0 << 20.0 << 10.0 << 10.0 << 15.0;
        // With no deliveries only the daily rate is owed.
        QTest::newRow("sem entregas") << Entregas{} << 100 << 0.0 << 35.0 << 0.0 << 0.0 << 35.0;
        // The commission's fractions of a cent count together: 3 × 4.884 is 14.652, not 3 × 4.88.
        QTest::newRow("frações do ifood somadas")
            << Entregas{{1, "IFOOD", R(5.55)}, {2, "IFOOD", R(5.55)}, {3, "IFOOD", R(5.55)}} << 100 << 0.0 << 0.0
            << 14.65 << 14.65 << 14.65;
    }
    void pagamentoDoEntregador()
    {
        QFETCH(QList<QueryUtility::Despesas::EntregaTurno>, entregas);
        QFETCH(int, repasse);
        QFETCH(double, pendente);
        QFETCH(double, diaria);
        QFETCH(double, bruto);
        QFETCH(double, liquido);
        QFETCH(double, devido);
        // 12 is the IFOOD rate used in every row.
        const CalculoEntregador c = calculaPagtoEntregador(entregas, 12, repasse, R(pendente), R(diaria));
        // The count of deliveries equals the list's size.
        QCOMPARE(c.entregas, entregas.size());
        QCOMPARE(c.bruto, R(bruto));
        QCOMPARE(c.liquido, R(liquido));
        QCOMPARE(c.devido, R(devido));
    }

    // The approval board: sales, counts and differences of a signed shift, exact to the cent.
    void prestacaoDeUmTurno()
    {
        QueryUtility::Turnos::LinhaFechamento l;
        l.abertura = R(50);
        l.vendaDinheiro = R(100);
        l.totalDinheiro = R(100);
        l.vendaCartao = R(80);
        l.totalCartao = R(79.99);
        l.vendaPix = R(1200);
        l.totalPix = R(1500);
        const Prestacao p = calculaPrestacao(l, R(20), R(30));
        // Sales of the three kinds: 100 + 80 + 1200 = 1380.
        QCOMPARE(p.vendaTotal, R(1380));
        QCOMPARE(p.diferenca.valor(BaldeTurno::Dinheiro), Dinheiro()); // 100 counted − (100 + 50 − 20 − 30)
        // Card: 79.99 counted − 80 sold = −0.01; PIX: 1500 − 1200 = 300.
        QCOMPARE(p.diferenca.valor(BaldeTurno::Cartao), R(-0.01));
        QCOMPARE(p.diferenca.valor(BaldeTurno::Pix), R(300));
        // The sum of the differences: 0 − 0.01 + 300 = 299.99.
        QCOMPARE(p.resultado, R(299.99));
        // The change is the opening amount, and payments and withdrawals are the second and third
        // arguments as given.
        QCOMPARE(p.troco, R(50));
        QCOMPARE(p.pagamentos, R(20));
        QCOMPARE(p.retiradas, R(30));
    }
};

// QTEST_MAIN rather than the GUI-less main, so these tests run with an application object able to
// back widgets.
QTEST_MAIN(TstTotaisCaixa)
#include "tst_totaiscaixa.moc"
