/*
 * Works out the delivery fee for a road distance. taxaEntregaKm reads the three fee settings and
 * the band fee for the distance, then hands both to taxaPorDistancia. That function prefers a
 * positive band fee; otherwise it takes the larger of the minimum and the distance times the price
 * per km, rounded up by arredondaTaxaEntrega.
 */
#include "delivery/taxaentrega.h"

#include "data/qu_cep.h"
#include "data/qu_config.h"

#include <QHash>
#include <algorithm>

std::optional<Dinheiro> taxaPorDistancia(double km, const RegraTaxaKm &regra, std::optional<Dinheiro> precoFaixa)
{
    if (km < 0)
        return std::nullopt;
    // A band fee of zero or less falls through to the per-km rule.
    if (precoFaixa && *precoFaixa > Dinheiro())
        return precoFaixa;
    // Example: 3.2 km at 1.50 per km is 4.80, which beats a minimum of 4.00; rounded to the half
    // real it becomes 5.00.
    const Dinheiro pelaDistancia = std::max(regra.minimo, regra.precoKm.vezes(km));
    return arredondaTaxaEntrega(pelaDistancia, regra.arredondaInteiro);
}

RegraTaxaKm lerRegraTaxaKm()
{
    const QHash<int, QString> tags = QueryUtility::Config::LerConfigs(
        {TagConfig::TaxaKm, TagConfig::TaxaMinimaKm, TagConfig::ArredondaTaxaKm});
    RegraTaxaKm r;
    r.precoKm = Dinheiro::deTexto(tags.value(TagConfig::TaxaKm));
    r.minimo = Dinheiro::deTexto(tags.value(TagConfig::TaxaMinimaKm));
    // As the store settings window shows it: "0" or unset is "Valor X.0", the whole real;
    // anything else ("1") is "Valor X.5 X.0", the half.
    const QString arredondamento = tags.value(TagConfig::ArredondaTaxaKm);
    r.arredondaInteiro = arredondamento.isEmpty() || arredondamento == QLatin1String("0");
    return r;
}

std::optional<Dinheiro> taxaEntregaKm(double km)
{
    if (km < 0)
        return std::nullopt;
    return taxaPorDistancia(km, lerRegraTaxaKm(), QueryUtility::Cep::LerPrecoFaixakm(km));
}

Dinheiro arredondaTaxaEntrega(Dinheiro taxa, bool realInteiro)
{
    return taxa.arredondaAcima(realInteiro ? 100 : 50);
}
