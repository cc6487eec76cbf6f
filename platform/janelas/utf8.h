// The windows' texts, written in the source as UTF-8.
#pragma once

#include <QString>

inline QString u(const char *texto)
{
    return QString::fromUtf8(texto);
}
