// Tables and tabs (mesa): each number has at most one current row (fechamento_mesa 0),
// free until it is opened, with one order (pedido.id_mesa) that collects what is served
// on it until the bill is closed.
#pragma once

#include <QString>

class QSqlQueryModel;

namespace QueryUtility {

// The current row of a table or tab number; 0 when it has none.
int LerIdMesa(int numero);
// Makes sure the number has a current row, creating a free one with its empty order.
// Safe when several stations do it at once: a number never gets two current rows.
bool AbrirMesa(int numero);
// The current row of a table or tab, locked for the caller's transaction, so that two
// stations adding to it, or one adding while another closes its bill, go one after the
// other. The row idMesa when given and still there; else (none given, or a free row that
// a sales window's rebuild removed) the number's current row, created free when missing.
// Returns its id; 0 when it is closed or its bill is being closed (block 1); -1 when a
// statement failed. *aberta: the table was opened already (abertura_mesa set).
int TravarMesa(int idMesa, int numero, bool *aberta = nullptr);
// Makes sure every table (1..quantidadeMesas) and tab (baseComanda, qtdeComanda
// numbers) has a current row with its order, in a fixed number of statements.
void CriarMesas();
// Deletes the free rows (never opened) and their still empty orders.
bool ApagarMesasLivres();

bool LerMesasLivres(QSqlQueryModel *model);
bool LerMesasAbertas(QSqlQueryModel *model, int fechamento);

bool AtualizarMesaAbertura(int idMesa, int pessoas);
// Closes the row now; false when it was closed already (by another station) or is gone.
bool AtualizarMesaFechamento(int idMesa);
bool AtualizarMesaBlock(int idMesa, int block, int taxaServico, int couvert);
bool LerTaxaServicoMesa(int idMesa);
bool LerCouvertMesa(int idMesa);
bool LerTaxaServicoPedido(int idPedido);

// Moves an order (its lines, payments, transfers, instalments, cashback and outside-id
// registration) into the current order of the table named `nome`, opening the table
// when it is free, and deletes it. Run inside the caller's transaction: a false result leaves the earlier
// steps for the caller to roll back.
bool JuntarPedidoMesaPorNome(int idPedido, const QString &nome, double valor, int &idPedidoMesa,
                             qint64 &comanda);

} // namespace QueryUtility
