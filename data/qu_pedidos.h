// Order headers (pedido): the platform import's insert, the order lists of the order
// screens, one order, and the closing, status, payment, cashier and tax-number updates.
// Lists come back in the caller's model; callers read their columns by the names of the
// lists' column enums.
#pragma once

#include "core/dinheiro.h"

#include <QSqlDatabase>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <optional>

class QSqlQueryModel;

namespace QueryUtility::Pedidos {

// A new order's header as the insert stores it; what a caller leaves out is stored empty
// (texts never null) or zero.
struct PedidoNovo
{
    QString userEntrada, userCaixa, userCozinha, userEntrega, userAdmin;
    int idEntrada = 0, idCaixa = 0; // the users who took it and who received it
    int idEndereco = 0, idCliente = 0, idMesa = 0;
    Dinheiro desconto, entrega, total, troco, voucher, merchantValor;
    qint64 horario = 0, limite = 0;
    int status = 0, pagamento = 0;
    int embalagem = 0; // 1: to take away
    QString obsFinal, nickname, cpf, correlationId;
    QJsonObject dadosUser; // stored as compact JSON ("{}" when empty)
};

// Inserts an order and returns its id; 0 when the insert failed.
int GravarPedido(const PedidoNovo &p, const QSqlDatabase &db = QSqlDatabase::database());

// An order's money as stored, read under its row's lock.
struct DinheiroPedido
{
    bool existe = false;
    int status = 0;
    int pagamento = 0; // payment code (ModoPagto: consigned, open account ...)
    Dinheiro total;    // the lines' value
    Dinheiro desconto; // the voucher included
    Dinheiro voucher, servico, entrega, couvert;
    Dinheiro pago; // its payment rows
};
// Locks the order's row (by a write, which a cluster certifies) and reads its money and what
// its payment rows add up to. False when a statement failed; a missing order reads with
// existe false.
bool LerDinheiroPedidoTravado(const QSqlDatabase &db, int idPedido, DinheiroPedido *d);

// The sums of every order the order list's filters take; a search's full list gives those
// of the 500 it lists, `daLista` set (SomarPedidos reads the period's).
struct TotaisPedidos
{
    bool daLista = false;
    int pedidos = 0;
    Dinheiro valor, entrega, desconto, servico, couvert;
    Dinheiro valorMesas; // orders of a table, and the people at their tables
    int pessoas = 0;
    Dinheiro valorOutros; // the other orders, and how many
    int outros = 0;
};

} // namespace QueryUtility::Pedidos

// The columns of the order lists (LerPedidos, LerPedidosOnline), in their order: the select
// is written from this enum (qu_pedidos.cpp, which the compiler checks against it), and
// every reader, view and title names its columns here.
namespace ColunaPedido {
enum : int {
    Id,
    Status,
    UserEntrada, // the entering user, or the online source ("IFOOD", "VORLANDEST")
    UserCaixa,
    UserEntrega,
    Total, // the lines' value, named "valor"
    Entrega,
    HorarioEntrega,
    Horario,
    Limite,
    Cliente,
    Bairro,
    Troco,
    Desconto,
    Pagamento,
    Embalagem,
    IdCaixa,
    IdEndereco,
    Nickname,
    Cpf,
    CorrelationId,
    ObsFinal,
    IdCliente,
    IdMesa,
    Pessoas, // the table's people
    Voucher,
    Target,
    IfoodValor,
    MerchantValor,
    OldStatus,
    Servico,
    DadosUser,
    Couvert,
    Quantas // not a column: how many there are
};
} // namespace ColunaPedido

// A customer's orders (QueryUtility::Pedidos::lerPedidosbyCliente) give the first columns of
// ColunaPedido, up to its MerchantValor, their money as numbers.
namespace ColunaPedidoCliente {
enum : int {
    Quantas = ColunaPedido::MerchantValor + 1 // not a column: how many there are
};
} // namespace ColunaPedidoCliente

// The columns of the consigned orders (QueryUtility::Pedidos::LerPedidosPagamento), in their order.
namespace ColunaConsignado {
enum : int {
    IdPedido,
    Horario,
    Nome, // the customer's
    Total,
    Desconto,
    IdCliente,
    IdEndereco,
    Quantas // not a column: how many there are
};
} // namespace ColunaConsignado

