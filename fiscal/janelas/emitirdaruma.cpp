// The coupon through the Daruma framework: the sale is driven one framework command at a
// time instead of being sent as a document.
#include "fiscal/janelas/emitirnotafiscal.h"
#include "ui_emitirnotafiscal.h"

#include "cash/tipospagamento.h"
#include "catalogue/precosabores.h"
#include "core/codigos.h"
#include "core/globais.h"
#include "core/texto.h"
#include "data/qu_fiscal.h"
#include "data/qu_itens.h"
#include "data/qu_loja.h"
#include "fiscal/bibliotecasat.h"
#include "fiscal/janelas/bibliotecasatjanela.h"
#include "fiscal/janelas/colunascupom.h"
#include "fiscal/itenscupom.h"
#include "fiscal/servicocupom.h"

#include <QDebug>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <array>

using namespace ColunasCupom;

namespace {

// Rates, quantities and per-unit amounts are sent with four decimals.
QString f4(double v)
{
    return QString::number(v, 'f', 4);
}
// A tax code as read, left-padded with zeros; never cut.
QString codigo(const QVariant &v, int largura)
{
    // For example, a CSOSN of 102 at width 3 stays 102, and a CST of 1 at width 2 becomes 01.
    return v.toString().rightJustified(largura, QLatin1Char('0'));
}

// Holds the arguments of one framework call: nome is the key or group name, valores its
// semicolon-separated fields, and rotulo the title of the notice for the return code. A
// value-initialised Grupo has a null nome, which means there is no group to send.
struct Grupo
{
    const char *nome;
    QString valores;
    const char *rotulo;
};

// PIS and COFINS share their codes; only the substitution group differs between them.
bool grupoPisCofins(bool cofins, int cst, const QVariant &cstTexto, double perc, double qtde, double valiq, Grupo *g)
{
    const QString c = codigo(cstTexto, 2);
    // Codes with no group return false and leave *g untouched, so the caller sends nothing for
    // them.
    switch (cst) {
    case 1:
    case 2:
    case 5:
        *g = {cofins ? "COFINSALIQ" : "PISALIQ", QStringLiteral("%1;;%2;").arg(c, f4(perc)),
              cofins ? "cofinsaliq" : "pisaliq"};
        return true;
    case 3:
        *g = {cofins ? "COFINSQTDE" : "PISQTDE", QStringLiteral("%1;%2;%3;").arg(c, f4(qtde), f4(valiq)),
              cofins ? "cofinsqtde" : "pisqtde"};
        return true;
    case 4:
    case 6:
    case 7:
    case 8:
    case 9:
        *g = {cofins ? "COFINSNT" : "PISNT", QStringLiteral("%1;").arg(c), cofins ? "cofinsnt" : "pisnt"};
        return true;
    case 49:
        *g = {cofins ? "COFINSSN" : "PISSN", QStringLiteral("%1;").arg(c), cofins ? "cofinssn" : "pissn"};
        return true;
    case 99:
        *g = {cofins ? "COFINSOUTR" : "PISOUTR", QStringLiteral("%1;;%2;%3;%4;").arg(c, f4(perc), f4(qtde), f4(valiq)),
              cofins ? "cofinsoutr" : "pisoutr"};
        return true;
    // Code 9999 sends only the substitution group, with rate, quantity and per-unit amount, and
    // never the plain group.
    case 9999:
        if (cofins)
            *g = {"COFINSST", QStringLiteral("%1;;%2;%3;%4;").arg(c, f4(perc), f4(qtde), f4(valiq)), "cofinsst"};
        else
            *g = {"PISST", QStringLiteral(";;%1;%2;%3;").arg(f4(perc), f4(qtde), f4(valiq)), "pissst"};
        return true;
    default:
        return false;
    }
}

} // namespace

