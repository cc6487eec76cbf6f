#include "catalogue/precosabores.h"

#include "core/globais.h"
#include "core/texto.h"

#include <cmath>

double precoSabores(const QList<double> &precos, bool media)
{
    if (precos.isEmpty())
        return 0.0;
    if (!media) {
        double maior = precos.first();
        for (double p : precos)
            maior = std::max(maior, p);
        return arredondaCentavo(maior);
    }
    // Summed in whole cents so that the average of stored prices is exact before rounding.
    qint64 centavos = 0;
    for (double p : precos)
        centavos += std::llround(arredondaCentavo(p) * 100.0);
    const qint64 n = precos.size();
    const qint64 inteiro = (2 * std::llabs(centavos) + n) / (2 * n);   // half away from zero
    return (centavos < 0 ? -inteiro : inteiro) / 100.0;
}

bool mediaSabores()
{
    return (configLoja & 0x2) != 0;
}
