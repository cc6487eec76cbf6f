// Stock writes without a window: a line of a supplier's invoice taken into stock (an
// adjustment of a price's stock, an addition to an existing price, or a new catalogue price
// with its stock), a supplier's invoice read into open lines and their reference codes, a
// stock row's figures, the prices given stock rows or made ingredients, and the ingredient
// amounts. Each runs in its own unit of work and writes nothing when a statement fails;
// prices are written through ServicoCatalogo. A stock unit that met another station's runs
// again from the start.
#pragma once

#include "core/dinheiro.h"
#include "data/qu_relatorios.h"

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantList>

enum class StatusEstoque {
    Gravado,   // written and committed
    JaLancado, // the invoice line was taken in at another station meanwhile; nothing written
    Falhou,    // a statement or the commit failed; nothing written
    Conflito,  // still meeting another station's unit at the last try; nothing written
    Mudou,     // the stock the window showed changed at another station meanwhile; nothing written
    Recusado,  // the logged-in user may not (core/permissoes.h), or a quantity or price no shop
               // means (the message says which); nothing written
    JaGravado, // an earlier try with the same key committed; nothing written again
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
    // Made by the window before the first try and kept until the outcome is known: an entry
    // whose answer was lost is not taken in again. Empty: no key.
    QString chave{};
};

// A stock row's figures as the stock panel writes them: a value left invalid is not written,
// so what a sale or another station changed meanwhile is not put back.
struct CamposEstoque
{
    int idEstoque = 0;
    QVariant qmin, qopt, quant;
    double quantVista = 0; // the stock the panel showed, read again before quant is written
};

// A supplier's invoice read into open lines.
struct ResultadoNota
{
    StatusEstoque status = StatusEstoque::Falhou;
    int linhaErro = -1; // the position of the line the server refused; -1: none of them
    QString erro;       // the database's text of what failed; JaGravado: "Já gravado às 14:32."; a lost
                        // answer: that it may be stored
    bool gravado() const { return status == StatusEstoque::Gravado; }
};

class ServicoEstoque
{
public:
    explicit ServicoEstoque(const QSqlDatabase &db = QSqlDatabase::database());

    // *mensagem (when given) says why nothing was written: the figure refused (a quantity
    // that is not a number, a negative sale price), "Já gravado às 14:32." (JaGravado), or
    // that the answer was lost (Falhou).
    //
    // The price's stock set to the quantity (0 or more: it sets, so a second press changes
    // nothing), its item and price rewritten as the line says.
    StatusEstoque ajustar(const EntradaEstoque &l, QString *mensagem = nullptr);
    // The quantity (above 0) added to an existing price's stock, its sale price and barcode set.
    StatusEstoque somarAoPreco(const EntradaEstoque &l, QString *mensagem = nullptr);
    // A new item (unless the line names one), price, section row and stock (above 0).
    StatusEstoque cadastrarPreco(const EntradaEstoque &l, QString *mensagem = nullptr);

    // The figures given, and only those (Acao::AjustarEstoque); Mudou when the stock is written and no longer the
    // one the panel showed.
    StatusEstoque atualizarCampos(const CamposEstoque &c);
    // Stock rows (all figures 0) for the prices; one that has its row already keeps it.
    StatusEstoque definirEstoque(const QVariantList &idPrecos);
    // The prices made ingredients (package 0); one that is an ingredient already is skipped.
    StatusEstoque registrarConsumiveis(const QVariantList &idPrecos);
    // The invoice's lines, all or none, at the moment given. Under `chave` (made before the
    // first try, kept while the outcome is unknown) a read whose answer was lost is not
    // stored again: JaGravado.
    ResultadoNota lerNota(qint64 momento, const QString &numero,
                          const QList<QueryUtility::Relatorios::LinhaEntrada> &linhas,
                          const QString &chave = QString());

    // Each invoice line's reference code set (id_entrada, code), all or nothing.
    bool alterarCodigosNota(const QList<QPair<QVariant, QString>> &linhas);
    // An ingredient amount: idQuant 0 adds one for the ingredient, any other changes it.
    // An amount added under `chave` (made before the first press, kept until it is known
    // stored) is added once: a press after a lost answer finds it stored and answers true.
    bool gravarQuantIngrediente(int idQuant, int idConsumivel, double quant, const QString &chave = QString());
    // A second amount (0) for the ingredient, once under `chave` as above.
    bool duplicarQuantIngrediente(int idConsumivel, const QString &chave = QString());

    // The stock windows' single writes, each its own unit, tried again when it meets another
    // station's (Conflito when it still did). Stock rows and invoice lines deleted change
    // the stock: Acao::AjustarEstoque.
    StatusEstoque apagarEstoques(const QVariantList &idEstoques);
    StatusEstoque apagarEntradas(const QVariantList &idEntradas);
    // Ingredients and the prices' recipes.
    StatusEstoque apagarConsumiveis(const QVariantList &idConsumiveis);
    // How much of its unit an ingredient's package holds: not negative.
    StatusEstoque mudarEmbalagem(int idConsumivel, double embalagem);
    StatusEstoque apagarQuantIngrediente(int idQuant);
    // Each price (idPrecos[i]) made of the amount idQuants[i]; a link already there is kept.
    StatusEstoque relacionarConsumo(const QVariantList &idPrecos, const QVariantList &idQuants);
    StatusEstoque apagarRelacaoConsumo(int idRelacao);
    // A markup band of the entry window (idFaixa 0 adds one).
    StatusEstoque gravarFaixa(int idFaixa, const QString &nome, double percentual);

private:
    StatusEstoque marcar(const EntradaEstoque &l);
    StatusEstoque ajustarUmaVez(const EntradaEstoque &l);
    // Inside a keyed unit: the price row taken in (0: failed; -1: refused, the status in *s).
    int somarAoPrecoNaUnidade(const EntradaEstoque &l, StatusEstoque *s);
    int cadastrarPrecoNaUnidade(const EntradaEstoque &l, StatusEstoque *s);
    bool inserirQuantIngrediente(int idConsumivel, double quant, const QString &chave);
    template <typename Escrita>
    StatusEstoque comChave(const EntradaEstoque &l, QString *mensagem, Escrita &&escrita);
    template <typename Unidade>
    StatusEstoque repetida(Unidade &&unidade);
    // `escrever` in a unit of its own, tried again on a conflict.
    template <typename Escrita>
    StatusEstoque naUnidade(Escrita &&escrever);
    // The rows whose id is one of ids, by `comando` (binds :ids), in one batch.
    bool apagarIds(const char *comando, const QVariantList &ids);

    QSqlDatabase m_db;
};
