// The figures of a bill, worked out without the window: what is due, the change, the
// instalments and the payment rows, from the kind of bill, the chosen payment mode and the
// amounts. The bill window copies its members in, calls atualizaValores and copies the
// results and the label texts back out. Every amount is Dinheiro: whole cents.
#pragma once

#include "cash/pagamentos.h"
#include "core/dinheiro.h"

#include <QList>
#include <QString>
#include <QVariantList>

// The eight kinds of bill the bill window settles.
enum class TipoFechamento {
    Mesa = 0,            // a table's bill
    Consignado = 1,      // a consigned order settled
    Parcela = 2,         // one instalment of a booklet
    PedidoNovo = 3,      // a new order: the sales window writes it
    ConsignacaoNova = 4, // a new consignment: the sales window writes it
    CrediarioNovo = 5,   // a new credit sale: the sales window writes it
    VariasParcelas = 6,  // several instalments at once
    ContasAberto = 7,    // a customer's orders on the open account
};

// The kinds whose closing the sales window writes itself.
constexpr bool pedidoNovo(TipoFechamento t)
{
    return t == TipoFechamento::PedidoNovo || t == TipoFechamento::ConsignacaoNova
        || t == TipoFechamento::CrediarioNovo;
}
// The kinds that charge a late fee instead of a discount.
constexpr bool cobraMulta(TipoFechamento t)
{
    return t == TipoFechamento::Parcela || t == TipoFechamento::VariasParcelas;
}

// Whether a bill takes off more than the order already carried (jaDado) by a discount or a
// voucher typed at it, which the store may keep for a manager: the customer's cashback
// (inside the discount) and own voucher, and what a coupon gave, are not typed.
constexpr bool descontoDigitado(Dinheiro desconto, Dinheiro cashback, Dinheiro voucher, bool voucherDoCliente,
                                bool deCupom, Dinheiro jaDado = Dinheiro())
{
    return !deCupom && desconto - cashback + (voucherDoCliente ? Dinheiro() : voucher) > jaDado;
}

// Texts of the figures box, as the window shows them.
struct TextosConta
{
    QString voucher, botaoEntrada, calcParcelas, taxaDesconto, desconto, valor, servico, total, pagamento, troco,
        valorParcela, numParcelas, vlEntrada;
    QString pessoas, valorPessoa; // empty: the label keeps its text
    QString legendaServico, legendaTaxaServico, legendaEntrada;
    bool mostraEntrada = false; // the down-payment rows are shown
};

struct ContaCalculo
{
    // In.
    TipoFechamento tipoFechamento = TipoFechamento::Mesa;
    int tipoEstabelecimento = 0;
    int modoEscolhido = 0; // data of the payment combo's current line
    int modoPagto = 0;
    bool radioComEntrada = false; // "c/ Entrada" checked
    bool comEntrada = true;
    int numPessoas = 1;
    int numParcelas = 1;
    Dinheiro valor;
    double percDesconto = 0.0;
    Dinheiro desconto;           // cashback included
    Dinheiro cashbackNoDesconto; // the part of desconto that is the customer's cashback
    Dinheiro valorPago;
    Dinheiro servico; // service charge (kind 0), late fee (2, 6), discount (7)
    Dinheiro couvert;
    Dinheiro voucher;
    Dinheiro totalPago;
    Dinheiro servicoRetirado;
    Dinheiro valorEntrada;
    Dinheiro valorParcela;
    Dinheiro valorBase;
    QList<Dinheiro> parcelasSelecionadas; // kind 6: each selected instalment's value
    int idBandeira = 0;
    int idUsuario = 0;
    qint64 agora = 0;
    QList<LinhaPagamento> pagamentos; // in and out

    // Out.
    Dinheiro total;
    Dinheiro troco;
    Dinheiro devido;           // what the amount handed over must cover
    Dinheiro descontoAplicado; // discount taken off, the cashback applied included
    Dinheiro cashbackAplicado;
    Dinheiro voucherAplicado;
    bool pagoInsuficiente = false; // cash typed below what is due
    TextosConta textos;
};

// Recomputes the figures of the current kind of bill.
void atualizaValores(ContaCalculo &c);

// The base the instalments share: the late fee added (kinds 2 and 6), or the discount and
// voucher taken off, never below zero.
Dinheiro baseParcelas(const ContaCalculo &c);
// The ordinary instalment: the base in numParcelas parts of whole cents.
Dinheiro calcParcela(const ContaCalculo &c);
// The late fee of each instalment to the cent, as each is written: the fee of several is
// their sum.
Dinheiro multaParcela(Dinheiro parcela, double percentual);
