// Card sales per brand over a period picked on two calendars, gross of the brands' fees.
#pragma once

#include <QDialog>

class QSortFilterProxyModel;
class QSqlQueryModel;
namespace Ui {
class GestaoBandeiras;
}

class GestaoBandeiras : public QDialog
{
    Q_OBJECT
public:
    explicit GestaoBandeiras(QWidget *parent = nullptr);
    ~GestaoBandeiras() override;

    // The period's ends in epoch seconds: the first day's 00:00:00 and the last day's
    // 23:59:59, local time.
    qint64 inicio() const { return m_inicio; }
    qint64 fim() const { return m_fim; }

public slots:
    void AtualizaTela();

private slots:
    void on_calendarWidget_inicio_clicked(const QDate &data);
    void on_calendarWidget_final_clicked(const QDate &data);

private:
    Ui::GestaoBandeiras *ui;
    QSqlQueryModel *m_modelo;
    QSortFilterProxyModel *m_proxy;
    qint64 m_inicio = 0;
    qint64 m_fim = 0;
};
