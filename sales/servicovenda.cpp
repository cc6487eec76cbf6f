/*
 * Finishes a sale in one unit of work: finalizar refuses bad input before writing anything, opens
 * a Transacao, then runs a fixed chain of steps joined by && so that the first step returning
 * false stops the chain and the unit is rolled back. Each step reads the caller's input and writes
 * into one Venda, which carries the key, the moment, the order id, the table's order and comanda,
 * and the cart row ids from step to step. Why a step stopped is held in the ResultadoVenda inside
 * Venda, which is also what finalizar returns. Helpers above the class build the new order's
 * header and the print jobs, itensCarrinho turns a cart query model into items, and
 * aplicarPromocaoQuantidade writes a quantity promotion inside the caller's unit.
 */
#include "sales/servicovenda.h"

#include "core/codigos.h"
#include "core/registro.h"
#include "core/figuras.h"
#include "core/relogio.h"
#include "core/texto.h"
#include "core/utilitarios.h"
#include "core/transacao.h"
#include "data/qu_auditoria.h"
#include "data/qu_config.h"
#include "data/qu_estoque.h"
#include "data/qu_fidelidade.h"
#include "data/qu_itens.h"
#include "data/qu_mesas.h"
#include "data/qu_pagamentos.h"
#include "data/qu_parcelas.h"
#include "data/qu_pedidos.h"
#include "data/qu_promocao.h"
#include "data/qu_venda.h"
#include "catalogue/precosabores.h"
#include "loyalty/regracashback.h"
#include "orders/linhaspedido.h"
#include "printing/filaimpressao.h"
#include "printing/impressao.h"
#include "sales/regrasvenda.h"
#include "tables/servicoconta.h"

#include <algorithm>
#include <QAbstractItemModel>
#include <QSqlError>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QUuid>
#include <optional>

