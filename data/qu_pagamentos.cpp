/*
 * Writes and reads an order's payment rows (formapagto) and a rider's change transfers
 * (transferencia). GravaFormaPagto gathers the non-zero payments into parallel column lists. It
 * lets Interno::cercarTurnos move any payment dated inside a cashier's signed shift, then inserts
 * every row in one statement through Interno::inserirLinhas on the same connection, so the dates
 * written are the adjusted ones. The read functions build their select lists from the ColunaSelect
 * tables, and each table's static_assert keeps it in step with the column enum that callers index
 * by.
 */
#include "data/qu_pagamentos.h"

#include "core/dinheiro.h"
#include "core/registro.h"
#include "data/qu_auditoria.h"
#include "data/qu_interno.h"

#include <QHash>
#include <QSqlQueryModel>

namespace QueryUtility::Interno {

// Each payment belongs to exactly one shift of its cashier. The cashier's shift rows are
// read under a shared lock: a signature holds its open row's exclusive lock from before it
// reads the takings until it commits, so either the signature waits for this unit and
// counts the payment, or this unit waits for the signature and sees it. A payment dated at
// or before the cashier's last signed close (a sale begun before the signature, or a
// station whose clock is behind) is dated the second after it: in the next shift, which
// starts there.
bool cercarTurnos(const QVariantList &caixas, QVariantList *datas, const QSqlDatabase &db)
{
    // Holds one lookup per distinct cashier: caixa 0 is skipped, and a repeated cashier reuses the
    // close already read.
    QHash<int, qint64> fechamentos;
    for (const QVariant &c : caixas) {
        const int caixa = c.toInt();
        if (caixa == 0 || fechamentos.contains(caixa))
            continue;
        QSqlQuery q(db);
        // Closes with id_gerente 0 are ignored, because the case yields null and max skips nulls.
        // coalesce turns "no signed close" into 0, which the second loop treats as no limit.
        q.prepare(QStringLiteral("select coalesce(max(case when id_gerente<>0 then horario end), 0) from "
                                 "fechamentocaixa where id_usuario=:caixa lock in share mode"));
        q.bindValue(QStringLiteral(":caixa"), caixa);
        if (!executar(q, "cercarTurnos") || !q.next())
            return false;
        fechamentos.insert(caixa, q.value(0).toLongLong());
    }
    // datas must have one entry per entry of caixas, index for index. Example: with a last signed
    // close at 1000, payments dated 990 or 1000 become 1001, and one dated 1005 is kept. Cashier 0
    // and cashiers with no signed close read 0 from the hash, so their dates are left as they are.
    for (int i = 0; i < caixas.size(); ++i) {
        const qint64 fechamento = fechamentos.value(caixas.at(i).toInt());
        if (fechamento != 0 && (*datas)[i].toLongLong() <= fechamento)
            (*datas)[i] = fechamento + 1;
    }
    return true;
}

} // namespace QueryUtility::Interno

namespace {

using QueryUtility::Interno::ColunaSelect;
// Each entry pairs an enum name with its select expression. colunasSelect joins the expressions
// into the select list, and the static_assert stops the build when an entry is missing or out of
// order, so a new column goes into the enum and this table together.
constexpr ColunaSelect COLUNAS_PAGAMENTO_PEDIDO[] = {
    {ColunaPagamentoPedido::Data, "formapagto.data"},
    {ColunaPagamentoPedido::Valor, "valor"},
    {ColunaPagamentoPedido::Modo, "modopagto"},
};
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_PAGAMENTO_PEDIDO, ColunaPagamentoPedido::Quantas),
              "COLUNAS_PAGAMENTO_PEDIDO: one expression per name of ColunaPagamentoPedido, in its order");

constexpr ColunaSelect COLUNAS_FORMA_PAGTO[] = {
    {ColunaFormaPagto::Id, "id_formapagto"},
    {ColunaFormaPagto::Valor, "valor"},
    {ColunaFormaPagto::Troco, "troco"},
};
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_FORMA_PAGTO, ColunaFormaPagto::Quantas),
              "COLUNAS_FORMA_PAGTO: one expression per name of ColunaFormaPagto, in its order");

