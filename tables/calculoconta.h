// The figures of a bill, worked out without the window: what is due, the change, the
// instalments and the payment rows, from the kind of bill, the chosen payment mode and the
// amounts. The bill window copies its members in, calls atualizaValores and copies the
// results and the label texts back out. Decisions are taken in whole cents.
#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

// One payment of a closing (one formapagto row).
struct LinhaPagamento
{
    double valor = 0.0;
    double troco = 0.0;   // the amount handed over, as formapagto.troco keeps it
    int modo = 0;
    int bandeira = 0;
    int caixa = 0;
    qint64 data = 0;
};

// The six parallel lists the payment writer and the sales window take.
struct ListasPagamento
{
    QVariantList valores, trocos, modos, bandeiras, caixas, datas;
};
ListasPagamento listasPagamento(const QList<LinhaPagamento> &linhas);
QList<LinhaPagamento> linhasPagamento(const QVariantList &valores, const QVariantList &trocos,
                                      const QVariantList &modos, const QVariantList &bandeiras,
                                      const QVariantList &caixas, const QVariantList &datas);

// Texts of the figures box, as the window shows them.
struct TextosConta
{
    QString voucher, botaoEntrada, calcParcelas, taxaDesconto, desconto, valor, servico, total,
        pagamento, troco, valorParcela, numParcelas, vlEntrada;
    QString pessoas, valorPessoa;    // empty: the label keeps its text
    QString legendaServico, legendaTaxaServico, legendaEntrada;
    bool mostraEntrada = false;      // the down-payment rows are shown
};

struct ContaCalculo
{
    // In.
    int tipoFechamento = 0;
    int tipoEstabelecimento = 0;
    int modoEscolhido = 0;            // data of the payment combo's current line
    int modoPagto = 0;
    bool radioComEntrada = false;     // "c/ Entrada" checked
    bool comEntrada = true;
    int numPessoas = 1;
    int numParcelas = 1;
    double valor = 0.0;
    double percDesconto = 0.0;
    double desconto = 0.0;            // cashback included
    double cashbackNoDesconto = 0.0;  // the part of desconto that is the customer's cashback
    double valorPago = 0.0;
    double servico = 0.0;             // service charge (kind 0), late fee (2, 6), discount (7)
    double couvert = 0.0;
    double voucher = 0.0;
    double totalPago = 0.0;
    double servicoRetirado = 0.0;
    double valorEntrada = 0.0;
    double valorParcela = 0.0;
    double valorBase = 0.0;
    QList<double> parcelasSelecionadas;   // kind 6: each selected instalment's value
    int idBandeira = 0;
    int idUsuario = 0;
    qint64 agora = 0;
    QList<LinhaPagamento> pagamentos;     // in and out

    // Out.
    double total = 0.0;
    double troco = 0.0;
    double devido = 0.0;              // what the amount handed over must cover
    double descontoAplicado = 0.0;    // discount taken off, the cashback applied included
    double cashbackAplicado = 0.0;
    double voucherAplicado = 0.0;
    bool pagoInsuficiente = false;    // cash typed below what is due
    TextosConta textos;
};

// Recomputes the figures of the current kind of bill.
void atualizaValores(ContaCalculo &c);

// The base the instalments share: the late fee added (kinds 2 and 6), or the discount and
// voucher taken off, never below zero.
double baseParcelas(const ContaCalculo &c);
// The ordinary instalment: the base in numParcelas parts of whole cents.
double calcParcela(const ContaCalculo &c);

// A total in parts of whole cents that add up to it; the first part takes the remainder
// (100 in 3: 33.34, 33.33, 33.33). No part for a count below 1.
QList<double> repartir(double total, int partes);
// Each instalment of a plan over `base`: with a down payment, the down payment and the rest
// shared among the others; without, the base shared among all.
QList<double> valoresParcelas(double base, int numParcelas, bool comEntrada, double valorEntrada);

// What an order's stored discount and voucher take off it: the stored discount holds the
// voucher; a voucher stored alone (a discount below it) is taken off besides.
double descontoComVoucher(double desconto, double voucher);

qint64 emCentavos(double valor);
