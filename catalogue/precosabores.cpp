#include "catalogue/precosabores.h"

#include "core/globais.h"
#include "core/configuracoes.h"

#include <algorithm>

Dinheiro precoSabores(const QList<Dinheiro> &precos, bool media)
{
    if (precos.isEmpty())
        return Dinheiro();
    if (!media)
        return *std::max_element(precos.cbegin(), precos.cend());
    qint64 centavos = 0;
    for (Dinheiro p : precos)
        centavos += p.emCentavos();
    const qint64 n = precos.size();
    const qint64 inteiro = (2 * qAbs(centavos) + n) / (2 * n);   // half away from zero
    return Dinheiro::centavos(centavos < 0 ? -inteiro : inteiro);
}

double precoSabores(const QList<double> &precos, bool media)
{
    QList<Dinheiro> centavos;
    centavos.reserve(precos.size());
    for (double p : precos)
        centavos << Dinheiro::reais(p);
    return precoSabores(centavos, media).emReais();
}

Dinheiro valorItem(const QList<Dinheiro> &sabores, double quantidade, const QList<AdicionalItem> &adicionais,
                   bool media)
{
    Dinheiro valor = precoSabores(sabores, media).vezes(quantidade);
    for (const AdicionalItem &a : adicionais)
        valor += a.preco.vezes(a.quantidade);
    return valor;
}

bool mediaSabores()
{
    return (configuracoes().configLoja & 0x2) != 0;
}
