// Helpers shared by the catalogue, promotion, stock and supplier-entry statements.
#pragma once

#include "data/qu_interno.h"

#include <QSqlQuery>
#include <QSqlQueryModel>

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

} // namespace QueryUtility::Interno
