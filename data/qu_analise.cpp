/*
 * Builds the statements behind the sales analysis screens: paged order and SAT coupon lists,
 * period sums, averages, withdrawals, closings, item sales, customer rankings and users. Period
 * sums split the range with Resumo::dividir. They read whole days or hours from the summary tables
 * and the partial ends from the raw rows, join the two with union all and sum them again outside.
 * The order filter is a single text, condicaoPedidos, whose column placeholders the Resumo column
 * sets fill in for either table, and ligaFiltro binds its values. The paged readers continue after
 * the last row shown, not at an offset.
 */
#include "data/qu_analise.h"

#include "core/codigos.h"
#include "core/registro.h"
#include "core/utilitarios.h"
#include "data/qu_interno.h"
#include "data/qu_resumo.h"

#include <QMap>

#include <limits>
#include <tuple>

namespace {

// Orders that stand: a cancelled order (ours or iFood's) sold nothing.
QString valido()
{
    // Starts with " and", so it must follow a where clause that already holds a condition.
    return QStringLiteral(" and pedido.status not in (") + StatusPedido::anuladosSql() + QStringLiteral(")");
}

// For statements that use both :inicio and :final. The Media readers compare horario>=:inicio and
// horario<:final, so fim itself is excluded.
void ligaPeriodo(QSqlQuery &q, qint64 inicio, qint64 fim)
{
    q.bindValue(QStringLiteral(":inicio"), inicio);
    q.bindValue(QStringLiteral(":final"), fim);
}

// Written on the order columns of Resumo::ColunasPedido, so that it reads the same on the
// orders and on their day sums.
QString condicaoPedidos()
{
    // coalesce turns a NULL column into '', so such an order still matches a pattern that matches
    // the empty text. A pagamento of 0 passes any payment mask. The if() tests a CancIfood order
    // as Cancelado, so the Cancelado bits in :status select both kinds of cancellation.
    return QStringLiteral(
               "(coalesce({entrega},'') like :entrega escape '!' and ({pagamento} & :pagto or {pagamento}=0) and "
               "coalesce({entrada},'') like :entrada escape '!' and coalesce({caixa},'') like :caixa escape '!') "
               "and if({status}=%1, %2, {status}) & :status")
        .arg(StatusPedido::CancIfood)
        .arg(StatusPedido::Cancelado);
}

// Sums over the period's orders that pass a filter: its whole days from the day sums the
// database keeps, its partial ends from the orders. somas: the sums of the orders' columns
// (as "sum(pedido.total)"), written again on the day sums (as "sum(r.total)").
QString somaPeriodo(const QString &somas, const QString &filtro)
{
    using namespace QueryUtility::Resumo;
    // Example: "sum(pedido.total) t, count(*) n" becomes "sum(r.total) t, sum(r.pedidos) n". A day
    // row holds its order count in r.pedidos, so counting rows would count days, not orders. Only
    // names with the pedido. prefix are rewritten, so every column in somas must carry it.
    QString nosDias = somas;
    nosDias.replace(QLatin1String("count(*)"), QLatin1String("sum(r.pedidos)"))
        .replace(QLatin1String("pedido."), QLatin1String("r."));
    // Each half of the union returns one row under the same aliases, and the callers sum both
    // again outside. dias and bordas write the ranges whose values Resumo::vincular binds.
    return QStringLiteral("select ") + nosDias + QStringLiteral(" from resumo_pedidos_dia r where ")
        + dias(QStringLiteral("r.dia")) + QStringLiteral(" and ") + colunasResumoPedido().aplicar(filtro)
        + QStringLiteral(" union all select ") + somas + QStringLiteral(" from pedido where ")
        + bordas(QStringLiteral("pedido.horario")) + QStringLiteral(" and ") + colunasPedido().aplicar(filtro);
}

void ligaFiltro(QSqlQuery &q, const QueryUtility::Analise::FiltroPedidos &f)
{
    // The three text filters become like patterns through padraoContem, matching the '!' escape
    // the SQL names. pagamento and status are bit masks.
    q.bindValue(QStringLiteral(":entrega"), padraoContem(f.entrega));
    q.bindValue(QStringLiteral(":pagto"), f.pagamento);
    q.bindValue(QStringLiteral(":entrada"), padraoContem(f.entrada));
    q.bindValue(QStringLiteral(":caixa"), padraoContem(f.caixa));
    q.bindValue(QStringLiteral(":status"), f.status);
}

// MySQL's %w gives 0 for Sunday, so the +1 makes elt pick 'Domingo' for 0 through 'Sábado' for 6.
// %1 is replaced by the column name.
const char *DIA_SEMANA = "elt(from_unixtime(%1,'%w')+1, 'Domingo', 'Segunda', 'Terça', 'Quarta', 'Quinta', "
                         "'Sexta', 'Sábado') as 'Dia da Semana'";

QString diaSemana(const char *coluna)
{
    // fromUtf8 keeps the accented day names intact in the statement.
    return QString::fromUtf8(DIA_SEMANA).arg(QLatin1String(coluna));
}

Dinheiro somaPorDia(const QString &sql, const QDate &inicio, const QDate &fim)
{
    QSqlQuery q;
    q.prepare(sql);
    q.bindValue(QStringLiteral(":inicio"), inicio.toString(QStringLiteral("yyyy-MM-dd")));
    q.bindValue(QStringLiteral(":fim"), fim.toString(QStringLiteral("yyyy-MM-dd")));
    // A failed statement gives a default Dinheiro. An empty range still yields one row, whose
    // sum() is NULL and is read by Dinheiro::deVariant. Both dates are included by the callers' >=
    // and <=.
    return q.exec() && q.next() ? Dinheiro::deVariant(q.value(0)) : Dinheiro();
}

using QueryUtility::Interno::ColunaSelect;
// ChaveHorario repeats horario and ChavePedido holds id_pedido. These are the two values
// LerPaginaPedidos binds from depois, in that order.
constexpr ColunaSelect COLUNAS_PAGINA_PEDIDOS[] = {
    {ColunaPaginaPedidos::UserCaixa, "user_caixa"},     {ColunaPaginaPedidos::UserEntrada, "user_entrada"},
    {ColunaPaginaPedidos::UserEntrega, "user_entrega"}, {ColunaPaginaPedidos::Desconto, "desconto"},
    {ColunaPaginaPedidos::Entrega, "entrega"},          {ColunaPaginaPedidos::Total, "total"},
    {ColunaPaginaPedidos::Pagamento, "pagamento"},      {ColunaPaginaPedidos::Horario, "horario"},
    {ColunaPaginaPedidos::ChaveHorario, "horario"},     {ColunaPaginaPedidos::ChavePedido, "id_pedido"}};
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_PAGINA_PEDIDOS, ColunaPaginaPedidos::Quantas),
              "COLUNAS_PAGINA_PEDIDOS: one expression per name of ColunaPaginaPedidos, in its order");

