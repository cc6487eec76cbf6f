// The payments of an order (formapagto): one row per part of the payment.
#pragma once

#include "core/dinheiro.h"

#include <QSqlDatabase>
#include <QVariantList>

class QSqlQueryModel;

// The columns of an order's payments as a list (QueryUtility::Pagamentos::LerPagamentosPedido), in their order.
namespace ColunaPagamentoPedido {
enum : int {
    Data,
    Valor,
    Modo,   // the payment code
    Quantas // not a column: how many there are
};
} // namespace ColunaPagamentoPedido

// The columns of an order's payment rows (QueryUtility::Pagamentos::LerIdsFormaPagto), in their order.
namespace ColunaFormaPagto {
enum : int {
    Id,
    Valor,
    Troco,  // the amount handed over
    Quantas // not a column: how many there are
};
} // namespace ColunaFormaPagto

// The columns of an order's payments as its tickets and views print them
// (QueryUtility::Pagamentos::LerFormaPagtoPedido), in their order.
namespace ColunaFormaPagtoPedido {
enum : int {
    NomeModo, // the payment mode's name
    Bandeira,
    Valor,
    Troco,  // the amount handed over
    Modo,   // the payment code
    Quantas // not a column: how many there are
};
} // namespace ColunaFormaPagtoPedido

// One payment of a closing (one formapagto row).
struct LinhaPagamento
{
    Dinheiro valor;
    Dinheiro troco; // the amount handed over, as formapagto.troco keeps it
    int modo = 0;
    int bandeira = 0;
    int caixa = 0;
    qint64 data = 0;
};

namespace QueryUtility::Pagamentos {

// Writes the payments in one statement, leaving out those of R$ 0.00 (none left writes
// nothing and succeeds); a failed insert writes nothing.
bool GravaFormaPagto(int idPedido, const QList<LinhaPagamento> &pagamentos,
                     const QSqlDatabase &db = QSqlDatabase::database());
Dinheiro LerTotalPago(int idPedido);
// The cashier and the moment of the order's first payment row; false when it has none or
// the statement failed (*ok tells them apart).
bool LerCaixaPagamento(int idPedido, int *idCaixa, qint64 *data, bool *ok = nullptr);
// The order's payment rows in the order recorded. Columns: id_formapagto, valor, troco.
bool LerIdsFormaPagto(int idPedido, QSqlQueryModel *model);
// The rider's change transfer of a dispatched order (its first row): who recorded it, the
// rider and the moment. 1 found, 0 none, -1 failed statement.
int LerTransferenciaPedido(int idPedido, int *idCaixa, int *idEntrega, qint64 *horario);
bool GravarTransferenciaPedido(int idCaixa, int idEntrega, int idFormaPagto, int idPedido, Dinheiro valor,
                               Dinheiro total, qint64 horario);
// The columns of ColunaPagamentoPedido.
void LerPagamentosPedido(int idPedido, QSqlQueryModel *model);
// The columns of ColunaFormaPagtoPedido, in the order recorded.
bool LerFormaPagtoPedido(int idPedido, QSqlQueryModel *model);

} // namespace QueryUtility::Pagamentos
