#include "core/transacao.h"

Transacao::Transacao(const QSqlDatabase &db)
    : m_db(db)
{
    m_aberta = m_db.transaction();
    if (m_aberta)
        m_guarda.emplace(m_db);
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
    return ok;
}

void Transacao::encerrar()
{
    m_aberta = false;
    m_guarda.reset();
}
