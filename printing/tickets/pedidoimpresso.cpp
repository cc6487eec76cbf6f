/*
 * Builds the order forms. It reads the order's lines for the routing bit, the ticket settings,
 * payments, instalments and customer, and returns false before writing anything if one of those
 * reads fails. It then writes, through one Escrita into the caller's block, the store header
 * (customer bit only), the order heading, the customer block, the item lines from imprimeItens,
 * and either the preparation trailer or the totals and payments. It ends with the footer, cut and
 * optional beep. The totals helpers take Totais by value, so the running sum changes only inside
 * them.
 */
#include "printing/tickets/pedidoimpresso.h"

#include "core/codigos.h"
#include "core/dinheiro.h"
#include "core/globais.h"
#include "core/configuracoes.h"
#include "core/relogio.h"
#include "core/texto.h"
#include "data/leituraconfig.h"
#include "data/qu_clientes.h"
#include "data/qu_config.h"
#include "data/qu_fidelidade.h"
#include "data/qu_itens.h"
#include "data/qu_loja.h"
#include "data/qu_mesas.h"
#include "data/qu_pagamentos.h"
#include "data/qu_parcelas.h"
#include "data/leitura.h"
#include "printing/impressao.h"
#include "printing/tickets/pedidoimpresso_p.h"
#include "orders/regrasconta.h"

#include <QJsonDocument>
#include <QSqlError>
#include <QSqlQueryModel>
#include <algorithm>

