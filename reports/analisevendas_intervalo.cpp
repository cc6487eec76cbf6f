// The period's order list and totals, the payments, the averages of the revenue tab, the
// withdrawals and the table-change log.
#include "reports/analisevendas.h"
#include "ui_analisevendas.h"

#include "core/codigos.h"
#include "core/dinheiro.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "core/registro.h"
#include "core/utilitarios.h"
#include "data/qu_caixa.h"
#include "data/qu_pedidos.h"
#include "data/qu_resumo.h"
#include "reports/modelopaginado.h"
#include "reports/textorelatorio.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>

namespace {

// The rows of a page of the order list.
constexpr int PAGINA_PEDIDOS = 500;

// Orders that stand: a cancelled order (ours or iFood's) sold nothing.
QString valido()
{
    // Appended to the average queries' where clause; anuladosSql supplies the list of status codes
    // that count as void.
    return QStringLiteral(" and pedido.status not in (") + StatusPedido::anuladosSql() + QStringLiteral(")");
}

QString oito(double valor)
{
    // Eight characters wide with two decimals, padded with spaces: 12.5 gives "   12.50", and a
    // wider value is not cut.
    return QString::asprintf("%8.2f", valor);
}

QString reaisOito(double valor)
{
    return QString::asprintf("R$ %8.2f", valor);
}

// Without this only the first batch is fetched, and rowCount, the sums over the model and the
// views would see just that batch.
void lerTudo(QSqlQueryModel *m)
{
    while (m->canFetchMore())
        m->fetchMore();
}

void ligaPeriodo(QSqlQuery &q, qint64 inicio, qint64 fim)
{
    q.bindValue(QStringLiteral(":inicio"), inicio);
    q.bindValue(QStringLiteral(":final"), fim);
}

// The order list's condition: the three users as parts of the stored names (an order
// without one counts as an empty name), the payment sharing a bit with the mask or not
// yet paid, and the status sharing a bit with the mask, iFood's cancellation counting as
// a cancellation. Written on the order columns of Resumo::ColunasPedido, so that it reads
// the same on the orders and on their day sums.
QString condicaoPedidos()
{
    // Each {name} is replaced by a column through aplicar, and .arg puts the two status codes into
    // %1 and %2. The parameters are bound by ligaFiltro, and '!' is the escape for the like
    // patterns.
    return QStringLiteral(
               "(coalesce({entrega},'') like :entrega escape '!' and ({pagamento} & :pagto or {pagamento}=0) and "
               "coalesce({entrada},'') like :entrada escape '!' and coalesce({caixa},'') like :caixa escape '!') "
               "and if({status}=%1, %2, {status}) & :status")
        .arg(StatusPedido::CancIfood)
        .arg(StatusPedido::Cancelado);
}

QString filtroPedidos()
{
    // The same condition on the order table's own columns, as lerPedidosSelecao uses it.
    return QueryUtility::Resumo::colunasPedido().aplicar(condicaoPedidos());
}

// Sums over the period's orders that pass a filter: its whole days from the day sums the
// database keeps, its partial ends from the orders. somas: the sums of the orders' columns
// (as "sum(pedido.total)"), written again on the day sums (as "sum(r.total)").
QString somaPeriodo(const QString &somas, const QString &filtro)
{
    using namespace QueryUtility::Resumo;
    // The day-sum version is made by text replacement: "sum(pedido.total) t, count(*) n" becomes
    // "sum(r.total) t, sum(r.pedidos) n". So somas must name order columns only as "pedido." and
    // count only as count(*).
    QString nosDias = somas;
    nosDias.replace(QLatin1String("count(*)"), QLatin1String("sum(r.pedidos)")).replace(QLatin1String("pedido."),
                                                                                         QLatin1String("r."));
    // The result is two rows joined by union all: one from the day sums, one from the period's
    // partial ends. Callers wrap it in an outer select that sums both, with coalesce turning an
    // empty side into 0. The placeholders written by dias and bordas are bound through
    // Resumo::vincular with the split from dividir.
    return QStringLiteral("select ") + nosDias + QStringLiteral(" from resumo_pedidos_dia r where ")
        + dias(QStringLiteral("r.dia")) + QStringLiteral(" and ") + colunasResumoPedido().aplicar(filtro)
        + QStringLiteral(" union all select ") + somas + QStringLiteral(" from pedido where ")
        + bordas(QStringLiteral("pedido.horario")) + QStringLiteral(" and ") + colunasPedido().aplicar(filtro);
}

void ligaFiltro(QSqlQuery &q, const QString &caixa, const QString &entrega, const QString &entrada, int pagto,
                int status)
{
    // Text filters become contains patterns through padraoContem; pagto and status are bit masks.
    q.bindValue(QStringLiteral(":entrega"), padraoContem(entrega));
    q.bindValue(QStringLiteral(":pagto"), pagto);
    q.bindValue(QStringLiteral(":entrada"), padraoContem(entrada));
    q.bindValue(QStringLiteral(":caixa"), padraoContem(caixa));
    q.bindValue(QStringLiteral(":status"), status);
}

} // namespace

