/*
 * Fills the windows' item grid and the order detail table from query models. A grid row is built
 * in three steps: novaLinhaGrade appends a row whose every cell already holds an item,
 * escreveGrade copies the catalogue fields through one of the two column maps, and quantidadeGrade
 * writes a quantity and recomputes the item value from the unit text. Delegates are installed only
 * after the rows exist, and then each row gets its locked cells and its size tooltip.
 * montaDetalhePedido groups the flavour lines of one item through ItemAberto and writes one table
 * row for each model line it keeps.
 */
#include "orders/janelas/linhaspedidojanela.h"

#include "access/janelas/formatadores.h"
#include "access/janelas/pintores.h"
#include "catalogue/precosabores.h"
#include "core/dinheiro.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "data/qu_catalogo.h"
#include "data/qu_promocao.h"
#include "orders/linhaspedido.h"

#include <QAbstractItemView>
#include <QDebug>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableWidget>

namespace {

// The grid's cells an entry fills, with the column of the list each is read from; the
// unit and item values are written from the price afterwards.
struct CelulaEntrada
{
    // grade is a ColunaGrade index; lista is the column of the source model that it is copied
    // from.
    int grade;
    int lista;
};
// Used by montaTabelaItens, whose model has the ColunaCardapio layout of a catalogue listing; the
// price is not in the map because it goes through Dinheiro before it is written.
constexpr CelulaEntrada GRADE_DA_BUSCA[] = {{ColunaGrade::IdCardapio, ColunaCardapio::IdCardapio},
                                            {ColunaGrade::Codigo, ColunaCardapio::Codigo},
                                            {ColunaGrade::Item, ColunaCardapio::Item},
                                            {ColunaGrade::Descricao, ColunaCardapio::Descricao},
                                            {ColunaGrade::Tipo, ColunaCardapio::Tipo},
                                            {ColunaGrade::IdMenu, ColunaCardapio::IdMenu},
                                            {ColunaGrade::TipoMenu, ColunaCardapio::TipoMenu},
                                            {ColunaGrade::Tamanho, ColunaCardapio::Tamanho}};
// Used by InsertItemTableWidget, whose model is the single row read by id, in the
// ColunaEntradaCardapio layout.
constexpr CelulaEntrada GRADE_DA_ENTRADA[] = {{ColunaGrade::IdCardapio, ColunaEntradaCardapio::IdCardapio},
                                              {ColunaGrade::Codigo, ColunaEntradaCardapio::Codigo},
                                              {ColunaGrade::Item, ColunaEntradaCardapio::Item},
                                              {ColunaGrade::Descricao, ColunaEntradaCardapio::Descricao},
                                              {ColunaGrade::Tipo, ColunaEntradaCardapio::Tipo},
                                              {ColunaGrade::IdMenu, ColunaEntradaCardapio::IdMenu},
                                              {ColunaGrade::TipoMenu, ColunaEntradaCardapio::TipoMenu},
                                              {ColunaGrade::Tamanho, ColunaEntradaCardapio::Tamanho}};

// Resets the grid completely: clear drops the items and the header labels, the column count is
// fixed at ColunaGrade::Total, and only seven columns get a title.
void cabecalhoGrade(QTableWidget *table)
{
    table->clear();
    table->setRowCount(0);
    table->setColumnCount(ColunaGrade::Total);
    QStringList titulos;
    // The list must already hold Total entries, because the assignments below index into it.
    for (int i = 0; i < ColunaGrade::Total; ++i)
        titulos << QString();
    titulos[ColunaGrade::Qtde] = QStringLiteral("Qtde");
    titulos[ColunaGrade::Codigo] = QStringLiteral("Cod");
    titulos[ColunaGrade::Item] = QStringLiteral("Item");
    titulos[ColunaGrade::Tipo] = QStringLiteral("Tipo");
    titulos[ColunaGrade::VlUnit] = QStringLiteral("Vl Unit");
    titulos[ColunaGrade::VlItem] = QStringLiteral("Vl Item");
    titulos[ColunaGrade::Obs] = QStringLiteral("Obs");
    table->setHorizontalHeaderLabels(titulos);
    // Identifier, description, menu and size stay in the grid as data for the caller, hidden from
    // view.
    for (int c : {ColunaGrade::IdCardapio, ColunaGrade::Descricao, ColunaGrade::IdMenu, ColunaGrade::TipoMenu,
                  ColunaGrade::Tamanho})
        table->setColumnHidden(c, true);
}

// Appends one row and returns its index. An empty grid, or one with another column count, is reset
// first, so the first row of a list always gets the header. Every cell is given an empty item, so
// later item() lookups on the row are not null.
int novaLinhaGrade(QTableWidget *table)
{
    if (table->rowCount() == 0 || table->columnCount() != ColunaGrade::Total)
        cabecalhoGrade(table);
    const int r = table->rowCount();
    table->insertRow(r);
    for (int c = 0; c < ColunaGrade::Total; ++c)
        table->setItem(r, c, new QTableWidgetItem());
    return r;
}

void delegadosGrade(QTableWidget *table)
{
    // Each delegate is installed once; a second call on a grid that already has them leaves them
    // in place instead of adding more objects parented to the table.
    if (!qobject_cast<SpinBoxDelegate *>(table->itemDelegateForColumn(ColunaGrade::Qtde)))
        table->setItemDelegateForColumn(ColunaGrade::Qtde, new SpinBoxDelegate(table));
    for (int c : {ColunaGrade::VlUnit, ColunaGrade::VlItem})
        if (!qobject_cast<NumberFormatDelegate *>(table->itemDelegateForColumn(c)))
            table->setItemDelegateForColumn(c, new NumberFormatDelegate(table));
    table->setWordWrap(true);
}

void somenteSelecionavel(QTableWidget *table, int linha)
{
    // The unit price and code cells keep only the selectable flag, which removes the editable and
    // enabled flags, so neither can be changed in the grid.
    for (int c : {ColunaGrade::VlUnit, ColunaGrade::Codigo})
        if (QTableWidgetItem *it = table->item(linha, c))
            it->setFlags(Qt::ItemIsSelectable);
}

QString textoGrade(const QTableWidget *table, int linha, int coluna)
{
    // A missing cell reads as an empty string, so callers can compare and parse the result without
    // checking for null.
    const QTableWidgetItem *it = table->item(linha, coluna);
    return it ? it->text() : QString();
}

// The size column stays hidden in this grid's fixed layout; the item's name tells it on hover.
void dicaTamanho(QTableWidget *table, int linha)
{
    const QString tamanho = textoGrade(table, linha, ColunaGrade::Tamanho);
    // An empty size sets an empty tooltip, which clears one left from what the row held before.
    if (QTableWidgetItem *it = table->item(linha, ColunaGrade::Item))
        it->setToolTip(tamanho.isEmpty() ? QString() : QStringLiteral("Tamanho: %1").arg(tamanho));
}

void escreveGrade(QTableWidget *table, int linha, int coluna, const QString &texto)
{
    // Creates the cell when the row was not made by novaLinhaGrade.
    QTableWidgetItem *it = table->item(linha, coluna);
    if (!it) {
        it = new QTableWidgetItem();
        table->setItem(linha, coluna, it);
    }
    it->setText(texto);
}

void quantidadeGrade(QTableWidget *table, int linha, double qtde)
{
    // Writes the quantity and recomputes the item value from the unit text already in the row: a
    // unit of 12.50 and a quantity of 3 give 37.50. The unit cell must be written before this is
    // called.
    escreveGrade(table, linha, ColunaGrade::Qtde, QString::number(qtde));
    escreveGrade(table, linha, ColunaGrade::VlItem,
                 Dinheiro::deTexto(textoGrade(table, linha, ColunaGrade::VlUnit)).vezes(qtde).texto());
}

} // namespace

