/*
 * Shared catalogue search for the order screens. preencheFiltros fills the three filter combos
 * once. mostra runs at each filter or search change: it reads the catalogue with the combos'
 * current data, titles the columns, formats the price and hides the internal columns. Neither
 * function keeps any state between calls.
 */
#include "orders/janelas/buscacardapio.h"

#include "access/janelas/formatadores.h"
#include "data/qu_catalogo.h"

#include <QComboBox>
#include <QSqlQueryModel>
#include <QTableView>

void BuscaCardapio::preencheFiltros(QComboBox *menu, QComboBox *tamanho, QComboBox *tipo)
{
    // One local model serves all three reads, and each read replaces the previous result.
    QSqlQueryModel m;
    QueryUtility::Catalogo::LerMenu(&m, 1);
    for (int r = 0; r < m.rowCount(); ++r)
        menu->addItem(m.index(r, ColunaMenu::Nome).data().toString(), m.index(r, ColunaMenu::Id).data().toInt());
    tamanho->addItem(QStringLiteral("Tamanhos"), QString());
    QueryUtility::Catalogo::LerTamanhos(&m);
    for (int r = 0; r < m.rowCount(); ++r) {
        const QString t = m.index(r, ColunaTamanho::Nome).data().toString();
        tamanho->addItem(t, t);
    }
    tipo->addItem(QStringLiteral("Categoria"), QString());
    QueryUtility::Catalogo::LerTipos(&m);
    for (int r = 0; r < m.rowCount(); ++r) {
        const QString t = m.index(r, ColunaTipo::Nome).data().toString();
        tipo->addItem(t, t);
    }
}

void BuscaCardapio::mostra(const QString &busca, const QComboBox *menu, const QComboBox *tamanho, const QComboBox *tipo,
                           QSqlQueryModel *cardapio, QTableView *view, bool resto)
{
    cardapio->clear();
    QueryUtility::Catalogo::LeCardapio(menu->currentData().toInt(), busca, tamanho->currentData().toString(),
                                       tipo->currentData().toString(), cardapio, 1, 100);
    using namespace ColunaCardapio;
    const QList<QPair<int, QString>> titulos = {
        {Codigo, QStringLiteral("Cod.")}, {Item, QStringLiteral("Item")},   {Descricao, QStringLiteral("Descrição")},
        {Tipo, QStringLiteral("Tipo")},   {Preco, QStringLiteral("Preço")}, {Tamanho, QStringLiteral("Tamanho")}};
    for (const auto &t : titulos)
        cardapio->setHeaderData(t.first, Qt::Horizontal, t.second);
    view->setModel(cardapio);
    // A price delegate is added only when the column lacks one, so repeated searches on the same
    // view do not pile up delegates.
    if (!qobject_cast<NumberFormatDelegate *>(view->itemDelegateForColumn(Preco)))
        view->setItemDelegateForColumn(Preco, new NumberFormatDelegate(view));
    // Ids, description and menu columns are always hidden. Columns from Opcoes through IdPreco are
    // also always hidden. Columns after IdPreco are shown only when `resto` is set.
    for (int c = 0; c < cardapio->columnCount(); ++c)
        view->setColumnHidden(c,
                              c == IdCardapio || c == Descricao || c == IdMenu || c == TipoMenu
                                  || (c >= Opcoes && (c <= IdPreco || !resto)));
    view->setWordWrap(true);
    view->resizeColumnsToContents();
}