void AnaliseVendas::RelatorioDiario()
{
    const qint64 ini = inicioPeriodo.toSecsSinceEpoch();
    const qint64 fim = fimPeriodo.toSecsSinceEpoch();

    // iFood's discount for the period, later added to the online payments to make totalIfood.
    descontoIfood = QueryUtility::lerDescIFOOD(ini, fim);
    QueryUtility::LerFormapagtoByData(ini, fim, modeloPagamentos);
    lerTudo(modeloPagamentos);
    modeloPagamentos->setHeaderData(0, Qt::Horizontal, QStringLiteral("Pagto"));
    modeloPagamentos->setHeaderData(1, Qt::Horizontal, QStringLiteral("Total (R$)"));
    double pagamentos = 0;
    pagtoOnline = 0;
    // All payment modes add to pagamentos; only the PagoOnline mode also adds to pagtoOnline.
    for (int r = 0; r < modeloPagamentos->rowCount(); ++r) {
        const double v = modeloPagamentos->index(r, 1).data().toDouble();
        pagamentos += v;
        if (modeloPagamentos->index(r, 0).data().toInt() == ModoPagto::PagoOnline)
            pagtoOnline += v;
    }
    totalIfood = descontoIfood + pagtoOnline;
    ui->label_pagtoifood->setText(reaisOito(pagtoOnline));
    ui->label_descontoifood->setText(reaisOito(descontoIfood));
    ui->label_totalifood->setText(reaisOito(totalIfood));
    ui->label_totalfaturamento->setText(Dinheiro::reais(pagamentos).textoReais());

    QueryUtility::LerFaturamentoByCartao(ini, fim, modeloCartoes);
    lerTudo(modeloCartoes);
    const QStringList titulosCartao = {QStringLiteral("Bandeira"), QStringLiteral("Total (R$)"),
                                       QStringLiteral("Taxa (%)"), QString::fromUtf8("Líquido (R$)")};
    for (int c = 0; c < titulosCartao.size(); ++c)
        modeloCartoes->setHeaderData(c, Qt::Horizontal, titulosCartao.at(c));
    ui->tableView_faturamento->resizeColumnsToContents();
    ui->tableView_faturamentocartao->resizeColumnsToContents();

    int pedidos = 0;
    // Fills the period totals into the members by reference, with void orders left out; on a
    // failed read they are all 0.
    totaisPeriodo(ini, fim, totalEntregas, totalDescontos, totalVendas, totalServico, pedidos);

    // The list is set up with the current filters; its sums below are read separately with the
    // same condition text.
    lerPedidosSelecao(ini, fim, filtroCaixa, filtroEntrega, filtroEntrada, maskPagamento, maskStatus);
    // The list's sums come from the database: a year's list is never read whole.
    double totalSelecao = 0;
    {
        QSqlQuery q;
        // The two rows from somaPeriodo are summed into one; coalesce makes a period with no
        // matching orders read as 0, and a failed read leaves all three at 0.
        q.prepare(QStringLiteral("select coalesce(sum(t),0), coalesce(sum(d),0), coalesce(sum(e),0) from (")
                  + somaPeriodo(QStringLiteral("sum(pedido.total) t, sum(pedido.desconto) d, sum(pedido.entrega) e"),
                                condicaoPedidos())
                  + QStringLiteral(") x"));
        QueryUtility::Resumo::vincular(q, QueryUtility::Resumo::dividir(ini, fim));
        ligaFiltro(q, filtroCaixa, filtroEntrega, filtroEntrada, maskPagamento, maskStatus);
        const bool ok = q.exec() && q.next();
        qCDebug(lcReports) << "somaSelecao" << textoErro(q.lastError());
        totalSelecao = ok ? q.value(0).toDouble() : 0;
        descontoSelecao = ok ? q.value(1).toDouble() : 0;
        entregaSelecao = ok ? q.value(2).toDouble() : 0;
    }
    // Share of the period's sales that the selection holds: 250 of 1000 gives 25.00%. It is 0 when
    // totalVendas is not positive, which avoids a division by zero.
    const double parte = totalVendas > 0 ? totalSelecao / totalVendas * 100 : 0;

    ui->label_total_desconto->setText(oito(totalDescontos));
    ui->label_total_entregas->setText(oito(totalEntregas));
    ui->label_total_desconto_sel->setText(oito(descontoSelecao));
    ui->label_total_entrega_sel->setText(oito(entregaSelecao));
    ui->label_qtde_diario->setText(QString::number(pedidos));
    ui->label_total_selecao->setText(oito(totalSelecao));
    ui->label_total_diario->setText(oito(totalVendas));
    ui->label_perc_selecao->setText(QString::number(parte, 'f', 2) + QLatin1Char('%'));
    // The lines above the Sub-Total add up to it: the period's sales less its discounts,
    // plus its delivery fees, its tables' service and cover charges, and what the payments
    // of the period differ from them by (bills still open, payments of other days' orders).
    ui->label_totalvendas->setText(reaisOito(totalVendas));
    ui->label_totaldesconto->setText(reaisOito(totalDescontos));
    ui->label_totalentregas->setText(reaisOito(totalEntregas));
    ui->label_totalservico->setText(reaisOito(totalServico));
    // With payments 1200, sales 1000, discounts 50, deliveries 100 and service 80, outros is 1200
    // - 1000 + 50 - 100 - 80 = 70. Then 1000 - 50 + 100 + 80 + 70 gives back 1200.
    const Dinheiro outros = Dinheiro::reais(pagamentos) - Dinheiro::reais(totalVendas) + Dinheiro::reais(totalDescontos)
                            - Dinheiro::reais(totalEntregas) - Dinheiro::reais(totalServico);
    ui->label_totaloutros->setText(reaisOito(outros.emReais()));
    ui->label_ifood->setText(reaisOito(descontoIfood));
    // contasPagas and totalDespesas are used as they stand on the object; this method does not
    // read them.
    ui->label_faturamento->setText(reaisOito(pagamentos + descontoIfood - contasPagas - totalDespesas));

    const QStringList titulos = {QStringLiteral("Caixa"), QStringLiteral("Entrada"), QStringLiteral("Entrega"),
                                 QStringLiteral("Desconto\n(R$)"), QStringLiteral("Entrega\n(R$)"),
                                 QStringLiteral("Total\n(R$)"), QStringLiteral("Pagamento"), QStringLiteral("Data")};
    for (int c = 0; c < titulos.size(); ++c)
        modeloPedidos->setHeaderData(c, Qt::Horizontal, titulos.at(c));
    ui->tableView_diario->resizeColumnsToContents();

    // When tipoEstabelecimento is 1, the delivery columns (2, the delivery user, and 4, the
    // delivery fee) are hidden, along with the delivery labels and filter.
    if (configuracoes().tipoEstabelecimento == 1) {
        ui->tableView_diario->setColumnHidden(4, true);
        ui->tableView_diario->setColumnHidden(2, true);
        for (QWidget *w : {static_cast<QWidget *>(ui->label_entregas), static_cast<QWidget *>(ui->label_total_entrega_sel),
                           static_cast<QWidget *>(ui->comboBox_entrega),
                           static_cast<QWidget *>(ui->label_lbltotalentregas),
                           static_cast<QWidget *>(ui->label_total_entregas)})
            w->hide();
    }

    // Ends by running the items refresh, as if its button had been clicked.
    on_pushButton_atualizaritens_clicked();
}

