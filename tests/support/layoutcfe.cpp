/*
 * Checks a CF-e document against tables of its layout. A group's children become a string of
 * names, each followed by a blank, which is matched whole against a regular expression, so order,
 * optional parts and repeat counts are all checked at once. A field's own text is matched whole
 * against its pattern. faltas first checks the root and a few attributes, then verificar walks the
 * tree, adding one message per fault and carrying on, so a single call reports every fault it
 * finds.
 */
#include "support/layoutcfe.h"

#include <QDomDocument>
#include <QHash>
#include <QRegularExpression>

namespace {

// Children of each group, as a pattern over their names each followed by one blank.
const QHash<QString, QString> &gruposVenda()
{
    // Either a base and a rate, or a quantity base and a per-unit rate. For example,
    // par.arg("PIS") becomes "(vBC pPIS |qBCProd vAliqProd )".
    static const QString par = QStringLiteral("(vBC p%1 |qBCProd vAliqProd )");
    // Keys are element names, not paths, so a name has one rule wherever it appears. For det, the
    // children "prod imposto " match but "imposto prod " does not.
    static const QHash<QString, QString> g = {
        {"CFe", "infCFe "},
        {"infCFe", "ide emit dest (entrega )?(det ){1,500}total pgto (infAdic )?"},
        {"ide", "CNPJ signAC numeroCaixa "},
        {"emit", "CNPJ IE (IM )?(cRegTribISSQN )?indRatISSQN "},
        {"dest", "((CNPJ |CPF ))?(xNome )?"},
        {"det", "prod imposto (infAdProd )?"},
        {"prod",
         "cProd (cEAN )?xProd (NCM )?(CEST )?CFOP uCom qCom vUnCom indRegra (vDesc )?(vOutro )?(obsFiscoDet )*"},
        {"imposto", "(vItem12741 )?(ICMS PIS (PISST )?COFINS (COFINSST )?|PIS (PISST )?COFINS (COFINSST )?ISSQN )"},
        {"ICMS", "(ICMS00 |ICMS40 |ICMSSN102 |ICMSSN900 )"},
        {"ICMS00", "Orig CST pICMS "},
        {"ICMS40", "Orig CST "},
        {"ICMSSN102", "Orig CSOSN "},
        {"ICMSSN900", "Orig CSOSN pICMS "},
        {"PIS", "(PISAliq |PISQtde |PISNT |PISSN |PISOutr )"},
        {"PISAliq", "CST vBC pPIS "},
        {"PISQtde", "CST qBCProd vAliqProd "},
        {"PISNT", "CST "},
        {"PISSN", "CST "},
        {"PISOutr", "CST " + par.arg("PIS")},
        {"PISST", par.arg("PIS")},
        {"COFINS", "(COFINSAliq |COFINSQtde |COFINSNT |COFINSSN |COFINSOutr )"},
        {"COFINSAliq", "CST vBC pCOFINS "},
        {"COFINSQtde", "CST qBCProd vAliqProd "},
        {"COFINSNT", "CST "},
        {"COFINSSN", "CST "},
        {"COFINSOutr", "CST " + par.arg("COFINS")},
        {"COFINSST", par.arg("COFINS")},
        {"total", "(DescAcrEntr )?(vCFeLei12741 )?"},
        {"DescAcrEntr", "(vDescSubtot |vAcresSubtot )"},
        {"pgto", "(MP ){1,10}"},
        {"MP", "cMP vMP (cAdmC )?"},
        {"infAdic", "(infCpl )?"},
    };
    return g;
}

const QHash<QString, QString> &gruposCancelamento()
{
    // emit and total map to empty patterns, so any child element under them fails the match.
    static const QHash<QString, QString> g = {
        {"CFeCanc", "infCFe "},
        {"infCFe", "ide emit dest total (infAdic )?"},
        {"ide", "CNPJ signAC numeroCaixa "},
        {"emit", ""},
        {"dest", "((CNPJ |CPF ))?"},
        {"total", ""},
        {"infAdic", "(infCpl )?"},
    };
    return g;
}

// What each field may hold: digits only where the layout asks for digits, money with a
// point and two decimals, never a sign.
const QHash<QString, QString> &campos()
{
    // For example, "12.50" passes, while "12.5", "-1.00" and "12,50" fail.
    static const QString dinheiro = QStringLiteral("\\d{1,13}\\.\\d{2}");
    static const QString taxa = QStringLiteral("\\d{1,3}\\.\\d{4}");
    static const QHash<QString, QString> c = {
        {"CNPJ", "\\d{14}"},
        {"CPF", "\\d{11}"},
        {"signAC", ".{1,344}"},
        {"numeroCaixa", "\\d{3}"},
        {"IE", "\\d{2,12}"},
        {"IM", ".{1,15}"},
        {"cRegTribISSQN", "[1-6]"},
        {"indRatISSQN", "[SN]"},
        {"xNome", ".{2,60}"},
        {"cProd", ".{1,60}"},
        {"cEAN", "\\d{8,14}"},
        {"xProd", ".{1,120}"},
        {"NCM", "\\d{8}"},
        {"CEST", "\\d{7}"},
        {"CFOP", "\\d{4}"},
        {"uCom", ".{1,6}"},
        {"qCom", "\\d{1,11}\\.\\d{4}"},
        {"vUnCom", "\\d{1,9}\\.\\d{2,3}"},
        {"indRegra", "[AT]"},
        {"vDesc", dinheiro},
        {"vOutro", dinheiro},
        {"vItem12741", dinheiro},
        {"Orig", "[0-8]"},
        {"CST", "\\d{2}"},
        {"CSOSN", "\\d{3}"},
        {"pICMS", "\\d{1,3}\\.\\d{2,4}"},
        {"vBC", dinheiro},
        {"pPIS", taxa},
        {"pCOFINS", taxa},
        {"qBCProd", "\\d{1,12}\\.\\d{4}"},
        {"vAliqProd", "\\d{1,11}\\.\\d{4}"},
        {"vDescSubtot", dinheiro},
        {"vAcresSubtot", dinheiro},
        {"vCFeLei12741", dinheiro},
        {"cMP", "01|02|03|04|05|10|11|12|13|99"},
        {"vMP", dinheiro},
        {"cAdmC", "\\d{3}"},
        {"infCpl", ".{1,5000}"},
        {"infAdProd", ".{1,500}"},
    };
    return c;
}

// The codes each PIS or COFINS group is for.
const QHash<QString, QStringList> &cstDoGrupo()
{
    // Keyed by the suffix after PIS or COFINS, so one table serves both taxes.
    static const QHash<QString, QStringList> c = {
        {"Aliq", {"01", "02", "05"}},
        {"Qtde", {"03"}},
        {"NT", {"04", "06", "07", "08", "09"}},
        {"SN", {"49"}},
        {"Outr", {"99"}},
    };
    return c;
}

bool casa(const QString &padrao, const QString &texto)
{
    // The pattern is wrapped in a non-capturing group, so an alternation must cover the whole
    // text. Without the group, "\A01|02\z" would accept "011".
    return QRegularExpression(QStringLiteral("\\A(?:%1)\\z").arg(padrao)).match(texto).hasMatch();
}

// Joins only direct text nodes, so text inside child elements is not counted.
QString textoProprio(const QDomElement &e)
{
    QString t;
    for (QDomNode n = e.firstChild(); !n.isNull(); n = n.nextSibling())
        if (n.isText())
            t += n.toText().data();
    return t;
}

// A name in the group table is checked as a group, and otherwise as a field. An unknown element is
// reported, and its subtree is not visited.
void verificar(const QDomElement &e, const QString &caminho, const QHash<QString, QString> &grupos, QStringList &faltas)
{
    const QString nome = e.tagName();
    const QString aqui = caminho.isEmpty() ? nome : caminho + QLatin1Char('/') + nome;
    QString filhos;
    QList<QDomElement> elementos;
    for (QDomElement f = e.firstChildElement(); !f.isNull(); f = f.nextSiblingElement()) {
        filhos += f.tagName() + QLatin1Char(' ');
        elementos << f;
    }
    if (grupos.contains(nome)) {
        if (!casa(grupos.value(nome), filhos))
            faltas << QStringLiteral("%1: filhos \"%2\"").arg(aqui, filhos.trimmed());
        if (!textoProprio(e).trimmed().isEmpty())
            faltas << QStringLiteral("%1: texto num grupo").arg(aqui);
        // Applies only to the ten PIS and COFINS group names. PISNT with CST 04 passes, while CST
        // 01 adds "…/PISNT: CST 01 fora do grupo". A missing CST gives an empty code, which also
        // fails.
        for (const QString &sufixo : cstDoGrupo().keys()) {
            for (const char *imposto : {"PIS", "COFINS"}) {
                if (nome != QLatin1String(imposto) + sufixo)
                    continue;
                const QString codigo = e.firstChildElement(QStringLiteral("CST")).text();
                if (!cstDoGrupo().value(sufixo).contains(codigo))
                    faltas << QStringLiteral("%1: CST %2 fora do grupo").arg(aqui, codigo);
            }
        }
        for (const QDomElement &f : qAsConst(elementos))
            verificar(f, aqui, grupos, faltas);
    } else if (campos().contains(nome)) {
        if (!elementos.isEmpty())
            faltas << QStringLiteral("%1: campo com filhos").arg(aqui);
        // The text is not trimmed, so surrounding blanks fail a pattern such as \d{14}.
        if (!casa(campos().value(nome), textoProprio(e)))
            faltas << QStringLiteral("%1: valor \"%2\"").arg(aqui, textoProprio(e));
    } else {
        faltas << QStringLiteral("%1: elemento fora do leiaute").arg(aqui);
    }
}

} // namespace

