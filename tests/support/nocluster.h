// Connections of the cluster tests to one node of the private Galera cluster
// (tests/support/galera.sh), whose ports and account come in ZQ_GALERA_*.
#pragma once

#include "core/configconexao.h"
#include "core/driverbanco.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QtGlobal>

inline int portaDoNo(int no)
{
    return qEnvironmentVariableIntValue(qPrintable(QStringLiteral("ZQ_GALERA_PORT%1").arg(no)));
}

// A station's own connection to one node, in the thread that uses it. Each connection of a
// test is a machine of its own: named as the program's driver names a station.
inline QSqlDatabase conectarAoNo(const QString &nome, int no, const QString &banco)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(nomeDriverBanco(), nome);
    db.setHostName(QStringLiteral("127.0.0.1"));
    db.setPort(portaDoNo(no));
    db.setUserName(qEnvironmentVariable("ZQ_GALERA_USER"));
    db.setPassword(qEnvironmentVariable("ZQ_GALERA_PASS"));
    db.setDatabaseName(banco);
    if (db.open()) {
        usarUtf8mb4(db);
        QSqlQuery(db).exec(QStringLiteral("set @zq_estacao = '%1'").arg(nome));
    }
    return db;
}
