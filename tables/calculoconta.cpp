#include "tables/calculoconta.h"

#include "core/texto.h"

#include <QtGlobal>
#include <cmath>

namespace {

double reais(qint64 centavos) { return centavos / 100.0 + 0.0; }

bool ehTaxaAtraso(int tipo) { return tipo == 2 || tipo == 6; }

// The label under the instalment controls: the parts still to come after the down payment,
// or every part without one; a part that differs (the remainder cent) is shown on its own.
QString textoParcelas(const QList<double> &partes)
{
    if (partes.isEmpty())
        return QString();
    const double comum = partes.last();
    if (emCentavos(partes.first()) == emCentavos(comum))
        return QStringLiteral("%1 * %2").arg(partes.size()).arg(textoReais(comum));
    if (partes.size() == 2)
        return QStringLiteral("%1 + 1 * %2").arg(textoReais(partes.first()), textoReais(comum));
    return QStringLiteral("%1 + %2 * %3").arg(textoReais(partes.first())).arg(partes.size() - 1).arg(textoReais(comum));
}

// Discount first, then the cashback, then the voucher, each only as far as something is
// still due: no bill goes below zero. A table's voucher larger than what is left is not
// taken at all. Returns what is left due, in cents.
qint64 aplicarDescontos(ContaCalculo &c, qint64 base)
{
    base = qMax<qint64>(0, base);
    const qint64 cashback = qMax<qint64>(0, emCentavos(c.cashbackNoDesconto));
    const qint64 manual = qMax<qint64>(0, emCentavos(c.desconto) - cashback);
    const qint64 descontoAplicado = qMin(manual, base);
    const qint64 cashbackAplicado = qMin(cashback, base - descontoAplicado);
    const qint64 resto = base - descontoAplicado - cashbackAplicado;
    const qint64 voucher = qMax<qint64>(0, emCentavos(c.voucher));
    qint64 voucherAplicado;
    if (c.tipoFechamento == 0)
        voucherAplicado = resto >= voucher ? voucher : 0;
    else
        voucherAplicado = qMin(voucher, resto);
    c.descontoAplicado = reais(descontoAplicado + cashbackAplicado);
    c.cashbackAplicado = reais(cashbackAplicado);
    c.voucherAplicado = reais(voucherAplicado);
    return resto - voucherAplicado;
}

LinhaPagamento linhaUnica(const ContaCalculo &c, double valor, double entregue)
{
    LinhaPagamento l;
    l.valor = arredondaCentavo(valor);
    l.troco = arredondaCentavo(entregue);
    l.modo = c.modoPagto;
    l.bandeira = c.idBandeira;
    l.caixa = c.idUsuario;
    l.data = c.agora;
    return l;
}

} // namespace

qint64 emCentavos(double valor) { return std::llround(arredondaCentavo(valor) * 100.0); }

QList<double> repartir(double total, int partes)
{
    QList<double> r;
    if (partes < 1)
        return r;
    const qint64 t = emCentavos(total);
    const qint64 parte = t / partes;
    r << reais(t - parte * (partes - 1));
    for (int i = 1; i < partes; ++i)
        r << reais(parte);
    return r;
}

QList<double> valoresParcelas(double base, int numParcelas, bool comEntrada, double valorEntrada)
{
    const int n = qMax(1, numParcelas);
    if (!comEntrada)
        return repartir(base, n);
    if (n == 1)
        return {arredondaCentavo(base)};
    QList<double> r{arredondaCentavo(valorEntrada)};
    r << repartir(qMax(0.0, base - valorEntrada), n - 1);
    return r;
}

double baseParcelas(const ContaCalculo &c)
{
    if (ehTaxaAtraso(c.tipoFechamento))
        return arredondaCentavo(c.valor + c.desconto);
    return reais(qMax<qint64>(0, emCentavos(c.valor) - emCentavos(c.voucher) - emCentavos(c.desconto)));
}

double calcParcela(const ContaCalculo &c)
{
    return repartir(baseParcelas(c), qMax(1, c.numParcelas)).last();
}

