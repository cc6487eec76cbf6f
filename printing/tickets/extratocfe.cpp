/*
 * Builds the printed extract of an electronic fiscal coupon from its XML file, as printer bytes or
 * as HTML, through one Escrita. imprimeCupomFiscal writes the issuer, the coupon number and the
 * consumer document. For a sale it then lists the items, totals, payments and change; for any
 * other type it writes only the total. It ends with the device number and date, the access key as
 * a barcode and a QR code, the final feed and the cut. imprimeExtratoCfe is the job entry point:
 * it clears the preparation flag from the type and appends the extract.
 */
#include "printing/tickets/extratocfe.h"

#include "core/dinheiro.h"
#include "core/texto.h"
#include "core/utilitarios.h"
#include "printing/tickets/escrita.h"
#include "printing/impressao.h"

#include <QDomDocument>
#include <QFile>

namespace {

// The text of the element in the last element of that name (the issuer and consumer
// blocks are read so).
QString noUltimo(const QDomElement &raiz, const QString &bloco, const QString &tag)
{
    // Each matching block overwrites valor in turn, so the last block's text wins; with no match
    // the QString stays empty.
    const QDomNodeList nos = raiz.elementsByTagName(bloco);
    QString valor;
    for (int i = 0; i < nos.size(); ++i)
        valor = lerTextoElemento(nos.at(i).toElement(), tag);
    return valor;
}

// The payment codes' names, as the published table has them.
QString nomeMeioPagamento(const QString &codigo)
{
    // toInt turns text that is not a number into 0, which falls to "Outros" like every code not
    // listed. "03" reads as 3, a credit card.
    switch (codigo.toInt()) {
    case 1:
        return QStringLiteral("Dinheiro");
    case 2:
        return QStringLiteral("Cheque");
    case 3:
        return QStringLiteral("Cartão de Crédito");
    case 4:
        return QStringLiteral("Cartão de Débito");
    case 5:
        return QStringLiteral("Crédito Loja");
    case 10:
        return QStringLiteral("Vale Alimentação");
    case 11:
        return QStringLiteral("Vale Refeição");
    case 12:
        return QStringLiteral("Vale Presente");
    case 13:
        return QStringLiteral("Vale Combustível");
    default:
        return QStringLiteral("Outros");
    }
}

} // namespace

