// Money in the coupon's texts: rounded to the cent half away from zero, written with a
// point and two decimals.
#pragma once

#include <QString>
#include <cmath>

inline qint64 centavosCupom(double valor)
{
    // The nudge keeps 2.675 (held as 2.67499...) from rounding down.
    return std::llround(valor * 100.0 + (valor >= 0 ? 1e-7 : -1e-7));
}

inline QString reaisCupom(qint64 centavos)
{
    return QString::number(centavos / 100.0, 'f', 2);
}

inline QString reaisCupom(double valor)
{
    return reaisCupom(centavosCupom(valor));
}
