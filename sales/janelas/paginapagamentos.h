// The "Pagamento" page of the sales window: the instalments paid on a day or by a customer
// or order, their totals by kind of payment, the receipt of each and the order of one.
#pragma once

#include <QWidget>

class EscolhaImpressoras;
class Login;
class QDate;
class QModelIndex;
class QSqlQueryModel;
namespace Ui {
class PaginaPagamentos;
}

class PaginaPagamentos : public QWidget
{
    Q_OBJECT
public:
    explicit PaginaPagamentos(QWidget *parent = nullptr);
    ~PaginaPagamentos() override;

    // What the page works with, lent by the window before it is shown: the connection of
    // the login (null: the default one) and the station's printer choices; the receipts'
    // printer is shown in the page's combo.
    void iniciar(Login *conexao, EscolhaImpressoras *impressoras);
    // Only managers choose the receipts' printer.
    void permitirEscolhaImpressora(bool permitir);
    // The list let go (the window does it when its pages are switched).
    void limpar();

signals:
    // A day's payments were read: the window lets the lists of its other pages go.
    void diaLido();

private slots:
    void on_calendarWidget_pagto_clicked(const QDate &data);
    void on_pushButton_pagto_clicked();
    void on_pushButton_printpagto_clicked();
    void on_tableView_pagto_doubleClicked(const QModelIndex &index);
    void on_pushButton_pagtovisualizar_clicked();
    void on_comboBox_parcelas_activated(int index);

private:
    friend class TstVendaPaginas;

    // The list's titles and columns, and its totals by kind of payment.
    void mostrarPagamentos();
    // One receipt per selected instalment, to the receipts' printer.
    void imprimirRecibos();

    Ui::PaginaPagamentos *ui;
    Login *conexao = nullptr;
    EscolhaImpressoras *impressoras = nullptr;
    QSqlQueryModel *modelo;
};
