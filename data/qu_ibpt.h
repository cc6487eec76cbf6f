// The approximate tax rates by NCM (the IBPT table) and the coupons issued in a period, as
// the fiscal settings window lists them.
#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class QSqlQueryModel;

// The columns of the coupons of a period (QueryUtility::Ibpt::LerCuponsPeriodo), in their order.
namespace ColunaCupomPeriodo {
enum : int {
    NomeArquivo, // the coupon's file name, without its extension
    Timestamp,
    Total,
    Desconto,
    Pagamento,
    Quantas // not a column: how many there are
};
} // namespace ColunaCupomPeriodo

namespace QueryUtility::Ibpt {

// Every row of the table, every column.
bool LerTabelaIbpt(QSqlQueryModel *model);
// Empties the table with a delete, not a truncate: it stays inside the caller's unit.
bool ApagarTabelaIbpt(const QSqlDatabase &db = QSqlDatabase::database());
// The records (13 fields each, as the file has them) in one statement: the server gets one
// round trip, not one per row. The driver's text in *erro on failure.
bool GravarBlocoIbpt(const QList<QStringList> &registros, QString *erro,
                     const QSqlDatabase &db = QSqlDatabase::database());
// The coupons of the period.
bool LerCuponsPeriodo(int inicio, int fim, QSqlQueryModel *model);

} // namespace QueryUtility::Ibpt
