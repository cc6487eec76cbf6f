// Order lines in the windows' tables: the lines of one order as staff read them, and the
// item grid of the add-on chooser and of the production screen.
#pragma once

#include "orders/linhaspedido.h"

#include <QList>
#include <QString>
#include <QStringList>

class QAbstractItemModel;
class QTableWidget;

// Rebuilds the seven-column detail table ("Qde", "ID", "Item", "Tipo", "Tamanho",
// "Horário", "Usuário") from an order-lines model: an item of n flavours shows one row per
// flavour as "1/n name", the remark of a main line in parentheses on a second line, and
// its add-ons below it. comanda 0 lists every line, another number only that tab's.
// Returns the entry moment of the last line listed, 0 when none.
qint64 montaDetalhePedido(int comanda, const QAbstractItemModel *model, QTableWidget *table);

// The columns of that table.
namespace ColunaDetalhe {
enum : int { Qde, Id, Item, Tipo, Tamanho, Horario, Usuario, Quantas };
}

// Adds each catalogue entry of the list (rows of `model` with the columns of
// QueryUtility::Catalogo::LeCardapio: id_cardapio, preco.id, item_nome, item_descricao, tipo, preco,
// id_menu, tipomenu, tamanho, opcoes) to the item grid, or raises its quantity by one
// when the grid already has it. True when the last id added a new row; false when it
// raised a quantity or nothing was added. `origem` is the caller's context, not read.
bool montaTabelaItens(void *origem, const QList<int> &ids, const QAbstractItemModel *model, QTableWidget *table);

// Appends one grid row per catalogue entry, read from the database with the price of an
// open happy hour, and gives each the quantity and remark at the same list position. An
// entry that no longer exists adds no row and its quantity and remark are skipped with it.
bool InsertItemTableWidget(const QList<int> &ids, const QList<int> &quantidades, const QStringList &observacoes,
                           QTableWidget *table);
