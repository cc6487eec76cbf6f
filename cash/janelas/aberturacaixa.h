// The change fund of every cashier: the money in the drawer when a shift starts, kept
// until a manager changes it here.
#pragma once

#include <QDialog>

class Login;
class QSortFilterProxyModel;
class QSqlQueryModel;
namespace Ui {
class AberturaCaixa;
}

class AberturaCaixa : public QDialog
{
    Q_OBJECT
public:
    explicit AberturaCaixa(Login *login, QWidget *parent = nullptr);
    ~AberturaCaixa() override;

private slots:
    void on_tableView_caixa_clicked(const QModelIndex &index);

private:
    void mostraLista();

    Ui::AberturaCaixa *ui;
    QSqlQueryModel *m_modelo;
    QSortFilterProxyModel *m_proxy;
    int m_linha = -1;
};
