/*
 * Reads and writes the retirada, vale, salario, pagtoentregador and transferencia rows, mostly one
 * prepared statement per function. Readers either hand an executed query to a QSqlQueryModel or
 * copy rows into plain structs, and single sums go through somaDespesas. The rider functions share
 * two SQL fragments: a derived table of each rider's last payment, and the expression that starts
 * a rider's period right after it. TravarSalarioEVales and TravarUsuario take row locks that last
 * until the caller's transaction on db ends, so they belong inside one.
 */
#include "data/qu_despesas.h"
#include "core/codigos.h"

#include "core/relogio.h"
#include "data/qu_interno.h"

#include <QSqlQueryModel>

namespace {

// The statuses of the orders counted as a rider's deliveries.
constexpr int kStatusEntregues = StatusPedido::Entrada | StatusPedido::Cozinha | StatusPedido::Pronto
    | StatusPedido::Finalizado | StatusPedido::Consignado | StatusPedido::Carne;

// ok reports only whether the statement ran; on failure the result is a default Dinheiro. The
// value is the first column of the first row, so this also serves LerDiariaEntregador's plain
// select.
Dinheiro somaDespesas(QSqlQuery &q, bool *ok)
{
    const bool rodou = q.exec();
    if (ok)
        *ok = rodou;
    return rodou ? Dinheiro::deVariant(QueryUtility::Interno::primeiroValor(q)) : Dinheiro();
}

using QueryUtility::Interno::ColunaSelect;

// Pairs each name of ColunaRetirada with its select expression, so the model's column numbers
// follow the enum.
constexpr ColunaSelect COLUNAS_RETIRADA[] = {
    {ColunaRetirada::Id, "id_retirada"},      {ColunaRetirada::Hora, "retirada.data"}, {ColunaRetirada::Nome, "nome"},
    {ColunaRetirada::Descricao, "descricao"}, {ColunaRetirada::Valor, "valor"},
};
// Checked at compile time: a name added to the enum without a matching entry in the same place
// stops the build.
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_RETIRADA, ColunaRetirada::Quantas),
              "COLUNAS_RETIRADA: one expression per name of ColunaRetirada, in its order");

// The password digests stay in the users table: the column keeps its place, empty.
constexpr ColunaSelect COLUNAS_USUARIO_SALARIO[] = {
    {ColunaUsuarioSalario::Username, "username"},
    {ColunaUsuarioSalario::Senha, "'' as password"},
    {ColunaUsuarioSalario::IdUsuario, "id_usuario"},
    {ColunaUsuarioSalario::Nome, "nome"},
    {ColunaUsuarioSalario::Tipo, "tipo"},
    {ColunaUsuarioSalario::Salario, "salario"},
    {ColunaUsuarioSalario::IdSalario, "id_salario"},
};
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_USUARIO_SALARIO, ColunaUsuarioSalario::Quantas),
              "COLUNAS_USUARIO_SALARIO: one expression per name of ColunaUsuarioSalario, in its order");

// The ids are qualified with their tables, since pagtoentregador and usuario are joined.
constexpr ColunaSelect COLUNAS_PAGAMENTO_ENTREGADOR[] = {
    {ColunaPagamentoEntregador::IdUsuario, "usuario.id_usuario"},
    {ColunaPagamentoEntregador::IdCaixa, "pagtoentregador.id_caixa"},
    {ColunaPagamentoEntregador::Nome, "usuario.nome"},
    {ColunaPagamentoEntregador::Valor, "valor"},
    {ColunaPagamentoEntregador::UserCaixa, "user_caixa"},
    {ColunaPagamentoEntregador::IdEntregador, "id_entregador"},
    {ColunaPagamentoEntregador::Id, "id_pagtoentregador"},
};
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_PAGAMENTO_ENTREGADOR, ColunaPagamentoEntregador::Quantas),
              "COLUNAS_PAGAMENTO_ENTREGADOR: one expression per name of ColunaPagamentoEntregador, in its order");

} // namespace

