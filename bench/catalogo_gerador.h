// The catalogue the benchmarks share: 5,000 sale entries (1,000 items in 5 sizes) in 20
// sections of kind Menu, 10 categories, half of the prices with a stock row.
#pragma once

#include "support/bancoteste.h"

#include <QStringList>

constexpr int ENTRADAS = 5000;
constexpr int TAMANHOS = 5;
constexpr int SECOES = 20;

// Sends one insert per 500 rows and stops at the first failure, so 5,000 prices take 10
// statements. An empty list sends nothing and returns true.
inline bool inserirEmBlocos(const QString &cabeca, const QStringList &linhas)
{
    for (int i = 0; i < linhas.size(); i += 500) {
        if (!BancoTeste::exec(cabeca + linhas.mid(i, 500).join(QLatin1Char(','))))
            return false;
    }
    return true;
}

inline bool montarCatalogo()
{
    const QStringList sabores{"Calabresa",      "Mussarela",  "Portuguesa", "Frango",  "Catupiry",
                              "Atum",           "Bacon",      "Palmito",    "Milho",   "Brocolis",
                              "Quatro Queijos", "Marguerita", "Napolitana", "Toscana", "Lombo",
                              "Peperoni",       "Escarola",   "Abobrinha",  "Alho",    "Cebola"};
    const QStringList extras{"Especial", "da Casa",   "Light",   "Premium", "Tradicional",
                             "Picante",  "Gratinada", "Rustica", "Vegana",  "Dupla"};
    QStringList tipos, tamanhos, itens, precos, menus, cardapio, estoque;
    for (int t = 1; t <= 10; ++t)
        tipos << QStringLiteral("(%1,'Categoria %1')").arg(t);
    const QStringList nomesTam{"Broto", "Pequena", "Media", "Grande", "Gigante"};
    for (int t = 1; t <= TAMANHOS; ++t)
        tamanhos << QStringLiteral("(%1,'%2')").arg(t).arg(nomesTam.at(t - 1));
    for (int s = 1; s <= SECOES; ++s)
        menus << QStringLiteral("(%1,'Secao %1',1,%1)").arg(s);
    // 5,000 entries in 5 sizes give 1,000 items.
    const int nItens = ENTRADAS / TAMANHOS;
    for (int i = 1; i <= nItens; ++i) {
        // The flavour cycles every 20 items and the extra changes every 20. Item 21 becomes
        // "Mussarela da Casa 21", and the trailing number keeps each name distinct.
        const QString nome = QStringLiteral("%1 %2 %3")
                                 .arg(sabores.at(i % sabores.size()), extras.at((i / sabores.size()) % extras.size()))
                                 .arg(i);
        // i % 10 + 1 spreads the items over the 10 categories.
        itens << QStringLiteral("(%1,%2,'%3','massa fina com molho %4')").arg(i).arg(i % 10 + 1).arg(nome).arg(i % 7);
        for (int t = 1; t <= TAMANHOS; ++t) {
            // Item i in size t gets id (i - 1) * 5 + t, so item 2 in size 3 is 8, and the ids run
            // from 1 to 5,000 without gaps.
            const int idPreco = (i - 1) * TAMANHOS + t;
            // The code is the id padded to five digits ("00008"). The bar code is 789 plus the id
            // padded to ten ("7890000000008"). The price rises with the size, from 25 to 45, and
            // every eleventh id gets 64 in the last column instead of 127.
            precos << QStringLiteral("(%1,%2,%3,'%4',%5,1,'789%6',%7)")
                          .arg(idPreco)
                          .arg(i)
                          .arg(t)
                          .arg(idPreco, 5, 10, QLatin1Char('0'))
                          .arg(20 + t * 5)
                          .arg(idPreco, 10, 10, QLatin1Char('0'))
                          .arg(idPreco % 11 == 0 ? 64 : 127);
            // The catalogue row reuses the id as its own. The sections take the ids in turn (id 8
            // goes to section 9), so each section holds 250 entries.
            cardapio << QStringLiteral("(%1,%2,%1,1)").arg(idPreco).arg(idPreco % SECOES + 1);
            // Only even ids get stock, 2,500 rows in all, with quantity id % 50. The last column
            // is 1 only for multiples of 4.
            if (idPreco % 2 == 0)
                estoque << QStringLiteral("(%1,%2,0,0,%3)").arg(idPreco).arg(idPreco % 50).arg(idPreco % 4 == 0);
        }
    }
    // The chain stops at the first failed insert. The final analyze gives the planner statistics
    // for the new rows.
    return inserirEmBlocos("insert into tipo (id_tipo, tipo) values ", tipos)
        && inserirEmBlocos("insert into tamanho (id_tamanho, tamanho) values ", tamanhos)
        && inserirEmBlocos("insert into menu (id_menu, itemmenu, tipomenu, sequencia) values ", menus)
        && inserirEmBlocos("insert into item (id_item, id_tipo, item_nome, item_descricao) values ", itens)
        && inserirEmBlocos("insert into preco (id_preco, id_item, id_tamanho, id, preco, ativo, "
                           "cbarraspreco, diasemana) values ",
                           precos)
        && inserirEmBlocos("insert into cardapio (id_cardapio, id_menu, id_preco, ativo) values ", cardapio)
        && inserirEmBlocos("insert into estoque (id_preco, quant, qmin, qopt, controle) values ", estoque)
        && BancoTeste::exec("analyze table tipo, tamanho, menu, item, preco, cardapio, estoque");
}