// Keyset paging: each page is ordered by horario then id_pedido and limited to PAGINA_PEDIDOS
// rows. For a later page, depois holds the last row's horario and id_pedido. The lambda captures
// the filters by value, so every later page keeps the filters of this call.
void AnaliseVendas::lerPedidosSelecao(qint64 inicio, qint64 fim, const QString &caixa, const QString &entrega,
                                      const QString &entrada, int pagto, int status)
{
    // A page at a time in time order (the list asks for no order of its own and the view
    // does not sort): the next page goes on after the last order shown.
    const QString sql = QStringLiteral("SELECT user_caixa, user_entrada, user_entrega, desconto, entrega, total, "
                                       "pagamento, horario, horario, id_pedido from pedido where horario >=:data_ini "
                                       "and horario <=:data_fim and ")
        + filtroPedidos();
    modeloPedidos->definir(
        [=](QSqlQuery &q, const QVariantList &depois) {
            // The extra condition means strictly after the last pair: after horario 1000 and id
            // 57, the next page starts at horario 1000 with ids above 57, then moves on to later
            // times.
            q.prepare(sql
                      + (depois.isEmpty() ? QString()
                                          : QStringLiteral(" and horario >= :apos_horario and (horario > :apos_horario "
                                                           "or id_pedido > :apos_pedido)"))
                      + QStringLiteral(" order by horario, id_pedido limit %1").arg(PAGINA_PEDIDOS));
            q.bindValue(QStringLiteral(":data_ini"), inicio);
            q.bindValue(QStringLiteral(":data_fim"), fim);
            ligaFiltro(q, caixa, entrega, entrada, pagto, status);
            if (!depois.isEmpty()) {
                q.bindValue(QStringLiteral(":apos_horario"), depois.at(0));
                q.bindValue(QStringLiteral(":apos_pedido"), depois.at(1));
            }
            // A failed page is logged and reported to modeloPedidos through the return value.
            const bool ok = q.exec();
            if (!ok)
                qCWarning(lcReports) << "lerPedidosSelecao" << textoErro(q.lastError());
            return ok;
        },
        2, PAGINA_PEDIDOS);
}

