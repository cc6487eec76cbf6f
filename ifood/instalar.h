// Puts the iFood client behind the main window's hooks (mainwindow/integracoes.h).
#pragma once

void instalarIfood();