QByteArray imprimeCupomFiscal(const QString &arquivo, int tipo, int fabricante, bool html)
{
    QDomDocument doc;
    // An unreadable file yields only this message: UTF-8 for HTML, or converted by textoImpressora
    // for a printer. No feed or cut follows it.
    if (!lerXmlArquivo(arquivo, &doc)) {
        const QString erro = QStringLiteral("Imprimir Cupom Fiscal: erro na abertura de arquivo. Verifique permissões "
                                            "da pasta ou máquina não tem impressora para Cupom Fiscal");
        // A receipt printer reads it on its own table, as every printed text.
        return html ? erro.toUtf8() : textoImpressora(erro);
    }

    const QDomElement raiz = doc.documentElement();
    // v looks each tag up from the root. CNPJ and IE go through noUltimo instead, so that they
    // come from the last emit block.
    auto v = [&raiz](const char *tag) { return lerTextoElemento(raiz, QLatin1String(tag)); };
    const QString id = lerAtributo(raiz, QStringLiteral("infCFe"), QStringLiteral("Id"));
    const QString consumidor = lerDocumentoDestinatario(raiz);

    QByteArray bloco;
    Escrita e(fabricante, html, bloco);
    e.inicializar();
    e.alinhar(1);
    e.texto(v("xFant"));
    e.alinhar(1);
    e.texto(v("xNome"));
    e.texto(QStringLiteral("%1 %2 %3").arg(v("xLgr"), v("nro"), v("xBairro")));
    e.texto(QStringLiteral("%1 %2").arg(v("xMun"), v("CEP")));
    e.texto(QStringLiteral("CNPJ:%1 IE:%2")
                .arg(noUltimo(raiz, QStringLiteral("emit"), QStringLiteral("CNPJ")),
                     noUltimo(raiz, QStringLiteral("emit"), QStringLiteral("IE"))));
    e.pular(1);
    e.alinhar(1);
    e.texto(QStringLiteral("Extrato No. %1").arg(v("nCFe")));
    e.alinhar(1);
    e.texto(QStringLiteral("Cupom Fiscal Eletronico-SAT"));
    // Only a cancellation adds these two lines. Any type other than a sale skips the item section
    // below and prints just the total.
    if (tipo == TipoCupomCancelado) {
        e.alinhar(1);
        e.texto(QStringLiteral("Cancelamento"));
        e.texto(QStringLiteral("Dados do Cupom Fiscal Eletronico Cancelado"));
    }
    e.pular(1);
    if (!consumidor.isEmpty()) {
        e.texto(QStringLiteral("CPF/CNPJ do Consumidor: %1").arg(consumidor));
        e.pular(1);
    }
    e.alinhar(0);

    if (tipo == TipoCupomFiscal) {
        e.texto(QStringLiteral("Cod Descr Qtde*Vl un  Vl ITEM"));
        const QDomNodeList itens = raiz.elementsByTagName(QStringLiteral("det"));
        for (int i = 0; i < itens.size(); ++i) {
            const QDomElement d = itens.at(i).toElement();
            auto c = [&d](const char *tag) { return lerTextoElemento(d, QLatin1String(tag)); };
            const QString prefixo = QStringLiteral("%1-%2 %3 %4 X %5 ")
                                        .arg(QString::number(i + 1), c("cProd"), c("xProd"), c("qCom"), c("vUnCom"));
            // Items are numbered from 1. alinhaDireita builds each line from the item's value, its
            // prefix and a width of 47.
            e.texto(alinhaDireita(c("vProd"), prefixo, 47));
        }
        e.pular(1);
        // The subtotal is read from the last ICMSTot block, so the vProd tags of individual items
        // do not stand in for it.
        const QString subtotal = noUltimo(raiz, QStringLiteral("ICMSTot"), QStringLiteral("vProd"));
        if (!subtotal.isEmpty())
            e.texto(QStringLiteral("Subtotal R$ %1").arg(subtotal));
        if (!v("vDescSubtot").isEmpty())
            e.texto(QStringLiteral("Desconto -R$ %1").arg(v("vDescSubtot")));
        if (!v("vAcresSubtot").isEmpty())
            e.texto(QStringLiteral("Acréscimos R$ %1").arg(v("vAcresSubtot")));
        // What was due, then each payment mode as the coupon declares it and the change
        // the device worked out from them.
        e.texto(QStringLiteral("Total R$ %1").arg(v("vCFe")));
        const QDomNodeList meios = raiz.elementsByTagName(QStringLiteral("MP"));
        for (int i = 0; i < meios.size(); ++i) {
            const QDomElement mp = meios.at(i).toElement();
            e.texto(QStringLiteral("%1 R$ %2")
                        .arg(nomeMeioPagamento(lerTextoElemento(mp, QStringLiteral("cMP"))),
                             lerTextoElemento(mp, QStringLiteral("vMP"))));
        }
        // The change line prints only when Dinheiro reads vTroco as non-zero.
        if (!Dinheiro::deTexto(v("vTroco")).zero())
            e.texto(QStringLiteral("Troco R$ %1").arg(v("vTroco")));
        e.pular(1);
        e.texto(QStringLiteral("OBSERVACOES DO CONTRIBUINTE:"));
        e.texto(QStringLiteral("Obrigado. Volte Sempre!!!"));
        e.texto(QStringLiteral("Valor aprox. dos tributos: R$ %1").arg(v("vCFeLei12741")));
        e.texto(QStringLiteral("Conforme Lei Fed. 12.741/2012"));
        e.pular(1);
    } else {
        e.texto(QStringLiteral("Total R$ %1").arg(v("vCFe")));
    }

    e.alinhar(1);
    e.texto(QStringLiteral("SAT No. %1 - %2").arg(v("nserieSAT"), formataDataHora(v("dEmi"), v("hEmi"))));
    if (html) {
        // A system printer gets neither barcode nor QR code: the key goes in digits, in
        // groups of four, so the coupon can still be looked up.
        QStringList grupos;
        // The first three characters of the id are skipped. For example, 44 characters after them
        // give 11 groups: six on the first line and five on the second.
        for (int i = 3; i < id.size(); i += 4)
            grupos << id.mid(i, 4);
        e.texto(grupos.mid(0, 6).join(QLatin1Char(' ')));
        e.texto(grupos.mid(6).join(QLatin1Char(' ')));
    }
    e.codigoBarras(id);
    // The QR payload joins with '|' the key without its first three characters, the date and time
    // written together, the total, the consumer document and the signature.
    e.qrCode(QStringLiteral("%1|%2%3|%4|%5|%6")
                 .arg(id.mid(3), v("dEmi"), v("hEmi"), v("vCFe"), consumidor, v("assinaturaQRCODE")));
    // Feeds three lines, one more on printer type 6, then cuts.
    e.avancoFinal(3);
    e.corte();
    return bloco;
}

bool imprimeExtratoCfe(const TrabalhoImpressao &t, int, QByteArray &bloco)
{
    // FlagPreparo is cleared before the type is compared with TipoCupomFiscal and
    // TipoCupomCancelado. Either the extract or the error message is appended to bloco.
    bloco += imprimeCupomFiscal(t.arquivo, t.tipo & ~FlagPreparo, t.fabricante, t.html);
    return true;
}