constexpr ColunaSelect COLUNAS_FORMA_PAGTO_PEDIDO[] = {
    {ColunaFormaPagtoPedido::NomeModo, "modo_pagamento"},
    {ColunaFormaPagtoPedido::Bandeira, "nomebandeira"},
    {ColunaFormaPagtoPedido::Valor, "valor"},
    {ColunaFormaPagtoPedido::Troco, "troco"},
    {ColunaFormaPagtoPedido::Modo, "modopagto"},
};
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_FORMA_PAGTO_PEDIDO, ColunaFormaPagtoPedido::Quantas),
              "COLUNAS_FORMA_PAGTO_PEDIDO: one expression per name of ColunaFormaPagtoPedido, in its order");

} // namespace

bool QueryUtility::Pagamentos::GravaFormaPagto(int idPedido, const QList<LinhaPagamento> &pagamentos,
                                               const QSqlDatabase &db)
{
    // A part of nothing (a sale the cashback or a voucher paid whole) is no payment.
    QVariantList pedidos, valores, trocos, modos, bandeiras, caixas, datas;
    // The seven lists grow together, one entry per kept payment, so index i in every list
    // describes the same row.
    for (const LinhaPagamento &p : pagamentos) {
        if (p.valor.zero())
            continue;
        pedidos << idPedido;
        valores << p.valor.paraVariant();
        trocos << p.troco.paraVariant();
        modos << p.modo;
        bandeiras << p.bandeira;
        caixas << p.caixa;
        datas << p.data;
    }
    if (pedidos.isEmpty())
        return true;
    // Runs only when there is something to write, so no shift rows are locked for an order with no
    // non-zero payments.
    if (!Interno::cercarTurnos(caixas, &datas, db))
        return false;
    QString erro;
    if (Interno::inserirLinhas(
            QStringLiteral("insert into formapagto (id_pedido, valor, troco, modopagto, id_bandeira, id_caixa, data)"),
            {pedidos, valores, trocos, modos, bandeiras, caixas, datas}, "GravaFormaPagto", &erro, db))
        return true;
    // The insert's error text goes to the audit trail on the same connection before false is
    // returned.
    QueryUtility::Auditoria::GravarAuditoria(QStringLiteral("GravaFormaPagto ") + erro, false, db);
    return false;
}

Dinheiro QueryUtility::Pagamentos::LerTotalPago(int idPedido)
{
    QSqlQuery q;
    // With no payment rows the sum is SQL null, and that null is what Dinheiro::deVariant
    // receives.
    q.prepare(QStringLiteral("select sum(valor) from formapagto where formapagto.id_pedido=:id"));
    q.bindValue(QStringLiteral(":id"), idPedido);
    q.exec();
    if (q.lastError().isValid())
        qCWarning(lcData) << textoErro(q.lastError());
    return q.next() ? Dinheiro::deVariant(q.value(0)) : Dinheiro();
}

bool QueryUtility::Pagamentos::LerCaixaPagamento(int idPedido, int *idCaixa, qint64 *data, bool *ok)
{
    QSqlQuery q;
    q.prepare(
        QStringLiteral("select id_caixa, data from formapagto where id_pedido=:id order by id_formapagto limit 1"));
    q.bindValue(QStringLiteral(":id"), idPedido);
    const bool rodou = Interno::executar(q, "LerCaixaPagamento");
    // ok may be null. *idCaixa and *data are written only when a row was found, and "first" means
    // the lowest id_formapagto.
    if (ok)
        *ok = rodou;
    if (!rodou || !q.next())
        return false;
    *idCaixa = q.value(0).toInt();
    *data = q.value(1).toLongLong();
    return true;
}