constexpr ColunaSelect COLUNAS_RETIRADA_PERIODO[] = {{ColunaRetiradaPeriodo::Data, "retirada.data"},
                                                     {ColunaRetiradaPeriodo::Nome, "usuario.nome"},
                                                     {ColunaRetiradaPeriodo::Valor, "retirada.valor"},
                                                     {ColunaRetiradaPeriodo::Descricao, "retirada.descricao"}};
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_RETIRADA_PERIODO, ColunaRetiradaPeriodo::Quantas),
              "COLUNAS_RETIRADA_PERIODO: one expression per name of ColunaRetiradaPeriodo, in its order");

constexpr ColunaSelect COLUNAS_ITEM_NAO_VENDIDO[] = {{ColunaItemNaoVendido::Item, "item.item_nome as Item"},
                                                     {ColunaItemNaoVendido::Menu, "menu.itemmenu as Menu"},
                                                     {ColunaItemNaoVendido::Preco, "preco.preco as 'Preço (R$)'"}};
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_ITEM_NAO_VENDIDO, ColunaItemNaoVendido::Quantas),
              "COLUNAS_ITEM_NAO_VENDIDO: one expression per name of ColunaItemNaoVendido, in its order");

constexpr ColunaSelect COLUNAS_ITEM_VENDIDO_DESDE[] = {
    {ColunaItemVendidoDesde::Item, "item.item_nome as 'Item'"},
    {ColunaItemVendidoDesde::Menu, "menu.itemmenu as 'Menu'"},
    {ColunaItemVendidoDesde::Qtde, "SUM(vendas.qtde) AS Qtde"},
    {ColunaItemVendidoDesde::Total, "sum(vendas.total) as 'Total (R$)'"}};
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_ITEM_VENDIDO_DESDE, ColunaItemVendidoDesde::Quantas),
              "COLUNAS_ITEM_VENDIDO_DESDE: one expression per name of ColunaItemVendidoDesde, in its order");

