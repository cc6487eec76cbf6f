/*
 * Helpers for payment rows shared by sale and bill code. They convert rows to and from six
 * parallel variant lists, keep the rows with a positive value, sum them, decide whether the drawer
 * opens and share an amount into instalments.
 */
#include "cash/pagamentos.h"

#include "cash/tipospagamento.h"

#include <QtGlobal>

#include <algorithm>

// A down payment of 40.00 on 100.00 over 3 gives 40.00, then 60.00 shared in two as 30.00 and
// 30.00. A down payment above the base leaves zero to share. With a single instalment the base
// alone is returned and valorEntrada is ignored.
QList<Dinheiro> valoresParcelas(Dinheiro base, int numParcelas, bool comEntrada, Dinheiro valorEntrada)
{
    const int n = qMax(1, numParcelas);
    if (!comEntrada)
        return base.repartido(n);
    if (n == 1)
        return {base};
    QList<Dinheiro> r{valorEntrada};
    r << qMax(Dinheiro(), base - valorEntrada).repartido(n - 1);
    return r;
}

Dinheiro entradaPadrao(Dinheiro base, int numParcelas)
{
    return base.repartido(qMax(1, numParcelas)).first();
}

ListasPagamento listasPagamento(const QList<LinhaPagamento> &linhas)
{
    ListasPagamento l;
    for (const LinhaPagamento &p : linhas) {
        l.valores << p.valor.emReais();
        l.trocos << p.troco.emReais();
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
    // Lists of unequal length give an empty result, never a partial one.
    if (trocos.size() != n || modos.size() != n || bandeiras.size() != n || caixas.size() != n || datas.size() != n)
        return r;
    for (int i = 0; i < n; ++i) {
        LinhaPagamento p;
        p.valor = Dinheiro::deVariant(valores.at(i));
        p.troco = Dinheiro::deVariant(trocos.at(i));
        p.modo = modos.at(i).toInt();
        p.bandeira = bandeiras.at(i).toInt();
        p.caixa = caixas.at(i).toInt();
        p.data = datas.at(i).toLongLong();
        r << p;
    }
    return r;
}

bool abreGaveta(const QList<LinhaPagamento> &pagamentos)
{
    return std::any_of(pagamentos.cbegin(), pagamentos.cend(), [](const LinhaPagamento &p) {
        const TipoPagamento *t = tipoPagamento(p.modo);
        // Change larger than the value opens the drawer for any kind of payment, including one
        // tipoPagamento does not know.
        return (t && t->naGaveta && p.valor > Dinheiro()) || p.troco > p.valor;
    });
}

QList<LinhaPagamento> pagamentosComValor(const QList<LinhaPagamento> &linhas)
{
    QList<LinhaPagamento> r;
    for (const LinhaPagamento &p : linhas)
        if (p.valor > Dinheiro())
            r << p;
    return r;
}

Dinheiro somaPagamentos(const QList<LinhaPagamento> &linhas)
{
    Dinheiro soma;
    for (const LinhaPagamento &p : linhas)
        soma += p.valor;
    return soma;
}
