/*
 * Manages user accounts and the login session. gravar, apagar, mudarAtivo and gravarDiaria write
 * under the GerirUsuarios role and a role ceiling taken from funcoesPermitidas. gravar runs as a
 * keyed unit that checks edicao and then reserves the login name. lerLogin and conferirSenha check
 * passwords, and rewrite a stored password in an older form into the current one. When that
 * rewrite cannot be kept yet, it waits in senhaPendente for regravarSenhaPendente. entrar,
 * trocarUsuario, sair and avisarAprovador reopen the session with only its user fields changed.
 */
#include "access/servicousuarios.h"

#include "core/globais.h"
#include "core/papel.h"
#include "core/permissoes.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "core/senhas.h"
#include "core/sessao.h"
#include "core/texto.h"
#include "core/repeticao.h"
#include "core/transacao.h"
#include "data/qu_chaves.h"
#include "data/qu_usuarios.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>

namespace {

const QString kSoPropriaSenha = QString::fromUtf8("Você só pode alterar a sua própria senha.");
const QString kAcimaDaSua = QString::fromUtf8("Você só pode dar ou alterar funções iguais ou abaixo da sua.");
const QString kNaoPermitida = QString::fromUtf8("Operação não permitida!");

// The message names the refused login name exactly as the window sent it.
QString nomeEmUso(const QString &nome)
{
    return QString::fromUtf8("Já existe um usuário com o nome \"%1\". Escolha outro nome de usuário.").arg(nome);
}

// True only for a single role bit from 1 to 64. Examples: 8 passes because 8 & 7 is 0; 12 fails
// because 12 & 11 is 8; 0 and 128 fail the range check.
bool umPapel(int tipo)
{
    return tipo > 0 && tipo <= 64 && (tipo & (tipo - 1)) == 0;
}

// existe stays false when the id matched no row. Callers can thus tell a missing user (true
// return, existe false) from a failed query (false return).
struct LinhaUsuario
{
    bool existe = false;
    QString username, nome, email, fone;
    int tipo = 0;
};

// The user's row, held until the unit ends.
bool lerTravado(int id, LinhaUsuario *l)
{
    // Runs on the default connection, so the row lock belongs to whatever unit is open there and
    // lasts until that unit ends.
    QSqlQuery q;
    q.prepare(QStringLiteral("select username, nome, email, fone, tipo from usuario where id_usuario=? for update"));
    q.addBindValue(id);
    if (!q.exec())
        return false;
    if (q.next()) {
        l->existe = true;
        l->username = q.value(0).toString();
        l->nome = q.value(1).toString();
        l->email = q.value(2).toString();
        l->fone = q.value(3).toString();
        l->tipo = q.value(4).toInt();
    }
    return true;
}

// A user of the first login's session (semUsuarios) has no row of her own yet.
bool ehOLogado(int id)
{
    // Id 0 never matches, so a session without a logged-in user never counts as editing itself.
    return id != 0 && id == sessao().idUsuario && !sessao().semUsuarios;
}

// A password right in an older form, to be stored in the current one.
struct SenhaPendente
{
    int id = 0;
    QString antiga, nova;
};
// Holds a single pending rewrite at a time: a later one replaces an earlier one that is still
// waiting.
SenhaPendente &senhaPendente()
{
    static SenhaPendente p;
    return p;
}

// Kept only when it went in whole: before the start-up's upgrade widens the column, a
// server that truncates instead of refusing would lock the user out.
bool regravar(const SenhaPendente &p)
{
    // TrocarSenhaGuardada gets both the old form and the new one, and the read-back must return
    // the new text whole before commit is reached. Any false stops the chain and commit is never
    // called.
    Transacao t;
    QueryUtility::Usuarios::UsuarioLogin lido;
    return t && QueryUtility::Usuarios::TrocarSenhaGuardada(p.id, p.antiga, p.nova)
        && QueryUtility::Usuarios::LerUsuarioAtivo(p.id, &lido) && lido.senhaGuardada == p.nova && t.commit();
}

// A stored password checked for the login and the prompts: the previous version's form is
// replaced by the current one at once (only where no other station replaced it meanwhile).
bool conferir(const QueryUtility::Usuarios::UsuarioLogin &u, const QString &senha)
{
    // Errada refuses. Both correct answers accept the login, and CertaRefazer additionally starts
    // the rewrite into the current form.
    const Senhas::Conferencia c = Senhas::conferir(u.senhaGuardada, senha);
    if (c == Senhas::Conferencia::Errada)
        return false;
    if (c == Senhas::Conferencia::CertaRefazer) {
        // Kept only when it went in whole: before the start-up's upgrade widens the column,
        // a server that truncates instead of refusing would lock the user out.
        SenhaPendente p{u.id, u.senhaGuardada, Senhas::guardar(senha)};
        // An empty new form means guardar failed, so the rewrite is skipped and the login still
        // succeeds with the old form.
        if (!p.nova.isEmpty() && !regravar(p)) {
            // Tried again once the start-up's upgrade has run (regravarSenhaPendente).
            senhaPendente() = p;
            qCDebug(lcAccess) << "senha do usuário" << u.id << "regravada depois da atualização do banco";
        }
    }
    return true;
}

// What a name without a user costs, so that the time of a refusal does not say whether
// the name exists.
void conferirNinguem(const QString &senha)
{
    // The model is made once, on the first call, and then reused, so each call costs one full
    // check against it whatever password is given.
    static const QString modelo = Senhas::guardar(QStringLiteral("ninguem"));
    Senhas::conferir(modelo, senha);
}

} // namespace

