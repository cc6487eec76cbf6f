// The daily results: the cash closings of the period, the fiscal coupons, the card, cash,
// carnê, coupon and Pix totals, and the sales by weekday.
#include "reports/analisevendas.h"
#include "ui_analisevendas.h"

#include "access/qjsontablemodel.h"
#include "core/dinheiro.h"
#include "core/registro.h"
#include "core/texto.h"
#include "core/utilitarios.h"
#include "core/utilitariosjanela.h"
#include "data/qu_contas.h"
#include "data/qu_fiscal.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>

namespace {

// SQL weekday name of a Unix-time column: MySQL's '%w' gives 0 for Sunday up to 6 for Saturday,
// and elt counts from 1, hence the +1. %1 stands for the column, put in by diaSemana with
// QString::arg, which leaves '%w' untouched.
const char *DIA_SEMANA = "elt(from_unixtime(%1,'%w')+1, 'Domingo', 'Segunda', 'Terça', 'Quarta', 'Quinta', "
                         "'Sexta', 'Sábado') as 'Dia da Semana'";

QString diaSemana(const char *coluna)
{
    return QString::fromUtf8(DIA_SEMANA).arg(QLatin1String(coluna));
}

} // namespace

// Two shapes from one filter. With a cashier name there is one row per closing, showing the
// cashier; without one there is one row per opening day, holding that day's sums. Openings must
// fall strictly inside the period. The shown money columns are format() text, so pix_exato carries
// the raw Pix figure for summing.
void AnaliseVendas::leFechamentoCaixa(const QDateTime &inicio, const QDateTime &fim, const QString &filtro,
                                      QSqlQueryModel *modelo)
{
    // Closings of a user since removed still count under the "every cashier" choice.
    const QString origem = QStringLiteral(
        " from fechamentocaixa left join usuario on fechamentocaixa.id_usuario = usuario.id_usuario where "
        "hor_abertura > :inicio and hor_abertura < :final and coalesce(nome,'') like :filtro escape '!' ");
    QString sql;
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
    q.bindValue(QStringLiteral(":inicio"), inicio.toSecsSinceEpoch());
    q.bindValue(QStringLiteral(":final"), fim.toSecsSinceEpoch());
    q.bindValue(QStringLiteral(":filtro"), padraoContem(filtro));
    q.exec();
    modelo->setQuery(q);
    // Reads every row, so TotalDiario's loop over rowCount adds the Pix of all closings and not
    // just the first batch.
    while (modelo->canFetchMore())
        modelo->fetchMore();
    qCDebug(lcReports) << "leFechamentoCaixa " << filtro << textoErro(q.lastError());
}

void AnaliseVendas::lesat(const QDateTime &inicio, const QDateTime &fim, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    // Total SAT is entrega + total - desconto - servico of the joined order: total 100, entrega
    // 10, desconto 5 and servico 8 give 97.
    q.prepare(QStringLiteral("select from_unixtime(timestamp,'%d/%m/%Y %H:%i') as Data, ") + diaSemana("timestamp")
              + QString::fromUtf8(", desconto as 'Desconto (R$)', entrega as 'Entrega (R$)', servico as 'Serviço (R$)', "
                                  "total as 'Valor (R$)', (entrega + total - desconto - servico) AS 'Total SAT (R$)' "
                                  "from sat_venda left join pedido on sat_venda.pedido = pedido.id_pedido where "
                                  "timestamp > :inicio and timestamp < :final order by timestamp asc"));
    q.bindValue(QStringLiteral(":inicio"), inicio.toSecsSinceEpoch());
    q.bindValue(QStringLiteral(":final"), fim.toSecsSinceEpoch());
    q.exec();
    modelo->setQuery(q);
    qCDebug(lcReports) << "lesat " << textoErro(q.lastError());
}

void AnaliseVendas::on_comboBox_caixaDiario_activated(const QString &)
{
    leFechamentoCaixa(inicioPeriodo, fimPeriodo, ui->comboBox_caixaDiario->currentData().toString(), modeloFechamentos);
    // pix_exato stays in the model for the sums but is hidden from the table.
    ocultarColuna(ui->tableView_selecao, modeloFechamentos, "pix_exato");
    ui->tableView_selecao->resizeColumnsToContents();
}

