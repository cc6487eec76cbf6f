// The bill window's printer, coupon box and partial payments' ticket.
#include "tables/janelas/fechamentoconta_partes.h"
#include "tables/janelas/fechamentoconta.h"
#include "ui_fechamentoconta.h"

#include "core/janelas/utilitariosjanela.h"
#include "cash/janelas/mostraantecipado.h"
#include "core/configuracoes.h"
#include "core/globais.h"
#include "core/sessao.h"
#include "data/qu_impressao.h"
#include "printing/avisobroker.h"
#include "printing/filaimpressao.h"
#include "printing/janelas/filaimpressaojanela.h"
#include "printing/janelas/impressorasistema.h"

#include <QSqlQueryModel>

// The printer list is read once into modeloImpressoras, and escolhida is the entry that
// preencheComboImpressoras picks from it. The coupon box starts from the store's imprimeCupom
// setting only when sessao().modoSat is non-zero; otherwise it stays disabled and c.imprimirCupom
// keeps its default.
ImpressoraConta::ImpressoraConta(FechamentoConta *janela)
    : ParteConta(janela), modeloImpressoras(new QSqlQueryModel(this))
{
    ligarPorNome(this, janela);
    QueryUtility::Impressao::LerImpressoras(modeloImpressoras);
    escolhida = preencheComboImpressoras(8, modeloImpressoras, ui->comboBox_impressoras);

    if (sessao().modoSat != 0) {
        c.imprimirCupom = configuracoes().imprimeCupom;
        ui->checkBox_imprimircupom->setChecked(c.imprimirCupom);
    } else {
        ui->checkBox_imprimircupom->setEnabled(false);
    }
}

bool ImpressoraConta::temGaveta() const
{
    return impressoraTemGaveta(modeloImpressoras, escolhida);
}

void ImpressoraConta::caudaFechamento()
{
    avisaServidorImpressao(escolhida);
}

void ImpressoraConta::enviaPrintAmqp(const QString &espec)
{
    avisaBrokerImpressao(espec);
}

void ImpressoraConta::on_comboBox_impressoras_activated(const QString &)
{
    // The choice is saved for this station with the same first argument, 8, that fills the combo.
    // The combo is then refilled, so escolhida follows what was saved rather than the raw combo
    // text.
    gravaImpressoraCombo(8, ui->comboBox_impressoras, sessao().estacao);
    escolhida = preencheComboImpressoras(8, modeloImpressoras, ui->comboBox_impressoras);
}

void ImpressoraConta::on_checkBox_imprimircupom_clicked()
{
    // This toggles rather than reading the box, so the flag matches the box only while every click
    // reaches this slot. The constructor starts the two in step.
    c.imprimirCupom = !c.imprimirCupom;
}

void ImpressoraConta::on_pushButton_imprParcial_clicked()
{
    // There is a partial ticket to show only for a table's bill with something already paid,
    // meaning totalPago is above zero.
    if (c.tipoFechamento != TipoFechamento::Mesa || c.totalPago <= Dinheiro())
        return;
    MostraAntecipado antecipado(nullptr);
    antecipado.mostrar(c.idPedido, c.numMesa, c.totalPago, c.valor);
    antecipado.exec();
}
