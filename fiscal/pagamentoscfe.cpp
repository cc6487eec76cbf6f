#include "fiscal/pagamentoscfe.h"

#include <algorithm>

QList<MeioPagamentoCfe> meiosPagamentoCfe(const QList<PagamentoPedidoCfe> &linhas, Dinheiro valorCupom,
                                          const PagamentoPedidoCfe &doPedido, Dinheiro semLinhas)
{
    if (linhas.isEmpty())
        return {{doPedido.codigo, doPedido.credenciadora, semLinhas}};

    Dinheiro pago;
    for (const PagamentoPedidoCfe &l : linhas)
        pago += qMax(Dinheiro(), l.valor);
    QList<PagamentoPedidoCfe> declarados;
    for (const PagamentoPedidoCfe &l : linhas)
        declarados << PagamentoPedidoCfe{l.codigo, l.credenciadora, qMax(Dinheiro(), l.valor),
                                         qMax(l.valor, l.entregue)};

    const Dinheiro excesso = pago - valorCupom;
    if (excesso > Dinheiro()) {
        // Each paying row gives up its share of the excess, cut down to the cent (a share
        // in proportion to what it paid, not an equal part); the last paying row takes
        // the remainder.
        int ultimo = -1;
        for (int i = 0; i < declarados.size(); ++i)
            if (declarados[i].valor > Dinheiro())
                ultimo = i;
        Dinheiro repartido;
        for (int i = 0; i < declarados.size(); ++i) {
            PagamentoPedidoCfe &d = declarados[i];
            if (d.valor <= Dinheiro())
                continue;
            const Dinheiro parte = i == ultimo
                ? excesso - repartido
                : Dinheiro::centavos(excesso.emCentavos() * d.valor.emCentavos() / pago.emCentavos());
            repartido += parte;
            d.entregue = qMax(Dinheiro(), d.entregue - parte);
        }
    } else if (excesso < Dinheiro()) {
        declarados << PagamentoPedidoCfe{doPedido.codigo, doPedido.credenciadora, -excesso, -excesso};
    }

    QList<MeioPagamentoCfe> meios;
    for (const PagamentoPedidoCfe &d : qAsConst(declarados)) {
        auto igual = std::find_if(meios.begin(), meios.end(), [&d](const MeioPagamentoCfe &m) {
            return m.codigo == d.codigo && m.credenciadora == d.credenciadora;
        });
        if (igual != meios.end())
            igual->valor += d.entregue;
        else
            meios << MeioPagamentoCfe{d.codigo, d.credenciadora, d.entregue};
    }
    // An entry reduced to nothing is left out; the coupon keeps at least one.
    QList<MeioPagamentoCfe> r;
    for (const MeioPagamentoCfe &m : qAsConst(meios))
        if (m.valor > Dinheiro())
            r << m;
    if (r.isEmpty())
        r << meios.first();
    return r;
}
