/*
 * Each function prepares one or two statements on the connection it is given and runs them through
 * executar, tagged with its own name. A failed run ends the function with false or -1 before any
 * result is read. Nothing here opens or commits a transaction, so callers that need several of
 * these calls to succeed or fail together must wrap them.
 */
#include "data/qu_venda.h"
#include "core/codigos.h"

#include "core/relogio.h"
#include "data/qu_interno.h"

using namespace QueryUtility::Interno;

bool QueryUtility::Venda::LerPedidoMesa(int idMesa, int *idPedido, int *status, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select id_pedido, status from pedido where id_mesa=:idmesa"));
    q.bindValue(QStringLiteral(":idmesa"), idMesa);
    if (!executar(q, "LerPedidoMesa"))
        return false;
    // An empty result is not a failure: a table with no order row sets both outputs to 0 and still
    // returns true. Only the first row is read.
    const bool tem = q.next();
    *idPedido = tem ? q.value(0).toInt() : 0;
    *status = tem ? q.value(1).toInt() : 0;
    return true;
}

qint64 QueryUtility::Venda::AcrescentarPedidoMesa(int idPedido, Dinheiro valor, bool viagem, const QString &nomeMesa,
                                                  qint64 agora, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    // total is raised in place, while embalagem and obsfinal are overwritten with this batch's
    // values.
    q.prepare(QStringLiteral("update pedido set total=total+:total, embalagem=:embalagem, "
                             "obsfinal=:obsfinal where id_pedido=:idpedido"));
    q.bindValue(QStringLiteral(":total"), valor.paraVariant());
    q.bindValue(QStringLiteral(":embalagem"), viagem ? 1 : 0);
    q.bindValue(QStringLiteral(":obsfinal"), nomeMesa);
    q.bindValue(QStringLiteral(":idpedido"), idPedido);
    if (!executar(q, "AcrescentarPedidoMesa"))
        return -1;
    QSqlQuery c(db);
    // ifnull makes an order with no lines give 0, so its first batch takes agora. Example: last
    // comanda 500 and agora 500 give 501; agora 520 gives 520.
    c.prepare(QStringLiteral("select ifnull(max(comanda), 0) from pedido_detalhe where id_pedido=:id"));
    c.bindValue(QStringLiteral(":id"), idPedido);
    if (!executar(c, "AcrescentarPedidoMesa") || !c.next())
        return -1;
    return qMax(agora, c.value(0).toLongLong() + 1);
}

int QueryUtility::Venda::AcrescentarConsignado(int idPedido, Dinheiro valor, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    // The payment test sits in the where clause, so an order whose payment changed matches no row
    // and yields 0, not an error.
    q.prepare(QStringLiteral("update pedido set total=total+:total where id_pedido=:idpedido and pagamento=")
              + QString::number(ModoPagto::Consignado));
    q.bindValue(QStringLiteral(":total"), valor.paraVariant());
    q.bindValue(QStringLiteral(":idpedido"), idPedido);
    if (!executar(q, "AcrescentarConsignado"))
        return -1;
    return q.numRowsAffected() == 1 ? 1 : 0;
}

int QueryUtility::Venda::ApagarLinhasCarrinho(const QVariantList &idsCart, const QSqlDatabase &db)
{
    // Returning early means no statement with an empty in list is ever built.
    if (idsCart.isEmpty())
        return 0;
    QStringList marcas;
    // One positional marker per id: three ids build in (?, ?, ?), then the ids are bound in list
    // order.
    for (int i = 0; i < idsCart.size(); ++i)
        marcas << QStringLiteral("?");
    QSqlQuery q(db);
    q.prepare(QStringLiteral("delete FROM cart where id_cart in (%1)").arg(marcas.join(QStringLiteral(", "))));
    for (const QVariant &id : idsCart)
        q.addBindValue(id);
    if (!executar(q, "ApagarLinhasCarrinho"))
        return -1;
    return q.numRowsAffected();
}

bool QueryUtility::Venda::UsarVoucher(int idVoucher, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("update voucher set uso=:data where idVoucher=:idVoucher and uso=''"));
    q.bindValue(QStringLiteral(":idVoucher"), idVoucher);
    q.bindValue(QStringLiteral(":data"), Relogio::agora().toString(QStringLiteral("dd/MM/yy hh:mm")));
    // The where clause matches only while uso is still unset, so of two racing stations only the
    // first changes a row; the other sees 0 rows and gets false.
    return executar(q, "UsarVoucher") && q.numRowsAffected() == 1;
}

bool QueryUtility::Venda::LerGruposPreco(int idPedido, QList<GrupoPreco> *grupos, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral(
        "SELECT preco.id_preco, sum(pedido_detalhe.qtde) as soma, pedido_detalhe.preco, preco.id from pedido_detalhe "
        "inner join cardapio on pedido_detalhe.id_cardapio=cardapio.id_cardapio inner join preco on "
        "cardapio.id_preco=preco.id_preco where pedido_detalhe.id_pedido=:id group by preco.id"));
    q.bindValue(QStringLiteral(":id"), idPedido);
    if (!executar(q, "LerGruposPreco"))
        return false;
    grupos->clear();
    // The list is cleared only after the query ran, so a failed read leaves the caller's list as
    // it was.
    while (q.next())
        grupos->append({q.value(0).toInt(), q.value(1).toDouble(), Dinheiro::deVariant(q.value(2))});
    return true;
}

bool QueryUtility::Venda::GravarVoucherPromocao(int idPedido, Dinheiro voucher, const QSqlDatabase &db)
{
    QSqlQuery u(db);
    // Both columns change in one update. Example: desconto 10, old voucher 4, new 6 gives desconto
    // 12 and voucher 6; repeating with 6 leaves desconto at 12.
    u.prepare(QStringLiteral("update pedido set desconto=desconto-voucher+:total, voucher=:total where "
                             "id_pedido=:id"));
    u.bindValue(QStringLiteral(":total"), voucher.paraVariant());
    u.bindValue(QStringLiteral(":id"), idPedido);
    return executar(u, "GravarVoucherPromocao");
}