// Gives the mask of roles a user of type tipo may grant. Bit 1 grants all seven roles. Otherwise
// the result is the lowest set bit and every bit above it. Example: tipo 6 has lowest bit 2; 2-1
// is 1, so 127 & ~1 gives 126, roles 2 to 64. Tipo 8 gives 127 & ~7, which is 120.
int ServicoUsuarios::funcoesPermitidas(int tipo)
{
    // Bits above 64 are dropped first, so tipo 128 alone gives 0 and may grant nothing.
    tipo &= 127;
    if (tipo & 1)
        return 127;
    if (tipo == 0)
        return 0;
    const int maisAlta = tipo & -tipo;
    return 127 & ~(maisAlta - 1);
}

bool ServicoUsuarios::gravar(const ContaUsuario &c, QString *erro, StatusUsuario *status)
{
    // Stores the outcome when asked and returns true only for Gravado and JaGravado.
    const auto dizer = [status](StatusUsuario s) {
        if (status)
            *status = s;
        return s == StatusUsuario::Gravado || s == StatusUsuario::JaGravado;
    };
    const bool novo = c.idUsuario == 0;
    // proprio means the logged-in user, with a row of her own, is editing herself. It skips the
    // role check and the single-role rule, but inside the unit only her password may change.
    const bool proprio = !novo && ehOLogado(c.idUsuario);
    const Permissoes::Autorizacao a = Permissoes::autorizar(Acao::GerirUsuarios);
    if (!proprio && !a) {
        *erro = a.mensagem;
        return dizer(StatusUsuario::Recusado);
    }
    if (!proprio && !umPapel(c.tipo)) {
        *erro = QString::fromUtf8("Escolha uma função para o usuário.");
        return dizer(StatusUsuario::Recusado);
    }
    QString guardada;
    // A new user always gets a stored form, even of an empty password. An edit with an empty
    // password leaves the stored one untouched, so guardada stays empty.
    if (novo || !c.senha.isEmpty()) {
        guardada = Senhas::guardar(c.senha);
        if (guardada.isEmpty()) {
            *erro = QString::fromUtf8("Não foi possível cifrar a senha.");
            return dizer(StatusUsuario::Falhou);
        }
    }

    QString falha;
    bool mudou = false;
    // The body sets *recusa and returns -1 to refuse, returns 0 for a failure (any driver text in
    // falha) and returns the user's id on success. Both flags are reset at its start.
    const QueryUtility::Chaves::GravacaoComChave g = QueryUtility::Chaves::gravarComChave(
        QSqlDatabase::database(), c.chave, QStringLiteral("usuario"), [&](QString *recusa) {
            falha.clear();
            mudou = false;
            const auto recusar = [recusa](const QString &texto) {
                *recusa = texto;
                return -1;
            };
            QSqlQuery q;
            LinhaUsuario atual;
            if (novo) {
                // The count is taken inside the unit. A count of 0 means this is the shop's first
                // user, who must be ADMIN.
                if (!q.exec(QStringLiteral("select count(*) from usuario")) || !q.next()) {
                    falha = q.lastError().text();
                    return 0;
                }
                if (q.value(0).toInt() == 0 && c.tipo != static_cast<int>(Papel::Admin))
                    return recusar(QString::fromUtf8("O primeiro usuário da loja deve ser ADMIN."));
                // A new user's role must be among those the approver's role allows. Example: with
                // a.tipo 4 the allowed mask is 124, so role 2 is refused and role 8 passes.
                if (!(funcoesPermitidas(a.tipo) & c.tipo))
                    return recusar(kAcimaDaSua);
            } else {
                // The row is locked for the rest of the unit, so the edicao check, the role checks
                // and the update all see the same row.
                if (!lerTravado(c.idUsuario, &atual)) {
                    falha = QSqlDatabase::database().lastError().text();
                    return 0;
                }
                if (!atual.existe)
                    return recusar(QString::fromUtf8("Usuário não encontrado."));
                // The user as the window read it: saved at another station since, nothing goes.
                switch (QueryUtility::Chaves::ConferirEdicao(QStringLiteral("usuario"), c.idUsuario, c.edicao)) {
                case QueryUtility::Chaves::Edicao::Igual:
                    break;
                case QueryUtility::Chaves::Edicao::Mudou:
                    mudou = true;
                    return recusar(textoAlteradoEmOutraEstacao());
                case QueryUtility::Chaves::Edicao::Falhou:
                    return 0;
                }
                // Reached only when the row exists and its edicao still matches.
                if (proprio) {
                    // A field left empty (or no role) is the stored one; any other change is refused.
                    const auto outro = [](const QString &dado, const QString &guardado) {
                        return !dado.isEmpty() && dado != guardado;
                    };
                    // Example: a user changing only her password sends blank fields, or her own
                    // stored values, with tipo 0. Sending a new phone or a new role is refused.
                    if (outro(c.username, atual.username) || outro(c.nome, atual.nome) || outro(c.telegram, atual.email)
                        || outro(c.fone, atual.fone) || (c.tipo != 0 && c.tipo != atual.tipo))
                        return recusar(kSoPropriaSenha);
                    // With no new password there is nothing to write, and the id is still returned
                    // as success.
                    if (guardada.isEmpty())
                        return c.idUsuario;
                    q.prepare(QStringLiteral("update usuario set password=:password where id_usuario=:id_user"));
                    q.bindValue(QStringLiteral(":password"), guardada);
                    q.bindValue(QStringLiteral(":id_user"), c.idUsuario);
                    if (q.exec())
                        return c.idUsuario;
                    falha = q.lastError().text();
                    return 0;
                }
                // Two ceilings apply: the new role must be allowed, and so must the current one. A
                // lower manager can therefore neither promote anyone above her nor edit someone
                // who already is above her.
                if (!(funcoesPermitidas(a.tipo) & c.tipo) || (atual.tipo & ~funcoesPermitidas(a.tipo)))
                    return recusar(kAcimaDaSua);
            }
            // Name checks run only for a new user or a changed name; keeping one's own name needs
            // no check.
            const bool outroNome = novo || c.username != atual.username;
            if (outroNome) {
                // The edited user's id is passed along (0 for a new user). Below 0 means the count
                // failed, with its text already in falha; above 0 means the name is taken.
                const int mesmos = QueryUtility::Usuarios::ContarUsuariosComNome(c.username, &falha, c.idUsuario);
                if (mesmos < 0)
                    return 0;
                if (mesmos > 0)
                    return recusar(nomeEmUso(c.username));
            }

            // Three statements are possible: an insert for a new user, an update that leaves the
            // password alone when none was given, and one that replaces it. Both updates bump
            // edicao.
            if (novo)
                q.prepare(QStringLiteral("insert into usuario (username, nome, email, password, fone, tipo, data)"
                                         "values (:username, :nome, :email, :password, :fone, :tipo, :data)"));
            else if (c.senha.isEmpty())
                q.prepare(QStringLiteral("update usuario set username=:username, nome=:nome, email=:email,"
                                         "fone=:fone, tipo=:tipo, edicao=edicao+1 where id_usuario=:id_user"));
            else
                q.prepare(QStringLiteral("update usuario set username=:username, nome=:nome, email=:email, "
                                         "password=:password, fone=:fone, tipo=:tipo, edicao=edicao+1 "
                                         "where id_usuario=:id_user"));
            // guardada is non-empty exactly when the chosen statement has :password, because a new
            // user always has a stored form.
            if (!guardada.isEmpty())
                q.bindValue(QStringLiteral(":password"), guardada);
            if (!novo)
                q.bindValue(QStringLiteral(":id_user"), c.idUsuario);
            q.bindValue(QStringLiteral(":username"), c.username);
            q.bindValue(QStringLiteral(":nome"), c.nome);
            // The Telegram chat id is kept in the email column.
            q.bindValue(QStringLiteral(":email"), c.telegram);
            q.bindValue(QStringLiteral(":fone"), c.fone);
            q.bindValue(QStringLiteral(":tipo"), c.tipo);
            if (novo)
                q.bindValue(QStringLiteral(":data"), Relogio::agoraSegundos());
            if (!q.exec()) {
                falha = q.lastError().text();
                return 0;
            }
            const int id = novo ? q.lastInsertId().toInt() : c.idUsuario;
            // The name's own key: two stations giving it at once, one is refused.
            if (outroNome) {
                // The reservation runs after the write, inside the same unit. 1 means reserved; 0
                // means the name is already held, so the save is refused; anything else fails the
                // unit.
                switch (QueryUtility::Usuarios::ReservarNomeUsuario(c.username, id)) {
                case 1:
                    break;
                case 0:
                    return recusar(nomeEmUso(c.username));
                default:
                    return 0;
                }
            }
            // qMax keeps a successful result at 1 or above, so the unit never reads it as a
            // failure.
            return qMax(1, id);
        });
    // The same outcome mapping as in the store's save: refusals caused by edicao become Mudou, and
    // a failure takes the most specific text available.
    switch (g.status) {
    case QueryUtility::Chaves::GravacaoComChave::Status::Gravado:
        return dizer(StatusUsuario::Gravado);
    case QueryUtility::Chaves::GravacaoComChave::Status::JaGravado:
        *erro = g.mensagem;
        return dizer(StatusUsuario::JaGravado);
    case QueryUtility::Chaves::GravacaoComChave::Status::Recusado:
        *erro = g.mensagem;
        return dizer(mudou ? StatusUsuario::Mudou : StatusUsuario::Recusado);
    case QueryUtility::Chaves::GravacaoComChave::Status::Falhou:
        break;
    }
    *erro = !g.mensagem.isEmpty() ? g.mensagem
        : !falha.isEmpty()        ? falha
                                  : QString::fromUtf8("Erro na gravação de dados!");
    return dizer(StatusUsuario::Falhou);
}

