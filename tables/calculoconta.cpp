#include "tables/calculoconta.h"

#include "cash/tipospagamento.h"
#include "core/codigos.h"

#include <QtGlobal>

#include <algorithm>

namespace {

// The label under the instalment controls: the parts still to come after the down payment,
// or every part without one; a last part that differs (the remainder cent) is shown on
// its own.
QString textoParcelas(const QList<Dinheiro> &partes)
{
    if (partes.isEmpty())
        return QString();
    const Dinheiro comum = partes.first();
    if (partes.last() == comum)
        return QStringLiteral("%1 * %2").arg(partes.size()).arg(comum.texto());
    return QStringLiteral("%1 * %2 + %3").arg(partes.size() - 1).arg(comum.texto(), partes.last().texto());
}

Dinheiro naoNegativo(Dinheiro d)
{
    return qMax(Dinheiro(), d);
}

// Discount first, then the cashback, then the voucher, each only as far as something is
// still due: no bill goes below zero. A table's voucher larger than what is left is not
// taken at all. Returns what is left due.
Dinheiro aplicarDescontos(ContaCalculo &c, Dinheiro base)
{
    base = naoNegativo(base);
    const Dinheiro cashback = naoNegativo(c.cashbackNoDesconto);
    const Dinheiro manual = naoNegativo(c.desconto - cashback);
    const Dinheiro descontoAplicado = qMin(manual, base);
    const Dinheiro cashbackAplicado = qMin(cashback, base - descontoAplicado);
    const Dinheiro resto = base - descontoAplicado - cashbackAplicado;
    const Dinheiro voucher = naoNegativo(c.voucher);
    Dinheiro voucherAplicado;
    if (c.tipoFechamento == TipoFechamento::Mesa)
        voucherAplicado = resto >= voucher ? voucher : Dinheiro();
    else
        voucherAplicado = qMin(voucher, resto);
    c.descontoAplicado = descontoAplicado + cashbackAplicado;
    c.cashbackAplicado = cashbackAplicado;
    c.voucherAplicado = voucherAplicado;
    return resto - voucherAplicado;
}

LinhaPagamento linhaUnica(const ContaCalculo &c, Dinheiro valor, Dinheiro entregue)
{
    LinhaPagamento l;
    l.valor = valor;
    l.troco = entregue;
    l.modo = c.modoPagto;
    l.bandeira = c.idBandeira;
    l.caixa = c.idUsuario;
    l.data = c.agora;
    return l;
}

} // namespace

Dinheiro baseParcelas(const ContaCalculo &c)
{
    if (cobraMulta(c.tipoFechamento))
        return c.valor + c.desconto;
    return naoNegativo(c.valor - c.voucher - c.desconto);
}

Dinheiro calcParcela(const ContaCalculo &c)
{
    return entradaPadrao(baseParcelas(c), c.numParcelas);
}

Dinheiro multaParcela(Dinheiro parcela, double percentual)
{
    return parcela.percentual(percentual);
}