qint64 montaDetalhePedido(int comanda, const QAbstractItemModel *model, QTableWidget *table)
{
    // One pass over the model: lines of another tab are skipped, each remaining line adds one
    // table row in model order, and the hour delegate and column sizes are applied after all rows
    // exist.
    table->clear();
    table->setRowCount(0);
    table->setColumnCount(ColunaDetalhe::Quantas);
    table->setHorizontalHeaderLabels({QStringLiteral("Qde"), QStringLiteral("ID"), QStringLiteral("Item"),
                                      QStringLiteral("Tipo"), QStringLiteral("Tamanho"), QStringLiteral("Horário"),
                                      QStringLiteral("Usuário")});
    qint64 resultado = 0;
    ItemAberto item;
    // A null model lists nothing: the table keeps only its header and the result stays 0.
    const int linhas = model ? model->rowCount() : 0;
    for (int i = 0; i < linhas; ++i) {
        auto val = [&](int c) { return celulaLinha(model, i, c); };
        if (comanda != 0 && val(ColunaLinha::Comanda).toInt() != comanda)
            continue;
        const qint64 hora = val(ColunaLinha::Hora).toLongLong();
        resultado = hora;
        using namespace ColunaDetalhe;
        QVector<QString> cel(Quantas);
        // Lines of TipoMenu 1 are grouped: ItemAberto decides from the moment and the fraction
        // whether the line continues the item before it. Every other line is written as quantity,
        // name and menu type only.
        if (val(ColunaLinha::TipoMenu).toInt() == 1) {
            const int fracao = val(ColunaLinha::Fracao).toInt();
            // This is checked before comecar, so the first line of each item carries its quantity,
            // type, size, moment and user; the flavour lines after it show only code and text.
            const bool primeira = !item.continua(hora, fracao);
            if (primeira)
                item.comecar(hora, fracao);
            item.contar();
            QString texto = val(ColunaLinha::Nome).toString();
            // A fraction of 3 turns a flavour named Calabresa into "1/3 Calabresa"; fractions 0
            // and 1 keep the plain name.
            if (fracao >= 2)
                texto = QStringLiteral("1/%1 %2").arg(fracao).arg(texto);
            const QString obs = val(ColunaLinha::Obs).toString();
            if (!obs.isEmpty())
                texto = QStringLiteral("%1\n(%2)").arg(texto, obs);
            cel[Id] = val(ColunaLinha::Codigo).toString();
            cel[Item] = texto;
            if (primeira) {
                cel[Qde] = val(ColunaLinha::Qtde).toString();
                cel[Tipo] = val(ColunaLinha::Menu).toString();
                cel[Tamanho] = val(ColunaLinha::Tamanho).toString();
                cel[Horario] = val(ColunaLinha::Hora).toString();
                cel[Usuario] = val(ColunaLinha::Usuario).toString();
            }
        } else {
            cel[Qde] = val(ColunaLinha::Qtde).toString();
            cel[Item] = val(ColunaLinha::Nome).toString();
            cel[Tipo] = val(ColunaLinha::Menu).toString();
        }
        const int r = table->rowCount();
        table->insertRow(r);
        for (int c = 0; c < Quantas; ++c)
            table->setItem(r, c, new QTableWidgetItem(cel.at(c)));
    }
    using namespace ColunaDetalhe;
    if (!qobject_cast<HourFormatDelegate *>(table->itemDelegateForColumn(Horario)))
        table->setItemDelegateForColumn(Horario, new HourFormatDelegate(table));
    table->resizeRowsToContents();
    for (int c : {Qde, Id, Tipo, Tamanho, Usuario})
        table->resizeColumnToContents(c);
    // The item text gets a third of the table's width; the other visible columns fit their
    // contents.
    table->setColumnWidth(Item, table->width() / 3);
    return resultado;
}
bool montaTabelaItens(void *, const QList<int> &ids, const QAbstractItemModel *model, QTableWidget *table)
{
    // For each id, the first model row with that id is found by a linear search. An id the model
    // lacks is skipped and leaves the result as the previous id set it.
    bool novo = false;
    for (int id : ids) {
        int linhaModelo = -1;
        for (int r = 0; model && r < model->rowCount(); ++r)
            if (model->index(r, ColunaCardapio::IdCardapio).data().toInt() == id) {
                linhaModelo = r;
                break;
            }
        if (linhaModelo < 0)
            continue;
        // Matched as text, because the grid holds only strings. The scan keeps the last grid row
        // that has the id.
        const QString idTexto = model->index(linhaModelo, ColunaCardapio::IdCardapio).data().toString();
        int existente = -1;
        for (int r = 0; r < table->rowCount(); ++r)
            if (textoGrade(table, r, ColunaGrade::IdCardapio) == idTexto)
                existente = r;
        if (existente >= 0) {
            // Raising the quantity also recomputes the item value from the unit price already in
            // the row.
            quantidadeGrade(table, existente, textoGrade(table, existente, ColunaGrade::Qtde).toDouble() + 1);
            novo = false;
            continue;
        }
        const int r = novaLinhaGrade(table);
        escreveGrade(table, r, ColunaGrade::Qtde, QStringLiteral("1"));
        for (const auto &c : GRADE_DA_BUSCA)
            escreveGrade(table, r, c.grade, celulaLinha(model, linhaModelo, c.lista).toString());
        // A new row shows the catalogue price as both the unit and the item value, for a quantity
        // of 1.
        const QString unit = Dinheiro::deVariant(celulaLinha(model, linhaModelo, ColunaCardapio::Preco)).texto();
        escreveGrade(table, r, ColunaGrade::VlUnit, unit);
        escreveGrade(table, r, ColunaGrade::VlItem, unit);
        escreveGrade(table, r, ColunaGrade::Obs, QString());
        novo = true;
    }
    // Delegates, locked cells and tooltips are applied to every row of the grid, including the
    // older ones.
    delegadosGrade(table);
    for (int r = 0; r < table->rowCount(); ++r) {
        somenteSelecionavel(table, r);
        dicaTamanho(table, r);
    }
    return novo;
}

