// The pass: the orders the kitchen marked ready (status 4), the lines of the picked one,
// and "Finalizar", which sends an order with an address out for delivery (8) and finishes
// any other (16). Refreshes every 5000 ms; a single ready order is picked by itself.
#pragma once

#include <QDialog>
#include <QTimer>

class QModelIndex;
class QSqlQueryModel;
namespace Ui {
class FinalizarPedido;
}

class FinalizarPedido : public QDialog
{
    Q_OBJECT
public:
    explicit FinalizarPedido(QWidget *parent = nullptr);
    ~FinalizarPedido() override;

    int pedidoEscolhido() const { return m_pedido; }

public slots:
    void AtualizarTabela();
    void SearchData();
    void AtualizarDetalhe();
    void MostrarDetalhe(int linha);

private slots:
    void on_pushButton_cancelar_clicked();
    void on_pushButton_finalizar_clicked();
    void on_tableView_lista_doubleClicked(const QModelIndex &index);

private:
    Ui::FinalizarPedido *ui;
    QTimer m_timer;
    QSqlQueryModel *m_lista;
    QSqlQueryModel *m_detalhe;
    int m_pedido = 0;
    int m_endereco = 0;
};