constexpr ColunaSelect COLUNAS_ULTIMO_FECHAMENTO[] = {
    {ColunaUltimoFechamento::Id, "id_fechacaixa"},
    {ColunaUltimoFechamento::Abertura, "hor_abertura"},
    {ColunaUltimoFechamento::Fechamento, "horario"},
    {ColunaUltimoFechamento::DataAbertura, "DATE_FORMAT(FROM_UNIXTIME(hor_abertura), '%d/%m/%Y') AS 'Data Abertura'"},
    {ColunaUltimoFechamento::HoraAbertura, "TIME_FORMAT(FROM_UNIXTIME(hor_abertura), '%H:%i:%s') AS 'Hora Abertura'"},
    {ColunaUltimoFechamento::DataFechamento, "DATE_FORMAT(FROM_UNIXTIME(horario), '%d/%m/%Y') AS 'Data Fechamento'"},
    {ColunaUltimoFechamento::HoraFechamento, "TIME_FORMAT(FROM_UNIXTIME(horario), '%H:%i:%s') AS 'Hora Fechamento'"}};
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_ULTIMO_FECHAMENTO, ColunaUltimoFechamento::Quantas),
              "COLUNAS_ULTIMO_FECHAMENTO: one expression per name of ColunaUltimoFechamento, in its order");

} // namespace

// With depois = (t, id), the clause keeps rows after (t, id) in (horario, id_pedido) order. For
// (1000, 55) it admits horario 1000 with id 56 and any later horario, so orders sharing a moment
// are neither skipped nor repeated. pagina is written into the limit. The filter runs on the
// orders table only and leaves the executed query in q for the caller to walk.
bool QueryUtility::Analise::LerPaginaPedidos(QSqlQuery &q, qint64 inicio, qint64 fim, const FiltroPedidos &f,
                                             const QVariantList &depois, int pagina)
{
    // The next page goes on after the last order shown.
    q.prepare(QStringLiteral("SELECT ") + Interno::colunasSelect(COLUNAS_PAGINA_PEDIDOS)
              + QStringLiteral(" from pedido where horario >=:data_ini "
                               "and horario <=:data_fim and ")
              + Resumo::colunasPedido().aplicar(condicaoPedidos())
              + (depois.isEmpty() ? QString()
                                  : QStringLiteral(" and horario >= :apos_horario and (horario > :apos_horario "
                                                   "or id_pedido > :apos_pedido)"))
              + QStringLiteral(" order by horario, id_pedido limit %1").arg(pagina));
    q.bindValue(QStringLiteral(":data_ini"), inicio);
    q.bindValue(QStringLiteral(":data_fim"), fim);
    ligaFiltro(q, f);
    if (!depois.isEmpty()) {
        q.bindValue(QStringLiteral(":apos_horario"), depois.at(0));
        q.bindValue(QStringLiteral(":apos_pedido"), depois.at(1));
    }
    const bool ok = q.exec();
    if (!ok)
        qCWarning(lcReports) << "lerPedidosSelecao" << textoErro(q.lastError());
    return ok;
}

