// Another station writing the same database at the same moment: on its own connection and
// thread it opens a transaction, runs its statements and keeps the rows locked for a while
// before committing, so a test can run the operation under test against those rows.
#pragma once

#include "core/configconexao.h"

#include <QSemaphore>
#include <QSqlDatabase>
#include <QStringList>
#include <atomic>
#include <thread>

class OutraEstacao
{
public:
    explicit OutraEstacao(const ConfigConexao &config) : m_config(config) { }
    ~OutraEstacao() { terminar(); }

    // Returns once the statements ran inside the open transaction (false if one failed);
    // the transaction commits `segurarMs` later.
    bool segurar(const QStringList &sql, int segurarMs);
    // Returns at once; `esperaMs` later the station runs the statements in a transaction and
    // commits, timing how long that took (a lock held elsewhere makes it wait).
    void executarDepois(const QStringList &sql, int esperaMs);
    // Milliseconds the statements and commit of executarDepois took; -1 before they ran.
    int duracaoMs() const { return m_duracao; }
    // Waits for the commit; true when every statement ran and the commit succeeded.
    bool terminar();

private:
    QSqlDatabase abrir(const QString &nome) const;
    ConfigConexao m_config;
    std::thread m_thread;
    QSemaphore m_pronto;
    std::atomic<bool> m_ok{false};
    std::atomic<bool> m_rodou{false};
    std::atomic<int> m_duracao{-1};
};
