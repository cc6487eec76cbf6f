// The shop's iFood account and its stores, saved from the iFood windows: each write its own
// unit, tried again when it meets another station's; the shop's setting, so
// Acao::ConfigurarLoja (core/permissoes.h). False (or 0) with *erro what to tell: the
// refusal, the conflict's text or "Erro na gravação de dados!"; nothing written then.
#pragma once

#include "data/qu_ifood.h"

#include <QString>
#include <QVector>

namespace ServicoContaIfood {

// The account's row (id 0 adds it); the row's id, 0 when not written.
int gravar(const QueryUtility::Ifood::ConfigIfood &c, int id, QString *erro);
// The stores iFood listed, in place of the old list (all or nothing).
bool gravarLojas(const QVector<QueryUtility::Ifood::LojaIfood> &lojas, QString *erro);
// A store of the list taken in or left out of the polling.
bool ativarLoja(int idLinha, bool ativa, QString *erro);

} // namespace ServicoContaIfood
