// The bill window ("Pagamento de Conta"): settles one bill of eight kinds (TipoFechamento)
// — a table, a consigned order, one instalment, a new order, a new consignment, a new
// credit sale, several instalments and a customer's open-account orders. The opener
// constructs it, calls one set-up operation, runs exec() and reads the getters. For the
// new orders it writes nothing: the opener writes the order from the getters. For the
// others ServicoConta writes the closing; the window gathers what it charges, asks the
// service and shows what happened.
//
// The window holds the bill's figures (DadosFechamento) and shows them (AtualizaValores); its
// controls belong to five parts, each with its controls' slots: the payment mode
// (ModoPagamentoConta), the instalment plan (ParcelasConta), discounts, vouchers, coupons and
// the waived charges (DescontosConta), the bill printer and the coupon box (ImpressoraConta),
// and the buttons the service writes for (GravacaoConta). See fechamentoconta_partes.h.
#pragma once

#include "tables/calculoconta.h"
#include "tables/conferenciaconta.h"
#include "tables/servicoconta.h"
#include "tables/janelas/dadosfechamento.h"

#include <QDateTime>
#include <QDialog>
#include <QModelIndexList>
#include <QSqlDatabase>
#include <QVariantList>

class Login;
class QSqlQueryModel;
class QTimer;
class ModoPagamentoConta;
class ParcelasConta;
class DescontosConta;
class ImpressoraConta;
class GravacaoConta;
namespace Ui {
class FechamentoConta;
}

class FechamentoConta : public QDialog
{
    Q_OBJECT
public:
    explicit FechamentoConta(Login *conexao, QWidget *parent = nullptr);
    ~FechamentoConta() override;

    // A table, a consigned order, one instalment: the clicked row of the opener's list
    // (LerMesasAbertas, LerPedidosPagamento, the booklet lists), read by its columns'
    // names; the new orders: row 0 of an empty model, the order's total, customer, CPF and
    // coupon choice.
    void IniciarFechamento(int linha, const QSqlQueryModel *modelo, TipoFechamento tipo, Dinheiro total, int idCliente,
                           const QString &cpf, bool imprimirCupom);
    // Several instalments: one index per selected instalment of a booklet list.
    void PagarParcelas(const QModelIndexList &indices, const QSqlQueryModel *modelo, TipoFechamento tipo);
    // Open-account orders: the selected cells of the open-account list
    // (QueryUtility::Fechamento::LerContasAberto); several cells of one order count once.
    void PagarContasAberto(const QModelIndexList &indices, const QSqlQueryModel *modelo);

    bool getFechado() const { return conta.fechado; }
    int getNumParcelas() const { return conta.numParcelas; }
    int getModoPagto() const { return conta.modoPagto; }
    QString getNomeModoPagto() const { return conta.nomeModoPagto; }
    int getIdBandeira() const { return conta.idBandeira; }
    QString getCpf();
    Dinheiro getValorPago() const { return conta.valorPago; }
    // The discount taken off the bill, the cashback applied included, never above what was due.
    Dinheiro getDesconto() const { return conta.descontoAplicado; }
    // The voucher taken off the bill.
    Dinheiro getValorAntecipado() const { return conta.voucherAplicado; }
    Dinheiro getValorParcela() const { return conta.valorParcela; }
    bool getComEntrada() const { return conta.comEntrada; }
    bool getImprimirCupom() const { return conta.imprimirCupom; }
    Dinheiro getValorEntrada() const { return conta.valorEntrada; }
    bool getContaAberto() const { return conta.contaAberto; }
    int getIdEndereco() const { return conta.idEndereco; }
    int getIdCliente() const { return conta.idCliente; }
    QDateTime getDataParcela() const { return conta.dataParcela; }
    // The payment rows: what it charged, capped and in whole cents.
    QList<LinhaPagamento> getPagamentos() const { return conta.pagamentos; }
    QVariantList getValores() const { return listasPagamento(conta.pagamentos).valores; }
    QVariantList getTrocos() const { return listasPagamento(conta.pagamentos).trocos; }
    QVariantList getModos() const { return listasPagamento(conta.pagamentos).modos; }
    QVariantList getBandeiras() const { return listasPagamento(conta.pagamentos).bandeiras; }
    // The cashier of each payment row.
    QVariantList getParcelas() const { return listasPagamento(conta.pagamentos).caixas; }
    QVariantList getDatas() const { return listasPagamento(conta.pagamentos).datas; }
    // The customers' cashback the bill used: what the opener spends (0 when a coupon
    // replaced the discount).
    Dinheiro getCashbackAplicado() const { return conta.cashbackAplicado; }
    // The customer's voucher the bill used (0 when none was used): the sale's service marks
    // it used in the sale's unit.
    int getIdVoucher() const;
    // The discount or voucher came from a coupon, not typed at F4 or F5.
    bool getDescontoDeCupom() const { return conta.descontoDeCupom; }
    // Each instalment of the plan, adding up to what is paid in instalments (the remainder
    // cent on the last).
    QList<Dinheiro> getValoresParcelas() const;

public slots:
    void AtualizaValores();
    void CloseAll();

private:
    friend class ParteConta;
    // What the bill charges now, as the arithmetic takes it.
    ContaCalculo estado() const;
    void iniciarTimer();

    Ui::FechamentoConta *ui;
    Login *conexao;
    DadosFechamento conta;
    QTimer *timerFechar;
    // Each owns its controls' slots (on_<control>_<signal>, connected by name).
    ModoPagamentoConta *modo;
    ParcelasConta *parcelas;
    DescontosConta *descontos;
    ImpressoraConta *impressao;
    GravacaoConta *gravacao;
};
