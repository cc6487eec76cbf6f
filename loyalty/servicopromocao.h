// Promotion writes of several rows, each in one unit of work on the default connection.
#pragma once

#include <QList>

// The prices' happy hours deleted and, with `colar`, each given the same period again: all
// or nothing. The platform hears of them after this returns, so no lock waits on it.
bool trocarHappyHours(const QList<int> &precos, bool colar, qint64 inicio, qint64 fim, int dias);
