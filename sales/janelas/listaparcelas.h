// What the instalment pages of the sales window ("Crediário", "Pagamento") share about
// their lists of instalments.
#pragma once

#include <QString>

class QTableView;
class QWidget;

namespace ListaParcelas {

// The description of the order of the one instalment selected in the list, in a box; asks
// for one when the selection is not exactly one cell.
void mostrarPedido(QWidget *pai, const QTableView *vista, const QString &titulo);

} // namespace ListaParcelas