// The moment comes from Relogio::agoraSegundos here, not from the caller. id, when given, receives
// the new row's id only on success and is left untouched on failure.
bool QueryUtility::Despesas::inserirRetirada(int idUsuario, const QString &descricao, Dinheiro valor, int modo,
                                             const QSqlDatabase &db, int *id)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("insert into retirada (id_user, valor, retirada.data, modo, descricao) "
                             "values (:id_user, :valor, :data, :modo, :descricao)"));
    q.bindValue(QStringLiteral(":id_user"), idUsuario);
    q.bindValue(QStringLiteral(":valor"), valor.paraVariant());
    q.bindValue(QStringLiteral(":data"), Relogio::agoraSegundos());
    q.bindValue(QStringLiteral(":modo"), modo);
    q.bindValue(QStringLiteral(":descricao"), descricao);
    if (!Interno::executar(q, "inserirRetirada"))
        return false;
    if (id)
        *id = q.lastInsertId().toInt();
    return true;
}

// modo is matched as a bit mask: a mascaraModo of 3 takes rows whose modo shares a bit with it,
// such as 1, 2 or 3, and 0 takes none. Runs on the default connection, and modelo is dereferenced,
// so it must not be null.
bool QueryUtility::Despesas::LerRetirada(int idUsuario, int desde, QSqlQueryModel *modelo, int mascaraModo)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select ") + Interno::colunasSelect(COLUNAS_RETIRADA)
              + QStringLiteral(" from retirada "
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

// Returns the statement's result, so deleting an id with no row still returns true.
bool QueryUtility::Despesas::ApagarRetirada(int idRetirada, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("delete from retirada where id_retirada=:id"));
    q.bindValue(QStringLiteral(":id"), idRetirada);
    return q.exec();
}

bool QueryUtility::Despesas::ApagarVale(int idVale, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("delete from vale where id_vale=:id"));
    q.bindValue(QStringLiteral(":id"), idVale);
    return q.exec();
}

// ateCondicao adds the upper bound to the text and ateValor binds it, and both receive the same
// ate so placeholder and value go together. With no matching rows the sum is SQL NULL, passed to
// Dinheiro::deVariant as is.
Dinheiro QueryUtility::Despesas::LerSomaRetiradasUsuario(int idUsuario, int desde, int mascaraModo, bool *ok,
                                                         qint64 ate, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select sum(valor) from retirada where id_user=:id and data>=:data "
                             "and modo & :modo")
              + Interno::ateCondicao(QStringLiteral("data"), ate));
    q.bindValue(QStringLiteral(":id"), idUsuario);
    q.bindValue(QStringLiteral(":data"), desde);
    q.bindValue(QStringLiteral(":modo"), mascaraModo);
    Interno::ateValor(q, ate);
    return somaDespesas(q, ok);
}

// select * hands the vale table's columns to the model in the table's own order.
bool QueryUtility::Despesas::LerValeUsuario(int idVale, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select * from vale where id_vale=:idvale"));
    q.bindValue(QStringLiteral(":idvale"), idVale);
    if (!Interno::executar(q, "LerValeUsuario"))
        return false;
    modelo->setQuery(q);
    return true;
}

// The month is the half-open range from inicioMes up to, but not including, the same moment a
// month later in local time: 1 March 00:00 runs until 1 April 00:00. The left join keeps advances
// of a member with no salary row, with salario and id_salario null.
bool QueryUtility::Despesas::LerAdiantamentoUsuarios(int idUsuario, QSqlQueryModel *modelo, int inicioMes)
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

