// The items a fiscal coupon sells, whichever way it reaches the device (the CF-e document
// or the Daruma framework): one per entry moment of the order lines, worth what the sale
// stored for its lines (valoresCobrados), so the coupon charges what the order charged
// even when issued after the store changed its flavour rule.
#pragma once

#include "catalogue/precosabores.h"
#include "core/dinheiro.h"

#include <QList>

class QAbstractItemModel;

struct ItemCupom
{
    int linha = 0;         // the group's first line: code, name and tax data of the item
    double quantidade = 0; // that line's quantity
    Dinheiro valor;        // what the group's lines were charged: flavours and add-ons
    Dinheiro unitario;     // valor / quantidade to the cent: the unit price the device reads
    // What the device's quantity × unitario misses of valor: a surcharge when positive, a
    // discount when negative (10.00 for 3 is 3 × 3.33 and 0.01 more).
    Dinheiro ajuste;
};

// What the group of lines entered at `hora` was charged, in a model with the columns of
// QueryUtility::Itens::LerDetalhesPedido; 0 when no line has that time. `regra` is the store's
// rule, for lines stored without their value.
Dinheiro valorGrupoCupom(qint64 hora, const QAbstractItemModel &linhas, RegraSabores regra);

// The coupon's items, in the order of the lines (sorted by time, then menu kind, so a group
// opens with its main line when it has one). A group of add-ons alone is an item too: the
// order charged it.
QList<ItemCupom> itensCupom(const QAbstractItemModel &linhas, RegraSabores regra);
