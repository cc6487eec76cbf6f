// The customers' vouchers given and taken back by a manager (Acao::GerirVouchers,
// core/permissoes.h); a refusal writes nothing.
#pragma once

#include "core/dinheiro.h"

#include <QString>

namespace ServicoVouchers {

// A voucher of that value given to the customer now by the user; false with *erro when
// refused (the role, a value of nothing) or the statement failed.
bool gravar(int idCliente, int idUsuario, Dinheiro valor, QString *erro);
// Deletes a voucher not used yet: 1 deleted, 0 used meanwhile (or gone), -1 refused or the
// statement failed (*erro says which).
int apagarNaoUsado(int idVoucher, QString *erro);

} // namespace ServicoVouchers
