/*
 * Replaces an order's payment rows with a split, keeping the cashier and moment of the rows being
 * replaced, then rewrites the change transfers if the order had any. Steps run so that each
 * failure returns false before anything further is written, leaving the rollback to the caller.
 */
#include "orders/pagamentospedido.h"

#include "cash/transferencia.h"
#include "core/globais.h"
#include "core/relogio.h"
#include "data/qu_geral.h"
#include "data/qu_pagamentos.h"
#include "data/qu_pedidos.h"
#include "core/integracoes.h"
#include "core/sessao.h"

#include <QSqlQueryModel>

bool substituiPagamentos(int idPedido, const PagamentoDividido &pagamento)
{
    int idCaixa = sessao().idUsuario;
    qint64 data = Relogio::agora().toSecsSinceEpoch();
    bool lido = false;
    int caixaAnterior = 0;
    qint64 dataAnterior = 0;
    // A true read reuses the earlier cashier and moment; a false read with lido set keeps the
    // session user and now; false with lido unset fails.
    if (QueryUtility::Pagamentos::LerCaixaPagamento(idPedido, &caixaAnterior, &dataAnterior, &lido)) {
        idCaixa = caixaAnterior;
        data = dataAnterior;
    } else if (!lido) {
        return false;
    }
    int transfCaixa = 0, transfEntrega = 0;
    qint64 transfHorario = 0;
    const int comTransferencia = QueryUtility::Pagamentos::LerTransferenciaPedido(idPedido, &transfCaixa,
                                                                                  &transfEntrega, &transfHorario);
    // Negative means the read failed; 0 means no transfers, positive means there were some to
    // rewrite.
    if (comTransferencia < 0)
        return false;

    QList<LinhaPagamento> linhas;
    // Missing troco, modo or bandeira entries fall back to defaults through value(i), so only
    // valores must cover every payment.
    for (int i = 0; i < pagamento.numPagamentos(); ++i)
        linhas.append({pagamento.valores.at(i), pagamento.trocos.value(i), pagamento.modos.value(i).toInt(),
                       pagamento.bandeiras.value(i).toInt(), idCaixa, data});
    if (!QueryUtility::Geral::DeleteIdTable(idPedido, QStringLiteral("formapagto"), QStringLiteral("id_pedido"))
        || !QueryUtility::Pagamentos::GravaFormaPagto(idPedido, linhas)
        || !QueryUtility::Pedidos::AtualizarPagamentoPedido(idPedido, pagamento.modo))
        return false;
    if (comTransferencia == 0)
        return true;

    // The old transfers point at the deleted rows: the rider carries the new rows' change.
    if (!QueryUtility::Geral::DeleteIdTable(idPedido, QStringLiteral("transferencia"), QStringLiteral("id_pedido")))
        return false;
    QSqlQueryModel novos;
    if (!QueryUtility::Pagamentos::LerIdsFormaPagto(idPedido, &novos))
        return false;
    // One transfer per new payment row, built from that row's valor and troco, keeping the old
    // transfer's caixa, entrega and horario.
    for (int r = 0; r < novos.rowCount(); ++r) {
        const LinhaTransferencia t = transferenciaDoPagamento(
            Dinheiro::deVariant(novos.index(r, ColunaFormaPagto::Valor).data()),
            Dinheiro::deVariant(novos.index(r, ColunaFormaPagto::Troco).data()));
        if (!QueryUtility::Pagamentos::GravarTransferenciaPedido(transfCaixa, transfEntrega,
                                                                 novos.index(r, ColunaFormaPagto::Id).data().toInt(),
                                                                 idPedido, t.valor, t.total, transfHorario))
            return false;
    }
    return true;
}
