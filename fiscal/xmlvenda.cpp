// The sale document the SAT turns into a CF-e, layouts "0.08" and "0.07".
#include "fiscal/emitirnotafiscal.h"
#include "ui_emitirnotafiscal.h"

#include "catalogue/precosabores.h"
#include "core/globais.h"
#include "core/registro.h"
#include "core/texto.h"
#include "core/utilitarios.h"
#include "data/qu_config.h"
#include "data/qu_fiscal.h"
#include "data/qu_itens.h"
#include "data/qu_loja.h"
#include "fiscal/impostoscfe.h"
#include "fiscal/pagamentoscfe.h"
#include "fiscal/valores.h"

#include <QDebug>
#include <QDomDocument>
#include <QSqlQueryModel>
#include <QSqlRecord>

namespace {

// Column positions in the order's item model (L_) and in the fiscal row read by
// LerSatItemByIdPreco (F_).
enum { L_ID = 0, L_TIPOMENU = 1, L_HORA = 2, L_QTDE = 3, L_NOME = 4, L_IDPRECO = 9, L_PRECO = 10 };
enum { F_NCM = 13, F_CFOP = 14, F_FEDERAL = 15, F_ESTADUAL = 16, F_MUNICIPAL = 17, F_VENDAFRAC = 18 };

QVariant celula(const QSqlQueryModel *m, int linha, int coluna) { return m->index(linha, coluna).data(); }

QString f4(double v) { return QString::number(v, 'f', 4); }
QString zeros(const QString &texto, int largura) { return texto.rightJustified(largura, QLatin1Char('0')); }

} // namespace

// Rows sharing the same hora make up one item. Rows with tipomenu 1 add their price to the
// flavours that precoSabores combines, and their quantity multiplies that result. Every other row
// adds price × its own quantity, so an addition of 2.50 × 2 adds 5.00. When several tipomenu 1
// rows exist, the last one's quantity is used.
double EmitirNotaFiscal::valorGrupoItem(qint64 hora, const QSqlQueryModel *linhas)
{
    double adicionais = 0, quantidade = 0;
    QList<double> sabores;
    for (int i = 0; i < linhas->rowCount(); ++i) {
        if (celula(linhas, i, L_HORA).toLongLong() != hora)
            continue;
        const double preco = celula(linhas, i, L_PRECO).toDouble();
        if (celula(linhas, i, L_TIPOMENU).toInt() != 1) {
            adicionais += preco * celula(linhas, i, L_QTDE).toDouble();
            continue;
        }
        quantidade = celula(linhas, i, L_QTDE).toDouble();
        sabores << preco;
    }
    return precoSabores(sabores, mediaSabores()) * quantidade + adicionais;
}

QString EmitirNotaFiscal::xmlVendaV08(int idPedido)
{
    return xmlVenda(idPedido, false);
}

QString EmitirNotaFiscal::xmlVendaV07(int idPedido)
{
    return xmlVenda(idPedido, true);
}

