// Numbers as the printed forms and the order texts show them.
#pragma once

#include <QString>

// Money with two decimals and a point, rounded to the cent: "12.50", "-3.00", never "-0.00".
QString textoReais(double valor);
// A quantity: whole ones as before ("2"), by-weight ones with up to three decimals
// ("0.25", "1.125").
QString textoQuantidade(double quantidade);