// Guards run in order before the delete: the role; not the session's own user nor the user the
// authorization names; the row locked; no role bit 1 or 2; and no role above the approver's
// ceiling.
bool ServicoUsuarios::apagar(int idUsuario, QString *erro)
{
    const Permissoes::Autorizacao a = Permissoes::autorizar(Acao::GerirUsuarios);
    if (!a) {
        *erro = a.mensagem;
        return false;
    }
    // Comparing with both ids covers the session's user and the one named in the authorization,
    // when they differ.
    if (idUsuario == sessao().idUsuario || idUsuario == a.idUsuario) {
        *erro = kNaoPermitida;
        return false;
    }
    // The transaction and the lock make the role checks and the delete see the same row.
    Transacao transacao;
    LinhaUsuario atual;
    if (!transacao || !lerTravado(idUsuario, &atual)) {
        *erro = QSqlDatabase::database().lastError().text();
        return false;
    }
    // Managers are not deleted here: they are made inactive, and their history keeps them.
    if (atual.tipo & 3) {
        *erro = kNaoPermitida;
        return false;
    }
    // Example: an approver of type 4 (allowed 124) trying to delete a user of type 6 is refused,
    // because bit 2 lies outside her mask.
    if (atual.tipo & ~funcoesPermitidas(a.tipo)) {
        *erro = kAcimaDaSua;
        return false;
    }
    QSqlQuery q;
    q.prepare(QStringLiteral("delete from usuario where id_usuario=:id"));
    q.bindValue(QStringLiteral(":id"), idUsuario);
    // Its name is free again.
    if (q.exec() && QueryUtility::Usuarios::LiberarNomeUsuario(idUsuario) && transacao.commit())
        return true;
    *erro = q.lastError().text();
    return false;
}

