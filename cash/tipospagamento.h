// The kinds of payment, each described once: its code, whether the customer may hand over
// more and take change, whether it asks for a card brand, whether it goes into the drawer,
// and where a shift counts it. The bill's arithmetic, the drawer and the shift's figures
// read this table: a new kind (a meal voucher) is a row here and its migration.
#pragma once

#include "cash/baldeturno.h"

#include <QList>
#include <QString>

struct TipoPagamento
{
    int codigo = 0; // formapagto.modo, pedido.pagamento (ModoPagto)
    QString nome;   // as lists and reports show the code
    // As the payment-modes window offers it for a shop's mode (modo_pag.mask); empty: no
    // shop mode is of this kind.
    QString legendaModo;
    bool daTroco = false; // the customer may hand over more and take the change
    bool pedeBandeira = false;
    bool naGaveta = false; // money that goes into the drawer: a payment of it opens the drawer
    BaldeTurno balde = BaldeTurno::Nenhum;
    // Its payment code on the fiscal coupon (cMP: 01 cash, 02 cheque, 03 credit card, 05
    // store credit, 99 others) where the shop gave its mode none.
    int codigoSat = 0;
    // A kind that is a card payment with one brand (PIX) carries that brand's code; the
    // payment row keeps the card's code and the brand.
    QString bandeira;
};

// Every kind, in the order the lists show them.
const QList<TipoPagamento> &tiposPagamento();
// The same list, for a test to add a kind the program does not have and watch it travel
// (tests/support/tipopagamentoteste.h); the program reads the kinds through tiposPagamento().
QList<TipoPagamento> &tiposPagamentoDeTeste();
// The kind of a payment row: the one of its code and brand, else the one of its code;
// nullptr for a code no kind has.
const TipoPagamento *tipoPagamento(int codigo, const QString &bandeira = QString());
// Where a shift counts a payment row of that code and brand.
BaldeTurno baldeTurno(int codigo, const QString &bandeira);

// The name lists and reports show for a payment code; semTipo for a code no kind has (an
// order not paid yet, several modes at once).
QString nomeTipoPagamento(int codigo, const QString &semTipo);
