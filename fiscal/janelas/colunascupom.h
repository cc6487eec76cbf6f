// The cell reader of the coupon windows; the columns they read are named beside their
// statements (ColunaDetalhePedido, ColunaSatItem).
#pragma once

#include <QSqlQueryModel>
#include <QVariant>

namespace ColunasCupom {

inline QVariant celula(const QSqlQueryModel *m, int linha, int coluna)
{
    return m->index(linha, coluna).data();
}

} // namespace ColunasCupom
