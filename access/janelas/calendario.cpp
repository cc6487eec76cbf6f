/*
 * Date picker dialog plus two static conversions between a local calendar day and seconds since
 * the epoch. The opener seeds the day with dataDeSegundos or setSelectedDate, optionally limits it
 * with setDateRange, and reads the chosen day back after a click closes the window.
 */
#include "access/janelas/calendario.h"
#include "ui_calendario.h"

#include "core/relogio.h"

Calendario::Calendario(QWidget *parent) : QDialog(parent), ui(new Ui::Calendario)
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());
}

Calendario::~Calendario()
{
    delete ui;
}

QDate Calendario::dataDoMomento(qint64 segundos)
{
    // Example: the first second of a local day and its last second both map to that same day.
    return QDateTime::fromSecsSinceEpoch(segundos, Qt::LocalTime).date();
}

qint64 Calendario::inicioDoDia(const QDate &data)
{
    // startOfDay copes with days whose midnight is skipped by daylight saving.
    return data.startOfDay(Qt::LocalTime).toSecsSinceEpoch();
}

void Calendario::dataDeSegundos(qint64 segundos)
{
    // Zero stands for no date: today is shown, and m_data keeps whatever it held before.
    if (segundos == 0) {
        ui->calendarWidget->setSelectedDate(Relogio::agora().date());
        return;
    }
    m_data = dataDoMomento(segundos);
    ui->calendarWidget->setSelectedDate(m_data);
}

void Calendario::setSelectedDate(const QDate &data)
{
    ui->calendarWidget->setSelectedDate(data);
}

void Calendario::setDateRange(const QDate &minimo, const QDate &maximo)
{
    ui->calendarWidget->setDateRange(minimo, maximo);
}

QDate Calendario::selectedDate() const
{
    return ui->calendarWidget->selectedDate();
}

qint64 Calendario::segundosDaData() const
{
    // Reads the widget, not m_data, so a day clicked or set through setSelectedDate is the one
    // returned.
    return inicioDoDia(selectedDate());
}

void Calendario::on_calendarWidget_clicked(const QDate &)
{
    close();
}
