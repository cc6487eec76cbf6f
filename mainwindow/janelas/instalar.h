// Puts the main window behind the login window: after a successful login it runs modally,
// and the program ends when it closes. main calls it before the login window opens.
#pragma once

void instalarPrincipal();
