// Small helpers shared by the query-layer units (not for windows).
#pragma once

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

namespace QueryUtility::Interno {

// Executes a prepared query; on failure writes "<tag> error: <driver text>".
inline bool executar(QSqlQuery &q, const char *tag)
{
    if (q.exec())
        return true;
    qDebug() << tag << "error:" << q.lastError().text();
    return false;
}

inline bool executarLote(QSqlQuery &q, const char *tag)
{
    if (q.execBatch())
        return true;
    qDebug() << tag << "error:" << q.lastError().text();
    return false;
}

// Value of the first column of the first row, or the given empty value.
inline QVariant primeiroValor(QSqlQuery &q, const QVariant &vazio = QVariant())
{
    return q.next() ? q.value(0) : vazio;
}

} // namespace QueryUtility::Interno
