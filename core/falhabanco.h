// What the last statement that failed in this thread met, for a caller that must tell a
// refusal of its data from a database that is away (the iFood intake: only the first
// cancels an order). The program's driver records every statement that fails.
#pragma once

#include <QSqlError>

namespace FalhaBanco {

void registrar(const QSqlError &erro);
QSqlError ultima();
void limpar();

// The database refused the data itself (a value too long, out of range, of the wrong kind,
// missing, a reference to nothing, a check it fails): the same data is refused again.
// Anything else (a lost session, a lock or deadlock, a full disk, a server stopping, a
// trigger's refusal) may pass once the database answers again.
bool recusaDosDados(const QSqlError &erro);

} // namespace FalhaBanco
