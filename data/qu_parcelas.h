// Instalments (parcelamento) of orders sold on booklet or on a customer's account: writing
// them, the booklet lists, payment, the open and overdue sums and the arrears list.
// Customers in judicial collection are left out of the store's sums and of the arrears list.
#pragma once

#include <QSqlDatabase>

#include "core/dinheiro.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

class QSqlQueryModel;

// The columns of the customers with instalments overdue (QueryUtility::Parcelas::listarClientesAtraso),
// in their order.
namespace ColunaClienteAtraso {
enum : int {
    Data, // the earliest overdue instalment's day, as text
    Total,
    Cliente,
    Celular,
    Fone,
    IdCliente,
    Quantas // not a column: how many there are
};
} // namespace ColunaClienteAtraso

// The columns of the instalment lists (QueryUtility::Parcelas::LerCarne, LerCarneCliente,
// LerCarneUntilDate, LerParcelas, lerTotalCarne), in their order: their select is written
// from this enum (qu_parcelas.cpp, checked against it when compiled).
namespace ColunaParcela {
enum : int {
    Data, // due, or paid once paid
    Numero,
    Nome, // the customer's
    Pedido,
    Venda, // the order's moment
    Valor,
    Id,
    Fone,
    Celular,
    Modo, // the payment's mask
    IdModo,
    Quantas // not a column: how many there are
};
} // namespace ColunaParcela

// The columns of the customers with instalments (QueryUtility::Parcelas::ListarClientesParcelamento),
// in their order.
namespace ColunaClienteParcelamento {
enum : int {
    Data, // an instalment's day, epoch seconds
    Total,
    Nome,
    Celular,
    Fone,
    Quantas // not a column: how many there are
};
} // namespace ColunaClienteParcelamento

// The column the instalments of a period (QueryUtility::Parcelas::LerParcelasPeriodo) add
// after those of ColunaParcela.
namespace ColunaParcelaPeriodo {
enum : int {
    Caixa = ColunaParcela::Quantas, // the cashier who took it
    Quantas                         // not a column: how many there are
};
} // namespace ColunaParcelaPeriodo

// The columns of a customer's open instalments (QueryUtility::Parcelas::LerParcelasAbertasCliente):
// the first nine of ColunaParcela, in their order.
namespace ColunaParcelaAberta {
enum : int {
    Data, // due
    Numero,
    Nome, // the customer's
    Pedido,
    Venda, // the order's moment
    Valor,
    Id,
    Fone,
    Celular,
    Quantas // not a column: how many there are
};
} // namespace ColunaParcelaAberta

// The columns of an order's instalments (QueryUtility::Parcelas::LerParcelamentoPedido), in
// their order.
namespace ColunaParcelamentoPedido {
enum : int {
    Numero,
    Valor,
    Data,
    Pago,
    Nome,   // the customer's
    Total,  // the order's
    Quantas // not a column: how many there are
};
} // namespace ColunaParcelamentoPedido

namespace QueryUtility::Parcelas {

// One row per position; the lists must have the same length (nothing is written otherwise).
// Stops at the first failed insert; rows already written stay for the caller's transaction.
bool GravaParcelamento(const QVariantList &idPedidos, const QVariantList &idClientes, const QVariantList &parcelas,
                       const QVariantList &datas, const QVariantList &pagos, const QVariantList &numParcelas,
                       const QVariantList &modosPagto, const QSqlDatabase &db = QSqlDatabase::database());
// Payment: the row's data becomes the moment of payment. Only an instalment still unpaid is
// claimed: false when the statement failed or when it was paid (or deleted) meanwhile, which
// *jaPaga tells apart; two stations paying one instalment record it once.
bool AtualizarParcela(int idParcela, int pago, Dinheiro parcela, int modoPagto, int idUsuario, bool *jaPaga = nullptr,
                      const QSqlDatabase &db = QSqlDatabase::database());

// The columns of ColunaParcelamentoPedido, by instalment number. Always returns 1.
int LerParcelamentoPedido(int idPedido, QSqlQueryModel *modelo);
// One instalment of an order, with the customer it is owed by and the order's total.
struct ParcelaPedido
{
    int numero = 0;
    Dinheiro valor;
    qint64 vencimento = 0;
    bool paga = false;
    QString cliente;
    Dinheiro totalPedido;
};
// The order's instalments by number (the rows of LerParcelamentoPedido); false when the
// statement failed.
bool LerParcelasPedido(int idPedido, QList<ParcelaPedido> *parcelas);

// The booklet lists share the columns: data, numparcela, nome, id_pedido, horario, parcela,
// id_parcela, fone, celular, modopagto, id_modopag.
bool LerParcelas(const QString &texto, QSqlQueryModel *modelo, int pago);
bool lerTotalCarne(const QString &texto, QSqlQueryModel *modelo);
// From today on when the text is empty, any date otherwise.
bool LerCarne(const QString &texto, QSqlQueryModel *modelo, int pago);
// The booklet lines of one customer, any due date: the open ones (pago 0), the paid ones
// (1) or all of them (-1). At most 300, earliest first.
bool LerCarneCliente(int idCliente, QSqlQueryModel *modelo, int pago);
// From inicio at 00:00:00 up to (excluding) inicio+dias at 23:59:59; adds usuario.nome.
bool LerParcelasPeriodo(const QDate &inicio, QSqlQueryModel *modelo, int pago, int dias);
bool LerCarneUntilDate(const QDate &inicio, QSqlQueryModel *modelo, int pago, int dias);
// The first nine booklet columns (ColunaParcelaAberta), open instalments of one customer.
bool LerParcelasAbertasCliente(int idCliente, QSqlQueryModel *modelo);
// Columns: parcela, total, modo_pagamento.
bool LerPagtoParcela(int idParcela, QSqlQueryModel *modelo);
// The customers with instalments due before now (ColunaClienteAtraso), largest first.
bool listarClientesAtraso(QSqlQueryModel *modelo, const QString &nome);
// Columns: data, total, nome, celular, fone; every instalment summed per customer.
bool ListarClientesParcelamento(QSqlQueryModel *modelo);

// Sums. *ok (when given) is false when the statement failed; the sum is then 0.
Dinheiro LerSomaParcelasCliente(int idCliente, int pago, bool *ok = nullptr);
Dinheiro LerSaldoDevedor(int idCliente, bool *ok = nullptr);
Dinheiro LerSomaAtrasoCliente(int idCliente, bool *ok = nullptr);
Dinheiro LerSomaParcelasAtraso(bool *ok = nullptr);
Dinheiro LerSomaParcelasAbertas(bool *ok = nullptr);

} // namespace QueryUtility::Parcelas
