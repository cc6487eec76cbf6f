// Puts the loyalty windows into the program's hooks: the promotions the menu window opens.
// main calls it before the login window opens; tests call it too.
#pragma once

void instalarFidelidade();
