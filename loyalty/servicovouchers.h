// The customers' vouchers given and taken back by a manager (Acao::GerirVouchers,
// core/permissoes.h); a refusal writes nothing.
#pragma once

#include "core/dinheiro.h"

#include <QString>

namespace ServicoVouchers {

// A voucher of that value given to the customer now by the user; false with *erro when
// refused (the role, a value of nothing or no shop means) or the statement failed. The key
// (made by the window before the first try, kept until the outcome is known) keeps a try
// after a lost answer from giving it twice: true then with *jaGravado and *erro saying when
// ("Já gravado às 14:32."); a lost answer is false with *erro textoGravacaoIncerta().
bool gravar(int idCliente, int idUsuario, Dinheiro valor, QString *erro, const QString &chave = QString(),
            bool *jaGravado = nullptr);
// Deletes a voucher not used yet: 1 deleted, 0 used meanwhile (or gone), -1 refused or the
// statement failed (*erro says which).
int apagarNaoUsado(int idVoucher, QString *erro);

} // namespace ServicoVouchers
