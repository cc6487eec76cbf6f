#include "access/servicousuarios.h"

#include "core/registro.h"
#include "core/relogio.h"
#include "core/texto.h"
#include "core/transacao.h"
#include "data/qu_usuarios.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>

bool ServicoUsuarios::gravar(const ContaUsuario &c, QString *erro)
{
    const bool novo = c.idUsuario == 0;
    QSqlQuery q;
    if (novo)
        q.prepare(QStringLiteral("insert into usuario (username, nome, email, password, fone, tipo, data)"
                                 "values (:username, :nome, :email, :password, :fone, :tipo, :data)"));
    else if (c.senha.isEmpty())
        q.prepare(QStringLiteral("update usuario set username=:username, nome=:nome, email=:email,"
                                 "fone=:fone, tipo=:tipo where id_usuario=:id_user"));
    else
        q.prepare(QStringLiteral("update usuario set username=:username, nome=:nome, email=:email, "
                                 "password=:password, fone=:fone, tipo=:tipo where id_usuario=:id_user"));
    if (novo || !c.senha.isEmpty())
        q.bindValue(QStringLiteral(":password"), QueryUtility::DigestSenha(c.senha));
    if (!novo)
        q.bindValue(QStringLiteral(":id_user"), c.idUsuario);
    q.bindValue(QStringLiteral(":username"), c.username);
    q.bindValue(QStringLiteral(":nome"), c.nome);
    q.bindValue(QStringLiteral(":email"), c.telegram);
    q.bindValue(QStringLiteral(":fone"), c.fone);
    q.bindValue(QStringLiteral(":tipo"), c.tipo);
    if (novo)
        q.bindValue(QStringLiteral(":data"), Relogio::agoraSegundos());
    if (q.exec())
        return true;
    *erro = q.lastError().text();
    return false;
}

bool ServicoUsuarios::apagar(int idUsuario, QString *erro)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("delete from usuario where id_usuario=:id"));
    q.bindValue(QStringLiteral(":id"), idUsuario);
    if (q.exec())
        return true;
    *erro = q.lastError().text();
    return false;
}

bool ServicoUsuarios::mudarAtivo(QList<int> ids, int ativo, int idLogado, bool *recusou)
{
    *recusou = false;
    Transacao transacao;
    if (!transacao)
        return false;
    if (ativo == 0) {
        if (ids.removeAll(idLogado) > 0)
            *recusou = true;
        QSqlQuery q;
        QSet<int> admins;
        if (q.exec(QStringLiteral("select id_usuario from usuario where ativo=1 and (tipo & 1) for update"))) {
            while (q.next())
                admins.insert(q.value(0).toInt());
        }
        QList<int> adminsNoLote;
        for (int id : qAsConst(ids))
            if (admins.contains(id))
                adminsNoLote << id;
        if (!adminsNoLote.isEmpty() && adminsNoLote.size() >= admins.size()) {
            for (int id : qAsConst(adminsNoLote))
                ids.removeAll(id);
            *recusou = true;
        }
    }
    if (ids.isEmpty())
        return true;
    QVariantList listaIds, listaAtivo;
    for (int id : qAsConst(ids)) {
        listaIds << id;
        listaAtivo << ativo;
    }
    QSqlQuery q;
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
    QSqlQuery q;
    if (idDiaria == 0) {
        q.prepare(QStringLiteral("insert into diariaentregador (diaria, id_usuario) values (:diaria, :id_usuario)"));
        q.bindValue(QStringLiteral(":id_usuario"), idEntregador);
    } else {
        q.prepare(QStringLiteral("update diariaentregador set diaria=:diaria where id_diariaentregador=:id"));
        q.bindValue(QStringLiteral(":id"), idDiaria);
    }
    q.bindValue(QStringLiteral(":diaria"), diaria.paraVariant());
    return q.exec();
}
