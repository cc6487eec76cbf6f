#include "core/falhabanco.h"

#include <QSet>

namespace {
thread_local QSqlError t_ultima;
} // namespace

namespace FalhaBanco {

void registrar(const QSqlError &erro)
{
    t_ultima = erro;
}

QSqlError ultima()
{
    return t_ultima;
}

void limpar()
{
    t_ultima = QSqlError();
}

bool recusaDosDados(const QSqlError &erro)
{
    // Not null, out of range, truncated, wrong value or string, too long, wrong value for
    // a function, a missing referenced row, a failed check, larger than the server's packet
    // (a statement, a function's result, the client's own limit).
    static const QSet<int> codigos = {1048, 1153, 1264, 1265, 1292, 1301, 1366, 1406, 1411, 1452, 1690, 2020, 4025};
    bool ok = false;
    const int codigo = erro.nativeErrorCode().toInt(&ok);
    return ok && codigos.contains(codigo);
}

} // namespace FalhaBanco
