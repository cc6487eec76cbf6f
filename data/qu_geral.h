// Generic statements of the query layer.
//
// Every QueryUtility operation runs on the default connection (or the one it is handed:
// the background work has its own, core/conexaopropria.h), prepares its literal
// statement and binds values by name, opens no transaction (callers wrap related
// writes), never shows a box, and answers failures with its empty form (false, 0, an
// empty text, a model without rows) plus a debug line "<tag> error: <driver text>".
#pragma once

#include <QHash>

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

class QSqlDatabase;

namespace QueryUtility::Geral {

// The server of the default connection is a node of a Galera cluster (asked once per
// server and database).
bool NoDeCluster();

// Deletes the row(s) of a known table by a known key column. Only the table and key
// pairs the program uses are accepted; anything else is refused with a debug line.
bool DeleteIdTable(int id, const QString &tabela, const QString &coluna);
bool DeleteListIdTable(const QVariantList &ids, const QString &coluna, const QString &tabela);

// The length limit of every text column of the shop's database, keyed "table.column" in
// lower case. False when the statement failed.
bool LerLimitesTexto(QHash<QString, int> *limites);

} // namespace QueryUtility::Geral
