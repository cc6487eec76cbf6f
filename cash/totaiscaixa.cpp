/*
 * Pure shift arithmetic with no database or window. Payment rows become per-bucket sums through
 * somaPagamentosTurno. vendasDaLinha, contadosDaLinha and valoresFechamento convert between those
 * sums and the shift row's cash, card and Pix column pairs. calculaTotaisCaixa (the open window)
 * and calculaPrestacao (a signed row) both reach the per-bucket differences through diferencas,
 * and both expect the same cash in the drawer.
 */
#include "cash/totaiscaixa.h"

#include "cash/tipospagamento.h"

#include <QDateTime>

InicioTurno calculaInicioTurno(const QueryUtility::Turnos::UltimoTurno &turno, qint64 agora)
{
    InicioTurno r;
    // An unread row leaves the default Falhou state with inicio 0.
    if (!turno.lido)
        return r;
    // Several open rows give Varios, with no start chosen.
    if (turno.abertos > 1) {
        r.estado = InicioTurno::Varios;
        return r;
    }
    r.estado = InicioTurno::Ok;
    // For example, a row signed with horario 1000 starts the next shift at 1001, while a row still
    // open (horario equal to horAbertura 900) resumes at 900.
    if (!turno.existe)
        r.inicio = agora;
    else if (turno.horario == turno.horAbertura)
        r.inicio = turno.horario;
    else
        r.inicio = turno.horario + 1;
    return r;
}

namespace {

// The shift row keeps a pair of columns per bucket.
SomasTurno colunasDaLinha(Dinheiro dinheiro, Dinheiro cartao, Dinheiro pix)
{
    // Any bucket other than these three stays zero, since the row has no columns for it.
    SomasTurno s;
    s.somar(BaldeTurno::Dinheiro, dinheiro);
    s.somar(BaldeTurno::Cartao, cartao);
    s.somar(BaldeTurno::Pix, pix);
    return s;
}

} // namespace

SomasTurno vendasDaLinha(const QueryUtility::Turnos::LinhaFechamento &linha)
{
    return colunasDaLinha(linha.vendaDinheiro, linha.vendaCartao, linha.vendaPix);
}

SomasTurno contadosDaLinha(const QueryUtility::Turnos::LinhaFechamento &linha)
{
    return colunasDaLinha(linha.totalDinheiro, linha.totalCartao, linha.totalPix);
}

QueryUtility::Turnos::ValoresFechamento valoresFechamento(Dinheiro abertura, const SomasTurno &vendas,
                                                          const SomasTurno &contados)
{
    QueryUtility::Turnos::ValoresFechamento v;
    v.abertura = abertura;
    v.vendaDinheiro = vendas.valor(BaldeTurno::Dinheiro);
    v.vendaCartao = vendas.valor(BaldeTurno::Cartao);
    v.vendaPix = vendas.valor(BaldeTurno::Pix);
    v.totalDinheiro = contados.valor(BaldeTurno::Dinheiro);
    v.totalCartao = contados.valor(BaldeTurno::Cartao);
    v.totalPix = contados.valor(BaldeTurno::Pix);
    return v;
}

Dinheiro SomasTurno::total() const
{
    Dinheiro t;
    for (const Dinheiro &v : m_valores)
        t += v;
    return t;
}

namespace {

// Counted less expected in each bucket: the drawer's cash should hold `gaveta`, every other
// bucket what it took.
SomasTurno diferencas(const SomasTurno &vendas, const SomasTurno &contado, Dinheiro gaveta, Dinheiro *resultado)
{
    SomasTurno d;
    *resultado = Dinheiro();
    for (BaldeTurno b : baldesTurno()) {
        // For example, cash sold 100, fund 50 and counted 140 gives 140 - 150 = -10, and card sold
        // 200 with counted 200 gives 0, so resultado is -10. A bucket not yet counted shows minus
        // its expected amount.
        const Dinheiro diferenca = contado.valor(b) - (b == BaldeTurno::Dinheiro ? gaveta : vendas.valor(b));
        d.somar(b, diferenca);
        *resultado += diferenca;
    }
    return d;
}

} // namespace

TotaisCaixa calculaTotaisCaixa(const FigurasCaixa &f)
{
    TotaisCaixa t;
    // Example: fund 50, cash 100, card 200, paid 20, withdrawn 10 gives subtotal 350, total 320
    // and expected cash 120. Only the cash bucket feeds dinheiroEsperado.
    t.subtotal = f.troco + f.vendas.total();
    t.total = t.subtotal - f.pagamentos - f.retiradas;
    t.dinheiroEsperado = f.troco + f.vendas.valor(BaldeTurno::Dinheiro) - f.pagamentos - f.retiradas;
    t.diferenca = diferencas(f.vendas, f.contado, t.dinheiroEsperado, &t.resultado);
    t.totalEntregadores = f.trocoEntregadores + f.ticketEntregadores;
    // Rider change and tickets are kept negative, so adding them lowers the balance.
    t.saldoParcial = t.total + f.trocoEntregadores + f.ticketEntregadores;
    return t;
}