// Same union as somaPeriodo with only void orders left out. n counts orders (count(*) on the
// orders, sum(r.pedidos) on the day sums), and s adds service and cover charges. On a failed read
// every output is 0.
void AnaliseVendas::totaisPeriodo(qint64 inicio, qint64 fim, double &entregas, double &descontos, double &total,
                                  double &servico, int &pedidos)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("SELECT coalesce(sum(e),0), coalesce(sum(d),0), coalesce(sum(t),0), coalesce(sum(n),0), "
                             "coalesce(sum(s),0) from (")
              + somaPeriodo(QStringLiteral("sum(pedido.entrega) e, sum(pedido.desconto) d, sum(pedido.total) t, "
                                           "count(*) n, sum(pedido.servico) + sum(pedido.couvert) s"),
                            QStringLiteral("{status} not in (") + StatusPedido::anuladosSql() + QStringLiteral(")"))
              + QStringLiteral(") x"));
    QueryUtility::Resumo::vincular(q, QueryUtility::Resumo::dividir(inicio, fim));
    const bool ok = q.exec() && q.next();
    entregas = ok ? q.value(0).toDouble() : 0;
    descontos = ok ? q.value(1).toDouble() : 0;
    total = ok ? q.value(2).toDouble() : 0;
    pedidos = ok ? q.value(3).toInt() : 0;
    servico = ok ? q.value(4).toDouble() : 0;
    qCDebug(lcReports) << "totaisPeriodo" << textoErro(q.lastError()) << entregas << descontos << total;
}

