/*
 * Takes a price the operator types for one menu entry, with a quantity and a note, and passes them
 * to QueryUtility::InserirCart for the current user and host. setItem must be called first so
 * idCardapio holds the entry. The dialog closes with accept only when the call reports success;
 * otherwise it stays open.
 */
#include "catalogue/janelas/precovariavel.h"
#include "core/dinheiro.h"
#include "ui_precovariavel.h"

#include "core/globais.h"
#include "core/texto.h"
#include "data/qu_itens.h"

#include <QMessageBox>

PrecoVariavel::PrecoVariavel(QWidget *parent) : QDialog(parent), ui(new Ui::PrecoVariavel)
{
    ui->setupUi(this);
    ui->lineEdit_preco->setFocus();
}

PrecoVariavel::~PrecoVariavel()
{
    delete ui;
}

void PrecoVariavel::setItem(int id)
{
    idCardapio = id;
}

void PrecoVariavel::on_pushButton_ok_clicked()
{
    const int quantidade = ui->spinBox_quant->value();
    bool ok = false;
    const QString texto = validaDecimal(ok, ui->lineEdit_preco->text().trimmed());
    bool numero = false;
    // The text from validaDecimal is parsed again, so both its own check and the conversion must
    // succeed before a price is used.
    const double preco = texto.toDouble(&numero);
    // An empty or negative price would sell the item for nothing: the operator corrects it.
    if (!ok || !numero || preco < 0)
        return;
    if (!QueryUtility::InserirCart(idUsuario, idCardapio, quantidade, ui->lineEdit_obs->text(), Dinheiro::reais(preco),
                                   hostname, 0)) {
        QMessageBox::critical(this, QStringLiteral("Preço Variável"), QStringLiteral("Erro na gravação de dados!"));
        return;
    }
    accept();
}
