// What the instalment pages of the sales window ("Crediário", "Pagamento") share about
// their lists of instalments.
#pragma once

#include <QString>

class QTableView;
class QWidget;

namespace ListaParcelas {

// Columns of the instalment lists (QueryUtility::Parcelas::LerCarne and its siblings).
enum Coluna : int {
    ColData = 0,
    ColNumero = 1,
    ColNome = 2,
    ColPedido = 3,
    ColVenda = 4,
    ColValor = 5,
    ColId = 6,
    ColFone = 7,
    ColCelular = 8,
    ColModo = 9,
    ColIdModo = 10,
    ColCaixa = 11
};

// The description of the order of the one instalment selected in the list, in a box; asks
// for one when the selection is not exactly one cell.
void mostrarPedido(QWidget *pai, const QTableView *vista, const QString &titulo);

} // namespace ListaParcelas
