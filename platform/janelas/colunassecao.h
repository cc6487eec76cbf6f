// The columns of the platform's menu and complement sections as the online catalogue windows
// hold them (one model per kind, filled from the platform's JSON), and the names of the
// complement groups a mask picks out of them.
#pragma once

#include "core/utilitarios.h"

#include <QString>

class QAbstractItemModel;

namespace ColunaSecao {
enum : int {
    IdMenu,
    Menu, // the section's name
    Mascara,
    MaxSel,
    MinSel,
    Opcional,
    Cardapio,
    Local,
    Inicio,
    Fim,
    Ordem,
    Ativo,
    Quantas // not a column: how many there are
};
} // namespace ColunaSecao

inline QString nomesComplementos(int mascara, const QAbstractItemModel *complementos)
{
    return listaNomesMascara(mascara, complementos, ColunaSecao::Menu, ColunaSecao::Mascara);
}