QueryUtility::Analise::SomaPedidos QueryUtility::Analise::SomaSelecaoPedidos(qint64 inicio, qint64 fim,
                                                                             const FiltroPedidos &f)
{
    QSqlQuery q;
    // The outer coalesce turns an empty period into 0. The sums come as total, discount, delivery
    // here but as delivery, discount, total in SomaPeriodoPedidos, so the value indexes differ
    // between the two.
    q.prepare(QStringLiteral("select coalesce(sum(t),0), coalesce(sum(d),0), coalesce(sum(e),0) from (")
              + somaPeriodo(QStringLiteral("sum(pedido.total) t, sum(pedido.desconto) d, sum(pedido.entrega) e"),
                            condicaoPedidos())
              + QStringLiteral(") x"));
    // The filter's placeholders appear in both halves of the union under the same names, and
    // ligaFiltro binds them after the period.
    Resumo::vincular(q, Resumo::dividir(inicio, fim));
    ligaFiltro(q, f);
    const bool ok = q.exec() && q.next();
    qCDebug(lcReports) << "somaSelecao" << textoErro(q.lastError());
    SomaPedidos s;
    // On failure every field keeps SomaPedidos' defaults.
    if (ok) {
        s.total = Dinheiro::deVariant(q.value(0));
        s.desconto = Dinheiro::deVariant(q.value(1));
        s.entrega = Dinheiro::deVariant(q.value(2));
    }
    return s;
}

QueryUtility::Analise::SomaPedidos QueryUtility::Analise::SomaPeriodoPedidos(qint64 inicio, qint64 fim)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("SELECT coalesce(sum(e),0), coalesce(sum(d),0), coalesce(sum(t),0), coalesce(sum(n),0), "
                             "coalesce(sum(s),0) from (")
              + somaPeriodo(QStringLiteral("sum(pedido.entrega) e, sum(pedido.desconto) d, sum(pedido.total) t, "
                                           "count(*) n, sum(pedido.servico) + sum(pedido.couvert) s"),
                            QStringLiteral("{status} not in (") + StatusPedido::anuladosSql() + QStringLiteral(")"))
              + QStringLiteral(") x"));
    Resumo::vincular(q, Resumo::dividir(inicio, fim));
    const bool ok = q.exec() && q.next();
    SomaPedidos s;
    if (ok) {
        s.entrega = Dinheiro::deVariant(q.value(0));
        s.desconto = Dinheiro::deVariant(q.value(1));
        s.total = Dinheiro::deVariant(q.value(2));
        s.pedidos = q.value(3).toInt();
        s.servico = Dinheiro::deVariant(q.value(4));
    }
    qCDebug(lcReports) << "totaisPeriodo" << textoErro(q.lastError()) << s.entrega.texto() << s.desconto.texto()
                       << s.total.texto();
    return s;
}

// Both ends are inclusive and there is no order by, so rows come in whatever order the database
// returns. The left join keeps a withdrawal whose user is gone, with a NULL name.
bool QueryUtility::Analise::LerRetiradasPeriodo(qint64 inicio, qint64 fim, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    q.prepare(
        QStringLiteral("SELECT ") + Interno::colunasSelect(COLUNAS_RETIRADA_PERIODO)
        + QStringLiteral(" from retirada "
                         "left join usuario on retirada.id_user=usuario.id_usuario where retirada.data >=:data_ini "
                         "and retirada.data <=:data_fim "));
    q.bindValue(QStringLiteral(":data_ini"), int(inicio));
    q.bindValue(QStringLiteral(":data_fim"), int(fim));
    if (!q.exec()) {
        qCWarning(lcReports) << "lerRetiradas" << textoErro(q.lastError());
        return false;
    }
    modelo->setQuery(q);
    Interno::lerTudo(modelo);
    return true;
}

void QueryUtility::Analise::LerMediaFone(qint64 inicio, qint64 fim, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    // Delivery orders only (id_endereco>0). One row comes back even for an empty period, with a
    // NULL AVG and a COUNT of 0.
    q.prepare(QStringLiteral("SELECT AVG(total-desconto), COUNT(id_pedido) FROM pedido where id_endereco>0 and "
                             "horario>=:inicio and horario<:final")
              + valido());
    ligaPeriodo(q, inicio, fim);
    q.exec();
    modelo->setQuery(q);
}

void QueryUtility::Analise::LerMediaMesa(int comanda, qint64 inicio, qint64 fim, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    // Counter orders (id_endereco 0) at a table numbered below comanda, with SUM(num_pessoas)
    // adding the guests. With comanda 9999, table 12 counts here and number 10000 counts in
    // LerMediaComanda.
    q.prepare(
        QStringLiteral("SELECT COUNT(id_pedido), SUM(total-desconto), SUM(mesa.num_pessoas) FROM pedido left join "
                       "mesa on pedido.id_mesa=mesa.id_mesa where id_endereco=0 and horario>=:inicio and "
                       "horario<:final and num_mesa<:comanda")
        + valido());
    ligaPeriodo(q, inicio, fim);
    q.bindValue(QStringLiteral(":comanda"), comanda);
    q.exec();
    qCDebug(lcReports) << "MediaMesa" << textoErro(q.lastError());
    modelo->setQuery(q);
}

