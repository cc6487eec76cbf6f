#include "access/janelas/apelido.h"
#include "ui_apelido.h"

#include "access/servicoloja.h"
#include "core/globais.h"
#include "data/qu_loja.h"

Apelido::Apelido(QWidget *parent) : QDialog(parent), ui(new Ui::Apelido)
{
    ui->setupUi(this);
    ui->label_hostname->setText(hostname);
    ui->lineEdit_apelido->setText(QueryUtility::Loja::LerApelido(hostname));
}

Apelido::~Apelido()
{
    delete ui;
}

void Apelido::on_pushButton_ok_clicked()
{
    const QString texto = ui->lineEdit_apelido->text();
    if (texto.isEmpty() || texto == apelidoEstacao) {
        close();
        return;
    }
    // A failed save keeps the dialog open with the typed text.
    if (!ServicoLoja::gravarApelido(texto, hostname))
        return;
    apelidoEstacao = texto;
    close();
}

void Apelido::on_pushButton_fechar_clicked()
{
    close();
}