// Drops from ids every user the rules refuse and updates the rest in one batch. *recusou says
// whether any were dropped or the role was refused, while the return says whether the database
// work went through. Example: ids {3, 5} with ativo 0, where 5 is the last active admin: 5 is
// dropped, 3 is set inactive, and the call returns true with *recusou true.
bool ServicoUsuarios::mudarAtivo(QList<int> ids, int ativo, int idLogado, bool *recusou)
{
    *recusou = false;
    const Permissoes::Autorizacao a = Permissoes::autorizar(Acao::GerirUsuarios);
    if (!a) {
        *recusou = true;
        return false;
    }
    Transacao transacao;
    if (!transacao)
        return false;
    {
        // Nobody changes a user whose role is above her own.
        QSqlQuery q;
        q.prepare(QStringLiteral("select id_usuario from usuario where tipo & ? for update"));
        // 127 & ~allowed is the set of roles above the approver's. For a.tipo 4 that is 3, so any
        // row with bit 1 or 2 is locked and removed from ids.
        q.addBindValue(127 & ~funcoesPermitidas(a.tipo));
        if (!q.exec())
            return false;
        while (q.next())
            if (ids.removeAll(q.value(0).toInt()) > 0)
                *recusou = true;
    }
    if (ativo == 0) {
        // Nobody deactivates herself, so the logged-in id is removed from the batch.
        if (ids.removeAll(idLogado) > 0)
            *recusou = true;
        QSqlQuery q;
        QSet<int> admins;
        // Locks the active admins, so the count below cannot change before this batch commits.
        if (q.exec(QStringLiteral("select id_usuario from usuario where ativo=1 and (tipo & 1) for update"))) {
            while (q.next())
                admins.insert(q.value(0).toInt());
        }
        QList<int> adminsNoLote;
        for (int id : qAsConst(ids))
            if (admins.contains(id))
                adminsNoLote << id;
        // Example: with three active admins and two of them in the batch, both are deactivated.
        // With all three in the batch, all three are dropped from it, not just one.
        if (!adminsNoLote.isEmpty() && adminsNoLote.size() >= admins.size()) {
            for (int id : qAsConst(adminsNoLote))
                ids.removeAll(id);
            *recusou = true;
        }
    }
    // A batch emptied by the rules changes nothing and still counts as success.
    if (ids.isEmpty())
        return true;
    QVariantList listaIds, listaAtivo;
    for (int id : qAsConst(ids)) {
        listaIds << id;
        listaAtivo << ativo;
    }
    QSqlQuery q;
    // execBatch binds the two lists position by position and runs one update per id.
    q.prepare(QStringLiteral("update usuario set ativo=:ativo where id_usuario=:id_usuario"));
    q.bindValue(QStringLiteral(":id_usuario"), listaIds);
    q.bindValue(QStringLiteral(":ativo"), listaAtivo);
    if (q.execBatch() && transacao.commit())
        return true;
    qCWarning(lcAccess) << "mudarAtivo" << textoErro(q.lastError());
    return false;
}