bool QueryUtility::Pagamentos::LerIdsFormaPagto(int idPedido, QSqlQueryModel *model)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select ") + Interno::colunasSelect(COLUNAS_FORMA_PAGTO)
              + QStringLiteral(" from formapagto where id_pedido=:id order by id_formapagto"));
    q.bindValue(QStringLiteral(":id"), idPedido);
    return Interno::preencherModelo(q, model, "LerIdsFormaPagto");
}

int QueryUtility::Pagamentos::LerTransferenciaPedido(int idPedido, int *idCaixa, int *idEntrega, qint64 *horario)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select id_caixa, id_entrega, horario from transferencia where id_pedido=:id "
                             "order by id_transf limit 1"));
    q.bindValue(QStringLiteral(":id"), idPedido);
    if (!Interno::executar(q, "LerTransferenciaPedido"))
        return -1;
    // The three outputs are written only when 1 is returned. The first transfer is the one with
    // the lowest id_transf.
    if (!q.next())
        return 0;
    *idCaixa = q.value(0).toInt();
    *idEntrega = q.value(1).toInt();
    *horario = q.value(2).toLongLong();
    return 1;
}

bool QueryUtility::Pagamentos::GravarTransferenciaPedido(int idCaixa, int idEntrega, int idFormaPagto, int idPedido,
                                                         Dinheiro valor, Dinheiro total, qint64 horario)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("insert into transferencia (id_caixa, id_entrega, id_formapagto, id_pedido, valor, "
                             "total, horario) values (:idcaixa, :identrega, :idformapagto, :idpedido, :valor, "
                             ":total, :horario)"));
    q.bindValue(QStringLiteral(":idcaixa"), idCaixa);
    q.bindValue(QStringLiteral(":identrega"), idEntrega);
    q.bindValue(QStringLiteral(":idformapagto"), idFormaPagto);
    q.bindValue(QStringLiteral(":idpedido"), idPedido);
    // Money goes through Dinheiro::paraVariant, the same conversion GravaFormaPagto uses for
    // formapagto.
    q.bindValue(QStringLiteral(":valor"), valor.paraVariant());
    q.bindValue(QStringLiteral(":total"), total.paraVariant());
    q.bindValue(QStringLiteral(":horario"), horario);
    return Interno::executar(q, "GravarTransferenciaPedido");
}

void QueryUtility::Pagamentos::LerPagamentosPedido(int idPedido, QSqlQueryModel *model)
{
    QSqlQuery q;
    // There is no order by here, unlike LerFormaPagtoPedido. After a failed statement the model
    // keeps its previous query.
    q.prepare(QStringLiteral("select ") + Interno::colunasSelect(COLUNAS_PAGAMENTO_PEDIDO)
              + QStringLiteral(" from formapagto where formapagto.id_pedido=:id"));
    q.bindValue(QStringLiteral(":id"), idPedido);
    if (!q.exec()) {
        qCWarning(lcData) << textoErro(q.lastError());
        return;
    }
    model->setQuery(q);
}

bool QueryUtility::Pagamentos::LerFormaPagtoPedido(int idPedido, QSqlQueryModel *model)
{
    QSqlQuery q;
    // The left joins keep a payment whose code has no modo_pag row, or whose id_bandeira matches
    // no brand; those name columns are then null. The join is on modo_pag.mask because
    // formapagto.modopagto stores the mode's code, not its id.
    q.prepare(QStringLiteral("select ") + QueryUtility::Interno::colunasSelect(COLUNAS_FORMA_PAGTO_PEDIDO)
              + QStringLiteral(
                  " from formapagto "
                  "left join modo_pag on formapagto.modopagto=modo_pag.mask "
                  "left join bandeira_cartaocredito on formapagto.id_bandeira=bandeira_cartaocredito.id_bandeira "
                  "where formapagto.id_pedido=:id order by formapagto.id_formapagto"));
    q.bindValue(QStringLiteral(":id"), idPedido);
    if (!q.exec()) {
        qCWarning(lcData) << textoErro(q.lastError());
        return false;
    }
    model->setQuery(q);
    return true;
}
