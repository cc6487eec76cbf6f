// Puts the printing subsystem's functions into the program's hooks (the print run of
// the spooler). main calls it before the login window opens; tests call it too.
#pragma once

void instalarImpressao();

class GerenciadorImpressao;
// The program's print run installed above (null before), for whoever must know when a
// run ended.
GerenciadorImpressao *gerenciadorImpressao();
