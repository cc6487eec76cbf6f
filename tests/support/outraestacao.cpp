/*
 * Runs SQL on a second database connection in a thread of its own, so a test can hold locks or
 * time a write against its own work. segurar and executarDepois each start the thread on the
 * connection "outra_estacao" made by abrir; terminar joins it and returns the outcome.
 */
#include "outraestacao.h"

#include "core/driverbanco.h"

#include <QDebug>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QElapsedTimer>
#include <QThread>

namespace {

bool executar(QSqlDatabase &db, const QStringList &sql)
{
    for (const QString &s : sql) {
        QSqlQuery q(db);
        if (!q.exec(s)) {
            qWarning() << "OutraEstacao:" << s << q.lastError().text();
            return false;
        }
    }
    return true;
}

} // namespace

QSqlDatabase OutraEstacao::abrir(const QString &nome) const
{
    QSqlDatabase db = QSqlDatabase::addDatabase(nomeDriverBanco(), nome);
    db.setHostName(m_config.dbHostname);
    db.setPort(m_config.port.toInt());
    db.setUserName(m_config.userName);
    db.setPassword(m_config.password);
    db.setDatabaseName(m_config.dbName);
    return db;
}

bool OutraEstacao::segurar(const QStringList &sql, int segurarMs)
{
    m_ok = false;
    m_rodou = false;
    // The thread releases m_pronto twice: once the statements have run or failed, which lets this
    // call return, and again after removing the connection.
    m_thread = std::thread([this, sql, segurarMs] {
        const QString nome = QStringLiteral("outra_estacao");
        {
            QSqlDatabase db = abrir(nome);
            bool ok = db.open() && usarUtf8mb4(db) && db.transaction() && executar(db, sql);
            m_rodou = ok;
            m_pronto.release();
            if (ok) {
                QThread::msleep(segurarMs);
                ok = db.commit();
            } else {
                db.rollback();
            }
            m_ok = ok;
            db.close();
        }
        // Runs after the block so no copy of the connection is alive when it is removed.
        QSqlDatabase::removeDatabase(nome);
        m_pronto.release();
    });
    m_pronto.acquire();
    return m_rodou;
}

void OutraEstacao::executarDepois(const QStringList &sql, int esperaMs)
{
    m_ok = false;
    m_rodou = false;
    m_duracao = -1;
    m_thread = std::thread([this, sql, esperaMs] {
        const QString nome = QStringLiteral("outra_estacao");
        {
            QSqlDatabase db = abrir(nome);
            bool ok = db.open() && usarUtf8mb4(db);
            QThread::msleep(esperaMs);
            QElapsedTimer relogio;
            relogio.start();
            ok = ok && db.transaction() && executar(db, sql);
            ok = ok ? db.commit() : (db.rollback(), false);
            // Timed from after the wait, so esperaMs is not counted.
            m_duracao = int(relogio.elapsed());
            m_rodou = ok;
            m_ok = ok;
            db.close();
        }
        QSqlDatabase::removeDatabase(nome);
    });
}

bool OutraEstacao::terminar()
{
    if (!m_thread.joinable())
        return m_ok;
    m_thread.join();
    // Takes any permits left, such as segurar's second release, so a later segurar waits for its
    // own.
    m_pronto.acquire(m_pronto.available());
    return m_ok;
}
