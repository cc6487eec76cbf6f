/*
 * Checks the bill arithmetic in calculoconta and servicoconta with no window and no database: each
 * test fills a ContaCalculo by hand, runs atualizaValores or one of the free functions, and
 * compares the money fields, the display texts and the payment rows. Amounts are typed as doubles
 * in reais and turned into Dinheiro by the local D helpers, so each comparison is exact to the
 * cent. Data-driven slots pair a _data table with a body that fetches its columns by name, so a
 * column's name and type must match in both. The suite uses QTEST_GUILESS_MAIN, so no widget is
 * ever created.
 */
#include "support/dinheiroteste.h"
#include "tables/calculoconta.h"
#include "tables/servicoconta.h"

#include <QtTest>

namespace {
// Wraps Dinheiro::reais so that the test tables can write amounts such as 33.34 as plain literals.
Dinheiro D(double reais)
{
    return Dinheiro::reais(reais);
}
// The list form, for instalment plans: each value is converted on its own, so {33.34, 33.33,
// 33.33} stays three separate cent amounts with nothing redistributed between them.
QList<Dinheiro> D(const QList<double> &reais)
{
    QList<Dinheiro> r;
    for (double v : reais)
        r << Dinheiro::reais(v);
    return r;
}
} // namespace

// The bill's arithmetic apart from the window: what is due, change, discounts, vouchers,
// cashback, late fees, instalments and payment rows, all to the cent.
class TstCalculoConta : public QObject
{
    Q_OBJECT

    static ContaCalculo mesa(double valor, int pessoas = 1)
    {
        // A table bill with entry on, cashier id 2 and a fixed clock; mesaDeTresPessoas expects
        // the payment row to carry exactly this id and this timestamp.
        ContaCalculo c;
        c.tipoFechamento = TipoFechamento::Mesa;
        c.radioComEntrada = true;
        c.valor = D(valor);
        c.numPessoas = pessoas;
        c.idUsuario = 2;
        c.agora = 1767300000;
        return c;
    }

private slots:
    // One row per bill: kind, amounts in, what is due, the change, what was taken off.
    void figuras_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<double>("valor");
        QTest::addColumn<double>("totalPago");
        QTest::addColumn<double>("desconto");
        QTest::addColumn<double>("cashback");
        QTest::addColumn<double>("voucher");
        QTest::addColumn<double>("servico");
        QTest::addColumn<double>("retirado");
        QTest::addColumn<double>("couvert");
        QTest::addColumn<int>("modo");
        QTest::addColumn<double>("pago");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("troco");
        QTest::addColumn<double>("descontoAplicado");
        QTest::addColumn<double>("voucherAplicado");
        QTest::addColumn<bool>("insuficiente");

