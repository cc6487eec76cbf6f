// Stock writes without a window: a line of a supplier's invoice taken into stock (an
// adjustment of a price's stock, an addition to an existing price, or a new catalogue price
// with its stock), the invoice lines' reference codes, and the ingredient amounts. Each runs
// in its own unit of work and writes nothing when a statement fails; prices are written
// through ServicoCatalogo. A stock unit that met another station's runs again from the start.
#pragma once

#include "core/dinheiro.h"

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>

enum class StatusEstoque {
    Gravado,   // written and committed
    JaLancado, // the invoice line was taken in at another station meanwhile; nothing written
    Falhou,    // a statement or the commit failed; nothing written
    Conflito,  // still meeting another station's unit at the last try; nothing written
};

// A line of a supplier's invoice as the stock entry window takes it.
struct EntradaEstoque
{
    int idEntrada = 0; // the invoice line; 0 for an entry typed by hand
    QString descricao; // the item's name
    int idItem = 0;
    int idPreco = 0;
    int idTipo = 0;
    int idTamanho = 0;
    int idMenu = 0;
    QString codigo;
    QString cbarras;
    Dinheiro precoVenda;
    double quantidade = 0;
};

class ServicoEstoque
{
public:
    explicit ServicoEstoque(const QSqlDatabase &db = QSqlDatabase::database());

    // The price's stock set to the quantity, its item and price rewritten as the line says.
    StatusEstoque ajustar(const EntradaEstoque &l);
    // The quantity added to an existing price's stock, its sale price and barcode set.
    StatusEstoque somarAoPreco(const EntradaEstoque &l);
    // A new item (unless the line names one), price, section row and stock.
    StatusEstoque cadastrarPreco(const EntradaEstoque &l);

    // Each invoice line's reference code set (id_entrada, code), all or nothing.
    bool alterarCodigosNota(const QList<QPair<QVariant, QString>> &linhas);
    // An ingredient amount: idQuant 0 adds one for the ingredient, any other changes it.
    bool gravarQuantIngrediente(int idQuant, int idConsumivel, double quant);
    // A second amount (0) for the ingredient.
    bool duplicarQuantIngrediente(int idConsumivel);

private:
    StatusEstoque marcar(const EntradaEstoque &l);
    StatusEstoque ajustarUmaVez(const EntradaEstoque &l);
    StatusEstoque somarAoPrecoUmaVez(const EntradaEstoque &l);
    StatusEstoque cadastrarPrecoUmaVez(const EntradaEstoque &l);
    template <typename Unidade>
    StatusEstoque repetida(Unidade &&unidade);

    QSqlDatabase m_db;
};
