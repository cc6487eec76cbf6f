// A statement that fails on purpose, as a refused write or a lost server would make it fail,
// to show that a unit of work leaves nothing half-written.
#pragma once

#include "support/bancoteste.h"

#include <QString>

// Every statement of that kind (`quando`: "before insert", "before update"...) on the
// table fails for the rows the condition picks.
inline bool falharEm(const QString &tabela, const QString &quando, const QString &condicao)
{
    // Named by table and kind ("falha_preco_delete"), so a case can drop it and keep others.
    const QString nome = QStringLiteral("falha_%1_%2").arg(tabela, quando.split(' ').last());
    return BancoTeste::exec(QStringLiteral("create trigger %1 %2 on %3 for each row begin if %4 then signal "
                                           "sqlstate '45000' set message_text='falha forcada'; end if; end")
                                .arg(nome, quando, tabela, condicao));
}