bool InsertItemTableWidget(const QList<int> &ids, const QList<int> &quantidades, const QStringList &observacoes,
                           QTableWidget *table)
{
    // The one model is reused for every id. linhas records each id's grid row, or -1 for an id
    // that reads no row, so the i-th quantity and remark land on the row of the i-th id.
    QList<int> linhas;
    QSqlQueryModel entrada;
    for (int id : ids) {
        QueryUtility::Catalogo::LerCardapioByIdCardapio(id, &entrada);
        if (entrada.rowCount() == 0) {
            linhas << -1;
            continue;
        }
        const int r = novaLinhaGrade(table);
        escreveGrade(table, r, ColunaGrade::Qtde, QStringLiteral("1"));
        for (const auto &c : GRADE_DA_ENTRADA)
            escreveGrade(table, r, c.grade, entrada.index(0, c.lista).data().toString());
        Dinheiro preco = Dinheiro::deVariant(entrada.index(0, ColunaEntradaCardapio::Preco).data());
        // The row shows preco as it stands after LerPromocaoHorario has been given the entry's
        // price id.
        QueryUtility::Promocao::LerPromocaoHorario(entrada.index(0, ColunaEntradaCardapio::IdPreco).data().toInt(),
                                                   preco);
        escreveGrade(table, r, ColunaGrade::VlUnit, preco.texto());
        escreveGrade(table, r, ColunaGrade::VlItem, preco.texto());
        linhas << r;
    }
    delegadosGrade(table);
    // Quantities go in after all rows exist and before the cells are locked, because
    // quantidadeGrade multiplies the unit price already written. When the lists are shorter than
    // ids, a row keeps quantity 1 and an empty remark.
    for (int i = 0; i < linhas.size(); ++i) {
        const int r = linhas.at(i);
        if (r < 0)
            continue;
        if (i < quantidades.size())
            quantidadeGrade(table, r, quantidades.at(i));
        if (i < observacoes.size())
            escreveGrade(table, r, ColunaGrade::Obs, observacoes.at(i));
        somenteSelecionavel(table, r);
        dicaTamanho(table, r);
    }
    table->resizeColumnsToContents();
    // Always true, whether or not any row was added.
    return true;
}
