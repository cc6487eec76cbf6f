// Kept while branches still include it; the helper lives in widgets.h.
#pragma once
#include "widgets.h"
