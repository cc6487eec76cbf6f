/*
 * Carries out order stage changes inside database transactions and reports each outcome in a
 * ResultadoPedidos rather than showing anything. Status moves go through MudarStatusPedido with a
 * guard on the current status, so an order already moved elsewhere is skipped or fails the unit
 * instead of being overwritten. Most moves wrap their unit in repetirEmConflito or repetirUnidade,
 * which run it again when it clashed with another station, so each run starts by resetting its
 * result. On failure the counts and lists are cleared, so callers never act on orders from a unit
 * that was not committed.
 */
#include "orders/servicopedidos.h"

#include "core/codigos.h"
#include "core/permissoes.h"
#include "core/registro.h"
#include "core/repeticao.h"
#include "core/transacao.h"
#include "data/qu_auditoria.h"
#include "data/qu_chaves.h"
#include "data/qu_geral.h"
#include "data/qu_itens.h"
#include "data/qu_pedidos.h"
#include "data/qu_relatorios.h"
#include "orders/pagamentospedido.h"
#include "orders/regrasconta.h"

namespace {

// A returned item's line: priced at nothing (the return's value is in the stock, not in
// the order), comanda 0 as it belongs to no tab.
QueryUtility::Itens::LinhaPedido linhaDevolvida(const ItemDevolvido &d)
{
    QueryUtility::Itens::LinhaPedido l;
    l.idCardapio = d.idCardapio;
    l.hora = d.momento;
    l.qtde = d.quantidade;
    // Fraction 1 makes the line a whole item under the flavour rule, never part of a split one.
    l.fracao = 1;
    l.comanda = 0;
    return l;
}

// What the order comes to: the stored discount holds the voucher of a bill closed at the
// till; a voucher stored alone (a discount below it) is taken off besides.
Dinheiro aPagar(const QueryUtility::Pedidos::DinheiroPedido &d)
{
    // Example: total 50, entrega 5, servico 5, desconto 0 and voucher 10 give 60 - 10 = 50.
    return d.total + d.entrega + d.servico - descontoComVoucher(d.desconto, d.voucher);
}

// Moves each order that still stands at `de` to `para` with the fields campos(its index)
// gives, in one unit run again when it met another station's; an order moved elsewhere
// meanwhile is left as it is and not counted.
template <typename Campos>
ResultadoPedidos moverNaUnidade(const QSqlDatabase &db, const QList<int> &pedidos, int de, int para, Campos &&campos,
                                const char *nome)
{
    ResultadoPedidos r;
    const bool ok = repetirEmConflito(db, [&] {
        // Reset on every run, so a retried unit does not count orders from the run that clashed.
        r = ResultadoPedidos();
        Transacao transacao(db);
        if (!transacao)
            return false;
        for (int i = 0; i < pedidos.size(); ++i) {
            // Set before each step, so that on failure it names the order the unit stopped at.
            r.ultimo = pedidos.at(i);
            const int feito = QueryUtility::Pedidos::MudarStatusPedido(
                pedidos.at(i), {QueryUtility::Pedidos::OrigemStatus::Igual, de, std::nullopt}, para, campos(i), db,
                &r.erro);
            // A negative answer is an error and aborts the whole unit; any answer other than 1
            // means the order was no longer at de and it is skipped.
            if (feito < 0)
                return false;
            if (feito == 1) {
                ++r.alterados;
                r.feitos << pedidos.at(i);
            }
        }
        return transacao.commit();
    });
    // Only after the last try: a failed unit reports nothing moved, as none of its writes were
    // committed.
    if (!ok) {
        qCWarning(lcOrders) << nome << r.erro;
        r.alterados = 0;
        r.feitos.clear();
    }
    r.status = ok ? StatusPedidos::Gravado : StatusPedidos::Falhou;
    return r;
}

} // namespace

ResultadoPedidos ServicoPedidos::despachar(const QSqlDatabase &db, const QList<Despacho> &pedidos,
                                           const QString &entregador, qint64 momento)
{
    // Ids keep the order of pedidos, so index i in the fields lambda finds the same order's fee.
    QList<int> ids;
    for (const Despacho &d : pedidos)
        ids << d.idPedido;
    return moverNaUnidade(
        db, ids, StatusPedido::Pronto, StatusPedido::SaiuParaEntrega,
        [&](int i) {
            QueryUtility::Pedidos::CamposStatus m;
            m.userEntrega = entregador;
            m.entrega = pedidos.at(i).entrega;
            m.horarioEntrega = momento;
            return m;
        },
        "despachar");
}

ResultadoPedidos ServicoPedidos::mover(const QSqlDatabase &db, const QList<int> &pedidos, int de, int para,
                                       const QString &cozinha)
{
    return moverNaUnidade(
        db, pedidos, de, para,
        [&](int) {
            QueryUtility::Pedidos::CamposStatus m;
            // An empty name leaves userCozinha unset in the fields passed.
            if (!cozinha.isEmpty())
                m.userCozinha = cozinha;
            return m;
        },
        "mover");
}

