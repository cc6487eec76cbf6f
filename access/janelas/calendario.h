// The date picker: a click on a day closes it; the opener reads the date back as a
// date or as seconds since the epoch (64-bit, so dates after 2038 are right).
#pragma once

#include <QDate>
#include <QDialog>

namespace Ui {
class Calendario;
}

class Calendario : public QDialog
{
    Q_OBJECT
public:
    explicit Calendario(QWidget *parent = nullptr);
    ~Calendario() override;

    // 0 selects today; otherwise the local calendar day of the moment.
    void dataDeSegundos(qint64 segundos);
    void setSelectedDate(const QDate &data);
    void setDateRange(const QDate &minimo, const QDate &maximo);
    QDate selectedDate() const;
    // The first second of the selected day in local time.
    qint64 segundosDaData() const;

    // The conversions, usable without a window.
    static QDate dataDoMomento(qint64 segundos);
    static qint64 inicioDoDia(const QDate &data);

private slots:
    void on_calendarWidget_clicked(const QDate &data);

private:
    Ui::Calendario *ui;
    QDate m_data;
};