void AnaliseVendas::TotalDiario()
{
    const QString filtro = ui->comboBox_caixaDiario->currentData().toString();
    leFechamentoCaixa(inicioPeriodo, fimPeriodo, filtro, modeloFechamentos);
    ocultarColuna(ui->tableView_selecao, modeloFechamentos, "pix_exato");
    ui->tableView_selecao->resizeColumnsToContents();
    lesat(inicioPeriodo, fimPeriodo, modeloSat);
    ui->tableView_sat->setVisible(modeloSat->rowCount() > 0);
    ui->tableView_sat->resizeColumnsToContents();

    totalSat = totalCarne = totalCartao = totalDinheiro = totalVendas = 0;
    Dinheiro somaPix;
    // Pix comes from the closings' raw column summed as Dinheiro, not from the payment table read
    // below.
    for (int r = 0; r < modeloFechamentos->rowCount(); ++r)
        somaPix += QueryUtility::dinheiroDaLinha(modeloFechamentos, r, "pix_exato");
    const double pix = somaPix.emReais();

    // Every calendar day of the period, days without payments included.
    double totalSemana[8] = {};
    // dayOfWeek runs from 1 (Monday) to 7 (Sunday), so index 0 is unused. The loop steps one day
    // at a time from inicioPeriodo while before fimPeriodo. From a Monday 00:00 to the next Monday
    // 00:00 it counts one of each weekday, with primeiro on that Monday and ultimo on the Sunday.
    int diasSemana[8] = {};
    QDate primeiro, ultimo;
    for (QDateTime m = inicioPeriodo; m < fimPeriodo; m = m.addDays(1)) {
        if (!primeiro.isValid())
            primeiro = m.date();
        ultimo = m.date();
        ++diasSemana[m.date().dayOfWeek()];
    }

    if (primeiro.isValid()) {
        // The payment window is widened to whole days, from the first day's midnight to the last
        // day's 23:59:59, whatever the period's own times are.
        const qint64 ini = QDateTime(primeiro, QTime(0, 0)).toSecsSinceEpoch();
        const qint64 fim = QDateTime(ultimo, QTime(23, 59, 59)).toSecsSinceEpoch();
        // The payments by hour and code in one statement; each hour falls on one local day
        // (Brazil's offsets are whole hours).
        QSqlQuery q;
        q.prepare(QStringLiteral("select data div 3600, modopagto, sum(valor) from formapagto where data >= :ini and "
                                 "data <= :fim group by data div 3600, modopagto"));
        q.bindValue(QStringLiteral(":ini"), ini);
        q.bindValue(QStringLiteral(":fim"), fim);
        if (!q.exec())
            qCWarning(lcReports) << "TotalDiario pagamentos" << textoErro(q.lastError());
        while (q.next()) {
            // The hour number times 3600 is the hour's start, turned into a local date.
            const QDate dia = QDateTime::fromSecsSinceEpoch(q.value(0).toLongLong() * 3600).date();
            if (dia < primeiro || dia > ultimo)
                continue;
            const double valor = q.value(2).toDouble();
            // Every payment mode counts toward the weekday totals, but only codes 1, 2 and 128 go
            // into the cash, card and totalCarne sums. Other codes therefore appear in the weekday
            // table and not in totalVendas.
            totalSemana[dia.dayOfWeek()] += valor;
            switch (q.value(1).toInt()) {
            case 1: totalDinheiro += valor; break;
            case 2: totalCartao += valor; break;
            case 128: totalCarne += valor; break;
            default: break;
            }
        }
        // The SAT total uses the same whole-day window.
        totalSat = QueryUtility::lerFaturaSat(ini, fim);
    }
    // Pix is not part of totalVendas; it is shown on its own label.
    totalVendas = totalCartao + totalDinheiro + totalCarne;

    QJsonArray semana;
    for (int n = 1; n <= 7; ++n) {
        // Average per occurrence of the weekday, 0 when the weekday did not occur: 300 over two
        // Mondays gives 150.
        const double media = diasSemana[n] > 0 ? totalSemana[n] / diasSemana[n] : 0.0;
        semana.append(QJsonObject{{QStringLiteral("dia"), nomeDiaSemana(n)},
                                  {QStringLiteral("total"), Dinheiro::reais(totalSemana[n]).texto()},
                                  {QStringLiteral("media"), Dinheiro::reais(media).texto()},
                                  {QStringLiteral("dias"), diasSemana[n]}});
    }
    modeloDiaSemana->setJson(semana);
    ui->tableView_diaSemana->resizeColumnsToContents();

    // totalCarne and totalVendas are computed above but not shown here.
    ui->label_totalSat->setText(QStringLiteral("Total S@T R$") + Dinheiro::reais(totalSat).texto());
    ui->label_totalCartao->setText(QString::fromUtf8("Total Cartão R$") + Dinheiro::reais(totalCartao).texto());
    ui->label_totalDinheiro->setText(QStringLiteral("Total Dinheiro R$") + Dinheiro::reais(totalDinheiro).texto());
    ui->label_pixDiario->setText(QStringLiteral("Total PIX R$") + Dinheiro::reais(pix).texto());
}
