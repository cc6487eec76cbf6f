// Money that leaves the till outside sales: withdrawals, staff advances read against the
// monthly salary, and payments to delivery riders.
#pragma once

#include "core/dinheiro.h"
#include "data/qu_caixa.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

class QSqlQueryModel;

// The columns of a cashier's withdrawals (QueryUtility::Despesas::LerRetirada), in their order.
namespace ColunaRetirada {
enum : int {
    Id,
    Hora, // the moment, in seconds
    Nome, // the cashier's
    Descricao,
    Valor,
    Quantas // not a column: how many there are
};
} // namespace ColunaRetirada

// The columns of the staff's salaries (QueryUtility::Despesas::LerUsuariosSalario), in their order.
namespace ColunaUsuarioSalario {
enum : int {
    Username,
    Senha, // always empty
    IdUsuario,
    Nome,
    Tipo,
    Salario,
    IdSalario, // null without the member's row
    Quantas    // not a column: how many there are
};
} // namespace ColunaUsuarioSalario

// The columns of the payments to riders and waiters (QueryUtility::Despesas::LerPagamentosEntregadores), in
// their order.
namespace ColunaPagamentoEntregador {
enum : int {
    IdUsuario, // the paid one's
    IdCaixa,
    Nome, // the paid one's
    Valor,
    UserCaixa,
    IdEntregador,
    Id,     // id_pagtoentregador
    Quantas // not a column: how many there are
};
} // namespace ColunaPagamentoEntregador

