// The bill window's payment mode.
#include "tables/janelas/fechamentoconta_partes.h"
#include "tables/janelas/fechamentoconta.h"
#include "ui_fechamentoconta.h"

#include "core/janelas/utilitariosjanela.h"
#include "cash/janelas/escolhebandeira.h"
#include "cash/tipospagamento.h"
#include "core/codigos.h"
#include "core/configuracoes.h"
#include "data/qu_modopag.h"
#include "tables/janelas/dividirpagamento.h"
#include "tables/janelas/parcelas.h"

#include <QMessageBox>
#include <QSignalBlocker>
#include <QSqlQueryModel>
#include <QSqlRecord>

// Combo data drives every choice. The first item, with data 0, is a heading. Then there is one
// item per mode read with argument 1, each carrying its mask. "Vários" is always appended last.
// modoEscolhido returns the current item's data, and ComboMdPagto switches on it.
ModoPagamentoConta::ModoPagamentoConta(FechamentoConta *janela)
    : ParteConta(janela), modeloModos(new QSqlQueryModel(this))
{
    ligarPorNome(this, janela);
    QueryUtility::ModosPagamento::LerModosPagamento(1, modeloModos);
    ui->comboBox_modopagamento->addItem(QStringLiteral("Formas de Pagamento"), 0);
    for (int r = 0; r < modeloModos->rowCount(); ++r) {
        const QSqlRecord reg = modeloModos->record(r);
        ui->comboBox_modopagamento->addItem(reg.value(QStringLiteral("modo_pagamento")).toString(),
                                            reg.value(QStringLiteral("mask")).toInt());
    }
    ui->comboBox_modopagamento->addItem(QString::fromUtf8("Vários"), ModoPagto::Varios);
}

int ModoPagamentoConta::modoEscolhido() const
{
    return ui->comboBox_modopagamento->currentData().toInt();
}

void ModoPagamentoConta::on_comboBox_modopagamento_activated(int)
{
    // If a coupon was typed, it is cleared and the coupon handler runs again with the box empty
    // before the new mode is applied. Only then is the mode handled and the figures refreshed.
    if (!ui->lineEdit_cupom->text().isEmpty()) {
        ui->lineEdit_cupom->clear();
        descontos().on_pushButton_cupom_clicked();
    }
    ComboMdPagto();
    atualizar();
}

