// Picks which "."-separated part of a supplier's reference code is the size: shows the
// code with and without the picked part and returns the part's number (0 for none).
#pragma once

#include <QDialog>

namespace Ui {
class retirartamref;
}

class retirartamref : public QDialog
{
    Q_OBJECT
public:
    explicit retirartamref(QWidget *parent = nullptr);
    ~retirartamref() override;

    void setCodigo(const QString &codigo);
    // The part confirmed with "Confima"; 0 when the dialog was cancelled or closed.
    int getValor() const { return valorConfirmado; }

private slots:
    void on_spinBox_valueChanged(int valor);
    void on_pushButton_cancela_clicked();
    void on_pushButton_confirma_clicked();

private:
    Ui::retirartamref *ui;
    QString codigoOriginal;
    QString codigoAlterado;
    int valorMostrado = 0;
    int valorConfirmado = 0;
};
