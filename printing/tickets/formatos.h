// Numbers as the printed forms and the order texts show them.
#pragma once

#include "core/texto.h"

#include <QString>

// A quantity: whole ones as before ("2"), by-weight ones with up to three decimals
// ("0.25", "1.125").
QString textoQuantidade(double quantidade);
