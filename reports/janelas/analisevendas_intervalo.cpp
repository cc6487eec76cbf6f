// The period's order list and totals, the payments, the averages of the revenue tab, the
// withdrawals and the table-change log.
#include "reports/janelas/analisevendas.h"
#include "ui_analisevendas.h"

#include "core/janelas/utilitariosjanela.h"
#include "core/codigos.h"
#include "core/dinheiro.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "core/registro.h"
#include "data/qu_analise.h"
#include "data/qu_caixa.h"
#include "data/qu_pedidos.h"
#include "data/qu_resumo.h"
#include "reports/modelopaginado.h"
#include "reports/textorelatorio.h"

#include <QDebug>
#include <QSqlQuery>
#include <QSqlQueryModel>

namespace {

// The rows of a page of the order list.
constexpr int PAGINA_PEDIDOS = 500;

// Right-justifies the value's text to 8 characters, so a 5-character text gets 3 leading spaces. A
// longer text is left whole, because rightJustified does not truncate by default.
QString oito(Dinheiro valor)
{
    return valor.texto().rightJustified(8);
}

QString reaisOito(Dinheiro valor)
{
    return QStringLiteral("R$ ") + oito(valor);
}

// Builds the order filter from the window's settings. The page reader and the database sums get
// the same filter, so the list and its totals agree.
QueryUtility::Analise::FiltroPedidos filtro(const QString &caixa, const QString &entrega, const QString &entrada,
                                            int pagto, int status)
{
    QueryUtility::Analise::FiltroPedidos f;
    f.caixa = caixa;
    f.entrega = entrega;
    f.entrada = entrada;
    f.pagamento = pagto;
    f.status = status;
    return f;
}

} // namespace

// Refreshes the revenue and order tabs: the payment modes and card brands, the iFood figures, the
// period's totals, the filtered list with its sums, and the summary lines. At the end it rebuilds
// the items table.
void AnaliseVendas::RelatorioDiario()
{
    const qint64 ini = inicioPeriodo.toSecsSinceEpoch();
    const qint64 fim = fimPeriodo.toSecsSinceEpoch();

    descontoIfood = QueryUtility::Pedidos::lerDescIFOOD(ini, fim);
    QueryUtility::Turnos::LerFormapagtoByData(ini, fim, modeloPagamentos);
    lerTudo(modeloPagamentos);
    modeloPagamentos->setHeaderData(ColunaFaturamentoModo::ModoPagto, Qt::Horizontal, QStringLiteral("Pagto"));
    modeloPagamentos->setHeaderData(ColunaFaturamentoModo::Total, Qt::Horizontal, QStringLiteral("Total (R$)"));
    Dinheiro pagamentos;
    pagtoOnline = Dinheiro();
    // Every payment row adds to the sub-total. Rows whose mode is PagoOnline also add to the
    // online payment figure.
    for (int r = 0; r < modeloPagamentos->rowCount(); ++r) {
        const Dinheiro v = Dinheiro::deVariant(modeloPagamentos->index(r, ColunaFaturamentoModo::Total).data());
        pagamentos += v;
        if (modeloPagamentos->index(r, ColunaFaturamentoModo::ModoPagto).data().toInt() == ModoPagto::PagoOnline)
            pagtoOnline += v;
    }
    // The iFood total is its online payments plus the iFood discount, e.g. 200.00 + 15.00 =
    // 215.00.
    totalIfood = descontoIfood + pagtoOnline;
    ui->label_pagtoifood->setText(reaisOito(pagtoOnline));
    ui->label_descontoifood->setText(reaisOito(descontoIfood));
    ui->label_totalifood->setText(reaisOito(totalIfood));
    ui->label_totalfaturamento->setText(pagamentos.textoReais());

    QueryUtility::Turnos::LerFaturamentoByCartao(ini, fim, modeloCartoes);
    lerTudo(modeloCartoes);
    const QList<QPair<int, QString>> titulosCartao = {
        {ColunaFaturamentoCartao::Bandeira, QStringLiteral("Bandeira")},
        {ColunaFaturamentoCartao::Total, QStringLiteral("Total (R$)")},
        {ColunaFaturamentoCartao::Taxa, QStringLiteral("Taxa (%)")},
        {ColunaFaturamentoCartao::Liquido, QString::fromUtf8("Líquido (R$)")}};
    for (const auto &t : titulosCartao)
        modeloCartoes->setHeaderData(t.first, Qt::Horizontal, t.second);
    ui->tableView_faturamento->resizeColumnsToContents();
    ui->tableView_faturamentocartao->resizeColumnsToContents();

    int pedidos = 0;
    // Writes the period's totals straight into the member fields that the labels and the Telegram
    // report read.
    totaisPeriodo(ini, fim, totalEntregas, totalDescontos, totalVendas, totalServico, pedidos);

    lerPedidosSelecao(ini, fim, filtroCaixa, filtroEntrega, filtroEntrada, maskPagamento, maskStatus);
    // The list's sums come from the database: a year's list is never read whole.
    const QueryUtility::Analise::SomaPedidos selecao = QueryUtility::Analise::SomaSelecaoPedidos(
        ini, fim, filtro(filtroCaixa, filtroEntrega, filtroEntrada, maskPagamento, maskStatus));
    const Dinheiro totalSelecao = selecao.total;
    descontoSelecao = selecao.desconto;
    entregaSelecao = selecao.entrega;
    // Gives the selection's share of the period's sales, and 0 when the period has no positive
    // total. For example, 250.00 of 1000.00 shows "25.00%".
    const double parte = totalVendas > Dinheiro() ? totalSelecao.emReais() / totalVendas.emReais() * 100 : 0;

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
    // This balancing line makes the listed lines add up to the payments. For example, payments
    // 1100, sales 1000, discounts 50, deliveries 80 and service 20 give 1100 - 1000 + 50 - 80 - 20
    // = 50.
    const Dinheiro outros = pagamentos - totalVendas + totalDescontos - totalEntregas - totalServico;
    ui->label_totaloutros->setText(reaisOito(outros));
    ui->label_ifood->setText(reaisOito(descontoIfood));
    // contasPagas and totalDespesas are not set here; this line uses whatever the last refresh
    // that wrote them stored.
    ui->label_faturamento->setText(reaisOito(pagamentos + descontoIfood - contasPagas - totalDespesas));

    {
        using namespace ColunaPaginaPedidos;
        // These headers go on the paged model that lerPedidosSelecao has just defined.
        const QList<QPair<int, QString>> titulos = {
            {UserCaixa, QStringLiteral("Caixa")},       {UserEntrada, QStringLiteral("Entrada")},
            {UserEntrega, QStringLiteral("Entrega")},   {Desconto, QStringLiteral("Desconto\n(R$)")},
            {Entrega, QStringLiteral("Entrega\n(R$)")}, {Total, QStringLiteral("Total\n(R$)")},
            {Pagamento, QStringLiteral("Pagamento")},   {Horario, QStringLiteral("Data")}};
        for (const auto &t : titulos)
            modeloPedidos->setHeaderData(t.first, Qt::Horizontal, t.second);
    }
    ui->tableView_diario->resizeColumnsToContents();

    // When the establishment type setting is 1, the delivery columns, combo and labels are hidden.
    if (configuracoes().tipoEstabelecimento == 1) {
        ui->tableView_diario->setColumnHidden(ColunaPaginaPedidos::Entrega, true);
        ui->tableView_diario->setColumnHidden(ColunaPaginaPedidos::UserEntrega, true);
        for (QWidget *w :
             {static_cast<QWidget *>(ui->label_entregas), static_cast<QWidget *>(ui->label_total_entrega_sel),
              static_cast<QWidget *>(ui->comboBox_entrega), static_cast<QWidget *>(ui->label_lbltotalentregas),
              static_cast<QWidget *>(ui->label_total_entregas)})
            w->hide();
    }

    // Last step: the items table is re-read for the same period and category.
    on_pushButton_atualizaritens_clicked();
}

