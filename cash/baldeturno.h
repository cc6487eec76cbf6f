// Where a shift counts a payment: the drawer's cash, the card machine, PIX, or nowhere (paid
// online, on the open account, in instalments). Apart from the kinds' table, so that the
// shift's arithmetic does not bring the kinds' names into every file that reads a shift.
#pragma once

#include "data/baldesfechamento.h"

// The buckets the kinds of payment name, each once, in the order of the kinds: the drawer's
// cash first.
const QList<BaldeTurno> &baldesTurno();
