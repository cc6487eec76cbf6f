/*
 * Reads and writes the usuario table and its usuario_nome name keys. Every function uses the
 * default connection except LerUsuariosAtivos, which takes one. The constexpr ColunaSelect tables
 * are each checked at compile time against their Coluna* enum, and they build the select lists so
 * that a view's column index and the query's column position stay in step; lists without such a
 * table keep that order by hand. List reads hand their executed query to the caller's model,
 * single reads fill out-parameters, and the two login reads share lerLogin, which reads by column
 * position.
 */
#include "data/qu_usuarios.h"

#include "core/utilitarios.h"
#include "data/qu_interno.h"

#include <QSqlQueryModel>

namespace {

// Hands an executed query to the caller's model; false leaves the model as it was.
bool preencherLista(QSqlQuery &q, QSqlQueryModel *model)
{
    // The model is set only after a successful run, so on failure it keeps its earlier query. A
    // null model just runs the statement.
    if (!q.exec())
        return false;
    if (model)
        model->setQuery(q);
    return true;
}

using QueryUtility::Interno::ColunaSelect;
// The static_assert below requires one expression per enum name, in enum order, so a new column
// has to be added to both, at the same place.
constexpr ColunaSelect COLUNAS_EMAIL_USUARIO[] = {
    {ColunaEmailUsuario::Username, "username"},
    {ColunaEmailUsuario::Email, "email"},
};
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_EMAIL_USUARIO, ColunaEmailUsuario::Quantas),
              "COLUNAS_EMAIL_USUARIO: one expression per name of ColunaEmailUsuario, in its order");

constexpr ColunaSelect COLUNAS_ADMINISTRADOR[] = {
    {ColunaAdministrador::Nome, "nome"},
    {ColunaAdministrador::Username, "username"},
    {ColunaAdministrador::Email, "email"},
};
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_ADMINISTRADOR, ColunaAdministrador::Quantas),
              "COLUNAS_ADMINISTRADOR: one expression per name of ColunaAdministrador, in its order");

constexpr ColunaSelect COLUNAS_USUARIO_TIPO[] = {
    {ColunaUsuarioTipo::Id, "id_usuario"}, {ColunaUsuarioTipo::Username, "username"}, {ColunaUsuarioTipo::Nome, "nome"},
    {ColunaUsuarioTipo::Fone, "fone"},     {ColunaUsuarioTipo::Email, "email"},
};
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_USUARIO_TIPO, ColunaUsuarioTipo::Quantas),
              "COLUNAS_USUARIO_TIPO: one expression per name of ColunaUsuarioTipo, in its order");

constexpr ColunaSelect COLUNAS_NOME_USUARIO[] = {
    {ColunaNomeUsuario::Nome, "nome"},
    {ColunaNomeUsuario::Id, "id_usuario"},
};
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_NOME_USUARIO, ColunaNomeUsuario::Quantas),
              "COLUNAS_NOME_USUARIO: one expression per name of ColunaNomeUsuario, in its order");

} // namespace

bool QueryUtility::Usuarios::LerUsuarios(int tipo, QSqlQueryModel *model, int ativo)
{
    QSqlQuery q;
    // tipo & :tipo is a bit test: a user is listed when its role shares any bit with the mask, so
    // a mask with several bits lists several roles. The password column is a constant empty text,
    // so the stored value never reaches the model.
    q.prepare(QStringLiteral("select username, nome, id_usuario, tipo, '' as password, email from usuario "
                             "where ativo=:ativo and tipo & :tipo order by nome asc "));
    q.bindValue(QStringLiteral(":ativo"), ativo);
    q.bindValue(QStringLiteral(":tipo"), tipo);
    return preencherLista(q, model);
}

bool QueryUtility::Usuarios::LerUsuariosVenda(QSqlQueryModel *model)
{
    QSqlQuery q;
    // No ColunaSelect table guards this list, so its column order has to match ColunaUsuarioVenda
    // by hand.
    q.prepare(QStringLiteral("select id_usuario, username, nome, tipo, email from usuario where ativo=1 "
                             "order by username asc"));
    return preencherLista(q, model);
}

