// The bill window's instalment plan.
#include "tables/janelas/fechamentoconta_partes.h"
#include "tables/janelas/fechamentoconta.h"
#include "ui_fechamentoconta.h"

#include "core/janelas/utilitariosjanela.h"
#include "access/janelas/calendario.h"
#include "core/relogio.h"

#include <QMessageBox>

ParcelasConta::ParcelasConta(FechamentoConta *janela) : ParteConta(janela)
{
    ligarPorNome(this, janela);
}

bool ParcelasConta::reaplicarEntrada()
{
    // The checked radio's slot runs again, so the down payment and instalment are recomputed from
    // the current base.
    if (ui->radioButton_comEntrada->isChecked())
        on_radioButton_comEntrada_clicked();
    else if (ui->radioButton_semEntrada->isChecked())
        on_radioButton_semEntrada_clicked();
    else
        return false;
    return true;
}

void ParcelasConta::mostrarDataParcela()
{
    ContaJanela::legenda(ui->pushButton_dataParcela, c.dataParcela.toString(QStringLiteral("dd/MM/yyyy")));
}

void ParcelasConta::desabilitar()
{
    for (QWidget *w :
         {static_cast<QWidget *>(ui->spinBox_parcelas), static_cast<QWidget *>(ui->pushButton_entrada),
          static_cast<QWidget *>(ui->radioButton_comEntrada), static_cast<QWidget *>(ui->radioButton_semEntrada),
          static_cast<QWidget *>(ui->label_calcParcelas), static_cast<QWidget *>(ui->pushButton_dataParcela)})
        w->setEnabled(false);
}

Dinheiro ParcelasConta::calcParcela()
{
    return ::calcParcela(estado());
}

// Any change in the count drops the discount, its percentage and the cashback inside it. A value
// below 1 is stored as 1.
void ParcelasConta::on_spinBox_parcelas_valueChanged(int n)
{
    c.percDesconto = 0.0;
    c.desconto = c.cashbackNoDesconto = Dinheiro();
    c.numParcelas = qMax(1, n);
    ui->pushButton_dataParcela->setEnabled(true);
    const bool comRadio = ui->radioButton_comEntrada->isChecked();
    // With more than one instalment, the discount is locked. With a down payment, that payment can
    // be typed and the first instalment falls one month after dataReferencia. With a single
    // instalment and a down payment, everything is due on the reference date and both buttons are
    // locked.
    if (c.numParcelas > 1) {
        ui->pushButton_desconto->setEnabled(false);
        if (comRadio) {
            ui->pushButton_entrada->setEnabled(true);
            c.dataParcela = c.dataReferencia().addMonths(1);
            mostrarDataParcela();
        }
    } else if (comRadio) {
        if (c.tipoFechamento != TipoFechamento::CrediarioNovo)
            ui->pushButton_desconto->setEnabled(true);
        ui->pushButton_dataParcela->setEnabled(false);
        ui->pushButton_entrada->setEnabled(false);
        c.dataParcela = c.dataReferencia();
        mostrarDataParcela();
    }
    // The ordinary part; with a down payment it is the down payment too.
    c.valorParcela = entradaPadrao(baseParcelas(estado()), c.numParcelas);
    // Without a down payment, valorEntrada is zero and only valorParcela is set.
    c.valorEntrada = comRadio ? c.valorParcela : Dinheiro();
    atualizar();
}

void ParcelasConta::on_radioButton_comEntrada_clicked()
{
    if (c.tipoFechamento == TipoFechamento::CrediarioNovo) {
        // Raising the minimum to 2 moves a spin showing 1 up to 2. Qt then emits valueChanged(2),
        // which runs the count slot before this one continues.
        ui->spinBox_parcelas->setMinimum(2);
        c.numParcelas = qMax(c.numParcelas, ui->spinBox_parcelas->value());
    } else if (c.numParcelas == 1) {
        ui->pushButton_desconto->setEnabled(true);
    }
    if (c.tipoFechamento == TipoFechamento::Consignado || c.tipoFechamento == TipoFechamento::ConsignacaoNova
        || c.tipoFechamento == TipoFechamento::CrediarioNovo || c.tipoFechamento == TipoFechamento::ContasAberto) {
        ui->comboBox_modopagamento->setEnabled(true);
        ui->spinBox_parcelas->setEnabled(true);
        ui->pushButton_entrada->setEnabled(true);
    }
    c.comEntrada = true;
    // The down payment equals the ordinary instalment until staff type another amount with the
    // entrada button.
    c.valorParcela = c.valorEntrada = entradaPadrao(baseParcelas(estado()), c.numParcelas);
    ContaJanela::legenda(ui->pushButton_entrada, c.valorEntrada.textoReais());
    atualizar();
    // With one instalment, the date is the reference date itself and both buttons lock. With more,
    // it is one month later.
    if (ui->spinBox_parcelas->value() <= 1) {
        ui->pushButton_dataParcela->setEnabled(false);
        ui->pushButton_entrada->setEnabled(false);
        c.dataParcela = c.dataReferencia();
    } else {
        ui->pushButton_dataParcela->setEnabled(true);
        c.dataParcela = c.dataReferencia().addMonths(1);
    }
    mostrarDataParcela();
}

void ParcelasConta::on_radioButton_semEntrada_clicked()
{
    ui->spinBox_parcelas->setMinimum(1);
    c.percDesconto = 0.0;
    c.desconto = c.cashbackNoDesconto = c.valorEntrada = Dinheiro();
    // The controls are re-enabled for every closing except PedidoNovo.
    if (c.tipoFechamento != TipoFechamento::PedidoNovo) {
        ui->comboBox_modopagamento->setEnabled(true);
        ui->spinBox_parcelas->setEnabled(true);
        ui->pushButton_entrada->setEnabled(false);
    }
    c.comEntrada = false;
    // valorParcela comes from ::calcParcela, not entradaPadrao, since there is no down payment to
    // match.
    c.valorParcela = ::calcParcela(estado());
    ContaJanela::legenda(ui->pushButton_entrada, Dinheiro().textoReais());
    atualizar();
    c.dataParcela = c.dataReferencia().addMonths(1);
    mostrarDataParcela();
    ui->pushButton_dataParcela->setEnabled(true);
}

void ParcelasConta::on_pushButton_entrada_clicked()
{
    // No down payment beyond what is paid in instalments.
    const Dinheiro base = baseParcelas(estado());
    // The keypad starts at the current down payment, and the result is capped at the base. For
    // example, with a base of 300, typing 500 keeps 300.
    c.valorEntrada = qMin(ContaJanela::valorDoTeclado(c.valorEntrada), base);
    ContaJanela::legenda(ui->pushButton_entrada, c.valorEntrada.textoReais());
    // The ordinary instalment: the first after the down payment.
    c.valorParcela = c.numParcelas > 1 ? valoresParcelas(base, c.numParcelas, true, c.valorEntrada).value(1) : base;
    atualizar();
}

void ParcelasConta::on_pushButton_dataParcela_clicked()
{
    Calendario calendario(nullptr);
    const QDate atual = c.dataParcela.date();
    calendario.setSelectedDate(atual);
    // Choices are limited to 15 days either side of the current date. An invalid selection leaves
    // the date unchanged, and a valid one is stored at midnight.
    calendario.setDateRange(atual.addDays(-15), atual.addDays(15));
    calendario.exec();
    const QDate escolhida = calendario.selectedDate();
    if (escolhida.isValid())
        c.dataParcela = QDateTime(escolhida, QTime(0, 0));
    mostrarDataParcela();
}
