#include "data/qu_usuarios.h"

#include "data/qu_interno.h"

#include <QCryptographicHash>
#include <QSqlQueryModel>

namespace {

// Hands an executed query to the caller's model; false leaves the model as it was.
bool preencher(QSqlQuery &q, QSqlQueryModel *model)
{
    if (!q.exec())
        return false;
    if (model)
        model->setQuery(q);
    return true;
}

} // namespace

QString QueryUtility::DigestSenha(const QString &senha)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(senha.toUtf8(), QCryptographicHash::Md5).toHex());
}

bool QueryUtility::LerUsuarios(int tipo, QSqlQueryModel *model, int ativo)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select username, nome, id_usuario, tipo, password, email from usuario "
                             "where ativo=:ativo and tipo & :tipo order by nome asc "));
    q.bindValue(QStringLiteral(":ativo"), ativo);
    q.bindValue(QStringLiteral(":tipo"), tipo);
    return preencher(q, model);
}

bool QueryUtility::LerUsuariosVenda(QSqlQueryModel *model)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select id_usuario, username, nome, tipo, email from usuario where ativo=1 "
                             "order by username asc"));
    return preencher(q, model);
}

bool QueryUtility::ConferirSenha(int idUsuario, const QString &senha)
{
    const QString digest = DigestSenha(senha);
    QSqlQuery q;
    q.prepare(QStringLiteral("select password from usuario where id_usuario=:index"));
    q.bindValue(QStringLiteral(":index"), idUsuario);
    if (!q.exec())
        return false;
    while (q.next()) {
        if (q.value(0).toString() == digest)
            return true;
    }
    return false;
}

bool QueryUtility::LerUsuariosByTipo(int tipo, int ativo, QSqlQueryModel *model)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select id_usuario, username, nome, fone, email from usuario  "
                             "where tipo & :tipo and ativo=:ativo "));
    q.bindValue(QStringLiteral(":tipo"), tipo);
    q.bindValue(QStringLiteral(":ativo"), ativo);
    return preencher(q, model);
}

void QueryUtility::LerEmailsUsuarios(QSqlQueryModel *model)
{
    // Someone who left the shop must not keep receiving its reports.
    QSqlQuery q;
    q.prepare(QStringLiteral("select username, email from usuario "
                             "where email!=:email and tipo & :tipo and ativo=1 "));
    q.bindValue(QStringLiteral(":email"), QString(""));
    q.bindValue(QStringLiteral(":tipo"), 3);
    preencher(q, model);
}

bool QueryUtility::LerAdministradores(QSqlQueryModel *model)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select nome, username, email from usuario where tipo=1"));
    return preencher(q, model);
}
