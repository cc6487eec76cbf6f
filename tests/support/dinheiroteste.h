// Money in test output: a failed comparison shows "12.50", not two opaque values.
#pragma once

#include "core/dinheiro.h"

#include <QtGlobal>
#include <cstring>

inline char *toString(const Dinheiro &valor)
{
    return qstrdup(valor.texto().toLatin1().constData());
}
