// A store-credit plan for an amount: with or without a down payment, the number of
// instalments and the down payment's value. The parts are whole cents that add up to the
// amount, the remainder cent on the last instalment. The opener reads the plan back.
#pragma once

#include "core/dinheiro.h"

#include <QDialog>

class QSqlQueryModel;
namespace Ui {
class Parcelas;
}

class Parcelas : public QDialog
{
    Q_OBJECT
public:
    explicit Parcelas(QWidget *parent = nullptr);
    ~Parcelas() override;

    // The model is not read; umaParcela allows a single instalment with a down payment.
    void setValorTotal(QSqlQueryModel *modelo, Dinheiro total, bool umaParcela);

    bool getConfirmado() const { return m_confirmado; }
    bool getComEntrada() const { return m_comEntrada; }
    int getNumParcelas() const { return m_numParcelas; }
    // The ordinary instalment; the last of a plan may carry the remainder cent.
    Dinheiro getValorParcela() const { return m_valorParcela; }
    Dinheiro getValorEntrada() const { return m_valorEntrada; }

public slots:
    void atualizavalores();

private slots:
    void on_radioButton_comentrada_clicked();
    void on_radioButton_sementrada_clicked();
    void on_spinBox_parcelas_valueChanged(int n);
    void on_pushButton_entrada_clicked();
    void on_pushButton_ok_clicked();
    void on_pushButton_cancelar_clicked();

private:
    void escolherModo(bool comEntrada);

    Ui::Parcelas *ui;
    Dinheiro m_total;
    Dinheiro m_valorParcela;
    Dinheiro m_valorEntrada;
    int m_numParcelas = 1;
    QString m_maxParcelas;
    bool m_comEntrada = false;
    bool m_confirmado = false;
    bool m_umaParcela = false;
    bool m_valido = true;
    bool m_entradaAutomatica = true;
    int m_prontidao = 0;
};
