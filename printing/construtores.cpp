/*
 * Keeps the builder of each job kind in one process-wide hash, which registrarConstrutor fills and
 * construtorImpressao reads; tipoUsaConstrutor answers from a fixed list of kinds, whatever is
 * registered.
 */
#include "printing/construtores.h"

#include <QHash>

namespace {
QHash<int, ConstrutorImpressao> &tabela()
{
    static QHash<int, ConstrutorImpressao> t;
    return t;
}
} // namespace

void registrarConstrutor(int tipo, ConstrutorImpressao construtor)
{
    if (construtor)
        tabela().insert(tipo, std::move(construtor));
    else
        tabela().remove(tipo);
}

ConstrutorImpressao construtorImpressao(int tipo)
{
    // value() gives an empty function for a kind never registered, which the caller must test
    // before calling.
    return tabela().value(tipo);
}

bool tipoUsaConstrutor(int tipo)
{
    switch (tipo) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 6:
    case 8:
    case 9:
    case 10:
    case 12:
        return true;
    default:
        return false;
    }
}