void AnaliseVendas::lerPedidosSelecao(qint64 inicio, qint64 fim, const QString &caixa, const QString &entrega,
                                      const QString &entrada, int pagto, int status)
{
    // A page at a time in time order (the list asks for no order of its own and the view
    // does not sort).
    const QueryUtility::Analise::FiltroPedidos f = filtro(caixa, entrega, entrada, pagto, status);
    // Each page reads PAGINA_PEDIDOS rows after the key values in depois. The second argument is
    // the number of columns from ChaveHorario up to Quantas. The filter and the ends are copied
    // into the lambda.
    modeloPedidos->definir(
        [=](QSqlQuery &q, const QVariantList &depois) {
            return QueryUtility::Analise::LerPaginaPedidos(q, inicio, fim, f, depois, PAGINA_PEDIDOS);
        },
        ColunaPaginaPedidos::Quantas - ColunaPaginaPedidos::ChaveHorario, PAGINA_PEDIDOS);
}

void AnaliseVendas::totaisPeriodo(qint64 inicio, qint64 fim, Dinheiro &entregas, Dinheiro &descontos, Dinheiro &total,
                                  Dinheiro &servico, int &pedidos)
{
    // A single database sum of the period's orders fills all five outputs.
    const QueryUtility::Analise::SomaPedidos s = QueryUtility::Analise::SomaPeriodoPedidos(inicio, fim);
    entregas = s.entrega;
    descontos = s.desconto;
    total = s.total;
    servico = s.servico;
    pedidos = s.pedidos;
}

