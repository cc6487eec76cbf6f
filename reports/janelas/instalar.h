// Puts the reports' windows into the program's hooks: the sales by category the cash
// window opens. main calls it before the login window opens; tests call it too.
#pragma once

void instalarRelatorios();
