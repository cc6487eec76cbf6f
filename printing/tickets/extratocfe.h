// The printed extract of a SAT fiscal coupon (CF-e), read from the coupon's XML file:
// kind 1 the sale, kind 2 its cancellation.
#pragma once

#include "printing/construtores.h"

#include <QByteArray>
#include <QString>

// The extract as command bytes of the printer type (or HTML). A file that cannot be read
// or is not XML gives only the error text, which is then printed in its place.
QByteArray imprimeCupomFiscal(const QString &arquivo, int tipo, int fabricante, bool html);

// The print run's builder for kinds 1 and 2: the extract of the job's `arquivo`.
bool imprimeExtratoCfe(const TrabalhoImpressao &trabalho, int bit, QByteArray &bloco);
