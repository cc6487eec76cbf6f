// Statements on the usuario table used by the password prompts, the role gate, the
// reports and the notices (the users window writes its own rows).
#pragma once

#include <QString>

class QSqlQueryModel;

namespace QueryUtility {

// The stored password form: MD5 of the UTF-8 bytes as 32 lower-case hex characters.
// Other stations share the table, so this must never change.
QString DigestSenha(const QString &senha);

// Columns username, nome, id_usuario, tipo, password, email of the users with ativo
// equal to the given flag whose tipo shares a bit with the mask, ordered by nome.
// False (model untouched) when the statement fails.
bool LerUsuarios(int tipo, QSqlQueryModel *model, int ativo);

// True when the stored digest of the user equals the digest of the typed password.
bool ConferirSenha(int idUsuario, const QString &senha);

// Columns id_usuario, username, nome, fone, email of the users matching the mask.
bool LerUsuariosByTipo(int tipo, int ativo, QSqlQueryModel *model);

// Columns id_usuario, username, nome, tipo, email of the active users, by user name: the
// sales window's user combos (no password digests).
bool LerUsuariosVenda(QSqlQueryModel *model);

// Columns username, email of the active administrators and managers with a chat id.
void LerEmailsUsuarios(QSqlQueryModel *model);

// Columns nome, username, email of the users whose role is exactly ADMIN.
bool LerAdministradores(QSqlQueryModel *model);

} // namespace QueryUtility
