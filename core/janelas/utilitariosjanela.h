// Helpers of the windows' own widgets: buttons named after a mask, sortable tables and the
// rows a selection covers.
#pragma once

#include <QList>

class QAbstractItemView;
class QAbstractButton;
class QCoreApplication;
class QObject;
class QAbstractItemModel;
class QSqlQueryModel;
class QStandardItemModel;
class QString;
class QTableView;
class QWidget;

// Shows the names as the button's text; with none, sets the button's enabled state.
void ajustaBotao(QAbstractButton *botao, const QString &nomes, bool habilitado);
// Lets the user sort the table by clicking a header; it starts in the statement's own order.
void ordenarPeloCabecalho(QTableView *tabela);
// Hides the list's column of that name: one the program reads and the user does not see.
void ocultarColuna(QTableView *tabela, const QSqlQueryModel *lista, const char *coluna);
// Shows only those columns of the view's model (names of the list's column enum): the others
// are figures the program reads, and a column a list gains stays out of sight until a window
// names it.
void mostrarSoColunas(QTableView *tabela, const QList<int> &colunas);
// The rows of the selected cells of a view, each once, in the order the selection gives
// them; rows of the view's source model when the view shows it through a proxy. Not
// linhasSelecionadas below, which trims the selection itself to one column.
QList<int> linhasDistintas(const QAbstractItemView *tabela);
// lerCSV for an import window: a file it refuses is told in a box over the window ("Arquivo
// CSV" and the reason) and the model keeps what it had. True when the file was read.
bool lerCSVJanela(QWidget *janela, const QString &arquivo, QStandardItemModel *modelo);

// Every window and dialog the program opens fits the free area of its screen: one drawn
// taller or wider than a shop's screen (1366x768 is common at a counter) opens bounded to
// it and maximized, so its title bar and buttons stay reachable; one that fits but was
// placed partly off the screen moves onto it; a message box is at least as wide as its title.
void instalarJanelasNaTela(QCoreApplication *app);

// Keeps the selection of a view in the column where it began, one index per row.
void linhasSelecionadas(QAbstractItemView *view);

// Fetches every row of a list into its model, for a window that shows or sums them all.
void lerTudo(QSqlQueryModel *modelo);

// QMetaObject::connectSlotsByName for a receiver that is not the form's root: each slot of
// receptor named on_<control>_<signal> is connected to that signal of raiz's descendant of
// that name, so a part of a window keeps its controls' slots as the form names them. A slot
// with no such control is warned about in connectSlotsByName's own words.
void ligarPorNome(QObject *receptor, QObject *raiz);
