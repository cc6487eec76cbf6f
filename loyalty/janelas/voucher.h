// Vouchers: an amount granted to one customer, taken off a later bill once. The window
// finds customers, issues vouchers to them and deletes the ones never used.
#pragma once

#include "core/repeticao.h"

#include "core/dinheiro.h"

#include <QDialog>

class Login;
class QSortFilterProxyModel;
class QSqlQueryModel;
namespace Ui {
class Voucher;
}

class Voucher : public QDialog
{
    Q_OBJECT
public:
    explicit Voucher(QWidget *parent = nullptr);
    ~Voucher() override;

    // The opener's connection holder and the search to start with (the customer chosen
    // in the opener, or empty); call before exec().
    void iniciar(Login *login, const QString &procura);

private slots:
    void on_pushButton_procura_clicked();
    void on_tableView_usuarios_doubleClicked(const QModelIndex &index);
    void on_tableView_vouchers_doubleClicked(const QModelIndex &index);

private:
    Ui::Voucher *ui;
    Login *m_login = nullptr;
    QString m_procura;
    int m_idCliente = 0;
    QString m_nome;
    QSqlQueryModel *m_clientes = nullptr;
    QSortFilterProxyModel *m_proxy = nullptr;
    QSqlQueryModel *m_vouchers = nullptr;
    ChaveDoFormulario m_chave; // a voucher's, by the customer
};
