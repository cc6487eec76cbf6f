/*
 * Builds the tax part of one CF-e item as DOM elements. escreveImpostos appends to the caller's
 * imposto element an ICMS element that holds at most one group, chosen by the CSOSN first and by
 * the CST second. It then appends a PIS element and a COFINS element, each built by
 * grupoContribuicao from its own CST. DadosFiscaisItem::ler fills the codes and rates from the
 * first row of a query model, so the caller runs that query before it writes. Rates, per-unit
 * amounts and quantities are written with four decimals, and the base is written as the item's
 * money text.
 */
#include "fiscal/impostoscfe.h"

#include "core/dinheiro.h"
#include "core/registro.h"
#include "core/utilitarios.h"
#include "data/qu_fiscal.h"

#include <QDebug>
#include <QDomDocument>
#include <QSqlQueryModel>

namespace {

// Four decimals: 1.65 becomes 1.6500.
QString f4(double v)
{
    return QString::number(v, 'f', 4);
}
// Two digits with a leading zero: 1 gives 01 and 49 stays 49. A wider code such as 9999 keeps all
// its digits, because rightJustified is called without truncation.
QString cst(int codigo)
{
    return QString::number(codigo).rightJustified(2, QLatin1Char('0'));
}

// A group that takes a base carries one pair: the rate on the item's value, or the
// amount per unit on its quantity. The per-unit pair is the set-up's when it has a
// per-unit amount and no rate; a device refuses a group with both.
void escrevePar(QDomDocument &doc, QDomElement &grupo, const QString &p, double perc, double valiq, Dinheiro valorItem,
                double qtde)
{
    // Only a zero rate with a non-zero per-unit amount takes the quantity form. Every other case,
    // including both values at zero, writes the base and the rate.
    if (perc == 0 && valiq != 0) {
        elementoSimples(doc, grupo, QStringLiteral("qBCProd"), f4(qtde));
        elementoSimples(doc, grupo, QStringLiteral("vAliqProd"), f4(valiq));
    } else {
        elementoSimples(doc, grupo, QStringLiteral("vBC"), valorItem.texto());
        elementoSimples(doc, grupo, p, f4(perc));
    }
}

// PIS and COFINS groups and their children are plain elements.
void grupoContribuicao(QDomDocument &doc, QDomElement &imposto, const QString &nome, int codigo, double perc,
                       double valiq, Dinheiro valorItem, double qtde)
{
    QDomElement raiz = elementoSimples(doc, imposto, nome);
    // The rate tag is p followed by the tax name, so it is pPIS or pCOFINS.
    const QString p = QLatin1Char('p') + nome;
    // Each group is named after the tax plus a suffix (for example PISAliq or COFINSNT), and its
    // first child is the CST.
    const auto grupo = [&](const QString &sufixo, int cstGrupo) {
        QDomElement g = elementoSimples(doc, raiz, nome + sufixo);
        elementoSimples(doc, g, QStringLiteral("CST"), cst(cstGrupo));
        return g;
    };
    // A code that matches none of these cases writes no group, and the PIS or COFINS element stays
    // empty under imposto.
    switch (codigo) {
    case 1:
    case 2:
    case 5: {
        QDomElement g = grupo(QStringLiteral("Aliq"), codigo);
        elementoSimples(doc, g, QStringLiteral("vBC"), valorItem.texto());
        elementoSimples(doc, g, p, f4(perc));
        break;
    }
    case 3: {
        QDomElement g = grupo(QStringLiteral("Qtde"), codigo);
        elementoSimples(doc, g, QStringLiteral("qBCProd"), f4(qtde));
        elementoSimples(doc, g, QStringLiteral("vAliqProd"), f4(valiq));
        break;
    }
    case 4:
    case 6:
    case 7:
    case 8:
    case 9:
        grupo(QStringLiteral("NT"), codigo);
        break;
    case 49:
        grupo(QStringLiteral("SN"), codigo);
        break;
    case 99: {
        QDomElement g = grupo(QStringLiteral("Outr"), codigo);
        escrevePar(doc, g, p, perc, valiq, valorItem, qtde);
        break;
    }
    case 9999: {
        // Substitution: the shop's own contribution is the one taxed by substitution (CST
        // 05, nothing at its own rate); the substitution group, beside it under imposto,
        // carries the set-up's rate or amount.
        QDomElement g = grupo(QStringLiteral("Aliq"), 5);
        elementoSimples(doc, g, QStringLiteral("vBC"), valorItem.texto());
        // The shop's own rate goes out as 0.0000, whatever rate the set-up holds.
        elementoSimples(doc, g, p, f4(0));
        QDomElement st = elementoSimples(doc, imposto, nome + QStringLiteral("ST"));
        escrevePar(doc, st, p, perc, valiq, valorItem, qtde);
        break;
    }
    default:
        break;
    }
}

} // namespace

