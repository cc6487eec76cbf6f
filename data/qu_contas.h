// The rows the bill window and the debt payments read, with named fields: a line of the
// open tables, of the consigned orders, of the booklet lists and of a customer's open
// account, each taken from its list's record by the columns' names. Money comes as Dinheiro, never as a cell's text.
#pragma once

#include "core/dinheiro.h"

#include <QString>

class QSqlQueryModel;
class QSqlRecord;

namespace QueryUtility::Contas {

// A money column of a list's row, by its name. Lists that show money formatted by the
// database ("1,234.50") select the number again under its own name for this: the shown
// text is never read back.
Dinheiro dinheiroDaLinha(const QSqlQueryModel *lista, int linha, const char *coluna);

// A line of LerMesasAbertas: the table and its order.
struct MesaAberta
{
    int idMesa = 0;
    int numMesa = 0;
    int pessoas = 0;
    int idPedido = 0;
    Dinheiro total;
    Dinheiro desconto; // the voucher included
    Dinheiro voucher;
    QString cpf;
};
MesaAberta mesaAberta(const QSqlRecord &linha);

// A line of LerPedidosPagamento: a consigned order.
struct PedidoConsignado
{
    int idPedido = 0;
    int idCliente = 0;
    int idEndereco = 0;
    qint64 horario = 0;
    Dinheiro total;
    Dinheiro desconto;
};
PedidoConsignado pedidoConsignado(const QSqlRecord &linha);

// A line of the booklet lists (LerCarne, LerParcelas and their kin): one instalment.
struct ParcelaCarne
{
    int idParcela = 0;
    int idPedido = 0;
    int numero = 0;
    qint64 vencimento = 0;
    Dinheiro valor;
};
ParcelaCarne parcelaCarne(const QSqlRecord &linha);

// A line of LerContasAberto: an order on the customer's open account.
struct ContaAberto
{
    int idPedido = 0;
    Dinheiro total;
    Dinheiro pago; // its payments so far
    Dinheiro voucher;
    Dinheiro desconto; // the voucher included
    Dinheiro servico;
    Dinheiro entrega;
    Dinheiro couvert;
    // What it still owes: its lines and charges less its discount and payments.
    Dinheiro devido() const { return total + servico + entrega + couvert - desconto - pago; }
};
ContaAberto contaAberto(const QSqlRecord &linha);

} // namespace QueryUtility::Contas
