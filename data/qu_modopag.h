// Payment modes and card brands: the lists behind the bill's combos and pickers, the
// card-brand register and the brand lookups of the online order imports.
#pragma once

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

class QSqlQueryModel;

// The columns of the payment modes (QueryUtility::ModosPagamento::LerModosPagamento), in their
// order.
namespace ColunaModoPagamento {
enum : int {
    Nome, // modo_pagamento
    Id,
    Mask,
    Ordem,
    Quantas // not a column: how many there are
};
} // namespace ColunaModoPagamento

namespace QueryUtility::ModosPagamento {

// The active modes' captions and codes, as the server lists them, at most `maximo`.
QList<QPair<QString, int>> LerModosAtivos(int maximo);
// Columns: modo_pagamento, id_modopag, mask, ordem.
bool LerModosPagamento(int ativo, QSqlQueryModel *modelo);
// id 0 inserts an active mode; otherwise updates caption, position and code.
bool GravarModoPagamento(int id, const QString &descricao, int posicao, int mask);
// Sets the active flag of every listed mode (one batch); nothing listed is a success.
bool AtivarModosPagamento(const QVariantList &ids, int ativo);
// Every column of bandeira_cartaocredito, by posicao.
bool LerBandeiras(int ativo, QSqlQueryModel *modelo);
// id 0 inserts an active brand; otherwise updates it (ativo untouched). The code is
// stored in upper case so the PIX sums find 'pix'; no code is stored as "".
bool GravarBandeira(int id, const QString &nome, int posicao, const QString &codigo, double taxa);
bool AtualizarBandeiraAtivo(int id, int ativo);
// 1 when a payment records the brand, 0 when none does, -1 when the statement failed.
int BandeiraEmUso(int idBandeira);
// Deletes the brand unless a payment records it (then nothing changes).
bool ApagarBandeiraSemUso(int idBandeira);
// One row of a brand file: active, with no fee; the code as read.
bool InserirBandeiraImportada(const QString &nome, int posicao, const QString &codigo);
// 0 when no brand matches.
int LerBandeiraByCodigo(const QString &codigo, const QSqlDatabase &db = QSqlDatabase::database());
// The pattern is used as given (no wildcards added).
int LerBandeiraLikeNome(const QString &padrao, const QSqlDatabase &db = QSqlDatabase::database());

} // namespace QueryUtility::ModosPagamento