bool QueryUtility::Usuarios::LerUsuariosByTipo(int tipo, int ativo, QSqlQueryModel *model)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select ") + QueryUtility::Interno::colunasSelect(COLUNAS_USUARIO_TIPO)
              + QStringLiteral(" from usuario where tipo & :tipo and ativo=:ativo "));
    q.bindValue(QStringLiteral(":tipo"), tipo);
    q.bindValue(QStringLiteral(":ativo"), ativo);
    return preencherLista(q, model);
}

void QueryUtility::Usuarios::LerEmailsUsuarios(QSqlQueryModel *model)
{
    // Someone who left the shop must not keep receiving its reports.
    QSqlQuery q;
    // email!='' keeps only users with a chat id, and tipo & 3 keeps those whose role has either of
    // the two lowest bits set.
    q.prepare(QStringLiteral("select ") + Interno::colunasSelect(COLUNAS_EMAIL_USUARIO)
              + QStringLiteral(" from usuario where email!=:email and tipo & :tipo and ativo=1 "));
    q.bindValue(QStringLiteral(":email"), QString(""));
    q.bindValue(QStringLiteral(":tipo"), 3);
    preencherLista(q, model);
}

bool QueryUtility::Usuarios::LerAdministradores(QSqlQueryModel *model)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select ") + Interno::colunasSelect(COLUNAS_ADMINISTRADOR)
              + QStringLiteral(" from usuario where tipo=1"));
    return preencherLista(q, model);
}

namespace {

using QueryUtility::Interno::ColunaSelect;

constexpr ColunaSelect COLUNAS_LISTA_USUARIOS[] = {
    {ColunaListaUsuario::Id, "id_usuario"}, {ColunaListaUsuario::Username, "username"},
    {ColunaListaUsuario::Nome, "nome"},     {ColunaListaUsuario::Fone, "fone"},
    {ColunaListaUsuario::Email, "email"},   {ColunaListaUsuario::Data, "data"},
    {ColunaListaUsuario::Tipo, "tipo"},     {ColunaListaUsuario::Password, "'' as password"},
    {ColunaListaUsuario::Ativo, "ativo"},   {ColunaListaUsuario::Edicao, "edicao"}};
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_LISTA_USUARIOS, ColunaListaUsuario::Quantas),
              "COLUNAS_LISTA_USUARIOS: one expression per name of ColunaListaUsuario, in its order");

constexpr ColunaSelect COLUNAS_DIARIAS_ENTREGADORES[] = {{ColunaDiariaEntregador::Id, "id_diariaentregador"},
                                                         {ColunaDiariaEntregador::IdUsuario, "usuario.id_usuario"},
                                                         {ColunaDiariaEntregador::Username, "username"},
                                                         {ColunaDiariaEntregador::Nome, "nome"},
                                                         {ColunaDiariaEntregador::Diaria, "diaria"}};
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_DIARIAS_ENTREGADORES, ColunaDiariaEntregador::Quantas),
              "COLUNAS_DIARIAS_ENTREGADORES: one expression per name of ColunaDiariaEntregador, in its order");

} // namespace

bool QueryUtility::Usuarios::LerListaUsuarios(const QString &filtro, int ativo, QSqlQueryModel *model)
{
    QSqlQuery q;
    // LIKE reads the pattern from padraoContem with '!' as its escape character, so a literal % or
    // _ in it has to be escaped with '!'.
    q.prepare(QStringLiteral("select ") + QueryUtility::Interno::colunasSelect(COLUNAS_LISTA_USUARIOS)
              + QStringLiteral(" from usuario where (nome like :filtro escape '!') and ativo=:ativo order by tipo"));
    q.bindValue(QStringLiteral(":filtro"), padraoContem(filtro));
    q.bindValue(QStringLiteral(":ativo"), ativo);
    const bool ok = q.exec();
    // Unlike preencherLista, this gives the model the query even when it failed, so model must not
    // be null here. Any error is then logged.
    model->setQuery(q);
    if (q.lastError().isValid())
        qCWarning(lcAccess) << textoErro(q.lastError());
    return ok;
}