namespace {

// A function-local static, so setObservador and passo share one observer across every
// ServicoVenda; it starts empty.
std::function<void(const QString &)> &observador()
{
    static std::function<void(const QString &)> f;
    return f;
}

// Does nothing while no observer is set; the step names are Latin-1 literals.
void passo(const char *nome)
{
    if (observador())
        observador()(QString::fromLatin1(nome));
}

// Only the status is set; the id, the messages and the flags keep their defaults.
ResultadoVenda resultadoVenda(StatusVenda status)
{
    ResultadoVenda r;
    r.status = status;
    return r;
}

// A refusal carries exactly one message box.
ResultadoVenda recusa(const QString &titulo, const QString &texto)
{
    ResultadoVenda r = resultadoVenda(StatusVenda::Recusada);
    r.avisos.append({titulo, texto});
    return r;
}

// Phone and counter sales make a new order that is paid now. Only these two earn or spend cashback
// here, and together with credit sales they are the ones whose payments are written.
bool ehPedidoNovo(TipoAtendimento a)
{
    return a == TipoAtendimento::Telefone || a == TipoAtendimento::Balcao;
}

// The drawer, then the tickets: the customer's and, for each further copy, the
// preparation tickets (a table's only for this batch), once on each printer chosen for
// them: the two choices naming one printer print one set, not two.
QList<TrabalhoFila> trabalhosDaVenda(const EntradaVenda &e, qint64 agora, qint64 comanda)
{
    QList<TrabalhoFila> trabalhos;
    // The drawer opens only when it was asked for and abreGaveta accepts the payments. It is
    // queued on the first printer and stamped with the sale's moment.
    if (e.gaveta && abreGaveta(e.pagamentos))
        trabalhos.append({e.impressora, TipoGaveta, 0, agora, QString()});
    // Duplicates are removed, so a kitchen that names the same printer twice gets one preparation
    // ticket per copy.
    const QStringList preparo = impressorasDistintas({e.impressora, e.impressora2});
    // Example with vias = 2 and two distinct printers. A counter sale gets the customer ticket on
    // the first printer for copy 0, then one preparation ticket on each printer for copy 1. A
    // table gets nothing for copy 0 and two preparation tickets, carrying the table number and
    // comanda, for copy 1.
    for (int v = 0; v < e.vias; ++v) {
        if (e.atendimento != TipoAtendimento::Mesa) {
            if (v == 0) {
                trabalhos.append({e.impressora, TipoPedido, 0, 0, QString()});
            } else {
                for (const QString &espec : preparo)
                    trabalhos.append({espec, TipoPedido | FlagPreparo, 0, 0, QString()});
            }
        } else if (v > 0) {
            for (const QString &espec : preparo)
                trabalhos.append({espec, TipoPedidoMesa | FlagPreparo, e.numMesa, comanda, QString()});
        }
    }
    return trabalhos;
}

// The header of a new order: who took it and who received it, its figures and its wait.
QueryUtility::Pedidos::PedidoNovo pedidoNovo(const EntradaVenda &e, qint64 agora, int idMesaPedido)
{
    // When this holds, the seller is also stored as the cashier: a cashier selling with no
    // address, a credit sale, or a sale left on an open account.
    const bool doCaixa = (e.caixa && e.idEndereco == 0) || e.atendimento == TipoAtendimento::Crediario || e.contaAberto;
    // Stays "Balcão" except for a phone delivery, which is left blank, and a table, which becomes
    // "Mesa N".
    QString entregador = QStringLiteral("Balcão");
    if (e.atendimento == TipoAtendimento::Telefone && !e.retirada)
        entregador.clear();
    else if (e.atendimento == TipoAtendimento::Mesa)
        entregador = QStringLiteral("Mesa %1").arg(e.numMesa);
    // Example: a delivery with esperaEntrega 40 gives a limit of agora + 2400 seconds. A pickup,
    // or a sale without an address, uses the counter wait instead.
    const int espera = (e.idEndereco != 0 && !e.retirada) ? e.esperaEntrega : e.esperaBalcao;
    // A pickup has no fee, so both the fee and its waiver become zero and neither reaches the
    // totals.
    const Dinheiro descEntrega = e.retirada ? Dinheiro() : e.descontoEntrega;
    QueryUtility::Pedidos::PedidoNovo p;
    p.userEntrada = e.usuario;
    p.userCaixa = doCaixa ? e.usuario : QString();
    p.userEntrega = entregador;
    p.idEndereco = e.idEndereco;
    // The stored discount includes the voucher. merchantValor below adds the promotion instead of
    // the voucher.
    p.desconto = e.voucher + e.desconto + descEntrega;
    p.entrega = e.retirada ? Dinheiro() : e.taxaEntrega;
    p.total = e.valorItens;
    p.horario = agora;
    p.limite = agora + 60 * qint64(espera);
    p.status = statusNovoPedido(e.controleIngredientes, int(e.atendimento), e.idEndereco, e.retirada);
    p.pagamento = e.modoPagto;
    p.troco = e.pago;
    p.idCliente = e.idCliente;
    p.idMesa = idMesaPedido;
    p.idEntrada = e.idUsuario;
    p.idCaixa = doCaixa ? e.idUsuario : 0;
    p.embalagem = e.viagem ? 1 : 0;
    // An order tied to a table keeps the table's name in its final note.
    p.obsFinal = idMesaPedido != 0 ? e.nomeMesa : e.obsFinal;
    p.nickname = e.estacao;
    p.cpf = e.documento;
    p.voucher = e.voucher;
    p.merchantValor = e.promocao + e.desconto + descEntrega;
    return p;
}

} // namespace

QList<ItemCarrinho> itensCarrinho(const QAbstractItemModel *modelo)
{
    QList<ItemCarrinho> r;
    // Only a query model is read; any other model yields an empty list.
    const auto *sql = qobject_cast<const QSqlQueryModel *>(modelo);
    if (!sql)
        return r;
    const QSqlRecord campos = sql->record();
    // A column missing from the record gives -1. Its cells then come back as null QVariants, which
    // read as 0, empty or zero money.
    const int id = campos.indexOf(QStringLiteral("id_cart")), cardapio = campos.indexOf(QStringLiteral("id_cardapio")),
              tipo = campos.indexOf(QStringLiteral("tipomenu")), hora = campos.indexOf(QStringLiteral("hora")),
              qde = campos.indexOf(QStringLiteral("qde")), nome = campos.indexOf(QStringLiteral("item_nome")),
              obs = campos.indexOf(QStringLiteral("obs")), preco = campos.indexOf(QStringLiteral("preco"));
    const auto celula = [sql](int linha, int coluna) { return sql->index(linha, coluna).data(); };
    for (int l = 0; l < sql->rowCount(); ++l) {
        ItemCarrinho c;
        c.idCart = celula(l, id).toInt();
        c.idCardapio = celula(l, cardapio).toInt();
        c.tipoMenu = celula(l, tipo).toInt();
        c.hora = celula(l, hora).toLongLong();
        c.qtde = celula(l, qde).toDouble();
        c.nome = celula(l, nome).toString();
        c.obs = celula(l, obs).toString();
        c.preco = Dinheiro::deVariant(celula(l, preco));
        r.append(c);
    }
    return r;
}

