// The columns of an order's lines and of an item's fiscal data as the coupon windows read
// them (their statements' order), and the cell reader both use.
#pragma once

#include <QSqlQueryModel>
#include <QVariant>

namespace ColunasCupom {

enum Linha { L_ID = 0, L_QTDE = 3, L_NOME = 4, L_IDPRECO = 9 };
enum Fiscal {
    F_CST_ICMS = 3,
    F_PERC_ICMS = 4,
    F_CSOSN = 5,
    F_CST_PIS = 6,
    F_PERC_PIS = 7,
    F_VALIQ_PIS = 8,
    F_CST_COFINS = 9,
    F_PERC_COFINS = 10,
    F_VALIQ_COFINS = 11,
    F_NCM = 13,
    F_CFOP = 14,
    F_FEDERAL = 15,
    F_ESTADUAL = 16,
    F_MUNICIPAL = 17,
    F_VENDAFRAC = 18
};

inline QVariant celula(const QSqlQueryModel *m, int linha, int coluna)
{
    return m->index(linha, coluna).data();
}

} // namespace ColunasCupom
