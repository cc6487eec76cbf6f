// Statements on the usuario table used by the password prompts, the role gate, the
// reports, the notices and the users window (whose writes go through ServicoUsuarios).
#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

class QSqlQueryModel;

// The columns of the sales window's users (QueryUtility::Usuarios::LerUsuariosVenda), in their order.
namespace ColunaUsuarioVenda {
enum : int {
    Id,
    Username,
    Nome,
    Tipo,
    Email,  // also where the Telegram chat is kept
    Quantas // not a column: how many there are
};
} // namespace ColunaUsuarioVenda

// The columns of the users the shop's reports are mailed to (QueryUtility::Usuarios::LerEmailsUsuarios), in
// their order.
namespace ColunaEmailUsuario {
enum : int {
    Username,
    Email,
    Quantas // not a column: how many there are
};
} // namespace ColunaEmailUsuario

// The columns of the administrators (QueryUtility::Usuarios::LerAdministradores), in their order.
namespace ColunaAdministrador {
enum : int {
    Nome,
    Username,
    Email,  // also where the Telegram chat is kept
    Quantas // not a column: how many there are
};
} // namespace ColunaAdministrador

// The columns of the users of some roles (QueryUtility::Usuarios::LerUsuariosByTipo), in their order.
namespace ColunaUsuarioTipo {
enum : int {
    Id,
    Username,
    Nome,
    Fone,
    Email,  // also where the Telegram chat is kept
    Quantas // not a column: how many there are
};
} // namespace ColunaUsuarioTipo

// The columns of the active users of one role (QueryUtility::Usuarios::LerNomesUsuariosTipo), in their order.
namespace ColunaNomeUsuario {
enum : int {
    Nome,
    Id,
    Quantas // not a column: how many there are
};
} // namespace ColunaNomeUsuario

// The columns of the users window's lists (QueryUtility::Usuarios::LerListaUsuarios), in their order.
namespace ColunaListaUsuario {
enum : int {
    Id,
    Username,
    Nome,
    Fone,
    Email, // the Telegram id
    Data,
    Tipo,
    Password, // always empty
    Ativo,
    Edicao,
    Quantas // not a column: how many there are
};
} // namespace ColunaListaUsuario

// The columns of the riders' daily fees (QueryUtility::Usuarios::LerDiariasEntregadores), in their
// order.
namespace ColunaDiariaEntregador {
enum : int {
    Id, // null for a rider without a fee row
    IdUsuario,
    Username,
    Nome,
    Diaria,
    Quantas // not a column: how many there are
};
} // namespace ColunaDiariaEntregador

namespace QueryUtility::Usuarios {

// Columns username, nome, id_usuario, tipo, password (always empty: the stored password
// never leaves the service), email of the users with ativo
// equal to the given flag whose tipo shares a bit with the mask, ordered by nome.
// False (model untouched) when the statement fails.
bool LerUsuarios(int tipo, QSqlQueryModel *model, int ativo);

// Columns id_usuario, username, nome, fone, email of the users matching the mask.
bool LerUsuariosByTipo(int tipo, int ativo, QSqlQueryModel *model);

// The active users (ColunaUsuarioVenda), by user name: the sales window's user combos and
// the riders' chats (no password digests).
bool LerUsuariosVenda(QSqlQueryModel *model);

// The columns of ColunaEmailUsuario: the active administrators and managers with a chat id.
void LerEmailsUsuarios(QSqlQueryModel *model);

// The columns of ColunaAdministrador: the users whose role is exactly ADMIN.
bool LerAdministradores(QSqlQueryModel *model);

// The users window's lists (ColunaListaUsuario): the users whose name contains the filter,
// active or not, by role. The model gets
// the statement whether or not it ran.
bool LerListaUsuarios(const QString &filtro, int ativo, QSqlQueryModel *model);
// The riders with their daily fee (ColunaDiariaEntregador; an empty fee row for a rider
// without one). False (model untouched) on failure.
bool LerDiariasEntregadores(QSqlQueryModel *model);
// A user's role; 0 when there is no such user or the statement failed.
int LerTipoUsuario(int idUsuario);
// A user's role and user name; false (with the driver's text in *erro) when the statement
// failed or there is no such user.
bool LerTipoENomeUsuario(int idUsuario, int *tipo, QString *username, QString *erro);
// Users with that user name (but the user `foraDe`); -1 (with the driver's text in *erro)
// when the statement failed.
int ContarUsuariosComNome(const QString &username, QString *erro, int foraDe = 0);
// A user name's own key (usuario_nome), inside the caller's unit: 1 the name is the user's
// now, 0 another user holds it (nothing changed), -1 the statement failed. A user's earlier
// name is let go.
int ReservarNomeUsuario(const QString &username, int idUsuario);
// The deleted user's name is free again; false when the statement failed.
bool LiberarNomeUsuario(int idUsuario);

// Whether any user is registered (*existe); false with the driver's text in *erro when the
// table could not be read.
bool ExisteUsuario(bool *existe, QString *erro);
// Whether the shop ever had a user (loja.usuarios_cadastrados, set by the database at the
// first user's insert and never cleared); false with the driver's text when unreadable.
bool LerUsuariosJaCadastrados(bool *ja, QString *erro);
// A user as the login and the password prompts read one, with the stored password.
struct UsuarioLogin
{
    QString username, nome, email;
    QString senhaGuardada;
    int tipo = 0;
    int id = 0;
};
// The active users of that user name; false with the driver's text when the statement failed.
bool LerUsuariosLogin(const QString &usuario, QList<UsuarioLogin> *u, QString *erro);
// The active user of that id; false when there is none or the statement failed.
bool LerUsuarioAtivo(int idUsuario, UsuarioLogin *u);
// Replaces the stored password only where it still is `antiga`; true when the statement ran.
bool TrocarSenhaGuardada(int idUsuario, const QString &antiga, const QString &nova);

// Every column of the active users (the order screens pick their kitchens and riders).
bool LerUsuariosAtivos(QSqlQueryModel *model, const QSqlDatabase &db = QSqlDatabase::database());
// Name and id of the active users of exactly that role.
bool LerNomesUsuariosTipo(int tipo, QSqlQueryModel *model);

} // namespace QueryUtility::Usuarios
