// What every benchmark does first: run without a screen, keep the program's debug lines
// quiet when asked, and open a fresh database on the private test server.
#pragma once

#include "support/bancoteste.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <QtGlobal>
#include <cstdio>

inline void semTela()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

inline void soAvisos()
{
    qSetMessagePattern(QStringLiteral("%{if-warning}%{message}%{endif}%{if-critical}%{message}%{endif}"));
}

inline bool abrirBancoBench(BancoTeste &banco, BancoTeste::Esquema esquema, bool comDados = false)
{
    if (banco.criar(esquema, comDados))
        return true;
    std::fprintf(stderr, "sem banco de teste: carregue o env dos servidores (bench/README.md)\n");
    return false;
}

// The server's count of statements received, read on a connection of its own (the
// program's connection may be replaced meanwhile); each reading counts once itself.
inline qlonglong questions()
{
    const ConfigConexao s = BancoTeste::servidor();
    QSqlDatabase db = QSqlDatabase::contains("bench") ? QSqlDatabase::database("bench")
                                                      : QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("bench"));
    if (!db.isOpen()) {
        db.setHostName(s.dbHostname);
        db.setPort(s.port.toInt());
        db.setUserName(s.userName);
        db.setPassword(s.password);
        db.open();
    }
    QSqlQuery q(db);
    q.exec(QStringLiteral("show global status like 'Questions'"));
    return q.next() ? q.value(1).toLongLong() : -1;
}