ResultadoPedidos ServicoPedidos::pronto(const QSqlDatabase &db, int idPedido)
{
    ResultadoPedidos r;
    const bool ok = repetirEmConflito(db, [&] {
        r = ResultadoPedidos();
        r.ultimo = idPedido;
        Transacao transacao(db);
        if (!transacao)
            return false;
        // The status first: it waits for a batch another station is adding to the table, so
        // the batches read next include it.
        const int feito = QueryUtility::Pedidos::MudarStatusPedido(
            idPedido, {QueryUtility::Pedidos::OrigemStatus::Igual, StatusPedido::Cozinha, std::nullopt},
            StatusPedido::Pronto, {}, db, &r.erro);
        if (feito < 0)
            return false;
        // The batches are marked only when this call moved the order, within the same transaction.
        if (feito == 1) {
            r.alterados = 1;
            r.feitos << idPedido;
            if (!QueryUtility::Itens::MarcarLoteFeitoMesa(idPedido, db))
                return false;
        }
        return transacao.commit();
    });
    if (!ok) {
        qCWarning(lcOrders) << "pronto" << r.erro;
        r.alterados = 0;
        r.feitos.clear();
    }
    r.status = ok ? StatusPedidos::Gravado : StatusPedidos::Falhou;
    return r;
}

ResultadoPedidos ServicoPedidos::acertar(const QSqlDatabase &db, const QList<int> &escolhidos,
                                         const QHash<int, QString> &abertos, int idCaixa, const QString &userCaixa)
{
    ResultadoPedidos r;
    // Met by another station's unit on the same orders, it runs again from the start.
    const bool ok = repetirEmConflito(db, [&] {
        r = ResultadoPedidos();
        Transacao transacao(db);
        if (!transacao)
            return false;
        for (int id : escolhidos) {
            // Chosen orders the window did not list as open are skipped without a message.
            if (!abertos.contains(id))
                continue;
            r.ultimo = id;
            QString erro;
            // Transfers are removed before the status change, both in the same unit.
            if (!QueryUtility::Pedidos::ApagarTransferenciasPedido(id, db, &erro)) {
                r.erro = QStringLiteral("ApagarTransf ") + erro;
                return false;
            }
            QueryUtility::Pedidos::CamposStatus m;
            m.userCaixa = userCaixa;
            m.idCaixa = idCaixa;
            // Unlike moverNaUnidade, an order that does not move here fails the whole unit: the
            // answer must be exactly 1. The origin accepts Entrada or SaiuParaEntrega and passes
            // idCaixa where the other moves pass nullopt.
            if (QueryUtility::Pedidos::MudarStatusPedido(id,
                                                         {QueryUtility::Pedidos::OrigemStatus::Algum,
                                                          StatusPedido::Entrada | StatusPedido::SaiuParaEntrega,
                                                          idCaixa},
                                                         StatusPedido::Finalizado, m, db, &erro)
                != 1) {
                // With no driver text, the error says the order was changed.
                r.erro = QStringLiteral("FinalizarPedido AcertoPedido:")
                    + (erro.isEmpty() ? QStringLiteral("pedido %1 alterado").arg(id) : erro);
                return false;
            }
            ++r.alterados;
            r.feitos << id;
            if (!abertos.value(id).isEmpty())
                r.entregues << abertos.value(id);
        }
        return transacao.commit();
    });
    if (!ok) {
        // Audited only after the retries end and only when an error text was set, so a failure to
        // open the transaction writes nothing.
        if (!r.erro.isEmpty())
            QueryUtility::Auditoria::GravarAuditoria(r.erro);
        r.alterados = 0;
        r.feitos.clear();
        r.entregues.clear();
    }
    r.status = ok ? StatusPedidos::Gravado : StatusPedidos::Falhou;
    return r;
}