void QueryUtility::Analise::LerMediaComanda(int comanda, qint64 inicio, qint64 fim, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    // The other counter orders: numbers from comanda up, plus orders with id_mesa 0. The left join
    // gives those a NULL num_mesa, which would fail the comparison on its own.
    q.prepare(QStringLiteral("SELECT COUNT(id_pedido), SUM(total-desconto) FROM pedido left join mesa on "
                             "pedido.id_mesa=mesa.id_mesa where id_endereco=0 and horario>=:inicio and horario<:final "
                             "and (num_mesa>=:comanda or pedido.id_mesa=0)")
              + valido());
    ligaPeriodo(q, inicio, fim);
    q.bindValue(QStringLiteral(":comanda"), comanda);
    q.exec();
    qCDebug(lcReports) << textoErro(q.lastError());
    modelo->setQuery(q);
}

void QueryUtility::Analise::LerMediaGeral(qint64 inicio, qint64 fim, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    // Every order that stands, delivery or counter, in the period from inicio up to but not
    // including fim.
    q.prepare(QStringLiteral("SELECT AVG(total-desconto), COUNT(id_pedido) FROM pedido where horario>=:inicio and "
                             "horario<:final")
              + valido());
    ligaPeriodo(q, inicio, fim);
    q.exec();
    modelo->setQuery(q);
}

Dinheiro QueryUtility::Analise::SomaContasPagasDias(const QDate &inicio, const QDate &fim)
{
    return somaPorDia(QStringLiteral("select sum(valor) from contaspagas where data>=:inicio and data<=:fim "), inicio,
                      fim);
}

Dinheiro QueryUtility::Analise::SomaDespesasDias(const QDate &inicio, const QDate &fim)
{
    return somaPorDia(QStringLiteral("select sum(valor) from despesas where dia>=:inicio and dia<=:fim "), inicio, fim);
}

bool QueryUtility::Analise::LerAlteracoesMesas(const QDate &inicio, const QDate &fim, const QString &caixa,
                                               QSqlQueryModel *modelo)
{
    QSqlQuery q;
    // The dates are bound as texts with a two-digit year, covering 00:00:00 of inicio to 23:59:59
    // of fim. caixa goes through padraoContem into a like with the '!' escape.
    q.prepare(QString::fromUtf8(
        "SELECT dataHora as Data, userEntrada as Entrada, userCaixa as Caixa, quantOrg as Qtde, quantFinal as Nova, "
        "saldo as Saldo, item as Item, format(precoUnit,2) as 'Preço (R$)', format(valorAlt,2) as 'Total (R$)' "
        "from alteracao where dataHora>=:inicio and dataHora<=:final and userCaixa like :caixa escape '!'"));
    q.bindValue(QStringLiteral(":inicio"), inicio.toString(QStringLiteral("yy-MM-dd 00:00:00")));
    q.bindValue(QStringLiteral(":final"), fim.toString(QStringLiteral("yy-MM-dd 23:59:59")));
    q.bindValue(QStringLiteral(":caixa"), padraoContem(caixa));
    if (!q.exec()) {
        qCWarning(lcReports) << "lerAlteracoes" << textoErro(q.lastError());
        return false;
    }
    modelo->setQuery(q);
    Interno::lerTudo(modelo);
    return true;
}

