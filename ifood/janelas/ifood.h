// The shop's iFood account and the integration's day-to-day switches: credentials, the
// station that runs the integration, fee and rounding, the store's availability, the
// alarm, the API generation, the item check, linking the app to the merchant account,
// and the doors to the iFood catalogue and to the list of stores.
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QJsonDocument>

class QSqlQueryModel;
namespace Ui {
class iFood;
}

class iFood : public QDialog
{
    Q_OBJECT
public:
    explicit iFood(QWidget *parent = nullptr);
    ~iFood() override;

    void StatusAlarm();

private slots:
    void on_pushButton_salvar_clicked();
    void on_pushButton_liga_clicked();
    void on_pushButton_desliga_clicked();
    void on_pushButton_play_clicked();
    void on_pushButton_stop_clicked();
    void on_radioButton_10_clicked();
    void on_radioButton_50_clicked();
    void on_pushButton_ifoodCardapio_clicked();
    void on_checkBox_v2021_clicked(bool checked);
    void on_checkBox_chkitem_clicked(bool checked);
    void on_pushButton_userCode_clicked();
    void on_pushButton_userCodeLink_clicked();
    void on_pushButton_token_clicked();
    void on_pushButton_lerlojas_clicked();

private:
    // A setting of the window stored; refused or failed, the box says why and the box goes back.
    bool gravarAjuste(int tag, const QString &valor, QCheckBox *caixa);
    void alterarStatus(bool disponivel);

    Ui::iFood *ui;
    QSqlQueryModel *model;
    int idIfood = 0;
    int arredondamento = 0;
    QJsonDocument respostaUserCode;
};