bool aplicarPromocaoQuantidade(int idPedido, const QSqlDatabase &db)
{
    // A read error returns false. With no promotions the function returns true without reading the
    // order's price groups.
    QSqlQueryModel promocoes;
    QueryUtility::Promocao::lerPromocao(&promocoes, db);
    if (promocoes.lastError().isValid())
        return false;
    if (promocoes.rowCount() == 0)
        return true;
    QList<PromocaoQuantidade> lista;
    for (int r = 0; r < promocoes.rowCount(); ++r) {
        const QSqlRecord p = promocoes.record(r);
        // Each row gives the price id, the number of items, the promotional price, and start and
        // end moments stored as epoch seconds.
        lista.append({p.value(QStringLiteral("idPreco")).toInt(), p.value(QStringLiteral("nitens")).toInt(),
                      Dinheiro::deVariant(p.value(QStringLiteral("preco"))),
                      QDateTime::fromSecsSinceEpoch(p.value(QStringLiteral("startDate")).toLongLong()),
                      QDateTime::fromSecsSinceEpoch(p.value(QStringLiteral("endDate")).toLongLong())});
    }
    QList<GrupoPreco> grupos;
    if (!QueryUtility::Venda::LerGruposPreco(idPedido, &grupos, db))
        return false;
    // Promotions are judged against the current time of day. No value means none applies, and
    // nothing is written.
    const std::optional<Dinheiro> voucher = descontoPromocaoQuantidade(grupos, lista, Relogio::agora().time());
    return !voucher || QueryUtility::Venda::GravarVoucherPromocao(idPedido, *voucher, db);
}

void ServicoVenda::setObservador(std::function<void(const QString &)> f)
{
    // Replaces the shared observer for all instances; an empty function silences passo again.
    observador() = std::move(f);
}

QString recusaFiguras(const EntradaVenda &e)
{
    // The first problem found wins. Cart lines are checked first, quantity before price, and the
    // message is prefixed with the item's name.
    for (const ItemCarrinho &c : e.carrinho) {
        QString erro = recusaQuantidade(c.qtde);
        if (erro.isEmpty())
            erro = recusaValor(c.preco, QStringLiteral("O preço"));
        if (!erro.isEmpty())
            return QStringLiteral("%1: %2").arg(c.nome, erro);
    }
    // The sale-wide amounts, each checked under the label staff will read.
    const QList<QPair<Dinheiro, const char *>> valores = {
        {e.valorItens, "O valor dos itens"},  {e.total, "O total"},
        {e.taxaEntrega, "A taxa de entrega"}, {e.descontoEntrega, "O desconto da entrega"},
        {e.desconto, "O desconto"},           {e.voucher, "O voucher"},
        {e.promocao, "A promoção"},           {e.pago, "O valor pago"},
        {e.cashbackAplicado, "O cashback"},   {e.entrada, "A entrada"},
    };
    for (const auto &v : valores) {
        const QString erro = recusaValor(v.first, QString::fromUtf8(v.second));
        if (!erro.isEmpty())
            return erro;
    }
    // For each payment, its value is checked before the amount handed over.
    for (const LinhaPagamento &p : e.pagamentos) {
        QString erro = recusaValor(p.valor, QStringLiteral("Um pagamento"));
        if (erro.isEmpty())
            erro = recusaValor(p.troco, QStringLiteral("O valor entregue"));
        if (!erro.isEmpty())
            return erro;
    }
    for (const Dinheiro &p : e.valoresParcelas) {
        const QString erro = recusaValor(p, QStringLiteral("Uma parcela"));
        if (!erro.isEmpty())
            return erro;
    }
    // Checked for every kind of sale, not only credit sales; the input defaults to 1.
    if (e.numParcelas < 1)
        return QStringLiteral("O número de parcelas deve ser maior que zero.");
    return QString();
}

ServicoVenda::ServicoVenda(const QSqlDatabase &db) : m_db(db) { }

// What one try of a sale carries from step to step. A step that stops the sale says why in
// `r` and returns false; the unit is then rolled back before the caller tells anyone.
struct ServicoVenda::Venda
{
    // The result starts as Falhou and carries the caller's incerta. comanda starts as the sale's
    // moment and is replaced by the table's comanda for a table batch.
    Venda(const EntradaVenda &entrada, const QString &chaveVenda, qint64 momento)
        : e(entrada), chave(chaveVenda), agora(momento), r(resultadoVenda(StatusVenda::Falhou)), comanda(momento)
    {
        r.incerta = entrada.incerta;
    }

