/*
 * Dispatches orders to a courier or back to the counter. despachar locks the chosen orders inside
 * one transaction, drops those that may not go, and builds parallel lists of status fields and
 * payment transfers. It then writes them through GravarStatusPedido and GravaTransf before
 * committing. Both writers take column-wise QVariantList arrays, one entry per order or per
 * payment. On a conflict with another station, repetirEmConflito runs the whole unit again, so the
 * result and every list are rebuilt on each pass.
 */
#include "sales/servicodespacho.h"

#include "cash/transferencia.h"
#include "core/codigos.h"
#include "core/registro.h"
#include "core/repeticao.h"
#include "core/transacao.h"
#include "data/qu_auditoria.h"
#include "data/qu_pagamentos.h"
#include "data/qu_pedidos.h"
#include "orders/chaveentrega.h"

#include <QSqlError>
#include <QSqlQueryModel>

namespace {

// The first list sets the length: longer lists pass, shorter ones fail, and the writers read only
// that many entries. The list of lists must not be empty.
bool mesmoTamanho(std::initializer_list<const QVariantList *> listas)
{
    const int n = (*listas.begin())->size();
    for (const QVariantList *l : listas)
        if (l->size() < n)
            return false;
    return true;
}

// This courier name marks a handover to the counter; TITULO heads each note about an order that
// was left behind.
const QString BALCAO = QStringLiteral("Balcão");
const QString TITULO = QStringLiteral("Entregador");

} // namespace

bool ServicoDespacho::GravarStatusPedido(const QVariantList &ids, const QVariantList &status,
                                         const QVariantList &entregadores, const QVariantList &horarios,
                                         const QVariantList &taxas, const QVariantList &idsEntregador,
                                         const QVariantList &idsCaixa, const QVariantList &caixas,
                                         const QVariantList &enderecos)
{
    // Unlike GravaTransf, an empty id list counts as a failure here.
    if (ids.isEmpty()
        || !mesmoTamanho(
            {&ids, &status, &entregadores, &horarios, &taxas, &idsEntregador, &idsCaixa, &caixas, &enderecos}))
        return false;
    for (int i = 0; i < ids.size(); ++i) {
        QueryUtility::Pedidos::CamposStatus m;
        m.userEntrega = entregadores.at(i).toString();
        m.horarioEntrega = horarios.at(i).toLongLong();
        m.entrega = Dinheiro::deVariant(taxas.at(i));
        m.idEntrega = idsEntregador.at(i).toInt();
        m.idCaixa = idsCaixa.at(i).toInt();
        m.userCaixa = caixas.at(i).toString();
        m.idEndereco = enderecos.at(i);
        QString erro;
        // A negative result stops the loop and logs the error text to the audit table. Orders
        // already written are then left to the caller, and in despachar the commit is skipped.
        if (QueryUtility::Pedidos::MudarStatusPedido(ids.at(i).toInt(),
                                                     {QueryUtility::Pedidos::OrigemStatus::Qualquer, 0, std::nullopt},
                                                     status.at(i).toInt(), m, QSqlDatabase::database(), &erro)
            < 0) {
            QueryUtility::Auditoria::GravarAuditoria(QStringLiteral("GravarStatusPedido - Entrega:") + erro);
            return false;
        }
    }
    return true;
}

bool ServicoDespacho::GravaTransf(const QVariantList &idsPagto, const QVariantList &idsEntregador,
                                  const QVariantList &idsCaixa, const QVariantList &idsPedido,
                                  const QVariantList &valores, const QVariantList &totais, const QVariantList &horarios)
{
    // Having no payments to transfer is success, so counter handovers and orders without payments
    // still dispatch.
    if (idsPagto.isEmpty())
        return true;
    // The cashier ids must match the payment ids exactly; the other lists only need to be at least
    // as long.
    if (idsCaixa.size() != idsPagto.size()
        || !mesmoTamanho({&idsPagto, &idsEntregador, &idsCaixa, &idsPedido, &valores, &totais, &horarios}))
        return false;
    QString erro;
    if (!QueryUtility::Pedidos::InserirTransferencias(idsPagto, idsEntregador, idsCaixa, idsPedido, valores, totais,
                                                      horarios, &erro)) {
        QueryUtility::Auditoria::GravarAuditoria(QStringLiteral("GravaTransf(venda.h):") + erro);
        return false;
    }
    return true;
}

