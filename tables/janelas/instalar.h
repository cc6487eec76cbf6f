// Puts the table service's windows into the program's hooks: the table chooser behind the
// sales window's "Mesa" attendance, the split-payment window the order view and the
// settlement window open, the waiters' payments the cash window opens and the tables' layout
// the menu window opens. main calls
// it before the login window opens; tests call it too.
#pragma once

void instalarMesas();
