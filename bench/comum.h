// What every benchmark does first: run without a screen, keep the program's debug lines
// quiet when asked, and open a fresh database on the private test server.
#pragma once

#include "support/bancoteste.h"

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
