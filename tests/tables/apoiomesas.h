// What the table-service tests share: the fixture of open tables (mesas.sql), the station
// and user as the tests set them, and the tables' state read back as text.
#pragma once

#include "core/globais.h"
#include "core/configuracoes.h"
#include "platform/cliente.h"
#include "core/relogio.h"
#include "core/sessao.h"
#include "data/qu_mesas.h"
#include "support/bancoteste.h"
#include "support/sessaoteste.h"
#include "support/tabelas.h"

#include <QDateTime>

namespace ApoioMesas {

// 10/05/2024 20:00 in São Paulo.
inline const QDateTime &agora()
{
    static const QDateTime a(QDate(2024, 5, 10), QTime(20, 0));
    return a;
}

// Tables 1 to 10 and comandas 100 to 119, the open ones of the fixture and, with
// `livres`, a free row for every other number.
inline bool criarBanco(BancoTeste &banco, bool livres = true)
{
    if (!banco.criar(BancoTeste::Esquema::Final, true)
        || !banco.carregarScript(BancoTeste::arquivoProjeto(QStringLiteral("tests/tables/mesas.sql"))))
        return false;
    if (livres)
        QueryUtility::Mesas::CriarMesas();
    return true;
}

// Station hostA, cashier Maria, a food store printing on a timer.
inline void estacao()
{
    Relogio::fixar(agora());
    alterarSessao([&](Sessao &s) { s.estacao = QStringLiteral("hostA"); });
    alterarSessao([&](Sessao &s) {
        s.tipo = 4;
        s.idUsuario = 2;
        s.usuario = QStringLiteral("maria");
    });
    configuracoes().tipoEstabelecimento = 0;
    configuracoes().configLoja = 0;
    configuracoes().printModo = 0;
    configuracoes().quantidadeMesas = 10;
    configuracoes().baseComanda = 100;
    configuracoes().qtdeComanda = 20;
    Plataforma::cliente().idLoja = 0;
}

// The current row of a number: "opening|guests|block", empty when it has none.
inline QString mesaAtual(int numero)
{
    return linhasSql(QStringLiteral("select concat_ws('|', abertura_mesa, num_pessoas, block) from mesa "
                                    "where num_mesa=%1 and fechamento_mesa=0")
                         .arg(numero));
}

// The order of a number's current row: "id|total|status".
inline QString pedidoDaMesa(int numero)
{
    return linhasSql(QStringLiteral("select concat_ws('|', pedido.id_pedido, pedido.total, pedido.status) from pedido "
                                    "join mesa on pedido.id_mesa=mesa.id_mesa "
                                    "where mesa.num_mesa=%1 and mesa.fechamento_mesa=0")
                         .arg(numero));
}

// The line ids of an order, ascending, joined by ",".
inline QString linhasDoPedido(int idPedido)
{
    return linhasSql(QStringLiteral("select group_concat(id_pedidodetalhe order by id_pedidodetalhe) "
                                    "from pedido_detalhe where id_pedido=%1")
                         .arg(idPedido));
}

} // namespace ApoioMesas
