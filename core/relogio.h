// "Now" for the code whose result depends on the time of day; tests pin it.
#pragma once

#include <QDateTime>

namespace Relogio {
QDateTime agora();                    // local date and time
qint64 agoraSegundos();               // seconds since the epoch
void fixar(const QDateTime &momento); // tests: every later agora() returns this
void avancar(qint64 segundos);        // tests: moves a pinned clock forward
void liberar();                       // back to the system clock
} // namespace Relogio
