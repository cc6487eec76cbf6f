// The tax groups of one item of the CF-e sale document (ICMS, PIS, COFINS), chosen by the
// codes the SAT settings store for the item's price.
#pragma once

#include "core/dinheiro.h"

#include <QDomElement>
#include <QString>

class QDomDocument;
class QSqlQueryModel;

struct DadosFiscaisItem
{
    QString origem;
    int cstIcms = 0;
    double percIcms = 0;
    QString csosn;
    int cstPis = 0;
    double percPis = 0;
    double valiqPis = 0;
    int cstCofins = 0;
    double percCofins = 0;
    double valiqCofins = 0;

    // Row 0 of QueryUtility::Fiscal::LerSatItemByIdPreco; missing values read as 0 or empty.
    static DadosFiscaisItem ler(const QSqlQueryModel *modelo);
};

// An element with a text child only when the text is not empty (criaElemento always adds one).
QDomElement elementoSimples(QDomDocument &doc, QDomElement &pai, const QString &tag, const QString &texto = QString());

// Fills `imposto` with one ICMS group (the CSOSN group when the CSOSN selects one, else the
// CST group, or none), then PIS and COFINS with at most one group each, each followed by
// its substitution group (PISST, COFINSST) for code 9999. The PIS and COFINS base is the
// item's value; quantity is the item's quantity.
void escreveImpostos(QDomDocument &doc, QDomElement &imposto, const DadosFiscaisItem &dados, Dinheiro valorItem,
                     double quantidade);
