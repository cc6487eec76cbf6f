// Puts the catalogue's windows into the program's hooks: the add-on chooser the production
// screen opens and the reference-code part picker of the stock entry. main calls it before
// the login window opens; tests call it too.
#pragma once

void instalarCatalogo();
