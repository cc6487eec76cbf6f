// Plain texts of one order (line breaks only, no markup): the summary that dispatch sends
// to the rider by Telegram and that the payment lists show, and the destination, amounts
// and payments the order window shows beside its items.
#pragma once

#include <QString>

// Number and time, destination, items by the moment they entered the cart, delivery fee,
// discount and payments; with `despacho`, the route link from the store to the customer.
// entregador is pedido.user_entrega, chave pedido.obsfinal, horario pedido.horario.
QString descricaoPedido(int idPedido, const QString &entregador, const QString &nickname, const QString &chave,
                        qint64 horario, bool despacho);

// Destination (the online order data first), subtotal, delivery fee, service, discount,
// total and payments.
QString descricaoPedidoOnline(int idPedido, const QString &nickname, const QString &chave);
