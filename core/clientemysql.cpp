/*
 * Finds the MariaDB/MySQL client library that Qt's driver already loaded, resolves its functions
 * once, and calls them on a connection's raw client handle. Every wrapper checks both the handle
 * and its own function pointer, so a missing library or symbol gives false or -1 instead of a
 * call. handle() reads the pointer out of the driver's variant only when its type name is
 * "MYSQL*".
 */
#include "core/clientemysql.h"

#include "core/registro.h"

#include <QDebug>
#include <QSqlDriver>
#include <QVariant>

#include <dlfcn.h>

namespace {

// Option numbers of mysql_options: part of the library's stable interface in MariaDB and
// MySQL alike.
constexpr int OPCAO_TEMPO_CONEXAO = 0;
constexpr int OPCAO_COMANDO_INICIAL = 3;
constexpr int OPCAO_RELIGAR = 20;

using FuncaoOpcao = int (*)(void *, int, const void *);
using FuncaoSocket = int (*)(void *);
using FuncaoCaracteres = int (*)(void *, const char *);

struct Funcoes
{
    FuncaoOpcao gravar = nullptr;
    FuncaoOpcao ler = nullptr;
    FuncaoSocket socket = nullptr;
    FuncaoCaracteres caracteres = nullptr;
};

// The symbols of the library the driver plugin loaded (already in the process; its
// symbols are not global, so the loaded library itself is asked).
const Funcoes &funcoes()
{
    // The lambda runs once, at first use, and its result is kept for the life of the process.
    static const Funcoes f = [] {
        for (const char *biblioteca :
             {"libmariadb.so.3", "libmysqlclient.so.21", "libmysqlclient.so.20", "libmariadbclient.so.18"}) {
            // RTLD_NOLOAD returns a handle only for a library already mapped, so nothing new is
            // loaded; the names are tried in the listed order.
            void *h = dlopen(biblioteca, RTLD_LAZY | RTLD_NOLOAD);
            if (!h)
                continue;
            Funcoes r;
            r.gravar = reinterpret_cast<FuncaoOpcao>(dlsym(h, "mysql_options"));
            r.ler = reinterpret_cast<FuncaoOpcao>(dlsym(h, "mysql_get_option"));
            r.socket = reinterpret_cast<FuncaoSocket>(dlsym(h, "mysql_get_socket"));
            r.caracteres = reinterpret_cast<FuncaoCaracteres>(dlsym(h, "mysql_set_character_set"));
            // A library is taken on mysql_options alone; the other pointers may stay null, which
            // their wrappers check.
            if (r.gravar)
                return r;
        }
        qCWarning(lcCore) << "biblioteca do cliente MySQL não encontrada";
        return Funcoes{};
    }();
    return f;
}

} // namespace

namespace ClienteMysql {

void *handle(const QSqlDatabase &db)
{
    if (!db.isValid() || !db.driver())
        return nullptr;
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "MYSQL*") != 0)
        return nullptr;
    // The variant holds the MYSQL* itself, so its data is read as a pointer to that pointer.
    return *static_cast<void *const *>(h.constData());
}

bool religar(void *handle, bool ligado)
{
    const char valor = ligado ? 1 : 0;
    return handle && funcoes().gravar && funcoes().gravar(handle, OPCAO_RELIGAR, &valor) == 0;
}

bool religando(void *handle)
{
    char valor = 1;
    // A failed read puts the value back to 1, so an unknown state counts as reconnecting; with no
    // handle or no function the initial 1 also stands.
    if (handle && funcoes().ler && funcoes().ler(handle, OPCAO_RELIGAR, &valor) != 0)
        valor = 1;
    return valor != 0;
}

int socket(void *handle)
{
    if (!handle || !funcoes().socket)
        return -1;
    return funcoes().socket(handle);
}

bool comandoInicial(void *handle, const QByteArray &sql)
{
    return handle && funcoes().gravar && funcoes().gravar(handle, OPCAO_COMANDO_INICIAL, sql.constData()) == 0;
}

bool tempoReconexao(void *handle, unsigned segundos)
{
    // The seconds are passed by address, as an unsigned int.
    return handle && funcoes().gravar && funcoes().gravar(handle, OPCAO_TEMPO_CONEXAO, &segundos) == 0;
}

bool conjuntoCaracteres(void *handle, const char *nome)
{
    return handle && funcoes().caracteres && funcoes().caracteres(handle, nome) == 0;
}

} // namespace ClienteMysql