QString EmitirNotaFiscal::xmlVenda(int idPedido, bool layout07)
{
    // Read before lerPedido so the document typed on the screen is what goes in dest; only its
    // masked form is logged.
    const QString documentoDigitado = ui->lineEdit_cpf->text().trimmed();
    qCDebug(lcFiscal) << "xmlVenda cpf" << mascaraCpf(documentoDigitado);

    lerPedido(idPedido);
    QSqlQueryModel modosSat;
    QueryUtility::LerSatModPag(&modosSat);

    // The first payment row supplies the discount, the delivery fee, and the default codes passed
    // to meiosPagamentoCfe.
    const QSqlRecord pagamento = modelPagamento->record(0);
    const bool producao = g_ambienteSat == QLatin1String("PRODUCAO");

    QDomDocument doc;
    QDomElement raiz = doc.createElement(QStringLiteral("CFe"));
    doc.appendChild(raiz);
    QDomElement inf = criaElemento(doc, raiz, QStringLiteral("infCFe"), QString(), QStringLiteral("versaoDadosEnt"),
                                   layout07 ? QStringLiteral("0.07") : QStringLiteral("0.08"));

    QDomElement ide = criaElemento(doc, inf, QStringLiteral("ide"));
    criaElemento(doc, ide, QStringLiteral("CNPJ"), selecionaAmbienteSat(configSat("cnpj_sh"), CNPJ_TESTE));
    criaElemento(doc, ide, QStringLiteral("signAC"), selecionaAmbienteSat(configSat("sign_ac"), ASSINATURA_TESTE));
    criaElemento(doc, ide, QStringLiteral("numeroCaixa"), QStringLiteral("001"));

    // A CNPJ stored with its punctuation still gives the 14 digits the layout asks for.
    const QString cnpjLojaXml =
        zeros(somenteNumeros(celula(modelLoja, 0, ColunaLoja::Cnpj).toString()), 14);
    const QString ieLoja = celula(modelLoja, 0, ColunaLoja::InscrEst).toString();
    const QString imLoja = celula(modelLoja, 0, ColunaLoja::InscrMunicipal).toString();
    QDomElement emitente = criaElemento(doc, inf, QStringLiteral("emit"));
    // Outside production, the 0.07 layout writes the fixed emitter CNPJ and IE given here instead
    // of the store's; the IM still comes from the store.
    if (layout07 && !producao) {
        criaElemento(doc, emitente, QStringLiteral("CNPJ"), QStringLiteral("08723218000186"));
        criaElemento(doc, emitente, QStringLiteral("IE"), QStringLiteral("149626224113"));
    } else {
        criaElemento(doc, emitente, QStringLiteral("CNPJ"), cnpjLojaXml);
        criaElemento(doc, emitente, QStringLiteral("IE"), ieLoja);
    }
    if (!imLoja.isEmpty())
        criaElemento(doc, emitente, QStringLiteral("IM"), imLoja);
    elementoSimples(doc, emitente, QStringLiteral("cRegTribISSQN"), configSat("regtribissqn"));
    elementoSimples(doc, emitente, QStringLiteral("indRatISSQN"), configSat("indratissqn"));

    QDomElement dest = criaElemento(doc, inf, QStringLiteral("dest"));
    if (!documentoDigitado.isEmpty()) {
        // Padded with leading zeros, so a CPF typed as 123 becomes 00000000123.
        if (tipoDocumento == 1)
            criaElemento(doc, dest, QStringLiteral("CNPJ"), zeros(documentoDigitado, 14));
        else
            criaElemento(doc, dest, QStringLiteral("CPF"), zeros(documentoDigitado, 11));
    }

    QSqlQueryModel fiscal;
    qint64 soma = 0;
    double federal = 0, estadual = 0, municipal = 0;
    int numeroItem = 0;
    qint64 ultimaHora = 0;
    // Only tipomenu 1 rows start an item, and a row whose hora equals the previous item's is
    // skipped. One det is written per run of consecutive rows sharing a hora; ultimaHora starts at
    // 0, so a group whose hora is 0 is skipped too.
    for (int i = 0; i < modelItens->rowCount(); ++i) {
        if (celula(modelItens, i, L_TIPOMENU).toInt() != 1)
            continue;
        const qint64 hora = celula(modelItens, i, L_HORA).toLongLong();
        if (hora == ultimaHora)
            continue;
        ultimaHora = hora;
        const double q = celula(modelItens, i, L_QTDE).toDouble();
        const qint64 valorGrupo = centavosCupom(valorGrupoItem(hora, modelItens));
        // Example: a group of 1000 cents at q 3 gives unitario 333; q4 is 30000, produto is
        // (9990000 + 5000) / 10000 = 999, and diferenca is 1, written as vOutro 0.01. A q of 0
        // gives unitario 0, and the whole group value goes to vOutro.
        const qint64 unitario = q > 0 ? centavosCupom(valorGrupo / 100.0 / q) : 0;
        // The device prices the item at quantity × unit price rounded to the cent; the
        // cents the unit price lost (or gained) go in vOutro (or vDesc), so the items
        // still add up to the order.
        const qint64 q4 = std::llround(q * 10000.0);
        const qint64 produto = (q4 * unitario + 5000) / 10000;
        const qint64 diferenca = valorGrupo - produto;
        // soma adds the group value, not produto, so it matches the items plus their vOutro and
        // minus their vDesc.
        soma += valorGrupo;

        fiscal.clear();
        QueryUtility::LerSatItemByIdPreco(celula(modelItens, i, L_IDPRECO).toInt(), &fiscal);
        // Any item without a fiscal row makes the whole function return an empty string, with no
        // partial document.
        if (fiscal.rowCount() == 0) {
            qCWarning(lcFiscal) << "NCM não encontrado!!!" << celula(modelItens, i, L_IDPRECO).toInt();
            return QString();
        }

        ++numeroItem;
        QDomElement det = criaElemento(doc, inf, QStringLiteral("det"), QString(), QStringLiteral("nItem"),
                                       QString::number(numeroItem));
        QDomElement prod = criaElemento(doc, det, QStringLiteral("prod"));
        const QString codigo = celula(modelItens, i, L_ID).toString();
        criaElemento(doc, prod, QStringLiteral("cProd"), codigo.isEmpty() ? QStringLiteral("()") : codigo);
        const QString nome = celula(modelItens, i, L_NOME).toString();
        // Layout 0.07 keeps the name's accents; 0.08 strips them.
        criaElemento(doc, prod, QStringLiteral("xProd"), layout07 ? nome : removeAcentos(nome));
        criaElemento(doc, prod, QStringLiteral("NCM"), somenteNumeros(celula(&fiscal, 0, F_NCM).toString()));
        // The stored CFOP is read as a number and padded to four digits, so 102 becomes 0102.
        criaElemento(doc, prod, QStringLiteral("CFOP"),
                     zeros(QString::number(celula(&fiscal, 0, F_CFOP).toString().toInt()), 4));
        // A price sold by weight is entered in kilograms (grams typed on the keypad / 1000).
        const bool porPeso = celula(&fiscal, 0, F_VENDAFRAC).toInt() == 0;
        criaElemento(doc, prod, QStringLiteral("uCom"), porPeso ? QStringLiteral("kg") : QStringLiteral("un"));
        criaElemento(doc, prod, QStringLiteral("qCom"), f4(q));
        criaElemento(doc, prod, QStringLiteral("vUnCom"), reaisCupom(unitario));
        criaElemento(doc, prod, QStringLiteral("indRegra"), QStringLiteral("A"));
        if (diferenca < 0)
            criaElemento(doc, prod, QStringLiteral("vDesc"), reaisCupom(-diferenca));
        else if (diferenca > 0)
            criaElemento(doc, prod, QStringLiteral("vOutro"), reaisCupom(diferenca));

        // The IBPT rates are percentages applied to the group in reais: a federal rate of 10 on
        // 50.00 adds 5.00.
        const double w = valorGrupo / 100.0;
        federal += celula(&fiscal, 0, F_FEDERAL).toDouble() * w / 100;
        estadual += celula(&fiscal, 0, F_ESTADUAL).toDouble() * w / 100;
        municipal += celula(&fiscal, 0, F_MUNICIPAL).toDouble() * w / 100;

        QDomElement imposto = criaElemento(doc, det, QStringLiteral("imposto"));
        escreveImpostos(doc, imposto, DadosFiscaisItem::ler(&fiscal), w, q);
    }

    QDomElement total = doc.createElement(QStringLiteral("total"));
    total.appendChild(doc.createTextNode(QString()));
    inf.appendChild(total);
    // desconto is in cents, as every sum on the coupon is.
    const qint64 desconto = centavosCupom(pagamento.value(QStringLiteral("desconto")).toDouble());
    qint64 ajuste = 0;
    // Layout 0.07 writes only a subtotal discount. Layout 0.08 nets the delivery fee, added only
    // when config 58 is nonzero, against the discount. For example, entrega 500 and desconto 200
    // give ajuste 300, written as vAcresSubtot 3.00; a negative ajuste goes out as vDescSubtot
    // with its absolute value.
    if (layout07) {
        if (desconto > 0) {
            QDomElement d = criaElemento(doc, total, QStringLiteral("DescAcrEntr"));
            criaElemento(doc, d, QStringLiteral("vDescSubtot"), reaisCupom(desconto));
        }
    } else {
        QString taxaNoCupom;
        QueryUtility::LerConfig(58, taxaNoCupom);
        ajuste = (taxaNoCupom.toInt() != 0 ? centavosCupom(pagamento.value(QStringLiteral("entrega")).toDouble()) : 0) -
                 desconto;
        if (ajuste != 0) {
            QDomElement d = criaElemento(doc, total, QStringLiteral("DescAcrEntr"));
            criaElemento(doc, d, ajuste > 0 ? QStringLiteral("vAcresSubtot") : QStringLiteral("vDescSubtot"),
                         reaisCupom(std::llabs(ajuste)));
        }
    }
    const double tributos = federal + estadual + municipal;
    // Each sphere is summed in double, and only the total is rounded to cents here.
    elementoSimples(doc, total, QStringLiteral("vCFeLei12741"), reaisCupom(centavosCupom(tributos)));

    // A mode without a SAT code takes the codes of the card mode linked to one, the last
    // such link winning.
    int codigoCartao = -1, credCartao = 0;
    // Only mask 2 rows are considered; when none exists, codigoCartao stays -1 and codigos never
    // substitutes.
    for (int i = 0; i < modosSat.rowCount(); ++i) {
        const QSqlRecord r = modosSat.record(i);
        if (r.value(QStringLiteral("mask")).toInt() == 2) {
            codigoCartao = r.value(QStringLiteral("codigo")).toInt();
            credCartao = r.value(QStringLiteral("codcred")).toInt();
        }
    }
    // Shared by the payment rows and the first payment record, so both get the same fallback.
    const auto codigos = [codigoCartao, credCartao](const QSqlRecord &r) {
        PagamentoPedidoCfe p;
        p.codigo = r.value(QStringLiteral("codigo")).toInt();
        p.credenciadora = r.value(QStringLiteral("codcred")).toInt();
        if (p.codigo == 0 && codigoCartao >= 0) {
            p.codigo = codigoCartao;
            p.credenciadora = credCartao;
        }
        return p;
    };
    QSqlQueryModel linhasPagamento;
    QueryUtility::LerPagamentosSatPedido(idPedido, &linhasPagamento);
    QList<PagamentoPedidoCfe> pagamentos;
    for (int i = 0; i < linhasPagamento.rowCount(); ++i) {
        const QSqlRecord r = linhasPagamento.record(i);
        PagamentoPedidoCfe p = codigos(r);
        p.valor = centavosCupom(r.value(QStringLiteral("valor")).toDouble());
        // entregue is read from the troco column, in cents like valor.
        p.entregue = centavosCupom(r.value(QStringLiteral("troco")).toDouble());
        pagamentos << p;
    }
    // The coupon's value as the device computes it; layout 0.07 subtracts its discount too.
    const qint64 valorCupom = soma + (layout07 ? (desconto > 0 ? -desconto : 0) : ajuste);
    QDomElement pgto = elementoSimples(doc, inf, QStringLiteral("pgto"));
    // The last argument is soma + ajuste in both layouts, which in 0.07 is just soma, since ajuste
    // stays 0 there.
    for (const MeioPagamentoCfe &m : meiosPagamentoCfe(pagamentos, valorCupom, codigos(pagamento), soma + ajuste)) {
        QDomElement mp = elementoSimples(doc, pgto, QStringLiteral("MP"));
        // cMP is padded to two digits; cAdmC is padded to three digits and written only for a
        // nonzero card company.
        elementoSimples(doc, mp, QStringLiteral("cMP"), zeros(QString::number(m.codigo), 2));
        elementoSimples(doc, mp, QStringLiteral("vMP"), reaisCupom(m.valor));
        if (m.credenciadora != 0)
            elementoSimples(doc, mp, QStringLiteral("cAdmC"), zeros(QString::number(m.credenciadora), 3));
    }

    // The sale's approximate taxes and each sphere's share of them.
    const auto parte = [tributos](double v) { return tributos > 0 ? v / tributos * 100 : 0.0; };
    QDomElement adic = criaElemento(doc, inf, QStringLiteral("infAdic"));
    criaElemento(doc, adic, QStringLiteral("infCpl"),
                 QStringLiteral("Trib. aprox. R$: %1 Federal (%2 %),R$ %3 Estadual (%4 %), R$ %5 Municipal (%6 %)")
                     .arg(reaisCupom(centavosCupom(federal)), formataNumero(parte(federal), 2), reaisCupom(centavosCupom(estadual)),
                          formataNumero(parte(estadual), 2), reaisCupom(centavosCupom(municipal)),
                          formataNumero(parte(municipal), 2)));
    // An indent of 1 space per level.
    return doc.toString(1);
}