// The columns of one order (QueryUtility::Pedidos::LerPedido), in their order.
namespace ColunaUmPedido {
enum : int {
    Id,
    Status,
    UserEntrada, // the entering user, or the online source
    UserCaixa,
    UserEntrega, // the rider
    Total,
    Entrega,
    HorarioEntrega,
    Horario,
    Limite,
    Cliente,
    Bairro, // from the postal base
    Troco,
    Desconto,
    Pagamento,
    Embalagem,
    IdCaixa,
    IdEndereco,
    Nickname,
    Cpf,
    CorrelationId,
    ObsFinal, // the online order's key
    IdCliente,
    Quantas // not a column: how many there are
};
} // namespace ColunaUmPedido

// The columns of the orders in one status (QueryUtility::Pedidos::LerPedidosStatus), in their order.
namespace ColunaPedidoStatus {
enum : int {
    Id,
    Limite,
    Nickname,   // the order's origin
    IdEndereco, // decides the status after the pass: out for delivery or finished
    Quantas     // not a column: how many there are
};
} // namespace ColunaPedidoStatus

namespace QueryUtility::Pedidos {

// The order list of the order screens (at most 500, newest first) and, when totais is
// given, its totals; returns the time of the reading as "hh:mm". The settings are read
// once for both. Its money columns are shown formatted; after the first
// COLUNAS_LISTA_PEDIDOS columns come the same amounts as numbers, which the program reads
// by name (total_exato, entrega_exato, desconto_exato, voucher_exato, servico_exato,
// couvert_exato) and the views hide.
constexpr int COLUNAS_LISTA_PEDIDOS = ColunaPedido::Quantas;
// The period's totals of a search over many orders are read in parts at the same time,
// each of about this many order numbers or more (tests lower it to split a small period).
extern int pedidosPorParteTotais;
// A search takes its candidates from the indexes when they narrow it to this many orders or
// fewer, and reads the period otherwise (tests set 0 to read the period always).
extern int candidatosBuscaPedidos;
QString LerPedidos(int status, const QString &entrada, const QString &caixa, const QString &entrega,
                   const QString &procura, int pagamento, qint64 inicio, qint64 fim, QSqlQueryModel *model,
                   bool soEntrega, TotaisPedidos *totais = nullptr);

// The totals of every order LerPedidos's filters take, a search's too: read when asked, a
// search's over the period.
bool SomarPedidos(int status, const QString &entrada, const QString &caixa, const QString &entrega,
                  const QString &procura, int pagamento, qint64 inicio, qint64 fim, bool soEntrega,
                  TotaisPedidos *totais);

// The online orders waiting at the counter (iFood and platform orders in 128, 1024,
// 4096, 8192 or 32384) entered up to `ate`: the columns of LerPedidos (ColunaPedido), the
// money columns as numbers; at most 500, newest first.
bool LerPedidosOnline(qint64 ate, QSqlQueryModel *model);
// The order's status, its row locked until the caller's transaction ends; -1 when there
// is no such order or the statement failed.
int TravarStatusPedido(int idPedido);

bool LerPedido(int idPedido, QSqlQueryModel *model, const QSqlDatabase &db = QSqlDatabase::database());
// The orders of one customer since a moment (at most 500, newest first).
void lerPedidosbyCliente(int idCliente, int desde, QSqlQueryModel *model);
// The orders in that status (one code, not a mask) by origin and number: the columns of
// ColunaPedidoStatus.
bool LerPedidosStatus(int status, QSqlQueryModel *model);
// True when an integrated order of the last day still waits for approval.
bool LerPedidosStatus128(const QSqlDatabase &db = QSqlDatabase::database());
int LerPedidoMesa(int idMesa);
// Consigned orders of one customer, or of every customer with id 0, newest first: the
// columns of ColunaConsignado.
void LerPedidosPagamento(int idCliente, QSqlQueryModel *model);
Dinheiro lerDescIFOOD(qint64 inicio, qint64 fim);

// An order's total as its lines make it (totalDasLinhas); false when the statement failed.
bool AtualizarTotalPedido(int idPedido, Dinheiro total, const QSqlDatabase &db = QSqlDatabase::database());

// Closing an order: statuses 16, 256 and 2048 belong to the cashier given, any other
// status to no cashier.
bool AtualizarPedidoFechamento(int idPedido, Dinheiro desconto, Dinheiro servico, Dinheiro total, int pagamento,
                               int status, int idCaixa, const QString &userCaixa, Dinheiro voucher, Dinheiro couvert,
                               const QSqlDatabase &db = QSqlDatabase::database());
// The discount is stored as given (the bill closing gives it with the voucher included).
bool AtualizarPedidoFechamentoCliente(int idPedido, Dinheiro desconto, Dinheiro servico, Dinheiro total, int pagamento,
                                      int status, int idCaixa, const QString &userCaixa, Dinheiro voucher,
                                      int idCliente, int idEndereco, Dinheiro couvert = Dinheiro(),
                                      const QSqlDatabase &db = QSqlDatabase::database());
// Sets status[i] on order ids[i]; lists of different lengths are refused untouched.
bool AtualizarStatusPedidos(const QVariantList &status, const QVariantList &ids);
bool AtualizarStatusEntrada(int idPedido, int status, int idUsuario);
// Moves an order from one status to another: 1 when it moved, 0 when the order was no
// longer in the expected status (another station changed it), -1 when the statement failed.
int MudarStatusPedido(int idPedido, int de, int para);

// Where an order must stand for its status to change.
struct OrigemStatus
{
    enum Tipo { Igual, Algum, Diferente, Qualquer };
    Tipo tipo = Igual;
    int status = 0;             // Igual: that one; Algum: any of its bits; Diferente: any but it
    std::optional<int> idCaixa; // and held by that cashier
};
// What a status change records beside the status; an absent field keeps what is stored.
struct CamposStatus
{
    std::optional<QString> userCozinha, userEntrega, userCaixa, userAdmin;
    std::optional<int> idCaixa, idAdmin, idEntrega;
    std::optional<QVariant> idEndereco;
    std::optional<Dinheiro> entrega;      // the rider's fee
    std::optional<qint64> horarioEntrega; // the dispatch moment, epoch seconds
};
// Every change of an order's status: as above (1, 0 or -1), the driver's text of a failed
// statement in *erro.
int MudarStatusPedido(int idPedido, const OrigemStatus &de, int para, const CamposStatus &m = {},
                      const QSqlDatabase &db = QSqlDatabase::database(), QString *erro = nullptr);
bool AtualizarPagamentoPedido(int idPedido, int pagamento);
// With `de` 0 or more the order is changed only while its payment code is `de` and not
// cancelled (an open account, 64, is claimed once): false when it no longer was.
bool AtualizarPagamentoCaixaPedido(int idPedido, int idCaixa, const QString &userCaixa, int pagamento, int de = -1,
                                   const QSqlDatabase &db = QSqlDatabase::database());
bool AtualizarPedidoCpf(int idPedido, const QString &cpf, const QSqlDatabase &db = QSqlDatabase::database());

// The key a station made for one finish of a sale (kept across its retries), stored in the
// finish's transaction: 1 stored, 0 already stored (an earlier try of that finish
// committed), -1 the insert failed.
int GravarChaveVenda(const QString &chave, int idPedido, qint64 comanda,
                     const QSqlDatabase &db = QSqlDatabase::database());
// The order a finish's key was stored with: its id, 0 when the key is not stored (that
// finish never committed), -1 when the statement failed (still unknown).
int LerChaveVenda(const QString &chave, const QSqlDatabase &db = QSqlDatabase::database());

// An order's change transfers go (inside the caller's unit); the driver's text in *erro.
bool ApagarTransferenciasPedido(int idPedido, const QSqlDatabase &db = QSqlDatabase::database(),
                                QString *erro = nullptr);
// Records change transfers, one per payment (the lists run in step); the driver's text of
// the first that failed in *erro.
bool InserirTransferencias(const QVariantList &idsPagto, const QVariantList &idsEntregador,
                           const QVariantList &idsCaixa, const QVariantList &idsPedido, const QVariantList &valores,
                           const QVariantList &totais, const QVariantList &horarios, QString *erro);
// An order and its lines go (inside the caller's unit).
bool ApagarPedidoComLinhas(int idPedido);
// Holds the orders' rows until the unit ends, lowest id first; false when a statement failed.
bool TravarPedidos(QList<int> ids);
// The stored status of each order found.
QHash<int, int> LerStatusPedidos(const QList<int> &ids);

// What decides an order's dispatch, as stored.
struct PedidoParaDespacho
{
    int status = 0;
    QString userEntrega;
    QString userCaixa;
    QString obsFinal; // the delivery key
    Dinheiro entrega; // the rider's fee
    QVariant idEndereco;
};
// Holds the orders' rows until the unit ends (lowest id first, as TravarPedidos) and reads
// them; an order no longer there is left out. nullopt when a statement failed.
std::optional<QHash<int, PedidoParaDespacho>> TravarParaDespacho(QList<int> ids,
                                                                 const QSqlDatabase &db = QSqlDatabase::database());
// What a customer's orders add up to; *ok false when the statement failed.
Dinheiro TotalPedidosCliente(int idCliente, bool *ok);

} // namespace QueryUtility::Pedidos
