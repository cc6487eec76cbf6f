/*
 * Turns a price typed at the moment of sale into one cart line for a catalogue entry. setItem must
 * run before OK, because the line is written for the entry id it stored. The OK button checks the
 * price, writes the line under the session's user and station, and accepts the dialog only when
 * the write succeeds.
 */
#include "orders/janelas/precovariavel.h"
#include "core/dinheiro.h"
#include "core/figuras.h"
#include "ui_precovariavel.h"

#include "core/globais.h"
#include "core/sessao.h"
#include "core/texto.h"
#include "orders/carrinho.h"

#include <QMessageBox>
#include <cmath>

PrecoVariavel::PrecoVariavel(QWidget *parent) : QDialog(parent), ui(new Ui::PrecoVariavel)
{
    ui->setupUi(this);
    // The cursor starts in the price field, the one field the operator must fill.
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
    const double valor = texto.toDouble(&numero);
    // An empty, zero or negative price would sell the item for nothing: the operator
    // corrects it (no item of the catalogue is sold free through this box).
    const Dinheiro preco = Dinheiro::reais(valor);
    const QString recusa = !ok || !numero || !std::isfinite(valor)
        ? QStringLiteral("Digite o preço do item.")
        : recusaValorPositivo(preco, QStringLiteral("O preço"));
    if (!recusa.isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("Preço Variável"), recusa);
        ui->lineEdit_preco->setFocus();
        return;
    }
    // A failed insert keeps the dialog open with its fields as typed, so OK can be pressed again.
    if (!insereLinhaCarrinho(sessao().idUsuario, idCardapio, quantidade, ui->lineEdit_obs->text(), preco,
                             sessao().estacao, 0)) {
        QMessageBox::critical(this, QStringLiteral("Preço Variável"), QStringLiteral("Erro na gravação de dados!"));
        return;
    }
    accept();
}
