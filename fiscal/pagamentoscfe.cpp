#include "fiscal/pagamentoscfe.h"

#include <algorithm>

QList<MeioPagamentoCfe> meiosPagamentoCfe(const QList<PagamentoPedidoCfe> &linhas, qint64 valorCupom,
                                          const PagamentoPedidoCfe &doPedido, qint64 semLinhas)
{
    if (linhas.isEmpty())
        return {{doPedido.codigo, doPedido.credenciadora, semLinhas}};

    qint64 pago = 0;
    for (const PagamentoPedidoCfe &l : linhas)
        pago += qMax<qint64>(0, l.valor);
    QList<PagamentoPedidoCfe> declarados;
    for (const PagamentoPedidoCfe &l : linhas)
        declarados << PagamentoPedidoCfe{l.codigo, l.credenciadora, qMax<qint64>(0, l.valor),
                                         qMax(l.valor, l.entregue)};

    const qint64 excesso = pago - valorCupom;
    if (excesso > 0) {
        // In whole cents, the last paying row takes the remainder.
        int ultimo = -1;
        for (int i = 0; i < declarados.size(); ++i)
            if (declarados[i].valor > 0)
                ultimo = i;
        qint64 repartido = 0;
        for (int i = 0; i < declarados.size(); ++i) {
            PagamentoPedidoCfe &d = declarados[i];
            if (d.valor <= 0)
                continue;
            const qint64 parte = i == ultimo ? excesso - repartido : excesso * d.valor / pago;
            repartido += parte;
            d.entregue = qMax<qint64>(0, d.entregue - parte);
        }
    } else if (excesso < 0) {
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
        if (m.valor > 0)
            r << m;
    if (r.isEmpty())
        r << meios.first();
    return r;
}
