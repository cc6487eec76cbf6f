/*
 * Holds the program's one settings object, created on first use, and the tab-numbering helpers:
 * primeiraComanda turns base and count into the first tab number, and lerPartesComanda parses the
 * "first:count" text.
 */
#include "core/configuracoes.h"

#include <QStringList>
#include <limits>

Configuracoes &configuracoes()
{
    static Configuracoes c;
    return c;
}

int Configuracoes::primeiraComanda() const
{
    return primeiraComandaDe(baseComanda, qtdeComanda);
}

int primeiraComandaDe(int base, int quantidade)
{
    // A count of 0 or less gives INT_MAX, so ehComanda is false for every table number.
    return quantidade > 0 ? base : std::numeric_limits<int>::max();
}

bool lerPartesComanda(const QString &texto, int *base, int *quantidade)
{
    const QStringList partes = texto.split(QLatin1Char(':'));
    if (partes.size() != 2)
        return false;
    bool ok1 = false;
    bool ok2 = false;
    const int b = partes.at(0).trimmed().toInt(&ok1);
    const int q = partes.at(1).trimmed().toInt(&ok2);
    if (!ok1 || !ok2)
        return false;
    *base = b;
    *quantidade = q;
    return true;
}
