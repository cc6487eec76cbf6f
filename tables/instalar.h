// Puts the table chooser behind the sales window's "Mesa" attendance. main calls it before
// the login window opens; tests call it too.
#pragma once

void instalarMesas();
