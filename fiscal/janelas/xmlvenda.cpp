// The sale document the SAT turns into a CF-e, layouts "0.08" and "0.07".
#include "fiscal/janelas/emitirnotafiscal.h"
#include "ui_emitirnotafiscal.h"
#include "fiscal/janelas/colunascupom.h"

#include "cash/tipospagamento.h"
#include "catalogue/precosabores.h"
#include "core/codigos.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "core/registro.h"
#include "core/texto.h"
#include "core/utilitarios.h"
#include "data/qu_config.h"
#include "data/qu_fiscal.h"
#include "data/qu_itens.h"
#include "data/qu_loja.h"
#include "fiscal/impostoscfe.h"
#include "fiscal/pagamentoscfe.h"
#include "fiscal/itenscupom.h"

#include <QDebug>
#include <QDomDocument>
#include <QSqlQueryModel>
#include <QSqlRecord>

using namespace ColunasCupom;

namespace {

// Every quantity goes out with exactly four decimals, e.g. 0.35 becomes "0.3500" and 2 becomes
// "2.0000".
QString f4Xmlvenda(double v)
{
    return QString::number(v, 'f', 4);
}
// Pads on the left to the given width and never truncates: "123" at width 4 gives "0123", while a
// longer text comes back unchanged.
QString zeros(const QString &texto, int largura)
{
    return texto.rightJustified(largura, QLatin1Char('0'));
}

} // namespace

// The model is dereferenced, so linhas must not be null. The flavour rule comes from regraSabores,
// the same rule the item loop in xmlVenda uses.
Dinheiro EmitirNotaFiscal::valorGrupoItem(qint64 hora, const QSqlQueryModel *linhas)
{
    return valorGrupoCupom(hora, *linhas, regraSabores());
}

// The two layouts share one builder and differ only in the flag passed to it.
QString EmitirNotaFiscal::xmlVendaV08(int idPedido)
{
    return xmlVenda(idPedido, false);
}

QString EmitirNotaFiscal::xmlVendaV07(int idPedido)
{
    return xmlVenda(idPedido, true);
}

