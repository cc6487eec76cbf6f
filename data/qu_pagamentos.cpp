#include "data/qu_pagamentos.h"

#include "data/qu_auditoria.h"
#include "data/qu_interno.h"

#include <QSqlQueryModel>

bool QueryUtility::GravaFormaPagto(int idPedido, const QVariantList &valor, const QVariantList &troco,
                                   const QVariantList &modo, const QVariantList &idBandeira,
                                   const QVariantList &idCaixa, const QVariantList &data)
{
    const int n = valor.size();
    if (troco.size() != n || modo.size() != n || idBandeira.size() != n || idCaixa.size() != n
        || data.size() != n) {
        qDebug() << "GravaFormaPagto error: listas de tamanhos diferentes";
        return false;
    }
    if (n == 0)
        return true;
    QSqlQuery q;
    q.prepare(QStringLiteral("%1 %2").arg(
        QStringLiteral("insert into formapagto (id_pedido, valor, troco, modopagto, id_bandeira, id_caixa, data)"),
        QStringLiteral("values (:id_pedido, :valor,:troco, :modo, :id_bandeira, :id_caixa, :data)")));
    for (int i = 0; i < n; ++i) {
        q.bindValue(QStringLiteral(":id_pedido"), idPedido);
        q.bindValue(QStringLiteral(":valor"), valor.at(i));
        q.bindValue(QStringLiteral(":troco"), troco.at(i));
        q.bindValue(QStringLiteral(":modo"), modo.at(i));
        q.bindValue(QStringLiteral(":id_bandeira"), idBandeira.at(i));
        q.bindValue(QStringLiteral(":id_caixa"), idCaixa.at(i));
        q.bindValue(QStringLiteral(":data"), data.at(i));
        if (!q.exec()) {
            GravarAuditoria(QStringLiteral("GravaFormaPagto ") + q.lastError().text(), false);
            return false;
        }
    }
    return true;
}

double QueryUtility::LerTotalPago(int idPedido)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select sum(valor) from formapagto where formapagto.id_pedido=:id"));
    q.bindValue(QStringLiteral(":id"), idPedido);
    q.exec();
    qDebug() << q.lastError().text();
    return q.next() ? q.value(0).toDouble() : 0.0;
}

void QueryUtility::LerPagamentosPedido(int idPedido, QSqlQueryModel *model)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select formapagto.data, valor,modopagto from formapagto where formapagto.id_pedido=:id"));
    q.bindValue(QStringLiteral(":id"), idPedido);
    if (!q.exec()) {
        qDebug() << q.lastError().text();
        return;
    }
    model->setQuery(q);
}

bool QueryUtility::LerFormaPagtoPedido(int idPedido, QSqlQueryModel *model)
{
    QSqlQuery q;
    q.prepare(QStringLiteral(
        "select modo_pagamento, nomebandeira, valor, troco, modopagto from formapagto "
        "left join modo_pag on formapagto.modopagto=modo_pag.mask "
        "left join bandeira_cartaocredito on formapagto.id_bandeira=bandeira_cartaocredito.id_bandeira "
        "where formapagto.id_pedido=:id order by formapagto.id_formapagto"));
    q.bindValue(QStringLiteral(":id"), idPedido);
    if (!q.exec()) {
        qDebug() << q.lastError().text();
        return false;
    }
    model->setQuery(q);
    return true;
}
