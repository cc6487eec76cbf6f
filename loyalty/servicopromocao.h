// The promotions window's writes, each in one unit of work on the default connection, tried
// again when it meets another station's. A quantity promotion and a happy hour change what an
// item sells for: Acao::AlterarPrecos (core/permissoes.h). False with *erro the refusal or
// textoConflito(), or empty for another failure; nothing written then.
#pragma once

#include "core/dinheiro.h"

#include <QList>
#include <QString>

namespace ServicoPromocao {

// idPromocao 0 inserts one for the price, any other changes that one.
bool gravarQuantidade(int idPreco, int idPromocao, qint64 inicio, qint64 fim, int diaSemana, int nItens, Dinheiro preco,
                      QString *erro);
bool gravarHappyHour(int idPreco, int idPromocao, qint64 inicio, qint64 fim, int diaSemana, QString *erro);
// The price's promotions of a kind (1 quantity, 2 happy hour).
bool apagar(int idPreco, int tipo, QString *erro);
// The prices' happy hours deleted and, with `colar`, each given the same period again: all
// or nothing. The platform hears of them after this returns, so no lock waits on it.
bool trocarHappyHours(const QList<int> &precos, bool colar, qint64 inicio, qint64 fim, int dias,
                      QString *erro = nullptr);

// The shop's holidays (no role asked: a calendar, not a price).
bool inserirFeriado(const QString &data, const QString &descricao);
bool apagarFeriado(int idFeriado);

} // namespace ServicoPromocao
