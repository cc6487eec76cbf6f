// Stock and ingredient statements: the stock of catalogue prices and of the ingredients
// products consume, and drawing both down when items are sold.
//
// Draw-downs are single relative statements guarded by the stored quantity, so two
// stations selling the last unit at once cannot both succeed nor take a controlled stock
// below zero. They open no transaction: a caller drawing down several rows (a whole sale)
// wraps its calls in one and rolls back on a false result.
#pragma once

#include <QSqlDatabase>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

class QSqlQueryModel;

// The columns of the stock list (QueryUtility::Estoque::LerEstoque), in their order: its select is
// written from this enum (qu_estoque.cpp, checked against it when compiled).
namespace ColunaEstoque {
enum : int {
    IdEstoque,
    IdPreco,
    Codigo, // the price's code (preco.id)
    Item,
    Tipo,
    Tamanho,
    Qmin,
    Qopt,
    Quant,
    IdTipo,
    IdTamanho,
    IdItem,
    Preco,
    CodigoBarras,
    Embalagem,
    Quantas // not a column: how many there are
};
} // namespace ColunaEstoque

// The columns of the stock units (QueryUtility::Estoque::LerEstTam), in their order.
namespace ColunaEstTam {
enum : int {
    Id,
    Nome,    // nome_unidade
    QtdePac, // how many of the unit a package holds
    Unidade, // the unit's code
    UnidStr, // the unit's name
    Quantas  // not a column: how many there are
};
} // namespace ColunaEstTam

// The columns of a sale entry's stock (QueryUtility::Estoque::LerEstoqueCardapio), in their order.
namespace ColunaEstoqueCardapio {
enum : int {
    IdEstoque,
    IdPreco,
    Quant,
    Preco,
    Qmin,
    Qopt,
    Controle,
    Quantas // not a column: how many there are
};
} // namespace ColunaEstoqueCardapio

// The columns of the ingredients (QueryUtility::Estoque::LerConsumiveisFiltro), in their
// order.
namespace ColunaConsumivel {
enum : int {
    IdConsumivel,
    IdPreco,
    Nome,
    Preco,
    Embalagem, // how much a package holds
    Tamanho,   // shown as the unit
    Quantas    // not a column: how many there are
};
} // namespace ColunaConsumivel

// The columns of the ingredients with their amounts (QueryUtility::Estoque::LerConsumiveisQuant),
// in their order.
namespace ColunaConsumivelQuant {
enum : int {
    IdConsumivel,
    IdPreco,
    IdQuant, // quant_ingrediente.id_quantingr
    Nome,
    Quant,
    Embalagem,
    Tamanho,
    Quantas // not a column: how many there are
};
} // namespace ColunaConsumivelQuant

// The columns of a product's ingredients (QueryUtility::Estoque::LerIngredientes), in their
// order.
namespace ColunaIngrediente {
enum : int {
    IdRelacao, // relacaoconsumiveis.id_relconsumiveis
    IdPrecoIngrediente,
    IdConsumivel,
    IdQuant,
    Nome,
    Quant,
    Embalagem,
    Tamanho,
    PrecoPacote, // the ingredient's price
    IdPreco,     // the product's
    Quantas      // not a column: how many there are
};
} // namespace ColunaIngrediente