bool ServicoUsuarios::gravarDiaria(int idDiaria, int idEntregador, Dinheiro diaria)
{
    // A refused role returns false with no message.
    if (!Permissoes::autorizar(Acao::GerirUsuarios))
        return false;
    QSqlDatabase db = QSqlDatabase::database();
    // One rate per rider, set: a press again after a lost answer, or two stations giving a
    // rider her first rate, find the row and change it rather than add a second one (which
    // would count her orders twice in the riders' pay). The rider's row is held meanwhile.
    return repetirEmConflito(db, [&] {
        Transacao t(db);
        if (!t)
            return false;
        QSqlQuery q(db);
        int id = idDiaria;
        // With idDiaria 0, the rider's user row is locked first so that two stations wait on each
        // other here. Then her lowest existing rate id is looked up; min over no rows is null,
        // which reads as 0.
        if (id == 0) {
            q.prepare(QStringLiteral("select id_usuario from usuario where id_usuario=:id for update"));
            q.bindValue(QStringLiteral(":id"), idEntregador);
            if (!q.exec())
                return false;
            q.prepare(QStringLiteral("select min(id_diariaentregador) from diariaentregador where id_usuario=:id"));
            q.bindValue(QStringLiteral(":id"), idEntregador);
            if (!q.exec() || !q.next())
                return false;
            id = q.value(0).toInt();
        }
        // Example: a rider with rate rows 7 and 9 and idDiaria 0 gets id 7, and that row is
        // updated. A rider with no rate row gets a new row inserted.
        if (id == 0) {
            q.prepare(
                QStringLiteral("insert into diariaentregador (diaria, id_usuario) values (:diaria, :id_usuario)"));
            q.bindValue(QStringLiteral(":id_usuario"), idEntregador);
        } else {
            q.prepare(QStringLiteral("update diariaentregador set diaria=:diaria where id_diariaentregador=:id"));
            q.bindValue(QStringLiteral(":id"), id);
        }
        // The amount goes in through paraVariant, the same way the store's fee is written.
        q.bindValue(QStringLiteral(":diaria"), diaria.paraVariant());
        return q.exec() && t.commit();
    });
}