// vales is emptied first, so a failure leaves it empty. Each row fills a Vale in the select's
// column order, over the same month range as LerAdiantamentoUsuarios.
bool QueryUtility::Despesas::LerVales(int idUsuario, qint64 inicioMes, QList<Vale> *vales, const QSqlDatabase &db)
{
    vales->clear();
    // addMonths clamps to the month's last day, as LerAdiantamentoUsuarios does.
    const qint64 fim = QDateTime::fromSecsSinceEpoch(inicioMes).addMonths(1).toSecsSinceEpoch();
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select id_vale, id_usuario, id_caixa, data, valor from vale where data >= :data and "
                             "data < :final and id_usuario=:id_user order by data asc"));
    q.bindValue(QStringLiteral(":data"), inicioMes);
    q.bindValue(QStringLiteral(":final"), fim);
    q.bindValue(QStringLiteral(":id_user"), idUsuario);
    if (!Interno::executar(q, "LerVales"))
        return false;
    while (q.next())
        vales->append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toLongLong(),
                       Dinheiro::deVariant(q.value(4))});
    return true;
}

// Locks with for update on the member's salary row and with lock in share mode on the advances in
// [inicio, fim). Call it after beginning a transaction on db and insert the new advance before
// committing. A member with no salary row gets a default Dinheiro and still returns true, and
// coalesce makes the sum 0 when there are no advances.
bool QueryUtility::Despesas::TravarSalarioEVales(int idUsuario, qint64 inicio, qint64 fim, Dinheiro *salario,
                                                 Dinheiro *vales, const QSqlDatabase &db)
{
    // The salary row is held until the commit: advances of the member from two stations
    // are weighed one after the other, each against the other's.
    QSqlQuery linha(db);
    linha.prepare(QStringLiteral("select salario from salario where id_user=:id for update"));
    linha.bindValue(QStringLiteral(":id"), idUsuario);
    QSqlQuery soma(db);
    soma.prepare(QStringLiteral("select coalesce(sum(valor), 0) from vale where id_usuario=:id and data>=:inicio and "
                                "data<:fim lock in share mode"));
    soma.bindValue(QStringLiteral(":id"), idUsuario);
    soma.bindValue(QStringLiteral(":inicio"), inicio);
    soma.bindValue(QStringLiteral(":fim"), fim);
    // The sum row must exist to be read, while the salary select may return no row.
    if (!Interno::executar(linha, "TravarSalario") || !Interno::executar(soma, "TravarSalario") || !soma.next())
        return false;
    *salario = linha.next() ? Dinheiro::deVariant(linha.value(0)) : Dinheiro();
    *vales = Dinheiro::deVariant(soma.value(0));
    return true;
}

// Unlike inserirRetirada, the moment comes from the caller. Returns the new id, or 0 when the
// insert fails.
int QueryUtility::Despesas::InserirVale(int idUsuario, int idCaixa, Dinheiro valor, int modo, qint64 hora,
                                        const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("insert into vale (id_usuario, id_caixa, valor, data, modo) values (:id_usuario, "
                             ":id_caixa, :valor, :data, :modo)"));
    q.bindValue(QStringLiteral(":id_usuario"), idUsuario);
    q.bindValue(QStringLiteral(":id_caixa"), idCaixa);
    q.bindValue(QStringLiteral(":valor"), valor.paraVariant());
    q.bindValue(QStringLiteral(":modo"), modo);
    q.bindValue(QStringLiteral(":data"), hora);
    return Interno::executar(q, "InserirVale") ? q.lastInsertId().toInt() : 0;
}

// Outputs are reset first, so a failure or a missing row leaves a default salary and idSalario 0.
// With several rows the lowest id_salario wins.
bool QueryUtility::Despesas::LerSalario(int idUsuario, Dinheiro *salario, int *idSalario, const QSqlDatabase &db)
{
    *salario = Dinheiro();
    *idSalario = 0;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select salario, id_salario from salario where id_user=:id order by id_salario limit 1"));
    q.bindValue(QStringLiteral(":id"), idUsuario);
    if (!Interno::executar(q, "LerSalario"))
        return false;
    if (q.next()) {
        *salario = Dinheiro::deVariant(q.value(0));
        *idSalario = q.value(1).toInt();
    }
    return true;
}