namespace {

// The setting tags that lerAjustes fetches in a single call.
const QList<int> TAGS_TICKET = {TagConfig::ImprAdcDireita, TagConfig::ImprEndExpandido,   TagConfig::ImprIdCozinha,
                                TagConfig::ImprCategoria,  TagConfig::ImprQtdeMesmaLinha, TagConfig::ImprBeep,
                                TagConfig::CashbackAtivo,  TagConfig::CashbackDias};

// Each flag has its own test. ImprAdcDireita and ImprEndExpandido are on for any nonzero number,
// ImprIdCozinha and ImprCategoria only for 1, ImprQtdeMesmaLinha for any non-empty value, and
// ImprBeep only for the exact text "1". The cashback tags are kept as text.
AjustesTicket lerAjustes()
{
    const QHash<int, QString> c = QueryUtility::Config::LerConfigs(TAGS_TICKET);
    AjustesTicket a;
    a.adicionaisDireita = c.value(TagConfig::ImprAdcDireita).toInt() != 0;
    a.clienteGrande = c.value(TagConfig::ImprEndExpandido).toInt() != 0;
    a.codigoProduto = c.value(TagConfig::ImprIdCozinha).toInt() == 1;
    a.categoria = c.value(TagConfig::ImprCategoria).toInt() == 1;
    a.qtdeNaLinha = !c.value(TagConfig::ImprQtdeMesmaLinha).isEmpty();
    a.bip = c.value(TagConfig::ImprBeep) == QLatin1String("1");
    a.cashbackLigado = c.value(TagConfig::CashbackAtivo);
    a.cashbackDias = c.value(TagConfig::CashbackDias);
    return a;
}

QString celulaDoPedido(const QAbstractItemModel &m, int linha, int coluna)
{
    return m.index(linha, coluna).data().toString();
}

// False only when the query or its fetch fails. An order without a registered customer leaves c
// empty and returns true. The columns are read by position, 0 to 12, in the order of the fields.
bool lerCliente(int idPedido, ClientePedido &c)
{
    QSqlQueryModel m;
    if (!QueryUtility::Clientes::LerEnderecoPedido(nullptr, idPedido, &m) || !leituraCompleta(m))
        return false;
    if (m.rowCount() == 0)
        return true;
    auto v = [&m](int coluna) { return celulaDoPedido(m, 0, coluna); };
    c.nome = v(0);
    c.fone = v(1);
    c.celular = v(2);
    c.rua = v(3);
    c.numero = v(4);
    c.bloco = v(5);
    c.apto = v(6);
    c.bairro = v(7);
    c.cidade = v(8);
    c.condominio = v(9);
    c.ruaCondominio = v(10);
    c.numeroRuaCondominio = v(11);
    c.obs = v(12);
    return true;
}

struct Pagamentos
{
    QString texto;
    Dinheiro registrados; // what was paid other than online: "Pagto Antecipado"
};

// Accents are stripped and case is ignored, so "Cartão" and "CARTAO" both match.
bool ehCartao(const QString &modo)
{
    return removeAcentos(modo).compare(QLatin1String("Cartao"), Qt::CaseInsensitive) == 0;
}

// The payment rows are read even for online orders, so a failed read still holds the job. When the
// order data carries modoPagto, that text is used alone and registrados stays zero.
bool lerPagamentos(int idPedido, const CabecalhoPedido &p, Pagamentos &pg)
{
    QSqlQueryModel m;
    if (!QueryUtility::Pagamentos::LerFormaPagtoPedido(idPedido, &m) || !leituraCompleta(m))
        return false;
    const QString modoOnline = p.dado("modoPagto");
    if (!modoOnline.isEmpty()) {
        pg.texto = modoOnline;
        return true;
    }
    for (int r = 0; r < m.rowCount(); ++r) {
        const QString modo = celulaDoPedido(m, r, ColunaFormaPagtoPedido::NomeModo);
        const QString bandeira = celulaDoPedido(m, r, ColunaFormaPagtoPedido::Bandeira);
        const Dinheiro valor = Dinheiro::deVariant(m.index(r, ColunaFormaPagtoPedido::Valor).data());
        const Dinheiro troco = Dinheiro::deVariant(m.index(r, ColunaFormaPagtoPedido::Troco).data());
        // Online payments get their own line and are left out of registrados, so the bill does not
        // deduct them as advance payment.
        if (m.index(r, ColunaFormaPagtoPedido::Modo).data().toInt() == ModoPagto::PagoOnline) {
            pg.texto += QStringLiteral("\nPagamento Online: R$ %1").arg(valor.texto());
            continue;
        }
        pg.registrados += valor;
        // Rows after the first start on a new line; the online text already begins with one.
        if (r != 0)
            pg.texto += QLatin1Char('\n');
        if (ehCartao(modo))
            pg.texto += QStringLiteral("%1 R$%2").arg(bandeira, valor.texto());
        else if (troco > valor)
            pg.texto += QStringLiteral("%1 R$%2 Troco p/ R$%3 (R$%4)")
                            .arg(modo, valor.texto(), troco.texto(), (troco - valor).texto());
        else
            pg.texto += QStringLiteral("%1 R$%2").arg(modo, valor.texto());
    }
    return true;
}

// Garment shops: how the order is paid in instalments.
bool lerParcelas(int idPedido, QString &texto)
{
    QSqlQueryModel m;
    QueryUtility::Parcelas::LerParcelamentoPedido(idPedido, &m);
    if (!leituraCompleta(m))
        return false;
    texto = QStringLiteral("Pagamento a vista");
    const int n = m.rowCount();
    if (n == 0)
        return true;
    // Reads the first instalment. If it is unpaid there is no down payment, so three rows give
    // "Pagamento: 3X sem entrada". If it is paid and there are two or more rows, the text says
    // with down payment. A single paid row keeps the cash text, as does no row at all.
    if (m.index(0, ColunaParcelamentoPedido::Pago).data().toInt() == 0)
        texto = QStringLiteral("Pagamento: %1X sem entrada").arg(n);
    else if (n >= 2)
        texto = QStringLiteral("Pagamento: %1X com entrada").arg(n);
    return true;
}

QString tituloPreparo(int bit)
{
    // Bits other than the three preparation printers, the customer bit included, give an empty
    // title.
    switch (bit) {
    case DestinoChapa:
        return QStringLiteral("Itens Preparo: CHAPA");
    case DestinoCozinha:
        return QStringLiteral("Itens Preparo: COZINHA");
    case DestinoBebidas:
        return QStringLiteral("itens Preparo: BEBIDAS");
    default:
        return QString();
    }
}

// Each registered client's credit against what each person pays, for tables of two or more.
void linhasCashback(Escrita &e, const AjustesTicket &a, int idPedido, int pessoas, Dinheiro base)
{
    // Nothing prints unless the order has two or more people and two or more clients with
    // cashback. Each client's line shows its credit and the base minus that credit.
    if (pessoas < 2)
        return;
    const QList<int> clientes = QueryUtility::Fidelidade::LerClienteCash(idPedido, a.cashbackLigado);
    if (clientes.size() < 2)
        return;
    e.texto(QStringLiteral("CashBack"));
    QList<QueryUtility::Fidelidade::CashbackCliente> creditos = QueryUtility::Fidelidade::LerCashbackCliente(
        a.cashbackDias, clientes, a.cashbackLigado);
    // Clients are listed by name; clients with equal names keep the order the query returned.
    std::stable_sort(creditos.begin(), creditos.end(),
                     [](const QueryUtility::Fidelidade::CashbackCliente &x,
                        const QueryUtility::Fidelidade::CashbackCliente &y) { return x.nome < y.nome; });
    for (const QueryUtility::Fidelidade::CashbackCliente &c : creditos) {
        const Dinheiro credito = c.valor;
        e.texto(QStringLiteral("%1:R$%2 - Restante:R$%3").arg(c.nome, credito.texto(), (base - credito).texto()));
    }
}

struct Totais
{
    Dinheiro soma;
    Dinheiro entrega;
    Dinheiro desconto;
    Dinheiro couvert;
    int pessoas = 0;
};

// The lines both customer forms share around the service and payments.
void couvertEntregaSubtotal(Escrita &e, Totais &t)
{
    if (t.couvert > Dinheiro()) {
        e.texto(QStringLiteral("Couvert Artistico: R$ %1").arg(t.couvert.texto()));
        t.soma += t.couvert;
    }
    if (t.entrega > Dinheiro()) {
        e.texto(QStringLiteral("Entrega: R$ %1").arg(t.entrega.texto()));
        t.soma += t.entrega;
    }
    e.texto(QStringLiteral("Sub-Total: R$ %1").arg(t.soma.texto()));
    if (t.desconto > Dinheiro()) {
        e.texto(QStringLiteral("Desconto: -R$ %1").arg(t.desconto.texto()));
        t.soma -= t.desconto;
    }
}

void linhaTotal(Escrita &e, Dinheiro total)
{
    e.fonteGrande();
    e.negrito(true);
    e.texto(QStringLiteral("Total: R$ %1").arg(total.texto()));
    e.negrito(false);
    e.fonteNormal();
}

// The ticket total has no service fee and no advance payment, and the cashback base is the whole
// total.
void totaisPedido(Escrita &e, Totais t, const AjustesTicket &a, int idPedido)
{
    e.texto(QStringLiteral("Soma dos itens: R$ %1").arg(t.soma.texto()));
    couvertEntregaSubtotal(e, t);
    linhaTotal(e, t.soma);
    linhasCashback(e, a, idPedido, t.pessoas, t.soma);
}

void totaisConta(Escrita &e, Totais t, const AjustesTicket &a, int idPedido, bool semServico, Dinheiro pagos)
{
    e.texto(QStringLiteral("Soma dos itens: R$ %1").arg(t.soma.texto()));
    // The fee is left out when the table was marked to go without it. It is computed on the item
    // sum alone, before couvert and delivery are added.
    if (!semServico) {
        // The setting divides the sum (10 gives ten per cent), as the bill window charges it.
        const Dinheiro servico = taxaServico(t.soma, QueryUtility::Loja::LerTaxaServico());
        if (servico > Dinheiro()) {
            e.texto(QStringLiteral("Taxa de servicos: R$ %1").arg(servico.texto()));
            t.soma += servico;
        }
    }
    couvertEntregaSubtotal(e, t);
    // Payments registered other than online are deducted after the subtotal and the discount.
    if (pagos > Dinheiro()) {
        e.texto(QStringLiteral("Pagto Antecipado: R$%1").arg(pagos.texto()));
        t.soma -= pagos;
    }
    linhaTotal(e, t.soma);
    Dinheiro base = t.soma;
    // The per-person split appears only when nothing was paid in advance. A total of 90 among
    // three people prints 30 per person, and that share becomes the cashback base.
    if (t.pessoas > 1 && pagos.zero()) {
        base = t.soma.divididoPor(t.pessoas);
        e.pular(1);
        e.texto(QStringLiteral("Num. pessoas: %1").arg(t.pessoas));
        e.texto(QStringLiteral("Total/pessoa: R$ %1").arg(base.texto()).rightJustified(47));
    }
    linhasCashback(e, a, idPedido, t.pessoas, base);
}

} // namespace

