// Every unit of work the program writes goes through one of these. The BEGIN runs on a
// live session (a server that dropped it while idle is reconnected by the BEGIN itself);
// from there until commit or rollback the connection does not reconnect (SemReconexao),
// so a drop fails the rest of the unit instead of writing it in autocommit on a new
// session. Leaving the scope with the unit unfinished rolls it back.
//
// A statement that fails inside the unit fails all of it (the program's driver, see
// core/driverbanco.h): the unit is rolled back there and then, nothing more is sent on the
// connection until the unit ends, and commit() is refused.
//
// One unit per connection: the server would commit an open unit at a second BEGIN, so a
// Transacao on a connection that already has one open does not begin (it is logged, and
// the first unit stays open and whole). Within a unit nothing waits on a person or a
// device: ask before it, tell after it.
//
//     Transacao t(db);
//     if (!t) return erro;
//     ...
//     if (!t.commit()) return erro;   // rolled back as the scope ends
#pragma once

#include "core/semreconexao.h"

#include <QModelIndexList>
#include <QSqlDatabase>
#include <functional>
#include <optional>

class Transacao
{
public:
    explicit Transacao(const QSqlDatabase &db = QSqlDatabase::database());
    ~Transacao();
    Transacao(const Transacao &) = delete;
    Transacao &operator=(const Transacao &) = delete;

    // Begun and neither committed nor rolled back yet.
    bool aberta() const { return m_aberta; }
    explicit operator bool() const { return m_aberta; }

    // False when nothing was open or the commit failed; a failed unit stays to be rolled
    // back (by rollback() or at the end of the scope), its error still in the connection.
    bool commit();
    // Harmless when nothing is open.
    bool rollback();

    // A Transacao of this process is open on the connection (by its name).
    static bool abertaEm(const QSqlDatabase &db);
    // Some Transacao of this process is open, on any connection.
    static bool algumaAberta();

private:
    void encerrar();
    static bool registrar(const QString &conexao);

    QSqlDatabase m_db;
    bool m_aberta = false;
    std::optional<SemReconexao> m_guarda;
};
