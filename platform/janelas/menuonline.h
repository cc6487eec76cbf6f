// The fields of an online menu section of the platform, with its sixteen complement
// slots named after the complement groups that occupy them. The platform takes no
// request that stores a section, so the dialog sends nothing: OK and Cancel only close.
#pragma once

#include <QDialog>

class QAbstractItemModel;
class QCheckBox;
namespace Ui {
class MenuOnline;
}

class MenuOnline : public QDialog
{
    Q_OBJECT
public:
    explicit MenuOnline(QWidget *parent = nullptr);
    ~MenuOnline() override;

    // The store's complement groups (column 1 the name, column 2 the slot mask).
    void setDados(const QAbstractItemModel *complementos);
    QCheckBox *caixaSlot(int slot) const;

private slots:
    void on_checkBox_opcional_clicked();
    void on_checkBox_adicional_clicked();
    void on_checkBox_brinde_clicked();
    void on_checkBox_cardapio_clicked();

private:
    Ui::MenuOnline *ui;
    const QAbstractItemModel *m_complementos = nullptr;
};
