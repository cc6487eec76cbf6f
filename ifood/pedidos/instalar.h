// Puts the iFood client behind the main window's hooks (core/integracoes.h).
#pragma once

void instalarIfood();
