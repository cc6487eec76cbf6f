// The delivery fee of a road distance, when the store charges by street distance: the
// distance times the price per km, raised to the minimum and rounded up to the whole or
// half real, unless a distance band that reaches it has a fee of its own.
#pragma once

#include "core/dinheiro.h"

#include <optional>

struct RegraTaxaKm
{
    Dinheiro precoKm;              // R$ per km (setting 55)
    Dinheiro minimo;               // the least fee by distance (setting 65)
    bool arredondaInteiro = false; // up to the whole real, else to the half (setting 66 is "0")
};

// km below 0 (not measured) gives no fee. precoFaixa is the fee of the smallest band that
// reaches km (QueryUtility::Cep::LerPrecoFaixakm, none when none does); a band fee above 0 is
// the fee as it stands, unrounded.
std::optional<Dinheiro> taxaPorDistancia(double km, const RegraTaxaKm &regra, std::optional<Dinheiro> precoFaixa);

// The three settings as stored, in one statement; missing ones read as 0.
RegraTaxaKm lerRegraTaxaKm();

// The fee of a distance from the stored settings and bands; none for km below 0.
std::optional<Dinheiro> taxaEntregaKm(double km);

// A fee by distance taken up to the store's step: with realInteiro to the next whole real,
// else to the next half real; a fee already on a step stays (4.00, 4.50).
Dinheiro arredondaTaxaEntrega(Dinheiro taxa, bool realInteiro);
