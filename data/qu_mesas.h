// Tables and tabs (mesa): each number has at most one current row (fechamento_mesa 0),
// free until it is opened, with one order (pedido.id_mesa) that collects what is served
// on it until the bill is closed.
#pragma once

#include "core/dinheiro.h"

#include <QSqlDatabase>

#include <QHash>
#include <QList>
#include <QString>

class QSqlQueryModel;

// The columns of the open-tables list (QueryUtility::Mesas::LerMesasAbertas), in their order: its
// select is written from this enum (qu_mesas.cpp, checked against it when compiled).
namespace ColunaMesaAberta {
enum : int {
    IdMesa,
    Numero,
    Abertura, // the moment it opened, epoch seconds
    Pessoas,
    IdPedido,
    Total,
    Desconto,
    Cpf,
    ObsFinal,
    Voucher,
    Conta,  // "FECHADA" while its bill is being closed, "ABERTA" otherwise
    Nome,   // the table's name in the table settings
    Quantas // not a column: how many there are
};
} // namespace ColunaMesaAberta

// The columns of the free tables (QueryUtility::Mesas::LerMesasLivres), in their order.
namespace ColunaMesaLivre {
enum : int {
    IdMesa,
    Numero,
    Quantas // not a column: how many there are
};
} // namespace ColunaMesaLivre

// The columns of the table settings (QueryUtility::Mesas::LerDefinicoesMesas), in their order.
namespace ColunaDefinicaoMesa {
enum : int {
    Id,
    Numero,
    Nome,
    Apelido,
    Quantas // not a column: how many there are
};
} // namespace ColunaDefinicaoMesa

// The columns of the payments with a service charge (QueryUtility::Mesas::LerServicoGarcons), in
// their order.
namespace ColunaServicoGarcom {
enum : int {
    Pedido,
    Modo, // the payment's kind
    Total,
    Servico,
    Pagamento, // the payment's value
    Quantas    // not a column: how many there are
};
} // namespace ColunaServicoGarcom

// The columns of the waiters' payments (QueryUtility::Mesas::LerPagamentosGarcons), in their order.
namespace ColunaPagamentoGarcom {
enum : int {
    IdUsuario,
    Username,
    Nome,
    Caixa, // the cashier who paid
    Horario,
    Valor,
    Quantas // not a column: how many there are
};
} // namespace ColunaPagamentoGarcom