bool QueryUtility::Analise::LerFechamentosAnalise(qint64 inicio, qint64 fim, const QString &filtro,
                                                  QSqlQueryModel *modelo)
{
    // Closings of a user since removed still count under the "every cashier" choice.
    const QString origem = QStringLiteral(
        " from fechamentocaixa left join usuario on fechamentocaixa.id_usuario = usuario.id_usuario where "
        "hor_abertura > :inicio and hor_abertura < :final and coalesce(nome,'') like :filtro escape '!' ");
    QString sql;
    // With a cashier filter the list has one row per closing. With an empty filter the closings
    // are grouped by opening day, so two closings opened on 03/05 become a single 03/05 row.
    // pix_exato carries the unformatted pix amount beside the formatted columns.
    if (!filtro.isEmpty())
        sql = QStringLiteral("select from_unixtime(hor_abertura,'%d/%m/%Y %H:%i') as Data, ")
            + diaSemana("hor_abertura")
            + QString::fromUtf8(", nome as Caixa, format(venda_cartao,2) as 'Venda Cartão (R$)', "
                                "format(venda_dinheiro,2) as 'Venda Dinheiro (R$)', format(vendapix,2) as "
                                "'Venda Pix (R$)', format(venda_cartao+venda_dinheiro+vendapix,2) as 'Total (R$)', "
                                "vendapix as pix_exato")
            + origem + QStringLiteral("order by hor_abertura asc");
    else
        sql = QStringLiteral("select from_unixtime(hor_abertura,'%d/%m/%Y') as Data, ") + diaSemana("hor_abertura")
            + QString::fromUtf8(", format(sum(venda_cartao),2) as 'Venda Cartão (R$)', format(sum(venda_dinheiro),2) "
                                "as 'Venda Dinheiro (R$)', format(sum(vendapix),2) as 'Venda Pix (R$)', "
                                "format(sum(venda_cartao)+sum(venda_dinheiro)+sum(vendapix),2) as 'Total (R$)', "
                                "sum(vendapix) as pix_exato")
            + origem + QStringLiteral("group by from_unixtime(hor_abertura,'%d/%m/%Y') order by hor_abertura asc");
    QSqlQuery q;
    q.prepare(sql);
    q.bindValue(QStringLiteral(":inicio"), inicio);
    q.bindValue(QStringLiteral(":final"), fim);
    q.bindValue(QStringLiteral(":filtro"), padraoContem(filtro));
    const bool ok = q.exec();
    // The model receives the query even after a failure; the result tells the caller.
    modelo->setQuery(q);
    Interno::lerTudo(modelo);
    qCDebug(lcReports) << "leFechamentoCaixa " << filtro << textoErro(q.lastError());
    return ok;
}

// Uses the same paging as LerPaginaPedidos, on (timestamp, id_satvenda), over an open range that
// excludes both ends. Total SAT is entrega + total - desconto - servico, as 5 + 50 - 3 - 2 = 50.
// The left join keeps a coupon whose order is gone, with NULL money columns.
bool QueryUtility::Analise::LerPaginaCuponsSat(QSqlQuery &q, qint64 inicio, qint64 fim, const QVariantList &depois,
                                               int pagina)
{
    // A year holds thousands of coupons, each meeting its order: read a page at a time as
    // the view scrolls, the next one after the last coupon shown.
    q.prepare(
        QStringLiteral("select from_unixtime(timestamp,'%d/%m/%Y %H:%i') as Data, ") + diaSemana("timestamp")
        + QString::fromUtf8(", desconto as 'Desconto (R$)', entrega as 'Entrega (R$)', servico as 'Serviço (R$)', "
                            "total as 'Valor (R$)', (entrega + total - desconto - servico) AS 'Total SAT (R$)', "
                            "timestamp, id_satvenda from sat_venda left join pedido on sat_venda.pedido = "
                            "pedido.id_pedido where timestamp > :inicio and timestamp < :final")
        + (depois.isEmpty() ? QString()
                            : QStringLiteral(" and timestamp >= :apos_momento and (timestamp > :apos_momento or "
                                             "id_satvenda > :apos_cupom)"))
        + QStringLiteral(" order by timestamp, id_satvenda limit %1").arg(pagina));
    q.bindValue(QStringLiteral(":inicio"), inicio);
    q.bindValue(QStringLiteral(":final"), fim);
    if (!depois.isEmpty()) {
        q.bindValue(QStringLiteral(":apos_momento"), depois.at(0));
        q.bindValue(QStringLiteral(":apos_cupom"), depois.at(1));
    }
    const bool ok = q.exec();
    if (!ok)
        qCWarning(lcReports) << "lesat" << textoErro(q.lastError());
    return ok;
}