    // A reference: the input must outlive this struct, which finalizar ensures by holding both.
    const EntradaVenda &e;
    const QString chave;
    const qint64 agora; // one moment for everything this finish stores
    ResultadoVenda r;
    int idPedido = 0;
    int idMesaPedido = 0;
    qint64 comanda = 0;
    // Filled by gravarLinhas in cart order and consumed by apagarCarrinho, which needs its size.
    QVariantList idsCart;
};

ResultadoVenda ServicoVenda::finalizar(const EntradaVenda &e)
{
    // Refusals of the input return before the audit line and the unit.
    if (const std::optional<ResultadoVenda> recusada = recusaDaEntrada(e))
        return *recusada;

    // A retry is recognised only if the caller passes back the same key; an empty key gets a fresh
    // UUID.
    Venda v(e, e.chave.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces) : e.chave,
            Relogio::agora().toSecsSinceEpoch());

    // Written before the unit opens.
    QueryUtility::Auditoria::GravarAuditoria(QStringLiteral("FinalizarVenda"), false, m_db);
    Transacao transacao(m_db);
    // A unit that cannot open returns the initial Falhou result, and nothing has been written.
    if (!transacao) {
        qCWarning(lcSales) << "FinalizarVenda transaction" << textoErro(m_db.lastError());
        return v.r;
    }
    passo("transacao");

    // The order matters. The order id must exist before the key, voucher, lines and instalments
    // refer to it. gravarLinhas fills idsCart before apagarCarrinho compares counts, and the
    // promotion reads the lines just written.
    const bool gravou = conferirTentativaAnterior(v) && gravarPedido(v) && gravarChave(v) && usarVoucherECashback(v)
        && gravarLinhas(v) && baixarEstoque(v) && gravarParcelas(v) && gravarPagamentos(v) && apagarCarrinho(v)
        && enfileirarImpressoes(v) && aplicarPromocaoDaMesa(v);
    if (!gravou) {
        transacao.rollback();
        return v.r;
    }

    passo("commit");
    // A commit that reports failure makes the outcome unknown, so incerta is set for the caller's
    // next try with the same key.
    if (!transacao.commit()) {
        // Sent, but no answer: the sale may be stored. The key tells, before any rewrite.
        v.r.incerta = true;
        falhou(v, "commit");
        transacao.rollback();
        return v.r;
    }
    // Only reached after a successful commit.
    return concluida(v);
}

std::optional<ResultadoVenda> ServicoVenda::recusaDaEntrada(const EntradaVenda &e)
{
    // Checks run in a fixed order: a phone order without an address, a one-instalment credit sale
    // with a down payment, a missing payment mode outside tables, a table without a number, a
    // typed discount, an open account, then the figures.
    const bool mesa = e.atendimento == TipoAtendimento::Mesa;
    if (e.atendimento == TipoAtendimento::Telefone && e.idEndereco == 0)
        return resultadoVenda(StatusVenda::SemEndereco);
    if (e.atendimento == TipoAtendimento::Crediario && e.numParcelas == 1 && e.comEntrada)
        return resultadoVenda(StatusVenda::EntradaSemParcelas);
    if (!mesa && e.modoPagto == 0)
        return resultadoVenda(StatusVenda::SemModoPagamento);
    if (mesa && e.numMesa == 0)
        return recusa(QStringLiteral("Enviar Dados"), QStringLiteral("Favor escolher uma mesa!"));
    // A discount or a voucher typed at the bill, where the store asks a manager for it.
    const QString semDesconto = ServicoConta::recusaDesconto(
        descontoDigitado(e.desconto, e.cashbackAplicado, e.voucher, e.idVoucher != 0, e.descontoDeCupom));
    if (!semDesconto.isEmpty())
        return recusa(QStringLiteral("Conceder Desconto"), semDesconto);
    const QString semSenha = e.contaAberto ? ServicoConta::recusaContaEmAberto() : QString();
    if (!semSenha.isEmpty())
        return recusa(QStringLiteral("Conta em Aberto"), semSenha);
    // Figures no shop means, whatever the window let through: a sale is never a return.
    const QString figuras = recusaFiguras(e);
    if (!figuras.isEmpty())
        return recusa(QStringLiteral("Valores inválidos"), figuras);
    return std::nullopt;
}

bool ServicoVenda::falhou(Venda &v, const char *onde) const
{
    // The database error is logged with personal data stripped. Any earlier Recusada status is
    // overwritten.
    qCDebug(lcSales) << "FinalizarVenda falhou em" << onde << semDadosPessoais(textoErro(m_db.lastError()));
    v.r.status = StatusVenda::Falhou;
    return false;
}

