// Money that leaves the till outside sales: withdrawals, staff advances read against the
// monthly salary, and payments to delivery riders.
#pragma once

#include <QString>

class QSqlQueryModel;

namespace QueryUtility {

// Stamped with the moment of the call.
bool inserirRetirada(int idUsuario, const QString &descricao, double valor, int modo);
// Columns: id_retirada, data, nome, descricao, valor. Kinds are bits tested against the mask.
bool LerRetirada(int idUsuario, int desde, QSqlQueryModel *modelo, int mascaraModo);
bool ApagarRetirada(int idRetirada);
// 0 when nothing was withdrawn; *ok tells a failed statement apart.
// A non-zero `ate` ends the period there (a signed shift); both ends count.
double LerSomaRetiradasUsuario(int idUsuario, int desde, int mascaraModo, bool *ok = nullptr, qint64 ate = 0);

bool LerValeUsuario(int idVale, QSqlQueryModel *modelo);
// Advances of one calendar month from inicioMes (inclusive) to the same local time a month
// later (exclusive). Columns: id_vale, id_usuario, id_caixa, data, valor, salario, id_salario.
bool LerAdiantamentoUsuarios(int idUsuario, QSqlQueryModel *modelo, int inicioMes);
// Columns: username, password (always empty), id_usuario, nome, tipo, salario, id_salario.
bool LerUsuariosSalario(QSqlQueryModel *modelo, int ativo);

// Columns: id_entregador, username, nome, id_caixa, user_caixa, horario, valor.
bool LerPagtoEntregador(int idPagto, QSqlQueryModel *modelo);
// A non-zero `ate` ends the period there, as above.
double LerSomaPagtoEntregador(int idCaixa, int desde, bool *ok = nullptr, qint64 ate = 0);

// The riders' pay window. Riders with orders after the moment, by name. Columns:
// id_entrega, Usuário, Entregas (formatted), Diária (formatted), UserName.
bool LerEntregadoresTurno(qint64 inicio, QSqlQueryModel *modelo);
// Pending transfers per rider since the moment, every cashier's. Columns: nome,
// sum(valor), sum(total), id_usuario.
bool LerTransferenciasEntregadores(qint64 desde, QSqlQueryModel *modelo);
// Payments to riders and waiters since the moment. Columns: id_usuario, id_caixa, nome,
// valor, user_caixa, id_entregador, id_pagtoentregador.
bool LerPagamentosEntregadores(qint64 desde, QSqlQueryModel *modelo);
// The rider's orders of the period (both ends) that count for pay: not out for delivery,
// not cancelled. Columns: id_pedido, user_entrada, entrega.
bool LerEntregasEntregador(int idEntregador, qint64 inicio, qint64 fim, QSqlQueryModel *modelo);
// Inside the caller's transaction, holds the user's row until it ends, so that writes
// about that user from two stations take turns.
bool TravarUsuario(int idUsuario);
// Payments to the payee since the moment; -1 when the statement failed.
int ContarPagtoEntregador(int idEntregador, qint64 desde);
// The new payment's id; 0 when the insert failed.
int InserirPagtoEntregador(int idEntregador, int idCaixa, const QString &userCaixa, qint64 horario, double valor);

} // namespace QueryUtility
