// A statement read whole into a query model, every row fetched, and whether it ran: the
// ticket builders keep a job queued on a failed read.
#pragma once

#include <QSqlError>
#include <QSqlQueryModel>

inline bool leituraCompleta(QSqlQueryModel &m)
{
    while (m.canFetchMore())
        m.fetchMore();
    return !m.lastError().isValid();
}