bool QueryUtility::Usuarios::LerDiariasEntregadores(QSqlQueryModel *model)
{
    QSqlQuery q;
    q.prepare(
        QStringLiteral(
            "select %1 from usuario left join diariaentregador on usuario.id_usuario=diariaentregador.id_usuario where tipo=:tipo")
            .arg(QueryUtility::Interno::colunasSelect(COLUNAS_DIARIAS_ENTREGADORES)));
    q.bindValue(QStringLiteral(":tipo"), 16);
    if (!q.exec())
        return false;
    model->setQuery(q);
    return true;
}

int QueryUtility::Usuarios::LerTipoUsuario(int idUsuario)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select tipo from usuario where id_usuario=:id"));
    q.bindValue(QStringLiteral(":id"), idUsuario);
    return q.exec() && q.next() ? q.value(0).toInt() : 0;
}

bool QueryUtility::Usuarios::LerTipoENomeUsuario(int idUsuario, int *tipo, QString *username, QString *erro)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select tipo, username from usuario where id_usuario=:id"));
    q.bindValue(QStringLiteral(":id"), idUsuario);
    // All three pointers are dereferenced without a check, so none may be null. erro is written
    // both when the statement fails and when no user is found.
    if (!q.exec() || !q.next()) {
        *erro = q.lastError().text();
        return false;
    }
    *tipo = q.value(0).toInt();
    *username = q.value(1).toString();
    return true;
}

int QueryUtility::Usuarios::ContarUsuariosComNome(const QString &username, QString *erro, int foraDe)
{
    QSqlQuery q;
    // id_usuario<>:fora leaves out the user being edited, so giving a user its own current name
    // counts 0.
    q.prepare(QStringLiteral("select count(*) from usuario where username=:username and id_usuario<>:fora"));
    q.bindValue(QStringLiteral(":username"), username);
    q.bindValue(QStringLiteral(":fora"), foraDe);
    if (!q.exec() || !q.next()) {
        *erro = q.lastError().text();
        return -1;
    }
    return q.value(0).toInt();
}

int QueryUtility::Usuarios::ReservarNomeUsuario(const QString &username, int idUsuario)
{
    // The user's own key is deleted first, so reserving the name the user already holds works:
    // user 5 holding ana deletes (ana, 5), inserts it again and returns 1.
    if (!LiberarNomeUsuario(idUsuario))
        return -1;
    QSqlQuery q;
    q.prepare(QStringLiteral("insert into usuario_nome (username, id_usuario) values (:username, :id)"));
    q.bindValue(QStringLiteral(":username"), username);
    q.bindValue(QStringLiteral(":id"), idUsuario);
    if (q.exec())
        return 1;
    // ER_DUP_ENTRY: the name is another user's.
    if (q.lastError().nativeErrorCode() == QLatin1String("1062"))
        return 0;
    qCWarning(lcAccess) << "ReservarNomeUsuario error:" << textoErro(q.lastError());
    return -1;
}

bool QueryUtility::Usuarios::LiberarNomeUsuario(int idUsuario)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("delete from usuario_nome where id_usuario=:id"));
    q.bindValue(QStringLiteral(":id"), idUsuario);
    if (q.exec())
        return true;
    qCWarning(lcAccess) << "LiberarNomeUsuario error:" << textoErro(q.lastError());
    return false;
}

bool QueryUtility::Usuarios::ExisteUsuario(bool *existe, QString *erro)
{
    QSqlQuery q;
    if (!q.exec(QStringLiteral("select username from usuario limit 1"))) {
        qCWarning(lcCore) << "Login error:" << textoErro(q.lastError());
        *erro = q.lastError().text();
        return false;
    }
    *existe = q.next();
    return true;
}