void AnaliseVendas::figurasFaturamento()
{
    // The averages leave the period's last second out; the interval results keep it.
    const qint64 ini = inicioPeriodo.toSecsSinceEpoch();
    const qint64 fim = fimPeriodo.toSecsSinceEpoch();
    // Withdrawals are only shown, and their headers set, when the read succeeded.
    if (lerRetiradas(ini, fim, modeloRetiradas))
        mostraRetiradas();

    MediaFone(ini, fim, modeloMediaFone);
    // Each label is set only when its query returned a row; otherwise it keeps its previous text.
    if (modeloMediaFone->rowCount() > 0) {
        ui->label_ticketmediofone->setText(Dinheiro::deVariant(modeloMediaFone->index(0, 0).data()).textoReais());
        ui->label_numpedidosfone->setText(
            QStringLiteral("(%1 pedidos)").arg(modeloMediaFone->index(0, 1).data().toString()));
    }
    int pessoas = 0;
    MediaMesa(baseComanda, ini, fim, modeloMediaMesa);
    if (modeloMediaMesa->rowCount() > 0) {
        // The table average is per person, not per order: a sum of 400 over 8 people gives 50, and
        // no people gives 0.
        const int mesaPessoas = modeloMediaMesa->index(0, 2).data().toInt();
        const double soma = modeloMediaMesa->index(0, 1).data().toDouble();
        ui->label_ticketmediomesa->setText(Dinheiro::reais(mesaPessoas != 0 ? soma / mesaPessoas : 0.0).textoReais());
        ui->label_numpedidosmesa->setText(
            QString::fromUtf8("(%1 ocorrências)").arg(modeloMediaMesa->index(0, 0).data().toString()));
        ui->label_numpessoasmesa->setText(
            QStringLiteral("(%1 pessoas)").arg(modeloMediaMesa->index(0, 2).data().toString()));
        // pessoas adds the table guests and the comanda order count, one per comanda order.
        pessoas += mesaPessoas;
    }
    MediaComanda(baseComanda, ini, fim, modeloMediaComanda);
    if (modeloMediaComanda->rowCount() > 0) {
        const int contagem = modeloMediaComanda->index(0, 0).data().toInt();
        const double soma = modeloMediaComanda->index(0, 1).data().toDouble();
        // The comanda average is per order: 300 over 6 orders gives 50.
        ui->label_ticketmediocomanda->setText(Dinheiro::reais(contagem != 0 ? soma / contagem : 0.0).textoReais());
        ui->label_numpedidoscomanda->setText(QString::fromUtf8("(%1 ocorrências)").arg(contagem));
        pessoas += contagem;
    }
    MediaGeral(ini, fim, modeloMediaGeral);
    if (modeloMediaGeral->rowCount() > 0) {
        ui->label_media->setText(Dinheiro::deVariant(modeloMediaGeral->index(0, 0).data()).textoReais());
        ui->label_numpedidos->setText(
            QStringLiteral("(%1 pedidos)").arg(modeloMediaGeral->index(0, 1).data().toString()));
    }
    ui->label_pessoas->setText(QString::number(pessoas));
}

bool AnaliseVendas::lerRetiradas(qint64 inicio, qint64 fim, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("SELECT retirada.data,usuario.nome,retirada.valor,retirada.descricao from retirada "
                             "left join usuario on retirada.id_user=usuario.id_usuario where retirada.data >=:data_ini "
                             "and retirada.data <=:data_fim "));
    q.bindValue(QStringLiteral(":data_ini"), int(inicio));
    q.bindValue(QStringLiteral(":data_fim"), int(fim));
    if (!q.exec()) {
        qCWarning(lcReports) << "lerRetiradas" << textoErro(q.lastError());
        return false;
    }
    // The model is only replaced when the query ran.
    modelo->setQuery(q);
    lerTudo(modelo);
    return true;
}

void AnaliseVendas::MediaFone(qint64 inicio, qint64 fim, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    // Delivery orders are those with an address (id_endereco above 0); the average is of total
    // less discount, with the end of the period excluded.
    q.prepare(QStringLiteral("SELECT AVG(total-desconto), COUNT(id_pedido) FROM pedido where id_endereco>0 and "
                             "horario>=:inicio and horario<:final")
              + valido());
    ligaPeriodo(q, inicio, fim);
    q.exec();
    modelo->setQuery(q);
}

void AnaliseVendas::MediaMesa(int comanda, qint64 inicio, qint64 fim, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    // Table orders have no address and a table number below the comanda base; num_pessoas comes
    // from the joined table row.
    q.prepare(QStringLiteral("SELECT COUNT(id_pedido), SUM(total-desconto), SUM(mesa.num_pessoas) FROM pedido left join "
                             "mesa on pedido.id_mesa=mesa.id_mesa where id_endereco=0 and horario>=:inicio and "
                             "horario<:final and num_mesa<:comanda")
              + valido());
    ligaPeriodo(q, inicio, fim);
    q.bindValue(QStringLiteral(":comanda"), comanda);
    q.exec();
    qCDebug(lcReports) << "MediaMesa" << textoErro(q.lastError());
    modelo->setQuery(q);
}

