// The builders read whole statements into query models: every row fetched, and whether
// the statement ran (a failed read keeps the job queued).
#pragma once

#include <QSqlError>
#include <QSqlQueryModel>

inline bool leituraCompleta(QSqlQueryModel &m)
{
    while (m.canFetchMore())
        m.fetchMore();
    return !m.lastError().isValid();
}
