// Period report rows, supplier-invoice lines and mark-up ranges.
#pragma once

#include <QString>

class QSqlQueryModel;

// The columns of the sales per price (QueryUtility::Relatorios::RelatorioItens), in their
// order.
namespace ColunaRelatorioItens {
enum : int {
    Ocorrencias, // how many lines sold it
    Nome,
    Tipo,
    Tamanho,
    Vendidos, // the quantity
    Total,
    Preco, // the current price
    IdPreco,
    Quantas // not a column: how many there are
};
} // namespace ColunaRelatorioItens

// The columns of the ingredient use (QueryUtility::Relatorios::RelatorioIngredientes), in
// their order.
namespace ColunaRelatorioIngredientes {
enum : int {
    Nome,
    Quant,
    Embalagem,
    Tamanho, // shown as the unit
    Total,
    PrecoEmbalagem, // the current package price
    Quantas         // not a column: how many there are
};
} // namespace ColunaRelatorioIngredientes

// The columns of the open invoice lines (QueryUtility::Relatorios::LerEntrada), in their
// order.
namespace ColunaEntrada {
enum : int {
    Id,
    Data,
    NotaFiscal,
    Descricao,
    Cean,
    Custo,
    Qtde,
    Entrada, // 1 once the line is wholly in stock
    QtdeIns, // how much is in stock already
    Quantas  // not a column: how many there are
};
} // namespace ColunaEntrada

// The columns of the mark-up ranges (QueryUtility::Relatorios::LerPercVenda, LerFaixas), in
// their order.
namespace ColunaFaixa {
enum : int {
    Id,
    Nome,
    Percentual,
    Quantas // not a column: how many there are
};
} // namespace ColunaFaixa

namespace QueryUtility::Relatorios {

// Sales per price between two moments (seconds since the epoch, both included), largest
// total first: count, item_nome, tipo, tamanho, soma_qtde, soma, preco, id_preco.
bool RelatorioItens(qint64 inicio, qint64 fim, QSqlQueryModel *model);
// Ingredient use per consumable between two moments: item_nome, total quantity,
// embalagem, tamanho, total value, current package price.
bool RelatorioIngredientes(qint64 inicio, qint64 fim, QSqlQueryModel *model);

// One line of a supplier's invoice as it is read.
struct LinhaEntrada
{
    QString cean, descricao, ncm, cfop, csosn, orig;
    QString pisCst, pisPerc, pisValor, cofinsCst, cofinsPerc, cofinsValor;
    double custo = 0;
    double qtde = 0;
};
// Writes an invoice's lines, waiting to be put into stock, in as few statements as
// possible. Tax rates, tax values and the quantity keep their decimals; a text that is not
// a number is stored as 0. Returns an empty text, or the database's error text with the
// position of the first line of the statement that failed in *linhaErro. The caller's
// transaction makes it all or nothing.
QString GravarEntradas(qint64 data, const QString &notaFiscal, const QList<LinhaEntrada> &linhas,
                       int *linhaErro = nullptr);
// After GravarEntradas failed and its unit was rolled back: the position of the first line
// the server refuses (its error in *erro), each line tried in a unit that is always undone;
// -1 when every line goes in, or when no unit could be opened (the error in *erro).
int LocalizarEntradaRecusada(qint64 data, const QString &notaFiscal, const QList<LinhaEntrada> &linhas, QString *erro);

// Invoice lines not yet wholly in stock whose description holds every word of `filtro` or
// whose barcode holds it: id_entrada, data, notafiscal, descricao, cean, custo, qtde,
// entrada, qtde_ins.
bool LerEntrada(const QString &filtro, QSqlQueryModel *model);
// Records `qtde` more of an open invoice line as entered and gives it the description; the
// line is closed (entrada 1) once what is entered reaches its quantity. Relative and
// guarded: a line that another station closed meanwhile is left alone. Returns 1 when the
// line was marked, 0 when it is no longer open (or does not exist), -1 on failure.
int MarcarEntrada(int idEntrada, const QString &descricao, double qtde);
// True when lines of that invoice number were read before (0 is no number).
bool NotaFiscalLida(int notaFiscal);

// Adds to the stock of a price, creating a stock row (minimum and optimum 0, not
// controlled) when it has none. One statement: two stations adding at once keep both
// additions and never make two rows. False when the statement failed.
bool SomarEstoque(int idPreco, double quant);

// Mark-up ranges in table order (id_percvenda, nomefaixa, percentual).
bool LerPercVenda(QSqlQueryModel *model);
// The same, lowest percentage first.
bool LerFaixas(QSqlQueryModel *model);
// idFaixa 0 inserts a new range; any other updates that one.
bool GravarFaixa(int idFaixa, const QString &nome, double percentual,
                 const QSqlDatabase &db = QSqlDatabase::database());

} // namespace QueryUtility::Relatorios
