/*
 * Turns a ColunasBusca and the typed text, category and size into one SQL condition plus its named
 * values: the text alternatives are OR-ed inside parentheses, and the category and size filters
 * are AND-ed after them.
 */
#include "data/qu_buscacatalogo.h"

#include "core/utilitarios.h"

#include <QSqlQuery>

void QueryUtility::BuscaCatalogo::CondicaoBusca::aplicar(QSqlQuery &q) const
{
    for (const auto &v : valores)
        q.bindValue(v.first, v.second);
}

QueryUtility::BuscaCatalogo::CondicaoBusca QueryUtility::BuscaCatalogo::condicaoBusca(const ColunasBusca &colunas,
                                                                                      const QString &texto,
                                                                                      const QString &tipo,
                                                                                      const QString &tamanho)
{
    CondicaoBusca c;
    QStringList alternativas;
    if (!colunas.palavras.isEmpty()) {
        // filtroLike builds its own condition and values from the text, and its placeholders take
        // the bcpalavra prefix so they cannot clash with the fixed names below.
        const FiltroLike f = filtroLike(texto, colunas.palavras, QStringLiteral("bcpalavra"));
        alternativas << QStringLiteral("(%1)").arg(f.condicao);
        c.valores << f.valores;
    }
    if (!colunas.contem.isEmpty()) {
        for (const QString &coluna : colunas.contem)
            alternativas << QStringLiteral("%1 like :bctexto escape '!'").arg(coluna);
        // Every contem column shares :bctexto, so one value is added however many columns are
        // listed.
        c.valores.append({QStringLiteral(":bctexto"), padraoContem(texto)});
    }
    if (!colunas.codigo.isEmpty()) {
        for (const QString &coluna : colunas.codigo)
            alternativas << QStringLiteral("%1 like :bccodigo escape '!'").arg(coluna);
        c.valores.append({QStringLiteral(":bccodigo"), escapaLike(texto)});
    }
    QStringList partes;
    if (!alternativas.isEmpty())
        partes << QStringLiteral("(%1)").arg(alternativas.join(QStringLiteral(" or ")));
    if (!colunas.tipo.isEmpty()) {
        partes << QStringLiteral("%1 like :bctipo escape '!'").arg(colunas.tipo);
        c.valores.append({QStringLiteral(":bctipo"), padraoContem(tipo)});
    }
    if (!colunas.tamanho.isEmpty()) {
        partes << QStringLiteral("%1 like :bctamanho escape '!'").arg(colunas.tamanho);
        c.valores.append({QStringLiteral(":bctamanho"), padraoContem(tamanho)});
    }
    // With nothing to match, "1" keeps the caller's WHERE valid and lets every row through.
    c.condicao = partes.isEmpty() ? QStringLiteral("1") : partes.join(QStringLiteral(" and "));
    return c;
}
