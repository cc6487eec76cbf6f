// A table's advance form: built, but no window opens it yet.
#pragma once

#include <QDialog>

namespace Ui {
class Adiantamento;
}

class Adiantamento : public QDialog
{
    Q_OBJECT
public:
    explicit Adiantamento(QWidget *parent = nullptr);
    ~Adiantamento() override;

private:
    Ui::Adiantamento *ui;
};
