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
// A unit met by another station's runs again. Under `chave` (made at the first press, kept
// until the import is known stored) a press after a lost answer finds it stored: true, and
// nothing written twice.
bool importar(const QSqlDatabase &db, int posicao, const QList<BandeiraImportada> &bandeiras,
              const QString &chave = QString());

} // namespace ServicoBandeiras
