// Who is logged in, at which station. The login service opens it and the switch-user and
// logout close or replace it; the store service names the station at start and keeps its
// nickname; the fiscal device's loader sets the station's SAT mode. Every service and
// window reads it through sessao(), and no one else writes it. Tests set it with one line
// through SessaoDeTeste (tests/support/sessaoteste.h), which gives the previous session
// back at the end of its scope, so nothing carries over from one case to the next.
#pragma once

#include <QString>

struct Sessao
{
    int idUsuario = 0;        // 0: no one is logged in
    QString usuario;          // the login name
    QString nome;             // the name the tickets and the screens show
    int tipo = 0;             // the role: one Papel bit (core/papel.h)
    QString email;            // holds the user's Telegram chat id
    bool semUsuarios = false; // the first access as ADMIN of a store that has no users yet

    // This station, for the life of the process: it outlives the logins.
    QString estacao;        // the host name the station's rows are kept under
    QString apelidoEstacao; // the nickname the staff gave it (nickname.apelido)
    int modoSat = 0;        // the fiscal device's library: 0 off, 1 Daruma's, 2 the standard one
};

// The session of this program (GUI thread only).
const Sessao &sessao();

// Only the access services (login, switch user, logout; the station and its nickname) and
// the tests' SessaoDeTeste call this; scripts/sessao.py checks it.
void abrirSessao(const Sessao &s);
