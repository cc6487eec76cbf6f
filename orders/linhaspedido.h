// Order lines in tables: the lines of one order as staff read them, the order's value by
// the store's rule for items of several flavours, the item grid of the add-on chooser and
// of the production screen, and the two statements that put a table's order back in
// entry. No window, no message box.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QAbstractItemModel;
class QAbstractItemView;
class QSqlQueryModel;
class QTableWidget;

// Positions of the order-lines models (QueryUtility::LerItensPedido, 18 columns, and
// LerItensComandaMesa, the first 12).
namespace ColunaLinha {
enum : int {
    Codigo = 0, TipoMenu = 1, Hora = 2, Qtde = 3, Nome = 4, Menu = 5, Tamanho = 6, Obs = 7,
    Fracao = 8, Comanda = 9, IdDetalhe = 10, Preco = 11, Nickname = 12, IdPedido = 13, Cozinha = 14,
    Opcoes = 15, IdPreco = 16, Usuario = 17,
};
}

// Positions of the twelve-column item grid.
namespace ColunaGrade {
enum : int {
    Qtde = 0, IdCardapio = 1, Codigo = 2, Item = 3, Descricao = 4, Tipo = 5, VlUnit = 6,
    IdMenu = 7, TipoMenu = 8, Tamanho = 9, VlItem = 10, Obs = 11, Total = 12,
};
}

// Rebuilds the seven-column detail table ("Qde", "ID", "Item", "Tipo", "Tamanho",
// "Horário", "Usuário") from an order-lines model: an item of n flavours shows one row per
// flavour as "1/n name", the remark of a main line in parentheses on a second line, and
// its add-ons below it. comanda 0 lists every line, another number only that tab's.
// Returns the entry moment of the last line listed, 0 when none.
qint64 montaDetalhePedido(int comanda, const QAbstractItemModel *model, QTableWidget *table);

// The value of the lines of an order-lines model in reais. A main line whose fracao is 2 or
// more is one flavour of an item of that many flavours, entered at the same moment: the
// item costs its quantity times precoSabores of its flavours' prices. A main line with
// fracao 1 or less is an item of its own; every other line adds quantity times price.
double calculaPreco(const QAbstractItemModel *model);

// The order rows of a table (id_pedido, total, status), on the default connection; a failed
// statement leaves the model as it was.
void lerPedidosMesa(int idMesa, QSqlQueryModel *model);
// Puts a table's order in the given status, entered by the user now, delivered to
// "Mesa <number>". Runs inside the caller's transaction.
bool atualizaPedidoMesa(int idPedido, int numMesa, int status, const QString &userEntrada);

// Adds each catalogue entry of the list (rows of `model` with the columns of
// QueryUtility::LeCardapio: id_cardapio, preco.id, item_nome, item_descricao, tipo, preco,
// id_menu, tipomenu, tamanho, opcoes) to the item grid, or raises its quantity by one
// when the grid already has it. True when the last id added a new row; false when it
// raised a quantity or nothing was added. `origem` is the caller's context, not read.
bool montaTabelaItens(void *origem, const QList<int> &ids, const QAbstractItemModel *model,
                      QTableWidget *table);

// Appends one grid row per catalogue entry, read from the database with the price of an
// open happy hour, and gives each the quantity and remark at the same list position. An
// entry that no longer exists adds no row and its quantity and remark are skipped with it.
bool InsertItemTableWidget(const QList<int> &ids, const QList<int> &quantidades,
                           const QStringList &observacoes, QTableWidget *table);

// Keeps the selection of a view in the column where it began, one index per row.
void linhasSelecionadas(QAbstractItemView *view);
