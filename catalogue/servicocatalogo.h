// The one place the catalogue's prices are written: the hub's quick change and its entry
// panel, the price window's editor, deletions and CSV import, the code and price import,
// the happy-hour price, and the prices a supplier's invoice creates or changes. Each write
// of several rows runs in its own unit of work (or, for the members marked so, inside the
// caller's) and writes nothing when a statement fails. It shows nothing and calls no web
// service: the window tells the result and sends prices to the platform and iFood after.
//
// The statements run on the connection given, which must be the program's default one when
// the query layer takes part in the unit.
#pragma once

#include "core/dinheiro.h"

#include <QList>
#include "data/qu_cardapio.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

enum class StatusCatalogo {
    Gravado,  // written and committed (or found stored by an earlier try: jaGravado)
    Recusado, // the input cannot be written (the messages say why); nothing written
    Falhou,   // a statement or the commit failed; nothing written
    Mudou,    // saved at another station since the form read it; nothing written
};

struct ResultadoCatalogo
{
    StatusCatalogo status = StatusCatalogo::Falhou;
    QStringList mensagens; // what to tell, one box each, in order
    QString erro;          // the driver's text of the failed statement
    int linha = 0;         // a CSV import: the record that failed, counted from 1
    // An earlier try with the same key committed: nothing written again, and mensagens says
    // when ("Já gravado às 14:32.").
    bool jaGravado = false;
    // The commit was sent and not answered: the save may be stored (the key tells).
    bool incerta = false;
    bool gravado() const { return status == StatusCatalogo::Gravado; }
};

// The keys and versions a form's save carries: `chave` made by the window before the first
// try and kept until the outcome is known (a save whose answer was lost is found by it and
// not written again; empty: no key); `edicao` the row's edicao as the form read it (a save
// of a row saved at another station since is refused, Mudou; below 0: not checked).

// The hub's quick price change: counter, promotion and platform prices.
struct PrecoRapido
{
    int idPreco = 0;
    Dinheiro preco;
    Dinheiro promocao;
    bool promoLigada = false;
    Dinheiro precoVlandesto;
    bool flagVlandesto = false;
    int edicao = -1; // the price's, as the panel read it
    QString chave{};
};

// The hub's entry panel as it is saved: a new entry (item, price, section row and stock), a
// copy of the loaded entry in another size, or the loaded entry changed.
struct EntradaCardapio
{
    enum class Modo { Novo, Copia, Atualizacao };
    Modo modo = Modo::Novo;
    bool confeccao = false; // a garment workshop: a copy is known by its barcode
    int idMenu = 0;
    int idTipo = 0;
    int idTamanho = 0;
    int idItem = 0;    // the loaded entry's (copy, change)
    int idPreco = 0;   // the loaded entry's price (change)
    int idEstoque = 0; // its stock row; 0 when it has none (change)
    QString codigo;
    QString nome;
    QString descricao;
    QString cbarras;
    bool fracionado = false;
    bool variavel = false;
    bool controle = false;
    int diaSemana = 127;
    int quantPromo = 0;
    Dinheiro preco;
    Dinheiro promocao;
    bool promoLigada = false;
    Dinheiro precoVlandesto;
    bool flagVlandesto = false;
    double quant = 0;
    double qmin = 0;
    double qopt = 0;
    int edicaoItem = -1; // a change: the item's and the price's, as the panel read them
    int edicaoPreco = -1;
    QString chave{};
};

// The price window's editor: idPreco 0 adds a price of the item in that size.
struct EdicaoPreco
{
    int idPreco = 0;
    int idItem = 0;
    int idTamanho = 0;
    QString codigo;
    Dinheiro preco;
    bool fracionado = false;
    int validade = 0;
    int edicao = -1; // a change: the price's, as the editor read it
    QString chave{};
};

// One record of the price window's CSV import, its fields as read. The category and size
// are found by name, letter case ignored (none found: 0).
struct LinhaImportacao
{
    QString codigo, nome, descricao, tipo, tamanho;
    Dinheiro preco;
    int validade = 0;
    int fracionado = 0;
    QString quant, qmin, qopt;
    Dinheiro promocao;
};

// Who may (core/permissoes.h): prices are Acao::AlterarPrecos; items, sections and add-on
// links Acao::AlterarCardapio. A refused write writes nothing: false, Recusado with the
// refusal in mensagens, or porNaSecao's text. The supplier invoice's price writes below
// follow the stock entry, which every role may make.
class ServicoCatalogo
{
public:
    explicit ServicoCatalogo(const QSqlDatabase &db = QSqlDatabase::database());

    // --- Prices ------------------------------------------------------------------------
    // True when it ran (also when no such price exists); *resultado (when given) says what
    // came of it, Mudou when the price was saved at another station since it was read.
    bool alterarPreco(const PrecoRapido &p, ResultadoCatalogo *resultado = nullptr);
    // The iFood price of a price row.
    bool alterarPrecoOnline(int idPreco, Dinheiro valor);
    // The happy-hour price of a price row.
    bool alterarPromocao(int idPreco, Dinheiro valor);
    // Saves the hub's entry panel; the messages say what failed, title "Inserir Novo Item".
    ResultadoCatalogo gravarEntrada(const EntradaCardapio &e);
    // Saves the price window's editor; a failure carries the driver's text.
    ResultadoCatalogo gravarPreco(const EdicaoPreco &e);
    // Deletes the prices (each once), with their stock and ingredient rows when asked, all
    // or nothing.
    ResultadoCatalogo apagarPrecos(const QList<int> &idPrecos, bool comEstoque);
    // The CSV import: the new categories and sizes, then each record as a new item (by name
    // and category) and price with its stock; a record whose item already has a price in
    // that size is skipped. All or nothing; `linha` names the record that failed, and
    // mensagens the list that failed (categories or sizes) with what to check.
    ResultadoCatalogo importarPrecos(const QStringList &novosTipos, const QStringList &novosTamanhos,
                                     const QList<LinhaImportacao> &linhas);
    // New prices and codes of several price rows (three lists of one length), all or nothing;
    // a row named twice takes its later values. Written in parts: `andamento`, when given, is
    // told the rows written so far after each part, and answering false stops the import
    // with nothing written (false returned).
    bool alterarPrecosCodigos(const QVariantList &idPrecos, const QVariantList &precos, const QVariantList &codigos,
                              const std::function<bool(int feitas)> &andamento = {});

