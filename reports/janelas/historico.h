// One customer's orders of the last 6 or 12 months, newest first, and the lines of the
// order clicked.
#pragma once

#include <QDialog>

class QModelIndex;
class QSqlQueryModel;
class QStandardItemModel;
namespace Ui {
class Historico;
}

class Historico : public QDialog
{
    Q_OBJECT
public:
    explicit Historico(QWidget *parent = nullptr);
    ~Historico() override;

    // Stores the customer and shows the last 6 months.
    void setIdCliente(int idCliente);

private slots:
    void on_radioButton_6meses_clicked();
    void on_radioButton_12meses_clicked();
    void on_tableView_pedidos_clicked(const QModelIndex &indice);

private:
    void lerPedidos(int meses);

    Ui::Historico *ui;
    int m_idCliente = 0;
    QSqlQueryModel *m_pedidos;
    QSqlQueryModel *m_itens;
    QStandardItemModel *m_detalhes = nullptr;
};
