/*
 * Renders each payment-code cell as text through nomeTipoPagamento, passing "ABERTO" as its second
 * argument.
 */
#include "cash/janelas/modopagtodelegate.h"

#include "cash/tipospagamento.h"

QString ModoPagtoDelegate::displayText(const QVariant &value, const QLocale &) const
{
    return nomeTipoPagamento(value.toInt(), QStringLiteral("ABERTO"));
}
