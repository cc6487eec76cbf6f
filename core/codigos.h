// The codes the database keeps for an order's status (pedido.status) and for a payment
// (pedido.pagamento, formapagto.modopagto, parcelamento.modopagto). Each is one bit, so a
// list filters by a mask of them; they convert to int where a statement binds them.
#pragma once

#include <QString>
#include <QStringList>
#include <initializer_list>

// Codes as a statement writes them: "64", or "32, 32384" for a list.
inline QString codigosSql(std::initializer_list<int> codigos)
{
    QStringList textos;
    for (int codigo : codigos)
        textos << QString::number(codigo);
    return textos.join(QStringLiteral(", "));
}

namespace StatusPedido {
enum Codigo : int {
    Entrada = 1,
    Cozinha = 2,
    Pronto = 4,
    SaiuParaEntrega = 8,
    Finalizado = 16,
    Cancelado = 32,
    Consignado = 64,
    Integracao = 128,
    Carne = 256,
    Devolucao = 512,
    Agendamento = 1024,
    // A closing status that has no name in the status table.
    FechamentoSemNome = 2048,
    IntegrAgend = 4096,
    CancReq = 8192,
    // The cancelled iFood order: the sum of the online queue's statuses, not a bit of its own.
    CancIfood = 32384,
};

// The statuses of an order closed at the till: only these keep the cashier who closed it,
// so that an order closed into any other state counts in no cashier's totals.
constexpr bool doCaixa(int status)
{
    return status == Finalizado || status == Carne || status == FechamentoSemNome;
}

// The sets of statuses a list asks for: masks of the status bits, which the lists test with
// "status & mask" (an order matches when it holds any bit of the set).

// Every status bit.
constexpr int Todos = 0x7fff;
// The orders on their way: entered, in the kitchen, ready, out for delivery, or scheduled.
constexpr int Abertos = Entrada | Cozinha | Pronto | SaiuParaEntrega | Agendamento;
// The same without those still to prepare: with the kitchen control on they are the kitchen
// screen's.
constexpr int AbertosForaCozinha = Pronto | SaiuParaEntrega | Agendamento;
// The online orders still waiting for the counter's approval.
constexpr int AguardandoAprovacao = Integracao | IntegrAgend;
// The online order queue: any bit of CANC IFOOD's code (128, 512, 1024, 2048, 4096, 8192,
// 16384), which is why that status is compared by value, never as a mask.
constexpr int FilaOnline = CancIfood;
// The orders the sales analysis counts as delivered: all but CANCELADO, INTEGRAÇÂO and CANC.
// REQ. among the named statuses ("CANC IFOOD" shares bits with it).
constexpr int Entregues = Entrada | Cozinha | Pronto | SaiuParaEntrega | Finalizado | Consignado | Carne | Devolucao
    | Agendamento | IntegrAgend;
// The day's finished-orders list read again after the order window changed an order: neither
// out for delivery, nor returned, scheduled or waiting online.
constexpr int DiaAposMudanca = Entrada | Cozinha | Pronto | Finalizado | Cancelado | Consignado | Carne | CancReq;

// The statuses of a voided order, for "status not in (...)": no total counts it.
inline QString anuladosSql()
{
    return codigosSql({Cancelado, CancIfood});
}
} // namespace StatusPedido

namespace ModoPagto {
enum Codigo : int {
    Dinheiro = 1,
    Cartao = 2,
    Cheque = 4,
    Consignado = 8,
    Varios = 16,
    PagoOnline = 32,
    // The open account ("CADERNO"): the customer pays later.
    Caderno = 64,
    // Instalments on the store's own credit ("CARNE", the crediário).
    Carne = 128,
};
} // namespace ModoPagto
