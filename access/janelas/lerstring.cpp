/*
 * A one-line text prompt that shows a message and a prefilled, editable line; getTexto returns the
 * typed line only after "Ok" was pressed, so closing the dialog any other way gives an empty
 * string.
 */
#include "access/janelas/lerstring.h"
#include "ui_lerstring.h"

LerString::LerString(QWidget *parent) : QDialog(parent), ui(new Ui::LerString)
{
    ui->setupUi(this);
}

LerString::~LerString()
{
    delete ui;
}

void LerString::setMensagem(const QString &mensagem, const QString &texto, const QString &placeholder)
{
    ui->label_msg->setText(mensagem);
    ui->lineEdit_str->setText(texto);
    ui->lineEdit_str->setPlaceholderText(placeholder);
}

QString LerString::getTexto() const
{
    return m_ok ? m_texto : QString();
}

void LerString::on_pushButton_ok_clicked()
{
    m_ok = true;
    m_texto = ui->lineEdit_str->text();
    close();
}
