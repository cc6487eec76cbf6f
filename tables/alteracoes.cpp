/*
 * Logs a change to an order line's quantity in the alteracao table. The old quantity, name and
 * unit price are read from the model's row. The price id and the user who entered the line come
 * from the model when it has the Usuario column, and otherwise from the database by the line's
 * detail id. Returns false, after logging, when either query fails.
 */
#include "tables/alteracoes.h"
#include "core/dinheiro.h"

#include "core/globais.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "core/sessao.h"
#include "core/texto.h"
#include "orders/linhaspedido.h"

#include <QAbstractItemModel>
#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

namespace {
constexpr int COL_ID_PRECO = 16;
}

bool gravaAlteracao(double qtdeNova, const QAbstractItemModel *modelo, int linha)
{
    auto celula = [&](int coluna) { return modelo->index(linha, coluna).data(); };
    const double qtdeOrg = celula(ColunaLinha::Qtde).toDouble();
    const double preco = celula(ColunaLinha::Preco).toDouble();
    const QString item = celula(ColunaLinha::Nome).toString();
    int idPreco = 0;
    QString userEntrada;
    // A model that reaches the Usuario column is read directly, with the price id taken from
    // column 16.
    if (modelo->columnCount() > ColunaLinha::Usuario) {
        idPreco = celula(COL_ID_PRECO).toInt();
        userEntrada = celula(ColunaLinha::Usuario).toString();
    } else {
        QSqlQuery q;
        q.prepare(QStringLiteral("select cardapio.id_preco, usuario.username from pedido_detalhe "
                                 "inner join cardapio on pedido_detalhe.id_cardapio=cardapio.id_cardapio "
                                 "left join usuario on pedido_detalhe.id_usuario=usuario.id_usuario "
                                 "where pedido_detalhe.id_pedidodetalhe=:id"));
        q.bindValue(QStringLiteral(":id"), celula(ColunaLinha::IdDetalhe).toInt());
        // A detail id with no row is treated as a failure, the same as a query error.
        if (!q.exec() || !q.next()) {
            qCWarning(lcTables) << "gravaAlteracao" << textoErro(q.lastError());
            return false;
        }
        idPreco = q.value(0).toInt();
        userEntrada = q.value(1).toString();
    }

    // Cutting 3 items to 1 at 12.50 gives a saldo of -2 and a valorAlt of -25.00.
    const double saldo = qtdeNova - qtdeOrg;
    QSqlQuery q;
    q.prepare(QStringLiteral("insert into alteracao (userCaixa, userEntrada,quantOrg,quantFinal,saldo,idPreco,item,"
                             "precoUnit,valorAlt,dataHora) values (:userCaixa, :userEntrada,:quantOrg,:quantFinal,"
                             ":saldo,:idPreco,:item,:precoUnit,:valorAlt,:dataHora)"));
    // A null session user is stored as an empty string rather than NULL.
    q.bindValue(QStringLiteral(":userCaixa"),
                sessao().usuario.isNull() ? QString(QLatin1String("")) : sessao().usuario);
    // The left join gives a null username when the line has no user; that is stored as an empty
    // string too.
    q.bindValue(QStringLiteral(":userEntrada"), userEntrada.isNull() ? QString(QLatin1String("")) : userEntrada);
    q.bindValue(QStringLiteral(":quantOrg"), qtdeOrg);
    q.bindValue(QStringLiteral(":quantFinal"), qtdeNova);
    q.bindValue(QStringLiteral(":saldo"), saldo);
    q.bindValue(QStringLiteral(":idPreco"), idPreco);
    q.bindValue(QStringLiteral(":item"), item);
    q.bindValue(QStringLiteral(":precoUnit"), preco);
    q.bindValue(QStringLiteral(":valorAlt"), Dinheiro::reais(saldo * preco).paraVariant());
    // The time is stored as text in the yy-MM-dd hh:mm:ss form.
    q.bindValue(QStringLiteral(":dataHora"), Relogio::agora().toString(QStringLiteral("yy-MM-dd hh:mm:ss")));
    if (!q.exec()) {
        qCWarning(lcTables) << "gravaAlteracao" << textoErro(q.lastError());
        return false;
    }
    return true;
}