ResultadoPedidos ServicoPedidos::cancelar(const QSqlDatabase &db, int idPedido, const QString &aprovador,
                                          int idAprovador)
{
    ResultadoPedidos r;
    r.ultimo = idPedido;
    // Checked before any transaction is opened; a refusal carries the permission's message in
    // erro.
    const Permissoes::Autorizacao quem = Permissoes::autorizar(Acao::CancelarPedido);
    if (!quem) {
        r.status = StatusPedidos::Recusado;
        r.erro = quem.mensagem;
        return r;
    }
    Transacao transacao(db);
    bool ok = transacao.aberta();
    // -1 when the transaction did not open, which then fails below through status >= 0.
    const int status = ok ? QueryUtility::Pedidos::TravarStatusPedido(idPedido) : -1;
    // Already cancelled: nothing is deleted and the call reports JaCancelado, not Falhou.
    if (status == StatusPedido::Cancelado) {
        transacao.rollback();
        r.status = StatusPedidos::JaCancelado;
        return r;
    }
    // Payments, transfers and instalments go before the status change; the first failure stops the
    // chain.
    ok = ok && status >= 0
        && QueryUtility::Geral::DeleteIdTable(idPedido, QStringLiteral("formapagto"), QStringLiteral("id_pedido"))
        && QueryUtility::Geral::DeleteIdTable(idPedido, QStringLiteral("transferencia"), QStringLiteral("id_pedido"))
        && QueryUtility::Geral::DeleteIdTable(idPedido, QStringLiteral("parcelamento"), QStringLiteral("id_pedido"));
    bool falhouStatus = false;
    if (ok) {
        QueryUtility::Pedidos::CamposStatus m;
        m.userAdmin = aprovador;
        m.idAdmin = idAprovador;
        // The guard accepts any status but Cancelado, so a cancel by another station in between
        // gives 0 and fails here.
        ok = QueryUtility::Pedidos::MudarStatusPedido(
                 idPedido, {QueryUtility::Pedidos::OrigemStatus::Diferente, StatusPedido::Cancelado, std::nullopt},
                 StatusPedido::Cancelado, m, db, &r.erro)
            == 1;
        // Only a failed status change is audited; a failed delete or commit is not.
        falhouStatus = !ok;
    }
    if (!ok || !transacao.commit()) {
        transacao.rollback();
        // Written after the rollback, so that the trail keeps it.
        if (falhouStatus)
            QueryUtility::Auditoria::GravarAuditoria(QStringLiteral("Cancelar Pedido-FinalizarPedido:") + r.erro);
        r.status = StatusPedidos::Falhou;
        return r;
    }
    r.alterados = 1;
    r.feitos << idPedido;
    r.status = StatusPedidos::Gravado;
    return r;
}

ResultadoPedidos ServicoPedidos::alterarPagamento(const QSqlDatabase &db, const TrocaPagamento &t)
{
    // Met by another station's unit on the same order, it runs again and reads it anew.
    return repetirUnidade(
        [&] {
            ResultadoPedidos r;
            Transacao transacao(db);
            QueryUtility::Pedidos::DinheiroPedido lido;
            // A missing order or a failed read returns the default Falhou result with ultimo still
            // 0.
            if (!transacao || !QueryUtility::Pedidos::LerDinheiroPedidoTravado(db, t.idPedido, &lido) || !lido.existe)
                return r;
            r.ultimo = t.idPedido;
            if (lido.status == StatusPedido::Cancelado) {
                r.status = StatusPedidos::JaCancelado;
                return r;
            }
            // Example: the window split 100.00 to pay, then another station added 10.00 of
            // delivery; agora is 110.00, so Mudou is returned with it and nothing is written.
            const Dinheiro agora = t.base == TrocaPagamento::Pago ? lido.pago : aPagar(lido);
            if (agora != t.visto) {
                r.status = StatusPedidos::Mudou;
                r.agora = agora;
                return r;
            }
            // A failed replacement or commit leaves Falhou, which the predicate below retries only
            // when the cause was a clash between stations.
            if (substituiPagamentos(t.idPedido, t.pagamento) && transacao.commit()) {
                r.status = StatusPedidos::Gravado;
                r.alterados = 1;
                r.feitos << t.idPedido;
            }
            return r;
        },
        [&db](const ResultadoPedidos &r) { return r.status == StatusPedidos::Falhou && conflitoEntreEstacoes(db); });
}

ResultadoPedidos ServicoPedidos::devolver(const QSqlDatabase &db, const ItemDevolvido &d)
{
    using Status = QueryUtility::Chaves::GravacaoComChave::Status;
    // The lambda returns the new order's id, or 0 at the first failed step among order, line and
    // stock.
    const QueryUtility::Chaves::GravacaoComChave g = QueryUtility::Chaves::gravarComChave(
        db, d.chave, QStringLiteral("devolucao"), [&](QString *) {
            QueryUtility::Pedidos::PedidoNovo p;
            p.userEntrada = p.userCaixa = d.usuario;
            p.userEntrega = QStringLiteral("Devolução");
            p.horario = p.limite = d.momento;
            p.status = 16;
            p.pagamento = 1;
            p.idEntrada = p.idCaixa = d.idUsuario;
            p.nickname = d.estacao;
            const int idPedido = QueryUtility::Pedidos::GravarPedido(p);
            if (idPedido <= 0 || !QueryUtility::Itens::InsertDetalhe(idPedido, {linhaDevolvida(d)})
                || !QueryUtility::Relatorios::SomarEstoque(d.idPreco, d.quantidade))
                return 0;
            return idPedido;
        });
    ResultadoPedidos r;
    r.mensagem = g.mensagem;
    r.incerta = g.incerta;
    // Any other outcome keeps the default Falhou but still passes on the key write's message and
    // uncertainty.
    if (g.status != Status::Gravado && g.status != Status::JaGravado)
        return r;
    r.status = StatusPedidos::Gravado;
    // A write already stored counts as Gravado, flagged by jaGravado, with the id the key
    // recorded.
    r.jaGravado = g.status == Status::JaGravado;
    r.alterados = 1;
    r.feitos << g.id;
    r.ultimo = g.id;
    return r;
}
