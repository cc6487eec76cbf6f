// Whether this station prints. The print queue runs only at a station where a cashier has
// logged in since the program started, and from that login until the program closes,
// whoever logs in later: the printers belong to the station, not to the user. Every login
// tells it (anotarLogin); the main window counts what waits meanwhile.
#pragma once

// A cashier has logged in at this station since the program started.
extern bool caixaNaEstacao;
// Called at every login, with tipoUsuario already the new user's role.
void anotarLogin();
// Jobs queued for this station's printers while it has no print run, as the main window
// last counted them; the sales window says so.
extern int trabalhosSemImpressao;
