#include "core/transacao.h"

#include <QSqlError>
#include <QSqlQuery>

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

bool apagarEmUmaTransacao(const QSqlDatabase &db, const QModelIndexList &selecao,
                          const std::function<bool(const QModelIndex &, QSqlQuery &)> &apagar, QString &erro)
{
    Transacao transacao(db);
    erro = db.lastError().text();
    bool ok = transacao.aberta();
    for (const QModelIndex &i : selecao) {
        if (!ok)
            break;
        QSqlQuery q(db);
        if (!apagar(i, q)) {
            erro = q.lastError().text();
            ok = false;
            break;
        }
    }
    if (ok && !transacao.commit()) {
        erro = db.lastError().text();
        ok = false;
    }
    if (!ok)
        transacao.rollback();
    return ok;
}
