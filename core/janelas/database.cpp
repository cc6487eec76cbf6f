/*
 * Fills its fields from lerConfigConf and writes them back with gravarConfigConf. The IP button
 * puts the address from ipLocal into the host field.
 */
#include "core/janelas/database.h"
#include "ui_database.h"

#include "core/configconexao.h"

DataBase::DataBase(QWidget *parent) : QDialog(parent), ui(new Ui::DataBase)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    const ConfigConexao c = lerConfigConf();
    // When lido is false, the fields keep whatever the form itself sets.
    if (c.lido) {
        ui->lineEdit_dbhostname->setText(c.dbHostname);
        ui->lineEdit_port->setText(c.port);
        ui->lineEdit_username->setText(c.userName);
        ui->lineEdit_password->setText(c.password);
        ui->lineEdit_dbname->setText(c.dbName);
        ui->checkBox_servidor->setChecked(c.servidor);
    }
}

DataBase::~DataBase()
{
    delete ui;
}

QString DataBase::getIpAddress()
{
    return ipLocal();
}

void DataBase::on_pushButton_ip_clicked()
{
    // This replaces whatever host was typed or loaded.
    ui->lineEdit_dbhostname->setText(getIpAddress());
}

void DataBase::on_pushButton_gravar_clicked()
{
    ConfigConexao c;
    c.dbHostname = ui->lineEdit_dbhostname->text();
    c.port = ui->lineEdit_port->text();
    c.userName = ui->lineEdit_username->text();
    c.password = ui->lineEdit_password->text();
    c.dbName = ui->lineEdit_dbname->text();
    c.servidor = ui->checkBox_servidor->isChecked();
    // If writing fails, the dialog stays open so the values can be corrected and saved again.
    if (gravarConfigConf(c))
        close();
}
