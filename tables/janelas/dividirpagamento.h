// Splits one amount over several payments: rows of value, mode, card brand and amount
// handed over until nothing remains. The opener reads the rows only when the split was
// confirmed with "Ok", which is enabled only once the rows cover the amount to the cent.
#pragma once

#include "tables/calculoconta.h"

#include <QDialog>
#include <QList>
#include <QVariantList>

class QModelIndex;
class QSqlQueryModel;
namespace Ui {
class DividirPagamento;
}

class DividirPagamento : public QDialog
{
    Q_OBJECT
public:
    explicit DividirPagamento(QWidget *parent = nullptr);
    ~DividirPagamento() override;

    void setValorTotal(Dinheiro valor);

    // True only after "Ok": the rows then add up to the amount.
    bool getConfirmado() const { return m_confirmado; }
    int getNumPagamentos() const { return m_numPagamentos; }
    // 16 ("VÁRIOS") for several rows, the row's code for one, 0 for none.
    int getModoPagto() const;
    // The rows as payments, each of the logged-in user and stamped with the moment of the call.
    QList<LinhaPagamento> getLinhas() const;
    QVariantList getValores() const;
    QVariantList getTrocos() const;
    QVariantList getModos() const;
    QVariantList getBandeiras() const;
    // The logged-in user's id once per row: each payment's cashier.
    QVariantList getParcelas() const;
    // The moment of the call, once per row.
    QVariantList getDatas() const;

public slots:
    void GerenciarBotoes();

private slots:
    void on_comboBox_modopagto_activated(int index);
    void on_pushButton_valor_clicked();
    void on_pushButton_troco_clicked();
    void on_pushButton_inserir_clicked();
    void on_tableWidget_doubleClicked(const QModelIndex &index);
    void on_spinBox_parcelas_valueChanged(int valor);
    void on_pushButton_ok_clicked();

private:
    void AtualizaDivisao();

    Ui::DividirPagamento *ui;
    QSqlQueryModel *m_modos;
    QSqlQueryModel *m_bandeiras;
    Dinheiro m_total;
    Dinheiro m_restante;
    int m_numPagamentos = 0;
    Dinheiro m_valorDigitado;
    Dinheiro m_trocoDigitado;
    QList<LinhaPagamento> m_linhas; // what the table shows, one per row
    bool m_confirmado = false;
};