// idSalario only chooses the statement. A nonzero value, as returned by LerSalario, updates by
// id_user, touching every salary row of that member; 0 inserts a new row. Both statements use the
// same placeholder names, so one set of bindings serves either.
bool QueryUtility::Despesas::GravarSalario(int idSalario, int idUsuario, Dinheiro salario, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (idSalario != 0)
        q.prepare(QStringLiteral("update salario set salario=:salario where id_user=:id_user"));
    else
        q.prepare(QStringLiteral("insert into salario (id_user, salario) values (:id_user, :salario)"));
    q.bindValue(QStringLiteral(":salario"), salario.paraVariant());
    q.bindValue(QStringLiteral(":id_user"), idUsuario);
    return Interno::executar(q, "GravarSalario");
}

// The inner join leaves out users without a salary row, and ativo is compared as given.
Dinheiro QueryUtility::Despesas::LerSomaSalarios(int ativo, bool *ok, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(
        QStringLiteral("select sum(salario) from usuario inner join salario on usuario.id_usuario=salario.id_user "
                       "where ativo=:ativo"));
    q.bindValue(QStringLiteral(":ativo"), ativo);
    return somaDespesas(q, ok);
}

// The left join keeps users without a salary row, with salario and id_salario null; rows sort by
// tipo, then username.
bool QueryUtility::Despesas::LerUsuariosSalario(QSqlQueryModel *modelo, int ativo)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select ") + Interno::colunasSelect(COLUNAS_USUARIO_SALARIO)
              + QStringLiteral(" from usuario left join salario on usuario.id_usuario=salario.id_user "
                               "where ativo=:ativo order by tipo asc, username asc"));
    q.bindValue(QStringLiteral(":ativo"), ativo);
    if (!Interno::executar(q, "LerUsuariosSalario"))
        return false;
    modelo->setQuery(q);
    return true;
}

bool QueryUtility::Despesas::LerPagtoEntregador(int idPagto, QSqlQueryModel *modelo)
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

// Sums the rider payments made from one caixa since desde, with the same optional upper bound as
// LerSomaRetiradasUsuario.
Dinheiro QueryUtility::Despesas::LerSomaPagtoEntregador(int idCaixa, int desde, bool *ok, qint64 ate,
                                                        const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select sum(valor) from pagtoentregador where id_caixa=:id and horario>=:data")
              + Interno::ateCondicao(QStringLiteral("horario"), ate));
    q.bindValue(QStringLiteral(":id"), idCaixa);
    q.bindValue(QStringLiteral(":data"), desde);
    Interno::ateValor(q, ate);
    return somaDespesas(q, ok);
}

// The totals come formatted by the database as text with two decimals and thousands separators,
// under display headers, so these cells hold text, not numbers. Orders must be strictly after
// inicio.
bool QueryUtility::Despesas::LerEntregadoresTurno(qint64 inicio, QSqlQueryModel *modelo)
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

namespace {
// A rider's period start: the shift start, or right after the rider's last payment when that
// came before it, never before the limit. `pg.ultimo` is the last payment's moment.
const QString kInicioEntregador = QStringLiteral("least(:inicio%1, greatest(coalesce(pg.ultimo + 1, 0), :limite%1))");
// kInicioEntregador computes least(inicio, greatest(ultimo + 1, limite)), with pg.ultimo taken
// from this derived table of each rider's latest horario. With inicio 1000 and limite 500, a last
// payment at 700 gives 701, no payment gives 500 (coalesce yields 0), and a payment at 1200 gives
// 1000. The %1 suffix gives each copy its own placeholder names.
const QString kUltimoPagamento = QStringLiteral(
    "(select id_entregador, max(horario) as ultimo from pagtoentregador group by id_entregador) pg");
} // namespace

