// Short reads and writes of the test database for assertions: a query's rows as text, a
// count, a model's column, and a trigger that makes every statement of one kind fail.
#pragma once

#include "bancoteste.h"

#include <QAbstractItemModel>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

// The rows of a query, cells joined by "|" and rows by a line break; the error text when
// it fails.
inline QString linhasSql(const QString &sql)
{
    QSqlQuery q;
    if (!q.exec(sql))
        return q.lastError().text();
    QStringList linhas;
    while (q.next()) {
        QStringList c;
        for (int i = 0; i < q.record().count(); ++i)
            c << q.value(i).toString();
        linhas << c.join(QLatin1Char('|'));
    }
    return linhas.join(QLatin1Char('\n'));
}

inline int contarSql(const QString &sql)
{
    return BancoTeste::valor(sql).toInt();
}

// Every row of a model (all of it fetched), the first colunas cells joined by the
// separator, a NULL cell written "NULL".
inline QStringList linhasModelo(QAbstractItemModel &m, int colunas, QChar separador = QLatin1Char(':'))
{
    while (m.canFetchMore(QModelIndex()))
        m.fetchMore(QModelIndex());
    QStringList r;
    for (int i = 0; i < m.rowCount(); ++i) {
        QStringList c;
        for (int j = 0; j < colunas; ++j) {
            const QVariant v = m.index(i, j).data();
            c << (v.isNull() ? QStringLiteral("NULL") : v.toString());
        }
        r << c.join(separador);
    }
    return r;
}

// The display texts of one column of a model (none when there is no model).
inline QStringList colunaModelo(const QAbstractItemModel *m, int coluna)
{
    QStringList r;
    for (int i = 0; m && i < m->rowCount(); ++i)
        r << m->index(i, coluna).data().toString();
    return r;
}

// Every `momento` ("insert", "update", "delete") on the table fails with "recusado".
inline bool recusarSempre(const char *tabela, const char *momento)
{
    return BancoTeste::exec(QStringLiteral("create trigger recusa_%1_%2 before %2 on %1 for each row signal sqlstate "
                                           "'45000' set message_text='recusado'")
                                .arg(QLatin1String(tabela), QLatin1String(momento)));
}
