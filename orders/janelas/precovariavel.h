// Sells a catalogue entry whose price is typed at the moment of sale: quantity, price and
// remark become one cart line, which the sales window does not reopen as a group.
#pragma once

#include <QDialog>

namespace Ui {
class PrecoVariavel;
}

class PrecoVariavel : public QDialog
{
    Q_OBJECT
public:
    explicit PrecoVariavel(QWidget *parent = nullptr);
    ~PrecoVariavel() override;

    void setItem(int idCardapio);

private slots:
    void on_pushButton_ok_clicked();

private:
    Ui::PrecoVariavel *ui;
    int idCardapio = 0;
};
