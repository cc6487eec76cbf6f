#include "core/semreconexao.h"

#include "core/registro.h"

#include <QDebug>
#include <QLibrary>
#include <QSqlDriver>
#include <QVariant>

namespace {

// mysql_options/mysql_get_option of the client library the SQL plugin loaded (already in
// the process: loading it again gives the same copy). The option's number is part of the
// library's stable interface in MariaDB and MySQL alike.
using FuncaoOpcao = int (*)(void *, int, const void *);
constexpr int MYSQL_OPT_RECONNECT = 20;

struct Funcoes
{
    FuncaoOpcao gravar = nullptr;
    FuncaoOpcao ler = nullptr;
};

const Funcoes &funcoes()
{
    static const Funcoes f = [] {
        const QList<QPair<const char *, int>> bibliotecas = {{"mariadb", 3}, {"mysqlclient", 21}, {"mysqlclient", 20}};
        for (const auto &b : bibliotecas) {
            QLibrary lib(QString::fromLatin1(b.first), b.second);
            if (auto gravar = reinterpret_cast<FuncaoOpcao>(lib.resolve("mysql_options")))
                return Funcoes{gravar, reinterpret_cast<FuncaoOpcao>(lib.resolve("mysql_get_option"))};
        }
        qCWarning(lcCore) << "SemReconexao: biblioteca do cliente MySQL não encontrada";
        return Funcoes{};
    }();
    return f;
}

bool religar(void *handle, bool ligado)
{
    const char valor = ligado ? 1 : 0;
    return funcoes().gravar && funcoes().gravar(handle, MYSQL_OPT_RECONNECT, &valor) == 0;
}

// A library that cannot tell is taken as reconnecting, the program's default.
bool religando(void *handle)
{
    char valor = 1;
    if (funcoes().ler && funcoes().ler(handle, MYSQL_OPT_RECONNECT, &valor) != 0)
        valor = 1;
    return valor != 0;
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
    if (!handle)
        return;
    const bool antes = religando(handle);
    if (religar(handle, false)) {
        m_handle = handle;
        m_religar = antes;
    }
}

SemReconexao::~SemReconexao()
{
    if (m_handle && m_religar)
        religar(m_handle, true);
}
