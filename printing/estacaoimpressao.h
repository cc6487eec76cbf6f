// Whether this station prints. The print queue runs only at a station where a cashier has
// logged in since the program started (access/caixanaestacao.h); the main window counts what
// waits meanwhile.
#pragma once

#include "access/caixanaestacao.h"

// Jobs queued for this station's printers while it has no print run, as the main window
// last counted them; the sales window says so.
extern int trabalhosSemImpressao;
