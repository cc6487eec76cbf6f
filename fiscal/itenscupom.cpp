#include "fiscal/itenscupom.h"

#include "catalogue/precosabores.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QVector>

namespace {

// Columns of QueryUtility::LerDetalhesPedido.
enum { L_TIPOMENU = 1, L_HORA = 2, L_QTDE = 3, L_PRECO = 10 };

QVariant celula(const QAbstractItemModel &m, int linha, int coluna)
{
    return m.index(linha, coluna).data();
}

struct Grupo
{
    int primeira = -1;
    int principal = -1; // the first main line (menu kind 1), -1 for add-ons alone
    QList<Dinheiro> sabores;
    QList<AdicionalItem> adicionais;

    void acrescenta(const QAbstractItemModel &m, int r)
    {
        if (primeira < 0)
            primeira = r;
        const double qtde = celula(m, r, L_QTDE).toDouble();
        const Dinheiro preco = Dinheiro::deVariant(celula(m, r, L_PRECO));
        if (celula(m, r, L_TIPOMENU).toInt() != 1) {
            adicionais.append({qtde, preco});
            return;
        }
        if (principal < 0)
            principal = r;
        sabores << preco;
    }
    int linha() const { return principal >= 0 ? principal : primeira; }
    double quantidade(const QAbstractItemModel &m) const
    {
        return linha() >= 0 ? celula(m, linha(), L_QTDE).toDouble() : 0.0;
    }
    Dinheiro valor(const QAbstractItemModel &m, bool media) const
    {
        return valorItem(sabores, quantidade(m), adicionais, media);
    }
};

} // namespace

Dinheiro valorGrupoCupom(qint64 hora, const QAbstractItemModel &linhas, bool media)
{
    Grupo g;
    for (int r = 0; r < linhas.rowCount(); ++r)
        if (celula(linhas, r, L_HORA).toLongLong() == hora)
            g.acrescenta(linhas, r);
    return g.valor(linhas, media);
}

QList<ItemCupom> itensCupom(const QAbstractItemModel &linhas, bool media)
{
    QVector<qint64> ordem;
    QHash<qint64, Grupo> grupos;
    for (int r = 0; r < linhas.rowCount(); ++r) {
        const qint64 hora = celula(linhas, r, L_HORA).toLongLong();
        auto it = grupos.find(hora);
        if (it == grupos.end()) {
            it = grupos.insert(hora, Grupo());
            ordem << hora;
        }
        it->acrescenta(linhas, r);
    }
    QList<ItemCupom> itens;
    itens.reserve(ordem.size());
    for (qint64 hora : qAsConst(ordem)) {
        const Grupo &g = grupos[hora];
        ItemCupom item;
        item.linha = g.linha();
        item.quantidade = g.quantidade(linhas);
        item.valor = g.valor(linhas, media);
        item.unitario = item.valor.divididoPor(item.quantidade);
        item.ajuste = item.valor - item.unitario.vezes(item.quantidade);
        itens << item;
    }
    return itens;
}