        // Service is added on top of the value: 90.00 plus 9.00 gives a total of 99.00.
        QTest::newRow("mesa de 3, 90.00, serviço 10") << 0 << 90.0 << 0.0 << 0.0 << 0.0 << 0.0 << 9.0 << 0.0 << 0.0 << 0
                                                      << 0.0 << 99.0 << 0.0 << 0.0 << 0.0 << false;
        // The waived service cancels the service: 90 + 9 - 9 leaves 90.00.
        QTest::newRow("serviço dispensado") << 0 << 90.0 << 0.0 << 0.0 << 0.0 << 0.0 << 9.0 << 9.0 << 0.0 << 0 << 0.0
                                            << 90.0 << 0.0 << 0.0 << 0.0 << false;
        // What is left is 50 - 20 = 30, and a voucher of 40 is above it, so it is not applied at
        // all (voucherAplicado 0) rather than being cut down to 30.
        QTest::newRow("voucher 40 maior que o resto de 30 não entra")
            << 0 << 50.0 << 20.0 << 0.0 << 0.0 << 40.0 << 0.0 << 0.0 << 0.0 << 0 << 0.0 << 30.0 << 0.0 << 0.0 << 0.0
            << false;
        QTest::newRow("voucher 30 cobre o resto") << 0 << 50.0 << 20.0 << 0.0 << 0.0 << 30.0 << 0.0 << 0.0 << 0.0 << 0
                                                  << 0.0 << 0.0 << 0.0 << 0.0 << 30.0 << false;
        // 10.00 - 6.55 leaves exactly 3.45, so the voucher is taken as equal to the remainder, and
        // only the 1.00 of service stays due.
        QTest::newRow("6.55 pago de 10.00 aceita voucher de 3.45")
            << 0 << 10.0 << 6.55 << 0.0 << 0.0 << 3.45 << 1.0 << 0.0 << 0.0 << 0 << 0.0 << 1.0 << 0.0 << 0.0 << 3.45
            << false;
        // With a partial payment, discount, service and cover charge all count: 100 - 30 - 5 + 10
        // + 12 = 87.
        QTest::newRow("couvert e serviço com parcial") << 0 << 100.0 << 30.0 << 5.0 << 0.0 << 0.0 << 10.0 << 0.0 << 12.0
                                                       << 0 << 0.0 << 87.0 << 0.0 << 5.0 << 0.0 << false;
        // Cash below the total marks the bill as short, and the change stays at zero instead of
        // going negative.
        QTest::newRow("20.00 em dinheiro numa conta de 35.00") << 0 << 35.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0
                                                               << 0.0 << 1 << 20.0 << 35.0 << 0.0 << 0.0 << 0.0 << true;
        // A zero typed amount in cash means the exact bill, not a shortfall.
        QTest::newRow("dinheiro sem valor digitado: conta exata")
            << 0 << 35.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 1 << 0.0 << 35.0 << 0.0 << 0.0 << 0.0
            << false;
        QTest::newRow("50.00 em dinheiro: troco 15.00") << 0 << 35.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0
                                                        << 1 << 50.0 << 35.0 << 15.0 << 0.0 << 0.0 << false;
        QTest::newRow("cartão paga o total") << 0 << 35.0 << 0.0 << 0.0 << 0.0 << 0.0 << 3.5 << 0.0 << 0.0 << 2 << 0.0
                                             << 38.5 << 0.0 << 0.0 << 0.0 << false;
        // The discount is capped at the value, 20 of the 25 asked for, while the 2.00 of service
        // is still charged, so the total is 2.00.
        QTest::newRow("cashback maior que a conta: nada abaixo de zero")
            << 0 << 20.0 << 0.0 << 25.0 << 25.0 << 0.0 << 2.0 << 0.0 << 0.0 << 0 << 0.0 << 2.0 << 0.0 << 20.0 << 0.0
            << false;
        // The discount is capped at what is still due after the earlier payment: 30 - 10 = 20.
        QTest::newRow("desconto e cashback só até o devido") << 0 << 30.0 << 10.0 << 25.0 << 10.0 << 0.0 << 0.0 << 0.0
                                                             << 0.0 << 0 << 0.0 << 0.0 << 0.0 << 20.0 << 0.0 << false;
        // Kind 7 caps the voucher instead of rejecting it: after the 10 discount, 90 of the 120
        // voucher is applied, and the total reaches zero.
        QTest::newRow("conta aberta: voucher de 120 e 10.00 de desconto em 100.00 dá zero")
            << 7 << 100.0 << 0.0 << 10.0 << 0.0 << 120.0 << 0.0 << 0.0 << 0.0 << 0 << 0.0 << 0.0 << 0.0 << 10.0 << 90.0
            << false;
        // 100 - 10 - 20 = 70 is due, and the 100 in cash gives 30 of change.
        QTest::newRow("conta aberta com desconto") << 7 << 100.0 << 0.0 << 10.0 << 0.0 << 20.0 << 0.0 << 0.0 << 0.0 << 1
                                                   << 100.0 << 70.0 << 30.0 << 10.0 << 20.0 << false;
        // Kind 1 also caps: 40 - 10 leaves 30, so only 30 of the 50 voucher is applied.
        QTest::newRow("consignado: voucher limitado ao devido")
            << 1 << 40.0 << 0.0 << 10.0 << 0.0 << 50.0 << 0.0 << 0.0 << 0.0 << 0 << 0.0 << 0.0 << 0.0 << 10.0 << 30.0
            << false;
    }
    void figuras()
    {
        QFETCH(int, tipo);
        QFETCH(double, valor);
        QFETCH(double, totalPago);
        QFETCH(double, desconto);
        QFETCH(double, cashback);
        QFETCH(double, voucher);
        QFETCH(double, servico);
        QFETCH(double, retirado);
        QFETCH(double, couvert);
        QFETCH(int, modo);
        QFETCH(double, pago);
        // Each row is built on a three-guest table bill, and only the bill's kind is overridden
        // here.
        ContaCalculo c = mesa(valor, 3);
        c.tipoFechamento = TipoFechamento(tipo);
        c.totalPago = D(totalPago);
        c.desconto = D(desconto);
        c.cashbackNoDesconto = D(cashback);
        c.voucher = D(voucher);
        c.servico = D(servico);
        c.servicoRetirado = D(retirado);
        c.couvert = D(couvert);
        // The mode is set on both fields, as the window does, since the calculation reads each of
        // them.
        c.modoEscolhido = c.modoPagto = modo;
        c.valorPago = D(pago);
        atualizaValores(c);
        QTEST(c.total.emReais(), "total");
        QTEST(c.troco.emReais(), "troco");
        QTEST(c.descontoAplicado.emReais(), "descontoAplicado");
        QTEST(c.voucherAplicado.emReais(), "voucherAplicado");
        QTEST(c.pagoInsuficiente, "insuficiente");
        // No row may end below zero, whatever the mix of discounts, vouchers and payments.
        QVERIFY(c.total >= Dinheiro());
        // One payment row: never negative, and what it pays is what is due.
        QCOMPARE(c.pagamentos.size(), 1);
        QCOMPARE(c.pagamentos.first().valor, c.total);
        QVERIFY(c.pagamentos.first().valor >= Dinheiro());
    }

    void mesaDeTresPessoas()
    {
        ContaCalculo c = mesa(90.0, 3);
        c.servico = D(9.0);
        atualizaValores(c);
        // Per person: 99.00 / 3 = 33.00.
        QCOMPARE(c.textos.total, QStringLiteral("99.00"));
        QCOMPARE(c.textos.servico, QStringLiteral("9.00"));
        QCOMPARE(c.textos.pessoas, QStringLiteral("3 pessoas"));
        QCOMPARE(c.textos.valorPessoa, QStringLiteral("33.00"));
        // A single guest uses the singular label, so the number of guests is read on every run of
        // atualizaValores.
        c.numPessoas = 1;
        atualizaValores(c);
        QCOMPARE(c.textos.pessoas, QStringLiteral("1 pessoa"));
        // The row the table's closing writes: the total, nothing handed over, the cashier now.
        c.modoPagto = c.modoEscolhido = 2;
        c.idBandeira = 5;
        atualizaValores(c);
        // The row takes the bill's mode, brand, cashier and clock as they are at the time of the
        // calculation.
        const LinhaPagamento p = c.pagamentos.first();
        QCOMPARE(p.valor, D(99.0));
        QCOMPARE(p.troco, Dinheiro());
        QCOMPARE(p.modo, 2);
        QCOMPARE(p.bandeira, 5);
        QCOMPARE(p.caixa, 2);
        QCOMPARE(p.data, Q_INT64_C(1767300000));
    }

    // A split keeps its own rows, and the bill shows what they pay, with no change.
    void divisaoNaoESubstituida()
    {
        ContaCalculo c = mesa(50.0);
        // Mode 16 with two preset rows: atualizaValores keeps them instead of writing its usual
        // single row.
        c.modoPagto = c.modoEscolhido = 16;
        LinhaPagamento a, b;
        a.valor = D(7.78);
        a.troco = D(10.0); // cash handed over for its part
        b.valor = D(42.22);
        c.pagamentos = {a, b};
        atualizaValores(c);
        QCOMPARE(c.pagamentos.size(), 2);
        // The paid text is the sum of the rows, 7.78 + 42.22 = 50.00, and the cash field of a row
        // does not turn into change on the bill.
        QCOMPARE(c.textos.pagamento, QStringLiteral("50.00"));
        QCOMPARE(c.textos.troco, QStringLiteral("0.00"));
    }

    // The cash handed over at a table is kept with its payment, as a counter sale keeps
    // it; a card pays the total and hands nothing over.
    void mesaGuardaODinheiroEntregue_data()
    {
        QTest::addColumn<int>("modo");
        QTest::addColumn<double>("digitado");
        QTest::addColumn<double>("entregue");
        QTest::addColumn<QString>("troco");
        // The row's troco field keeps the 100.00 handed over, while the change shown is 100 - 99 =
        // 1.00.
        QTest::newRow("dinheiro com troco") << 1 << 100.0 << 100.0 << "1.00";
        QTest::newRow("dinheiro exato") << 1 << 99.0 << 99.0 << "0.00";
        // No typed amount leaves nothing recorded as handed over, and no change either.
        QTest::newRow("dinheiro sem valor digitado") << 1 << 0.0 << 0.0 << "0.00";
        QTest::newRow("cartão") << 2 << 0.0 << 0.0 << "0.00";
    }
    void mesaGuardaODinheiroEntregue()
    {
        QFETCH(int, modo);
        QFETCH(double, digitado);
        QFETCH(double, entregue);
        QFETCH(QString, troco);
        ContaCalculo c = mesa(90.0);
        c.servico = D(9.0);
        c.modoPagto = c.modoEscolhido = modo;
        c.valorPago = D(digitado);
        atualizaValores(c);
        QCOMPARE(c.pagamentos.size(), 1);
        QCOMPARE(c.pagamentos.first().valor, D(99.0));
        QCOMPARE(c.pagamentos.first().troco, D(entregue));
        QCOMPARE(c.textos.troco, troco);
    }

    void novoPedido_data()
    {
        QTest::addColumn<int>("modo");
        QTest::addColumn<double>("pago");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("troco");
        QTest::addColumn<bool>("insuficiente");
        // The row's value is what is due and its troco field is the cash given: 50 handed over, so
        // the change is 15.
        QTest::newRow("dinheiro: o total é o devido, o entregue é o pagamento") << 1 << 50.0 << 35.0 << 15.0 << false;
        // 30 in cash against 35 is short, and the change stays at zero.
        QTest::newRow("dinheiro abaixo") << 1 << 30.0 << 35.0 << 0.0 << true;
        QTest::newRow("cartão: o total é o devido") << 2 << 0.0 << 35.0 << 0.0 << false;
    }
    void novoPedido()
    {
        QFETCH(int, modo);
        QFETCH(double, pago);
        ContaCalculo c;
        c.tipoFechamento = TipoFechamento::PedidoNovo;
        c.radioComEntrada = true;
        c.valor = D(35.0);
        // The entry and the instalment both equal the whole value, so this new order is settled in
        // one payment.
        c.valorEntrada = c.valorParcela = D(35.0);
        c.modoEscolhido = c.modoPagto = modo;
        c.valorPago = D(pago);
        atualizaValores(c);
        QTEST(c.total.emReais(), "total");
        QTEST(c.troco.emReais(), "troco");
        QTEST(c.pagoInsuficiente, "insuficiente");
        QCOMPARE(c.textos.total, c.total.texto());
        // With cash the paid text shows what was handed over, and with any other mode it shows the
        // total.
        QCOMPARE(c.textos.pagamento, modo == 1 ? D(pago).texto() : c.total.texto());
        QCOMPARE(c.pagamentos.first().valor, D(35.0));
        QCOMPARE(c.pagamentos.first().troco, modo == 1 ? D(pago) : Dinheiro());
    }

    void multas()
    {
        ContaCalculo c;
        c.tipoFechamento = TipoFechamento::Parcela;
        c.radioComEntrada = true;
        c.valor = D(100.0);
        // In the late-fee kinds percDesconto acts as a fee rate: 2% of 100 is 2.00, held in
        // servico, for a total of 102.00.
        c.percDesconto = 2;
        c.numPessoas = 3;
        atualizaValores(c);
        QCOMPARE(c.servico, D(2.0));
        QCOMPARE(c.total, D(102.0));
        QCOMPARE(c.valorParcela, D(102.0));
        // These kinds relabel the guest fields: the label reads "Parcela", numPessoas is shown as
        // plain text, and the service caption becomes the fee caption.
        QCOMPARE(c.textos.pessoas, QStringLiteral("Parcela"));
        QCOMPARE(c.textos.valorPessoa, QStringLiteral("3"));
        QCOMPARE(c.textos.legendaTaxaServico, QStringLiteral("Multa (R$)"));

        // Several instalments: each one's fee to the cent, the total their sum.
        c.tipoFechamento = TipoFechamento::VariasParcelas;
        // The fee is rounded per instalment, not on the sum: 33.34 and both 33.33 each give 0.67,
        // which adds to 2.01, one cent above 2% of 100.
        c.parcelasSelecionadas = D({33.34, 33.33, 33.33});
        c.valor = D(100.0);
        atualizaValores(c);
        QCOMPARE(c.servico, D(2.01));
        QCOMPARE(c.total, D(102.01));
        // Each instalment with its fee, to the cent: 34.01 + 34.00 + 34.00.
        Dinheiro soma;
        for (Dinheiro v : qAsConst(c.parcelasSelecionadas))
            soma += v + multaParcela(v, 2);
        // multaParcela must use the same rounding as atualizaValores, or this sum would differ
        // from the total by a cent.
        QCOMPARE(c.total, soma);
        QCOMPARE(c.textos.pessoas, QStringLiteral("Parcela(s)"));
    }

    // Parts always add up to what they share, the remainder cent on the last.
    void partesSomamOTotal_data()
    {
        QTest::addColumn<double>("base");
        QTest::addColumn<int>("n");
        QTest::addColumn<bool>("comEntrada");
        QTest::addColumn<double>("entrada");
        QTest::addColumn<QList<double>>("partes");
        // Without an entry the base is split evenly in cents and the leftover goes on the last
        // part: 3 * 33.33 = 99.99, so the last part is 33.34.
        QTest::newRow("100 em 3") << 100.0 << 3 << false << 0.0 << QList<double>{33.33, 33.33, 33.34};
        QTest::newRow("100 em 3 com a entrada automática")
            << 100.0 << 3 << true << 33.33 << QList<double>{33.33, 33.33, 33.34};
        // With an entry, the rest is split over the remaining parts: 100 - 40 = 60, which gives
        // two parts of 30.
        QTest::newRow("entrada de 40 em 100") << 100.0 << 3 << true << 40.0 << QList<double>{40.0, 30.0, 30.0};
        // The 65 left is split in three: 21.66 twice, and the last one takes 65 - 43.32 = 21.68.
        QTest::newRow("entrada de 35 em 100, 4 vezes")
            << 100.0 << 4 << true << 35.0 << QList<double>{35.0, 21.66, 21.66, 21.68};
        QTest::newRow("100 em 4") << 100.0 << 4 << false << 0.0 << QList<double>{25.0, 25.0, 25.0, 25.0};
        // Five cents in three parts: one cent each, and the two cents left over go on the last
        // part.
        QTest::newRow("cinco centavos em 3") << 0.05 << 3 << false << 0.0 << QList<double>{0.01, 0.01, 0.03};
        // A count of zero is treated as one part holding the whole base.
        QTest::newRow("máximo vazio: uma parcela") << 99.99 << 0 << false << 0.0 << QList<double>{99.99};
        // With one part, the typed entry is ignored and that part is the whole 80.
        QTest::newRow("uma parcela com entrada") << 80.0 << 1 << true << 10.0 << QList<double>{80.0};
        // An entry above the base is kept as it is and the later parts are zero, which is why the
        // sum check below skips this row.
        QTest::newRow("entrada acima da base: nada depois")
            << 50.0 << 3 << true << 60.0 << QList<double>{60.0, 0.0, 0.0};
    }
    void partesSomamOTotal()
    {
        QFETCH(double, base);
        QFETCH(int, n);
        QFETCH(bool, comEntrada);
        QFETCH(double, entrada);
        QFETCH(QList<double>, partes);
        const QList<Dinheiro> r = valoresParcelas(D(base), n, comEntrada, D(entrada));
        QCOMPARE(r, D(partes));
        // The parts add up to the base in every case except an entry larger than the base.
        if (!comEntrada || entrada <= base) {
            Dinheiro soma;
            for (Dinheiro v : r)
                soma += v;
            QCOMPARE(soma, D(base));
        }
    }

    // The down payment proposed before the cashier types one; with it, the plan's parts still
    // add up to the base.
    void entradaProposta_data()
    {
        QTest::addColumn<double>("base");
        QTest::addColumn<int>("n");
        QTest::addColumn<double>("entrada");
        // The proposed entry is the base divided by the count, cut to the cent: 100 / 3 gives
        // 33.33.
        QTest::newRow("100 em 3") << 100.0 << 3 << 33.33;
        QTest::newRow("100 em 4") << 100.0 << 4 << 25.0;
        QTest::newRow("10 em 3") << 10.0 << 3 << 3.33;
        QTest::newRow("cinco centavos em 3: o resto vai à última") << 0.05 << 3 << 0.01;
        // One cent in two parts proposes zero, so the whole cent is left for the last part.
        QTest::newRow("um centavo em 2") << 0.01 << 2 << 0.0;
        QTest::newRow("uma parcela: tudo") << 80.0 << 1 << 80.0;
        // A count of zero proposes the whole base, as one part would.
        QTest::newRow("nenhuma parcela conta como uma") << 80.0 << 0 << 80.0;
        QTest::newRow("base zero") << 0.0 << 3 << 0.0;
    }
    void entradaProposta()
    {
        QFETCH(double, base);
        QFETCH(int, n);
        QFETCH(double, entrada);
        QCOMPARE(entradaPadrao(D(base), n), D(entrada));
        Dinheiro soma;
        // With the proposed entry, the plan still sums to the base, because the remainder always
        // falls on the last part.
        for (Dinheiro v : valoresParcelas(D(base), n, true, entradaPadrao(D(base), n)))
            soma += v;
        QCOMPARE(soma, D(base));
        // The bill's ordinary instalment is the same figure.
        ContaCalculo c;
        c.tipoFechamento = TipoFechamento::ConsignacaoNova;
        c.valor = D(base);
        c.numParcelas = n;
        // calcParcela for a new consignment must match entradaPadrao, so that the window and the
        // plan start from one figure.
        QCOMPARE(calcParcela(c), D(entrada));
    }

    void rotuloDasParcelas()
    {
        ContaCalculo c;
        c.tipoFechamento = TipoFechamento::PedidoNovo;
        c.valor = D(100.0);
        c.numParcelas = 3;
        c.radioComEntrada = true;
        c.valorEntrada = D(33.33);
        c.valorParcela = D(33.33);
        atualizaValores(c);
        // After the 33.33 entry, the 66.67 left splits as 33.33 and 33.34, and the label groups
        // the equal parts and then adds the odd last one.
        QCOMPARE(c.textos.calcParcelas, QStringLiteral("+ 1 * 33.33 + 33.34"));
        QCOMPARE(calcParcela(c), D(33.33));
        c.valorEntrada = D(40.0);
        atualizaValores(c);
        // An entry of 40 leaves 60, which is two even parts of 30, so no odd part is shown.
        QCOMPARE(c.textos.calcParcelas, QStringLiteral("+ 2 * 30.00"));
        c.radioComEntrada = false;
        atualizaValores(c);
        // Without an entry the label loses its leading "+" and all three parts are listed.
        QCOMPARE(c.textos.calcParcelas, QStringLiteral("2 * 33.33 + 33.34"));
        c.valor = D(90.0);
        atualizaValores(c);
        QCOMPARE(c.textos.calcParcelas, QStringLiteral("3 * 30.00"));
        c.numParcelas = 1;
        c.radioComEntrada = true;
        atualizaValores(c);
        // A single instalment has nothing to break down, so the label is empty.
        QCOMPARE(c.textos.calcParcelas, QString());
        // Late-fee kinds share the value with the fee; the others what is left after the
        // discount and voucher, never below zero.
        c.tipoFechamento = TipoFechamento::Parcela;
        c.desconto = D(2.0);
        // In a late-fee kind the figure in desconto is added to the value rather than taken from
        // it: 90 + 2 = 92.
        QCOMPARE(baseParcelas(c), D(92.0));
        c.tipoFechamento = TipoFechamento::PedidoNovo;
        c.voucher = D(100.0);
        // In the other kinds, discount and voucher are subtracted: 90 - 2 - 100 is negative, so
        // the base is cut to zero.
        QCOMPARE(baseParcelas(c), Dinheiro());
    }

    // Schedules A and B, as epoch seconds.
    void cronogramas_data()
    {
        QTest::addColumn<bool>("esquemaA");
        QTest::addColumn<bool>("comEntrada");
        QTest::addColumn<QList<qint64>>("vencimentos");
        QTest::addColumn<QList<int>>("pagos");
        const QDateTime agora(QDate(2026, 1, 31), QTime(15, 0));
        const QDateTime base(QDate(2025, 12, 10), QTime(9, 0));
        const QDateTime parcela(QDate(2026, 2, 28), QTime(0, 0));
        // Schedule A with an entry: the first part is due now and marked paid, and the next ones
        // run monthly from the instalment date.
        QTest::newRow("A com entrada") << true << true
                                       << QList<qint64>{agora.toSecsSinceEpoch(), parcela.toSecsSinceEpoch(),
                                                        parcela.addMonths(1).toSecsSinceEpoch()}
                                       << QList<int>{1, 0, 0};
        // Without an entry, both schedules run monthly from the instalment date and nothing is
        // marked paid.
        QTest::newRow("A sem entrada") << true << false
                                       << QList<qint64>{parcela.toSecsSinceEpoch(),
                                                        parcela.addMonths(1).toSecsSinceEpoch(),
                                                        parcela.addMonths(2).toSecsSinceEpoch()}
                                       << QList<int>{0, 0, 0};
        // Schedule B with an entry: every due date, the first included, runs monthly from the base
        // date.
        QTest::newRow("B com entrada") << false << true
                                       << QList<qint64>{base.toSecsSinceEpoch(), base.addMonths(1).toSecsSinceEpoch(),
                                                        base.addMonths(2).toSecsSinceEpoch()}
                                       << QList<int>{1, 0, 0};
        QTest::newRow("B sem entrada") << false << false
                                       << QList<qint64>{parcela.toSecsSinceEpoch(),
                                                        parcela.addMonths(1).toSecsSinceEpoch(),
                                                        parcela.addMonths(2).toSecsSinceEpoch()}
                                       << QList<int>{0, 0, 0};
    }
    void cronogramas()
    {
        QFETCH(bool, esquemaA);
        QFETCH(bool, comEntrada);
        QFETCH(QList<qint64>, vencimentos);
        QFETCH(QList<int>, pagos);
        const QDateTime agora(QDate(2026, 1, 31), QTime(15, 0));
        const QDateTime base(QDate(2025, 12, 10), QTime(9, 0));
        const QDateTime parcela(QDate(2026, 2, 28), QTime(0, 0));
        // Mode 2 is passed, and only the first part carries it in every case, whether or not there
        // is an entry.
        const QList<ParcelaPlano> p = cronograma(esquemaA, D({40.0, 30.0, 30.0}), comEntrada, 2, agora, base, parcela);
        QCOMPARE(p.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(p[i].numero, i + 1);
            QCOMPARE(p[i].vencimento, vencimentos[i]);
            QCOMPARE(p[i].pago, pagos[i]);
            QCOMPARE(p[i].modo, i == 0 ? 2 : 0);
        }
        // The schedule keeps the given values, 40 + 30 + 30, so its total is still 100.
        QCOMPARE(p[0].valor + p[1].valor + p[2].valor, D(100.0));
    }

    // What a bill takes off that was typed at it (and may need a manager): not the
    // customer's cashback inside the discount, her own voucher, nor a coupon's figures.
    void descontoDigitado_data()
    {
        QTest::addColumn<double>("desconto");
        QTest::addColumn<double>("cashback");
        QTest::addColumn<double>("voucher");
        QTest::addColumn<bool>("doCliente");
        QTest::addColumn<bool>("deCupom");
        QTest::addColumn<double>("jaDado"); // what the order carried before
        QTest::addColumn<bool>("digitado");
        // clang-format off
        QTest::newRow("nada") << 0.0 << 0.0 << 0.0 << false << false << 0.0 << false;
        QTest::newRow("desconto") << 5.0 << 0.0 << 0.0 << false << false << 0.0 << true;
        QTest::newRow("um centavo") << 0.01 << 0.0 << 0.0 << false << false << 0.0 << true;
        // Cashback inside the discount does not count as typed: 5 - 5 leaves nothing, while 7 - 5
        // leaves 2, which does.
        QTest::newRow("só o cashback") << 5.0 << 5.0 << 0.0 << false << false << 0.0 << false;
        QTest::newRow("cashback e desconto") << 7.0 << 5.0 << 0.0 << false << false << 0.0 << true;
        QTest::newRow("voucher digitado") << 0.0 << 0.0 << 3.0 << false << false << 0.0 << true;
        // The customer's own voucher is not counted, but a discount typed next to it still is.
        QTest::newRow("voucher do cliente") << 0.0 << 0.0 << 3.0 << true << false << 0.0 << false;
        QTest::newRow("voucher do cliente e desconto") << 2.0 << 0.0 << 3.0 << true << false << 0.0 << true;
        // A coupon's figures are never counted as typed, whatever their size.
        QTest::newRow("cupom") << 4.0 << 0.0 << 3.0 << false << true << 0.0 << false;
        // Counted against what the order already had: 4 + 3 = 7 is not above 7, while 4 + 3.01 =
        // 7.01 is above it by one cent.
        QTest::newRow("o que o pedido já tinha") << 4.0 << 0.0 << 3.0 << false << false << 7.0 << false;
        QTest::newRow("mais que o pedido tinha") << 4.0 << 0.0 << 3.01 << false << false << 7.0 << true;
        QTest::newRow("menos que o pedido tinha") << 1.0 << 0.0 << 0.0 << false << false << 7.0 << false;
        // 12 - 5 of cashback leaves 7, the same as what was already given, so nothing new was
        // typed.
        QTest::newRow("cashback além do já dado") << 12.0 << 5.0 << 0.0 << false << false << 7.0 << false;
        // clang-format on
    }
    void descontoDigitado()
    {
        QFETCH(double, desconto);
        QFETCH(double, cashback);
        QFETCH(double, voucher);
        QFETCH(bool, doCliente);
        QFETCH(bool, deCupom);
        QFETCH(double, jaDado);
        // The global function is called with ::, because the slot has the same name and would
        // otherwise hide it.
        QTEST(::descontoDigitado(Dinheiro::reais(desconto), Dinheiro::reais(cashback), Dinheiro::reais(voucher),
                                 doCliente, deCupom, Dinheiro::reais(jaDado)),
              "digitado");
    }

    void reciboDaContaAberta()
    {
        // The receipt is raw bytes with CRLF line ends: the store name, a blank line, the amount
        // with two decimals right after "R$", and the date as dd/MM/yy.
        QCOMPARE(reciboContaAberto(QString::fromUtf8("Pizzaria Bella Massa"), D(1250.5), QDate(2026, 3, 7)),
                 QByteArray("Pizzaria Bella Massa\r\n\r\nPagamento efetuado: R$1250.50\r\nData:07/03/26\r\n\r\n"));
    }
};

QTEST_GUILESS_MAIN(TstCalculoConta)
#include "tst_calculoconta.moc"
