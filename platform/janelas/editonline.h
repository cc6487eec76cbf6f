// Which of the sixteen complement slots an item of the online catalogue offers: one box
// per slot, named after the complement groups in it. OK sends the item's new mask to the
// platform; the opener asks getAceito() whether it was stored.
#pragma once

#include <QDialog>

class QAbstractItemModel;
class QCheckBox;
namespace Ui {
class EditOnline;
}

class EditOnline : public QDialog
{
    Q_OBJECT
public:
    explicit EditOnline(QWidget *parent = nullptr);
    ~EditOnline() override;

    void setDados(int idLoja, int idPrecoItem, const QString &codigo, const QString &nome, const QString &tipo,
                  const QString &tamanho, int mascara, const QAbstractItemModel *complementos);
    bool getAceito() const { return m_aceito; }
    int mascara() const { return m_mascara; }
    QCheckBox *caixaSlot(int slot) const;

private slots:
    void on_buttonBox_accepted();
    void on_checkBox_ad0_clicked(bool marcado);
    void on_checkBox_ad1_clicked(bool marcado);
    void on_checkBox_ad2_clicked(bool marcado);
    void on_checkBox_ad3_clicked(bool marcado);
    void on_checkBox_ad4_clicked(bool marcado);
    void on_checkBox_ad5_clicked(bool marcado);
    void on_checkBox_ad6_clicked(bool marcado);
    void on_checkBox_ad7_clicked(bool marcado);
    void on_checkBox_ad8_clicked(bool marcado);
    void on_checkBox_ad9_clicked(bool marcado);
    void on_checkBox_ad10_clicked(bool marcado);
    void on_checkBox_ad11_clicked(bool marcado);
    void on_checkBox_ad12_clicked(bool marcado);
    void on_checkBox_ad13_clicked(bool marcado);
    void on_checkBox_ad14_clicked(bool marcado);
    void on_checkBox_ad15_clicked(bool marcado);

private:
    void marcaSlot(int slot, bool marcado);

    Ui::EditOnline *ui;
    int m_idLoja = 0;
    int m_idPrecoItem = 0;
    // Bits above 15 are the platform's and go back as they came.
    int m_mascara = 0;
    bool m_aceito = false;
    const QAbstractItemModel *m_complementos = nullptr;
};
