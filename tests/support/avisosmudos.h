// A main window without tray icon or sound, for tests that build Principal and do not
// look at its notices.
#pragma once

namespace AvisosMudos {
// Installs a silent tray and a silent player as the main window's makers.
void instalar();
}
