// Puts the printing subsystem's functions into the program's hooks (the print run of
// the spooler). main calls it before the login window opens; tests call it too.
#pragma once

void instalarImpressao();
