// The catalogue editor's statements: the lists of the catalogue hub, the price, product,
// section and add-on windows, the look-ups their checks make and their single-row writes.
// Writes of prices and whole catalogue entries go through ServicoCatalogo
// (catalogue/servicocatalogo.h), which runs the statements of this file that are marked
// for it inside its units of work.
//
// Every search text, category and size filter is bound as a `like` pattern in which the
// typed characters stand for themselves (padraoContem, filtroLike). Models belong to the
// caller; their column order is the statement's and is part of the interface.
#pragma once

#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

class QSqlQueryModel;

// The columns of the catalogue's price list (QueryUtility::Cardapio::LerPrecosCatalogo), in their order.
namespace ColunaPrecoCatalogo {
enum : int {
    IdPreco,
    Codigo, // the price's code (preco.id)
    Item,
    Descricao,
    Tipo,
    Tamanho,
    Preco,
    PrecoOnline,
    Promocao,
    CodigoBarras,
    PromoLigada,
    Uuid,   // the iFood code
    Quantas // not a column: how many there are
};
} // namespace ColunaPrecoCatalogo

// The columns of the catalogue's sections (QueryUtility::Cardapio::LerSecoesCatalogo), in their order.
namespace ColunaSecaoCatalogo {
enum : int {
    Nome, // itemmenu
    Tipo, // tipomenu, a kind of section
    Id,
    Quantas // not a column: how many there are
};
} // namespace ColunaSecaoCatalogo

// The columns of one section's entries in the catalogue (QueryUtility::Cardapio::LerCatalogoSecao), in
// their order.
namespace ColunaCatalogoSecao {
enum : int {
    IdCardapio,
    Codigo, // the price's code (preco.id)
    Item,
    Tipo,
    Tamanho,
    Preco,
    IdMenu,
    IdPreco,
    Descricao,
    IdItem,
    VendaFrac,
    Validade,
    Variavel,
    CodigoBarras,
    IdEstoque,
    Quant,
    PrecoOnline,
    Promocao,
    PromoLigada,
    DiaSemana,      // a mask of weekdays, Monday 1
    Uuid,           // the iFood code
    PrecoVlandesto, // formatted with thousands separators
    FlagVlandesto,
    QMin,
    QOtima,
    Controle,
    QuantPromo,
    VlandestoExato, // the platform price as a number
    EdicaoItem,
    EdicaoPreco,
    Quantas // not a column: how many there are
};
} // namespace ColunaCatalogoSecao

// The columns of the price window's items (QueryUtility::Cardapio::LerItensPreco), in their order.
namespace ColunaItemPreco {
enum : int {
    Id,
    Nome,
    Descricao,
    Tipo,
    Quantas // not a column: how many there are
};
} // namespace ColunaItemPreco

// The columns of the price window's prices (QueryUtility::Cardapio::LerPrecosJanela), in their order.
namespace ColunaPrecoJanela {
enum : int {
    IdPreco,
    IdItem,
    IdTipo,
    IdTamanho,
    Codigo, // preco.id
    Item,
    Tipo,
    Tamanho,
    Preco, // formatted
    Descricao,
    VendaFrac,
    Validade,
    PrecoOnline,
    Promocao,   // formatted
    PrecoExato, // the price as a number
    Edicao,
    Quantas // not a column: how many there are
};
} // namespace ColunaPrecoJanela

// The columns of the product window's sizes (QueryUtility::Cardapio::LerTamanhosProduto), in their order.
namespace ColunaTamanhoProduto {
enum : int {
    Id,
    CodPdv,
    Nome,
    Quantas // not a column: how many there are
};
} // namespace ColunaTamanhoProduto

// The columns of the product window's items (QueryUtility::Cardapio::LerItensProduto), in their order.
namespace ColunaItemProduto {
enum : int {
    Id,
    Nome,
    Descricao,
    Tipo,
    Edicao,
    Quantas // not a column: how many there are
};
} // namespace ColunaItemProduto