bool ServicoVenda::recusou(Venda &v, const QString &titulo, const QString &texto)
{
    v.r.status = StatusVenda::Recusada;
    v.r.avisos.append({titulo, texto});
    return false;
}

// An id of 0 means the key exists but the stored order's id is not known here.
bool ServicoVenda::jaGravada(Venda &v, int idPedido)
{
    v.r.status = StatusVenda::JaGravada;
    v.r.idPedido = idPedido;
    return false;
}

// The answer of an earlier try's commit was lost: looked up by the key first.
bool ServicoVenda::conferirTentativaAnterior(Venda &v)
{
    // The lookup happens only when an earlier try's commit went unanswered.
    if (!v.e.incerta)
        return true;
    // The lookup returns a negative value on error, the stored order's id when the key is already
    // there, and 0 when it is not.
    const int gravado = QueryUtility::Pedidos::LerChaveVenda(v.chave, m_db);
    if (gravado < 0)
        return falhou(v, "chave");
    // Once the key has answered, the outcome is known again, whichever way it went.
    v.r.incerta = false;
    return gravado > 0 ? jaGravada(v, gravado) : true;
}

// The order: a table's or a consignment's own, or a new one.
bool ServicoVenda::gravarPedido(Venda &v)
{
    const EntradaVenda &e = v.e;
    // A table batch may leave idPedido at 0, and then a new order is created below with the
    // table's order id attached.
    if (e.atendimento == TipoAtendimento::Mesa) {
        if (!acrescentarMesa(v))
            return false;
    } else if (e.atendimento == TipoAtendimento::Consignacao && e.idConsignado != 0) {
        // 1 means the amount was added, 0 means the consignment was settled on another station,
        // and anything else is a failure.
        switch (QueryUtility::Venda::AcrescentarConsignado(e.idConsignado, e.valorItens, m_db)) {
        case 1:
            break;
        case 0:
            return recusou(v, QStringLiteral("Consignação"),
                           QStringLiteral("Este consignado foi acertado em outra estação!"));
        default:
            return falhou(v, "consignado");
        }
        v.idPedido = e.idConsignado;
    }
    if (v.idPedido == 0) {
        // GravarPedido returns 0 on failure, which is checked next.
        v.idPedido = QueryUtility::Pedidos::GravarPedido(pedidoNovo(v.e, v.agora, v.idMesaPedido), m_db);
        if (v.idPedido == 0)
            return falhou(v, "pedido");
    }
    passo("pedido");
    return true;
}

// A table's batch: its order, when it has one, gets the batch's value under the table's
// lock; a table without one gets a new order (v.idPedido stays 0).
bool ServicoVenda::acrescentarMesa(Venda &v)
{
    const EntradaVenda &e = v.e;
    bool aberta = false;
    // TravarMesa returns 0 when the table is closed or closing, a negative value on error, or the
    // table's order row otherwise. aberta reports whether that row was already opened; if not, the
    // opening and the head count are recorded first.
    v.idMesaPedido = QueryUtility::Mesas::TravarMesa(e.idMesa, e.numMesa, &aberta, m_db);
    if (v.idMesaPedido == 0)
        return recusou(v, QStringLiteral("Mesa"),
                       QStringLiteral("Esta mesa foi fechada ou está em fechamento em outra estação!"));
    if (v.idMesaPedido < 0 || (!aberta && !QueryUtility::Mesas::AtualizarMesaAbertura(v.idMesaPedido, e.pessoas, m_db)))
        return falhou(v, "mesa");
    int status = 0;
    // Reads the order tied to the table and its status. An id of 0 means the table has no order
    // yet.
    if (!QueryUtility::Venda::LerPedidoMesa(v.idMesaPedido, &v.idPedido, &status, m_db))
        return falhou(v, "pedido da mesa");
    if (v.idPedido == 0)
        return true;
    // When the stored status reads 0, the order is first updated with the table number, the user
    // and the counter wait.
    if (status == 0 && !atualizaPedidoMesa(v.idPedido, e.numMesa, 1, e.usuario, e.esperaBalcao, m_db))
        return falhou(v, "pedido da mesa");
    // Added to what is stored, under the table's lock: another station's batch is never
    // lost.
    v.comanda = QueryUtility::Venda::AcrescentarPedidoMesa(v.idPedido, e.valorItens, e.viagem, e.nomeMesa, v.agora,
                                                           m_db);
    // A negative comanda means the batch could not be added.
    if (v.comanda < 0)
        return falhou(v, "pedido da mesa");
    // Each batch of a table goes to the kitchen screen as a counter order does; the screen
    // shows the batches the kitchen has not yet marked ready.
    if (e.controleIngredientes
        && QueryUtility::Pedidos::MudarStatusPedido(
               v.idPedido,
               QueryUtility::Pedidos::OrigemStatus{QueryUtility::Pedidos::OrigemStatus::Algum,
                                                   StatusPedido::Entrada | StatusPedido::Pronto, std::nullopt},
               StatusPedido::Cozinha, {}, m_db)
            < 0)
        return falhou(v, "pedido da mesa");
    // The table's order now exists, so gravarPedido does not create one.
    return true;
}

