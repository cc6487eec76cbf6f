// Puts the sales window behind the main window's sales button (and its first print-run
// tick at a cashier's login).
#pragma once

void instalarVendas();
