/*
 * Turns the two calendar picks into a local-time period in epoch seconds, from the first day's
 * midnight to the last day's 23:59:59. Each click reloads card sales per brand for that period
 * into a query model. The table shows that model through a sort proxy. The proxy, header sorting
 * and the number delegate for the total column are set up on the first load only.
 */
#include "cash/janelas/gestaobandeiras.h"
#include "ui_gestaobandeiras.h"

#include "access/janelas/formatadores.h"
#include "core/relogio.h"
#include "core/utilitarios.h"
#include "core/janelas/utilitariosjanela.h"
#include "data/qu_caixa.h"

#include <QSortFilterProxyModel>
#include <QSqlQueryModel>

namespace {

qint64 segundos(const QDate &dia, const QTime &hora)
{
    const QDateTime momento(dia, hora, Qt::LocalTime);
    // A day whose midnight is skipped by a clock change starts at its first real second.
    return momento.isValid() ? momento.toSecsSinceEpoch() : dia.startOfDay(Qt::LocalTime).toSecsSinceEpoch();
}

} // namespace

GestaoBandeiras::GestaoBandeiras(QWidget *parent)
    : QDialog(parent),
      ui(new Ui::GestaoBandeiras),
      m_modelo(new QSqlQueryModel(this)),
      m_proxy(new QSortFilterProxyModel(this))
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());
    const QDate hoje = Relogio::agora().date();
    ui->calendarWidget_inicio->setSelectedDate(hoje);
    ui->calendarWidget_final->setSelectedDate(hoje);
    // A calendar not clicked yet stands for the day it shows.
    m_inicio = segundos(ui->calendarWidget_inicio->selectedDate(), QTime(0, 0, 0));
    // Both ends start on today, so before any click the period is today from 00:00:00 to 23:59:59.
    m_fim = segundos(ui->calendarWidget_final->selectedDate(), QTime(23, 59, 59));
}

GestaoBandeiras::~GestaoBandeiras()
{
    delete ui;
}

void GestaoBandeiras::on_calendarWidget_inicio_clicked(const QDate &)
{
    m_inicio = segundos(ui->calendarWidget_inicio->selectedDate(), QTime(0, 0, 0));
    AtualizaTela();
}

void GestaoBandeiras::on_calendarWidget_final_clicked(const QDate &)
{
    m_fim = segundos(ui->calendarWidget_final->selectedDate(), QTime(23, 59, 59));
    AtualizaTela();
}

void GestaoBandeiras::AtualizaTela()
{
    // A start after the end, say 10th to 9th, empties the table instead of querying.
    if (m_inicio > m_fim) {
        m_modelo->clear();
        return;
    }
    QueryUtility::Turnos::LerVendasBandeira(int(m_inicio), int(m_fim), m_modelo);
    m_modelo->setHeaderData(ColunaVendaBandeira::Bandeira, Qt::Horizontal, QStringLiteral("Bandeira"));
    m_modelo->setHeaderData(ColunaVendaBandeira::Total, Qt::Horizontal, QStringLiteral("Total (R$)"));
    // Checked so repeated reloads attach no further delegate. The dynamic proxy re-sorts on its
    // own when the model is refilled.
    if (ui->tableView->model() != m_proxy) {
        m_proxy->setSourceModel(m_modelo);
        m_proxy->setDynamicSortFilter(true);
        ui->tableView->setModel(m_proxy);
        ordenarPeloCabecalho(ui->tableView);
        ui->tableView->setItemDelegateForColumn(ColunaVendaBandeira::Total, new NumberFormatDelegate(this));
    }
    ui->tableView->resizeColumnsToContents();
}
