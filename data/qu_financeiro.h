// The cash windows' lists outside sales: the expense items and expenses, the bills to pay
// and those paid, and the customers a supplier's data is kept for. Each fills the caller's
// model; a failed statement is false.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

class QSqlQueryModel;

namespace QueryUtility::Financeiro {

// Columns: idItem, Descrição; items whose description contains the text. A failure clears
// the model.
bool LerItensDespesa(const QString &filtro, QSqlQueryModel *modelo);
// Columns: idDespesa, Data, Descrição, Qtde, Valor R$, valor_exato; the day's by its
// "dd/MM/yy" text. A failure clears the model.
bool LerDespesasDoDia(const QDate &dia, QSqlQueryModel *modelo);
// The expenses from the first day to the last (both included) by their date: mode 0 line
// by line, 1 one line per item with the sums. Same columns. A failure clears the model.
bool LerDespesasIntervalo(const QDate &inicio, const QDate &fim, int modo, QSqlQueryModel *modelo);

// Columns of the bills to pay: id_conta, Data, Descrição, Valor(R$), Período, Pagamento,
// valor_exato. The unpaid bills due from a year before the moment to a month after it,
// by due moment.
bool LerContasAVencer(const QDateTime &agora, QSqlQueryModel *modelo);
// Every unpaid bill, as registered.
bool LerContasCadastradas(QSqlQueryModel *modelo);
// Columns: Data, Descrição, Valor(R$), valor_exato; the bills paid from the day to a month
// after it, by day.
bool LerContasPagas(const QDate &inicio, QSqlQueryModel *modelo);

// Columns: id_cliente, nome, fone, celular, email, cnpj, insc_est; customers whose name or
// phones contain the text, with their supplier's data when they have it.
bool ProcurarFornecedores(const QString &texto, QSqlQueryModel *modelo);

} // namespace QueryUtility::Financeiro
