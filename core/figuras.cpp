/*
 * Checks quantities and amounts against the bounds declared in core/figuras.h, each function
 * answering a Portuguese refusal text, or an empty string when the figure passes; the variants
 * first settle their own edge case (zero allowed, or zero refused) and then defer to the general
 * check.
 */
#include "core/figuras.h"

#include <cmath>

QString recusaQuantidade(double quantidade)
{
    // Checked first because NaN compares false with every bound, so without this test NaN would
    // pass both checks below.
    if (!std::isfinite(quantidade))
        return QStringLiteral("Quantidade inválida.");
    if (quantidade <= 0)
        return QStringLiteral("A quantidade deve ser maior que zero.");
    if (quantidade >= kMaiorQuantidade)
        return QStringLiteral("Quantidade grande demais.");
    return QString();
}

QString recusaQuantidadeContada(double quantidade)
{
    // Only an exact finite zero is let through here; NaN fails this test and the next, and reaches
    // recusaQuantidade, which refuses it.
    if (std::isfinite(quantidade) && quantidade == 0)
        return QString();
    if (quantidade < 0)
        return QStringLiteral("A quantidade não pode ser negativa.");
    return recusaQuantidade(quantidade);
}

QString recusaValor(Dinheiro valor, const QString &oque)
{
    if (valor < Dinheiro())
        return QStringLiteral("%1 não pode ser negativo.").arg(oque);
    if (valor >= kMaiorValor)
        return QStringLiteral("%1 é grande demais.").arg(oque);
    return QString();
}

QString recusaValorPositivo(Dinheiro valor, const QString &oque)
{
    // Zero is refused here, before recusaValor, which would accept it.
    if (valor <= Dinheiro())
        return QStringLiteral("%1 deve ser maior que zero.").arg(oque);
    return recusaValor(valor, oque);
}