// The period start appears twice: as the sixth column and in the where clause, which drops orders
// before it or before limite. The left joins keep orders whose rider has no usuario, diaria or
// payment row. A null diaria sets the boolean field to false, leaving the diaria amount from a
// null value.
bool QueryUtility::Despesas::LerEntregadoresTurno(qint64 inicio, qint64 limite, QList<EntregadorTurno> *entregadores,
                                                  const QSqlDatabase &db)
{
    entregadores->clear();
    QSqlQuery q(db);
    q.prepare(
        QStringLiteral(
            "select pedido.id_entrega, usuario.nome, sum(pedido.entrega), diaria, usuario.username, %1 from pedido "
            "left join usuario on pedido.id_entrega=usuario.id_usuario left join diariaentregador on "
            "diariaentregador.id_usuario=usuario.id_usuario left join %3 on pg.id_entregador=pedido.id_entrega "
            "where pedido.id_entrega>0 and pedido.horario>=:limite and pedido.horario>=%2 "
            "group by pedido.id_entrega, usuario.nome order by usuario.nome asc")
            .arg(kInicioEntregador.arg(1), kInicioEntregador.arg(2), kUltimoPagamento));
    // Binds every placeholder the two copies and the where clause use: :inicio1, :inicio2,
    // :limite, :limite1 and :limite2.
    for (const char *n : {":inicio1", ":inicio2"})
        q.bindValue(QString::fromLatin1(n), inicio);
    for (const char *n : {":limite", ":limite1", ":limite2"})
        q.bindValue(QString::fromLatin1(n), limite);
    if (!Interno::executar(q, "LerEntregadoresTurno"))
        return false;
    while (q.next())
        entregadores->append({q.value(0).toInt(), q.value(1).toString(), Dinheiro::deVariant(q.value(2)),
                              !q.value(3).isNull(), Dinheiro::deVariant(q.value(3)), q.value(4).toString(),
                              q.value(5).toLongLong()});
    return true;
}

// An aggregate without group by always yields one row. For a rider never paid, ultimo is NULL and
// the start is the lesser of inicio and limite, so false comes back only from a failed statement.
bool QueryUtility::Despesas::LerInicioEntregador(int idEntregador, qint64 inicio, qint64 limite, qint64 *desde,
                                                 const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select %1 from (select max(horario) as ultimo from pagtoentregador "
                             "where id_entregador=:id) pg")
                  .arg(kInicioEntregador.arg(1)));
    q.bindValue(QStringLiteral(":id"), idEntregador);
    q.bindValue(QStringLiteral(":inicio1"), inicio);
    q.bindValue(QStringLiteral(":limite1"), limite);
    if (!Interno::executar(q, "LerInicioEntregador") || !q.next())
        return false;
    *desde = q.value(0).toLongLong();
    return true;
}

// Groups by id and name, so riders sharing a name stay apart, and sorts by the summed total
// ascending. linhas is emptied first.
bool QueryUtility::Despesas::LerTransferenciasEntregadores(qint64 desde, QList<Turnos::TransferenciaEntregador> *linhas,
                                                           const QSqlDatabase &db)
{
    linhas->clear();
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "select usuario.nome, sum(transferencia.valor), sum(transferencia.total), usuario.id_usuario from "
        "transferencia inner join usuario on transferencia.id_entrega=usuario.id_usuario where "
        "transferencia.horario >= :horario group by usuario.id_usuario, usuario.nome order by sum(transferencia.total) asc"));
    q.bindValue(QStringLiteral(":horario"), desde);
    if (!Interno::executar(q, "LerTransferenciasEntregadores"))
        return false;
    while (q.next())
        linhas->append({q.value(0).toString(), Dinheiro::deVariant(q.value(1)), Dinheiro::deVariant(q.value(2)),
                        q.value(3).toInt()});
    return true;
}

