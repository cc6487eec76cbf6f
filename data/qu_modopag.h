// Payment modes and card brands: the lists behind the bill's combos and pickers, the
// card-brand register and the brand lookups of the online order imports.
#pragma once

#include <QString>

class QSqlQueryModel;

namespace QueryUtility {

// Columns: modo_pagamento, id_modopag, mask, ordem.
bool LerModosPagamento(int ativo, QSqlQueryModel *modelo);
// Every column of bandeira_cartaocredito, by posicao.
bool LerBandeiras(int ativo, QSqlQueryModel *modelo);
// id 0 inserts an active brand; otherwise updates it (ativo untouched). The code is
// stored in upper case so the PIX sums find 'pix'.
bool GravarBandeira(int id, const QString &nome, int posicao, const QString &codigo, double taxa);
bool AtualizarBandeiraAtivo(int id, int ativo);
// 0 when no brand matches.
int LerBandeiraByCodigo(const QString &codigo);
// The pattern is used as given (no wildcards added).
int LerBandeiraLikeNome(const QString &padrao);

} // namespace QueryUtility
