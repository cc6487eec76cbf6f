#pragma once

// Fills the main window's and the other windows' platform hooks (Integracoes).
void instalarPlataforma();
