// The rules the report windows share: the ABC class of a sold item, the blocks a list
// report is split into for Telegram, and the shares of a total.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The classes of a list of values sold, largest first: a row is A while the share of the
// rows before it is below 80 % of the total (so the row that crosses 80 % is A too), B
// while it is below 95 %, C after. Counted in whole cents, so the bounds are exact. A
// total of 0 makes every row A.
QList<QChar> classesABC(const QList<double> &valores);

// The messages of a list report: the head and the first 31 lines in the first, then 30
// lines in each further one. An empty head with no lines gives no message.
QStringList blocosRelatorio(const QString &cabecalho, const QStringList &linhas);

// The share of a value in a total, in percent; 0 when the total is 0.
double percentual(double valor, double total);
