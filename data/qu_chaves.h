// The keys of writes a person can press again (a withdrawal, a new customer, a bill...): the
// window makes the key before the first try and keeps it until it knows the outcome; the
// service stores it in the same unit as the write. A try whose commit went through but
// whose answer was lost finds its key at the next press and writes nothing again.
// The sale keeps its own table (venda_chave), which also holds a table's batch.
#pragma once

#include <QSqlDatabase>
#include <QString>

namespace QueryUtility {

struct ChaveGravada
{
    bool ok = false;      // the statement ran
    bool gravada = false; // an earlier try with this key committed
    QString tipo;         // what it stored ("retirada", "cliente", ...)
    int id = 0;           // the row it stored
    qint64 momento = 0;   // when (seconds since the epoch)
};
// An empty key is never stored: ok and not gravada.
ChaveGravada LerChaveGravacao(const QString &chave, const QSqlDatabase &db = QSqlDatabase::database());

// 1 stored (or an empty key: nothing to store), 0 the key is there already (an earlier try
// of the same write committed meanwhile), -1 the statement failed. Inside the write's unit.
int GravarChaveGravacao(const QString &chave, const QString &tipo, int id, qint64 momento,
                        const QSqlDatabase &db = QSqlDatabase::database());

} // namespace QueryUtility
