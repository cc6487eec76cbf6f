// Puts the customer window behind the pickers of the windows that choose a customer
// through the program-wide hooks (the sales window's attendance modes, the bill window's
// open account).
#pragma once

void instalarClientes();