bool QueryUtility::Usuarios::LerUsuariosJaCadastrados(bool *ja, QString *erro)
{
    QSqlQuery q;
    // max reduces any number of loja rows to one value, and coalesce turns the NULL max of an
    // empty loja table into 0, so *ja reads false instead of the call failing.
    if (!q.exec(QStringLiteral("select coalesce(max(usuarios_cadastrados), 0) from loja")) || !q.next()) {
        qCWarning(lcCore) << "Login error:" << textoErro(q.lastError());
        *erro = q.lastError().text();
        return false;
    }
    *ja = q.value(0).toInt() != 0;
    return true;
}

namespace {
void lerLogin(const QSqlQuery &q, QueryUtility::Usuarios::UsuarioLogin *u)
{
    // Reads by position, so the select lists of LerUsuariosLogin and LerUsuarioAtivo must keep
    // username, tipo, id_usuario, nome, email and password in this order.
    u->username = q.value(0).toString();
    u->tipo = q.value(1).toInt();
    u->id = q.value(2).toInt();
    u->nome = q.value(3).toString();
    u->email = q.value(4).toString();
    u->senhaGuardada = q.value(5).toString();
}
} // namespace

bool QueryUtility::Usuarios::LerUsuariosLogin(const QString &usuario, QList<UsuarioLogin> *u, QString *erro)
{
    QSqlQuery q;
    q.prepare(QStringLiteral(
        "select username, tipo, id_usuario, nome, email, password from usuario where username=? and ativo=1"));
    q.addBindValue(usuario);
    if (!q.exec()) {
        *erro = q.lastError().text();
        return false;
    }
    // Rows are appended to whatever *u already holds. When no active user matches, *u is left
    // unchanged and the call still returns true.
    while (q.next()) {
        UsuarioLogin l;
        lerLogin(q, &l);
        u->append(l);
    }
    return true;
}

bool QueryUtility::Usuarios::LerUsuarioAtivo(int idUsuario, UsuarioLogin *u)
{
    QSqlQuery q;
    q.prepare(QStringLiteral(
        "select username, tipo, id_usuario, nome, email, password from usuario where id_usuario=? and ativo=1"));
    q.addBindValue(idUsuario);
    if (!q.exec() || !q.next())
        return false;
    lerLogin(q, u);
    return true;
}

bool QueryUtility::Usuarios::TrocarSenhaGuardada(int idUsuario, const QString &antiga, const QString &nova)
{
    QSqlQuery q;
    // Putting the old password in the where makes this a compare-and-set. If the stored value
    // changed meanwhile, no row matches, yet the call returns true because exec succeeded.
    q.prepare(QStringLiteral("update usuario set password=? where id_usuario=? and password=?"));
    q.addBindValue(nova);
    q.addBindValue(idUsuario);
    q.addBindValue(antiga);
    return q.exec();
}

bool QueryUtility::Usuarios::LerUsuariosAtivos(QSqlQueryModel *model, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "select id_usuario, username, nome, '' as password, tipo, ativo, fone, email, data from usuario where ativo=1"));
    return QueryUtility::Interno::preencherModelo(q, model, "LerUsuariosAtivos");
}

bool QueryUtility::Usuarios::LerNomesUsuariosTipo(int tipo, QSqlQueryModel *model)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("SELECT ") + QueryUtility::Interno::colunasSelect(COLUNAS_NOME_USUARIO)
              + QStringLiteral(" from usuario where ativo=1 and tipo=:tipo"));
    // tipo=:tipo is an exact match here, unlike the masks used by LerUsuarios and
    // LerUsuariosByTipo.
    q.bindValue(QStringLiteral(":tipo"), tipo);
    return QueryUtility::Interno::preencherModelo(q, model, "LerNomesUsuariosTipo");
}
