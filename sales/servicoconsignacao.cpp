#include "sales/servicoconsignacao.h"

#include "core/registro.h"
#include "core/transacao.h"
#include "data/qu_contas.h"
#include "data/qu_estoque.h"
#include "data/qu_geral.h"
#include "data/qu_itens.h"
#include "data/qu_pedidos.h"
#include "orders/linhaspedido.h"

#include <QSqlError>
#include <QSqlQueryModel>
#include <QSqlRecord>

#include <algorithm>

namespace ServicoConsignacao {

namespace {

const char *const kErroGravacao = "Erro na gravação de dados!";
const char *const kMudou = "Os itens deste consignado foram alterados em outra estação. Confira e tente de novo.";

Resultado resultado(Status status, const char *texto = "")
{
    Resultado r;
    r.status = status;
    r.texto = QString::fromUtf8(texto);
    return r;
}

QList<int> pedidosDas(const QList<LinhaMostrada> &linhas)
{
    QList<int> pedidos;
    for (const LinhaMostrada &l : linhas)
        if (!pedidos.contains(l.idPedido))
            pedidos << l.idPedido;
    return pedidos;
}

// The rows of the order's lines read now that make up the entries shown (in *linhas); false
// when one of those entries lost, gained or changed a line since it was shown.
bool mesmasEntradas(int pedido, const QSqlQueryModel &lidas, const QList<LinhaMostrada> &mostradas, QList<int> *linhas)
{
    QList<QPair<int, qint64>> entradas;
    for (const LinhaMostrada &l : mostradas)
        entradas << qMakePair(l.idPedido, l.hora);
    int achadas = 0;
    for (int r = 0; r < lidas.rowCount(); ++r) {
        const LinhaMostrada agora = linhaMostrada(&lidas, r);
        if (!entradas.contains(qMakePair(agora.idPedido, agora.hora)))
            continue;
        const auto mostrada = std::find_if(mostradas.cbegin(), mostradas.cend(),
                                           [&agora](const LinhaMostrada &l) { return l.idDetalhe == agora.idDetalhe; });
        if (mostrada == mostradas.cend() || mostrada->qtde != agora.qtde)
            return false;
        ++achadas;
        *linhas << r;
    }
    return achadas == std::count_if(mostradas.cbegin(), mostradas.cend(), [pedido](const LinhaMostrada &l) {
               return l.idPedido == pedido;
           });
}

// What the order is still worth, priced as it was sold; nothing left of value takes the
// order, and its free lines, away.
bool recalcular(const QSqlDatabase &db, int idPedido)
{
    QSqlQueryModel linhas;
    QueryUtility::Itens::LerItensPedido(idPedido, &linhas, db);
    const Dinheiro soma = totalDasLinhas(&linhas);
    if (!soma.zero())
        return QueryUtility::Pedidos::AtualizarTotalPedido(idPedido, soma, db);
    return QueryUtility::Pedidos::ApagarPedidoComLinhas(idPedido);
}

// The unit around a change of the entries shown: the orders locked first (a batch another
// station adds waits for this unit or is seen whole), their lines read again, the change,
// then each order's total from its lines.
template <typename Mudanca>
Resultado gravar(const QSqlDatabase &db, const QList<LinhaMostrada> &mostradas, const char *operacao, Mudanca mudanca)
{
    if (mostradas.isEmpty())
        return resultado(Status::Gravado);
    const QList<int> pedidos = pedidosDas(mostradas);
    Transacao transacao(db);
    if (!transacao || !QueryUtility::Pedidos::TravarPedidos(pedidos)) {
        qCWarning(lcSales) << operacao << "trava" << db.lastError().text();
        return resultado(Status::Falhou, kErroGravacao);
    }
    bool ok = true;
    for (int pedido : pedidos) {
        QSqlQueryModel doPedido;
        QueryUtility::Itens::LerItensPedido(pedido, &doPedido, db);
        QList<int> linhas;
        if (!mesmasEntradas(pedido, doPedido, mostradas, &linhas)) {
            qCInfo(lcSales) << operacao << "consignado alterado" << pedido;
            return resultado(Status::Mudou, kMudou);
        }
        ok = ok && mudanca(doPedido, linhas);
    }
    for (int pedido : pedidos)
        ok = ok && recalcular(db, pedido);
    if (!ok || !transacao.commit()) {
        qCWarning(lcSales) << operacao << db.lastError().text();
        transacao.rollback();
        return resultado(Status::Falhou, kErroGravacao);
    }
    return resultado(Status::Gravado);
}

} // namespace

Consignado consignadoAberto(int idCliente)
{
    Consignado c;
    if (idCliente == 0)
        return c;
    QSqlQueryModel pedidos;
    QueryUtility::Pedidos::LerPedidosPagamento(idCliente, &pedidos);
    // Newest first: the oldest consignment is the one kept.
    if (pedidos.rowCount() > 0) {
        const QueryUtility::Contas::PedidoConsignado p = QueryUtility::Contas::pedidoConsignado(
            pedidos.record(pedidos.rowCount() - 1));
        c.idPedido = p.idPedido;
        c.valor = p.total;
    }
    return c;
}

LinhaMostrada linhaMostrada(const QAbstractItemModel *linhas, int linha)
{
    const auto col = [&](int c) { return linhas->index(linha, c).data(); };
    LinhaMostrada l;
    l.idDetalhe = col(ColunaLinha::IdDetalhe).toInt();
    l.idPedido = col(ColunaLinha::IdPedido).toInt();
    l.hora = col(ColunaLinha::Hora).toLongLong();
    l.qtde = col(ColunaLinha::Qtde).toDouble();
    return l;
}

Resultado devolver(const QSqlDatabase &db, const QList<LinhaMostrada> &linhas)
{
    return gravar(db, linhas, "devolver", [&db](QSqlQueryModel &lidas, const QList<int> &doPedido) {
        for (int r : doPedido)
            if (!QueryUtility::Geral::DeleteIdTable(lidas.index(r, ColunaLinha::IdDetalhe).data().toInt(),
                                                    QStringLiteral("pedido_detalhe"),
                                                    QStringLiteral("id_pedidodetalhe"))
                || !QueryUtility::Estoque::BaixarEstoquePreco(lidas.index(r, ColunaLinha::IdPreco).data().toInt(),
                                                              -lidas.index(r, ColunaLinha::Qtde).data().toDouble(), db))
                return false;
        return true;
    });
}

Resultado alterar(const QSqlDatabase &db, const QList<LinhaMostrada> &linhas, double qtde, const QString &obs)
{
    return gravar(db, linhas, "alterar", [&](QSqlQueryModel &lidas, const QList<int> &doPedido) {
        if (doPedido.isEmpty())
            return true;
        // Every line of the entry gets the new quantity (AtualizarItensPedido goes by the
        // moment of the row given).
        if (!QueryUtility::Itens::AtualizarItensPedido(doPedido.first(), &lidas, qtde, obs))
            return false;
        for (int r : doPedido) {
            const double diferenca = lidas.index(r, ColunaLinha::Qtde).data().toDouble() - qtde;
            if (diferenca != 0.0
                && !QueryUtility::Estoque::BaixarEstoquePreco(lidas.index(r, ColunaLinha::IdPreco).data().toInt(),
                                                              -diferenca, db))
                return false;
        }
        return true;
    });
}

} // namespace ServicoConsignacao
