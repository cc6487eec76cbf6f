#include "cash/totaiscaixa.h"

#include "core/texto.h"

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
    const auto c = arredondaCentavo;
    TotaisCaixa t;
    t.subtotal = c(f.troco + f.dinheiro + f.cartao + f.pix);
    t.total = c(t.subtotal - f.pagamentos - f.retiradas);
    t.dinheiroEsperado = c(f.troco + f.dinheiro - f.pagamentos - f.retiradas);
    t.difDinheiro = c(f.contadoDinheiro - t.dinheiroEsperado);
    t.difCartao = c(f.contadoCartao - f.cartao);
    t.difPix = c(f.contadoPix - f.pix);
    t.resultado = c(t.difDinheiro + t.difCartao + t.difPix);
    t.totalEntregadores = c(f.trocoEntregadores + f.ticketEntregadores);
    t.saldoParcial = c(t.total + f.trocoEntregadores + f.ticketEntregadores);
    return t;
}

QString estiloDiferenca(double diferenca)
{
    return arredondaCentavo(diferenca) >= 0 ? QStringLiteral("QLabel{ background-color: green }")
                                             : QStringLiteral("QLabel{ background-color: red }");
}

QString mensagemDiario(const QString &nome, qint64 fechamento, const FigurasCaixa &f, double descontos,
                       double vouchers)
{
    const auto n = [](double v) { return formataNumero2(arredondaCentavo(v)); };
    const double totalDinheiro = f.troco + f.dinheiro - f.retiradas - f.pagamentos;
    const double totalCaixa = totalDinheiro + f.cartao + f.pix;
    const double vendas = f.cartao + f.dinheiro + f.pix;
    QString m;
    m += QStringLiteral("Resultado de vendas: %1\n").arg(nome);
    m += QStringLiteral("Data: %1\n\n")
             .arg(QDateTime::fromSecsSinceEpoch(fechamento).toString(QStringLiteral("dd/MM/yy HH:mm")));
    m += QString::fromUtf8("Venda em Cartão: R$%1\n").arg(n(f.cartao));
    m += QString::fromUtf8("Recebimento em Cartão: R$%1\n\n").arg(n(f.cartao));
    m += QStringLiteral("Recebimento em PIX: R$%1\n\n").arg(n(f.pix));
    m += QStringLiteral("Troco: R$%1\n").arg(n(f.troco));
    m += QStringLiteral("Venda em Dinheiro: R$%1\n").arg(n(f.dinheiro));
    m += QStringLiteral("Retirada em dinheiro: R$%1\n").arg(n(f.retiradas));
    m += QStringLiteral("Pagamentos efetuados: R$%1\n").arg(n(f.pagamentos));
    m += QStringLiteral("Total em Dinheiro: R$%1\n\n").arg(n(totalDinheiro));
    m += QStringLiteral("Total no caixa: R$%1\n\n").arg(n(totalCaixa));
    m += QString::fromUtf8("Vendas (Cartão Dinheiro Pix)\n");
    m += QStringLiteral("Total: R$%1\n\n").arg(n(vendas));
    m += QStringLiteral("Descontos: R$%1\n").arg(n(descontos));
    m += QStringLiteral("Vouchers: R$%1\n\n").arg(n(vouchers));
    return m;
}
