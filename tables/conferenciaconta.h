// A bill's money read again inside the unit that writes it, under the lock of its rows, to
// be compared with what the window showed: a write goes ahead only on figures still true.
// Plain functions over a connection and figures, no window.
#pragma once

#include "core/dinheiro.h"
#include "data/qu_pedidos.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// What decides a check: the figures are still those shown, they changed (or the row is
// gone or already settled), or a statement failed.
enum class Conferencia { Igual, Mudou, Falhou };

// One order's money as stored.
struct FigurasPedido : QueryUtility::Pedidos::DinheiroPedido
{
    // What is still owed on it: lines and charges less discount and payments.
    Dinheiro devido() const { return total + servico + entrega + couvert - desconto - pago; }
};

// Locks the order's row and reads its figures and payments (QueryUtility::
// LerDinheiroPedidoTravado). False when a statement failed; a missing order reads with
// existe false.
inline bool lerPedidoTravado(const QSqlDatabase &db, int idPedido, FigurasPedido *f)
{
    return QueryUtility::Pedidos::LerDinheiroPedidoTravado(db, idPedido, f);
}

// The value of the order's lines, priced as the sale priced them, on the default connection
// (read after the order's lock, in the same unit).
bool lerValorLinhas(int idPedido, Dinheiro *valor);

// A table's bill: what the window showed of its order and table.
struct ContaMesaVista
{
    Dinheiro total, desconto, voucher, pago;
    int pessoas = 0;
};
struct ContaMesaLida
{
    FigurasPedido pedido;
    Dinheiro linhas; // the lines' value, which the stored total must equal
    int pessoas = 0;
};
// Under the table row's lock (the caller holds it): the order and its lines again.
Conferencia conferirMesa(const QSqlDatabase &db, int idMesa, int idPedido, const ContaMesaVista &vista,
                         ContaMesaLida *lida);
// "A conta desta mesa mudou em outra estação: confira o novo total." with the new figures.
QString textoMesaMudou(const ContaMesaLida &lida);

// An order settled whole (a consigned order): still in the payment code it was listed in,
// with the value and discount shown.
Conferencia conferirPedido(const QSqlDatabase &db, int idPedido, int pagamento, Dinheiro total, Dinheiro desconto,
                           FigurasPedido *lido);

// One instalment as listed: its id, its order and value.
struct ParcelaVista
{
    int idParcela = 0;
    int idPedido = 0;
    Dinheiro valor;
};
// Locks the instalments and checks each is still there, unpaid and of the value shown;
// `mudou` gets a line per instalment that is not.
Conferencia conferirParcelas(const QSqlDatabase &db, const QList<ParcelaVista> &parcelas, QStringList *mudou);

// Open-account orders: locks them (in id order) and checks each still owes on account and
// that together they owe `devido` (what the window charged, before its own discount).
Conferencia conferirContasAberto(const QSqlDatabase &db, const QList<int> &pedidos, Dinheiro devido,
                                 Dinheiro *devidoLido);