namespace {

// The session with u logged in; what is not the user's stays as it was.
Sessao sessaoDe(const QueryUtility::Usuarios::UsuarioLogin &u)
{
    Sessao s = sessao();
    s.idUsuario = u.id;
    s.usuario = u.username;
    s.nome = u.nome;
    s.tipo = u.tipo;
    s.email = u.email;
    return s;
}

} // namespace

// Only Entrou and PrimeiroAcesso open a session. Every other status returns with the session
// unchanged.
ResultadoLogin ServicoUsuarios::entrar(const QString &usuario, const QString &senha)
{
    ResultadoLogin r = lerLogin(usuario, senha);
    if (r.status == ResultadoLogin::Status::Entrou) {
        abrirSessao(sessaoDe(r.usuario));
    } else if (r.status == ResultadoLogin::Status::PrimeiroAcesso) {
        // A shop without users yet: its first login is the owner, as ADMIN (no Telegram
        // chat of her own yet).
        Sessao s = sessao();
        s.semUsuarios = true;
        s.usuario = QStringLiteral("usuario");
        s.tipo = static_cast<int>(Papel::Admin);
        // idUsuario 1 with semUsuarios set: ehOLogado never counts this session as a real user
        // editing herself.
        s.idUsuario = 1;
        s.nome = QStringLiteral("nome");
        abrirSessao(s);
    }
    return r;
}

bool ServicoUsuarios::trocarUsuario(int idUsuario, const QString &senha)
{
    QueryUtility::Usuarios::UsuarioLogin u;
    if (!conferirSenha(idUsuario, senha, &u))
        return false;
    abrirSessao(sessaoDe(u));
    return true;
}

void ServicoUsuarios::sair()
{
    // Only the user fields are cleared; the chat id, the station and its nickname stay.
    Sessao s = sessao();
    s.idUsuario = 0;
    s.usuario.clear();
    s.nome.clear();
    s.tipo = 0;
    abrirSessao(s);
}

