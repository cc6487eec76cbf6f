/*
 * Prices an item of several flavours by the store's rule and splits each item's value over its
 * order lines, so that those lines add up to what the item is charged. valoresLinhas groups the
 * flavours of one item and prices each group through valorItem and precoSabores. valoresCobrados
 * lays each line's stored value over that result. regraSabores reads the rule from the store's
 * settings.
 */
#include "catalogue/precosabores.h"

#include "core/globais.h"
#include "core/configuracoes.h"

#include <algorithm>

Dinheiro precoSabores(const QList<Dinheiro> &precos, RegraSabores regra)
{
    if (precos.isEmpty())
        return Dinheiro();
    if (regra == RegraSabores::MaiorValor)
        return *std::max_element(precos.cbegin(), precos.cend());
    qint64 centavos = 0;
    for (Dinheiro p : precos)
        centavos += p.emCentavos();
    const qint64 n = precos.size();
    // The mean is rounded half away from zero in whole cents, with integer arithmetic only.
    // Example: two flavours summing 2501 cents give (5002 + 2) / 4 = 1251, that is 1250.5 rounded
    // up. For a negative sum the rounding is done on its absolute value and the sign is put back.
    const qint64 inteiro = (2 * qAbs(centavos) + n) / (2 * n); // half away from zero
    return Dinheiro::centavos(centavos < 0 ? -inteiro : inteiro);
}

Dinheiro valorItem(const QList<Dinheiro> &sabores, double quantidade, const QList<AdicionalItem> &adicionais,
                   RegraSabores regra)
{
    Dinheiro valor = precoSabores(sabores, regra).vezes(quantidade);
    for (const AdicionalItem &a : adicionais)
        valor += a.preco.vezes(a.quantidade);
    return valor;
}

QList<Dinheiro> valoresLinhas(const QList<LinhaValor> &linhas, RegraSabores regra)
{
    QList<Dinheiro> valores;
    valores.reserve(linhas.size());
    for (int i = 0; i < linhas.size();) {
        const LinhaValor &l = linhas.at(i);
        if (l.tipoMenu != 1) {
            valores << l.preco.vezes(l.quantidade);
            ++i;
            continue;
        }
        int fim = i + 1;
        // A main line of fraction 2 or more takes the following main lines of the same hora and
        // fraction, up to fraction lines in all. With fraction 3 and only two such lines in a row,
        // the two share the value.
        if (l.fracao >= 2)
            while (fim < linhas.size() && fim - i < l.fracao && linhas.at(fim).tipoMenu == 1
                   && linhas.at(fim).hora == l.hora && linhas.at(fim).fracao == l.fracao)
                ++fim;
        QList<Dinheiro> precos;
        for (int k = i; k < fim; ++k)
            precos << linhas.at(k).preco;
        valores << valorItem(precos, l.quantidade, {}, regra).repartido(fim - i);
        i = fim;
    }
    return valores;
}

QList<Dinheiro> valoresCobrados(const QList<LinhaValor> &linhas, RegraSabores regra)
{
    QList<Dinheiro> valores = valoresLinhas(linhas, regra);
    for (int i = 0; i < linhas.size(); ++i)
        if (!linhas.at(i).guardado.zero())
            valores[i] = linhas.at(i).guardado;
    return valores;
}

RegraSabores regraSabores()
{
    // A set bit 0x2 selects the average, and a clear bit selects the highest price.
    return (configuracoes().configLoja & 0x2) != 0 ? RegraSabores::Media : RegraSabores::MaiorValor;
}
