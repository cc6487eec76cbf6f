// Statements of the platform's orders that the import needs besides the order's own: the
// catalogue entries sold by weight and the warning kept with an imported order.
#pragma once

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace QueryUtility {

// For each sale entry, whether its price is sold by weight (preco.vendafrac 0); entries
// not found are left out. False when the statement failed.
bool LerCardapiosPorPeso(const QList<int> &idsCardapio, QHash<int, bool> *porPeso,
                         const QSqlDatabase &db = QSqlDatabase::database());

// Sets the warning registered with an imported order (empty: the order is whole).
bool GravarAvisoExterno(const QString &origem, const QString &idExterno, const QString &aviso,
                        const QSqlDatabase &db = QSqlDatabase::database());

} // namespace QueryUtility
