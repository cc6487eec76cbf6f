// Paying the delivery riders at the end of a shift: the riders since the shift start, the
// chosen rider's deliveries and fees, what is due, pending transfers that block the pay,
// the payment (once per shift) and its receipt.
#pragma once

#include "cash/saidascaixa.h"

#include <QDialog>

class Login;
class QSqlQueryModel;
class QStandardItemModel;
namespace Ui {
class PagtoEntregador;
}

class PagtoEntregador : public QDialog
{
    Q_OBJECT
public:
    explicit PagtoEntregador(QWidget *parent = nullptr);
    ~PagtoEntregador() override;

    // Fills the printer box and the lists of riders, transfers and payments since the start.
    void LerValorEntrega(Login *login, qint64 inicio);

    int repasse() const { return m_repasse; }

private slots:
    void on_tableView_entregador_clicked(const QModelIndex &index);
    void on_pushButton_ok_clicked();
    void on_pushButton_pagamento_clicked();
    void on_comboBox_impressoras_activated(const QString &texto);
    void on_tableView_pagamento_doubleClicked(const QModelIndex &index);

private:
    void preencheImpressoras();
    void mostraEntregadores();
    void mostraPagamentos();

    Ui::PagtoEntregador *ui;
    Login *m_login = nullptr;
    qint64 m_inicio = 0;
    SaidasCaixa::Entregadores m_lista;
    QStandardItemModel *m_entregadores;
    QStandardItemModel *m_transferencias;
    QSqlQueryModel *m_pagamentos;
    QSqlQueryModel *m_impressoras;
    QStandardItemModel *m_entregas;
    int m_idEntregador = 0;
    int m_linhaEntregador = -1; // the rider's row of m_entregadores
    Dinheiro m_valor;           // what a payment pays: the net fees and the daily rate
    int m_repasse = 100;
    QString m_impressora; // system name of the receipt printer; empty: no receipt
    // The key of the last press whose outcome is not known (its answer was lost): the next
    // press carries it, so a stored try is not stored twice.
    QString m_chave;
    int m_indiceImpressora = 0;
};