ListasPagamento listasPagamento(const QList<LinhaPagamento> &linhas)
{
    ListasPagamento l;
    for (const LinhaPagamento &p : linhas) {
        l.valores << p.valor;
        l.trocos << p.troco;
        l.modos << p.modo;
        l.bandeiras << p.bandeira;
        l.caixas << p.caixa;
        l.datas << p.data;
    }
    return l;
}

QList<LinhaPagamento> linhasPagamento(const QVariantList &valores, const QVariantList &trocos,
                                      const QVariantList &modos, const QVariantList &bandeiras,
                                      const QVariantList &caixas, const QVariantList &datas)
{
    QList<LinhaPagamento> r;
    const int n = valores.size();
    if (trocos.size() != n || modos.size() != n || bandeiras.size() != n || caixas.size() != n || datas.size() != n)
        return r;
    for (int i = 0; i < n; ++i) {
        LinhaPagamento p;
        p.valor = arredondaCentavo(valores.at(i).toDouble());
        p.troco = arredondaCentavo(trocos.at(i).toDouble());
        p.modo = modos.at(i).toInt();
        p.bandeira = bandeiras.at(i).toInt();
        p.caixa = caixas.at(i).toInt();
        p.data = datas.at(i).toLongLong();
        r << p;
    }
    return r;
}