ServicoDespacho::Resultado ServicoDespacho::despachar(const QSqlDatabase &db, const Entrada &e)
{
    // A counter handover writes status Entrada, no delivery fee and courier id 0.
    const bool balcao = e.entregador == BALCAO;
    Resultado r;
    // Met by another station's unit on the same orders, it runs again from the start.
    const bool gravado = repetirEmConflito(db, [&] {
        // Reset on each pass, so that notes and ids from a pass that ran into a conflict do not
        // pile up.
        r = Resultado();
        Transacao transacao(db);
        if (!transacao)
            return false;
        const auto pedidos = QueryUtility::Pedidos::TravarParaDespacho(e.pedidos, db);
        if (!pedidos)
            return false;
        QVariantList ids, status, entregadores, horarios, taxas, idsEntregador, idsCaixa, caixas, enderecos;
        QVariantList tPagto, tEntregador, tCaixa, tPedido, tValor, tTotal, tHorario;
        for (int idPedido : e.pedidos) {
            // Orders the lock did not return are skipped without a note.
            if (!pedidos->contains(idPedido))
                continue;
            const QueryUtility::Pedidos::PedidoParaDespacho &p = pedidos->value(idPedido);
            // An order already assigned to the counter cannot go to a courier. The whole dispatch
            // stops with ParaBalcao and nothing is committed.
            if (p.userEntrega == BALCAO && !balcao) {
                r.status = Status::ParaBalcao;
                return false;
            }
            const ChaveEntrega chave(p.obsFinal);
            // A delivery key of at least 9 fields with order type PICKUP leaves the order with a
            // note unless it goes to the counter.
            if (chave.campos() >= 9 && chave.campo(ChaveEntrega::TipoPedido) == QLatin1String("PICKUP") && !balcao) {
                r.deixados.append({TITULO, QStringLiteral("Pedido para retirada no Balcão!")});
                continue;
            }
            // Scheduled orders are skipped without a note.
            if (p.status == StatusPedido::Agendamento)
                continue;
            // Only the cashier recorded on the order may dispatch it; an order with no cashier may
            // be dispatched by anyone.
            if (!p.userCaixa.isEmpty() && p.userCaixa != e.userCaixa) {
                r.deixados.append({TITULO, QStringLiteral("Você não é o caixa responsável por esse pedido!")});
                continue;
            }

            ids << idPedido;
            status << int(balcao ? StatusPedido::Entrada : StatusPedido::SaiuParaEntrega);
            entregadores << (balcao ? BALCAO : e.entregador);
            horarios << e.horario;
            taxas << (balcao ? Dinheiro() : p.entrega).paraVariant();
            idsEntregador << (balcao ? 0 : e.idEntregador);
            idsCaixa << e.idCaixa;
            caixas << e.userCaixa;
            enderecos << p.idEndereco;

            // The order's earlier transfers are removed first, so dispatching the same order again
            // does not double them.
            if (!QueryUtility::Pedidos::ApagarTransferenciasPedido(idPedido)) {
                qCWarning(lcSales) << "ApagarTransf" << idPedido;
                return false;
            }
            QSqlQueryModel pagamentos;
            // A failed payment read is only logged, and the order still goes out without
            // transfers. A counter handover, with courier id 0, records no transfers at all.
            if (!QueryUtility::Pagamentos::LerIdsFormaPagto(idPedido, &pagamentos))
                qCWarning(lcSales) << "LeFormaPagto" << textoErro(pagamentos.lastError());
            else if (e.idEntregador != 0)
                for (int i = 0; i < pagamentos.rowCount(); ++i) {
                    const LinhaTransferencia t = transferenciaDoPagamento(
                        Dinheiro::deVariant(pagamentos.index(i, ColunaFormaPagto::Valor).data()),
                        Dinheiro::deVariant(pagamentos.index(i, ColunaFormaPagto::Troco).data()));
                    tPagto << pagamentos.index(i, ColunaFormaPagto::Id).data();
                    tEntregador << e.idEntregador;
                    tCaixa << e.idCaixa;
                    tPedido << idPedido;
                    tValor << t.valor.paraVariant();
                    tTotal << t.total.paraVariant();
                    tHorario << e.horario;
                }
            r.despachados << idPedido;
        }
        // Status first, then transfers, then the commit. The first failure short-circuits the rest
        // and returns false.
        return GravarStatusPedido(ids, status, entregadores, horarios, taxas, idsEntregador, idsCaixa, caixas,
                                  enderecos)
            && GravaTransf(tPagto, tEntregador, tCaixa, tPedido, tValor, tTotal, tHorario) && transacao.commit();
    });
    // On failure only the dispatched ids are cleared. The notes in deixados and a ParaBalcao
    // status from the last pass are kept for the caller.
    if (gravado)
        r.status = Status::Gravado;
    else
        r.despachados.clear();
    return r;
}
