#include "core/semreconexao.h"

#include "core/clientemysql.h"
#include "core/vigiabanco.h"

SemReconexao::SemReconexao(const QSqlDatabase &db) : m_conexao(db.connectionName())
{
    VigiaBanco::guardada(m_conexao, true);
    void *handle = ClienteMysql::handle(db);
    if (!handle)
        return;
    const bool antes = ClienteMysql::religando(handle);
    if (ClienteMysql::religar(handle, false)) {
        m_handle = handle;
        m_religar = antes;
    }
}

SemReconexao::~SemReconexao()
{
    VigiaBanco::guardada(m_conexao, false);
    // A session lost to a server that does not answer stays so until the watch finds one.
    if (m_handle && m_religar && !VigiaBanco::perdida(m_conexao))
        ClienteMysql::religar(m_handle, true);
}