void atualizaValores(ContaCalculo &c)
{
    TextosConta &t = c.textos;
    t = TextosConta();
    c.pagoInsuficiente = false;
    c.descontoAplicado = c.cashbackAplicado = c.voucherAplicado = 0.0;
    c.numParcelas = qMax(1, c.numParcelas);

    const double base = baseParcelas(c);
    if (c.radioComEntrada) {
        if (c.numParcelas > 1)
            t.calcParcelas = QStringLiteral("+ ")
                + textoParcelas(valoresParcelas(base, c.numParcelas, true, c.valorEntrada).mid(1));
    } else {
        t.calcParcelas = textoParcelas(valoresParcelas(base, c.numParcelas, false, 0.0));
    }

    double troco = 0.0;
    const bool semDivisao = c.modoPagto != 16 && c.modoEscolhido != 16;
    const double entregue = c.modoEscolhido == 1 ? c.valorPago : 0.0;
    switch (c.tipoFechamento) {
    case 0: {
        const qint64 a = aplicarDescontos(c, emCentavos(c.valor) - emCentavos(c.totalPago));
        c.total = reais(a + emCentavos(c.servico) - emCentavos(c.servicoRetirado) + emCentavos(c.couvert));
        const int pessoas = qMax(1, c.numPessoas);
        t.pessoas = (c.numPessoas > 1 ? QStringLiteral("%1 pessoas") : QStringLiteral("%1 pessoa")).arg(c.numPessoas);
        t.valorPessoa = textoReais(c.total / pessoas);
        if (c.modoEscolhido == 2)
            c.valorPago = c.total;
        c.devido = c.total;
        c.valorEntrada = c.total;
        if (c.modoPagto != 16)
            c.pagamentos = {linhaUnica(c, c.total, 0.0)};
        break;
    }
    case 1: {
        const qint64 resto = aplicarDescontos(c, emCentavos(c.valor));
        if (c.modoPagto == 128) {
            c.total = c.valor;
            c.valorEntrada = c.valorBase;
        } else {
            c.total = reais(resto);
        }
        if (c.modoEscolhido == 8)
            c.numParcelas = 1;
        if (c.modoPagto == 2)
            c.valorPago = c.valorEntrada;
        if (c.modoEscolhido == 128)
            c.valorPago = c.valorParcela;
        c.devido = c.valorEntrada;
        t.legendaEntrada = c.comEntrada ? QStringLiteral("Com Entrada") : QStringLiteral("Sem Entrada");
        // Paid today, whatever the consigned order's date: it belongs to today's shift.
        if (semDivisao)
            c.pagamentos = {linhaUnica(c, c.valorEntrada, 0.0)};
        break;
    }
    case 2:
        c.numParcelas = 1;
        c.servico = arredondaCentavo(c.valor * c.percDesconto / 100.0);
        c.total = c.valorParcela = c.valorEntrada = arredondaCentavo(c.valor + c.servico);
        t.pessoas = QStringLiteral("Parcela");
        t.valorPessoa = QString::number(c.numPessoas);
        t.legendaTaxaServico = QStringLiteral("Multa (R$)");
        t.legendaServico = QStringLiteral("Multa (%)");
        c.devido = c.total;
        if (semDivisao)
            c.pagamentos = {linhaUnica(c, c.total, entregue)};
        break;
    case 3:
    case 4:
    case 5:
        aplicarDescontos(c, emCentavos(c.valor));
        if (c.modoEscolhido == 1)
            c.total = c.valorPago;
        else
            c.valorPago = c.total = c.valorEntrada;
        t.valorPessoa = QString::number(c.numPessoas);
        t.legendaServico = QStringLiteral("Multa (%)");
        t.legendaTaxaServico = QStringLiteral("Multa (R$)");
        c.devido = c.tipoEstabelecimento == 1 ? c.valorEntrada : c.valorParcela;
        t.legendaEntrada = c.comEntrada ? QStringLiteral("Com Entrada") : QStringLiteral("Sem Entrada");
        if (semDivisao)
            c.pagamentos = {linhaUnica(c, c.comEntrada ? c.valorEntrada : c.valorParcela, entregue)};
        break;
    case 6: {
        // The fee of each instalment to the cent, as each is written: the payment is their sum.
        qint64 taxa = 0;
        for (double v : c.parcelasSelecionadas)
            taxa += emCentavos(v * c.percDesconto / 100.0);
        c.servico = reais(taxa);
        c.total = c.valorEntrada = arredondaCentavo(c.valor + c.servico);
        t.pessoas = QStringLiteral("Parcela(s)");
        t.valorPessoa = QString::number(c.numPessoas);
        t.legendaEntrada = QStringLiteral("Com Entrada");
        c.devido = c.total;
        if (semDivisao)
            c.pagamentos = {linhaUnica(c, c.total, entregue)};
        break;
    }
    case 7: {
        const qint64 resto = aplicarDescontos(c, emCentavos(c.valor));
        c.servico = c.descontoAplicado;
        c.total = c.valorEntrada = c.valorParcela = reais(resto);
        c.devido = c.total;
        if (semDivisao)
            c.pagamentos = {linhaUnica(c, c.total, entregue)};
        break;
    }
    default:
        break;
    }
    if (c.tipoFechamento >= 0 && c.tipoFechamento <= 7)
        troco = c.valorPago - c.devido;

    if (emCentavos(troco) < 0) {
        // Cash typed below what is due: told, and the bill cannot close so.
        c.pagoInsuficiente = c.modoEscolhido == 1 && emCentavos(c.valorPago) > 0;
        troco = 0.0;
    }
    c.troco = arredondaCentavo(troco);

    t.voucher = textoReais(c.voucher);
    t.botaoEntrada = QStringLiteral("R$") + textoReais(c.valorEntrada);
    t.taxaDesconto = QString::number(c.percDesconto) + QLatin1Char('%');
    t.desconto = textoReais(ehTaxaAtraso(c.tipoFechamento) ? c.desconto : c.descontoAplicado);
    t.valor = textoReais(c.valor);
    t.servico = textoReais(c.servico);
    t.total = textoReais(c.total);
    t.pagamento = textoReais(c.valorPago);
    t.troco = textoReais(c.troco);
    t.valorParcela = textoReais(c.valorParcela);
    t.numParcelas = QString::number(c.numParcelas);
    t.vlEntrada = textoReais(c.valorEntrada);
    t.mostraEntrada = emCentavos(c.valorEntrada) > 0;
}

double descontoComVoucher(double desconto, double voucher)
{
    return arredondaCentavo(emCentavos(desconto) >= emCentavos(voucher) ? desconto : desconto + voucher);
}
