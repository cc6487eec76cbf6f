// The on-screen numeric keypad: edits a text of digits and writes the number back to
// the caller's variable when Enter is pressed.
#pragma once

#include "core/dinheiro.h"

#include <QDialog>

namespace Ui {
class Keypad;
}

class Keypad : public QDialog
{
    Q_OBJECT
public:
    explicit Keypad(QWidget *parent = nullptr);
    ~Keypad() override;

    // Must come before exec(): shows the value (empty for 0) and keeps the pointer.
    void setValor(double *valor);
    // The same for money: the typed number is rounded to the cent as it is written.
    void setValor(Dinheiro *valor);
    // Writes the text's number through the target at once and makes it the typed text.
    void setTexto(const QString &texto);
    QString getTexto() const;

public slots:
    void ShowNumber();

private slots:
    void on_pushButtonKey0_clicked();
    void on_pushButtonKey1_clicked();
    void on_pushButtonKey2_clicked();
    void on_pushButtonKey3_clicked();
    void on_pushButtonKey4_clicked();
    void on_pushButtonKey5_clicked();
    void on_pushButtonKey6_clicked();
    void on_pushButtonKey7_clicked();
    void on_pushButtonKey8_clicked();
    void on_pushButtonKey9_clicked();
    void on_pushButtonKeyAC_clicked();
    void on_pushButtonKeyBack_clicked();
    void on_pushButtonKeyDot_clicked();
    void on_pushButtonKeyComma_clicked();
    void on_pushButtonKeyEnter_clicked();
    void on_pushButtonKeyReturn_clicked();

private:
    void digito(QChar d);
    void gravar(double v);

    Ui::Keypad *ui;
    QString m_texto;
    double *m_valor = nullptr;
    Dinheiro *m_dinheiro = nullptr;
};

// Asks a number on the keypad. True (and the value stored) when its absolute value
// differs from the given one.
bool digitaValor(double *valor, QWidget *parent = nullptr);
// Asks a number on the keypad; its absolute value, confirmed or not.
double digitaNovoValor(double valor);
// The same for an amount of money, rounded to the cent.
bool digitaValor(Dinheiro *valor, QWidget *parent = nullptr);
Dinheiro digitaNovoValor(Dinheiro valor);