void AnaliseVendas::figurasFaturamento()
{
    // The averages leave the period's last second out; the interval results keep it.
    const qint64 ini = inicioPeriodo.toSecsSinceEpoch();
    const qint64 fim = fimPeriodo.toSecsSinceEpoch();
    // The withdrawals are shown only when the query reports success; otherwise the table keeps its
    // earlier model.
    if (QueryUtility::Analise::LerRetiradasPeriodo(ini, fim, modeloRetiradas))
        mostraRetiradas();

    QueryUtility::Analise::LerMediaFone(ini, fim, modeloMediaFone);
    // Each average is shown only when its query returns a row. With no row, its labels keep the
    // text of the previous refresh.
    if (modeloMediaFone->rowCount() > 0) {
        ui->label_ticketmediofone->setText(
            Dinheiro::deVariant(modeloMediaFone->index(0, ColunaMediaPedidos::Media).data()).textoReais());
        ui->label_numpedidosfone->setText(
            QStringLiteral("(%1 pedidos)")
                .arg(modeloMediaFone->index(0, ColunaMediaPedidos::Pedidos).data().toString()));
    }
    int pessoas = 0;
    QueryUtility::Analise::LerMediaMesa(baseComanda, ini, fim, modeloMediaMesa);
    if (modeloMediaMesa->rowCount() > 0) {
        const int mesaPessoas = modeloMediaMesa->index(0, ColunaSomaMesas::Pessoas).data().toInt();
        const Dinheiro soma = Dinheiro::deVariant(modeloMediaMesa->index(0, ColunaSomaMesas::Soma).data());
        // The table ticket is the sum divided by the people served, e.g. 600.00 over 20 people
        // gives 30.00.
        ui->label_ticketmediomesa->setText(soma.divididoPor(mesaPessoas).textoReais());
        ui->label_numpedidosmesa->setText(
            QString::fromUtf8("(%1 ocorrências)")
                .arg(modeloMediaMesa->index(0, ColunaSomaMesas::Ocorrencias).data().toString()));
        ui->label_numpessoasmesa->setText(
            QStringLiteral("(%1 pessoas)").arg(modeloMediaMesa->index(0, ColunaSomaMesas::Pessoas).data().toString()));
        pessoas += mesaPessoas;
    }
    QueryUtility::Analise::LerMediaComanda(baseComanda, ini, fim, modeloMediaComanda);
    if (modeloMediaComanda->rowCount() > 0) {
        const int contagem = modeloMediaComanda->index(0, ColunaSomaComandas::Ocorrencias).data().toInt();
        const Dinheiro soma = Dinheiro::deVariant(modeloMediaComanda->index(0, ColunaSomaComandas::Soma).data());
        // The comanda ticket divides by occurrences, and each comanda counts as one person in the
        // total below.
        ui->label_ticketmediocomanda->setText(soma.divididoPor(contagem).textoReais());
        ui->label_numpedidoscomanda->setText(QString::fromUtf8("(%1 ocorrências)").arg(contagem));
        pessoas += contagem;
    }
    QueryUtility::Analise::LerMediaGeral(ini, fim, modeloMediaGeral);
    if (modeloMediaGeral->rowCount() > 0) {
        ui->label_media->setText(
            Dinheiro::deVariant(modeloMediaGeral->index(0, ColunaMediaPedidos::Media).data()).textoReais());
        ui->label_numpedidos->setText(
            QStringLiteral("(%1 pedidos)")
                .arg(modeloMediaGeral->index(0, ColunaMediaPedidos::Pedidos).data().toString()));
    }
    ui->label_pessoas->setText(QString::number(pessoas));
}

Dinheiro AnaliseVendas::somaContasPagas(const QDateTime &inicio, const QDateTime &fim)
{
    // Only the dates are passed, so whole days count, whatever the times of the period's ends.
    return QueryUtility::Analise::SomaContasPagasDias(inicio.date(), fim.date());
}

Dinheiro AnaliseVendas::somaDespesas(const QDateTime &inicio, const QDateTime &fim)
{
    return QueryUtility::Analise::SomaDespesasDias(inicio.date(), fim.date());
}

// Sets the withdrawal headers and puts the model in its view. figurasFaturamento calls it after a
// successful read.
void AnaliseVendas::mostraRetiradas()
{
    modeloRetiradas->setHeaderData(ColunaRetiradaPeriodo::Data, Qt::Horizontal, QStringLiteral("Data"));
    modeloRetiradas->setHeaderData(ColunaRetiradaPeriodo::Valor, Qt::Horizontal, QStringLiteral("Valor (R$)"));
    modeloRetiradas->setHeaderData(ColunaRetiradaPeriodo::Descricao, Qt::Horizontal, QString::fromUtf8("Descrição"));
    ui->tableView_retiradas->setModel(modeloRetiradas);
    ui->tableView_retiradas->resizeColumnsToContents();
}

void AnaliseVendas::alteracoesMesas()
{
    // Both ends of the period count, its first and last second included.
    QueryUtility::Analise::LerAlteracoesMesas(inicioPeriodo.date(), fimPeriodo.date(),
                                              ui->comboBox_mesas->currentData().toString(), modeloAlteracoes);
    // The model is set on the view on each call, after the query has filled it.
    ui->tableView_alteracoes->setModel(modeloAlteracoes);
    ui->tableView_alteracoes->resizeColumnsToContents();
}