namespace QueryUtility::Mesas {

// The current row of a table or tab number; 0 when it has none.
int LerIdMesa(int numero);
// Makes sure the number has a current row, creating a free one with its empty order.
// Safe when several stations do it at once: a number never gets two current rows.
bool AbrirMesa(int numero, const QSqlDatabase &db = QSqlDatabase::database());
// The current row of a table or tab, locked for the caller's transaction, so that two
// stations adding to it, or one adding while another closes its bill, go one after the
// other. The row idMesa when given and still there; else (none given, or a free row that
// a sales window's rebuild removed) the number's current row, created free when missing.
// Returns its id; 0 when it is closed or its bill is being closed (block 1); -1 when a
// statement failed. *aberta: the table was opened already (abertura_mesa set).
int TravarMesa(int idMesa, int numero, bool *aberta = nullptr, const QSqlDatabase &db = QSqlDatabase::database());
// Makes sure every table (1..quantidadeMesas) and tab (baseComanda, qtdeComanda
// numbers) has a current row with its order, in a fixed number of statements.
void CriarMesas();
// Deletes the free rows (never opened) and their still empty orders.
bool ApagarMesasLivres();
// The free rows made again (ApagarMesasLivres, then CriarMesas), as the sales window does
// when it opens; when they already stand as that would leave them (each number of the
// settings once, the rows and their empty orders as new), nothing is written. False when a
// statement failed.
bool RenovarMesasLivres();

bool LerMesasLivres(QSqlQueryModel *model);
// The tables opened and not yet closed (fechamento 0), in their numbers' order, with their
// orders: the columns of ColunaMesaAberta.
bool LerMesasAbertas(QSqlQueryModel *model, int fechamento);

bool AtualizarMesaAbertura(int idMesa, int pessoas, const QSqlDatabase &db = QSqlDatabase::database());
// Closes the row now; false when it was closed already (by another station) or is gone.
bool AtualizarMesaFechamento(int idMesa, const QSqlDatabase &db = QSqlDatabase::database());
bool AtualizarMesaBlock(int idMesa, int block, int taxaServico, int couvert,
                        const QSqlDatabase &db = QSqlDatabase::database());
bool LerTaxaServicoMesa(int idMesa);
bool LerCouvertMesa(int idMesa);
bool LerTaxaServicoPedido(int idPedido);

// A table row as a locking read found it.
struct EstadoMesa
{
    int numMesa = 0;
    qint64 abertura = 0;
    qint64 fechamento = 0;
    int block = 0;
    int pessoas = 0;
    int idPedido = 0; // its order; 0 when it has none
    // Open (not free, not closed) and the given order is its own.
    bool abertaCom(int pedido) const { return fechamento == 0 && abertura > 0 && pedido != 0 && idPedido == pedido; }
};

// Inside the caller's transaction: locks the table rows, lower id first, and their orders
// until it ends, and reads them as they are now (rows that are gone are left out).
// Locking reads come before any plain read of the transaction, so what it reads afterwards
// already includes what other stations committed while it waited.
bool TravarMesas(QList<int> idsMesa, QHash<int, EstadoMesa> *estados,
                 const QSqlDatabase &db = QSqlDatabase::database());
// Locks an order's lines and lists their ids: lines another station is still writing are
// waited for, and no new line joins the order until the caller's transaction ends.
bool TravarLinhasPedido(int idPedido, QList<int> *ids);
// Moves lines to another order, by line id.
bool MoverLinhasPedido(const QList<int> &ids, int idPedidoDestino);
// What hangs on an order moves to another: payments, transfers, instalments, cashback and
// its customers, and the outside-id registration. Inside the caller's transaction.
bool MoverVinculosPedido(int idVelho, int idNovo);
// A table row's advances move to another row (deleting the row would take them along).
bool MoverAdiantamentosMesa(int idMesaVelha, int idMesaNova);

// Moves an order (its lines, payments, transfers, instalments, cashback and outside-id
// registration) into the current order of the table named `nome`, opening the table
// when it is free, and deletes it; the table's total grows by the order's total as stored,
// read under its lock. Run inside the caller's transaction: a false result leaves the
// earlier steps for the caller to roll back.
bool JuntarPedidoMesaPorNome(int idPedido, const QString &nome, int &idPedidoMesa, qint64 &comanda);

// A table's guests.
bool GravarPessoasMesa(int idMesa, int pessoas);
// The tables' definitions (id, number, name, nickname) by number.
bool LerDefinicoesMesas(QSqlQueryModel *model);
// The name of every table number that has none yet: the number itself, or "Mesa <n>" when
// another table already has that name. Rows written, -1 on failure.
int CompletarDefinicoesMesas(int quantidade);
// Tables other than idDefMesa named `nome`; -1 on failure.
int ContarMesasComNome(const QString &nome, int idDefMesa);
bool GravarNomeMesa(int idDefMesa, const QString &nome, const QString &apelido);

// The waiters' pay since the opening. The payments that carry a service charge (order,
// payment code, order total, service, payment value); voided orders owe none.
bool LerServicoGarcons(qint64 desde, QSqlQueryModel *model);
// What the active waiters were paid since then; false when the statement failed.
bool LerPagoGarcons(qint64 desde, Dinheiro *pago);
// The active waiters' payments since then (id, user name, name, cashier, moment, value).
bool LerPagamentosGarcons(qint64 desde, QSqlQueryModel *model);
// Holds every waiter's row (and the user's) until the unit ends: two payments at once
// wait for each other; on a cluster the second is refused at its commit.
bool TravarGarcons(int idUsuario);

// Holds a table's row until the unit ends.
bool TravarLinhaMesa(int idMesa);
// Money already received on a table: its order's payments and the table's advances; -1 on
// failure.
int ContarRecebidosMesa(int idPedido, int idMesa);
// The tables defined; -1 on failure.
int ContarDefinicoesMesas();

} // namespace QueryUtility::Mesas
