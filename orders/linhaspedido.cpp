/*
 * Turns the rows of an order-lines model into per-line values and display text, and holds two
 * statements on a table's orders. cobradosDasLinhas is where a model's rows become LinhaValor
 * entries for valoresCobrados under regraSabores(). totalDasLinhas, calculaPreco and
 * textosLinhasPedido all build on it, so a total and the shown lines agree. precificarLinhas feeds
 * the same rule with lines not yet written, leaving their stored value empty so each is priced
 * anew.
 */
#include "orders/linhaspedido.h"

#include "catalogue/precosabores.h"
#include "core/dinheiro.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "data/qu_ifood.h"
#include "data/qu_itens.h"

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

QList<Dinheiro> cobradosDasLinhas(const QAbstractItemModel *model)
{
    // A null model gives no values, so the total is zero and no text rows are produced.
    if (!model)
        return {};
    QList<LinhaValor> linhas;
    linhas.reserve(model->rowCount());
    for (int i = 0; i < model->rowCount(); ++i) {
        auto val = [&](int c) { return celulaLinha(model, i, c); };
        // Cells are read through celulaLinha, so a column missing from a narrower model reaches
        // the rule as an empty value.
        linhas.append({val(ColunaLinha::Hora).toLongLong(), val(ColunaLinha::TipoMenu).toInt(),
                       val(ColunaLinha::Fracao).toInt(), val(ColunaLinha::Qtde).toDouble(),
                       Dinheiro::deVariant(val(ColunaLinha::Preco)), Dinheiro::deVariant(val(ColunaLinha::Valor))});
    }
    return valoresCobrados(linhas, regraSabores());
}

void precificarLinhas(QVector<QueryUtility::Itens::LinhaPedido> *linhas)
{
    QList<LinhaValor> entrada;
    entrada.reserve(linhas->size());
    // The stored value is passed empty so that valoresLinhas prices each line from scratch.
    for (const QueryUtility::Itens::LinhaPedido &l : qAsConst(*linhas))
        entrada.append({l.hora, l.tipoMenu, l.fracao, l.qtde, l.preco, Dinheiro()});
    const QList<Dinheiro> valores = valoresLinhas(entrada, regraSabores());
    // Results are written back by position, one per input line.
    for (int i = 0; i < linhas->size(); ++i)
        (*linhas)[i].valor = valores.at(i);
}

Dinheiro totalDasLinhas(const QAbstractItemModel *model)
{
    Dinheiro total;
    for (Dinheiro v : cobradosDasLinhas(model))
        total += v;
    return total;
}

QStringList titulosLinhasPedido()
{
    return {QStringLiteral("Qtde"),    QStringLiteral("Descrição"), QStringLiteral("Categoria"),
            QStringLiteral("Tamanho"), QStringLiteral("Obs."),      QStringLiteral("Preço (R$)")};
}

QList<QStringList> textosLinhasPedido(const QAbstractItemModel *model)
{
    const QList<Dinheiro> cobrados = cobradosDasLinhas(model);
    QList<QStringList> linhas;
    // Rows are counted from the charged values, so a null model yields an empty list.
    for (int r = 0; r < cobrados.size(); ++r) {
        auto val = [&](int c) { return celulaLinha(model, r, c); };
        const QString fracao = val(ColunaLinha::Fracao).toString();
        QString descricao = val(ColunaLinha::Nome).toString();
        // Only a flavour line gets the prefix: more than one option, menu type 1 and a fraction
        // other than "1"; fraction "3" on "Calabresa" reads "1/3 Calabresa".
        if (val(ColunaLinha::Opcoes).toInt() > 1 && val(ColunaLinha::TipoMenu).toInt() == 1
            && fracao != QLatin1String("1"))
            descricao = QStringLiteral("1/%1 %2").arg(fracao, descricao);
        linhas.append({val(ColunaLinha::Qtde).toString(), descricao, val(ColunaLinha::Menu).toString(),
                       val(ColunaLinha::Tamanho).toString(), val(ColunaLinha::Obs).toString(), cobrados.at(r).texto()});
    }
    return linhas;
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
    // A null model is allowed; the statement then only runs.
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
    // Example: numMesa 7 stores "Mesa 7".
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
