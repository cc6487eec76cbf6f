// The bill window's discounts, vouchers, coupons, waived charges and cashback.
#include "tables/janelas/fechamentoconta_partes.h"
#include "tables/janelas/fechamentoconta.h"
#include "ui_fechamentoconta.h"

#include "core/janelas/utilitariosjanela.h"
#include "access/janelas/keypad.h"
#include "access/janelas/password.h"
#include "core/papel.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "data/qu_fidelidade.h"
#include "orders/regrasconta.h"

#include <QMessageBox>
#include <QSqlQueryModel>
#include <QSqlRecord>

// ligarPorNome connects this part's on_<control>_<signal> slots to the window's controls by their
// names, so the slots below need no explicit connect.
DescontosConta::DescontosConta(FechamentoConta *janela) : ParteConta(janela)
{
    ligarPorNome(this, janela);
}

// No password is needed for management, for a bill where cobraMulta holds (there the typed
// percentage also goes to the service as percMulta), or when descontoComSenha is 0. Otherwise the
// PassWord dialog decides, and a refusal shows an error and returns false so the caller changes
// nothing.
bool DescontosConta::liberaDesconto()
{
    if (ehGerencia() || cobraMulta(c.tipoFechamento) || c.descontoComSenha == 0)
        return true;
    PassWord senha(conexao(), 3, nullptr);
    senha.exec();
    if (senha.isOk())
        return true;
    QMessageBox::critical(janela, QStringLiteral("Conceder Desconto"), QStringLiteral("Senha Incorreta"));
    return false;
}

void DescontosConta::on_pushButton_desconto_clicked()
{
    if (!liberaDesconto())
        return;
    c.descontoDeCupom = false;
    c.percDesconto = 0.0;
    // The percentage is zeroed before the keypad runs, so the field starts from 0 each time the
    // button is pressed.
    digitaValor(&c.percDesconto, nullptr);
    // A percentage is of the order's value; what was paid before is part of that value.
    c.desconto = (c.descontoEmReais != 0 ? Dinheiro::reais(c.percDesconto) : c.valor.percentual(c.percDesconto))
        + c.cashback;
    // cashbackNoDesconto records how much of desconto is cashback, so that cashbackGasto can swap
    // only that part later. For example, a value of 200, 10% and cashback 5 gives desconto 25 and
    // cashbackNoDesconto 5.
    c.cashbackNoDesconto = c.cashback;
    ui->label_taxadesconto->setText(QString::number(c.percDesconto) + QLatin1Char('%'));
    ui->label_desconto->setText(c.desconto.texto());
    // The figures above are kept even when reaplicarEntrada returns false; the cashier is only
    // told to pick the entry mode.
    if (!parcelas().reaplicarEntrada())
        QMessageBox::information(janela, QStringLiteral("Desconto"),
                                 QStringLiteral("Selecione MODO DE ENTRADA para desconto!"));
}

void DescontosConta::on_pushButton_voucher_clicked()
{
    if (!liberaDesconto())
        return;
    c.descontoDeCupom = false;
    c.voucher = ContaJanela::valorDoTeclado(c.voucher);
    // A voucher typed here is no longer counted as the customer's voucher.
    c.voucherDoCliente = false;
    if (!parcelas().reaplicarEntrada())
        QMessageBox::information(janela, QStringLiteral("Voucher"),
                                 QStringLiteral("Selecione MODO DE ENTRADA para soma de Voucher!"));
}

void DescontosConta::on_pushButton_cupom_clicked()
{
    // A coupon is tied to one payment mode (modoPag), so a mode must be chosen before a coupon can
    // be checked.
    if (ui->comboBox_modopagamento->currentIndex() <= 0) {
        QMessageBox::critical(janela, QStringLiteral("Erro"), QStringLiteral("Escolha forma de pagamento"));
        return;
    }
    // The typed voucher is dropped before the lookup, so a rejected or blank code leaves no
    // voucher on the bill.
    c.voucher = Dinheiro();
    c.voucherDoCliente = false;
    const QString codigo = ui->lineEdit_cupom->text().trimmed().toUpper();
    QSqlQueryModel cupons;
    int achado = -1;
    if (!codigo.isEmpty() && QueryUtility::Fidelidade::LerCupons(codigo, &cupons)) {
        // Only the coupon whose tag was typed, on a weekday it is valid.
        const int hoje = 1 << (Relogio::agora().date().dayOfWeek() - 1);
        // Qt's dayOfWeek runs from Monday = 1 to Sunday = 7, so Wednesday gives the bit 1 << 2 =
        // 4, and a coupon with diaSemana 5 (bits 1 and 4) matches. If several rows match, the last
        // one wins.
        for (int r = 0; r < cupons.rowCount(); ++r) {
            const QSqlRecord reg = cupons.record(r);
            if (reg.value(QStringLiteral("tag")).toString().trimmed().toUpper() == codigo
                && (reg.value(QStringLiteral("diaSemana")).toInt() & hoje))
                achado = r;
        }
    }
    if (achado >= 0) {
        const QSqlRecord reg = cupons.record(achado);
        // On a mode mismatch the voucher is already cleared, so atualizar redraws the bill without
        // it.
        if (reg.value(QStringLiteral("modoPag")).toInt() != modo().modoEscolhido()) {
            QMessageBox::critical(janela, QStringLiteral("Erro"),
                                  QString::fromUtf8("Forma de pagamento para cupom inválida!"));
            atualizar();
            return;
        }
        // The coupon's figure: reais of a voucher (mode 2), or a percentage of the value.
        c.descontoDeCupom = true;
        const QVariant minValor = reg.value(QStringLiteral("minValor"));
        // A coupon with mode 2 sets the voucher in reais. Any other mode sets a percentage of
        // c.valor with no cashback added: a value of 200 with minValor 10 gives a desconto of 20.
        if (reg.value(QStringLiteral("modo")).toInt() == 2) {
            c.voucher = Dinheiro::deVariant(minValor);
        } else {
            c.percDesconto = minValor.toDouble();
            c.desconto = c.valor.percentual(c.percDesconto);
            c.cashbackNoDesconto = Dinheiro(); // the coupon's discount replaces the cashback
        }
        parcelas().reaplicarEntrada();
    } else if (!codigo.isEmpty()) {
        QMessageBox::information(janela, QStringLiteral("Cupom"), QString::fromUtf8("Cupom inválido para hoje!"));
    }
    qCDebug(lcTables) << "taxadesconto" << c.percDesconto;
    atualizar();
}

void DescontosConta::on_checkBox_taxaServico_clicked(bool checked)
{
    // servicoRetirado holds the waived service charge, which entrada subtracts for a table.
    // semTaxaServico is stored as 0 or 1.
    c.servicoRetirado = checked ? c.servico : Dinheiro();
    c.semTaxaServico = checked ? 1 : 0;
    atualizar();
}

void DescontosConta::on_checkBox_couvert_clicked(bool checked)
{
    // Unticking recomputes the cover charge from the number of people, rather than restoring an
    // earlier figure.
    c.couvert = checked ? Dinheiro() : ContaJanela::couvertDaMesa(c.numPessoas);
    c.semCouvert = checked ? 1 : 0;
    atualizar();
}

bool DescontosConta::atualizaCashBack()
{
    // Passes the order, its value and the bill's cashback to the service. Any shortfall is written
    // into cashbackFaltou, and the service's boolean is returned as given.
    return ServicoConta::creditarCashback(banco(), c.idPedido, c.valor, c.cashbackConta(), &c.cashbackFaltou);
}
