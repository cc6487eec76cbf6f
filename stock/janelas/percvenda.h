// Mark-up ranges: named percentages added to a cost price to give a sale price, offered
// by the stock entry when it turns an invoice line into a new item.
#pragma once

#include <QDialog>

class QSqlQueryModel;
namespace Ui {
class PercVenda;
}

class PercVenda : public QDialog
{
    Q_OBJECT
public:
    explicit PercVenda(QWidget *parent = nullptr);
    ~PercVenda() override;

private slots:
    void on_tableView_faixas_clicked(const QModelIndex &index);
    void on_pushButton_ok_clicked();

private:
    void novaFaixa();

    Ui::PercVenda *ui;
    QSqlQueryModel *model;
    int idFaixa = 0;
};
