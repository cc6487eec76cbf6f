// The 27 federative units of Brazil. A shop without a postal base still gives its state:
// the list needs no table.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

// (code, name) of every unit, in name order.
const QList<QPair<QString, QString>> &unidadesFederativas();
// The unit's name for its two letters (any case, blanks ignored); the letters themselves,
// upper-cased, when they name no unit.
QString nomeUnidadeFederativa(const QString &sigla);
