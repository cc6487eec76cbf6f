/*
 * Lets the operator pick which "."-separated part of a code to drop. setCodigo shows the code
 * twice and sets the spin box maximum to the number of parts; each spin change shows the code
 * without that part through semParte; confirming copies the shown number before closing.
 */
#include "catalogue/janelas/retirartamref.h"
#include "ui_retirartamref.h"

#include "catalogue/servicocatalogo.h"

#include <QStringList>

retirartamref::retirartamref(QWidget *parent) : QDialog(parent), ui(new Ui::retirartamref)
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());
}

retirartamref::~retirartamref()
{
    delete ui;
}

void retirartamref::setCodigo(const QString &codigo)
{
    codigoOriginal = codigo;
    codigoAlterado = codigo;
    ui->label_codOrig->setText(codigo);
    ui->label_codAlterado->setText(codigo);
    // KeepEmptyParts counts empty parts, so "A..B" gives 3; a code without a dot gives 1 and
    // disables the spin box.
    const int partes = codigo.split(QLatin1Char('.'), Qt::KeepEmptyParts).size();
    if (partes == 1)
        ui->spinBox->setEnabled(false);
    else
        ui->spinBox->setMaximum(partes);
}

void retirartamref::on_spinBox_valueChanged(int valor)
{
    valorMostrado = valor;
    codigoAlterado = semParte(codigoOriginal, valor);
    ui->label_codAlterado->setText(codigoAlterado);
}

void retirartamref::on_pushButton_cancela_clicked()
{
    close();
}

void retirartamref::on_pushButton_confirma_clicked()
{
    valorConfirmado = valorMostrado;
    close();
}
