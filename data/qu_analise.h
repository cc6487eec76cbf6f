// The sales analysis window's reads and the small reports beside it (the customers'
// ranking, the sales by category's closings): the period's order list a page at a time and
// its sums, the averages, withdrawals, table changes, cash closings, coupons, the payments
// by hour, the items sold and unsold. Periods are in seconds unless a day is named.
#pragma once

#include "core/dinheiro.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantList>

class QSqlQuery;
class QSqlQueryModel;

// The columns of the order averages (QueryUtility::Analise::LerMediaFone, LerMediaGeral), in their
// order.
namespace ColunaMediaPedidos {
enum : int {
    Media,   // AVG(total-desconto)
    Pedidos, // how many orders
    Quantas  // not a column: how many there are
};
} // namespace ColunaMediaPedidos

// The columns of the tables' sums (QueryUtility::Analise::LerMediaMesa), in their order.
namespace ColunaSomaMesas {
enum : int {
    Ocorrencias,
    Soma,    // SUM(total-desconto)
    Pessoas, // SUM of the tables' people
    Quantas  // not a column: how many there are
};
} // namespace ColunaSomaMesas

// The columns of the tabs' sums (QueryUtility::Analise::LerMediaComanda), in their order.
namespace ColunaSomaComandas {
enum : int {
    Ocorrencias,
    Soma,   // SUM(total-desconto)
    Quantas // not a column: how many there are
};
} // namespace ColunaSomaComandas

// The columns of the period's orders a page at a time (QueryUtility::Analise::LerPaginaPedidos),
// in their order; the page's key closes the row.
namespace ColunaPaginaPedidos {
enum : int {
    UserCaixa,
    UserEntrada,
    UserEntrega,
    Desconto,
    Entrega,
    Total,
    Pagamento,
    Horario,
    ChaveHorario, // the key: moment, then order
    ChavePedido,
    Quantas // not a column: how many there are
};
} // namespace ColunaPaginaPedidos

// The columns of the period's withdrawals (QueryUtility::Analise::LerRetiradasPeriodo), in their
// order.
namespace ColunaRetiradaPeriodo {
enum : int {
    Data,
    Nome, // the user's
    Valor,
    Descricao,
    Quantas // not a column: how many there are
};
} // namespace ColunaRetiradaPeriodo

// The columns of the entries never sold (QueryUtility::Analise::LerItensNaoVendidos), in their
// order.
namespace ColunaItemNaoVendido {
enum : int {
    Item,
    Menu,
    Preco,
    Quantas // not a column: how many there are
};
} // namespace ColunaItemNaoVendido

// The columns of the items sold since a moment (QueryUtility::Analise::LerItensVendidosDesde),
// in their order.
namespace ColunaItemVendidoDesde {
enum : int {
    Item,
    Menu,
    Qtde,
    Total,
    Quantas // not a column: how many there are
};
} // namespace ColunaItemVendidoDesde

// The columns of the last cash closings (QueryUtility::Analise::LerUltimosFechamentos), in their
// order.
namespace ColunaUltimoFechamento {
enum : int {
    Id,
    Abertura, // moments
    Fechamento,
    DataAbertura, // texts
    HoraAbertura,
    DataFechamento,
    HoraFechamento,
    Quantas // not a column: how many there are
};
} // namespace ColunaUltimoFechamento

namespace QueryUtility::Analise {

// The order list's filter: the three users as parts of the stored names (an order without
// one counts as an empty name), the payment sharing a bit with the mask or not yet paid,
// the status sharing a bit with the mask (iFood's cancellation counting as a cancellation).
struct FiltroPedidos
{
    QString caixa, entrega, entrada;
    int pagamento = 255;
    int status = 32767;
};

// One page of the period's orders in time order, after the order `depois` names (moment,
// id) when given. Runs q; false when it failed.
bool LerPaginaPedidos(QSqlQuery &q, qint64 inicio, qint64 fim, const FiltroPedidos &f, const QVariantList &depois,
                      int pagina);

struct SomaPedidos
{
    Dinheiro total, desconto, entrega;
    Dinheiro servico; // the tables' service and cover charges
    int pedidos = 0;
};
// The sums of the orders the filter passes (total, desconto, entrega).
SomaPedidos SomaSelecaoPedidos(qint64 inicio, qint64 fim, const FiltroPedidos &f);
// The sums of every order that stands.
SomaPedidos SomaPeriodoPedidos(qint64 inicio, qint64 fim);

// Both ends count. A failure leaves the model as it was.
bool LerRetiradasPeriodo(qint64 inicio, qint64 fim, QSqlQueryModel *modelo);
// The averages of the orders that stand, from the first second to before the last.
// Delivery orders: AVG(total-desconto), COUNT.
void LerMediaFone(qint64 inicio, qint64 fim, QSqlQueryModel *modelo);
// Tables below the tabs' base: COUNT, SUM(total-desconto), SUM(people).
void LerMediaMesa(int comanda, qint64 inicio, qint64 fim, QSqlQueryModel *modelo);
// Tabs (from the base up, or no table): COUNT, SUM(total-desconto).
void LerMediaComanda(int comanda, qint64 inicio, qint64 fim, QSqlQueryModel *modelo);
// Every order: AVG(total-desconto), COUNT.
void LerMediaGeral(qint64 inicio, qint64 fim, QSqlQueryModel *modelo);
// The bills paid and the expenses of the days from the first to the last (both included).
Dinheiro SomaContasPagasDias(const QDate &inicio, const QDate &fim);
Dinheiro SomaDespesasDias(const QDate &inicio, const QDate &fim);
// The tables' changes of the days (both whole), by a cashier whose name contains the text.
// A failure leaves the model as it was.
bool LerAlteracoesMesas(const QDate &inicio, const QDate &fim, const QString &caixa, QSqlQueryModel *modelo);

// The cash closings opened inside the period, of the cashiers whose name contains the
// filter: one line each with the cashier's name, or (no filter) one per day. Columns: Data,
// Dia da Semana, [Caixa,] the card, cash, Pix sales and their total formatted, pix_exato.
bool LerFechamentosAnalise(qint64 inicio, qint64 fim, const QString &filtro, QSqlQueryModel *modelo);
// One page of the fiscal coupons of the period (both ends left out) with their figures, in
// time order, after the coupon `depois` names (moment, id) when given: Data, Dia da Semana,
// Desconto, Entrega, Serviço, Valor and Total SAT, then the two key columns. Runs q; false
// when it failed.
bool LerPaginaCuponsSat(QSqlQuery &q, qint64 inicio, qint64 fim, const QVariantList &depois, int pagina);
// The payments of the period by hour (its first second) and payment code.
struct PagamentoHora
{
    qint64 hora = 0;
    int modo = 0;
    Dinheiro valor;
};
QList<PagamentoHora> LerPagamentosPorHora(qint64 inicio, qint64 fim);

// Catalogue entries never sold (the report lines), dearest first, 200 at most.
bool LerItensNaoVendidos(QSqlQueryModel *modelo);
// The items sold since the moment, one line per price, by what they came to.
bool LerItensVendidosDesde(qint64 desde, QSqlQueryModel *modelo);
// Every user, every column.
bool LerTodosUsuarios(QSqlQueryModel *modelo);

// The customers' ranking of the period (both ends): Pedidos, Cliente, Total (R$), by value
// or by count. A failure clears the model.
bool LerRankingClientes(qint64 inicio, qint64 fim, bool porValor, QSqlQueryModel *modelo);
// The last 60 cash closings.
bool LerUltimosFechamentos(QSqlQueryModel *modelo);

} // namespace QueryUtility::Analise