// Fills the model with the same four columns as the list version, on the default connection.
bool QueryUtility::Despesas::LerTransferenciasEntregadores(qint64 desde, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    q.prepare(QStringLiteral(
        "select usuario.nome, sum(transferencia.valor), sum(transferencia.total), usuario.id_usuario from "
        "transferencia inner join usuario on transferencia.id_entrega=usuario.id_usuario where "
        "transferencia.horario >= :horario group by usuario.nome order by total asc"));
    q.bindValue(QStringLiteral(":horario"), desde);
    return Interno::preencherModelo(q, modelo, "LerValorEntrega");
}

// pendente is true when any transfer exists since desde. The sum adds the two column sums, each
// coalesced so an empty set counts as 0: rows (10, 40) and (5, 20) give 75.
bool QueryUtility::Despesas::LerPendenciaEntregador(int idEntregador, qint64 desde, bool *pendente, Dinheiro *soma,
                                                    const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "select count(*), coalesce(sum(valor), 0) + coalesce(sum(total), 0) from transferencia where id_entrega=:id and "
        "horario >= :horario"));
    q.bindValue(QStringLiteral(":id"), idEntregador);
    q.bindValue(QStringLiteral(":horario"), desde);
    if (!Interno::executar(q, "LerPendenciaEntregador") || !q.next())
        return false;
    *pendente = q.value(0).toInt() > 0;
    *soma = Dinheiro::deVariant(q.value(1));
    return true;
}

// A plain select reuses somaDespesas, so the result is the first row's diaria and ok says only
// that the statement ran.
Dinheiro QueryUtility::Despesas::LerDiariaEntregador(int idEntregador, bool *ok, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select diaria from diariaentregador where id_usuario=:id"));
    q.bindValue(QStringLiteral(":id"), idEntregador);
    return somaDespesas(q, ok);
}

bool QueryUtility::Despesas::LerPagamentosEntregadores(qint64 desde, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    q.prepare(
        QStringLiteral("select ") + Interno::colunasSelect(COLUNAS_PAGAMENTO_ENTREGADOR)
        + QStringLiteral(" from pagtoentregador inner join usuario on "
                         "pagtoentregador.id_entregador=usuario.id_usuario where pagtoentregador.horario >= :horario "
                         "order by usuario.nome asc"));
    q.bindValue(QStringLiteral(":horario"), desde);
    return Interno::preencherModelo(q, modelo, "LerValorEntrega");
}

// Both ends are inclusive. status is tested against kStatusEntregues as a bit mask, so an order
// counts when its status has any of those bits.
bool QueryUtility::Despesas::LerEntregasEntregador(int idEntregador, qint64 inicio, qint64 fim, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    q.prepare(QStringLiteral(
        "select id_pedido, user_entrada, entrega from pedido where id_entrega=:id and horario >= :inicio and "
        "horario <= :fim and (status & :status) order by id_pedido desc"));
    q.bindValue(QStringLiteral(":id"), idEntregador);
    q.bindValue(QStringLiteral(":inicio"), inicio);
    q.bindValue(QStringLiteral(":fim"), fim);
    q.bindValue(QStringLiteral(":status"), kStatusEntregues);
    return Interno::preencherModelo(q, modelo, "LerEntregasEntregador");
}

// Same filter as the model version, with horario added as the fourth field; entregas is emptied
// first.
bool QueryUtility::Despesas::LerEntregasEntregador(int idEntregador, qint64 inicio, qint64 fim,
                                                   QList<EntregaTurno> *entregas, const QSqlDatabase &db)
{
    entregas->clear();
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "select id_pedido, user_entrada, entrega, horario from pedido where id_entrega=:id and horario >= :inicio and "
        "horario <= :fim and (status & :status) order by id_pedido desc"));
    q.bindValue(QStringLiteral(":id"), idEntregador);
    q.bindValue(QStringLiteral(":inicio"), inicio);
    q.bindValue(QStringLiteral(":fim"), fim);
    q.bindValue(QStringLiteral(":status"), kStatusEntregues);
    if (!Interno::executar(q, "LerEntregasEntregador"))
        return false;
    while (q.next())
        entregas->append(
            {q.value(0).toInt(), q.value(1).toString(), Dinheiro::deVariant(q.value(2)), q.value(3).toLongLong()});
    return true;
}

