/*
 * Re-reads a bill's money inside the unit that will write it and compares it with what the window
 * showed, giving Igual, Mudou or Falhou. Each check locks what it reads: the order through
 * lerPedidoTravado, instalments with "for update", and open-account orders one by one in ascending
 * id order. The caller must have begun a transaction on db, and it rolls back on anything but
 * Igual. conferirMesa also re-prices the order's lines with calculaPreco, and textoMesaMudou turns
 * what it read into the cashier's warning.
 */
#include "tables/conferenciaconta.h"

#include "core/codigos.h"
#include "core/registro.h"
#include "data/qu_interno.h"
#include "data/qu_itens.h"
#include "orders/linhaspedido.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <algorithm>

namespace {

// Prefixes an amount's own text with "R$ " for the messages built below.
QString reais(Dinheiro d)
{
    return QStringLiteral("R$ ") + d.texto();
}

} // namespace

// Loads the order's lines into a throwaway query model on db and prices them with calculaPreco. On
// a model error it logs and returns false, leaving *valor untouched.
bool lerValorLinhas(const QSqlDatabase &db, int idPedido, Dinheiro *valor)
{
    QSqlQueryModel linhas;
    QueryUtility::Itens::LerItensPedido(idPedido, &linhas, db);
    if (linhas.lastError().isValid()) {
        qCWarning(lcTables) << "lerValorLinhas" << textoErro(linhas.lastError());
        return false;
    }
    *valor = calculaPreco(&linhas);
    return true;
}

// The order row is locked and read before the table's people count and the lines. A missing order
// is therefore reported as Mudou only after the table query has run, and a failing statement at
// any step gives Falhou. lida is reset first, so no figure from an earlier call is left in it.
Conferencia conferirMesa(const QSqlDatabase &db, int idMesa, int idPedido, const ContaMesaVista &vista,
                         ContaMesaLida *lida)
{
    *lida = ContaMesaLida();
    if (!lerPedidoTravado(db, idPedido, &lida->pedido))
        return Conferencia::Falhou;
    QSqlQuery m(db);
    m.prepare(QStringLiteral("select num_pessoas from mesa where id_mesa=:id"));
    m.bindValue(QStringLiteral(":id"), idMesa);
    if (!QueryUtility::Interno::executar(m, "conferirMesa", lcTables))
        return Conferencia::Falhou;
    // A table row that is not found reads as zero people, and that value is compared like any
    // other count.
    lida->pessoas = m.next() ? m.value(0).toInt() : 0;
    if (!lida->pedido.existe)
        return Conferencia::Mudou;
    if (!lerValorLinhas(db, idPedido, &lida->linhas))
        return Conferencia::Falhou;
    const FigurasPedido &p = lida->pedido;
    // The stored total and the freshly priced lines must both equal the shown total, so a line
    // changed without its total being rewritten still counts as Mudou.
    const bool igual = p.total == vista.total && lida->linhas == vista.total && p.desconto == vista.desconto
        && p.voucher == vista.voucher && p.pago == vista.pago && lida->pessoas == vista.pessoas;
    return igual ? Conferencia::Igual : Conferencia::Mudou;
}

// A missing order ends the message early because there are no figures to list. The discount and
// paid lines appear only when they are not zero.
QString textoMesaMudou(const ContaMesaLida &lida)
{
    QString t = QStringLiteral("A conta desta mesa mudou em outra estação: confira o novo total.");
    if (!lida.pedido.existe)
        return t + QStringLiteral("\n\nO pedido desta mesa não existe mais.");
    t += QStringLiteral("\n\nConsumo: %1").arg(reais(lida.linhas));
    if (!lida.pedido.desconto.zero())
        t += QStringLiteral("\nDesconto: %1").arg(reais(lida.pedido.desconto));
    if (!lida.pedido.pago.zero())
        t += QStringLiteral("\nJá pago: %1").arg(reais(lida.pedido.pago));
    t += QStringLiteral("\nPessoas: %1").arg(lida.pessoas);
    return t;
}

