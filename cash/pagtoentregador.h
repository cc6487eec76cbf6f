// Paying the delivery riders at the end of a shift: the riders since the shift start, the
// chosen rider's deliveries and fees, what is due, pending transfers that block the pay,
// the payment (once per shift) and its receipt.
#pragma once

#include <QDialog>

class Login;
class QAbstractItemModel;
class QSqlQueryModel;
namespace Ui { class PagtoEntregador; }

class PagtoEntregador : public QDialog
{
    Q_OBJECT
public:
    explicit PagtoEntregador(QWidget *parent = nullptr);
    ~PagtoEntregador() override;

    // Fills the printer box and the lists of riders, transfers and payments since the start.
    void LerValorEntrega(Login *login, qint64 inicio);

    struct Calculo
    {
        int entregas = 0;
        double bruto = 0;     // fees, iFood's commission taken off the iFood orders
        double liquido = 0;   // the riders' share of the gross
        double devido = 0;    // net less what the rider still owes, plus the daily rate
    };
    // Deliveries: columns id_pedido, user_entrada, entrega. Percentages are whole numbers.
    static Calculo calcula(const QAbstractItemModel *entregas, int taxaIfood, int repasse, double pendente,
                           double diaria);

    int repasse() const { return m_repasse; }

private slots:
    void on_tableView_entregador_clicked(const QModelIndex &index);
    void on_pushButton_ok_clicked();
    void on_pushButton_pagamento_clicked();
    void on_comboBox_impressoras_activated(const QString &texto);
    void on_tableView_pagamento_doubleClicked(const QModelIndex &index);

private:
    void preencheImpressoras();
    void mostraPagamentos();

    Ui::PagtoEntregador *ui;
    Login *m_login = nullptr;
    qint64 m_inicio = 0;
    QSqlQueryModel *m_entregadores;
    QSqlQueryModel *m_transferencias;
    QSqlQueryModel *m_pagamentos;
    QSqlQueryModel *m_impressoras;
    QSqlQueryModel *m_entregas;
    int m_idEntregador = 0;
    int m_linhaEntregador = -1;   // the rider's row of m_entregadores
    double m_diaria = 0;
    double m_pendente = 0;
    double m_liquido = 0;
    int m_repasse = 100;
    QString m_impressora;   // system name of the receipt printer; empty: no receipt
    int m_indiceImpressora = 0;
};