namespace QueryUtility::Despesas {

// Stamped with the moment of the call; *id gets the new row's id when asked.
bool inserirRetirada(int idUsuario, const QString &descricao, Dinheiro valor, int modo,
                     const QSqlDatabase &db = QSqlDatabase::database(), int *id = nullptr);
// The columns of ColunaRetirada. Kinds are bits tested against the mask.
bool LerRetirada(int idUsuario, int desde, QSqlQueryModel *modelo, int mascaraModo);
bool ApagarRetirada(int idRetirada, const QSqlDatabase &db = QSqlDatabase::database());
// 0 when nothing was withdrawn; *ok tells a failed statement apart.
// A non-zero `ate` ends the period there (a signed shift); both ends count.
Dinheiro LerSomaRetiradasUsuario(int idUsuario, int desde, int mascaraModo, bool *ok = nullptr, qint64 ate = 0,
                                 const QSqlDatabase &db = QSqlDatabase::database());

bool LerValeUsuario(int idVale, QSqlQueryModel *modelo);
// Advances of one calendar month from inicioMes (inclusive) to the same local time a month
// later (exclusive). Columns: id_vale, id_usuario, id_caixa, data, valor, salario, id_salario.
bool LerAdiantamentoUsuarios(int idUsuario, QSqlQueryModel *modelo, int inicioMes);
// The same advances, typed.
struct Vale
{
    int id = 0;
    int idUsuario = 0;
    int idCaixa = 0;
    qint64 data = 0;
    Dinheiro valor;
};
bool LerVales(int idUsuario, qint64 inicioMes, QList<Vale> *vales, const QSqlDatabase &db = QSqlDatabase::database());
// Inside the caller's unit: the member's salary (0 without a row), its row held until the
// unit ends, and the sum of the member's advances dated in [inicio, fim), read under a
// shared lock. False when a statement failed.
bool TravarSalarioEVales(int idUsuario, qint64 inicio, qint64 fim, Dinheiro *salario, Dinheiro *vales,
                         const QSqlDatabase &db = QSqlDatabase::database());
// The new advance's id; 0 when the insert failed.
int InserirVale(int idUsuario, int idCaixa, Dinheiro valor, int modo, qint64 hora,
                const QSqlDatabase &db = QSqlDatabase::database());
// The columns of ColunaUsuarioSalario.
bool LerUsuariosSalario(QSqlQueryModel *modelo, int ativo);
bool ApagarVale(int idVale, const QSqlDatabase &db = QSqlDatabase::database());
// The member's salary and its row's id (both 0 without a row); false when the statement failed.
bool LerSalario(int idUsuario, Dinheiro *salario, int *idSalario, const QSqlDatabase &db = QSqlDatabase::database());
// idSalario 0 inserts the member's row, otherwise updates it.
bool GravarSalario(int idSalario, int idUsuario, Dinheiro salario, const QSqlDatabase &db = QSqlDatabase::database());
// The sum of the salaries of the users listed by LerUsuariosSalario.
Dinheiro LerSomaSalarios(int ativo, bool *ok = nullptr, const QSqlDatabase &db = QSqlDatabase::database());

// Columns: id_entregador, username, nome, id_caixa, user_caixa, horario, valor.
bool LerPagtoEntregador(int idPagto, QSqlQueryModel *modelo);
// A non-zero `ate` ends the period there, as above.
Dinheiro LerSomaPagtoEntregador(int idCaixa, int desde, bool *ok = nullptr, qint64 ate = 0,
                                const QSqlDatabase &db = QSqlDatabase::database());

// The riders' pay window. Riders with orders after the moment, by name. Columns:
// id_entrega, Usuário, Entregas (formatted), Diária (formatted), UserName.
bool LerEntregadoresTurno(qint64 inicio, QSqlQueryModel *modelo);
// The riders the pay window lists, typed. A rider's period starts at the shift start, or
// earlier when fees of an earlier shift were left unpaid: right after the rider's last
// payment, never before `limite`. Riders with orders in their period, by name.
struct EntregadorTurno
{
    int id = 0;
    QString nome;
    Dinheiro entregas; // every fee of the period, whatever the order's state
    bool temDiaria = false;
    Dinheiro diaria;
    QString username;
    qint64 desde = 0; // the rider's period starts here (inclusive)
};
bool LerEntregadoresTurno(qint64 inicio, qint64 limite, QList<EntregadorTurno> *entregadores,
                          const QSqlDatabase &db = QSqlDatabase::database());
// One rider's period start, as LerEntregadoresTurno gives it; false when the statement failed.
bool LerInicioEntregador(int idEntregador, qint64 inicio, qint64 limite, qint64 *desde,
                         const QSqlDatabase &db = QSqlDatabase::database());
// Pending transfers per rider since the moment, every cashier's. Columns: nome,
// sum(valor), sum(total), id_usuario.
bool LerTransferenciasEntregadores(qint64 desde, QSqlQueryModel *modelo);
// The same transfers typed, one row per rider (namesakes apart): troco is sum(valor).
bool LerTransferenciasEntregadores(qint64 desde, QList<Turnos::TransferenciaEntregador> *linhas,
                                   const QSqlDatabase &db = QSqlDatabase::database());
// What one rider still has to settle since the moment (every cashier's transfers): false
// when the statement failed; *pendente tells whether there is any, *soma is its change
// plus its orders' value.
bool LerPendenciaEntregador(int idEntregador, qint64 desde, bool *pendente, Dinheiro *soma,
                            const QSqlDatabase &db = QSqlDatabase::database());
// The rider's daily rate; 0 without a row.
Dinheiro LerDiariaEntregador(int idEntregador, bool *ok = nullptr, const QSqlDatabase &db = QSqlDatabase::database());
// Payments to riders and waiters since the moment: the columns of ColunaPagamentoEntregador.
bool LerPagamentosEntregadores(qint64 desde, QSqlQueryModel *modelo);
// The rider's orders of the period (both ends) that count for pay: not out for delivery,
// not cancelled. Columns: id_pedido, user_entrada, entrega.
bool LerEntregasEntregador(int idEntregador, qint64 inicio, qint64 fim, QSqlQueryModel *modelo);
// The same orders, typed.
struct EntregaTurno
{
    int idPedido = 0;
    QString userEntrada;
    Dinheiro taxa;
    qint64 horario = 0; // the order's moment
};
bool LerEntregasEntregador(int idEntregador, qint64 inicio, qint64 fim, QList<EntregaTurno> *entregas,
                           const QSqlDatabase &db = QSqlDatabase::database());
// Orders that count for pay (as above) made after their rider's last payment, from `limite`
// up to `fim`: the fees nobody has paid yet. By rider name, newest order first.
struct EntregaNaoPaga
{
    int idEntregador = 0;
    QString nome;
    EntregaTurno entrega;
};
bool LerEntregasNaoPagas(qint64 limite, qint64 fim, QList<EntregaNaoPaga> *entregas,
                         const QSqlDatabase &db = QSqlDatabase::database());
// Inside the caller's transaction, holds the user's row until it ends, so that writes
// about that user from two stations take turns. The hold is a write (a counter of the
// row): on a cluster, where another node does not wait for it, the second of two such
// units is refused at its commit and runs again.
bool TravarUsuario(int idUsuario, const QSqlDatabase &db = QSqlDatabase::database());
// Payments to the payee since the moment; -1 when the statement failed.
int ContarPagtoEntregador(int idEntregador, qint64 desde, const QSqlDatabase &db = QSqlDatabase::database());
// The new payment's id; 0 when the insert failed.
int InserirPagtoEntregador(int idEntregador, int idCaixa, const QString &userCaixa, qint64 horario, Dinheiro valor,
                           const QSqlDatabase &db = QSqlDatabase::database());

} // namespace QueryUtility::Despesas