namespace QueryUtility::Estoque {

// Stock list, newest first: the columns of ColunaEstoque.
bool LerEstoque(QSqlQueryModel *model, const QString &filtro, const QString &tipo, const QString &tamanho, int limite);
// Inserts the stock rows of the listed prices; a price that has a stock row already (a
// price has one at most) is skipped and keeps its row as it is.
bool GravarEstoque(const QVariantList &idPrecos, const QVariantList &qmins, const QVariantList &qopts,
                   const QVariantList &quants);
bool AtualizarItemEstoque(int idEstoque, double qmin, double qopt, double quant);
// Writes only the values given: an invalid QVariant leaves that column as it is, so what a
// sale or another station changed meanwhile is not put back. Nothing to write succeeds.
bool AtualizarCamposEstoque(int idEstoque, const QVariant &qmin, const QVariant &qopt, const QVariant &quant);
// Locks a stock row and reads its quantity (*existe false when the row is gone). False when
// the statement failed.
bool LerQuantEstoqueTravado(int idEstoque, double *quant, bool *existe,
                            const QSqlDatabase &db = QSqlDatabase::database());
bool LerEstoqueCardapio(int idCardapio, QSqlQueryModel *model);
void LerEstoqueControlado(QSqlQueryModel *model);

enum class Baixa { Feita, Curta, Falhou };
// The stock decrement, the one rule every stock movement follows: `quant` (rounded to the
// stock's precision, four decimals) is taken from the row in one guarded statement. A
// controlled row that holds less is left alone (Curta, also when the row does not exist);
// an uncontrolled row is drawn down whatever it holds, below zero too. A negative amount
// puts stock back and is never refused; nothing to take (0) leaves the row untouched.
Baixa TirarEstoque(int idEstoque, double quant, const QSqlDatabase &db = QSqlDatabase::database());
// TirarEstoque, true when it was taken or when the row does not exist (nothing to draw).
bool BaixarEstoque(int idEstoque, double quant, const QSqlDatabase &db = QSqlDatabase::database());
// The same on the stock row of a price; a price without stock is not stock-controlled.
bool BaixarEstoquePreco(int idPreco, double quant, const QSqlDatabase &db = QSqlDatabase::database());

// Draws down the stock of a sale entry's own price when it is controlled. False when the
// stock is short (nothing changes) or the update fails. Taking the last units takes the
// price out of the active catalogue.
bool atualizaEstoquefromCart(int idCardapio, double qtde);

// One line of a sale for BaixarEstoqueVenda.
struct LinhaBaixa
{
    int idCardapio = 0;
    double qtde = 0; // fractional amounts kept (0.25 kg draws 0.25)
    QString nome;    // named when the entry's own stock is short
};
// Draws down a whole sale: the controlled stock of each entry's own price (as
// atualizaEstoquefromCart) and every ingredient the entries use (as
// BaixarEstoqueIngredientes), reading all of it in one statement and drawing each stock row
// once with one guarded statement. Curta: some stock is short; *semEstoque gets the names
// of the entries whose own stock is short, *faltaIngrediente whether an ingredient is.
// Rows drawn before a failure stay drawn unless the caller's transaction is rolled back.
Baixa BaixarEstoqueVenda(const QList<LinhaBaixa> &linhas, QStringList *semEstoque = nullptr,
                         bool *faltaIngrediente = nullptr, bool proprio = true, bool ingredientes = true,
                         const QSqlDatabase &db = QSqlDatabase::database());

// Checks every ingredient of a sale entry for `qtde` units (fractional amounts kept).
// False when a controlled ingredient is short. The outputs describe the ingredient in the
// worst state: status 1 (at or below the minimum), 2 (between minimum and optimum) or
// 3 (above the optimum, not controlled, or no ingredient), its stock id and the amount it
// needs. Draw the ingredients down with BaixarEstoqueIngredientes.
bool LerEstoqueIngredientesCardapio(int idCardapio, double qtde, int &status, int &idEstoque, double &quantNecessaria);
// Draws down every ingredient of a sale entry for `qtde` units. False when a controlled
// ingredient is short or an update fails; rows drawn before that stay drawn unless the
// caller's transaction is rolled back.
bool BaixarEstoqueIngredientes(int idCardapio, double qtde);

// Draws down the items and ingredients of an order's lines. Returns the names of the items
// that are short and "Ingredientes controlados em Falta no momento" for each line whose
// ingredients are; empty when every line passed. Run inside a transaction.
QStringList VerificarIngredientesFalta(int idPedido);

// Removes a price's stock row and, when the price is a consumable, its consumable,
// ingredient amounts and links.
void ApagarEstoqueProduto(int idPreco);

bool LerConsumiveisFiltro(QSqlQueryModel *model, const QString &nome);
// Registers the listed prices as ingredients; a price that is one already is skipped.
bool GravarConsumivel(const QVariantList &idPrecos, const QVariantList &embalagens);
bool AtualizarConsumivel(int idConsumivel, double embalagem, const QSqlDatabase &db = QSqlDatabase::database());
bool LerIngredientes(int idPreco, QSqlQueryModel *model);
bool LerConsumiveisQuant(QSqlQueryModel *model, const QString &nome);
// Relates each price to the ingredient amount at the same list position; a pair that is
// related already is skipped, so a sale never draws one amount twice.
bool GravarRelacoesConsumo(const QVariantList &idPrecos, const QVariantList &idQuantIngr,
                           const QSqlDatabase &db = QSqlDatabase::database());

// The stock units (ColunaEstTam).
bool LerEstTam(QSqlQueryModel *model);
// Unit id 0 inserts a new unit; any other updates it.
bool GravarEstTam(int idEstTam, const QString &nome, double qtdePac, int unidade, const QString &unidStr,
                  const QSqlDatabase &db = QSqlDatabase::database());

} // namespace QueryUtility::Estoque
