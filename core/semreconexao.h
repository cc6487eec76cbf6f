// The program's connection reopens itself after the server dropped it (a restart, a cut
// cable). Inside a transaction that is a trap: the statement after the drop would run on
// the new session, outside the transaction, in autocommit, and the rest of a half-lost
// unit would be written for good. While a SemReconexao lives, its connection does not
// reopen: every statement after a drop fails, the caller rolls back, and the next try
// (after the guard is gone) gets a fresh session. A connection that never reconnected
// (the print run's) stays so after the guard, and so does one under an outer guard.
#pragma once

#include <QSqlDatabase>
#include <QString>

class SemReconexao
{
public:
    explicit SemReconexao(const QSqlDatabase &db);
    ~SemReconexao();
    SemReconexao(const SemReconexao &) = delete;
    SemReconexao &operator=(const SemReconexao &) = delete;

    // False when the connection's client library could not be told (not MySQL/MariaDB).
    bool ativo() const { return m_handle != nullptr; }

private:
    QString m_conexao;
    void *m_handle = nullptr;
    bool m_religar = false;
};
