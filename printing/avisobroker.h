// Print mode 2: a queued job is announced on the local broker's fan-out exchange "logs"
// as "print:<printer system name>:<host of the printer's station>"; that station's
// consumer then runs its print queue. The announcement goes out on the program's one
// long-lived local client (clienteBrokerLocal): no connection per request, and a broker
// that goes away only delays announcements, it never ends the program.
#pragma once

#include <QString>

// The message for a printer choice ("name:host" or just the name); empty when the printer
// is unknown or the choice names none.
QString mensagemImpressaoBroker(const QString &espec);

// In print mode 2, publishes the message for the choice; false when nothing was sent (other
// modes, unknown printer, no local client or not connected). The job stays queued either
// way, so a lost announcement only waits for the station's next run.
bool avisaBrokerImpressao(const QString &espec);