    // Inside the caller's unit (a supplier's invoice): the price row of an item in a size,
    // changed or created; the new row's id, 0 when the statement failed.
    static bool atualizarPrecoVenda(const QSqlDatabase &db, int idPreco, Dinheiro preco, const QString &cbarras);
    static bool atualizarPrecoCompleto(const QSqlDatabase &db, int idPreco, int idTamanho, const QString &codigo,
                                       Dinheiro preco, const QString &cbarras);
    static int inserirPrecoNota(const QSqlDatabase &db, int idItem, int idTamanho, const QString &codigo,
                                Dinheiro preco, const QString &cbarras);

    // --- Categories, sizes and items by name ---------------------------------------------
    // Each stored under its name without the blanks around it, a new one when the id is 0;
    // a name of blanks only is refused (it would show blank on the menu, the tickets and
    // the coupon), with the message to show. A new one carries the key of its first try
    // (kept by the window until the outcome is known); an item changed, its key and the
    // edicao the tab read it with (see above).
    ResultadoCatalogo gravarTipo(int idTipo, const QString &nome, const QString &chave = QString());
    ResultadoCatalogo gravarTamanho(int idTamanho, const QString &nome, const QString &codPdv,
                                    const QString &chave = QString());
    ResultadoCatalogo gravarItem(int idItem, const QString &nome, const QString &descricao, int idTipo, int edicao = -1,
                                 const QString &chave = QString());

    // --- Sections, items and add-on links ------------------------------------------------
    // Puts the prices in the section one by one; stops at the first failure, keeping those
    // put before it. Empty when all went in, else the driver's text.
    QString porNaSecao(int idMenu, const QList<int> &idPrecos);
    // Takes the catalogue entries off their sections, all or nothing.
    ResultadoCatalogo tirarDaSecao(const QList<int> &idCardapios);
    // Deletes the items and their prices, all or nothing; `erro` names the step that failed
    // ("(item):", "(preco):" or "(commit):" and the driver's text).
    ResultadoCatalogo apagarItens(const QList<int> &idItens);
    // Links the entries to an add-on section, all or nothing.
    bool ligarAdicionais(const QVariantList &cardapios, const QVariantList &menus, const QVariantList &maximos);

    // --- The catalogue windows' single writes -----------------------------------------------
    // Each its own unit, tried again when it meets another station's: Gravado, Recusado (the
    // role, or a figure no shop means: mensagens says why), Falhou (erro holds the driver's
    // text; mensagens textoConflito() when another station's unit was still in the way).
    // A category or a size deleted (its items' prices go with it, by the schema).
    ResultadoCatalogo apagarTipo(int idTipo);
    ResultadoCatalogo apagarTamanho(int idTamanho);
    // A section of the menu: idMenu 0 adds one.
    ResultadoCatalogo gravarSecao(const QueryUtility::Cardapio::SecaoMenu &secao);
    ResultadoCatalogo apagarSecoes(const QVariantList &idMenus);
    // How many add-ons of a linked section may be chosen (0 or more), and links deleted.
    ResultadoCatalogo mudarMaximoAdicional(int idSubmenu, int maximo);
    ResultadoCatalogo apagarLinksAdicionais(const QVariantList &idSubmenus);
    // A size's stock unit (how much of the unit a size holds): idEstTam 0 adds one.
    ResultadoCatalogo gravarUnidadeTamanho(int idEstTam, const QString &nome, double quantidade, int unidade,
                                           const QString &nomeUnidade);
    ResultadoCatalogo apagarUnidadesTamanho(const QVariantList &idEstTams);
    // A price paused (sold out) or back on sale; no role asked: whoever sells may pause. Its
    // own unit, false with *erro the driver's text or textoConflito().
    bool ligarPreco(int idPreco, bool ligado, QString *erro);
    // The iFood products' ids given to the prices of the same code that have none; mensagens
    // holds what the window shows: the iFood products found nowhere here.
    ResultadoCatalogo ligarProdutosIfood(const QStringList &nomes, const QStringList &codigos,
                                         const QStringList &uuids);
    // The same, every role's: the sales window's check of the iFood products, at whatever
    // station it runs, links what it finds as it always has.
    ResultadoCatalogo ligarProdutosIfoodNaVenda(const QStringList &nomes, const QStringList &codigos,
                                                const QStringList &uuids);

private:
    // Inside gravarEntrada's unit; the price row written (0: failed, -1: refused, in *r).
    int gravarEntradaNaUnidade(const EntradaCardapio &e, ResultadoCatalogo *r);

    QSqlDatabase m_db;
};

// A supplier's reference code without its "."-separated part n (counted from 1); n = 0 gives
// the code unchanged.
QString semParte(const QString &codigo, int n);
