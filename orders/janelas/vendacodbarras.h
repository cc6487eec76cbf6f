// Selling by barcode: a 13-digit scale or shelf code puts one line of the item it names in
// the logged-in user's cart on this station, priced by the value the code carries.
#pragma once

#include <QDialog>

class QModelIndex;
class QSqlQueryModel;
namespace Ui {
class VendaCodBarras;
}

class VendaCodBarras : public QDialog
{
    Q_OBJECT
public:
    explicit VendaCodBarras(QWidget *parent = nullptr);
    ~VendaCodBarras() override;

    // What a code carries: the item's product code and the value in reais. False for
    // anything but 13 digits.
    struct Codigo
    {
        QString produto;
        double valor = 0;
    };
    static bool lerCodigo(const QString &texto, Codigo *codigo);

private slots:
    void on_pushButton_ok_clicked();
    void on_pushButton_apagar_clicked();
    void on_tableView_cart_clicked(const QModelIndex &index);

private:
    void mostraCarrinho();

    Ui::VendaCodBarras *ui;
    QSqlQueryModel *m_cart;
    int m_idCart = 0;
};