QList<QueryUtility::Analise::PagamentoHora> QueryUtility::Analise::LerPagamentosPorHora(qint64 inicio, qint64 fim)
{
    // The whole hours from the hour sums the database keeps, the partial hours at both
    // ends from the payments; each hour and code added up here (a NULL code apart, first),
    // those whose payments all went left out.
    using namespace Resumo;
    const Periodo p = dividir(inicio, fim, 3600);
    QSqlQuery q;
    q.prepare(
        QStringLiteral("select r.hora, if(r.nulos & 1, null, r.modopagto), r.valor, r.pagamentos from "
                       "resumo_pagamentos_hora r where ")
        + dias(QStringLiteral("r.hora"))
        + QStringLiteral(" union all select data div 3600, modopagto, sum(valor), count(*) from formapagto where ")
        + bordas(QStringLiteral("data")) + QStringLiteral(" group by 1, 2"));
    vincular(q, p);
    // On failure the loop finds no rows and the list comes back empty.
    if (!q.exec())
        qCWarning(lcReports) << "TotalDiario pagamentos" << textoErro(q.lastError());
    // The key is (hour, code not null, code). false sorts first, so a NULL code leads its hour and
    // its toInt 0 never merges with a real code 0. Example: rows for one hour and code 2 with
    // 30.00 over 3 and 20.00 over 1 add to 50.00 over 4.
    QMap<std::tuple<qint64, bool, int>, QPair<Dinheiro, qint64>> somas;
    while (q.next()) {
        auto &s = somas[{q.value(0).toLongLong(), !q.value(1).isNull(), q.value(1).toInt()}];
        s.first += Dinheiro::deVariant(q.value(2));
        s.second += q.value(3).toLongLong();
    }
    QList<PagamentoHora> linhas;
    for (auto i = somas.cbegin(); i != somas.cend(); ++i)
        if (i.value().second > 0)
            linhas.append({std::get<0>(i.key()) * 3600, std::get<2>(i.key()), i.value().first});
    return linhas;
}

bool QueryUtility::Analise::LerItensNaoVendidos(QSqlQueryModel *modelo)
{
    QSqlQuery q;
    // Catalogue entries with no row in relatorio_itens, leaving out menu type 8. Dearest first,
    // and at most 200.
    q.prepare(QStringLiteral("SELECT ") + Interno::colunasSelect(COLUNAS_ITEM_NAO_VENDIDO)
              + QString::fromUtf8(
                  " from cardapio LEFT JOIN "
                  "relatorio_itens on relatorio_itens.id_preco=cardapio.id_preco LEFT JOIN preco ON "
                  "cardapio.id_preco=preco.id_preco left JOIN item on preco.id_item=item.id_item LEFT JOIN menu on "
                  "cardapio.id_menu=menu.id_menu where relatorio_itens.id_preco IS NULL and menu.tipomenu!=8 ORDER by "
                  "preco.preco DESC, menu.tipomenu ASC LIMIT 200"));
    if (!q.exec()) {
        qCWarning(lcReports) << "lerNaoVendidos" << textoErro(q.lastError());
        return false;
    }
    modelo->setQuery(q);
    return true;
}

