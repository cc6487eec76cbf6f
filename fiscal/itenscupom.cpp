/*
 * Groups order lines into coupon items by their entry time (Hora). cobrados computes each line's
 * charged value once through valoresCobrados, and Grupo adds up one time's lines. The item's line
 * is the group's first line of menu kind 1, or else its first line. itensCupom keeps the groups in
 * the order in which their times first appear and splits each value into a unit price rounded to
 * the cent plus a remainder. valorGrupoCupom sums a single time's group in the same way.
 */
#include "fiscal/itenscupom.h"

#include "catalogue/precosabores.h"
#include "data/qu_itens.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QVector>

namespace {

QVariant celula(const QAbstractItemModel &m, int linha, int coluna)
{
    return m.index(linha, coluna).data();
}

// What each line of the model was charged (valoresCobrados).
QList<Dinheiro> cobrados(const QAbstractItemModel &m, RegraSabores regra)
{
    // The list holds one entry per model row, in row order, so callers index the result by row
    // number.
    QList<LinhaValor> linhas;
    linhas.reserve(m.rowCount());
    for (int r = 0; r < m.rowCount(); ++r)
        linhas.append(
            {celula(m, r, ColunaDetalhePedido::Hora).toLongLong(), celula(m, r, ColunaDetalhePedido::TipoMenu).toInt(),
             celula(m, r, ColunaDetalhePedido::Fracao).toInt(), celula(m, r, ColunaDetalhePedido::Qtde).toDouble(),
             Dinheiro::deVariant(celula(m, r, ColunaDetalhePedido::Preco)),
             Dinheiro::deVariant(celula(m, r, ColunaDetalhePedido::Valor))});
    return valoresCobrados(linhas, regra);
}

struct Grupo
{
    int primeira = -1;
    int principal = -1; // the first main line (menu kind 1), -1 for add-ons alone
    Dinheiro valor;     // what its lines were charged

    void acrescenta(const QAbstractItemModel &m, int r, Dinheiro cobrado)
    {
        if (primeira < 0)
            primeira = r;
        valor += cobrado;
        if (principal < 0 && celula(m, r, ColunaDetalhePedido::TipoMenu).toInt() == 1)
            principal = r;
    }
    // The main line takes precedence; the result is -1 only for a group that received no lines.
    int linha() const { return principal >= 0 ? principal : primeira; }
    double quantidade(const QAbstractItemModel &m) const
    {
        // A group with no lines reports a quantity of 0.
        return linha() >= 0 ? celula(m, linha(), ColunaDetalhePedido::Qtde).toDouble() : 0.0;
    }
};

} // namespace

Dinheiro valorGrupoCupom(qint64 hora, const QAbstractItemModel &linhas, RegraSabores regra)
{
    const QList<Dinheiro> valores = cobrados(linhas, regra);
    Grupo g;
    for (int r = 0; r < linhas.rowCount(); ++r)
        if (celula(linhas, r, ColunaDetalhePedido::Hora).toLongLong() == hora)
            g.acrescenta(linhas, r, valores.at(r));
    return g.valor;
}

QList<ItemCupom> itensCupom(const QAbstractItemModel &linhas, RegraSabores regra)
{
    const QList<Dinheiro> valores = cobrados(linhas, regra);
    // QHash keeps no order, so ordem records each time as it is first seen and the items follow
    // the lines.
    QVector<qint64> ordem;
    QHash<qint64, Grupo> grupos;
    for (int r = 0; r < linhas.rowCount(); ++r) {
        const qint64 hora = celula(linhas, r, ColunaDetalhePedido::Hora).toLongLong();
        auto it = grupos.find(hora);
        if (it == grupos.end()) {
            it = grupos.insert(hora, Grupo());
            ordem << hora;
        }
        it->acrescenta(linhas, r, valores.at(r));
    }
    QList<ItemCupom> itens;
    itens.reserve(ordem.size());
    for (qint64 hora : qAsConst(ordem)) {
        const Grupo &g = grupos[hora];
        ItemCupom item;
        item.linha = g.linha();
        item.quantidade = g.quantidade(linhas);
        item.valor = g.valor;
        item.unitario = item.valor.divididoPor(item.quantidade);
        // The remainder is whatever the rounded unit price leaves, so unitario × quantidade +
        // ajuste always equals valor.
        item.ajuste = item.valor - item.unitario.vezes(item.quantidade);
        itens << item;
    }
    return itens;
}
