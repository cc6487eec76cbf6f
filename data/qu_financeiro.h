// The cash windows' lists outside sales: the expense items and expenses, the bills to pay
// and those paid, and the customers a supplier's data is kept for. Each fills the caller's
// model; a failed statement is false.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

class QSqlQueryModel;

// The columns of the expense items (QueryUtility::Financeiro::LerItensDespesa), in their order.
namespace ColunaItemDespesa {
enum : int {
    Id,
    Descricao,
    Quantas // not a column: how many there are
};
} // namespace ColunaItemDespesa

// The columns of the expenses (QueryUtility::Financeiro::LerDespesasDoDia and LerDespesasIntervalo in both
// modes), in their order.
namespace ColunaDespesa {
enum : int {
    Id,
    Data, // the "dd/MM/yy" text
    Descricao,
    Quantidade,
    Valor,      // formatted
    ValorExato, // as stored
    Quantas     // not a column: how many there are
};
} // namespace ColunaDespesa

// The columns of the bills to pay (QueryUtility::Financeiro::LerContasAVencer and LerContasCadastradas), in
// their order.
namespace ColunaConta {
enum : int {
    Id,
    Vencimento, // the "dd/MM/yyyy" text
    Descricao,
    Valor,      // formatted
    Periodo,    // "Único", "Semanal" or "Mensal"
    Pagamento,  // "Dinheiro" or "Boleto Bancário"
    ValorExato, // as stored
    Quantas     // not a column: how many there are
};
} // namespace ColunaConta

// The columns of the bills paid (QueryUtility::Financeiro::LerContasPagas), in their order.
namespace ColunaContaPaga {
enum : int {
    Data,
    Descricao,
    Valor,      // formatted
    ValorExato, // as stored
    Quantas     // not a column: how many there are
};
} // namespace ColunaContaPaga

// The columns of the customers a supplier's data is kept for (QueryUtility::Financeiro::ProcurarFornecedores),
// in their order.
namespace ColunaFornecedor {
enum : int {
    IdCliente,
    Nome,
    Fone,
    Celular,
    Email,
    Cnpj, // null without the supplier's row, as InscricaoEstadual
    InscricaoEstadual,
    Quantas // not a column: how many there are
};
} // namespace ColunaFornecedor

namespace QueryUtility::Financeiro {

// The columns of ColunaItemDespesa; items whose description contains the text. A failure clears
// the model.
bool LerItensDespesa(const QString &filtro, QSqlQueryModel *modelo);
// The columns of ColunaDespesa; the day's by its "dd/MM/yy" text. A failure clears the model.
bool LerDespesasDoDia(const QDate &dia, QSqlQueryModel *modelo);
// The expenses from the first day to the last (both included) by their date: mode 0 line
// by line, 1 one line per item with the sums. Same columns. A failure clears the model.
bool LerDespesasIntervalo(const QDate &inicio, const QDate &fim, int modo, QSqlQueryModel *modelo);

// The columns of ColunaConta: the unpaid bills due from a year before the moment to a month after it,
// by due moment.
bool LerContasAVencer(const QDateTime &agora, QSqlQueryModel *modelo);
// Every unpaid bill, as registered.
bool LerContasCadastradas(QSqlQueryModel *modelo);
// The columns of ColunaContaPaga: the bills paid from the day to a month
// after it, by day.
bool LerContasPagas(const QDate &inicio, QSqlQueryModel *modelo);

// The columns of ColunaFornecedor: customers whose name or
// phones contain the text, with their supplier's data when they have it.
bool ProcurarFornecedores(const QString &texto, QSqlQueryModel *modelo);

} // namespace QueryUtility::Financeiro