void ModoPagamentoConta::ComboMdPagto()
{
    const int codigo = modoEscolhido();
    // The paid amount is zeroed first. A mode that sets no amount, such as Cheque, Consignado, a
    // split, a plan or an unknown code, therefore leaves nothing marked as paid.
    c.valorPago = Dinheiro();
    auto liberaBotoes = [this] {
        ui->pushButton_desconto->setEnabled(true);
        // The voucher button returns only outside an instalment closing and only while no voucher
        // is applied (idVoucher is 0).
        if (c.tipoFechamento != TipoFechamento::Parcela && c.idVoucher == 0)
            ui->pushButton_voucher->setEnabled(true);
    };
    // Modes that need a customer are refused without one. The combo goes back to the heading item,
    // and c.modoPagto keeps its previous value.
    auto semCadastro = [this] {
        QMessageBox::critical(janela, QString::fromUtf8("Pagto em Crediário"),
                              QStringLiteral("Favor Selecionar Cadastro!"));
        ui->comboBox_modopagamento->setCurrentIndex(0);
    };

    // The three ways a plain kind is taken, as its description says: it gives change (the
    // amount handed over is typed), it asks for the card's brand, or it is taken as it is.
    auto comTroco = [&](int modo, const QString &nome, const QString &legenda) {
        liberaBotoes();
        c.valorPago = ContaJanela::valorDoTeclado();
        c.nomeModoPagto = nome;
        ui->label_modopagto->setText(legenda);
        c.modoPagto = modo;
        c.idBandeira = 0;
    };
    // The whole total counts as paid. If no brand was chosen, getIdBandeira gives 0 and the combo
    // goes back to its heading item.
    auto comBandeira = [&](int modo, const QString &legenda) {
        liberaBotoes();
        EscolheBandeira bandeiras(nullptr);
        bandeiras.exec();
        c.idBandeira = bandeiras.getIdBandeira();
        c.nomeModoPagto = bandeiras.getNomeBandeira();
        c.valorPago = c.total;
        if (c.idBandeira == 0)
            ui->comboBox_modopagamento->setCurrentIndex(0);
        ui->label_modopagto->setText(legenda);
        c.modoPagto = modo;
    };
    // No amount is typed and no brand is asked. The caption also serves as the mode's stored name.
    auto comoEsta = [&](int modo, const QString &legenda) {
        c.nomeModoPagto = legenda;
        ui->label_modopagto->setText(legenda);
        c.modoPagto = modo;
        c.idBandeira = 0;
    };

    switch (codigo) {
    case ModoPagto::Dinheiro:
        comTroco(ModoPagto::Dinheiro, QStringLiteral("Dinheiro"), QStringLiteral("Dinheiro"));
        break;
    case ModoPagto::Cartao:
        comBandeira(ModoPagto::Cartao, QString::fromUtf8("Cartão"));
        break;
    case ModoPagto::Cheque:
        comoEsta(ModoPagto::Cheque, QStringLiteral("Cheque"));
        break;
    case ModoPagto::Consignado:
        if (c.idCliente == 0)
            semCadastro();
        else
            c.modoPagto = ModoPagto::Consignado;
        break;
    case ModoPagto::Varios: {
        // The discount button is always locked while a split is made. The voucher button is locked
        // only outside instalment closings.
        ui->pushButton_desconto->setEnabled(false);
        if (c.tipoFechamento != TipoFechamento::Parcela)
            ui->pushButton_voucher->setEnabled(false);
        DividirPagamento divisao(nullptr);
        // The split covers c.valorEntrada when tipoEstabelecimento is 1, and c.total otherwise.
        divisao.setValorTotal(configuracoes().tipoEstabelecimento == 1 ? c.valorEntrada : c.total);
        divisao.exec();
        // The rows are emptied before the result is read, so rows from an earlier split never
        // survive a cancelled one.
        c.pagamentos.clear();
        // Rows count only when the split was confirmed, and it can only be confirmed once
        // they cover the amount: a split left half-way pays nothing.
        if (!divisao.getConfirmado() || divisao.getNumPagamentos() == 0) {
            ui->comboBox_modopagamento->setCurrentIndex(0);
            ui->pushButton_desconto->setEnabled(true);
        } else {
            c.nomeModoPagto = QString::fromUtf8("Vários");
            c.pagamentos = divisao.getLinhas();
        }
        // The caption and mode become Vários in both branches, including a cancelled split.
        ui->label_modopagto->setText(QString::fromUtf8("Vários"));
        c.modoPagto = ModoPagto::Varios;
        break;
    }
    case ModoPagto::Carne: {
        if (c.idCliente == 0) {
            semCadastro();
            break;
        }
        // Without a customer, nothing below runs.
        Parcelas plano(nullptr);
        // The amount financed: what a new credit sale's total shows is only its down payment.
        plano.setValorTotal(nullptr, baseParcelas(estado()), false);
        plano.exec();
        // An unconfirmed plan disables closing and shuts the window shortly, but the dialog's
        // figures are still copied into c below.
        if (!plano.getConfirmado()) {
            ui->pushButton_fecharconta->setEnabled(false);
            fecharEmInstantes();
        }
        c.numParcelas = plano.getNumParcelas();
        c.comEntrada = plano.getComEntrada();
        c.valorParcela = plano.getValorParcela();
        // The down payment the plan was built on, typed or not: the parts add up to the sale.
        c.valorEntrada = c.comEntrada ? plano.getValorEntrada() : Dinheiro();
        {
            // Blocking signals keeps ParcelasConta's radio slots from running. Those slots would
            // recompute valorEntrada and valorParcela over what the plan returned.
            const QSignalBlocker b1(ui->radioButton_comEntrada);
            const QSignalBlocker b2(ui->radioButton_semEntrada);
            (c.comEntrada ? ui->radioButton_comEntrada : ui->radioButton_semEntrada)->setChecked(true);
        }
        // The plan is kept with c.modoPagto set to Dinheiro, while the caption reads Crediário.
        // The instalment labels are shown and the late-payment labels hidden.
        c.modoPagto = ModoPagto::Dinheiro;
        ui->label_entrada->setText(c.comEntrada ? QStringLiteral("Com Entrada") : QStringLiteral("Sem Entrada"));
        ui->label_modopagto->setText(QString::fromUtf8("Crediário"));
        ui->label_parcelas->setVisible(true);
        ui->label_numparcelas->setVisible(true);
        ui->label_atraso->setVisible(false);
        ui->label_numatraso->setVisible(false);
        break;
    }
    default: {
        // A kind only the kinds' table describes (a meal voucher).
        const TipoPagamento *tipo = tipoPagamento(codigo);
        // A code that tipoPagamento does not know, such as an unmatched combo data value, changes
        // nothing beyond the zeroed paid amount.
        if (!tipo)
            break;
        // An empty legendaModo falls back to the kind's name.
        const QString legenda = tipo->legendaModo.isEmpty() ? tipo->nome : tipo->legendaModo;
        // daTroco takes precedence over pedeBandeira when both are set.
        if (tipo->daTroco)
            comTroco(tipo->codigo, tipo->nome, legenda);
        else if (tipo->pedeBandeira)
            comBandeira(tipo->codigo, legenda);
        else
            comoEsta(tipo->codigo, legenda);
        break;
    }
    }
}
