// Catalogue statements: the sale catalogue search, sections, categories, sizes, price
// lookups by code, and the two catalogue writes needed outside the catalogue windows.
//
// Models belong to the caller; their column order is the statement's and is part of the
// interface. Search texts are always bound, never pasted into the statement.
#pragma once

#include "core/dinheiro.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class QSqlQueryModel;

// The columns of the category list (QueryUtility::Catalogo::LerTipos, LerTiposTodos,
// QueryUtility::Cardapio::LerTiposCadastro), in their order.
namespace ColunaTipo {
enum : int {
    Nome, // tipo
    Id,
    Quantas // not a column: how many there are
};
} // namespace ColunaTipo

// The columns of the size list (QueryUtility::Catalogo::LerTamanhos,
// QueryUtility::Cardapio::LerTamanhosCadastro), in their order.
namespace ColunaTamanho {
enum : int {
    Nome, // tamanho
    Id,
    Quantas // not a column: how many there are
};
} // namespace ColunaTamanho

// The columns of the sections of some kinds (QueryUtility::Catalogo::LerMenuByTipo,
// QueryUtility::Cardapio::LerSecoesAdicionais), in their order.
namespace ColunaMenuTipo {
enum : int {
    Nome, // itemmenu
    Id,
    Opcoes,
    Quantas // not a column: how many there are
};
} // namespace ColunaMenuTipo

// The columns of every section by name and id (QueryUtility::Catalogo::LerMenus), in their order.
namespace ColunaMenus {
enum : int {
    Nome, // itemmenu
    Id,
    Quantas // not a column: how many there are
};
} // namespace ColunaMenus

// The columns of the whole sections of some kinds (QueryUtility::Catalogo::LerMenu), in their order.
namespace ColunaMenu {
enum : int {
    Id,
    Nome, // itemmenu
    Tipo, // tipomenu, a kind of section
    Opcoes,
    Sequencia,
    MinSel,
    Cozinha,
    Inicio, // a moment in seconds, as Final
    Final,
    DiaSemana, // a mask of weekdays, Monday 1
    Quantas    // not a column: how many there are
};
} // namespace ColunaMenu

// The columns of one section's entries by name (QueryUtility::Catalogo::LerCardapioByIdMenu), in their order.
namespace ColunaCardapioMenu {
enum : int {
    Item, // item_nome
    Descricao,
    Codigo, // the price's code (preco.id)
    IdMenu,
    Preco,
    Quantas // not a column: how many there are
};
} // namespace ColunaCardapioMenu

// The columns of the sale catalogue search (QueryUtility::Catalogo::LeCardapio), in their
// order: its select is written from this enum (qu_catalogo.cpp, checked against it when
// compiled).
namespace ColunaCardapio {
enum : int {
    IdCardapio,
    Codigo, // the product code, preco.id
    Item,
    Descricao,
    Tipo,
    Preco,
    IdMenu,
    TipoMenu,
    Tamanho,
    Opcoes, // how many flavours the section's items take
    MinSel,
    VendaFrac,
    Variavel,
    IdPreco,
    ItemMenu, // the section's name
    DiaSemana,
    Uuid,
    Quantas // not a column: how many there are
};
} // namespace ColunaCardapio

// The columns the search of one section (LeCardapio with a section) gives after those of
// ColunaCardapio: the price's stock, empty for a price without one.
namespace ColunaCardapioSecao {
enum : int {
    Quant = ColunaCardapio::Quantas,
    Min,
    Otima,
    Controle,
    Quantas // not a column: how many there are
};
} // namespace ColunaCardapioSecao

// The columns of one sale entry (QueryUtility::Catalogo::LerCardapioByIdCardapio), in their order.
namespace ColunaEntradaCardapio {
enum : int {
    IdCardapio,
    Codigo, // the product code, preco.id
    Item,
    Descricao,
    Tipo,
    Preco,
    IdMenu,
    TipoMenu,
    Tamanho,
    Opcoes,
    IdPreco,
    Quantas // not a column: how many there are
};
} // namespace ColunaEntradaCardapio

// The columns of the products (QueryUtility::Catalogo::LerProdutos, LerProdutosCardapio), in
// their order.
namespace ColunaProdutos {
enum : int {
    IdPreco,
    Codigo, // the price's code (preco.id)
    Nome,
    Tipo,
    Tamanho,
    IdItem,
    Preco,
    Quantas // not a column: how many there are
};
} // namespace ColunaProdutos

// The columns of the prices of one product code (QueryUtility::Catalogo::LerProdutoByCodigo), in their order.
namespace ColunaProduto {
enum : int {
    IdPreco,
    IdTipo,
    IdTamanho,
    IdItem,
    Codigo, // preco.id
    Item,
    Descricao,
    Tipo,
    Tamanho,
    CodigoBarras,
    Preco,
    Quantas // not a column: how many there are
};
} // namespace ColunaProduto

