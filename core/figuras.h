// The figures no shop can mean, refused by every service that writes them, whatever the
// window let through: a quantity of zero or less (outside a return, which has its own
// service), a negative or non-finite amount, or one no shop handles. Each answers the
// Portuguese text to show, empty when the figure is sound.
#pragma once

#include "core/dinheiro.h"

#include <QString>

// Beyond this, a quantity or an amount is a typing slip or hostile input.
constexpr double kMaiorQuantidade = 1e6;
constexpr Dinheiro kMaiorValor = Dinheiro::centavos(qint64(100000000) * 100); // R$ 100,000,000.00

// A quantity sold, taken in or spent: finite, above zero and below kMaiorQuantidade.
QString recusaQuantidade(double quantidade);
// A quantity that may be zero (a stock counted): finite, not negative, below kMaiorQuantidade.
QString recusaQuantidadeContada(double quantidade);
// An amount that may be zero (a discount, a fee, a free add-on's price): not negative and
// below kMaiorValor. `oque` names it in the text ("O preço", "O desconto").
QString recusaValor(Dinheiro valor, const QString &oque);
// An amount that must be more than zero (a withdrawal, an expense, a payment).
QString recusaValorPositivo(Dinheiro valor, const QString &oque);
