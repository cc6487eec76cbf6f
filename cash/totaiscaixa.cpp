#include "cash/totaiscaixa.h"

#include "cash/tipospagamento.h"

#include <QDateTime>

InicioTurno calculaInicioTurno(const QueryUtility::UltimoTurno &turno, qint64 agora)
{
    InicioTurno r;
    if (!turno.lido)
        return r;
    if (turno.abertos > 1) {
        r.estado = InicioTurno::Varios;
        return r;
    }
    r.estado = InicioTurno::Ok;
    if (!turno.existe)
        r.inicio = agora;
    else if (turno.horario == turno.horAbertura)
        r.inicio = turno.horario;
    else
        r.inicio = turno.horario + 1;
    return r;
}

TotaisCaixa calculaTotaisCaixa(const FigurasCaixa &f)
{
    TotaisCaixa t;
    t.subtotal = f.troco + f.dinheiro + f.cartao + f.pix;
    t.total = t.subtotal - f.pagamentos - f.retiradas;
    t.dinheiroEsperado = f.troco + f.dinheiro - f.pagamentos - f.retiradas;
    t.difDinheiro = f.contadoDinheiro - t.dinheiroEsperado;
    t.difCartao = f.contadoCartao - f.cartao;
    t.difPix = f.contadoPix - f.pix;
    t.resultado = t.difDinheiro + t.difCartao + t.difPix;
    t.totalEntregadores = f.trocoEntregadores + f.ticketEntregadores;
    t.saldoParcial = t.total + f.trocoEntregadores + f.ticketEntregadores;
    return t;
}

QString estiloDiferenca(Dinheiro diferenca)
{
    return diferenca >= Dinheiro() ? QStringLiteral("QLabel{ background-color: green }")
                                   : QStringLiteral("QLabel{ background-color: red }");
}

QString mensagemDiario(const QString &nome, qint64 fechamento, const FigurasCaixa &f, Dinheiro descontos,
                       Dinheiro vouchers)
{
    const Dinheiro totalDinheiro = f.troco + f.dinheiro - f.retiradas - f.pagamentos;
    const Dinheiro totalCaixa = totalDinheiro + f.cartao + f.pix;
    const Dinheiro vendas = f.cartao + f.dinheiro + f.pix;
    QString m;
    m += QStringLiteral("Resultado de vendas: %1\n").arg(nome);
    m += QStringLiteral("Data: %1\n\n")
             .arg(QDateTime::fromSecsSinceEpoch(fechamento).toString(QStringLiteral("dd/MM/yy HH:mm")));
    m += QString::fromUtf8("Venda em Cartão: %1\n").arg(f.cartao.textoReais());
    m += QString::fromUtf8("Recebimento em Cartão: %1\n\n").arg(f.cartao.textoReais());
    m += QStringLiteral("Recebimento em PIX: %1\n\n").arg(f.pix.textoReais());
    m += QStringLiteral("Troco: %1\n").arg(f.troco.textoReais());
    m += QStringLiteral("Venda em Dinheiro: %1\n").arg(f.dinheiro.textoReais());
    m += QStringLiteral("Retirada em dinheiro: %1\n").arg(f.retiradas.textoReais());
    m += QStringLiteral("Pagamentos efetuados: %1\n").arg(f.pagamentos.textoReais());
    m += QStringLiteral("Total em Dinheiro: %1\n\n").arg(totalDinheiro.textoReais());
    m += QStringLiteral("Total no caixa: %1\n\n").arg(totalCaixa.textoReais());
    m += QString::fromUtf8("Vendas (Cartão Dinheiro Pix)\n");
    m += QStringLiteral("Total: %1\n\n").arg(vendas.textoReais());
    m += QStringLiteral("Descontos: %1\n").arg(descontos.textoReais());
    m += QStringLiteral("Vouchers: %1\n\n").arg(vouchers.textoReais());
    return m;
}

SomasTurno somaPagamentosTurno(const QList<QueryUtility::PagamentoTurno> &pagamentos)
{
    SomasTurno s;
    for (const QueryUtility::PagamentoTurno &p : pagamentos) {
        switch (baldeTurno(p.modo, p.bandeira)) {
        case BaldeTurno::Dinheiro:
            s.dinheiro += p.valor;
            break;
        case BaldeTurno::Cartao:
            s.cartao += p.valor;
            break;
        case BaldeTurno::Pix:
            s.pix += p.valor;
            break;
        case BaldeTurno::Nenhum:
            break;
        }
    }
    return s;
}

CalculoEntregador calculaPagtoEntregador(const QList<QueryUtility::EntregaTurno> &entregas, int taxaIfood, int repasse,
                                         Dinheiro pendente, Dinheiro diaria)
{
    // The gross and the net are each rounded once, from the exact sum of the fees: iFood's
    // commission leaves fractions of a cent on each order that only count together.
    double bruto = 0;
    for (const QueryUtility::EntregaTurno &e : entregas)
        bruto += e.userEntrada == QLatin1String("IFOOD") ? e.taxa.emReais() * (100 - taxaIfood) / 100.0
                                                         : e.taxa.emReais();
    CalculoEntregador c;
    c.entregas = entregas.size();
    c.bruto = Dinheiro::reais(bruto);
    c.liquido = Dinheiro::reais(bruto * repasse / 100.0);
    c.devido = c.liquido - pendente + diaria;
    return c;
}

Prestacao calculaPrestacao(const QueryUtility::LinhaFechamento &linha, Dinheiro pagamentos, Dinheiro retiradas)
{
    Prestacao p;
    p.vendaDinheiro = linha.vendaDinheiro;
    p.vendaCartao = linha.vendaCartao;
    p.vendaPix = linha.vendaPix;
    p.troco = linha.abertura;
    p.recebDinheiro = linha.totalDinheiro;
    p.recebCartao = linha.totalCartao;
    p.recebPix = linha.totalPix;
    p.pagamentos = pagamentos;
    p.retiradas = retiradas;
    p.vendaTotal = p.vendaDinheiro + p.vendaCartao + p.vendaPix;
    p.resultCartao = p.recebCartao - p.vendaCartao;
    p.resultDinheiro = p.recebDinheiro - (p.vendaDinheiro + p.troco - p.pagamentos - p.retiradas);
    p.resultPix = p.recebPix - p.vendaPix;
    p.resultado = p.resultPix + p.resultCartao + p.resultDinheiro;
    return p;
}
