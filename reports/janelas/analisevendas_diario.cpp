// The daily results: the cash closings of the period, the fiscal coupons, the card, cash,
// carnê, coupon and Pix totals, and the sales by weekday.
#include "reports/janelas/analisevendas.h"
#include "ui_analisevendas.h"

#include "access/qjsontablemodel.h"
#include "core/dinheiro.h"
#include "core/texto.h"
#include "core/janelas/utilitariosjanela.h"
#include "data/qu_analise.h"
#include "data/qu_contas.h"
#include "data/qu_fiscal.h"
#include "reports/modelopaginado.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSqlQueryModel>

namespace {

// The coupons of a year are read this many at a time.
constexpr int PAGINA_CUPONS = 500;

} // namespace

// Turns the period's ends into epoch seconds and hands them, with the cashier filter, to the
// closings query, which fills the given model; TotalDiario later sums that model's pix_exato
// column.
void AnaliseVendas::leFechamentoCaixa(const QDateTime &inicio, const QDateTime &fim, const QString &filtro,
                                      QSqlQueryModel *modelo)
{
    QueryUtility::Analise::LerFechamentosAnalise(inicio.toSecsSinceEpoch(), fim.toSecsSinceEpoch(), filtro, modelo);
}

// Sets up the fiscal-coupon list to be read in pages of PAGINA_CUPONS rows; each page asks for the
// rows after the key values in depois. The ends are copied into the lambda by value, so the reader
// still holds them after this method returns.
void AnaliseVendas::lesat(const QDateTime &inicio, const QDateTime &fim, ModeloPaginado *modelo)
{
    const qint64 ini = inicio.toSecsSinceEpoch();
    const qint64 fimSeg = fim.toSecsSinceEpoch();
    modelo->definir(
        [=](QSqlQuery &q, const QVariantList &depois) {
            return QueryUtility::Analise::LerPaginaCuponsSat(q, ini, fimSeg, depois, PAGINA_CUPONS);
        },
        2, PAGINA_CUPONS);
}

// Re-reads only the closings when the cashier changes; the coupons and totals stay as the last
// TotalDiario left them.
void AnaliseVendas::on_comboBox_caixaDiario_activated(const QString &)
{
    leFechamentoCaixa(inicioPeriodo, fimPeriodo, ui->comboBox_caixaDiario->currentData().toString(), modeloFechamentos);
    // pix_exato stays in the model because TotalDiario sums it, but it is hidden from the view.
    ocultarColuna(ui->tableView_selecao, modeloFechamentos, "pix_exato");
    ui->tableView_selecao->resizeColumnsToContents();
}

// Rebuilds the daily tab. It fills the closings and the coupons, sums the closings' Pix, totals
// the payments by weekday and by mode, and sets the labels.
void AnaliseVendas::TotalDiario()
{
    const QString filtro = ui->comboBox_caixaDiario->currentData().toString();
    leFechamentoCaixa(inicioPeriodo, fimPeriodo, filtro, modeloFechamentos);
    ocultarColuna(ui->tableView_selecao, modeloFechamentos, "pix_exato");
    ui->tableView_selecao->resizeColumnsToContents();
    lesat(inicioPeriodo, fimPeriodo, modeloSat);
    ui->tableView_sat->setVisible(modeloSat->rowCount() > 0);
    ui->tableView_sat->resizeColumnsToContents();

    // The totals are reset first, so a refresh never adds to the previous period's figures.
    totalSat = Dinheiro();
    totalCarne = totalCartao = totalDinheiro = Dinheiro();
    totalVendas = Dinheiro();
    Dinheiro somaPix;
    for (int r = 0; r < modeloFechamentos->rowCount(); ++r)
        somaPix += QueryUtility::Contas::dinheiroDaLinha(modeloFechamentos, r, "pix_exato");
    const double pix = somaPix.emReais();

    // Every calendar day of the period, days without payments included.
    double totalSemana[8] = {};
    int diasSemana[8] = {};
    QDate primeiro, ultimo;
    // Counts each calendar day the period touches. A period from Monday 00:00 to the next Monday
    // 00:00 steps seven times and gives each weekday a count of 1. An empty period (end not after
    // start) leaves primeiro invalid.
    for (QDateTime m = inicioPeriodo; m < fimPeriodo; m = m.addDays(1)) {
        if (!primeiro.isValid())
            primeiro = m.date();
        ultimo = m.date();
        ++diasSemana[m.date().dayOfWeek()];
    }

    if (primeiro.isValid()) {
        // The query covers whole days: from the first day's midnight to 23:59:59 of the last day.
        const qint64 ini = QDateTime(primeiro, QTime(0, 0)).toSecsSinceEpoch();
        const qint64 fim = QDateTime(ultimo, QTime(23, 59, 59)).toSecsSinceEpoch();
        // The payments by hour and code in one statement; each hour falls on one local day
        // (Brazil's offsets are whole hours), looked up once for the hour's codes.
        qint64 horaLida = -1;
        QDate dia;
        for (const QueryUtility::Analise::PagamentoHora &p : QueryUtility::Analise::LerPagamentosPorHora(ini, fim)) {
            // Consecutive rows of the same hour reuse the date already found.
            if (p.hora != horaLida) {
                horaLida = p.hora;
                dia = QDateTime::fromSecsSinceEpoch(p.hora).date();
            }
            // Hours whose local day falls outside the counted days are left out of every total.
            if (dia < primeiro || dia > ultimo)
                continue;
            totalSemana[dia.dayOfWeek()] += p.valor.emReais();
            // Mode 1 feeds the cash total, mode 2 the card total and mode 128 the carnê total.
            // Every other mode counts only toward the weekday totals.
            switch (p.modo) {
            case 1:
                totalDinheiro += p.valor;
                break;
            case 2:
                totalCartao += p.valor;
                break;
            case 128:
                totalCarne += p.valor;
                break;
            default:
                break;
            }
        }
        totalSat = QueryUtility::Fiscal::lerFaturaSat(ini, fim);
    }
    // This writes the shared totalVendas field, which RelatorioDiario also writes; the value left
    // is the one from whichever ran last.
    totalVendas = totalCartao + totalDinheiro + totalCarne;

    QJsonArray semana;
    for (int n = 1; n <= 7; ++n) {
        // The average divides by the number of such weekdays in the period, and is zero when there
        // are none. For example, two Mondays with 300.00 in all give 150.00.
        const double media = diasSemana[n] > 0 ? totalSemana[n] / diasSemana[n] : 0.0;
        semana.append(QJsonObject{{QStringLiteral("dia"), nomeDiaSemana(n)},
                                  {QStringLiteral("total"), Dinheiro::reais(totalSemana[n]).texto()},
                                  {QStringLiteral("media"), Dinheiro::reais(media).texto()},
                                  {QStringLiteral("dias"), diasSemana[n]}});
    }
    modeloDiaSemana->setJson(semana);
    ui->tableView_diaSemana->resizeColumnsToContents();

    ui->label_totalSat->setText(QStringLiteral("Total S@T R$") + totalSat.texto());
    ui->label_totalCartao->setText(QString::fromUtf8("Total Cartão R$") + totalCartao.texto());
    ui->label_totalDinheiro->setText(QStringLiteral("Total Dinheiro R$") + totalDinheiro.texto());
    ui->label_pixDiario->setText(QStringLiteral("Total PIX R$") + Dinheiro::reais(pix).texto());
}
