// An order line as a sale stores it, for tests that write lines through the query layer:
// its value is given, never worked out from the price.
#pragma once

#include "data/qu_itens.h"

inline QueryUtility::Itens::LinhaPedido linhaTeste(int idCardapio, qint64 hora, double qtde, double preco, int fracao,
                                                   double valor, qint64 comanda = 0,
                                                   const QString &obs = QStringLiteral(""))
{
    QueryUtility::Itens::LinhaPedido l;
    l.idCardapio = idCardapio;
    l.hora = hora;
    l.qtde = qtde;
    l.obs = obs;
    l.preco = Dinheiro::reais(preco);
    l.fracao = fracao;
    l.comanda = comanda;
    l.idUsuario = 2;
    l.valor = Dinheiro::reais(valor);
    return l;
}
