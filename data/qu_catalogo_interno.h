// Helpers shared by the catalogue, promotion, stock and supplier-entry statements.
#pragma once

#include "data/qu_interno.h"

#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QString>
#include <QStringList>
#include <QVector>

namespace QueryUtility::Interno {

// Hands the executed query to the caller's model; a failed statement leaves it empty.
inline bool entregarModelo(QSqlQuery &q, QSqlQueryModel *model, const char *tag)
{
    const bool ok = executar(q, tag);
    if (model) {
        if (ok)
            model->setQuery(q);
        else
            model->clear();
    }
    return ok;
}

// For the readers whose model gets the query whether or not it ran.
inline bool entregarModeloSempre(QSqlQuery &q, QSqlQueryModel *model, const char *tag)
{
    const bool ok = executar(q, tag);
    if (model)
        model->setQuery(q);
    return ok;
}

// Name searches over several words, bound instead of pasted: each blank-separated word
// (a quote counts as a blank, empty words kept) becomes "col like :pN", bound to "%w%".
struct FiltroPalavras
{
    QString condicao;
    QStringList nomes;
    QStringList valores;

    void vincular(QSqlQuery &q) const
    {
        for (int i = 0; i < nomes.size(); ++i)
            q.bindValue(nomes.at(i), valores.at(i));
    }
};

inline FiltroPalavras filtroPalavras(const QString &texto, const QString &coluna,
                                     const QString &prefixo = QStringLiteral("palavra"))
{
    FiltroPalavras f;
    QString limpo = texto;
    limpo.replace(QLatin1Char('\''), QLatin1Char(' '));
    const QStringList palavras = limpo.split(QLatin1Char(' '));
    QStringList termos;
    for (int i = 0; i < palavras.size(); ++i) {
        const QString nome = QStringLiteral(":%1%2").arg(prefixo).arg(i);
        termos << QStringLiteral("%1 like %2").arg(coluna, nome);
        f.nomes << nome;
        f.valores << QLatin1Char('%') + palavras.at(i) + QLatin1Char('%');
    }
    f.condicao = termos.join(QStringLiteral(" and "));
    return f;
}

} // namespace QueryUtility::Interno