void AnaliseVendas::MediaComanda(int comanda, qint64 inicio, qint64 fim, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    // The rest of the in-house orders: numbers from the comanda base up, or no table at all. For
    // id_mesa 0 no table row is joined, so num_mesa is null and only the second test lets those
    // orders in.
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

void AnaliseVendas::MediaGeral(qint64 inicio, qint64 fim, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    // Every non-void order of the period, from any channel.
    q.prepare(QStringLiteral("SELECT AVG(total-desconto), COUNT(id_pedido) FROM pedido where horario>=:inicio and "
                             "horario<:final")
              + valido());
    ligaPeriodo(q, inicio, fim);
    q.exec();
    modelo->setQuery(q);
}

namespace {
// Dates are bound as yyyy-MM-dd text, both days included and times ignored. A sum over no rows is
// null and reads as 0, as does a failed query.
double somaPorDia(const QString &sql, const QDateTime &inicio, const QDateTime &fim)
{
    QSqlQuery q;
    q.prepare(sql);
    q.bindValue(QStringLiteral(":inicio"), inicio.date().toString(QStringLiteral("yyyy-MM-dd")));
    q.bindValue(QStringLiteral(":fim"), fim.date().toString(QStringLiteral("yyyy-MM-dd")));
    return q.exec() && q.next() ? q.value(0).toDouble() : 0.0;
}
} // namespace

double AnaliseVendas::somaContasPagas(const QDateTime &inicio, const QDateTime &fim)
{
    return somaPorDia(QStringLiteral("select sum(valor) from contaspagas where data>=:inicio and data<=:fim "), inicio,
                      fim);
}

double AnaliseVendas::somaDespesas(const QDateTime &inicio, const QDateTime &fim)
{
    return somaPorDia(QStringLiteral("select sum(valor) from despesas where dia>=:inicio and dia<=:fim "), inicio, fim);
}

void AnaliseVendas::mostraRetiradas()
{
    // Column 1, the user's name, keeps the header the query gives it.
    modeloRetiradas->setHeaderData(0, Qt::Horizontal, QStringLiteral("Data"));
    modeloRetiradas->setHeaderData(2, Qt::Horizontal, QStringLiteral("Valor (R$)"));
    modeloRetiradas->setHeaderData(3, Qt::Horizontal, QString::fromUtf8("Descrição"));
    ui->tableView_retiradas->setModel(modeloRetiradas);
    ui->tableView_retiradas->resizeColumnsToContents();
}

void AnaliseVendas::alteracoesMesas()
{
    // Both ends of the period count, its first and last second included.
    QSqlQuery q;
    // The bounds are text, the first day's start and the last day's 23:59:59 in yy-MM-dd form,
    // compared with dataHora. userCaixa is matched as a contains pattern of the chosen cashier.
    q.prepare(QString::fromUtf8(
        "SELECT dataHora as Data, userEntrada as Entrada, userCaixa as Caixa, quantOrg as Qtde, quantFinal as Nova, "
        "saldo as Saldo, item as Item, format(precoUnit,2) as 'Preço (R$)', format(valorAlt,2) as 'Total (R$)' "
        "from alteracao where dataHora>=:inicio and dataHora<=:final and userCaixa like :caixa escape '!'"));
    q.bindValue(QStringLiteral(":inicio"), inicioPeriodo.toString(QStringLiteral("yy-MM-dd 00:00:00")));
    q.bindValue(QStringLiteral(":final"), fimPeriodo.toString(QStringLiteral("yy-MM-dd 23:59:59")));
    q.bindValue(QStringLiteral(":caixa"), padraoContem(ui->comboBox_mesas->currentData().toString()));
    // On a failed read the model keeps its previous rows and is still set on the view.
    if (q.exec()) {
        modeloAlteracoes->setQuery(q);
        lerTudo(modeloAlteracoes);
    } else {
        qCWarning(lcReports) << "lerAlteracoes" << textoErro(q.lastError());
    }
    ui->tableView_alteracoes->setModel(modeloAlteracoes);
    ui->tableView_alteracoes->resizeColumnsToContents();
}