// Igual needs the order to exist, to still carry the payment code it was listed under, and to have
// the same total and discount. *lido is filled in every case, so the caller can adopt the new
// figures.
Conferencia conferirPedido(const QSqlDatabase &db, int idPedido, int pagamento, Dinheiro total, Dinheiro desconto,
                           FigurasPedido *lido)
{
    if (!lerPedidoTravado(db, idPedido, lido))
        return Conferencia::Falhou;
    const bool igual = lido->existe && lido->pagamento == pagamento && lido->total == total
        && lido->desconto == desconto;
    return igual ? Conferencia::Igual : Conferencia::Mudou;
}

Conferencia conferirParcelas(const QSqlDatabase &db, const QList<ParcelaVista> &parcelas, QStringList *mudou)
{
    // Locked in one order by every station, so that two never wait on each other.
    QList<ParcelaVista> ordem = parcelas;
    std::sort(ordem.begin(), ordem.end(),
              [](const ParcelaVista &a, const ParcelaVista &b) { return a.idParcela < b.idParcela; });
    mudou->clear();
    for (const ParcelaVista &v : qAsConst(ordem)) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("select parcela, pago, numparcela, id_pedido from parcelamento "
                                 "where id_parcela=:id for update"));
        q.bindValue(QStringLiteral(":id"), v.idParcela);
        if (!QueryUtility::Interno::executar(q, "conferirParcelas", lcTables))
            return Conferencia::Falhou;
        // A deleted instalment adds a line and the loop goes on, so every problem lands in one
        // message. Only a failing statement stops early with Falhou.
        if (!q.next()) {
            *mudou << QStringLiteral("Uma parcela selecionada foi apagada.");
            continue;
        }
        const QString qual = QStringLiteral("Pedido %1, parcela %2").arg(q.value(3).toInt()).arg(q.value(2).toInt());
        // An instalment already paid is reported as paid even if its value also changed. The value
        // is compared only for unpaid ones.
        if (q.value(1).toInt() != 0)
            *mudou << qual + QStringLiteral(": já foi paga.");
        else if (Dinheiro::deVariant(q.value(0)) != v.valor)
            *mudou << qual + QStringLiteral(": agora vale %1.").arg(reais(Dinheiro::deVariant(q.value(0))));
    }
    return mudou->isEmpty() ? Conferencia::Igual : Conferencia::Mudou;
}

Conferencia conferirContasAberto(const QSqlDatabase &db, const QList<int> &pedidos, Dinheiro devido,
                                 Dinheiro *devidoLido)
{
    QList<int> ordem = pedidos;
    std::sort(ordem.begin(), ordem.end());
    // Sorting and then dropping duplicates means an order selected on several rows is locked and
    // summed once, and locks are taken in ascending id order.
    ordem.erase(std::unique(ordem.begin(), ordem.end()), ordem.end());
    Dinheiro soma;
    bool todos = true;
    for (int id : qAsConst(ordem)) {
        FigurasPedido f;
        if (!lerPedidoTravado(db, id, &f))
            return Conferencia::Falhou;
        // Paid meanwhile (no longer on account), cancelled or gone.
        if (!f.existe || f.pagamento != ModoPagto::Caderno || f.status == StatusPedido::Cancelado) {
            // An order that left the account does not stop the loop, so the remaining orders are
            // still locked, but the whole check ends as Mudou.
            todos = false;
            continue;
        }
        soma += f.devido();
    }
    *devidoLido = qMax(Dinheiro(), soma);
    // The sum is clamped at zero before the comparison, as the window clamps its own open-account
    // total. For example, orders owing 50.00 and -60.00 read as 0.00.
    return todos && *devidoLido == devido ? Conferencia::Igual : Conferencia::Mudou;
}
