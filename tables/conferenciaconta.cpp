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

QString reais(Dinheiro d)
{
    return QStringLiteral("R$ ") + d.texto();
}

} // namespace

bool lerPedidoTravado(const QSqlDatabase &db, int idPedido, FigurasPedido *f)
{
    *f = FigurasPedido();
    // The row lock first: every later read of this unit sees what was committed before it.
    // It is taken by a write: a locking read holds on its own node of a cluster only, so a
    // change of the order committed on another node meanwhile would go unseen; the write
    // meets it at commit and the unit is refused (and run again) instead.
    QSqlQuery trava(db);
    trava.prepare(QStringLiteral("update pedido set versao = versao + 1 where id_pedido=:id"));
    trava.bindValue(QStringLiteral(":id"), idPedido);
    if (!QueryUtility::Interno::executar(trava, "lerPedidoTravado", lcTables))
        return false;
    QSqlQuery p(db);
    p.prepare(QStringLiteral("select status, pagamento, total, desconto, voucher, servico, entrega, couvert "
                             "from pedido where id_pedido=:id for update"));
    p.bindValue(QStringLiteral(":id"), idPedido);
    if (!QueryUtility::Interno::executar(p, "lerPedidoTravado", lcTables))
        return false;
    if (!p.next())
        return true;
    f->existe = true;
    f->status = p.value(0).toInt();
    f->pagamento = p.value(1).toInt();
    f->total = Dinheiro::deVariant(p.value(2));
    f->desconto = Dinheiro::deVariant(p.value(3));
    f->voucher = Dinheiro::deVariant(p.value(4));
    f->servico = Dinheiro::deVariant(p.value(5));
    f->entrega = Dinheiro::deVariant(p.value(6));
    f->couvert = Dinheiro::deVariant(p.value(7));
    QSqlQuery pago(db);
    pago.prepare(QStringLiteral("select coalesce(sum(valor), 0) from formapagto where id_pedido=:id"));
    pago.bindValue(QStringLiteral(":id"), idPedido);
    if (!QueryUtility::Interno::executar(pago, "lerPedidoTravado", lcTables) || !pago.next())
        return false;
    f->pago = Dinheiro::deVariant(pago.value(0));
    return true;
}

bool lerValorLinhas(const QSqlDatabase &db, int idPedido, Dinheiro *valor)
{
    QSqlQueryModel linhas;
    QueryUtility::LerItensPedido(idPedido, &linhas, db);
    if (linhas.lastError().isValid()) {
        qCWarning(lcTables) << "lerValorLinhas" << textoErro(linhas.lastError());
        return false;
    }
    *valor = calculaPreco(&linhas);
    return true;
}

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
    lida->pessoas = m.next() ? m.value(0).toInt() : 0;
    if (!lida->pedido.existe)
        return Conferencia::Mudou;
    if (!lerValorLinhas(db, idPedido, &lida->linhas))
        return Conferencia::Falhou;
    const FigurasPedido &p = lida->pedido;
    const bool igual = p.total == vista.total && lida->linhas == vista.total && p.desconto == vista.desconto
        && p.voucher == vista.voucher && p.pago == vista.pago && lida->pessoas == vista.pessoas;
    return igual ? Conferencia::Igual : Conferencia::Mudou;
}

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
        if (!q.next()) {
            *mudou << QStringLiteral("Uma parcela selecionada foi apagada.");
            continue;
        }
        const QString qual = QStringLiteral("Pedido %1, parcela %2").arg(q.value(3).toInt()).arg(q.value(2).toInt());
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
    ordem.erase(std::unique(ordem.begin(), ordem.end()), ordem.end());
    Dinheiro soma;
    bool todos = true;
    for (int id : qAsConst(ordem)) {
        FigurasPedido f;
        if (!lerPedidoTravado(db, id, &f))
            return Conferencia::Falhou;
        // Paid meanwhile (no longer on account), cancelled or gone.
        if (!f.existe || f.pagamento != ModoPagto::Caderno || f.status == StatusPedido::Cancelado) {
            todos = false;
            continue;
        }
        soma += f.devido();
    }
    *devidoLido = qMax(Dinheiro(), soma);
    return todos && *devidoLido == devido ? Conferencia::Igual : Conferencia::Mudou;
}
