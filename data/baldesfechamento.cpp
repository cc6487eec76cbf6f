/*
 * Holds the one table of shift buckets, built on the first call and returned by reference, so each
 * reader gets the same caption texts and row columns for card, cash and PIX.
 */
#include "data/baldesfechamento.h"

#include "data/qu_caixa.h"

// The list is a function-local static, so it is built once (thread-safely since C++11) and shared
// by every caller. Nenhum and Quantos have no entry.
const QList<DescricaoBalde> &descricoesBaldes()
{
    using namespace ColunaFechamentoCaixa;
    // clang-format off
    static const QList<DescricaoBalde> descricoes = {
        // bucket             ticket                       report summary               report lines                                                                         takings        counted
        {BaldeTurno::Cartao,   QString::fromUtf8("Cartão"), QString::fromUtf8("Cartão"), {QString::fromUtf8("Venda em Cartão"), QString::fromUtf8("Recebimento em Cartão")}, VendaCartao,   TotalCartao},
        {BaldeTurno::Dinheiro, QStringLiteral("Dinheiro"),  QStringLiteral("Dinheiro"),  {},                                                                                   VendaDinheiro, TotalDinheiro},
        {BaldeTurno::Pix,      QStringLiteral("PIX"),       QStringLiteral("Pix"),       {QStringLiteral("Recebimento em PIX")},                                              VendaPix,      TotalPix},
    };
    // clang-format on
    return descricoes;
}
