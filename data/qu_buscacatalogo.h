// How a catalogue list finds what staff type: the one condition behind the sales window's
// search, the catalogue hub's section list and the promotion lists. Each list names which
// columns the text may match and how; the rule is the same for all of them: every typed
// character stands for itself ("%" and "_" included), the category and size filters are
// contained in their columns, and an empty text finds every row.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QSqlQuery;

namespace QueryUtility::BuscaCatalogo {

struct ColunasBusca
{
    QString palavras;   // a column that must hold every blank-separated word
    QStringList contem; // columns that may contain the whole text
    QStringList codigo; // columns that may be the whole text exactly
    QString tipo = QStringLiteral("tipo.tipo");
    QString tamanho = QStringLiteral("tamanho.tamanho");
};

struct CondicaoBusca
{
    // "(text alternatives) and category filter and size filter", to put inside a WHERE.
    QString condicao;
    QList<QPair<QString, QString>> valores;
    // Binds every value onto a query prepared with condicao.
    void aplicar(QSqlQuery &q) const;
};

CondicaoBusca condicaoBusca(const ColunasBusca &colunas, const QString &texto, const QString &tipo,
                            const QString &tamanho);

} // namespace QueryUtility::BuscaCatalogo
