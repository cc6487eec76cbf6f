// Another station writing the same database at the same moment: on its own connection and
// thread it opens a transaction, runs its statements and keeps the rows locked for a while
// before committing, so a test can run the operation under test against those rows.
#pragma once

#include "core/configconexao.h"

#include <QSemaphore>
#include <QStringList>
#include <atomic>
#include <thread>

class OutraEstacao
{
public:
    explicit OutraEstacao(const ConfigConexao &config) : m_config(config) {}
    ~OutraEstacao() { terminar(); }

    // Returns once the statements ran inside the open transaction (false if one failed);
    // the transaction commits `segurarMs` later.
    bool segurar(const QStringList &sql, int segurarMs);
    // Waits for the commit; true when every statement ran and the commit succeeded.
    bool terminar();

private:
    ConfigConexao m_config;
    std::thread m_thread;
    QSemaphore m_pronto;
    std::atomic<bool> m_ok{false};
    std::atomic<bool> m_rodou{false};
};
