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
double LerSomaRetiradasUsuario(int idUsuario, int desde, int mascaraModo, bool *ok = nullptr);

bool LerValeUsuario(int idVale, QSqlQueryModel *modelo);
// Advances of one calendar month from inicioMes (inclusive) to the same local time a month
// later (exclusive). Columns: id_vale, id_usuario, id_caixa, data, valor, salario, id_salario.
bool LerAdiantamentoUsuarios(int idUsuario, QSqlQueryModel *modelo, int inicioMes);
// Columns: username, password, id_usuario, nome, tipo, salario, id_salario.
bool LerUsuariosSalario(QSqlQueryModel *modelo, int ativo);

// Columns: id_entregador, username, nome, id_caixa, user_caixa, horario, valor.
bool LerPagtoEntregador(int idPagto, QSqlQueryModel *modelo);
double LerSomaPagtoEntregador(int idCaixa, int desde, bool *ok = nullptr);

} // namespace QueryUtility
