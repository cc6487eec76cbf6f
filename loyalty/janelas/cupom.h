// Discount coupons: a tag worth a percentage or an amount off a bill, for one payment
// code, on some weekdays, until a day; a first-purchase kind for new customers.
#pragma once

#include "core/repeticao.h"
#include "data/qu_chaves.h"

#include "core/dinheiro.h"

#include <QDate>
#include <QDialog>

class QSqlQueryModel;
namespace Ui {
class Cupom;
}

class Cupom : public QDialog
{
    Q_OBJECT
public:
    explicit Cupom(QWidget *parent = nullptr);
    ~Cupom() override;

public slots:
    void on_pushButton_minValor_clicked();
    void on_pushButton_validade_clicked();
    void on_checkBox_1aCompra_clicked(bool checked);
    void on_checkBox_ilimitado_clicked(bool checked);
    void on_checkBox_dom_stateChanged(int estado);
    void on_checkBox_seg_stateChanged(int estado);
    void on_checkBox_ter_stateChanged(int estado);
    void on_checkBox_qua_stateChanged(int estado);
    void on_checkBox_qui_stateChanged(int estado);
    void on_checkBox_sex_stateChanged(int estado);
    void on_checkBox_sab_stateChanged(int estado);
    void on_pushButton_ok_clicked();
    void on_radioButton_fixo_clicked();
    void on_radioButton_perc_clicked();
    void on_pushButton_clicked();
    void on_pushButton_cancelar_clicked();
    void showTabela();
    // The mask with the bit set when the state is not 0, else cleared.
    int setarDiaSemana(int estado, int bit, int mascara) const;
    bool lerCupons(QSqlQueryModel *modelo);
    bool apagarCupom(int idCupom, QString *erro);
    // Id 0 inserts. The coupon is valid up to the end of the day given: it stores the
    // local midnight that begins the next day.
    bool gravarCupom(int id, const QString &tag, int modoPag, int diaSemana, int modo, Dinheiro valor, int quant,
                     const QDate &validade);
    void on_tableView_cupons_clicked(const QModelIndex &index);
    void on_pushButton_quantCupom_clicked();
    void on_pushButton_apagar_clicked();
    void checkIlimitado();

private:
    void mostraPercentual();
    bool existePrimeiraCompra() const;

    Ui::Cupom *ui;
    QSqlQueryModel *m_modelo;
    // A fixed discount in reais or a percentage: the same money column keeps both, to the
    // cent (to the hundredth of a percent).
    Dinheiro m_valor;
    QDate m_validade;
    bool m_primeira = false;
    bool m_ilimitado = false;
    int m_modo = 0;
    int m_quant = 0;
    int m_mascara = 0;
    int m_idCupom = 0;
    ChaveDoFormulario m_chave;                       // a new coupon's
    QueryUtility::Chaves::GravacaoComChave m_ultima; // what the last gravarCupom came to
};
