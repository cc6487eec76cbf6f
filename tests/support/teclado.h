// Kept while branches still include it; the keypad answers live in tratadores.h.
#pragma once
#include "tratadores.h"