QStringList LayoutCfe::faltas(const QString &xml)
{
    QStringList r;
    QDomDocument doc;
    QString erro;
    // Malformed XML yields a single message, and nothing else is checked.
    if (!doc.setContent(xml, &erro))
        return {QStringLiteral("XML mal formado: %1").arg(erro)};
    const QDomElement raiz = doc.documentElement();
    const bool cancelamento = raiz.tagName() == QLatin1String("CFeCanc");
    if (!cancelamento && raiz.tagName() != QLatin1String("CFe"))
        return {QStringLiteral("raiz %1").arg(raiz.tagName())};
    // A missing infCFe gives a null element with empty attributes, so its attribute check fails,
    // and verificar reports the root's children.
    const QDomElement inf = raiz.firstChildElement(QStringLiteral("infCFe"));
    if (cancelamento) {
        if (!casa(QStringLiteral("CFe\\d{44}"), inf.attribute(QStringLiteral("chCanc"))))
            r << QStringLiteral("CFeCanc/infCFe: chCanc \"%1\"").arg(inf.attribute(QStringLiteral("chCanc")));
    } else {
        if (!casa(QStringLiteral("0\\.0[78]"), inf.attribute(QStringLiteral("versaoDadosEnt"))))
            r << QStringLiteral("CFe/infCFe: versaoDadosEnt \"%1\"")
                     .arg(inf.attribute(QStringLiteral("versaoDadosEnt")));
        // Items must be numbered 1, 2, 3 in document order. Items numbered 1 and 3 give one
        // message, "nItem "3" no item 2".
        int n = 0;
        for (QDomElement d = inf.firstChildElement(QStringLiteral("det")); !d.isNull();
             d = d.nextSiblingElement(QStringLiteral("det")))
            if (d.attribute(QStringLiteral("nItem")) != QString::number(++n))
                r << QStringLiteral("CFe/infCFe/det: nItem \"%1\" no item %2")
                         .arg(d.attribute(QStringLiteral("nItem")))
                         .arg(n);
    }
    verificar(raiz, QString(), cancelamento ? gruposCancelamento() : gruposVenda(), r);
    return r;
}