QString estiloDiferenca(Dinheiro diferenca)
{
    // Exactly zero counts as green.
    return diferenca >= Dinheiro() ? QStringLiteral("QLabel{ background-color: green }")
                                   : QStringLiteral("QLabel{ background-color: red }");
}

QString mensagemDiario(const QString &nome, qint64 fechamento, const FigurasCaixa &f, Dinheiro descontos,
                       Dinheiro vouchers)
{
    const Dinheiro dinheiro = f.vendas.valor(BaldeTurno::Dinheiro);
    const Dinheiro totalDinheiro = f.troco + dinheiro - f.retiradas - f.pagamentos;
    const Dinheiro vendas = f.vendas.total();
    // Cash in the drawer plus the non-cash takings; with 120 in cash, 300 sold and 100 of it cash,
    // this gives 320.
    const Dinheiro totalCaixa = totalDinheiro + vendas - dinheiro;
    QString m;
    m += QStringLiteral("Resultado de vendas: %1\n").arg(nome);
    // fromSecsSinceEpoch yields local time, so the date follows the machine's time zone.
    m += QStringLiteral("Data: %1\n\n")
             .arg(QDateTime::fromSecsSinceEpoch(fechamento).toString(QStringLiteral("dd/MM/yy HH:mm")));
    QStringList resumo;
    // Each bucket adds its legend to the sales header and one line per description, each with that
    // bucket's takings. A blank line follows only buckets that have lines.
    for (const DescricaoBalde &b : descricoesBaldes()) {
        resumo << b.legendaResumo;
        for (const QString &linha : b.linhasTelegram)
            m += QStringLiteral("%1: %2\n").arg(linha, f.vendas.valor(b.balde).textoReais());
        if (!b.linhasTelegram.isEmpty())
            m += QLatin1Char('\n');
    }
    m += QStringLiteral("Troco: %1\n").arg(f.troco.textoReais());
    m += QStringLiteral("Venda em Dinheiro: %1\n").arg(dinheiro.textoReais());
    m += QStringLiteral("Retirada em dinheiro: %1\n").arg(f.retiradas.textoReais());
    m += QStringLiteral("Pagamentos efetuados: %1\n").arg(f.pagamentos.textoReais());
    m += QStringLiteral("Total em Dinheiro: %1\n\n").arg(totalDinheiro.textoReais());
    m += QStringLiteral("Total no caixa: %1\n\n").arg(totalCaixa.textoReais());
    m += QStringLiteral("Vendas (%1)\n").arg(resumo.join(QLatin1Char(' ')));
    m += QStringLiteral("Total: %1\n\n").arg(vendas.textoReais());
    m += QStringLiteral("Descontos: %1\n").arg(descontos.textoReais());
    m += QStringLiteral("Vouchers: %1\n\n").arg(vouchers.textoReais());
    return m;
}

SomasTurno somaPagamentosTurno(const QList<QueryUtility::Turnos::PagamentoTurno> &pagamentos)
{
    SomasTurno s;
    for (const QueryUtility::Turnos::PagamentoTurno &p : pagamentos)
        s.somar(baldeTurno(p.modo, p.bandeira), p.valor);
    return s;
}

CalculoEntregador calculaPagtoEntregador(const QList<QueryUtility::Despesas::EntregaTurno> &entregas, int taxaIfood,
                                         int repasse, Dinheiro pendente, Dinheiro diaria)
{
    // The gross and the net are each rounded once, from the exact sum of the fees: iFood's
    // commission leaves fractions of a cent on each order that only count together.
    double bruto = 0;
    // Example: commission 20, an IFOOD fee of 10.00 counts 8.00 and another of 5.00 counts 5.00,
    // so bruto is 13.00. With repasse 50, liquido is 6.50; with 2.00 pending and a 30.00 daily
    // rate, devido is 34.50.
    for (const QueryUtility::Despesas::EntregaTurno &e : entregas)
        bruto += e.userEntrada == QLatin1String("IFOOD") ? e.taxa.emReais() * (100 - taxaIfood) / 100.0
                                                         : e.taxa.emReais();
    CalculoEntregador c;
    // Counts every entry, whatever its fee.
    c.entregas = entregas.size();
    c.bruto = Dinheiro::reais(bruto);
    c.liquido = Dinheiro::reais(bruto * repasse / 100.0);
    c.devido = c.liquido - pendente + diaria;
    return c;
}

Prestacao calculaPrestacao(const QueryUtility::Turnos::LinhaFechamento &linha, Dinheiro pagamentos, Dinheiro retiradas)
{
    Prestacao p;
    p.venda = vendasDaLinha(linha);
    p.recebido = contadosDaLinha(linha);
    p.troco = linha.abertura;
    p.pagamentos = pagamentos;
    p.retiradas = retiradas;
    p.vendaTotal = p.venda.total();
    // Expected cash is sales in cash plus fund, less payments and withdrawals, the same as
    // dinheiroEsperado in calculaTotaisCaixa.
    p.diferenca = diferencas(p.venda, p.recebido,
                             p.venda.valor(BaldeTurno::Dinheiro) + p.troco - p.pagamentos - p.retiradas, &p.resultado);
    return p;
}
