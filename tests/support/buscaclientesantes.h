// The customer search as it was before its index (every customer read, the same
// comparisons), to compare the indexed search with it on the same data.
#pragma once

#include <QList>
#include <QString>

// The customer numbers LerClientes gave for the text, at most limite.
QList<int> buscaClientesAntes(const QString &procura, int limite = 20);
