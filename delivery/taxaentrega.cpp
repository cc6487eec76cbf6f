#include "delivery/taxaentrega.h"

#include "data/qu_cep.h"
#include "data/qu_config.h"

#include <QHash>
#include <algorithm>

double taxaPorDistancia(double km, const RegraTaxaKm &regra, double precoFaixa)
{
    if (km < 0)
        return -1;
    if (precoFaixa > 0)
        return precoFaixa;
    const Dinheiro pelaDistancia = Dinheiro::reais(std::max(regra.minimo, km * regra.precoKm));
    return arredondaTaxaEntrega(pelaDistancia, regra.arredondaInteiro).emReais();
}

RegraTaxaKm lerRegraTaxaKm()
{
    const QHash<int, QString> tags = QueryUtility::LerConfigs(
        {TagConfig::TaxaKm, TagConfig::TaxaMinimaKm, TagConfig::ArredondaTaxaKm});
    RegraTaxaKm r;
    r.precoKm = tags.value(TagConfig::TaxaKm).toDouble();
    r.minimo = tags.value(TagConfig::TaxaMinimaKm).toDouble();
    // As the store settings window shows it: "0" or unset is "Valor X.0", the whole real;
    // anything else ("1") is "Valor X.5 X.0", the half.
    const QString arredondamento = tags.value(TagConfig::ArredondaTaxaKm);
    r.arredondaInteiro = arredondamento.isEmpty() || arredondamento == QLatin1String("0");
    return r;
}

double taxaEntregaKm(double km)
{
    if (km < 0)
        return -1;
    return taxaPorDistancia(km, lerRegraTaxaKm(), QueryUtility::LerPrecoFaixakm(km));
}

Dinheiro arredondaTaxaEntrega(Dinheiro taxa, bool realInteiro)
{
    return taxa.arredondaAcima(realInteiro ? 100 : 50);
}
