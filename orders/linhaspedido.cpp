#include "orders/linhaspedido.h"

#include "catalogue/precosabores.h"
#include "core/dinheiro.h"
#include "core/registro.h"
#include "core/relogio.h"

#include <QAbstractItemModel>
#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>

QVariant celulaLinha(const QAbstractItemModel *m, int linha, int coluna)
{
    // A column the model does not have (the 12-column tab reader) reads as empty.
    if (coluna >= m->columnCount())
        return QVariant();
    return m->index(linha, coluna).data();
}

Dinheiro calculaPreco(const QAbstractItemModel *model)
{
    return totalDasLinhas(model);
}

Dinheiro totalDasLinhas(const QAbstractItemModel *model)
{
    if (!model)
        return Dinheiro();
    const bool media = mediaSabores();
    Dinheiro total;
    ItemAberto item;
    QList<Dinheiro> sabores;
    double qtdeItem = 0.0;
    auto fechar = [&]() {
        if (!sabores.isEmpty())
            total += valorItem(sabores, qtdeItem, {}, media);
        sabores.clear();
    };
    for (int i = 0; i < model->rowCount(); ++i) {
        const double qtde = celulaLinha(model, i, ColunaLinha::Qtde).toDouble();
        const Dinheiro preco = Dinheiro::deVariant(celulaLinha(model, i, ColunaLinha::Preco));
        if (celulaLinha(model, i, ColunaLinha::TipoMenu).toInt() != 1) {
            // An add-on prices the same whichever item it is counted with.
            total += valorItem({}, 0, {{qtde, preco}}, media);
            continue;
        }
        const qint64 hora = celulaLinha(model, i, ColunaLinha::Hora).toLongLong();
        const int fracao = celulaLinha(model, i, ColunaLinha::Fracao).toInt();
        if (!item.continua(hora, fracao)) {
            // An item whose other flavours are missing still costs what its flavours say.
            fechar();
            item.comecar(hora, fracao);
            qtdeItem = qtde;
        }
        sabores << preco;
        if (item.contar())
            fechar();
    }
    fechar();
    return total;
}

void lerPedidosMesa(int idMesa, QSqlQueryModel *model)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select id_pedido, total,status from pedido where id_mesa=:idmesa"));
    q.bindValue(QStringLiteral(":idmesa"), idMesa);
    if (!q.exec()) {
        qCWarning(lcOrders) << "lerPedidosMesa error:" << textoErro(q.lastError());
        return;
    }
    if (model)
        model->setQuery(q);
}

bool atualizaPedidoMesa(int idPedido, int numMesa, int status, const QString &userEntrada, int esperaMinutos,
                        const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("update pedido set status=:status,user_entrada=:userentrada, user_entrega=:userentrega,"
                             "horario=:horario,limite=:limite where id_pedido=:idpedido"));
    q.bindValue(QStringLiteral(":status"), status);
    q.bindValue(QStringLiteral(":userentrada"), userEntrada);
    q.bindValue(QStringLiteral(":userentrega"), QStringLiteral("%1 %2").arg(QStringLiteral("Mesa")).arg(numMesa));
    q.bindValue(QStringLiteral(":horario"), Relogio::agoraSegundos());
    // A table's order is late only once the shop's wait has passed, as a counter order.
    q.bindValue(QStringLiteral(":limite"), Relogio::agoraSegundos() + 60 * qint64(esperaMinutos));
    q.bindValue(QStringLiteral(":idpedido"), idPedido);
    if (!q.exec()) {
        qCWarning(lcOrders) << "atualizaPedidoMesa error:" << textoErro(q.lastError());
        return false;
    }
    return true;
}
