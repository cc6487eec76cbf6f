// Changing one recorded order line: its quantity and its remark. The window writes
// nothing; its opener reads the two values back and decides what to write.
#pragma once

#include <QDialog>
#include <QDoubleSpinBox>

class Login;
class QSqlQueryModel;
namespace Ui {
class AlteraItem;
}

// A quantity box that shows whole numbers without decimals and weights with up to three
// ("2", "0.25").
class SpinQuantidade : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit SpinQuantidade(QWidget *parent = nullptr);
    QString textFromValue(double valor) const override;
};

class AlteraItem : public QDialog
{
    Q_OBJECT
public:
    explicit AlteraItem(QWidget *parent = nullptr);
    ~AlteraItem() override;

    // The row of an order-lines model (quantity column 3, name 4, remark 7).
    void MostrarItem(Login *login, int linha, QSqlQueryModel *modelo);

    // The stored quantity exactly as it was unless the user changed the box.
    double getQtde() const;
    QString getObs() const;

    // Opens the window on the row, modal, and gives back what was typed. False when the
    // quantity and the remark are both as the row shows them: nothing to write.
    static bool editar(Login *login, int linha, QSqlQueryModel *modelo, double *qtde, QString *obs);

private slots:
    void on_pushButton_ok_clicked();
    void on_pushButton_cancelar_clicked();

private:
    Ui::AlteraItem *ui;
    Login *conexao = nullptr;
    QSqlQueryModel *modelo = nullptr;
    int linha = 0;
    double qtdeGuardada = 0;
    bool qtdeMexida = false;
};
