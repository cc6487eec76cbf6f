// The users window's writes without a window: a user saved, deleted, made active or
// inactive, and a rider's daily fee; the login and the password prompts' checks. Each
// answers what happened; nothing is shown here.
//
// Who may: managing users is Acao::GerirUsuarios (core/permissoes.h), and nobody gives or
// changes a role above her own; anyone may change her own password, and nothing else of
// her own row.
#pragma once

#include "core/dinheiro.h"
#include "data/qu_usuarios.h"

#include <QList>
#include <QString>

struct ContaUsuario
{
    int idUsuario = 0; // 0: a new user
    QString username, nome, telegram, fone;
    QString senha; // empty keeps the stored one (an existing user)
    int tipo = 0;
    // An existing user: the edicao the window read with her. Saved at another station since,
    // the save is refused (Mudou); below 0, not checked.
    int edicao = -1;
    // Made by the window before the first try and kept until the outcome is known: a save
    // whose answer was lost is not stored twice, nor refused by its own edicao.
    QString chave{};
};

enum class StatusUsuario {
    Gravado,
    JaGravado, // an earlier try with the same key committed; *erro says when
    Mudou,     // saved at another station since the window read it; nothing written
    Recusado,  // the role, the name taken or the data refused (*erro says which); nothing written
    Falhou,    // a statement failed, or the answer was lost (*erro says so); nothing written
};

struct ResultadoLogin
{
    enum class Status {
        Entrou,         // one active user of that name and password
        PrimeiroAcesso, // a new shop without users: the first login enters as ADMIN
        NaoEncontrado,  // no such name and password
        Duplicado,      // two active users of that name and password
        SemUsuarios,    // the user table is empty, but the shop once had users
        Falhou,         // the users could not be read
    };
    Status status = Status::Falhou;
    QueryUtility::Usuarios::UsuarioLogin usuario; // Entrou: who (without the stored password)
    QString mensagem;                             // the driver's text with Falhou
};

class ServicoUsuarios
{
public:
    // The driver's text of a failed statement, or why it was refused, in *erro.
    // A user name is one user's: a new name another user has (also one given at the same
    // moment at another station) is refused. True also when an earlier try with the key
    // stored it; *status (when given) says what came of it.
    static bool gravar(const ContaUsuario &c, QString *erro, StatusUsuario *status = nullptr);
    static bool apagar(int idUsuario, QString *erro);
    // Sets the users active (1) or inactive (0) in one unit. Never the logged-in user
    // (idLogado), never every active administrator, and never a user whose role is above
    // the manager's: those are left as they are and *recusou is set. The administrators are
    // read again under their locks, so two stations deactivating the last two cannot both
    // succeed.
    static bool mudarAtivo(QList<int> ids, int ativo, int idLogado, bool *recusou);
    // A rider's daily fee, one per rider: idDiaria 0 sets the rider's, added when she has none
    // (a press again after a lost answer adds no second one).
    static bool gravarDiaria(int idDiaria, int idEntregador, Dinheiro diaria);

    // The roles a user of role `tipo` may give or change: ADMIN all; any other role its own
    // and those below it; nobody (0) none.
    static int funcoesPermitidas(int tipo);

    // The login: the name (already normalised) and the typed password. A password stored in
    // the previous version's form is accepted and replaced. Entrou and PrimeiroAcesso open
    // the session (core/sessao.h).
    static ResultadoLogin entrar(const QString &usuario, const QString &senha);
    // The switch-user window: the password of an active user, checked; right, she is the
    // session's user from now on.
    static bool trocarUsuario(int idUsuario, const QString &senha);
    // The main window's "change user": no one is logged in until the next one enters.
    static void sair();
    // The role gate let another user's password through: the session's Telegram notices
    // go to that approver's chat from now on.
    static void avisarAprovador(const QString &chatId);
    // The login's replacement of a password of the previous version, when the database was
    // not upgraded yet to hold it: the main window calls this once the upgrade has run.
    static void regravarSenhaPendente();
    // The password of an active user, checked (and replaced when stored in an old form);
    // *u gets the user's data when given.
    static bool conferirSenha(int idUsuario, const QString &senha, QueryUtility::Usuarios::UsuarioLogin *u = nullptr);
    // The approval prompt: the password of an active user whose role has a bit of the mask.
    // Right, it authorises at this login what her role may do (Permissoes) for a while.
    static bool aprovarComSenha(int idUsuario, const QString &senha, int mascara,
                                QueryUtility::Usuarios::UsuarioLogin *u = nullptr);

private:
    static ResultadoLogin lerLogin(const QString &usuario, const QString &senha);
};
