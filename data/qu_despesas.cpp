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

double QueryUtility::LerSomaRetiradasUsuario(int idUsuario, int desde, int mascaraModo, bool *ok, qint64 ate)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select sum(valor) from retirada where id_user=:id and data>=:data "
                             "and modo & :modo")
              + Interno::ateCondicao(QStringLiteral("data"), ate));
    q.bindValue(QStringLiteral(":id"), idUsuario);
    q.bindValue(QStringLiteral(":data"), desde);
    q.bindValue(QStringLiteral(":modo"), mascaraModo);
    Interno::ateValor(q, ate);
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
    // The password digests stay in the users table: the column keeps its place, empty.
    q.prepare(QStringLiteral("select username, '' as password, id_usuario, nome, tipo, salario, id_salario "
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

double QueryUtility::LerSomaPagtoEntregador(int idCaixa, int desde, bool *ok, qint64 ate)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select sum(valor) from pagtoentregador where id_caixa=:id and horario>=:data")
              + Interno::ateCondicao(QStringLiteral("horario"), ate));
    q.bindValue(QStringLiteral(":id"), idCaixa);
    q.bindValue(QStringLiteral(":data"), desde);
    Interno::ateValor(q, ate);
    return somaOuZero(q, ok);
}

bool QueryUtility::LerEntregadoresTurno(qint64 inicio, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    q.prepare(QString::fromUtf8(
        "select pedido.id_entrega, usuario.nome as Usuário, format(sum(pedido.entrega),2) as Entregas, "
        "format(diaria,2) as Diária, usuario.username as UserName from pedido left join usuario on "
        "pedido.id_entrega=usuario.id_usuario left join diariaentregador on "
        "diariaentregador.id_usuario=usuario.id_usuario where pedido.id_entrega>0 and pedido.horario>:inicio "
        "group by usuario.nome order by usuario.nome asc"));
    q.bindValue(QStringLiteral(":inicio"), inicio);
    return Interno::preencherModelo(q, modelo, "LerValorEntrega");
}

bool QueryUtility::LerTransferenciasEntregadores(qint64 desde, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    q.prepare(QStringLiteral(
        "select usuario.nome, sum(transferencia.valor), sum(transferencia.total), usuario.id_usuario from "
        "transferencia inner join usuario on transferencia.id_entrega=usuario.id_usuario where "
        "transferencia.horario >= :horario group by usuario.nome order by total asc"));
    q.bindValue(QStringLiteral(":horario"), desde);
    return Interno::preencherModelo(q, modelo, "LerValorEntrega");
}

bool QueryUtility::LerPagamentosEntregadores(qint64 desde, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    q.prepare(QStringLiteral(
        "select usuario.id_usuario, pagtoentregador.id_caixa, usuario.nome, valor, user_caixa, id_entregador, "
        "id_pagtoentregador from pagtoentregador inner join usuario on "
        "pagtoentregador.id_entregador=usuario.id_usuario where pagtoentregador.horario >= :horario "
        "order by usuario.nome asc"));
    q.bindValue(QStringLiteral(":horario"), desde);
    return Interno::preencherModelo(q, modelo, "LerValorEntrega");
}

bool QueryUtility::LerEntregasEntregador(int idEntregador, qint64 inicio, qint64 fim, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    q.prepare(QStringLiteral(
        "select id_pedido, user_entrada, entrega from pedido where id_entrega=:id and horario >= :inicio and "
        "horario <= :fim and (status & :status) order by id_pedido desc"));
    q.bindValue(QStringLiteral(":id"), idEntregador);
    q.bindValue(QStringLiteral(":inicio"), inicio);
    q.bindValue(QStringLiteral(":fim"), fim);
    q.bindValue(QStringLiteral(":status"), 343);
    return Interno::preencherModelo(q, modelo, "LerEntregasEntregador");
}

bool QueryUtility::TravarUsuario(int idUsuario)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select id_usuario from usuario where id_usuario=:id for update"));
    q.bindValue(QStringLiteral(":id"), idUsuario);
    return Interno::executar(q, "TravarUsuario");
}

int QueryUtility::ContarPagtoEntregador(int idEntregador, qint64 desde)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select count(*) from pagtoentregador where id_entregador=:id and horario>=:desde"));
    q.bindValue(QStringLiteral(":id"), idEntregador);
    q.bindValue(QStringLiteral(":desde"), desde);
    if (!Interno::executar(q, "ContarPagtoEntregador"))
        return -1;
    return Interno::primeiroValor(q, 0).toInt();
}

int QueryUtility::InserirPagtoEntregador(int idEntregador, int idCaixa, const QString &userCaixa, qint64 horario,
                                         double valor)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("insert into pagtoentregador (id_entregador, id_caixa, horario, valor, user_caixa) "
                             "values (:identregador, :idcaixa, :horario, :valor, :usercaixa)"));
    q.bindValue(QStringLiteral(":identregador"), idEntregador);
    q.bindValue(QStringLiteral(":idcaixa"), idCaixa);
    q.bindValue(QStringLiteral(":horario"), horario);
    q.bindValue(QStringLiteral(":valor"), valor);
    q.bindValue(QStringLiteral(":usercaixa"), userCaixa);
    if (!Interno::executar(q, "InserirPagtoEntregador"))
        return 0;
    return q.lastInsertId().toInt();
}