bool ServicoVenda::gravarChave(Venda &v)
{
    // 1 means the key is now stored. 0 means the key was already there from an earlier committed
    // try, which the rollback leaves intact.
    switch (QueryUtility::Pedidos::GravarChaveVenda(v.chave, v.idPedido, v.comanda, m_db)) {
    case 0:
        return jaGravada(v, 0);
    case 1:
        return true;
    default:
        return falhou(v, "chave");
    }
}

bool ServicoVenda::usarVoucherECashback(Venda &v)
{
    const EntradaVenda &e = v.e;
    // The customer's voucher the bill used goes with the order, not before it exists.
    if (e.idVoucher != 0 && !QueryUtility::Venda::UsarVoucher(e.idVoucher, m_db))
        return recusou(v, QStringLiteral("Voucher"), QStringLiteral("Este voucher já foi utilizado!"));
    // Cashback of counter and delivery sales: the credit the bill applied is spent, the
    // order's credit is earned.
    if (!ehPedidoNovo(e.atendimento))
        return true;
    const QHash<int, QString> tags = QueryUtility::Config::LerConfigs(
        {TagConfig::CashbackAtivo, TagConfig::CashbackDias, TagConfig::CashbackPercentual}, m_db);
    // The same flag value is passed to the loyalty queries. A value of 0, or one that does not
    // read as a number, turns cashback off.
    const QString ligado = tags.value(TagConfig::CashbackAtivo);
    if (ligado.toInt() == 0)
        return true;
    // Without a customer, the clients come from LerClienteCash.
    const QList<int> clientes = e.idCliente != 0 ? QList<int>{e.idCliente}
                                                 : QueryUtility::Fidelidade::LerClienteCash(0, ligado, m_db);
    bool faltou = false;
    // faltou tells apart credit already spent on another bill, which is refused so the window can
    // show a new total, from a failed statement.
    if (!QueryUtility::Fidelidade::UsarCashback(tags.value(TagConfig::CashbackDias), clientes, ligado,
                                                e.cashbackAplicado, &faltou, m_db)) {
        if (!faltou)
            return falhou(v, "cashback");
        return recusou(v, QStringLiteral("CashBack"),
                       QStringLiteral("O cashback do cliente foi usado em outra conta: nada foi gravado.\n"
                                      "Finalize de novo para ver o novo total."));
    }
    // The credit earned is derived from the sale's total and the configured percentage. It is
    // stored only after the credit spent was taken.
    const Dinheiro credito = creditoCashback(e.total, tags.value(TagConfig::CashbackPercentual).toInt());
    if (!QueryUtility::Fidelidade::GravarCashback(v.idPedido, credito, clientes, ligado, m_db)
        || !QueryUtility::Fidelidade::apagarEntradaCash(0, ligado, m_db))
        return falhou(v, "cashback");
    return true;
}