// Elements are appended in the order the document needs: ide, emit, dest, one det per coupon item,
// total, pgto and infAdic. The result is an empty string when an item has no fiscal row; otherwise
// it is the whole document.
QString EmitirNotaFiscal::xmlVenda(int idPedido, bool layout07)
{
    // The customer document is read from the form before the order is loaded. When it is left
    // blank, dest gets no child.
    const QString documentoDigitado = ui->lineEdit_cpf->text().trimmed();
    qCDebug(lcFiscal) << "xmlVenda cpf" << mascaraCpf(documentoDigitado);

    // Runs before any model of the order is read below.
    lerPedido(idPedido);
    QSqlQueryModel modosSat;
    // The SAT payment-mode table is loaded once here and only feeds the card fallback built
    // further down.
    QueryUtility::Fiscal::LerSatModPag(&modosSat);

    // Only the first payment record is used: its discount, its delivery fee and its own payment
    // mode.
    const QSqlRecord pagamento = modelPagamento->record(0);
    // Only the exact text "PRODUCAO" counts as production. Any other value counts as test, which
    // changes the emitter under layout 0.07.
    const bool producao = configuracoes().ambienteSat == QLatin1String("PRODUCAO");

    QDomDocument doc;
    QDomElement raiz = doc.createElement(QStringLiteral("CFe"));
    doc.appendChild(raiz);
    QDomElement inf = criaElemento(doc, raiz, QStringLiteral("infCFe"), QString(), QStringLiteral("versaoDadosEnt"),
                                   layout07 ? QStringLiteral("0.07") : QStringLiteral("0.08"));

    QDomElement ide = criaElemento(doc, inf, QStringLiteral("ide"));
    // Both the software house CNPJ and signAC go through selecionaAmbienteSat, with a test
    // constant as the alternative to the configured value.
    criaElemento(doc, ide, QStringLiteral("CNPJ"), selecionaAmbienteSat(configSat("cnpj_sh"), CNPJ_TESTE));
    criaElemento(doc, ide, QStringLiteral("signAC"), selecionaAmbienteSat(configSat("sign_ac"), ASSINATURA_TESTE));
    // The register number is fixed at "001" for every coupon.
    criaElemento(doc, ide, QStringLiteral("numeroCaixa"), QStringLiteral("001"));

    // A CNPJ stored with its punctuation still gives the 14 digits the layout asks for.
    const QString cnpjLojaXml = zeros(somenteNumeros(celula(modelLoja, 0, ColunaLoja::Cnpj).toString()), 14);
    const QString ieLoja = celula(modelLoja, 0, ColunaLoja::InscrEst).toString();
    const QString imLoja = celula(modelLoja, 0, ColunaLoja::InscrMunicipal).toString();
    QDomElement emitente = criaElemento(doc, inf, QStringLiteral("emit"));
    // Under layout 0.07 outside production, the emitter gets fixed CNPJ and IE values instead of
    // the store's. The IM below is still the store's.
    if (layout07 && !producao) {
        criaElemento(doc, emitente, QStringLiteral("CNPJ"), QStringLiteral("08723218000186"));
        criaElemento(doc, emitente, QStringLiteral("IE"), QStringLiteral("149626224113"));
    } else {
        criaElemento(doc, emitente, QStringLiteral("CNPJ"), cnpjLojaXml);
        criaElemento(doc, emitente, QStringLiteral("IE"), ieLoja);
    }
    // An empty municipal registration leaves IM out entirely.
    if (!imLoja.isEmpty())
        criaElemento(doc, emitente, QStringLiteral("IM"), imLoja);
    elementoSimples(doc, emitente, QStringLiteral("cRegTribISSQN"), configSat("regtribissqn"));
    elementoSimples(doc, emitente, QStringLiteral("indRatISSQN"), configSat("indratissqn"));

    QDomElement dest = criaElemento(doc, inf, QStringLiteral("dest"));
    if (!documentoDigitado.isEmpty()) {
        // With tipoDocumento 1, the typed text is sent as a CNPJ padded to 14 digits. Any other
        // value sends a CPF padded to 11, so a 10-character entry gains one leading zero.
        if (tipoDocumento == 1)
            criaElemento(doc, dest, QStringLiteral("CNPJ"), zeros(documentoDigitado, 14));
        else
            criaElemento(doc, dest, QStringLiteral("CPF"), zeros(documentoDigitado, 11));
    }

    // The same model is reused for every item and cleared before each lookup, so no row of the
    // previous item survives.
    QSqlQueryModel fiscal;
    Dinheiro soma;
    double federal = 0, estadual = 0, municipal = 0;
    int numeroItem = 0;
    // item.linha points back at the modelItens row that the code, name and price id are read from.
    for (const ItemCupom &item : itensCupom(*modelItens, regraSabores())) {
        const int i = item.linha;
        const double q = item.quantidade;
        soma += item.valor;

        fiscal.clear();
        QueryUtility::Fiscal::LerSatItemByIdPreco(celula(modelItens, i, ColunaDetalhePedido::IdPreco).toInt(), &fiscal);
        // An item price without a SAT fiscal row stops the whole document: the empty string goes
        // back and no partial XML is returned.
        if (fiscal.rowCount() == 0) {
            qCWarning(lcFiscal) << "NCM não encontrado!!!"
                                << celula(modelItens, i, ColunaDetalhePedido::IdPreco).toInt();
            return QString();
        }

        // nItem counts the items written so far, starting at 1.
        ++numeroItem;
        QDomElement det = criaElemento(doc, inf, QStringLiteral("det"), QString(), QStringLiteral("nItem"),
                                       QString::number(numeroItem));
        QDomElement prod = criaElemento(doc, det, QStringLiteral("prod"));
        const QString codigo = celula(modelItens, i, ColunaDetalhePedido::Codigo).toString();
        // An item without a code gets "()", so cProd is never empty.
        criaElemento(doc, prod, QStringLiteral("cProd"), codigo.isEmpty() ? QStringLiteral("()") : codigo);
        const QString nome = celula(modelItens, i, ColunaDetalhePedido::Nome).toString();
        // Accents are stripped from names only under layout 0.08; layout 0.07 sends the name as
        // stored.
        criaElemento(doc, prod, QStringLiteral("xProd"), layout07 ? nome : removeAcentos(nome));
        criaElemento(doc, prod, QStringLiteral("NCM"),
                     somenteNumeros(celula(&fiscal, 0, ColunaSatItem::Ncm).toString()));
        // The CFOP goes through toInt and back, which drops leading zeros, then is padded to four
        // digits: "05102" becomes "5102" and "102" becomes "0102".
        criaElemento(doc, prod, QStringLiteral("CFOP"),
                     zeros(QString::number(celula(&fiscal, 0, ColunaSatItem::Cfop).toString().toInt()), 4));
        // A price sold by weight is entered in kilograms (grams typed on the keypad / 1000).
        const bool porPeso = celula(&fiscal, 0, ColunaSatItem::VendaFrac).toInt() == 0;
        // A VendaFrac of 0 means the item is sold in kg; any other value means it is sold by unit.
        criaElemento(doc, prod, QStringLiteral("uCom"), porPeso ? QStringLiteral("kg") : QStringLiteral("un"));
        criaElemento(doc, prod, QStringLiteral("qCom"), f4Xmlvenda(q));
        criaElemento(doc, prod, QStringLiteral("vUnCom"), item.unitario.texto());
        // indRegra is always "A", the rounding rule the vDesc/vOutro adjustment below relies on.
        criaElemento(doc, prod, QStringLiteral("indRegra"), QStringLiteral("A"));
        // The device prices the item at quantity × unit price rounded to the cent; the
        // cents the unit price lost (or gained) go in vOutro (or vDesc), so the items
        // still add up to the order.
        if (item.ajuste < Dinheiro())
            criaElemento(doc, prod, QStringLiteral("vDesc"), (-item.ajuste).texto());
        else if (item.ajuste > Dinheiro())
            criaElemento(doc, prod, QStringLiteral("vOutro"), item.ajuste.texto());

        // The approximate taxes are estimates: summed unrounded, rounded once when written.
        const double w = item.valor.emReais();
        // Each rate is a percentage of the item's value: a federal rate of 13.45 on an item of
        // 20.00 adds 2.69.
        federal += celula(&fiscal, 0, ColunaSatItem::Federal).toDouble() * w / 100;
        estadual += celula(&fiscal, 0, ColunaSatItem::Estadual).toDouble() * w / 100;
        municipal += celula(&fiscal, 0, ColunaSatItem::Municipal).toDouble() * w / 100;

        QDomElement imposto = criaElemento(doc, det, QStringLiteral("imposto"));
        // The tax group is built from the item's fiscal row, its value and its quantity.
        escreveImpostos(doc, imposto, DadosFiscaisItem::ler(&fiscal), item.valor, q);
    }

    // Built by hand with an empty text node, so total always serialises with an opening and a
    // closing tag, even when nothing else goes inside.
    QDomElement total = doc.createElement(QStringLiteral("total"));
    total.appendChild(doc.createTextNode(QString()));
    inf.appendChild(total);
    const Dinheiro desconto = Dinheiro::deVariant(pagamento.value(QStringLiteral("desconto")));
    Dinheiro ajuste;
    // Layout 0.07 only ever declares a subtotal discount; a delivery fee never appears there.
    if (layout07) {
        if (desconto > Dinheiro()) {
            QDomElement d = criaElemento(doc, total, QStringLiteral("DescAcrEntr"));
            criaElemento(doc, d, QStringLiteral("vDescSubtot"), desconto.texto());
        }
    } else {
        QString taxaNoCupom;
        // When setting 58 reads non-zero, ajuste is the delivery fee less the discount; otherwise
        // it is just the negated discount. With a fee of 5.00 and a discount of 2.00, the result
        // is vAcresSubtot 3.00, or vDescSubtot 2.00 with the setting off.
        QueryUtility::Config::LerConfig(58, taxaNoCupom);
        ajuste = (taxaNoCupom.toInt() != 0 ? Dinheiro::deVariant(pagamento.value(QStringLiteral("entrega")))
                                           : Dinheiro())
            - desconto;
        // A zero adjustment writes no DescAcrEntr at all.
        if (!ajuste.zero()) {
            QDomElement d = criaElemento(doc, total, QStringLiteral("DescAcrEntr"));
            const bool acrescimo = ajuste > Dinheiro();
            criaElemento(doc, d, acrescimo ? QStringLiteral("vAcresSubtot") : QStringLiteral("vDescSubtot"),
                         (acrescimo ? ajuste : -ajuste).texto());
        }
    }
    // The three unrounded estimates are summed, then rounded once for vCFeLei12741.
    const double tributos = federal + estadual + municipal;
    elementoSimples(doc, total, QStringLiteral("vCFeLei12741"), Dinheiro::reais(tributos).texto());

    // A mode without a SAT code takes the codes of the card mode linked to one, the last
    // such link winning; without one either, its kind's own code.
    int codigoCartao = -1, credCartao = 0;
    // codigoCartao stays at -1 when no mode row has the card mask, which disables the card
    // fallback in the lambda below.
    for (int i = 0; i < modosSat.rowCount(); ++i) {
        const QSqlRecord r = modosSat.record(i);
        if (r.value(QStringLiteral("mask")).toInt() == ModoPagto::Cartao) {
            codigoCartao = r.value(QStringLiteral("codigo")).toInt();
            credCartao = r.value(QStringLiteral("codcred")).toInt();
        }
    }
    // A row's own credenciadora is kept when its code is non-zero, and also when the code falls
    // back to the payment kind. It is replaced only by the card fallback. A kind that
    // tipoPagamento does not find gives code 0.
    const auto codigos = [codigoCartao, credCartao](const QSqlRecord &r, const QString &colunaModo) {
        PagamentoPedidoCfe p;
        p.codigo = r.value(QStringLiteral("codigo")).toInt();
        p.credenciadora = r.value(QStringLiteral("codcred")).toInt();
        if (p.codigo == 0 && codigoCartao >= 0) {
            p.codigo = codigoCartao;
            p.credenciadora = credCartao;
        } else if (p.codigo == 0) {
            const TipoPagamento *tipo = tipoPagamento(r.value(colunaModo).toInt());
            p.codigo = tipo ? tipo->codigoSat : 0;
        }
        return p;
    };
    QSqlQueryModel linhasPagamento;
    QueryUtility::Fiscal::LerPagamentosSatPedido(idPedido, &linhasPagamento);
    QList<PagamentoPedidoCfe> pagamentos;
    for (int i = 0; i < linhasPagamento.rowCount(); ++i) {
        const QSqlRecord r = linhasPagamento.record(i);
        PagamentoPedidoCfe p = codigos(r, QStringLiteral("modopagto"));
        p.valor = Dinheiro::deVariant(r.value(QStringLiteral("valor")));
        // Payment rows come from the order's SAT payment records; the troco column becomes what
        // the customer handed over with that mode.
        p.entregue = Dinheiro::deVariant(r.value(QStringLiteral("troco")));
        pagamentos << p;
    }
    // The coupon's value as the device computes it; layout 0.07 subtracts its discount too.
    const Dinheiro valorCupom = soma + (layout07 ? (desconto > Dinheiro() ? -desconto : Dinheiro()) : ajuste);
    QDomElement pgto = elementoSimples(doc, inf, QStringLiteral("pgto"));
    for (const MeioPagamentoCfe &m :
         meiosPagamentoCfe(pagamentos, valorCupom, codigos(pagamento, QStringLiteral("pagamento")), soma + ajuste)) {
        QDomElement mp = elementoSimples(doc, pgto, QStringLiteral("MP"));
        // cMP is padded to two digits; cAdmC is padded to three and written only for a non-zero
        // card company.
        elementoSimples(doc, mp, QStringLiteral("cMP"), zeros(QString::number(m.codigo), 2));
        elementoSimples(doc, mp, QStringLiteral("vMP"), m.valor.texto());
        if (m.credenciadora != 0)
            elementoSimples(doc, mp, QStringLiteral("cAdmC"), zeros(QString::number(m.credenciadora), 3));
    }

    // The sale's approximate taxes and each sphere's share of them.
    const auto parte = [tributos](double v) { return tributos > 0 ? v / tributos * 100 : 0.0; };
    QDomElement adic = criaElemento(doc, inf, QStringLiteral("infAdic"));
    criaElemento(doc, adic, QStringLiteral("infCpl"),
                 QStringLiteral("Trib. aprox. R$: %1 Federal (%2 %),R$ %3 Estadual (%4 %), R$ %5 Municipal (%6 %)")
                     .arg(Dinheiro::reais(federal).texto(), formataNumero(parte(federal), 2),
                          Dinheiro::reais(estadual).texto(), formataNumero(parte(estadual), 2),
                          Dinheiro::reais(municipal).texto(), formataNumero(parte(municipal), 2)));
    // Indents one space per nesting level.
    return doc.toString(1);
}
