// Period reads over the per-day sums the database keeps (resumo_*_dia): a period's whole
// UTC days come from the sums, its partial days at both ends from the rows themselves.
// Each station writes rows of its own (column `estacao`), so a reader always sums a day's
// rows, never takes one as the day's.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

class QSqlQuery;

namespace QueryUtility::Resumo {

// The UTC day of a moment, as the database's floor(segundos / 86400).
qint64 dia(qint64 segundos);

// Before lines are written for orders (pedidos, cardapios and the lines' horas side by
// side): this station's day rows of their items locked in one order, by day and item,
// whatever the lines' order: those of the orders' days, then those of the lines' own days.
// The database's line triggers update those rows; taken in the lines' order, two sales of
// the same items in opposite order would each hold one and wait for the other.
bool travarItensDoDia(const QVariantList &pedidos, const QVariantList &cardapios, const QVariantList &horas,
                      const QSqlDatabase &db = QSqlDatabase::database());

// A period, both ends included, split into its whole days (or hours: units of `passo`
// seconds) and the two partial ends.
struct Periodo
{
    qint64 inicio = 0, fim = 0;
    qint64 diaIni = 0, diaFim = -1;    // whole units; none when diaIni > diaFim
    qint64 bordaIni = 0, bordaFim = 0; // rows of [inicio, bordaIni] and [bordaFim, fim]
};
Periodo dividir(qint64 inicio, qint64 fim, qint64 passo = 86400);

// The rows of the partial ends, on a time column: uses :r_ini, :r_borda1, :r_borda2, :r_fim.
QString bordas(const QString &coluna);
// The whole days, on the sums' day column: uses :r_dia1 and :r_dia2.
QString dias(const QString &coluna);
// Binds every value bordas() and dias() use.
void vincular(QSqlQuery &q, const Periodo &p);

// The order columns a filter reads, on the orders themselves or on their day sums
// (resumo_pedidos_dia as r, NULLs restored and texts compared with the usual collation).
// `endereco` keeps only the sign of the address.
struct ColunasPedido
{
    QString status, pagamento, caixa, entrada, entrega, endereco, mesa;
    // "{status} & :s and {caixa} like :c" with the columns written in.
    QString aplicar(QString filtro) const;
};
ColunasPedido colunasPedido();
ColunasPedido colunasResumoPedido();

} // namespace QueryUtility::Resumo