void atualizaValores(ContaCalculo &c)
{
    TextosConta &t = c.textos;
    t = TextosConta();
    c.pagoInsuficiente = false;
    c.descontoAplicado = c.cashbackAplicado = c.voucherAplicado = Dinheiro();
    c.numParcelas = qMax(1, c.numParcelas);

    const Dinheiro base = baseParcelas(c);
    if (c.radioComEntrada) {
        if (c.numParcelas > 1)
            t.calcParcelas = QStringLiteral("+ ")
                + textoParcelas(valoresParcelas(base, c.numParcelas, true, c.valorEntrada).mid(1));
    } else {
        t.calcParcelas = textoParcelas(valoresParcelas(base, c.numParcelas, false, Dinheiro()));
    }

    const bool semDivisao = c.modoPagto != ModoPagto::Varios && c.modoEscolhido != ModoPagto::Varios;
    // What the customer handed over is kept for a kind that gives change (cash).
    const TipoPagamento *escolhido = tipoPagamento(c.modoEscolhido);
    const bool daTroco = escolhido && escolhido->daTroco;
    const Dinheiro entregue = daTroco ? c.valorPago : Dinheiro();
    bool conhecido = true;
    switch (c.tipoFechamento) {
    case TipoFechamento::Mesa: {
        const Dinheiro a = aplicarDescontos(c, c.valor - c.totalPago);
        c.total = a + c.servico - c.servicoRetirado + c.couvert;
        const int pessoas = qMax(1, c.numPessoas);
        t.pessoas = (c.numPessoas > 1 ? QStringLiteral("%1 pessoas") : QStringLiteral("%1 pessoa")).arg(c.numPessoas);
        t.valorPessoa = c.total.divididoPor(pessoas).texto();
        if (c.modoEscolhido == ModoPagto::Cartao)
            c.valorPago = c.total;
        c.devido = c.total;
        c.valorEntrada = c.total;
        // Cash handed over is kept with the payment, as a counter sale keeps it.
        if (c.modoPagto != ModoPagto::Varios)
            c.pagamentos = {linhaUnica(c, c.total, entregue)};
        break;
    }
    case TipoFechamento::Consignado: {
        const Dinheiro resto = aplicarDescontos(c, c.valor);
        if (c.modoPagto == ModoPagto::Carne) {
            c.total = c.valor;
            c.valorEntrada = c.valorBase;
        } else {
            c.total = resto;
        }
        if (c.modoEscolhido == ModoPagto::Consignado)
            c.numParcelas = 1;
        if (c.modoPagto == ModoPagto::Cartao)
            c.valorPago = c.valorEntrada;
        if (c.modoEscolhido == ModoPagto::Carne)
            c.valorPago = c.valorParcela;
        c.devido = c.valorEntrada;
        t.legendaEntrada = c.comEntrada ? QStringLiteral("Com Entrada") : QStringLiteral("Sem Entrada");
        // Paid today, whatever the consigned order's date: it belongs to today's shift.
        if (semDivisao)
            c.pagamentos = {linhaUnica(c, c.valorEntrada, Dinheiro())};
        break;
    }
    case TipoFechamento::Parcela:
        c.numParcelas = 1;
        c.servico = multaParcela(c.valor, c.percDesconto);
        c.total = c.valorParcela = c.valorEntrada = c.valor + c.servico;
        t.pessoas = QStringLiteral("Parcela");
        t.valorPessoa = QString::number(c.numPessoas);
        t.legendaTaxaServico = QStringLiteral("Multa (R$)");
        t.legendaServico = QStringLiteral("Multa (%)");
        c.devido = c.total;
        if (semDivisao)
            c.pagamentos = {linhaUnica(c, c.total, entregue)};
        break;
    case TipoFechamento::PedidoNovo:
    case TipoFechamento::ConsignacaoNova:
    case TipoFechamento::CrediarioNovo:
        aplicarDescontos(c, c.valor);
        // The total is what the sale costs whatever the mode: cash handed over shows as the
        // payment, with its change, never as the total.
        c.total = c.valorEntrada;
        if (!daTroco)
            c.valorPago = c.total;
        t.valorPessoa = QString::number(c.numPessoas);
        t.legendaServico = QStringLiteral("Multa (%)");
        t.legendaTaxaServico = QStringLiteral("Multa (R$)");
        c.devido = c.tipoEstabelecimento == 1 ? c.valorEntrada : c.valorParcela;
        t.legendaEntrada = c.comEntrada ? QStringLiteral("Com Entrada") : QStringLiteral("Sem Entrada");
        if (semDivisao)
            c.pagamentos = {linhaUnica(c, c.comEntrada ? c.valorEntrada : c.valorParcela, entregue)};
        break;
    case TipoFechamento::VariasParcelas: {
        // The fee of each instalment to the cent, as each is written: the payment is their sum.
        Dinheiro taxa;
        for (Dinheiro v : qAsConst(c.parcelasSelecionadas))
            taxa += multaParcela(v, c.percDesconto);
        c.servico = taxa;
        c.total = c.valorEntrada = c.valor + c.servico;
        t.pessoas = QStringLiteral("Parcela(s)");
        t.valorPessoa = QString::number(c.numPessoas);
        t.legendaEntrada = QStringLiteral("Com Entrada");
        c.devido = c.total;
        if (semDivisao)
            c.pagamentos = {linhaUnica(c, c.total, entregue)};
        break;
    }
    case TipoFechamento::ContasAberto: {
        const Dinheiro resto = aplicarDescontos(c, c.valor);
        c.servico = c.descontoAplicado;
        c.total = c.valorEntrada = c.valorParcela = resto;
        c.devido = c.total;
        if (semDivisao)
            c.pagamentos = {linhaUnica(c, c.total, entregue)};
        break;
    }
    default:
        conhecido = false;
        break;
    }
    // A split pays what its parts add up to.
    if (conhecido && !semDivisao && !c.pagamentos.isEmpty())
        c.valorPago = somaPagamentos(c.pagamentos);
    Dinheiro troco = conhecido ? c.valorPago - c.devido : Dinheiro();
    if (troco < Dinheiro()) {
        // Cash typed below what is due: told, and the bill cannot close so.
        c.pagoInsuficiente = daTroco && c.valorPago > Dinheiro();
        troco = Dinheiro();
    }
    c.troco = troco;

    t.voucher = c.voucher.texto();
    t.botaoEntrada = QStringLiteral("R$") + c.valorEntrada.texto();
    t.taxaDesconto = QString::number(c.percDesconto) + QLatin1Char('%');
    t.desconto = (cobraMulta(c.tipoFechamento) ? c.desconto : c.descontoAplicado).texto();
    t.valor = c.valor.texto();
    t.servico = c.servico.texto();
    t.total = c.total.texto();
    t.pagamento = c.valorPago.texto();
    t.troco = c.troco.texto();
    t.valorParcela = c.valorParcela.texto();
    t.numParcelas = QString::number(c.numParcelas);
    t.vlEntrada = c.valorEntrada.texto();
    t.mostraEntrada = c.valorEntrada > Dinheiro();
}