// The columns of a section's entries for the add-on links (QueryUtility::Cardapio::LerCardapioParaAdicionais),
// in their order.
namespace ColunaCardapioAdicional {
enum : int {
    IdCardapio,
    Item,
    Descricao,
    Tipo,
    IdItem,
    Tamanho,
    Quantas // not a column: how many there are
};
} // namespace ColunaCardapioAdicional

// The columns of the add-on links (QueryUtility::Cardapio::LerLinksAdicionais), in their order.
namespace ColunaLinkAdicional {
enum : int {
    Id, // id_submenu
    Item,
    Tipo,
    Tamanho,
    Secao, // itemmenu
    Max,
    TipoMenu,
    Quantas // not a column: how many there are
};
} // namespace ColunaLinkAdicional

namespace QueryUtility::Cardapio {

// --- The catalogue hub ---------------------------------------------------------------

// Sections by name (ColunaSecaoCatalogo). The model gets the statement also when
// it failed (a warning is written).
void LerSecoesCatalogo(QSqlQueryModel *model, const QSqlDatabase &db = QSqlDatabase::database());
// The entries of one section (ColunaCatalogoSecao), one row per entry in code order: the category contains `tipo`, the size
// contains `tamanho`, and the item name, size, code or barcode contains `busca`.
bool LerCatalogoSecao(int idMenu, const QString &busca, const QString &tipo, const QString &tamanho,
                      QSqlQueryModel *model, const QSqlDatabase &db = QSqlDatabase::database());
// The prices whose code, barcode, item name or size contains `busca`, of a category and a
// size containing theirs (ColunaPrecoCatalogo).
bool LerPrecosCatalogo(const QString &busca, const QString &tipo, const QString &tamanho, QSqlQueryModel *model,
                       const QSqlDatabase &db = QSqlDatabase::database());
// The prices a section holds, by id and by code (a price without a code has none).
bool LerPrecosDaSecao(int idMenu, QSet<int> *precos, QSet<QString> *codigos,
                      const QSqlDatabase &db = QSqlDatabase::database());
// True when the item has a price in that size.
bool ExistePrecoItemTamanho(int idItem, int idTamanho, const QSqlDatabase &db = QSqlDatabase::database());
// True when some price carries the code, whatever its size.
bool CodigoPrecoEmUso(const QString &codigo, const QSqlDatabase &db = QSqlDatabase::database());
// True when some price carries the barcode.
bool CodigoBarrasEmUso(const QString &cbarras, const QSqlDatabase &db = QSqlDatabase::database());
// The first number above the highest item id that no price uses as its code (compared as
// numbers: a stored "012" takes 12); 0 when none of the next 21 is free.
int SugerirCodigoPreco(const QSqlDatabase &db = QSqlDatabase::database());
// The first item of that name; 0 when none.
int LerIdItemPorNome(const QString &nome, const QSqlDatabase &db = QSqlDatabase::database());
// The item's name and description of a catalogue entry; false when the statement failed.
// *achou false when there is no such entry.
bool LerNomeDescricaoCardapio(int idCardapio, QString *nome, QString *descricao, bool *achou);

// --- The price window ----------------------------------------------------------------

// Items whose name or description holds every word of `busca`, of a category containing
// `tipo` (ColunaItemPreco). The model gets the statement whether
// or not it ran.
bool LerItensPreco(const QString &busca, const QString &tipo, QSqlQueryModel *model,
                   const QSqlDatabase &db = QSqlDatabase::database());
// Prices whose item name holds every word of `busca` or whose size contains it, of a
// category containing `tipo` (ColunaPrecoJanela).
bool LerPrecosJanela(const QString &busca, const QString &tipo, QSqlQueryModel *model,
                     const QSqlDatabase &db = QSqlDatabase::database());
// Categories and sizes in the order the database keeps them (ColunaTipo, ColunaTamanho of
// data/qu_catalogo.h). The model gets the statement whether or not it ran.
void LerTiposCadastro(QSqlQueryModel *model, const QSqlDatabase &db = QSqlDatabase::database());
void LerTamanhosCadastro(QSqlQueryModel *model, const QSqlDatabase &db = QSqlDatabase::database());

// --- The product window --------------------------------------------------------------

// Sizes with their point-of-sale codes (ColunaTamanhoProduto).
bool LerTamanhosProduto(QSqlQueryModel *model, const QSqlDatabase &db = QSqlDatabase::database());
// Items whose name or description holds every word of the text, or whose category
// contains it (ColunaItemProduto).
bool LerItensProduto(const QString &texto, QSqlQueryModel *model, const QSqlDatabase &db = QSqlDatabase::database());
// A category or size written: id 0 inserts, any other updates that row (an item is
// ServicoCatalogo::gravarItem's). On failure the driver's text goes to *erro.
bool GravarTipo(int idTipo, const QString &nome, QString *erro = nullptr,
                const QSqlDatabase &db = QSqlDatabase::database());
bool GravarTamanho(int idTamanho, const QString &nome, const QString &codPdv, QString *erro = nullptr,
                   const QSqlDatabase &db = QSqlDatabase::database());
// Deletes a category or a size (what uses it stays, orphaned, as the shop was warned).
bool ApagarTipo(int idTipo, QString *erro, const QSqlDatabase &db = QSqlDatabase::database());
bool ApagarTamanho(int idTamanho, QString *erro, const QSqlDatabase &db = QSqlDatabase::database());

// --- Sections and add-on links -------------------------------------------------------

// A section written (id 0 inserts); the moments are the first seconds of their days.
struct SecaoMenu
{
    int idMenu = 0;
    QString nome;
    int tipo = 1; // 1 sale, 2 add-on, 4 option, 8 ingredients, 16 remark
    int opcoes = 1;
    int sequencia = 0;
    int minsel = 0;
    bool cozinha = false;
    qint64 inicio = 0;
    qint64 final = 0;
    int diasemana = 0;
};
bool GravarSecao(const SecaoMenu &secao, const QSqlDatabase &db = QSqlDatabase::database());
// Deletes the sections in one batch; an empty list sends nothing.
bool ApagarSecoes(const QVariantList &ids, const QSqlDatabase &db = QSqlDatabase::database());
// Sections that an entry can offer (add-on, option or remark): ColunaMenuTipo of data/qu_catalogo.h.
void LerSecoesAdicionais(QSqlQueryModel *model, const QSqlDatabase &db = QSqlDatabase::database());
// Every category name, in the order the database keeps them.
QStringList LerNomesTipos(const QSqlDatabase &db = QSqlDatabase::database());
// A section's entries for the add-on links (ColunaCardapioAdicional); filtered as the sale search is (every filter contained).
bool LerCardapioParaAdicionais(int idMenu, const QString &busca, const QString &tipo, const QString &tamanho,
                               QSqlQueryModel *model, const QSqlDatabase &db = QSqlDatabase::database());
// The add-on links (ColunaLinkAdicional); the item
// or section name contains `busca`, category and size contain theirs.
bool LerLinksAdicionais(const QString &busca, const QString &tipo, const QString &tamanho, QSqlQueryModel *model,
                        const QSqlDatabase &db = QSqlDatabase::database());
// The sections an entry already offers.
QList<int> LerSecoesDaEntrada(int idCardapio, const QSqlDatabase &db = QSqlDatabase::database());
// Links each entry to the section with its maximum, in one batch inside one unit.
bool InserirLinksAdicionais(const QVariantList &cardapios, const QVariantList &menus, const QVariantList &maximos,
                            const QSqlDatabase &db = QSqlDatabase::database());
bool AtualizarMaximoAdicional(int idSubmenu, int maximo, const QSqlDatabase &db = QSqlDatabase::database());
bool ApagarLinksAdicionais(const QVariantList &ids, const QSqlDatabase &db = QSqlDatabase::database());

// The menus holding items routed to no printer (for a shop with tables, the items marked
// so; else those with no mark), each once; nullopt when the statement failed.
std::optional<QStringList> LerMenusSemImpressao(bool comMesas);

} // namespace QueryUtility::Cardapio
