// The stores (merchants) the shop's iFood account reaches, and which of them the
// integration serves: "Ler Lojas" brings the list up to date from iFood, a double click
// switches a store between active and inactive.
#pragma once

#include <QDialog>
#include <QJsonDocument>

class QSqlQueryModel;
namespace Ui {
class ifood_lojas;
}

class ifood_lojas : public QDialog
{
    Q_OBJECT
public:
    explicit ifood_lojas(QWidget *parent = nullptr);
    ~ifood_lojas() override;

public slots:
    // Merges the merchant list into the stored one; false (nothing changed) when the
    // reply is not a list or the write failed.
    bool gravarLojas(const QJsonDocument &merchants);

private slots:
    void on_pushButton_lerlojas_clicked();
    void on_tableView_doubleClicked(const QModelIndex &index);

private:
    void lerLista();
    void ajustarLargura();

    Ui::ifood_lojas *ui;
    QSqlQueryModel *model;
};
