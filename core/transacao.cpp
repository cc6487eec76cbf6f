#include "core/transacao.h"

#include "core/registro.h"
#include "core/vigiabanco.h"

#include <QMutex>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Names of the connections with a unit open. A connection belongs to one thread, but the
// print run's thread opens units too.
QMutex g_mutex;
QSet<QString> &abertas()
{
    static QSet<QString> s;
    return s;
}

} // namespace

bool Transacao::registrar(const QString &conexao)
{
    QMutexLocker trava(&g_mutex);
    if (abertas().contains(conexao))
        return false;
    abertas().insert(conexao);
    return true;
}

bool Transacao::abertaEm(const QSqlDatabase &db)
{
    QMutexLocker trava(&g_mutex);
    return abertas().contains(db.connectionName());
}

bool Transacao::algumaAberta()
{
    QMutexLocker trava(&g_mutex);
    return !abertas().isEmpty();
}

Transacao::Transacao(const QSqlDatabase &db) : m_db(db)
{
    // A session lost to a server that does not answer is not waited on again: the unit
    // fails at once (one whose server answers is opened again first).
    if (!Transacao::abertaEm(m_db) && !VigiaBanco::instancia().verificar(m_db)) {
        qCWarning(lcCore) << "Transacao recusada: a conexão" << m_db.connectionName() << "está sem sessão";
        return;
    }
    // A second BEGIN would commit the open unit half-way and leave its rollback nothing to undo.
    if (!registrar(m_db.connectionName())) {
        qCCritical(lcCore) << "Transacao recusada: a conexão" << m_db.connectionName() << "já tem uma transação aberta";
        return;
    }
    m_aberta = m_db.transaction();
    if (m_aberta) {
        m_guarda.emplace(m_db);
    } else {
        encerrar();
        VigiaBanco::instancia().verificar(m_db);
    }
}

Transacao::~Transacao()
{
    rollback();
}

bool Transacao::commit()
{
    if (!m_aberta)
        return false;
    if (!m_db.commit())
        return false;
    encerrar();
    return true;
}

bool Transacao::rollback()
{
    if (!m_aberta)
        return false;
    const bool ok = m_db.rollback();
    encerrar();
    // A unit cut by a lost session: the connection is decided now that it is over (the
    // program's driver may have rolled it back already, when its statement failed).
    VigiaBanco::instancia().verificar(m_db);
    return ok;
}

void Transacao::encerrar()
{
    m_aberta = false;
    m_guarda.reset();
    QMutexLocker trava(&g_mutex);
    abertas().remove(m_db.connectionName());
}
