// The catalogue search of the order screens that sell or take back an item: a sale section,
// a size and a category to narrow it, and the matching sellable entries (at most 100) laid
// out for staff.
#pragma once

#include <QString>

class QComboBox;
class QSqlQueryModel;
class QTableView;

namespace BuscaCardapio {

// The sale sections (data: id_menu), "Tamanhos" then the sizes, "Categoria" then the
// categories (data: the name; empty for the head entries, which match everything).
void preencheFiltros(QComboBox *menu, QComboBox *tamanho, QComboBox *tipo);

// QueryUtility::Catalogo::LeCardapio with the filters' current data and the search text, shown with
// the columns "Cod.", "Item", "Descrição", "Tipo", "Preço" and "Tamanho"; `resto` also shows
// the section, weekdays, online id and, within a section, the stock columns under their own
// names.
void mostra(const QString &busca, const QComboBox *menu, const QComboBox *tamanho, const QComboBox *tipo,
            QSqlQueryModel *cardapio, QTableView *view, bool resto);

} // namespace BuscaCardapio
