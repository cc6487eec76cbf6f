/*
 * Stores one inner street for the condominium given by `setCondominio`. Saving checks the name and
 * the condominium, then writes through `ServicoCondominio`. The dialog closes only on success, and
 * the result is kept in `m_gravado` for `getGravado`.
 */
#include "delivery/janelas/ruacondominio.h"
#include "core/registro.h"
#include "ui_ruacondominio.h"

#include <QDebug>
#include <QMessageBox>
#include "delivery/servicocondominio.h"

RuaCondominio::RuaCondominio(QWidget *parent) : QDialog(parent), ui(new Ui::RuaCondominio)
{
    ui->setupUi(this);
    setWindowFlags(Qt::WindowFlags());
}

RuaCondominio::~RuaCondominio()
{
    delete ui;
}

void RuaCondominio::setCondominio(int idCondominio, const QString &nome)
{
    m_idCondominio = idCondominio;
    ui->label_nomecondo->setText(nome);
}

void RuaCondominio::on_pushButton_cancelar_clicked()
{
    close();
}

void RuaCondominio::on_pushButton_gravar_clicked()
{
    const QString rua = ui->lineEdit_nomerua->text();
    // An empty name does nothing and the dialog stays open. The name is not trimmed, so spaces
    // alone are accepted.
    if (rua.isEmpty())
        return;
    // An inner street belongs to a condominium: without one there is nothing to store.
    if (m_idCondominio == 0) {
        QMessageBox::critical(this, QString::fromUtf8("Rua de Condomínio"),
                              QString::fromUtf8("Favor selecionar um Condo!"));
        return;
    }
    // The flag is set only when a write is tried, so cancelling leaves it false.
    m_gravado = GravaRuaCondominio(m_idCondominio, rua);
    if (!m_gravado) {
        QMessageBox::critical(this, QString::fromUtf8("Rua de Condomínio"),
                              QString::fromUtf8("Erro na gravação de dados!"));
        return;
    }
    close();
}

bool RuaCondominio::GravaRuaCondominio(int idCondominio, const QString &rua)
{
    // The write uses the program's default connection.
    return ServicoCondominio::gravarRua(QSqlDatabase::database(), 0, idCondominio, rua);
}
