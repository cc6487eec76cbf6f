// Loyalty and credit control around a customer: vouchers, blocked customers, discount
// coupons and cashback credits (with the station's list of customers who share an order's
// cashback, clienteCash).
//
// The cashback functions take the settings as stored: the on switch (any text whose
// integer value is not 0), the validity in days. Switched off they run nothing and give
// their neutral result.
#pragma once

#include <QSqlDatabase>

#include "core/dinheiro.h"

#include <QList>
#include <QString>

class QObject;
class QSqlQueryModel;

// The columns of the vouchers found by customer name (QueryUtility::Fidelidade::LerVoucherbyNome), in
// their order.
namespace ColunaVoucher {
enum : int {
    Id,
    IdCliente,
    Nome,
    Valor,
    Data, // when it was issued
    Uso,  // empty while it is not spent
    Usuario,
    Quantas // not a column: how many there are
};
} // namespace ColunaVoucher

// The columns of the blocked customers found by name (QueryUtility::Fidelidade::LerBloqueadobyNome), in
// their order: the customer's, then the block's.
namespace ColunaClienteBloqueado {
enum : int {
    Id,
    Nome,
    Fone,
    Celular,
    Email,
    Obs,
    Rg,
    Cpf,
    Nascimento,
    Data, // when the customer was blocked
    Motivo,
    Usuario,
    IdBloqueado,
    Quantas // not a column: how many there are
};
} // namespace ColunaClienteBloqueado

// The columns of the customers found for a cashback (QueryUtility::Fidelidade::ProcurarClientesCashback),
// in their order.
namespace ColunaClienteCashback {
enum : int {
    Nome,
    Fone,
    Celular,
    IdCliente,
    Quantas // not a column: how many there are
};
} // namespace ColunaClienteCashback

// The columns of the customers sharing an order's cashback (QueryUtility::Fidelidade::LerClientesCash),
// in their order.
namespace ColunaClienteCash {
enum : int {
    Id, // the entry of the list (idClienteCash)
    Nome,
    Quantas // not a column: how many there are
};
} // namespace ColunaClienteCash

// The columns of the discount coupons (QueryUtility::Fidelidade::LerTodosCupons), in their order.
namespace ColunaCupom {
enum : int {
    Id,
    Tag,
    ModoPag,
    DiaSemana, // a mask of weekdays
    Modo,      // 1 percent, 2 fixed value, 3 first purchase
    ValorMinimo,
    Quant,    // -1: no limit
    Validade, // seconds since the epoch
    Quantas   // not a column: how many there are
};
} // namespace ColunaCupom

namespace QueryUtility::Fidelidade {

// The customer's unspent voucher: its id, and its value in valor; 0 and R$ 0.00 when none.
int lerVoucherbyId(int idCliente, Dinheiro &valor);
// The vouchers of the customers the text names (ColunaVoucher). Always returns 1.
int LerVoucherbyNome(QObject *contexto, const QString &procura, QSqlQueryModel *modelo);
bool LerBloqueado(int idCliente);
// The blocked customers the text names (ColunaClienteBloqueado).
int LerBloqueadobyNome(QObject *contexto, const QString &procura, QSqlQueryModel *modelo);

// The valid first-purchase coupons, true only while the customer has no order yet.
bool LerCupomPrimeiraCompra(int idCliente, QSqlQueryModel *modelo);
// Every valid coupon of modes 1 and 2; false when there is none.
bool LerCupons(const QString &cupom, QSqlQueryModel *modelo);

// Credits the order's cashback (creditoCashback) shared among the customers: whole cents
// each, the last taking the remainder.
bool GravarCashback(int idPedido, Dinheiro credito, const QList<int> &clientes, const QString &ligado,
                    const QSqlDatabase &db = QSqlDatabase::database());
// Sum of the usable credits of the customers (each customer counted once).
Dinheiro LerCashback(const QString &validade, const QList<int> &clientes, const QString &ligado, bool *ok = nullptr,
                     const QSqlDatabase &db = QSqlDatabase::database());
// Spends valorAplicado from the customers' usable credits, in list order and oldest credit
// first; a credit larger than what is left is split and its remainder stays usable. The
// credits are locked as they are read; false when a statement failed or when the credits
// no longer hold valorAplicado (*faltou set: another bill spent them): the caller's unit
// then rolls back, so nothing is spent in part.
bool UsarCashback(const QString &validade, const QList<int> &clientes, const QString &ligado, Dinheiro valorAplicado,
                  bool *faltou = nullptr, const QSqlDatabase &db = QSqlDatabase::database());

struct CashbackCliente
{
    int idCliente = 0;
    QString nome;
    Dinheiro valor; // sum of the customer's usable credits
};
// One entry per customer of the list who has usable credit, in list order.
QList<CashbackCliente> LerCashbackCliente(const QString &validade, const QList<int> &clientes, const QString &ligado);

bool AtualizarCashbackValor(int idPedido, Dinheiro valor, const QString &ligado);
// The customers this station named for the order (0: the sale being entered), in the
// order they were named.
QList<int> LerClienteCash(int idPedido, const QString &ligado, const QSqlDatabase &db = QSqlDatabase::database());
bool apagarEntradaCash(int idPedido, const QString &ligado, const QSqlDatabase &db = QSqlDatabase::database());

// --- The loyalty windows ----------------------------------------------------------------

// Customers whose name, phone or mobile contains the text, the first 200 by name
// (ColunaClienteCashback). The model gets the statement whether or not it ran.
void ProcurarClientesCashback(const QString &texto, QSqlQueryModel *modelo);
// This station's customers who share an order's cashback (0: the order being entered), as
// ColunaClienteCash. The model keeps its rows when the statement failed.
void LerClientesCash(int idPedido, QSqlQueryModel *modelo);
// A customer joins the list once; a second time changes nothing and succeeds.
bool InserirClienteCash(int idCliente, int idPedido);
bool ApagarClienteCash(int idClienteCash);

// Discount coupons: every column of cupom (ColunaCupom). False (model untouched) when the
// statement failed.
bool LerTodosCupons(QSqlQueryModel *modelo);
bool ApagarCupom(int idCupom);
// id 0 inserts (*idNovo gets its id); the coupon is valid up to the start of the day after
// `validade`.
bool GravarCupom(int id, const QString &tag, int modoPag, int diaSemana, int modo, Dinheiro valorMinimo, int quant,
                 qint64 validoAte, int *idNovo = nullptr);

// A voucher of that value given to the customer now by the user, not used yet.
bool GravarVoucher(int idCliente, int idUsuario, Dinheiro valor, int *idNovo = nullptr);
// Deletes a voucher not used yet: 1 deleted, 0 used meanwhile (or gone), -1 the statement
// failed.
int ApagarVoucherNaoUsado(int idVoucher);

} // namespace QueryUtility::Fidelidade
