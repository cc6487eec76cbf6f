// The card brands read from a brand file, written without a window. The result says what
// happened; the window tells it.
#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

// One row of a brand file as the window lists it.
struct BandeiraImportada
{
    QString codigo;
    QString nome;
};

namespace ServicoBandeiras {

// The brands, active and with no fee, placed after `posicao` in file order: all or none.
// A unit met by another station's runs again.
bool importar(const QSqlDatabase &db, int posicao, const QList<BandeiraImportada> &bandeiras);

} // namespace ServicoBandeiras
