// The sales analysis's period statements as they were before the day sums (every order,
// payment and line of the period read), to compare the day sums with them on the same
// data. Rows come as texts, money to the cent and quantities to six decimals.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace RelatoriosAntes {

double descontoIfood(qint64 inicio, qint64 fim);
// "mode:total" in the statement's order (total descending).
QStringList pagamentos(qint64 inicio, qint64 fim);
// "brand:total:rate:net" in the statement's order.
QStringList cartoes(qint64 inicio, qint64 fim);
// Deliveries, discounts, total and count of the orders that stand.
QList<double> totais(qint64 inicio, qint64 fim);
// Total, discount and deliveries of the orders the list's filters take.
QList<double> selecao(qint64 inicio, qint64 fim, const QString &caixa, const QString &entrega, const QString &entrada,
                      int pagto, int status);
// The orders the list's filters take, as "cashier|entry|rider|discount|delivery|total|payment|time", sorted.
QStringList lista(qint64 inicio, qint64 fim, const QString &caixa, const QString &entrega, const QString &entrada,
                  int pagto, int status);
// "name|category|size|quantity|price|value" in the statement's order.
QStringList itens(qint64 inicio, qint64 fim, const QString &tipo);
// The payments by hour and code: "hour:code:total" in the statement's order.
QStringList pagamentosPorHora(qint64 inicio, qint64 fim);
// The twelve months' items sold since the moment: "name|category|quantity|value" in the
// statement's order.
QStringList vendasDesde(qint64 desde);
// The customers' ranking: "orders|name|total" in the statement's order.
QStringList ranking(qint64 inicio, qint64 fim, bool porValor);

// Rows of a model as "a:b:c" with the given columns written to the cent, as the reference
// writes money.
QStringList emCentavos(const QStringList &linhas, const QList<int> &colunas);

} // namespace RelatoriosAntes