bool EmitirNotaFiscal::EmitirDaruma(int idPedido)
{
    // This check comes before anything is read or sent, so a device still busy receives no
    // command.
    if (semRespostaDoSat(idPedido))
        return false;
    // Fills modelItens, modelPagamento and modelLoja for this order; everything below reads from
    // them.
    lerPedido(idPedido);
    QSqlQueryModel fiscal;

    // Opens the sale with the CPF field's text as the customer document; the other two arguments
    // are sent empty.
    MensagemRetornoSat(this, aCFAbrir_SAT_Daruma(ui->lineEdit_cpf->text(), "", ""), QStringLiteral("CPF"));

    // A CNPJ stored with its punctuation would not fit the 14 digits the device expects.
    const QString cnpj =
        somenteNumeros(celula(modelLoja, 0, ColunaLoja::Cnpj).toString()).rightJustified(14, QLatin1Char('0'));
    // These set-up keys are written to the framework before any item is sent, and each return code
    // is shown under its label.
    const std::array<Grupo, 5> registro = {{
        {"EMIT\\CNPJ", cnpj, "CNPJ"},
        {"EMIT\\IE", celula(modelLoja, 0, ColunaLoja::InscrEst).toString(), "IE"},
        {"EMIT\\indRatISSQN", QStringLiteral("N"), "indratissqn"},
        {"EMIT\\cRegTribISSQN", QStringLiteral("1"), "cregtribissqn"},
        {"PROD\\indRegra", QStringLiteral("A"), "indregra"},
    }};
    for (const Grupo &r : registro)
        MensagemRetornoSat(this, regAlterarValor_SAT_Daruma(r.nome, r.valores), QLatin1String(r.rotulo));

    // Runs once per coupon item. i is the group's chosen line: its price id selects the tax
    // set-up, and its code, name and quantity describe the item.
    for (const ItemCupom &item : itensCupom(*modelItens, regraSabores())) {
        const int i = item.linha;
        // Cleared for each item, so the row 0 read below always belongs to this item's price.
        fiscal.clear();
        QueryUtility::Fiscal::LerSatItemByIdPreco(celula(modelItens, i, ColunaDetalhePedido::IdPreco).toInt(), &fiscal);
        const QVariant qtdeTexto = celula(modelItens, i, ColunaDetalhePedido::Qtde);
        const double qtde = qtdeTexto.toDouble();
        const QVariant cstIcms = celula(&fiscal, 0, ColunaSatItem::CstIcms);
        const QVariant csosn = celula(&fiscal, 0, ColunaSatItem::Csosn);
        const double percIcms = celula(&fiscal, 0, ColunaSatItem::PercIcms).toDouble();

        Grupo g{};
        // When the code matches no case, g keeps its null name and nothing is sent for this
        // switch.
        switch (cstIcms.toInt()) {
        case 0:
        case 20:
        case 90:
            g = {"ICMS00", QStringLiteral("0;%1;%2;").arg(codigo(cstIcms, 2), f4(percIcms)), "icms00"};
            break;
        case 40:
        case 41:
        case 50:
        case 60:
            g = {"ICMS40", QStringLiteral("0;%1;").arg(codigo(cstIcms, 2)), "icms40"};
            break;
        }
        if (g.nome)
            MensagemRetornoSat(this, aCFConfImposto_SAT_Daruma(g.nome, g.valores), QLatin1String(g.rotulo));
        // Reset so that a CST group already sent is not sent a second time when the CSOSN matches
        // no case.
        g = Grupo{};
        switch (csosn.toInt()) {
        case 102:
        case 300:
        case 500:
            g = {"ICMSSN102", QStringLiteral("0;%1;").arg(codigo(csosn, 3)), "icms102"};
            break;
        case 900:
            g = {"ICMSSN900", QStringLiteral("0;%1;%2;").arg(codigo(csosn, 3), f4(percIcms)), "icms900"};
            break;
        }
        if (g.nome)
            MensagemRetornoSat(this, aCFConfImposto_SAT_Daruma(g.nome, g.valores), QLatin1String(g.rotulo));
        const QVariant cstPis = celula(&fiscal, 0, ColunaSatItem::CstPis);
        if (grupoPisCofins(false, cstPis.toInt(), cstPis, celula(&fiscal, 0, ColunaSatItem::PercPis).toDouble(), qtde,
                           celula(&fiscal, 0, ColunaSatItem::ValiqPis).toDouble(), &g))
            MensagemRetornoSat(this, aCFConfImposto_SAT_Daruma(g.nome, g.valores), QLatin1String(g.rotulo));
        const QVariant cstCofins = celula(&fiscal, 0, ColunaSatItem::CstCofins);
        if (grupoPisCofins(true, cstCofins.toInt(), cstCofins, celula(&fiscal, 0, ColunaSatItem::PercCofins).toDouble(),
                           qtde, celula(&fiscal, 0, ColunaSatItem::ValiqCofins).toDouble(), &g))
            MensagemRetornoSat(this, aCFConfImposto_SAT_Daruma(g.nome, g.valores), QLatin1String(g.rotulo));

        // The cents the unit price cannot carry go as the item's own surcharge or discount,
        // so the device's item is worth what the order charged for it.
        const QStringList venda = {
            celula(&fiscal, 0, ColunaSatItem::PercIcms).toString(),
            qtdeTexto.toString(),
            item.unitario.texto(),
            item.ajuste > Dinheiro() ? QStringLiteral("A$") : QStringLiteral("D$"),
            (item.ajuste < Dinheiro() ? -item.ajuste : item.ajuste).textoVirgula(),
            celula(modelItens, i, ColunaDetalhePedido::Codigo).toString(),
            somenteNumeros(celula(&fiscal, 0, ColunaSatItem::Ncm).toString()),
            codigo(celula(&fiscal, 0, ColunaSatItem::Cfop), 4),
            celula(&fiscal, 0, ColunaSatItem::VendaFrac).toInt() == 0 ? QStringLiteral("KG") : QStringLiteral("UN"),
            celula(modelItens, i, ColunaDetalhePedido::Nome).toString(),
            QString(),
        };
        // The fields are sent in this order: ICMS rate, quantity as read, unit price, then A$ for
        // a positive adjustment or D$ otherwise (a zero adjustment goes as D$), the adjustment's
        // absolute value in comma form, code, NCM digits, four-digit CFOP, KG when VendaFrac is 0
        // or UN otherwise, name, and an empty last field.
        MensagemRetornoSat(this, aCFVenderCompleto_SAT_Daruma(venda), QStringLiteral("vendercompleto"));

        // An estimate: the rates on the item's value, rounded once.
        const double valor = item.valor.emReais();
        // Worked example: a value of 20.00 with rates of 10, 5 and 2 gives 2.00 + 1.00 + 0.40 =
        // 3.40.
        const double lei = valor * celula(&fiscal, 0, ColunaSatItem::Federal).toDouble() / 100
            + valor * celula(&fiscal, 0, ColunaSatItem::Estadual).toDouble() / 100
            + valor * celula(&fiscal, 0, ColunaSatItem::Municipal).toDouble() / 100;
        MensagemRetornoSat(this, aCFValorLeiImposto_SAT_Daruma(Dinheiro::reais(lei).texto()),
                           QStringLiteral("leidoimposto"));
    }

    // Only the first payment row is read: its discount, payment kind, card code and total.
    const QSqlRecord pagamento = modelPagamento->record(0);
    MensagemRetornoSat(
        this, aCFTotalizar_SAT_Daruma("D$", Dinheiro::deVariant(pagamento.value(QStringLiteral("desconto"))).texto()),
        QStringLiteral("totalizar"));
    // The library knows cash, cheque and credit card: the order's kind is declared by its
    // SAT code, anything else as cash; a card carries its mode's code.
    const TipoPagamento *tipo = tipoPagamento(pagamento.value(QStringLiteral("pagamento")).toInt());
    QString forma = QStringLiteral("Dinheiro");
    QString informacao;
    // A payment kind that is not found counts as code 0, so it goes as cash, like any code other
    // than 2 and 3.
    switch (tipo ? tipo->codigoSat : 0) {
    case 3:
        forma = QStringLiteral("Cartão de Crédito");
        // The card code, padded to three digits, goes as the payment's extra information; other
        // kinds send it empty.
        informacao = codigo(pagamento.value(QStringLiteral("codigo")), 3);
        break;
    case 2:
        forma = QStringLiteral("Cheque");
        break;
    }
    MensagemRetornoSat(this,
                       aCFEfetuarPagamento_SAT_Daruma(
                           forma, Dinheiro::deVariant(pagamento.value(QStringLiteral("total"))).texto(), informacao),
                       QStringLiteral("efetuarpagamento"));

    // Any result other than 1 counts as a failure: the open sale is cancelled on the device and
    // nothing is recorded.
    const int encerrar = tCFEncerrar_SAT_Daruma("0", "Obrigado. Volte Sempre!!!");
    MensagemRetornoSat(this, encerrar, QStringLiteral("encerrar"));
    if (encerrar != 1) {
        MensagemRetornoSat(this, tCFeCancelar_SAT_Daruma(), QStringLiteral("tCFeCancelar_SAT_Daruma"));
        return false;
    }

    // Room beyond what the framework documents (50 and 14 + 1), and always a terminator.
    char chave[256] = {};
    char data[256] = {};
    // The first call fills chave and the second fills data; their return codes only produce
    // notices.
    MensagemRetornoSat(this, rInfoEstendida_SAT_Daruma(QStringLiteral("4"), chave),
                       QStringLiteral("rInfoEstendida_SAT_Daruma"));
    MensagemRetornoSat(this, rInfoEstendida_SAT_Daruma(QStringLiteral("3"), data),
                       QStringLiteral("rInfoEstendida_SAT_Daruma"));
    chave[sizeof chave - 1] = 0;
    data[sizeof data - 1] = 0;
    // Blanks and line ends around the key are trimmed before the key is checked.
    const QString textoChave = QString::fromUtf8(chave).trimmed();
    // The key names the coupon's file when it is printed or cancelled: one that is not of
    // the layout's form is not recorded.
    if (!chaveValida(textoChave)) {
        mostrarFalha(QStringLiteral("Cupom Fiscal"),
                     QStringLiteral("O SAT respondeu sem uma chave de cupom válida (CFe e 44 dígitos).\n"
                                    "Chave recebida: %1\nO cupom não foi registrado no pedido %2.")
                         .arg(textoChaveRecusada(textoChave))
                         .arg(idPedido));
        return false;
    }
    // Recording happens only after the key is valid. If it fails, the device keeps an issued
    // coupon that the order does not know about, and the notice gives its key.
    if (!ServicoCupom::registrarEmissao(idPedido, textoChave, QString::fromUtf8(data))) {
        mostrarFalha(QStringLiteral("Cupom Fiscal"),
                     QStringLiteral("O cupom foi emitido, mas não foi registrado no pedido %1.\nChave: %2")
                         .arg(idPedido)
                         .arg(textoChave));
        return false;
    }
    // Returns true only when the sale closed, its key was valid and the issue was recorded.
    return true;
}
