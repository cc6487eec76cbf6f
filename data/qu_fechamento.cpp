#include "data/qu_fechamento.h"
#include "core/codigos.h"

#include "core/utilitarios.h"
#include "data/qu_fidelidade.h"
#include "data/qu_interno.h"

using QueryUtility::Interno::executar;
using QueryUtility::Interno::preencherModelo;

bool QueryUtility::LerContasAberto(int idCliente, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    q.prepare(
        QStringLiteral(
            "select pedido.id_pedido, pedido.total, pedido.horario, cliente.fone, cliente.celular, pedido.user_caixa, "
            "coalesce((select sum(formapagto.valor) from formapagto where formapagto.id_pedido=pedido.id_pedido), 0) "
            "as Parcial, pedido.voucher as Voucher, pedido.desconto as Desconto, pedido.servico as `Serviços`, "
            "pedido.entrega as Entrega, pedido.couvert as Couvert "
            "from pedido inner join cliente on pedido.id_cliente=cliente.id_cliente "
            "where pedido.id_cliente=:id and pedido.pagamento=")
        + QString::number(ModoPagto::Caderno) + QStringLiteral(" and pedido.status<>")
        + QString::number(StatusPedido::Cancelado) + QStringLiteral(" order by pedido.horario, pedido.id_pedido"));
    q.bindValue(QStringLiteral(":id"), idCliente);
    return preencherModelo(q, modelo, "LerContasAberto");
}

bool QueryUtility::LerClientesContaAberto(const QString &nome, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    q.prepare(
        QStringLiteral(
            "select cliente.nome, sum(pedido.total + pedido.servico + pedido.entrega + pedido.couvert - pedido.desconto "
            "- coalesce((select sum(formapagto.valor) from formapagto where formapagto.id_pedido=pedido.id_pedido), 0)), "
            "pedido.id_cliente from pedido inner join cliente on pedido.id_cliente=cliente.id_cliente "
            "where pedido.pagamento=")
        + QString::number(ModoPagto::Caderno) + QStringLiteral(" and pedido.status<>")
        + QString::number(StatusPedido::Cancelado)
        + QStringLiteral(" and cliente.nome like :nome escape '!' group by pedido.id_cliente, cliente.nome"));
    q.bindValue(QStringLiteral(":nome"), padraoContem(nome));
    return preencherModelo(q, modelo, "lerContasAberto");
}

bool QueryUtility::CreditarCashbackPedido(int idPedido, Dinheiro credito, const QList<int> &clientes,
                                          const QString &ligado, const QSqlDatabase &db)
{
    if (ligado.toInt() == 0)
        return true;
    QSqlQuery lidos(db);
    lidos.prepare(QStringLiteral("select idCliente, dataUso from cashback where idPedido=:id order by idCashback"));
    lidos.bindValue(QStringLiteral(":id"), idPedido);
    if (!executar(lidos, "CreditarCashbackPedido"))
        return false;
    QList<int> anteriores;
    while (lidos.next()) {
        if (lidos.value(1).toLongLong() != 0)
            return true;
        if (!anteriores.contains(lidos.value(0).toInt()))
            anteriores << lidos.value(0).toInt();
    }
    const QList<int> quem = clientes.isEmpty() ? anteriores : clientes;
    if (quem.isEmpty())
        return true;
    if (!anteriores.isEmpty()) {
        QSqlQuery apaga(db);
        apaga.prepare(QStringLiteral("delete from cashback where idPedido=:id and dataUso=0"));
        apaga.bindValue(QStringLiteral(":id"), idPedido);
        if (!executar(apaga, "CreditarCashbackPedido"))
            return false;
    }
    return GravarCashback(idPedido, credito, quem, ligado, db);
}