// Keeps orders with horario between limite and fim inclusive, after their rider's last payment
// (from 0 when there is none), and with a delivered status. The inner join drops orders whose
// rider has no usuario row. Sorting by name and then rider id keeps each rider's orders together.
// The inner braces take the same four fields, in the same order, as LerEntregasEntregador's list.
bool QueryUtility::Despesas::LerEntregasNaoPagas(qint64 limite, qint64 fim, QList<EntregaNaoPaga> *entregas,
                                                 const QSqlDatabase &db)
{
    entregas->clear();
    QSqlQuery q(db);
    q.prepare(
        QStringLiteral(
            "select pedido.id_entrega, usuario.nome, pedido.id_pedido, pedido.user_entrada, pedido.entrega, "
            "pedido.horario from pedido inner join usuario on pedido.id_entrega=usuario.id_usuario left join %1 on "
            "pg.id_entregador=pedido.id_entrega where pedido.id_entrega>0 and pedido.horario>=:limite and "
            "pedido.horario<=:fim and pedido.horario>=coalesce(pg.ultimo + 1, 0) and (pedido.status & :status) "
            "order by usuario.nome asc, pedido.id_entrega asc, pedido.id_pedido desc")
            .arg(kUltimoPagamento));
    q.bindValue(QStringLiteral(":limite"), limite);
    q.bindValue(QStringLiteral(":fim"), fim);
    q.bindValue(QStringLiteral(":status"), kStatusEntregues);
    if (!Interno::executar(q, "LerEntregasNaoPagas"))
        return false;
    while (q.next())
        entregas->append(
            {q.value(0).toInt(),
             q.value(1).toString(),
             {q.value(2).toInt(), q.value(3).toString(), Dinheiro::deVariant(q.value(4)), q.value(5).toLongLong()}});
    return true;
}

// The update changes only the counter. Its row lock on the user holds until db's transaction ends,
// so a second station doing the same for that user waits.
bool QueryUtility::Despesas::TravarUsuario(int idUsuario, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("update usuario set versao=versao+1 where id_usuario=:id"));
    q.bindValue(QStringLiteral(":id"), idUsuario);
    return Interno::executar(q, "TravarUsuario");
}

// Returns -1 when the statement fails, so a failure is not taken for zero payments.
int QueryUtility::Despesas::ContarPagtoEntregador(int idEntregador, qint64 desde, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select count(*) from pagtoentregador where id_entregador=:id and horario>=:desde"));
    q.bindValue(QStringLiteral(":id"), idEntregador);
    q.bindValue(QStringLiteral(":desde"), desde);
    if (!Interno::executar(q, "ContarPagtoEntregador"))
        return -1;
    return Interno::primeiroValor(q, 0).toInt();
}

// The caller supplies horario. Returns the new id, or 0 when the insert fails.
int QueryUtility::Despesas::InserirPagtoEntregador(int idEntregador, int idCaixa, const QString &userCaixa,
                                                   qint64 horario, Dinheiro valor, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("insert into pagtoentregador (id_entregador, id_caixa, horario, valor, user_caixa) "
                             "values (:identregador, :idcaixa, :horario, :valor, :usercaixa)"));
    q.bindValue(QStringLiteral(":identregador"), idEntregador);
    q.bindValue(QStringLiteral(":idcaixa"), idCaixa);
    q.bindValue(QStringLiteral(":horario"), horario);
    q.bindValue(QStringLiteral(":valor"), valor.paraVariant());
    q.bindValue(QStringLiteral(":usercaixa"), userCaixa);
    if (!Interno::executar(q, "InserirPagtoEntregador"))
        return 0;
    return q.lastInsertId().toInt();
}
