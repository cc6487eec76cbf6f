// Money in the coupon's texts: to the cent, half away from zero, with a point and two
// decimals; whole cents where the coupon's sums must add up exactly.
#pragma once

#include "core/texto.h"

#include <QString>
#include <cmath>

inline qint64 centavosCupom(double valor)
{
    return std::llround(arredondaCentavo(valor) * 100.0);
}

inline QString reaisCupom(qint64 centavos)
{
    return QString::number(centavos / 100.0, 'f', 2);
}

inline QString reaisCupom(double valor)
{
    return QString::number(arredondaCentavo(valor), 'f', 2);
}
