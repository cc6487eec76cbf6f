// What has been paid in advance on a table's open bill: the total, the amount paid, the
// remainder and one line per payment. It only reads.
#pragma once

#include "core/dinheiro.h"

#include <QDialog>

class QSqlQueryModel;
namespace Ui {
class MostraAntecipado;
}

class MostraAntecipado : public QDialog
{
    Q_OBJECT
public:
    explicit MostraAntecipado(QWidget *parent = nullptr);
    ~MostraAntecipado() override;

    // The table's order, its number, the amount already paid and the bill's total, as the
    // bill window holds them; call once before exec().
    void mostrar(int idPedido, int mesa, Dinheiro pago, Dinheiro total);

private:
    Ui::MostraAntecipado *ui;
    QSqlQueryModel *m_modelo;
};