// The columns of an entry's add-on sections (QueryUtility::Catalogo::LerSubmenuByIdCardapio), in their order.
namespace ColunaSubmenu {
enum : int {
    Nome, // itemmenu
    IdMenu,
    TipoMenu,
    Opcoes,
    Max, // the most this entry takes from the section
    Sequencia,
    MinSel,
    Quantas // not a column: how many there are
};
} // namespace ColunaSubmenu

// The columns of the sale entries of one category and size
// (QueryUtility::Catalogo::LerCardapioTipoTamanho), in their order.
namespace ColunaCardapioTipoTamanho {
enum : int {
    IdCardapio,
    Codigo, // the price's code (preco.id)
    Item,
    Descricao,
    Tipo,
    Tamanho,
    Preco,
    IdMenu,
    IdPreco,
    IdItem,
    DiaSemana, // a mask of weekdays
    Quantas    // not a column: how many there are
};
} // namespace ColunaCardapioTipoTamanho

namespace QueryUtility::Catalogo {

// The catalogue search of the sales window. Section 0 searches every section and gives
// 17 columns; any other section also gives its stock (21 columns: Quant, Min., Ótima,
// controle, empty for prices without stock). Only prices sold on today's weekday are
// listed. Every word of `filtro` must be in the name, or the whole text in the
// description, product code or barcode.
bool LeCardapio(int idMenu, const QString &filtro, const QString &tamanho, const QString &tipo, QSqlQueryModel *model,
                int ativo, int max);

bool LerCardapioByIdCardapio(int idCardapio, QSqlQueryModel *model);
bool LerCardapioByIdMenu(int idMenu, QSqlQueryModel *model);
bool LerSubmenuByIdCardapio(int idCardapio, QSqlQueryModel *model);
// True when the entry already has that add-on section.
bool LerSubmenuByIdCardapioMenu(int idCardapio, int idMenu);

bool LerMenus(QSqlQueryModel *model);
// `tipo` is a mask of section kinds (1 sale, 2 add-on, 4 option, 8 ingredients, 16 remark).
bool LerMenuByTipo(QSqlQueryModel *model, int tipo);
bool LerMenu(QSqlQueryModel *model, int tipo);

bool LerTipos(QSqlQueryModel *model);
bool LerTiposTodos(QSqlQueryModel *model);
bool LerTamanhos(QSqlQueryModel *model);

// Lookups by code accept only a single match: 0 for no row, several rows or an empty code.
int LerTamanhoByCodPdv(const QString &codpdv);
int LerIdPreco(const QString &codigo);
int LerIdPrecoTamanho(const QString &codigo, int idTamanho);

// First sale entry of a product code; 0 with tipoMenu -1 when there is none.
int LerCardapioByCodigo(const QString &codigo, int &tipoMenu, const QSqlDatabase &db = QSqlDatabase::database());
// The first sale entry of each of several product codes, in one statement; codes without
// one are absent. `tiposMenu`, when given, gets each entry's menu kind. False when the
// statement failed.
bool LerCardapiosByCodigos(const QStringList &codigos, QHash<QString, int> *cardapios,
                           const QSqlDatabase &db = QSqlDatabase::database(), QHash<int, int> *tiposMenu = nullptr);
int LerCardapioByCodigoTamanho(const QString &codigo, int idTamanho, int &tipoMenu);

bool LerProdutoByCodigo(const QString &codigo, QSqlQueryModel *model);
// Sale entries of one category and one size, both named exactly, whose name or product
// code contains the search text (ColunaCardapioTipoTamanho). A failed statement empties the
// model.
bool LerCardapioTipoTamanho(const QString &tipo, const QString &tamanho, const QString &filtro, QSqlQueryModel *model);
// The price; 0 when the price does not exist or the statement failed (then *ok is false).
Dinheiro LerPrecoById(int idPreco, bool *ok = nullptr);
bool LerProdutos(QSqlQueryModel *model, const QString &nome, const QString &categoria, const QString &tamanho);
bool LerProdutosCardapio(QSqlQueryModel *model, const QString &nome, int tipoMenu);

// Sells a price (ativo 1) or pauses it (0); on failure the driver's text goes to `erro`.
bool AtualizarPrecoAtivo(int idPreco, int ativo, QString *erro = nullptr,
                         const QSqlDatabase &db = QSqlDatabase::database());

// Links prices to marketplace ids by product code (three parallel lists). A price that is
// already linked keeps its id. Returns the codes that matched no price, empty when all did.
QString GerarUuidPrecos(const QStringList &nomes, const QStringList &codigos, const QStringList &uuids,
                        const QSqlDatabase &db = QSqlDatabase::database());

} // namespace QueryUtility::Catalogo
