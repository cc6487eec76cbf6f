// What the bill closing reads and writes beyond the shared statements: the orders a
// customer left on the open account, and the cashback credited by a bill.
#pragma once

#include <QSqlDatabase>

#include "core/dinheiro.h"

#include <QList>
#include <QString>

class QSqlQueryModel;

// The columns of a customer's open-account orders (QueryUtility::Fechamento::LerContasAberto), in their
// order: its select is written from this enum (qu_fechamento.cpp, checked when compiled).
namespace ColunaContaAberto {
enum : int {
    IdPedido,
    Total,
    Horario,
    Fone,
    Celular,
    UserCaixa,
    Parcial, // the payments made so far
    Voucher,
    Desconto, // the voucher included
    Servico,
    Entrega,
    Couvert,
    Quantas // not a column: how many there are
};
} // namespace ColunaContaAberto

// The columns of the customers with open-account orders (QueryUtility::Fechamento::LerClientesContaAberto).
namespace ColunaClienteContaAberto {
enum : int {
    Nome,
    Devido, // what the customer still owes in all
    IdCliente,
    Quantas // not a column: how many there are
};
} // namespace ColunaClienteContaAberto

namespace QueryUtility::Fechamento {

// The customer's orders on the open account (payment 64, not cancelled), oldest first: the
// columns of ColunaContaAberto, amounts as numbers. What an order still owes is
// total + Serviços + Entrega + Couvert - Desconto - Parcial.
bool LerContasAberto(int idCliente, QSqlQueryModel *modelo);
// The customers with orders on the open account whose name contains the text, with what
// they still owe in all (as LerContasAberto reckons each order): the columns of
// ColunaClienteContaAberto. A failed statement leaves the model as it was.
bool LerClientesContaAberto(const QString &nome, QSqlQueryModel *modelo);

// Credits the cashback a bill earned, shared among the customers, once per order: the
// shares of an earlier credit of the same order (its bill printed before it was closed)
// are replaced, never added to. Without customers given, those of the earlier credit take
// the new one. Once a share was spent the order's credit is left as it is. Switched off
// (the switch's text reads 0) it writes nothing and succeeds.
bool CreditarCashbackPedido(int idPedido, Dinheiro credito, const QList<int> &clientes, const QString &ligado,
                            const QSqlDatabase &db = QSqlDatabase::database());

} // namespace QueryUtility::Fechamento
