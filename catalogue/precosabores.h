// The value of one item of the order: an item of several flavours (a pizza of two or three
// halves) with its add-ons. Every window, ticket and coupon that prices an item asks these
// functions, so the add-on chooser, the cart, the order total and the printed tickets agree.
#pragma once

#include "core/dinheiro.h"

#include <QList>

// The store's rule for the price of an item of several flavours, chosen in the store's
// settings (bit 0x2 of configLoja). Every price of such an item takes it from here: a new
// rule is an entry here, its case in precoSabores and its choice in the settings.
enum class RegraSabores {
    MaiorValor, // the highest of its flavours' prices ("Maior valor")
    Media,      // their average, rounded to the cent once, before any quantity ("Média")
};

// Unit price of an item from the full prices of its flavours under `regra`. One flavour
// gives its own price; no flavour gives 0.
Dinheiro precoSabores(const QList<Dinheiro> &precos, RegraSabores regra);

// An add-on line of an item: its own quantity and unit price.
struct AdicionalItem
{
    double quantidade = 0;
    Dinheiro preco;
};

// What an item comes to: its quantity times precoSabores of its flavours (the lines entered
// at one moment), plus each add-on's quantity times its price; each of these products is
// rounded to the cent on its own, then they are added.
Dinheiro valorItem(const QList<Dinheiro> &sabores, double quantidade, const QList<AdicionalItem> &adicionais,
                   RegraSabores regra);

// An order line as its value is worked out: the moment its item entered the cart (every
// line of an item carries it), its menu kind (1 a main line: a flavour or the item itself;
// any other an add-on), the number of flavours of its item, its quantity and unit price.
struct LinhaValor
{
    qint64 hora = 0;
    int tipoMenu = 1;
    int fracao = 1;
    double quantidade = 0;
    Dinheiro preco;
    // What the sale stored as the line's value (pedido_detalhe.valorItem); zero when it stored
    // none.
    Dinheiro guardado;
};

// What each line of an order is worth, so that the lines of an item add up, to the cent,
// to what the item is charged. The flavours of an item (its main lines of one moment and
// one fraction of 2 or more, in a row, at most that many) share precoSabores of their
// prices times the item's quantity (its first flavour's), in whole cents, the last flavour
// taking the remainder; a flavour whose companions are missing shares with those present.
// A main line of one flavour is worth its price times its quantity, an add-on its own
// quantity times its price.
QList<Dinheiro> valoresLinhas(const QList<LinhaValor> &linhas, RegraSabores regra);

// What each line was charged: the value the sale stored on it, so that a ticket reprinted,
// a coupon issued or a report read after the store changed its rule shows what the customer
// paid. Only a line stored without one (an order written before lines kept their value)
// takes its part by valoresLinhas under `regra`.
QList<Dinheiro> valoresCobrados(const QList<LinhaValor> &linhas, RegraSabores regra);

// The store's rule for items of several flavours.
RegraSabores regraSabores();
