/*
 * The dialog starts with Cardápio ticked and the end time at 23:59:59; setDados only labels the
 * sixteen slot boxes from the complement groups, and the four kind handlers untick boxes, never
 * tick them.
 */
#include "platform/janelas/menuonline.h"
#include "ui_menuonline.h"

#include "core/janelas/utilitariosjanela.h"
#include "platform/janelas/colunassecao.h"

#include <QTime>

MenuOnline::MenuOnline(QWidget *parent) : QDialog(parent), ui(new Ui::MenuOnline)
{
    ui->setupUi(this);
    ui->checkBox_cardapio->setChecked(true);
    ui->timeEdit_fim->setTime(QTime(23, 59, 59));
}

MenuOnline::~MenuOnline()
{
    delete ui;
}

QCheckBox *MenuOnline::caixaSlot(int slot) const
{
    // Unlike EditOnline, names are padded to two digits: slot 3 looks for "checkBox_ad03".
    return findChild<QCheckBox *>(QStringLiteral("checkBox_ad%1").arg(slot, 2, 10, QLatin1Char('0')));
}

void MenuOnline::setDados(const QAbstractItemModel *complementos)
{
    m_complementos = complementos;
    for (int k = 0; k < 16; ++k)
        ajustaBotao(caixaSlot(k), nomesComplementos(1 << k, complementos), false);
}

// "Brinde" stands alone; without "Cardápio" only one of the other kinds.
void MenuOnline::on_checkBox_opcional_clicked()
{
    if (!ui->checkBox_cardapio->isChecked()) {
        ui->checkBox_adicional->setChecked(false);
        ui->checkBox_brinde->setChecked(false);
    }
}

void MenuOnline::on_checkBox_adicional_clicked()
{
    if (!ui->checkBox_cardapio->isChecked()) {
        ui->checkBox_opcional->setChecked(false);
        ui->checkBox_brinde->setChecked(false);
    }
}

void MenuOnline::on_checkBox_brinde_clicked()
{
    // The handler does not read Brinde's own state, so unticking Brinde also clears the other
    // three.
    ui->checkBox_opcional->setChecked(false);
    ui->checkBox_adicional->setChecked(false);
    ui->checkBox_cardapio->setChecked(false);
}

void MenuOnline::on_checkBox_cardapio_clicked()
{
    ui->checkBox_brinde->setChecked(false);
    // The box already shows its new state here: unticking Cardápio clears Opcional and Adicional,
    // and either click clears Brinde.
    if (!ui->checkBox_cardapio->isChecked()) {
        ui->checkBox_opcional->setChecked(false);
        ui->checkBox_adicional->setChecked(false);
    }
}
