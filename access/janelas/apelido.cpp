/*
 * Dialog that shows this station's host name and its stored nickname, and saves an edited nickname
 * through ServicoLoja when OK is pressed.
 */
#include "access/janelas/apelido.h"
#include "ui_apelido.h"

#include "access/servicoloja.h"
#include "core/globais.h"
#include "core/sessao.h"
#include "data/qu_loja.h"

Apelido::Apelido(QWidget *parent) : QDialog(parent), ui(new Ui::Apelido)
{
    ui->setupUi(this);
    ui->label_hostname->setText(sessao().estacao);
    ui->lineEdit_apelido->setText(QueryUtility::Loja::LerApelido(sessao().estacao));
}

Apelido::~Apelido()
{
    delete ui;
}

void Apelido::on_pushButton_ok_clicked()
{
    const QString texto = ui->lineEdit_apelido->text();
    // The text is compared with the nickname the session holds, not with the one read into the
    // box, so an unchanged nickname is never written again.
    if (texto.isEmpty() || texto == sessao().apelidoEstacao) {
        close();
        return;
    }
    // A failed save keeps the dialog open with the typed text.
    if (!ServicoLoja::gravarApelido(texto, sessao().estacao))
        return;
    close();
}

void Apelido::on_pushButton_fechar_clicked()
{
    close();
}
