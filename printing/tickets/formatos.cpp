/*
 * Rounds a quantity to thousandths and prints it without decimals when whole, otherwise with
 * trailing zeros trimmed: 1.2504 gives "1.25".
 */
#include "printing/tickets/formatos.h"

#include "core/texto.h"

#include <cmath>

QString textoQuantidade(double quantidade)
{
    const double milesimos = std::round(quantidade * 1000.0);
    if (std::fmod(milesimos, 1000.0) == 0.0)
        return QString::number(qint64(milesimos / 1000.0));
    QString t = QString::number(milesimos / 1000.0, 'f', 3);
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    return t;
}
