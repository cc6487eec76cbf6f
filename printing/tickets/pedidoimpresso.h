// The order forms: the customer's ticket (kind 0), the table bill (kind 3) and the
// preparation tickets of the grill, kitchen and drinks printers (kinds 0 and 4 with
// FlagPreparo), all written by one sequence of sections.
#pragma once

#include "printing/construtores.h"

// Appends the form of the job's order for the routing bit (1 the customer's forms; 2, 4,
// 8 ... one preparation ticket holding the lines whose item has that bit). An order with
// no line for the bit leaves the block as it was. False when a read failed: the job then
// stays queued.
bool imprimePedido(const TrabalhoImpressao &trabalho, int bit, QByteArray &bloco);
