// The approximate tax rates by NCM (the IBPT table) and the coupons issued in a period, as
// the fiscal settings window lists them.
#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class QSqlQueryModel;

namespace QueryUtility::Ibpt {

// Every row of the table, every column.
bool LerTabelaIbpt(QSqlQueryModel *model);
// Empties the table with a delete, not a truncate: it stays inside the caller's unit.
bool ApagarTabelaIbpt(const QSqlDatabase &db = QSqlDatabase::database());
// The records (13 fields each, as the file has them) in one statement: the server gets one
// round trip, not one per row. The driver's text in *erro on failure.
bool GravarBlocoIbpt(const QList<QStringList> &registros, QString *erro,
                     const QSqlDatabase &db = QSqlDatabase::database());
// The coupons of the period: nomearquivo, timestamp, total, desconto, pagamento.
bool LerCuponsPeriodo(int inicio, int fim, QSqlQueryModel *model);

} // namespace QueryUtility::Ibpt