bool imprimePedido(const TrabalhoImpressao &t, int bit, QByteArray &bloco)
{
    // The preparation flag is stripped to find the form; kinds other than the three order forms
    // append nothing and report success.
    const int forma = t.tipo & ~FlagPreparo;
    const bool preparo = (t.tipo & FlagPreparo) != 0;
    QSqlQueryModel linhas;
    switch (forma) {
    case TipoPedido:
    case TipoFechamentoConta:
        if (!QueryUtility::Itens::LerDetalhesPedido(t.pedido, &linhas, bit))
            return false;
        break;
    case TipoPedidoMesa:
        if (!QueryUtility::Itens::LerItensComanda(t.pedido, t.comanda, &linhas, bit))
            return false;
        break;
    default:
        return true;
    }
    if (!leituraCompleta(linhas))
        return false;
    // No line for this bit: the block is left as it was and the job counts as done.
    if (linhas.rowCount() == 0)
        return true;

    const AjustesTicket ajustes = lerAjustes();
    auto cab = [&linhas](int coluna) { return linhas.index(0, coluna).data(); };
    CabecalhoPedido pedido;
    pedido.embalagem = cab(ColunaDetalhePedido::Embalagem).toInt() != 0;
    pedido.userEntrega = cab(ColunaDetalhePedido::UserEntrega).toString();
    pedido.obsFinal = cab(ColunaDetalhePedido::ObsFinal).toString();
    // Invalid or empty order data gives an empty object, so dado() then returns empty text.
    pedido.dados = QJsonDocument::fromJson(cab(ColunaDetalhePedido::DadosUser).toString().toUtf8()).object();
    pedido.canal = t.nickname;

    Pagamentos pagamentos;
    // Payments are read only for customer forms, and instalments only in garment shops.
    if (!preparo && !lerPagamentos(t.pedido, pedido, pagamentos))
        return false;
    const bool confeccao = configuracoes().tipoEstabelecimento == 1;
    QString parcelas;
    if (confeccao && !lerParcelas(t.pedido, parcelas))
        return false;
    ClientePedido cliente;
    if (!lerCliente(t.pedido, cliente))
        return false;
    // The service-fee exemption matters only for the customer's bill.
    const bool semServico = forma == TipoFechamentoConta && !preparo
        && QueryUtility::Mesas::LerTaxaServicoPedido(t.pedido);

    const bool comida = configuracoes().tipoEstabelecimento == 0;
    // Garment shops print the full order id; other stores print the short number.
    const QString numero = confeccao ? QString::number(t.pedido) : QString::number(numeroCurto(t.pedido));
    Escrita e(t.fabricante, t.html, bloco);

    e.inicializar();
    e.negrito(true);
    // The store lines are reloaded before printing and appear only on the customer bit, never on
    // preparation tickets.
    if (bit == DestinoCupom) {
        recarregarCabecalhoLoja(configuracoes());
        e.texto(configuracoes().nomeLoja);
        e.texto(configuracoes().enderecoLoja);
        e.texto(QStringLiteral("Fone: ") + configuracoes().foneLoja);
        if (!configuracoes().cnpjLoja.isEmpty())
            e.texto(QStringLiteral("CNPJ: ") + formataCpfCnpj(configuracoes().cnpjLoja, false));
        e.pular(1);
    }

    e.fonteGrande();
    // No table number means a counter or delivery order. Otherwise the number is shown as a
    // comanda, or the table's name is taken from the header.
    if (t.nummesa <= 0)
        e.texto(QStringLiteral("%1\nPedido: %2").arg(pedido.canal, numero));
    else if (configuracoes().ehComanda(t.nummesa))
        e.texto(QStringLiteral("%1 Comanda: %2").arg(pedido.canal, QString::number(t.nummesa)));
    else
        e.texto(QStringLiteral("%1 Mesa: %2").arg(pedido.canal, cab(ColunaDetalhePedido::NomeMesa).toString()));
    if (forma == TipoFechamentoConta && t.nummesa > 0)
        e.texto(QStringLiteral("Fechamento de Conta"));
    imprimeEmbalagem(e, pedido, cliente);
    e.texto(QStringLiteral("Data: %1").arg(Relogio::agora().toString(QStringLiteral("dd/MM hh:mm"))));
    e.negrito(false);
    e.fonteNormal();

    if (comida) {
        e.negrito(true);
        e.texto(tituloPreparo(bit));
        e.negrito(false);
        e.dupla(true);
    }
    // The return value of imprimeCliente decides whether the final remark is printed after the
    // customer block.
    const bool semObsFinal = imprimeCliente(e, pedido, cliente, preparo, ajustes);
    e.negrito(true);
    if (!semObsFinal)
        e.texto(pedido.obsFinal);
    e.negrito(false);
    if (comida)
        e.dupla(false);
    e.pular(1);

    if (!preparo)
        e.texto(QStringLiteral("Descricao|Qtd X Vl unit(R$)|Vl Item(R$)"));
    else if (ajustes.codigoProduto)
        e.texto(QStringLiteral("Qtde|Categ|Tam|Descricao (Obs)(Cod)"));
    else
        e.texto(QStringLiteral("Qtde|Categ|Tam|Descricao (Obs)"));
    // Preparation tickets print their items in the large font when this store option is set; the
    // font is reset afterwards in either case.
    const bool expandido = (configuracoes().configLoja & 0x10) != 0;
    if (preparo && expandido)
        e.fonteGrande();
    Totais totais;
    totais.soma = imprimeItens(e, linhas, preparo, ajustes);
    if (expandido)
        e.fonteNormal();
    if (comida)
        e.dupla(true);

    if (preparo) {
        e.texto(QStringLiteral("++++++++++++"));
        if (forma == TipoPedido) {
            // The limit column holds seconds since the epoch and prints as hours and minutes, on
            // order tickets only.
            const QDateTime limite = QDateTime::fromSecsSinceEpoch(cab(ColunaDetalhePedido::Limite).toLongLong());
            e.texto(QStringLiteral("Horário Limite: %1").arg(limite.toString(QStringLiteral("hh:mm"))));
        }
    } else {
        e.pular(1);
        totais.entrega = Dinheiro::deVariant(cab(ColunaDetalhePedido::Entrega));
        totais.desconto = Dinheiro::deVariant(cab(ColunaDetalhePedido::Desconto));
        totais.pessoas = cab(ColunaDetalhePedido::NumPessoas).toInt();
        // Couvert is charged only when the header's CouvertMesa column is zero.
        if (cab(ColunaDetalhePedido::CouvertMesa).toInt() == 0)
            totais.couvert = couvert(totais.pessoas, configuracoes().valorCouvert);
        // The table bill adds service, advance payment and the per-person split; other customer
        // forms print the plain order total.
        if (forma == TipoFechamentoConta)
            totaisConta(e, totais, ajustes, t.pedido, semServico, pagamentos.registrados);
        else
            totaisPedido(e, totais, ajustes, t.pedido);
        if (!pagamentos.texto.isEmpty()) {
            e.negrito(true);
            e.texto(pagamentos.texto);
            e.negrito(false);
        }
    }

    if (comida)
        e.dupla(false);
    e.texto(QStringLiteral("Entrada :") + cab(ColunaDetalhePedido::UserEntrada).toString());
    if (confeccao)
        e.texto(cab(ColunaDetalhePedido::Pagamento).toInt() == ModoPagto::Consignado
                    ? QStringLiteral("Itens Consignados")
                    : parcelas);
    // The buzzer sounds after the cut, and only when the ticket setting is on.
    e.rodape(configuracoes().mensagemTicket);
    e.avancoFinal(2);
    e.corte();
    if (ajustes.bip)
        e.bip();
    return true;
}
