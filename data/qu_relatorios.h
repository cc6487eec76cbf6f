// Period report rows, supplier-invoice lines and mark-up ranges.
#pragma once

#include <QString>

class QSqlQueryModel;

namespace QueryUtility {

// Sales per price between two moments (seconds since the epoch, both included), largest
// total first: count, item_nome, tipo, tamanho, soma_qtde, soma, preco, id_preco.
bool RelatorioItens(qint64 inicio, qint64 fim, QSqlQueryModel *model);
// Ingredient use per consumable between two moments: item_nome, total quantity,
// embalagem, tamanho, total value, current package price.
bool RelatorioIngredientes(qint64 inicio, qint64 fim, QSqlQueryModel *model);

// Writes one invoice line, waiting to be put into stock. Tax rates, tax values and the
// quantity keep their decimals; a text that is not a number is stored as 0. Returns an
// empty text, or the database's error text.
QString GravarEntrada(qint64 data, const QString &notaFiscal, const QString &cean,
                      const QString &descricao, double custo, double qtde, const QString &ncm,
                      const QString &cfop, const QString &csosn, const QString &orig,
                      const QString &pisCst, const QString &pisPerc, const QString &pisValor,
                      const QString &cofinsCst, const QString &cofinsPerc,
                      const QString &cofinsValor);

// Invoice lines not yet wholly in stock whose description holds every word of `filtro` or
// whose barcode holds it: id_entrada, data, notafiscal, descricao, cean, custo, qtde,
// entrada, qtde_ins.
bool LerEntrada(const QString &filtro, QSqlQueryModel *model);
// `status` 1 once the whole quantity is in stock, else 0.
bool AtualizarEntrada(int idEntrada, const QString &descricao, double qtdeInserida, int status);

// Adds to the stock of a price, creating a stock row (minimum and optimum 0, not
// controlled) when it has none. The addition is relative, so two stations adding at once
// keep both. False when the statement failed.
bool SomarEstoque(int idPreco, double quant);

bool LerPercVenda(QSqlQueryModel *model);

} // namespace QueryUtility
