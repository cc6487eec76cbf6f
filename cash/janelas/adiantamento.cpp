/*
 * Builds the advance form's widgets and frees them when it is destroyed.
 */
#include "cash/janelas/adiantamento.h"
#include "ui_adiantamento.h"

Adiantamento::Adiantamento(QWidget *parent) : QDialog(parent), ui(new Ui::Adiantamento)
{
    ui->setupUi(this);
}

Adiantamento::~Adiantamento()
{
    delete ui;
}
