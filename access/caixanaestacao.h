// Whether a cashier has logged in at this station since the program started. From that
// login until the program closes the station keeps it, whoever logs in later: the print
// queue runs only at such a station (its printers belong to the station, not to the
// user). Every login tells it (anotarLogin).
#pragma once

// A cashier has logged in at this station since the program started.
extern bool caixaNaEstacao;
// Called at every login, with sessao() already the new user's.
void anotarLogin();
