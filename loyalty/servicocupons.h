// The discount coupons registered or changed without a window. A coupon refuses figures no
// shop means with a Portuguese message; a new one stores the key it is given with it (see
// data/qu_chaves.h): a try whose answer was lost is not stored twice, and the press after it
// answers JaGravado ("Já gravado às 14:32."). A change sets the coupon's values again and
// needs no key.
#pragma once

#include "core/dinheiro.h"
#include "data/qu_chaves.h"

#include <QString>

// A coupon: idCupom 0 registers a new one.
struct EntradaCupom
{
    int idCupom = 0;
    QString tag;
    int modoPag = 0;
    int diaSemana = 0;
    int modo = 0;         // 1 percent, 2 a fixed amount, 3 a first purchase's percent
    Dinheiro valor;       // the discount: above 0; a percent up to 100
    int quant = -1;       // how many may be used; -1 without limit
    qint64 validoAte = 0; // epoch seconds
    QString chave{};      // made by the window before the first try, kept until the outcome is known
};

namespace ServicoCupons {

// Who may: Acao::GerirCupons (core/permissoes.h); refused, Recusado with the rule's words.
QueryUtility::Chaves::GravacaoComChave gravar(const EntradaCupom &e);
// The coupon deleted in a unit of its own; false with *erro the refusal or textoConflito(),
// empty for another failure.
bool apagar(int idCupom, QString *erro);

} // namespace ServicoCupons
