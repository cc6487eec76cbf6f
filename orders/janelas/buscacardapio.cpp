#include "orders/janelas/buscacardapio.h"

#include "access/janelas/formatadores.h"
#include "data/qu_catalogo.h"

#include <QComboBox>
#include <QSqlQueryModel>
#include <QTableView>

void BuscaCardapio::preencheFiltros(QComboBox *menu, QComboBox *tamanho, QComboBox *tipo)
{
    QSqlQueryModel m;
    QueryUtility::Catalogo::LerMenu(&m, 1);
    for (int r = 0; r < m.rowCount(); ++r)
        menu->addItem(m.index(r, 1).data().toString(), m.index(r, 0).data().toInt());
    tamanho->addItem(QStringLiteral("Tamanhos"), QString());
    QueryUtility::Catalogo::LerTamanhos(&m);
    for (int r = 0; r < m.rowCount(); ++r) {
        const QString t = m.index(r, 0).data().toString();
        tamanho->addItem(t, t);
    }
    tipo->addItem(QStringLiteral("Categoria"), QString());
    QueryUtility::Catalogo::LerTipos(&m);
    for (int r = 0; r < m.rowCount(); ++r) {
        const QString t = m.index(r, 0).data().toString();
        tipo->addItem(t, t);
    }
}

void BuscaCardapio::mostra(const QString &busca, const QComboBox *menu, const QComboBox *tamanho, const QComboBox *tipo,
                           QSqlQueryModel *cardapio, QTableView *view, bool resto)
{
    cardapio->clear();
    QueryUtility::Catalogo::LeCardapio(menu->currentData().toInt(), busca, tamanho->currentData().toString(),
                                       tipo->currentData().toString(), cardapio, 1, 100);
    const QList<QPair<int, QString>> titulos = {{1, QStringLiteral("Cod.")},      {2, QStringLiteral("Item")},
                                                {3, QStringLiteral("Descrição")}, {4, QStringLiteral("Tipo")},
                                                {5, QStringLiteral("Preço")},     {8, QStringLiteral("Tamanho")}};
    for (const auto &t : titulos)
        cardapio->setHeaderData(t.first, Qt::Horizontal, t.second);
    view->setModel(cardapio);
    if (!qobject_cast<NumberFormatDelegate *>(view->itemDelegateForColumn(5)))
        view->setItemDelegateForColumn(5, new NumberFormatDelegate(view));
    for (int c = 0; c < cardapio->columnCount(); ++c)
        view->setColumnHidden(c, c == 0 || c == 3 || c == 6 || c == 7 || (c >= 9 && (c <= 13 || !resto)));
    view->setWordWrap(true);
    view->resizeColumnsToContents();
}
