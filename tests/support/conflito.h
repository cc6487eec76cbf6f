// What another station's unit met at the same moment does to this one: a deadlock on one
// server, a refused commit on a cluster node; either way the unit's statement fails with
// error 1213 and the unit is undone. Run inside a unit (a receipt, a commit hook) to make
// its try meet another station.
#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>

inline bool conflitoDeOutraEstacao(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    return q.exec(QStringLiteral("SIGNAL SQLSTATE '40001' SET MYSQL_ERRNO = 1213, MESSAGE_TEXT = "
                                 "'Deadlock found when trying to get lock; try restarting transaction'"));
}

// The next `vezes` writes of kind `evento` ("insert", "update" or "delete") into the table
// made through `db` meet another station's unit: each fails with 1213. The count is a user
// variable of that session, which the unit's rollback does not give back. For a unit whose
// code has no hook of its own.
inline bool conflitarEscritas(const QSqlDatabase &db, const char *tabela, const char *evento, int vezes)
{
    QSqlQuery q(db);
    return q.exec(QStringLiteral("set @zq_conflitos = %1").arg(vezes))
        && q.exec(QStringLiteral("create or replace trigger conflita_%2_%1 before %2 on %1 for each row begin if "
                                 "coalesce(@zq_conflitos, 0) > 0 then set @zq_conflitos = @zq_conflitos - 1; signal "
                                 "sqlstate '40001' set mysql_errno = 1213, message_text = 'Deadlock found when trying "
                                 "to get lock; try restarting transaction'; end if; end")
                      .arg(QLatin1String(tabela), QLatin1String(evento)));
}

inline bool conflitarInsercoes(const QSqlDatabase &db, const char *tabela, int vezes)
{
    return conflitarEscritas(db, tabela, "insert", vezes);
}
