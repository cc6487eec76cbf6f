// The fiscal coupon of a sale or a bill that is already committed. The device is called
// with no unit of work open, so no other station waits on this one's locks while it works;
// the coupon is recorded in a unit of its own (a coupon that cannot be recorded is
// cancelled), so the order and its coupon always agree. A sale whose coupon failed stays
// without one; the order view issues it later.
#pragma once

#include "core/dinheiro.h"

#include <QString>

class Login;
class QWidget;

// Issues the order's coupon (the device's own boxes tell its errors) and tells the cashier
// when the order was kept without one. True when the order has its coupon in force.
bool emitirCupomDoPedido(Login *conexao, QWidget *janela, int idPedido, Dinheiro valor, const QString &impressora,
                         bool imprimir, const QString &documento, bool avisarServidor);