// The lines, as the cart holds them, each with its part of what its item is charged: the
// flavours of a pizza add up to it.
bool ServicoVenda::gravarLinhas(Venda &v)
{
    const EntradaVenda &e = v.e;
    QList<LinhaFracao> grupos;
    // Each line's menu type and entry moment let fracoesLinhas give every line its share of its
    // item.
    for (const ItemCarrinho &c : e.carrinho)
        grupos.append({c.tipoMenu, c.hora});
    const QList<int> fracao = fracoesLinhas(grupos);
    QList<LinhaValor> linhasValor;
    for (int i = 0; i < e.carrinho.size(); ++i) {
        const ItemCarrinho &c = e.carrinho.at(i);
        linhasValor.append({c.hora, c.tipoMenu, fracao.at(i), c.qtde, c.preco, Dinheiro()});
    }
    // Each line's charge under the store's flavour rule, in cart order.
    const QList<Dinheiro> valorLinha = valoresLinhas(linhasValor, e.regraDosSabores);
    // The order's value is its lines' sum: a window's figure that is not is refused.
    Dinheiro somaLinhas;
    // Example: flavours charged 20.00 and 25.00 must add up to valorItens 45.00 exactly, or the
    // sale is refused.
    for (const Dinheiro &valor : valorLinha)
        somaLinhas += valor;
    // An empty cart sums to zero, so a nonzero valorItens is refused here before the empty-cart
    // check below.
    if (somaLinhas != e.valorItens)
        return recusou(v, QStringLiteral("Valores inválidos"),
                       QStringLiteral("O valor dos itens (R$ %1) não confere com a soma das linhas (R$ %2): nada "
                                      "foi gravado.")
                           .arg(e.valorItens.texto(), somaLinhas.texto()));
    // An empty cart has nothing to check and fails like a short ingredient.
    if (e.carrinho.isEmpty())
        return recusou(v, QStringLiteral("Ingredientes"), QStringLiteral("Falta de ingredientes controlados"));
    QVector<QueryUtility::Itens::LinhaPedido> linhas;
    for (int i = 0; i < e.carrinho.size(); ++i) {
        const ItemCarrinho &c = e.carrinho.at(i);
        QueryUtility::Itens::LinhaPedido l;
        l.idCardapio = c.idCardapio;
        l.hora = c.hora;
        l.qtde = c.qtde;
        l.obs = c.obs;
        l.preco = c.preco;
        l.fracao = fracao.at(i);
        l.comanda = v.comanda;
        l.idUsuario = e.idUsuario;
        l.tipoMenu = c.tipoMenu;
        l.valor = valorLinha.at(i);
        linhas.append(l);
        // Cart row ids are kept alongside the lines so that the same rows are removed from the
        // cart.
        v.idsCart << c.idCart;
    }
    // The failure text is also sent to the audit log before the step stops.
    if (!QueryUtility::Itens::InsertDetalhe(v.idPedido, linhas, m_db)) {
        QueryUtility::Auditoria::GravarAuditoria(
            QStringLiteral("Erro na gravacao de pedido_detalhe:") + m_db.lastError().text(), false, m_db);
        return falhou(v, "linhas");
    }
    passo("linhas");
    return true;
}

bool ServicoVenda::baixarEstoque(Venda &v)
{
    QList<QueryUtility::Estoque::LinhaBaixa> baixas;
    for (const ItemCarrinho &c : v.e.carrinho)
        baixas.append({c.idCardapio, c.qtde, c.nome});
    QStringList indisponiveis;
    bool faltaIngrediente = false;
    // Curta means some items or ingredients were short; Falhou means a statement error.
    switch (QueryUtility::Estoque::BaixarEstoqueVenda(baixas, &indisponiveis, &faltaIngrediente, true, true, m_db)) {
    case QueryUtility::Estoque::Baixa::Feita:
        return true;
    case QueryUtility::Estoque::Baixa::Curta:
        break;
    case QueryUtility::Estoque::Baixa::Falhou:
        return falhou(v, "estoque");
    }
    qCDebug(lcSales) << "lista indisponiveis" << QStringLiteral("(%1)").arg(indisponiveis.join(QStringLiteral(", ")));
    v.r.status = StatusVenda::Recusada;
    // A shortage naming no item, or one naming a missing ingredient, gets the ingredients message.
    // The named items then follow, one per line, in a second message.
    if (faltaIngrediente || indisponiveis.isEmpty())
        v.r.avisos.append({QStringLiteral("Ingredientes"), QStringLiteral("Falta de ingredientes controlados")});
    if (!indisponiveis.isEmpty()) {
        QString texto;
        for (const QString &nome : qAsConst(indisponiveis))
            texto += nome + QLatin1Char('\n');
        v.r.avisos.append({QStringLiteral("Itens fora de estoque"), texto});
    }
    return false;
}

