// The arithmetic of the payments of a sale or a bill, apart from any window: the payment
// rows, what they add up to, which of them pay something, whether they open the drawer,
// and how an amount is shared into instalments. The sales service and the bill share it.
#pragma once

#include "core/dinheiro.h"
#include "data/qu_pagamentos.h"

#include <QList>
#include <QVariantList>

// The six parallel lists the payment writer and the sales window take.
struct ListasPagamento
{
    QVariantList valores, trocos, modos, bandeiras, caixas, datas;
};
ListasPagamento listasPagamento(const QList<LinhaPagamento> &linhas);
QList<LinhaPagamento> linhasPagamento(const QVariantList &valores, const QVariantList &trocos,
                                      const QVariantList &modos, const QVariantList &bandeiras,
                                      const QVariantList &caixas, const QVariantList &datas);
// The rows that pay something: a part of nothing is no payment.
QList<LinhaPagamento> pagamentosComValor(const QList<LinhaPagamento> &linhas);
// The drawer opens when money goes into it or out of it: a payment of a kind that goes into
// the drawer (cash, cheque), or change handed back. A card, PIX or open-account payment
// leaves it shut.
bool abreGaveta(const QList<LinhaPagamento> &pagamentos);
Dinheiro somaPagamentos(const QList<LinhaPagamento> &linhas);

// The down payment a plan proposes before the cashier types one: the first of the base's
// parts in whole cents (fewer than one part counts as one), the remainder cent going to the
// last instalment. The bill window and the instalment dialog propose the same.
Dinheiro entradaPadrao(Dinheiro base, int numParcelas);

// Each instalment of a plan over `base`: with a down payment, the down payment and the rest
// shared among the others; without, the base shared among all. The parts add up to the
// base, the remainder cent on the last.
QList<Dinheiro> valoresParcelas(Dinheiro base, int numParcelas, bool comEntrada, Dinheiro valorEntrada);