bool QueryUtility::Analise::LerItensVendidosDesde(qint64 desde, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    // Summed per catalogue entry first: a year of lines meets the catalogue once per entry.
    // A flavour of a pizza of n flavours is 1/n of a pizza and its part of the pizza's price,
    // as the sale stored it. The whole days from the day sums the database keeps, the first
    // day's lines from themselves (the period runs on to the last line).
    const Resumo::Periodo p = Resumo::dividir(desde, std::numeric_limits<qint32>::max());
    // valorItem is the raw line's amount written in as %1. A line with qtde 1 and fracao 3 adds
    // 1/3. A qtde or total becomes NULL when none of its rows had one, having drops entries with
    // no lines, and zero-priced lines are left out.
    const QString parte = QStringLiteral("valorItem");
    q.prepare(QStringLiteral(
                  "SELECT %2 from (select id_cardapio, if(sum(qtdes) > 0, sum(qtde), null) as "
                  "qtde, if(sum(totais) > 0, sum(total), null) as total, max(preco) as preco from (select id_cardapio, "
                  "linhas, qtdes, qtde, totais, total, preco from resumo_vendas_dia where dia >= :dia union all select "
                  "id_cardapio, 1, qtde is not null, qtde / if(fracao > 0, fracao, 1), %1 is not null, %1, preco from "
                  "pedido_detalhe where preco>0 and hora between :data and :borda) linhas group by id_cardapio having "
                  "sum(linhas) > 0) vendas INNER JOIN cardapio on vendas.id_cardapio=cardapio.id_cardapio inner join "
                  "preco on cardapio.id_preco=preco.id_preco INNER JOIN item on preco.id_item=item.id_item INNER JOIN "
                  "menu on cardapio.id_menu=menu.id_menu GROUP by preco.id_preco ORDER BY max(vendas.preco) * "
                  "sum(vendas.qtde) desc")
                  .arg(parte, Interno::colunasSelect(COLUNAS_ITEM_VENDIDO_DESDE)));
    q.bindValue(QStringLiteral(":dia"), p.diaIni);
    q.bindValue(QStringLiteral(":data"), desde);
    q.bindValue(QStringLiteral(":borda"), p.bordaIni);
    if (!q.exec()) {
        qCWarning(lcReports) << "lerVendas" << textoErro(q.lastError());
        return false;
    }
    modelo->setQuery(q);
    Interno::lerTudo(modelo);
    return true;
}

bool QueryUtility::Analise::LerTodosUsuarios(QSqlQueryModel *modelo)
{
    QSqlQuery q;
    // The password column is an empty literal, so the stored value never reaches the model.
    q.prepare(QStringLiteral(
        "select id_usuario, username, nome, '' as password, tipo, ativo, fone, email, data from usuario"));
    const bool ok = q.exec();
    qCDebug(lcReports) << "AnaliseVendas usuarios" << textoErro(q.lastError());
    modelo->setQuery(q);
    Interno::lerTudo(modelo);
    return ok;
}

bool QueryUtility::Analise::LerRankingClientes(qint64 inicio, qint64 fim, bool porValor, QSqlQueryModel *modelo)
{
    // Cancelled orders were never paid: they rank nobody. The orders are summed per
    // customer before meeting the customers, each customer read once.
    QSqlQuery q;
    // Ties rank by name and then id_cliente, which keeps the order the same between reads. A
    // customer whose row is gone drops out through the inner join.
    q.prepare(QStringLiteral("SELECT soma.pedidos as Pedidos, cliente.Nome as Cliente, format(soma.total,2) as "
                             "'Total (R$)' FROM (SELECT id_cliente, count(*) as pedidos, sum(total) as total FROM "
                             "pedido WHERE id_cliente>0 and (horario>=:inicio and horario<=:final) and status not in (")
              + StatusPedido::anuladosSql()
              + QStringLiteral(") GROUP BY id_cliente) soma INNER join cliente on soma.id_cliente=cliente.id_cliente ")
              + (porValor ? QStringLiteral("order by soma.total desc, cliente.Nome, soma.id_cliente")
                          : QStringLiteral("order by soma.pedidos desc, cliente.Nome, soma.id_cliente")));
    q.bindValue(QStringLiteral(":inicio"), inicio);
    q.bindValue(QStringLiteral(":final"), fim);
    if (!q.exec()) {
        qCWarning(lcReports) << "lerRanking" << textoErro(q.lastError());
        // Clearing keeps an earlier ranking from staying in the model.
        modelo->clear();
        return false;
    }
    modelo->setQuery(q);
    return true;
}

bool QueryUtility::Analise::LerUltimosFechamentos(QSqlQueryModel *modelo)
{
    QSqlQuery q;
    // The 60 highest ids, which are the most recently created closings and not necessarily the
    // latest by time.
    q.prepare(QStringLiteral("SELECT ") + Interno::colunasSelect(COLUNAS_ULTIMO_FECHAMENTO)
              + QStringLiteral(" FROM fechamentocaixa ORDER BY id_fechacaixa desc limit 60"));
    const bool ok = q.exec();
    if (!ok)
        qCWarning(lcReports) << "VendasCategoria fechamentos" << textoErro(q.lastError());
    modelo->setQuery(q);
    return ok;
}
