// One definition per table number: its name (what open tables show and what online
// orders for a table are matched by) and its nickname. Also sends the names to the online
// platform's table map, and rebuilds the free table rows the phones show.
#pragma once

#include <QDialog>

class QModelIndex;
class QSortFilterProxyModel;
class QSqlQueryModel;
namespace Ui {
class ConfigMesas;
}

class ConfigMesas : public QDialog
{
    Q_OBJECT
public:
    explicit ConfigMesas(QWidget *parent = nullptr);
    ~ConfigMesas() override;

    void MostrarMesas();

private slots:
    void on_tableView_mesas_clicked(const QModelIndex &index);
    void on_pushButton_limpar_clicked();
    void on_pushButton_ok_clicked();
    void on_pushButton_online_clicked();
    void on_pushButton_corrigir_clicked();

private:
    bool lerDefinicoes();

    Ui::ConfigMesas *ui;
    int idDefMesa = 0;
    QSqlQueryModel *modelo;
    QSortFilterProxyModel *proxy;
};