// Only the session's chat id changes; the logged-in user stays as she is.
void ServicoUsuarios::avisarAprovador(const QString &chatId)
{
    Sessao s = sessao();
    s.email = chatId;
    abrirSessao(s);
}

ResultadoLogin ServicoUsuarios::lerLogin(const QString &usuario, const QString &senha)
{
    // A failed read returns r as it was built, with the driver text in mensagem.
    ResultadoLogin r;
    bool existe = false;
    if (!QueryUtility::Usuarios::ExisteUsuario(&existe, &r.mensagem))
        return r;
    if (!existe) {
        // Only a table that was read and found empty, in a shop that never had a user.
        bool ja = false;
        if (!QueryUtility::Usuarios::LerUsuariosJaCadastrados(&ja, &r.mensagem))
            return r;
        // Example: an empty table in a shop whose flag says users existed gives SemUsuarios. With
        // no flag it gives PrimeiroAcesso, which entrar turns into the ADMIN owner session.
        r.status = ja ? ResultadoLogin::Status::SemUsuarios : ResultadoLogin::Status::PrimeiroAcesso;
        return r;
    }
    QList<QueryUtility::Usuarios::UsuarioLogin> candidatos;
    if (!QueryUtility::Usuarios::LerUsuariosLogin(usuario, &candidatos, &r.mensagem))
        return r;
    // An unknown name still costs one password check, matching the cost of a known one.
    if (candidatos.isEmpty())
        conferirNinguem(senha);
    int certos = 0;
    // Every candidate with that name is checked, not just the first, so two users sharing a name
    // and password come back as Duplicado. Each check may also rewrite that user's stored form.
    for (const QueryUtility::Usuarios::UsuarioLogin &u : qAsConst(candidatos)) {
        if (conferir(u, senha)) {
            ++certos;
            r.usuario = u;
        }
    }
    // The stored form is cleared before r leaves, so it never reaches the caller.
    r.usuario.senhaGuardada.clear();
    r.status = certos == 1 ? ResultadoLogin::Status::Entrou
        : certos > 1       ? ResultadoLogin::Status::Duplicado
                           : ResultadoLogin::Status::NaoEncontrado;
    if (certos != 1)
        r.usuario = QueryUtility::Usuarios::UsuarioLogin();
    return r;
}

bool ServicoUsuarios::conferirSenha(int idUsuario, const QString &senha, QueryUtility::Usuarios::UsuarioLogin *u)
{
    QueryUtility::Usuarios::UsuarioLogin lido;
    // A failed read still costs one check, as in lerLogin.
    if (!QueryUtility::Usuarios::LerUsuarioAtivo(idUsuario, &lido)) {
        conferirNinguem(senha);
        return false;
    }
    if (!conferir(lido, senha))
        return false;
    lido.senhaGuardada.clear();
    if (u)
        *u = lido;
    return true;
}

bool ServicoUsuarios::aprovarComSenha(int idUsuario, const QString &senha, int mascara,
                                      QueryUtility::Usuarios::UsuarioLogin *u)
{
    QueryUtility::Usuarios::UsuarioLogin lido;
    // The password must be right and the user's role must share a bit with mascara; only then is
    // the approval recorded in Permissoes.
    if (!conferirSenha(idUsuario, senha, &lido) || !(lido.tipo & mascara))
        return false;
    Permissoes::registrarAprovacao(lido.id, lido.nome, lido.tipo);
    if (u)
        *u = lido;
    return true;
}

// The pending entry is cleared before the attempt, so a second failure is only logged. The same
// rewrite is queued again at that user's next correct login.
void ServicoUsuarios::regravarSenhaPendente()
{
    const SenhaPendente p = senhaPendente();
    senhaPendente() = SenhaPendente();
    if (p.id != 0 && !regravar(p))
        qCWarning(lcAccess) << "senha do usuário" << p.id << "fica na forma antiga até o próximo acesso";
}
