#include "core/semreconexao.h"

#include <QDebug>
#include <QLibrary>
#include <QSqlDriver>
#include <QVariant>

namespace {

// mysql_options(MYSQL *, enum mysql_option, const void *) of the client library the SQL
// plugin loaded (already in the process: loading it again gives the same copy). The
// option's number is part of the library's stable interface in MariaDB and MySQL alike.
using FuncaoOpcao = int (*)(void *, int, const void *);
constexpr int MYSQL_OPT_RECONNECT = 20;

FuncaoOpcao funcaoOpcao()
{
    static FuncaoOpcao f = [] {
        const QList<QPair<const char *, int>> bibliotecas = {{"mariadb", 3}, {"mysqlclient", 21}, {"mysqlclient", 20}};
        for (const auto &b : bibliotecas) {
            QLibrary lib(QString::fromLatin1(b.first), b.second);
            if (auto r = reinterpret_cast<FuncaoOpcao>(lib.resolve("mysql_options")))
                return r;
        }
        qDebug() << "SemReconexao: biblioteca do cliente MySQL não encontrada";
        return FuncaoOpcao(nullptr);
    }();
    return f;
}

bool religar(void *handle, bool ligado)
{
    const char valor = ligado ? 1 : 0;
    const FuncaoOpcao f = funcaoOpcao();
    return f && f(handle, MYSQL_OPT_RECONNECT, &valor) == 0;
}

} // namespace

SemReconexao::SemReconexao(const QSqlDatabase &db)
{
    if (!db.isValid() || !db.driver())
        return;
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "MYSQL*") != 0)
        return;
    void *handle = *static_cast<void *const *>(h.constData());
    if (handle && religar(handle, false))
        m_handle = handle;
}

SemReconexao::~SemReconexao()
{
    if (m_handle)
        religar(m_handle, true);
}