// Instalments of a credit sale, adding up to what is owed to the cent: the bill window's
// plan, or the same rule over the amount due.
bool ServicoVenda::gravarParcelas(Venda &v)
{
    const EntradaVenda &e = v.e;
    if (e.atendimento != TipoAtendimento::Crediario)
        return true;
    // The window's plan is used only when it has exactly numParcelas entries. Otherwise the amount
    // due, net of discount and voucher, is split again here.
    const QList<Dinheiro> plano = e.valoresParcelas.size() == e.numParcelas
        ? e.valoresParcelas
        : valoresParcelas(e.total - e.desconto - e.voucher, e.numParcelas, e.comEntrada, e.entrada);
    QVariantList ids, clientes, valores, datas, pagos, numeros, modos;
    // Example with numParcelas 3 and a down payment: instalment 1 is marked paid and dated now,
    // instalment 2 falls on the first due date, and instalment 3 a month later. The payment mode
    // is stored only on the first.
    for (int k = 1; k <= e.numParcelas; ++k) {
        const bool paga = e.comEntrada && k == 1;
        const int mesesDepois = e.comEntrada ? k - 2 : k - 1;
        ids << v.idPedido;
        clientes << e.idCliente;
        valores << plano.value(k - 1).paraVariant();
        datas << (paga ? v.agora : e.primeiroVencimento.addMonths(mesesDepois).toSecsSinceEpoch());
        pagos << (paga ? 1 : 0);
        numeros << k;
        modos << (k == 1 ? e.modoPagto : 0);
    }
    if (!QueryUtility::Parcelas::GravaParcelamento(ids, clientes, valores, datas, pagos, numeros, modos, m_db))
        return falhou(v, "parcelas");
    return true;
}

bool ServicoVenda::gravarPagamentos(Venda &v)
{
    const EntradaVenda &e = v.e;
    const bool crediario = e.atendimento == TipoAtendimento::Crediario;
    // Payments are written for phone and counter sales and for credit sales with a down payment,
    // unless the sale goes on an open account. Tables and consignments write none.
    const bool comPagamento = (ehPedidoNovo(e.atendimento) || crediario) && !e.contaAberto
        && !(crediario && !e.comEntrada);
    if (!comPagamento)
        return true;
    // A part of nothing (a sale paid wholly by cashback or voucher) is no payment.
    const QList<LinhaPagamento> linhas = pagamentosComValor(e.pagamentos);
    // When every part is zero, no payment row is written and the step still succeeds.
    if (!linhas.isEmpty() && !QueryUtility::Pagamentos::GravaFormaPagto(v.idPedido, linhas, m_db))
        return falhou(v, "pagamentos");
    return true;
}

// Lines the cart no longer holds were sold already (or taken out meanwhile): the window's
// cart is stale and nothing of it is written.
bool ServicoVenda::apagarCarrinho(Venda &v)
{
    // A negative count is an error; otherwise it is compared with the number of rows this sale
    // wrote as lines.
    const int apagadas = QueryUtility::Venda::ApagarLinhasCarrinho(v.idsCart, m_db);
    if (apagadas < 0) {
        QueryUtility::Auditoria::GravarAuditoria(
            QStringLiteral("Erro na gravacao de cart- finalizapedido:") + m_db.lastError().text(), false, m_db);
        return falhou(v, "carrinho");
    }
    if (apagadas == v.idsCart.size())
        return true;
    // Tells the caller to read the cart again before any new try.
    v.r.carrinhoMudou = true;
    return recusou(v, QStringLiteral("Carrinho de compras"),
                   QStringLiteral("Os itens deste carrinho já foram gravados ou retirados em outra tentativa: "
                                  "nada foi gravado.\nConfira a lista de pedidos e o carrinho."));
}

bool ServicoVenda::enfileirarImpressoes(Venda &v)
{
    // Any false from queuing is reported as a missing printer.
    if (enfileiraImpressoes(m_db, v.idPedido, trabalhosDaVenda(v.e, v.agora, v.comanda)))
        return true;
    return recusou(v, QStringLiteral("Impressão"),
                   QStringLiteral("Impressora do pedido não encontrada: escolha outra no Painel de Controle!"));
}

bool ServicoVenda::aplicarPromocaoDaMesa(Venda &v)
{
    // Only a table batch gets the quantity promotion, applied to the table's whole order.
    if (v.e.atendimento == TipoAtendimento::Mesa && !aplicarPromocaoQuantidade(v.idPedido, m_db))
        return falhou(v, "promoção");
    return true;
}

// Stored: what the caller does next.
ResultadoVenda ServicoVenda::concluida(Venda &v)
{
    const EntradaVenda &e = v.e;
    ResultadoVenda &r = v.r;
    r.status = StatusVenda::Gravada;
    r.idPedido = v.idPedido;
    // No coupon is issued for a table batch or a sale left on an open account. The second printer
    // is notified only when it sits on another host than the first.
    r.emitirCupom = e.sat && !e.contaAberto && e.atendimento != TipoAtendimento::Mesa;
    r.imprimirCarne = e.atendimento == TipoAtendimento::Crediario;
    r.avisarImpressoras << e.impressora;
    if (hostsDiferentes(e.impressora, e.impressora2))
        r.avisarImpressoras << e.impressora2;
    return r;
}
