// The price of one item made of several flavours (a pizza of two or three halves): every
// window and ticket that prices such an item asks this one function, so the add-on chooser,
// the cart, the order total and the printed tickets always agree.
#pragma once

#include <QList>

// Unit price of an item from the full prices of its flavours: the highest of them, or with
// `media` their average rounded to the cent (half away from zero) once, before any
// quantity. One flavour gives its own price; no flavour gives 0.
double precoSabores(const QList<double> &precos, bool media);

// The store's rule for items of several flavours: true for the average ("Média"), false
// for the highest price ("Maior valor"); bit 0x2 of configLoja.
bool mediaSabores();
