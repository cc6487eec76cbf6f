#include "data/qu_despesas.h"

#include "core/relogio.h"
#include "data/qu_interno.h"

#include <QSqlQueryModel>

namespace {

double somaOuZero(QSqlQuery &q, bool *ok)
{
    const bool rodou = q.exec();
    if (ok)
        *ok = rodou;
    return rodou ? QueryUtility::Interno::primeiroValor(q, 0.0).toDouble() : 0.0;
}

} // namespace

bool QueryUtility::inserirRetirada(int idUsuario, const QString &descricao, double valor, int modo)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("insert into retirada (id_user, valor, retirada.data, modo, descricao) "
                             "values (:id_user, :valor, :data, :modo, :descricao)"));
    q.bindValue(QStringLiteral(":id_user"), idUsuario);
    q.bindValue(QStringLiteral(":valor"), valor);
    q.bindValue(QStringLiteral(":data"), Relogio::agoraSegundos());
    q.bindValue(QStringLiteral(":modo"), modo);
    q.bindValue(QStringLiteral(":descricao"), descricao);
    return Interno::executar(q, "inserirRetirada");
}

bool QueryUtility::LerRetirada(int idUsuario, int desde, QSqlQueryModel *modelo, int mascaraModo)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select id_retirada, retirada.data, nome, descricao, valor from retirada "
                             "inner join usuario on retirada.id_user=usuario.id_usuario "
                             "where retirada.data >= :data and id_user=:id_user and retirada.modo & :modo "
                             "order by data asc"));
    q.bindValue(QStringLiteral(":data"), desde);
    q.bindValue(QStringLiteral(":id_user"), idUsuario);
    q.bindValue(QStringLiteral(":modo"), mascaraModo);
    if (!Interno::executar(q, "LerRetirada"))
        return false;
    modelo->setQuery(q);
    return true;
}

bool QueryUtility::ApagarRetirada(int idRetirada)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("delete from retirada where id_retirada=:id"));
    q.bindValue(QStringLiteral(":id"), idRetirada);
    return q.exec();
}

double QueryUtility::LerSomaRetiradasUsuario(int idUsuario, int desde, int mascaraModo, bool *ok)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select sum(valor) from retirada where id_user=:id and data>=:data "
                             "and modo & :modo"));
    q.bindValue(QStringLiteral(":id"), idUsuario);
    q.bindValue(QStringLiteral(":data"), desde);
    q.bindValue(QStringLiteral(":modo"), mascaraModo);
    return somaOuZero(q, ok);
}

bool QueryUtility::LerValeUsuario(int idVale, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select * from vale where id_vale=:idvale"));
    q.bindValue(QStringLiteral(":idvale"), idVale);
    if (!Interno::executar(q, "LerValeUsuario"))
        return false;
    modelo->setQuery(q);
    return true;
}

bool QueryUtility::LerAdiantamentoUsuarios(int idUsuario, QSqlQueryModel *modelo, int inicioMes)
{
    // addMonths clamps to the month's last day, so 31 January ends on the last of February.
    const QDateTime inicio = QDateTime::fromSecsSinceEpoch(inicioMes);
    const qint64 fim = inicio.addMonths(1).toSecsSinceEpoch();

    QSqlQuery q;
    q.prepare(QStringLiteral("select id_vale, id_usuario, id_caixa, data, valor, salario, id_salario "
                             "from vale left join salario on vale.id_usuario=salario.id_user "
                             "where data >= :data and data < :final and id_usuario=:id_user "
                             "order by data asc"));
    q.bindValue(QStringLiteral(":data"), inicioMes);
    q.bindValue(QStringLiteral(":final"), fim);
    q.bindValue(QStringLiteral(":id_user"), idUsuario);
    if (!Interno::executar(q, "erro LerAdiantamentoUsuarios"))
        return false;
    modelo->setQuery(q);
    return true;
}

bool QueryUtility::LerUsuariosSalario(QSqlQueryModel *modelo, int ativo)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select username, password, id_usuario, nome, tipo, salario, id_salario "
                             "from usuario left join salario on usuario.id_usuario=salario.id_user "
                             "where ativo=:ativo order by tipo asc, username asc"));
    q.bindValue(QStringLiteral(":ativo"), ativo);
    if (!Interno::executar(q, "LerUsuariosSalario"))
        return false;
    modelo->setQuery(q);
    return true;
}

bool QueryUtility::LerPagtoEntregador(int idPagto, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select id_entregador, username, nome, id_caixa, user_caixa, horario, valor "
                             "from pagtoentregador inner join usuario "
                             "on usuario.id_usuario=pagtoentregador.id_entregador "
                             "where id_pagtoentregador=:id"));
    q.bindValue(QStringLiteral(":id"), idPagto);
    if (!Interno::executar(q, "LerPagtoEntregador"))
        return false;
    modelo->setQuery(q);
    return true;
}

double QueryUtility::LerSomaPagtoEntregador(int idCaixa, int desde, bool *ok)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select sum(valor) from pagtoentregador where id_caixa=:id and horario>=:data"));
    q.bindValue(QStringLiteral(":id"), idCaixa);
    q.bindValue(QStringLiteral(":data"), desde);
    return somaOuZero(q, ok);
}
