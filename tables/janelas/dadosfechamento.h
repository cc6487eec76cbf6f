// What the bill window knows of the bill it settles: the kind, the figures it shows and
// charges, the payment chosen, the instalment plan, the store's discount and cashback
// settings, and what it showed when it opened (read again under the lock before each write).
// The window and its parts share one; the arithmetic itself is calculoconta.h's.
#pragma once

#include "core/dinheiro.h"
#include "tables/calculoconta.h"
#include "tables/conferenciaconta.h"
#include "tables/servicoconta.h"

#include <QDateTime>
#include <QList>
#include <QString>

struct DadosFechamento
{
    TipoFechamento tipoFechamento = TipoFechamento::Mesa;
    int idMesa = 0;
    int idPedido = 0;
    int numPessoas = 0;
    int numMesa = 0;
    int idCliente = 0;
    Dinheiro valor;
    double percDesconto = 0.0;
    Dinheiro desconto;
    Dinheiro valorPago;
    Dinheiro servico;
    Dinheiro couvert;
    Dinheiro voucher;
    Dinheiro cashback;
    Dinheiro cashbackNoDesconto; // the part of desconto that is cashback
    Dinheiro totalPago;
    Dinheiro servicoRetirado;
    Dinheiro total;
    Dinheiro valorEntrada;
    Dinheiro valorParcela;
    Dinheiro valorBase;
    double divisorServico = 0.0; // the store's service figure: 10 charges a tenth
    Dinheiro descontoAplicado;
    Dinheiro cashbackAplicado;
    Dinheiro voucherAplicado;
    Dinheiro devido;
    bool pagoInsuficiente = false;
    int numParcelas = 0;
    bool comEntrada = true;
    QDateTime dataBase;
    QDateTime dataParcela;
    qint64 vencimento = 0;
    int diasAtraso = 0;
    int idParcela = 0;
    QList<Dinheiro> parcelasSelecionadas; // several instalments
    int modoPagto = 0;
    QString nomeModoPagto;
    int idBandeira = 0;
    QList<LinhaPagamento> pagamentos;
    bool imprimirCupom = false;
    QString cpf;
    bool fechado = false;
    bool contaAberto = false;
    int idEndereco = 0;
    int idVoucher = 0;
    bool descontoDeCupom = false;
    bool voucherDoCliente = false;
    int semTaxaServico = 0;
    int semCouvert = 0;
    QList<int> clientesCashback;
    QString cashbackLigado, diasCashback, percCashback;
    int descontoComSenha = 1;
    int descontoEmReais = 0;

    // What the window showed when it opened, read again under the lock before each write.
    ContaMesaVista vistaMesa;           // a table
    Dinheiro descontoGuardado;          // a table: the order's stored discount, voucher included
    Dinheiro totalVisto;                // a consigned order
    Dinheiro descontoVisto;             // a consigned order
    QList<ParcelaVista> parcelasVistas; // instalments
    QList<int> pedidosVistos;           // open-account orders
    bool cashbackFaltou = false;        // the last atualizaCashBack found the credit spent

    // Kinds without a reference moment count instalments from today.
    QDateTime dataReferencia() const;
    CashbackConta cashbackConta() const;
    // The customer's voucher the bill used, 0 when none.
    int idVoucherUsado() const { return voucherDoCliente && voucherAplicado > Dinheiro() ? idVoucher : 0; }
    // One payment of the chosen mode, brand and cashier.
    LinhaPagamento linhaPagamento(Dinheiro pago, Dinheiro entregue, qint64 momento) const;
};