// The new element is always appended as the last child of pai and returned, so callers can nest
// further children under it.
QDomElement elementoSimples(QDomDocument &doc, QDomElement &pai, const QString &tag, const QString &texto)
{
    QDomElement e = doc.createElement(tag);
    // An empty text leaves an element with no children. The group elements, which are created
    // without text, rely on this.
    if (!texto.isEmpty())
        e.appendChild(doc.createTextNode(texto));
    pai.appendChild(e);
    return e;
}

DadosFiscaisItem DadosFiscaisItem::ler(const QSqlQueryModel *m)
{
    // Only row 0 is read; any further rows in the model are ignored.
    const auto v = [m](int coluna) { return m->index(0, coluna).data(); };
    DadosFiscaisItem d;
    using namespace ColunaSatItem;
    d.origem = v(Origem).toString();
    d.cstIcms = v(CstIcms).toInt();
    d.percIcms = v(PercIcms).toDouble();
    d.csosn = v(Csosn).toString();
    d.cstPis = v(CstPis).toInt();
    d.percPis = v(PercPis).toDouble();
    d.valiqPis = v(ValiqPis).toDouble();
    d.cstCofins = v(CstCofins).toInt();
    d.percCofins = v(PercCofins).toDouble();
    d.valiqCofins = v(ValiqCofins).toDouble();
    return d;
}

void escreveImpostos(QDomDocument &doc, QDomElement &imposto, const DadosFiscaisItem &d, Dinheiro valorItem,
                     double quantidade)
{
    // One ICMS group per item: a document with both a CST and a CSOSN group is refused.
    QDomElement icms = criaElemento(doc, imposto, QStringLiteral("ICMS"));
    // The CSOSN text is compared as a number, so 0102 and 102 select the same group. An empty or
    // non-numeric CSOSN gives 0 and falls through to the CST.
    switch (d.csosn.toInt()) {
    case 102:
    case 300:
    case 500: {
        QDomElement g = criaElemento(doc, icms, QStringLiteral("ICMSSN102"));
        criaElemento(doc, g, QStringLiteral("Orig"), d.origem);
        criaElemento(doc, g, QStringLiteral("CSOSN"), d.csosn);
        break;
    }
    case 900: {
        QDomElement g = elementoSimples(doc, icms, QStringLiteral("ICMSSN900"));
        elementoSimples(doc, g, QStringLiteral("Orig"), d.origem);
        elementoSimples(doc, g, QStringLiteral("CSOSN"), d.csosn);
        elementoSimples(doc, g, QStringLiteral("pICMS"), f4(d.percIcms));
        break;
    }
    default:
        // This is reached for any CSOSN other than 102, 300, 500 and 900. A CST outside the six
        // listed leaves the ICMS element without a group.
        switch (d.cstIcms) {
        case 0:
        case 20:
        case 90: {
            QDomElement g = criaElemento(doc, icms, QStringLiteral("ICMS00"));
            criaElemento(doc, g, QStringLiteral("Orig"), d.origem);
            criaElemento(doc, g, QStringLiteral("CST"), cst(d.cstIcms));
            // This rate has two decimals instead of four: 18 becomes 18.00.
            criaElemento(doc, g, QStringLiteral("pICMS"), QString::number(d.percIcms, 'f', 2));
            break;
        }
        case 40:
        case 41:
        case 60: {
            QDomElement g = criaElemento(doc, icms, QStringLiteral("ICMS40"));
            criaElemento(doc, g, QStringLiteral("Orig"), d.origem);
            criaElemento(doc, g, QStringLiteral("CST"), cst(d.cstIcms));
            break;
        }
        }
    }
    // PIS and COFINS take the same item value and quantity; only their codes and rates differ.
    grupoContribuicao(doc, imposto, QStringLiteral("PIS"), d.cstPis, d.percPis, d.valiqPis, valorItem, quantidade);
    qCDebug(lcFiscal) << "cst cofins" << d.cstCofins;
    grupoContribuicao(doc, imposto, QStringLiteral("COFINS"), d.cstCofins, d.percCofins, d.valiqCofins, valorItem,
                      quantidade);
}
