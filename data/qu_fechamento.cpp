/*
 * Reads the open-account (Caderno) orders of one customer and, per customer, the total still owed
 * over all such orders. Each select's column list is built from a constexpr table that is checked
 * against its enum when compiled, and the rows go into a QSqlQueryModel through preencherModelo.
 * It also re-credits an order's cashback on the caller's connection: it reads the order's earlier
 * cashback rows and stops if any was spent. Otherwise it deletes the unspent rows and passes the
 * chosen customers to Fidelidade::GravarCashback.
 */
#include "data/qu_fechamento.h"
#include "core/codigos.h"

#include "core/utilitarios.h"
#include "data/qu_fidelidade.h"
#include "data/qu_interno.h"

using QueryUtility::Interno::executar;
using QueryUtility::Interno::preencherModelo;

namespace {

using QueryUtility::Interno::ColunaSelect;

// Entry i must hold the expression for enum value i, because the model's column indexes come from
// ColunaContaAberto. Parcial is a correlated subquery over the order's formapagto rows, coalesced
// so that an order with no payment reads 0 rather than null.
constexpr ColunaSelect COLUNAS_CONTA_ABERTO[] = {
    {ColunaContaAberto::IdPedido, "pedido.id_pedido"},
    {ColunaContaAberto::Total, "pedido.total"},
    {ColunaContaAberto::Horario, "pedido.horario"},
    {ColunaContaAberto::Fone, "cliente.fone"},
    {ColunaContaAberto::Celular, "cliente.celular"},
    {ColunaContaAberto::UserCaixa, "pedido.user_caixa"},
    {ColunaContaAberto::Parcial,
     "coalesce((select sum(formapagto.valor) from formapagto where "
     "formapagto.id_pedido=pedido.id_pedido), 0) as Parcial"},
    {ColunaContaAberto::Voucher, "pedido.voucher as Voucher"},
    {ColunaContaAberto::Desconto, "pedido.desconto as Desconto"},
    {ColunaContaAberto::Servico, "pedido.servico as `Serviços`"},
    {ColunaContaAberto::Entrega, "pedido.entrega as Entrega"},
    {ColunaContaAberto::Couvert, "pedido.couvert as Couvert"},
};
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_CONTA_ABERTO, ColunaContaAberto::Quantas),
              "COLUNAS_CONTA_ABERTO: one expression per name of ColunaContaAberto, in its order");

// Devido adds up, per customer, each order's total plus servico, entrega and couvert, minus
// desconto, minus what formapagto already holds. For example, total 50, servico 5, desconto 10
// with 20 paid contributes 25.
constexpr ColunaSelect COLUNAS_CLIENTE_CONTA_ABERTO[] = {
    {ColunaClienteContaAberto::Nome, "cliente.nome"},
    {ColunaClienteContaAberto::Devido,
     "sum(pedido.total + pedido.servico + pedido.entrega + pedido.couvert - pedido.desconto - coalesce((select "
     "sum(formapagto.valor) from formapagto where formapagto.id_pedido=pedido.id_pedido), 0))"},
    {ColunaClienteContaAberto::IdCliente, "pedido.id_cliente"},
};
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_CLIENTE_CONTA_ABERTO, ColunaClienteContaAberto::Quantas),
              "COLUNAS_CLIENTE_CONTA_ABERTO: one expression per name of ColunaClienteContaAberto, in its order");

} // namespace

bool QueryUtility::Fechamento::LerContasAberto(int idCliente, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    // Caderno and Cancelado are written into the text as numbers, and only the customer id is
    // bound. Ordering by id_pedido after horario keeps orders with the same time in a fixed order.
    q.prepare(QStringLiteral("select ") + Interno::colunasSelect(COLUNAS_CONTA_ABERTO)
              + QStringLiteral(" from pedido inner join cliente on pedido.id_cliente=cliente.id_cliente "
                               "where pedido.id_cliente=:id and pedido.pagamento=")
              + QString::number(ModoPagto::Caderno) + QStringLiteral(" and pedido.status<>")
              + QString::number(StatusPedido::Cancelado)
              + QStringLiteral(" order by pedido.horario, pedido.id_pedido"));
    q.bindValue(QStringLiteral(":id"), idCliente);
    return preencherModelo(q, modelo, "LerContasAberto");
}

bool QueryUtility::Fechamento::LerClientesContaAberto(const QString &nome, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    // cliente.nome is grouped along with the id so the name column is not an aggregate. The LIKE
    // uses '!' as its escape character for the pattern padraoContem builds.
    q.prepare(QStringLiteral("select ") + Interno::colunasSelect(COLUNAS_CLIENTE_CONTA_ABERTO)
              + QStringLiteral(" from pedido inner join cliente on pedido.id_cliente=cliente.id_cliente "
                               "where pedido.pagamento=")
              + QString::number(ModoPagto::Caderno) + QStringLiteral(" and pedido.status<>")
              + QString::number(StatusPedido::Cancelado)
              + QStringLiteral(" and cliente.nome like :nome escape '!' group by pedido.id_cliente, cliente.nome"));
    q.bindValue(QStringLiteral(":nome"), padraoContem(nome));
    return preencherModelo(q, modelo, "lerContasAberto");
}

bool QueryUtility::Fechamento::CreditarCashbackPedido(int idPedido, Dinheiro credito, const QList<int> &clientes,
                                                      const QString &ligado, const QSqlDatabase &db)
{
    // toInt gives 0 for "0", empty or non-numeric text, so all of these succeed without touching
    // cashback.
    if (ligado.toInt() == 0)
        return true;
    QSqlQuery lidos(db);
    lidos.prepare(QStringLiteral("select idCliente, dataUso from cashback where idPedido=:id order by idCashback"));
    lidos.bindValue(QStringLiteral(":id"), idPedido);
    if (!executar(lidos, "CreditarCashbackPedido"))
        return false;
    QList<int> anteriores;
    while (lidos.next()) {
        // A nonzero dataUso means part of this order's credit was already spent, so the credit is
        // left as it is and the call reports success.
        if (lidos.value(1).toLongLong() != 0)
            return true;
        if (!anteriores.contains(lidos.value(0).toInt()))
            anteriores << lidos.value(0).toInt();
    }
    // An explicit list wins. With an empty list and earlier rows for customers 7 and 9, customers
    // 7 and 9 share the new amount.
    const QList<int> quem = clientes.isEmpty() ? anteriores : clientes;
    if (quem.isEmpty())
        return true;
    // Every earlier row is unspent at this point, because a spent one returned above. Deleting
    // them makes the new shares replace the old ones rather than add to them.
    if (!anteriores.isEmpty()) {
        QSqlQuery apaga(db);
        apaga.prepare(QStringLiteral("delete from cashback where idPedido=:id and dataUso=0"));
        apaga.bindValue(QStringLiteral(":id"), idPedido);
        if (!executar(apaga, "CreditarCashbackPedido"))
            return false;
    }
    // GravarCashback checks the switch again and splits credito in whole cents among quem.
    return QueryUtility::Fidelidade::GravarCashback(idPedido, credito, quem, ligado, db);
}
