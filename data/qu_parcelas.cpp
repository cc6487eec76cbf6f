/*
 * Stores and reads instalments (parcelamento rows): it writes a sale's instalments, settles one,
 * lists them for the booklet screens, period reports and overdue lists, and sums balances. Most
 * lists are the carne() select (COLUNAS_PARCELA plus the joins in kCarneJuncoes) with a where
 * clause appended, so their columns follow ColunaParcela. The local helpers preencher, soma and
 * lerPeriodo run a prepared query and either load a model or return a Dinheiro sum. Dates are
 * epoch seconds, with day bounds at local midnight from inicioDoDia. The all-customer sums and the
 * overdue customer list leave out customers who have a judicial row.
 */
#include "data/qu_parcelas.h"

#include "core/registro.h"
#include "core/relogio.h"
#include "core/utilitarios.h"
#include "data/qu_interno.h"
#include "data/qu_auditoria.h"

#include <QSqlQueryModel>

namespace {

using QueryUtility::Interno::ColunaSelect;
// Callers index models by ColunaParcela, so the order of entries matters, and the assert below
// checks it. IdModo comes from the left join on modo_pag, so it is null when the stored code
// matches no mode.
constexpr ColunaSelect COLUNAS_PARCELA[] = {
    {ColunaParcela::Data, "parcelamento.data"},
    {ColunaParcela::Numero, "numparcela"},
    {ColunaParcela::Nome, "cliente.nome"},
    {ColunaParcela::Pedido, "pedido.id_pedido"},
    {ColunaParcela::Venda, "horario"},
    {ColunaParcela::Valor, "parcela"},
    {ColunaParcela::Id, "id_parcela"},
    {ColunaParcela::Fone, "cliente.fone"},
    {ColunaParcela::Celular, "cliente.celular"},
    {ColunaParcela::Modo, "parcelamento.modopagto"},
    {ColunaParcela::IdModo, "modo_pag.id_modopag"},
};
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_PARCELA, ColunaParcela::Quantas),
              "COLUNAS_PARCELA: one expression per name of ColunaParcela, in its order");

// The period list appends this after COLUNAS_PARCELA, so its enum continues past
// ColunaParcela::Quantas. Subtracting that count turns ColunaParcelaPeriodo::Caixa into this
// table's own index, and Quantas into its length.
constexpr ColunaSelect COLUNAS_PARCELA_PERIODO[] = {
    {ColunaParcelaPeriodo::Caixa - ColunaParcela::Quantas, "usuario.nome"},
};
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_PARCELA_PERIODO,
                                                    ColunaParcelaPeriodo::Quantas - ColunaParcela::Quantas),
              "COLUNAS_PARCELA_PERIODO: one expression per name of ColunaParcelaPeriodo, in its order");

// The query using this has no where clause and groups by customer, so Total is the sum of every
// instalment of that customer, paid or not.
constexpr ColunaSelect COLUNAS_CLIENTE_PARCELAMENTO[] = {
    {ColunaClienteParcelamento::Data, "parcelamento.data"}, {ColunaClienteParcelamento::Total, "sum(parcela) as total"},
    {ColunaClienteParcelamento::Nome, "cliente.nome"},      {ColunaClienteParcelamento::Celular, "cliente.celular"},
    {ColunaClienteParcelamento::Fone, "cliente.fone"},
};
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_CLIENTE_PARCELAMENTO, ColunaClienteParcelamento::Quantas),
              "COLUNAS_CLIENTE_PARCELAMENTO: one expression per name of ColunaClienteParcelamento, in its order");

// The same expressions as the first nine entries of COLUNAS_PARCELA, without the mode columns,
// because the open-instalments query has no modo_pag join.
constexpr ColunaSelect COLUNAS_PARCELA_ABERTA[] = {
    {ColunaParcelaAberta::Data, "parcelamento.data"}, {ColunaParcelaAberta::Numero, "numparcela"},
    {ColunaParcelaAberta::Nome, "cliente.nome"},      {ColunaParcelaAberta::Pedido, "pedido.id_pedido"},
    {ColunaParcelaAberta::Venda, "horario"},          {ColunaParcelaAberta::Valor, "parcela"},
    {ColunaParcelaAberta::Id, "id_parcela"},          {ColunaParcelaAberta::Fone, "cliente.fone"},
    {ColunaParcelaAberta::Celular, "cliente.celular"}};
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_PARCELA_ABERTA, ColunaParcelaAberta::Quantas),
              "COLUNAS_PARCELA_ABERTA: one expression per name of ColunaParcelaAberta, in its order");

// The inner joins drop an instalment whose order or customer row is missing. The modo_pag join is
// a left join, so rows whose code matches no mode stay listed. The text ends in a space so a where
// clause can be appended directly.
const char *const kCarneJuncoes = " from parcelamento "
                                  "inner join pedido on parcelamento.id_pedido=pedido.id_pedido "
                                  "inner join cliente on parcelamento.id_cliente=cliente.id_cliente "
                                  "left join modo_pag on modo_pag.mask=parcelamento.modopagto ";

QString carne()
{
    return QStringLiteral("select ") + QueryUtility::Interno::colunasSelect(COLUNAS_PARCELA)
        + QLatin1String(kCarneJuncoes);
}

// An order's instalments by number. The customer comes from the instalment itself:
// counter orders sold on account have no address but do have instalments.
const char *const kParcelasPedido =
    "select numparcela, parcela, data, pago, cliente.nome, pedido.total from parcelamento "
    "inner join pedido on parcelamento.id_pedido=pedido.id_pedido "
    "inner join cliente on parcelamento.id_cliente=cliente.id_cliente "
    "where parcelamento.id_pedido=:id order by numparcela";

// The audit trail keeps it only while auditing is on.
void auditarFalha(const QString &texto)
{
    // Writes through the default connection, even when the failing statement used another db.
    QueryUtility::Auditoria::GravarAuditoria(texto, false);
}

// Seconds since the epoch of local 00:00:00 on d.
qint64 inicioDoDia(const QDate &d)
{
    return QDateTime(d, QTime(0, 0, 0)).toSecsSinceEpoch();
}
qint64 hojeMeiaNoite()
{
    // Today's local midnight, taken from Relogio::agora rather than the system clock directly.
    return inicioDoDia(Relogio::agora().date());
}

bool preencher(QSqlQuery &q, QSqlQueryModel *modelo, const char *tag, bool limpar = false)
{
    // A null tag runs q.exec() directly, and a tag goes through Interno::executar with that tag.
    const bool ok = tag ? QueryUtility::Interno::executar(q, tag) : q.exec();
    if (!ok)
        return false;
    // limpar clears the model only after a successful run, so a failed query leaves the previous
    // rows on screen.
    if (limpar)
        modelo->clear();
    modelo->setQuery(q);
    return true;
}

Dinheiro soma(QSqlQuery &q, const char *tag, bool *ok)
{
    // *ok reports whether the statement ran, and a failed run returns an empty Dinheiro. A
    // successful run takes the first value via Interno::primeiroValor with 0.0 as the fallback.
    const bool rodou = tag ? QueryUtility::Interno::executar(q, tag) : q.exec();
    if (ok)
        *ok = rodou;
    if (!rodou)
        return Dinheiro();
    return Dinheiro::deVariant(QueryUtility::Interno::primeiroValor(q, 0.0));
}

// Shared by the two period lists: start day 00:00:00 up to the last day's 23:59:59, excluded.
bool lerPeriodo(const QString &sql, const QDate &inicio, QSqlQueryModel *modelo, int pago, int dias, const char *tag,
                bool limpar)
{
    // An invalid start date is rejected before any query, so the model is left as it was.
    if (!inicio.isValid()) {
        qCWarning(lcData) << tag << "error: data inválida";
        return false;
    }
    QSqlQuery q;
    q.prepare(sql);
    q.bindValue(QStringLiteral(":pago"), pago);
    q.bindValue(QStringLiteral(":inicio"), inicioDoDia(inicio));
    // The end is 23:59:59 of day inicio+dias. Example: dias 0 covers only the start day, and dias
    // 6 spans seven calendar days.
    q.bindValue(QStringLiteral(":final"), QDateTime(inicio.addDays(dias), QTime(23, 59, 59)).toSecsSinceEpoch());
    return preencher(q, modelo, tag, limpar);
}

} // namespace

bool QueryUtility::Parcelas::GravaParcelamento(const QVariantList &idPedidos, const QVariantList &idClientes,
                                               const QVariantList &parcelas, const QVariantList &datas,
                                               const QVariantList &pagos, const QVariantList &numParcelas,
                                               const QVariantList &modosPagto, const QSqlDatabase &db)
{
    const int n = idPedidos.size();
    // Every list must be as long as idPedidos, since index i of each describes one instalment. A
    // mismatch fails before anything is written.
    for (const QVariantList *l : {&idClientes, &parcelas, &datas, &pagos, &numParcelas, &modosPagto}) {
        if (l->size() != n) {
            qCWarning(lcData) << "GravaParcelamento error: listas de tamanhos diferentes";
            return false;
        }
    }
    const QString sql = QStringLiteral("%1 %2").arg(
        QStringLiteral("insert into parcelamento (id_cliente, id_pedido, parcela, data, pago, numparcela, modopagto )"),
        QStringLiteral("values (:id_cliente, :id_pedido, :parcela, :data, :pago, :numparcela, :modopagto)"));
    // One insert per instalment. A failure stops the loop after the earlier rows were already
    // sent, so whether they stay depends on the transaction db is in.
    for (int i = 0; i < n; ++i) {
        QSqlQuery q(db);
        q.prepare(sql);
        q.bindValue(QStringLiteral(":id_pedido"), idPedidos.at(i));
        q.bindValue(QStringLiteral(":id_cliente"), idClientes.at(i));
        q.bindValue(QStringLiteral(":parcela"), parcelas.at(i).toDouble());
        q.bindValue(QStringLiteral(":data"), datas.at(i));
        q.bindValue(QStringLiteral(":pago"), pagos.at(i));
        q.bindValue(QStringLiteral(":numparcela"), numParcelas.at(i));
        q.bindValue(QStringLiteral(":modopagto"), modosPagto.at(i));
        if (!q.exec()) {
            qCWarning(lcData) << "GravaParcelamento error:" << textoErro(q.lastError());
            auditarFalha(QStringLiteral("GravaParcelamento: ") + q.lastError().text());
            return false;
        }
    }
    return true;
}

bool QueryUtility::Parcelas::AtualizarParcela(int idParcela, int pago, Dinheiro parcela, int modoPagto, int idUsuario,
                                              bool *jaPaga, const QSqlDatabase &db)
{
    if (jaPaga)
        *jaPaga = false;
    QSqlQuery q(db);
    // The pago=0 condition makes settling happen once. A repeated or concurrent call on the same
    // instalment changes no row. The data column, which is read as the due date elsewhere, is
    // overwritten with the moment of payment.
    q.prepare(QStringLiteral("update parcelamento set pago=:status, data=:data, parcela=:parcela, "
                             "modopagto=:modo, id_caixa=:user where id_parcela=:id and pago=0"));
    q.bindValue(QStringLiteral(":status"), pago);
    q.bindValue(QStringLiteral(":data"), Relogio::agoraSegundos());
    q.bindValue(QStringLiteral(":parcela"), parcela.paraVariant());
    q.bindValue(QStringLiteral(":modo"), modoPagto);
    q.bindValue(QStringLiteral(":user"), idUsuario);
    q.bindValue(QStringLiteral(":id"), idParcela);
    // A failed statement returns false with *jaPaga still false, which tells it apart from the
    // case below.
    if (!Interno::executar(q, "AtualizarParcela"))
        return false;
    if (q.numRowsAffected() == 1)
        return true;
    // Zero rows changed means the instalment was already paid, or the id matched no row; both
    // report *jaPaga true.
    if (jaPaga)
        *jaPaga = true;
    return false;
}

int QueryUtility::Parcelas::LerParcelamentoPedido(int idPedido, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    q.prepare(QLatin1String(kParcelasPedido));
    q.bindValue(QStringLiteral(":id"), idPedido);
    // Fills the model with the kParcelasPedido columns and returns 1 in every case.
    preencher(q, modelo, nullptr);
    return 1;
}

bool QueryUtility::Parcelas::LerParcelasPedido(int idPedido, QList<ParcelaPedido> *parcelas)
{
    parcelas->clear();
    QSqlQuery q;
    q.prepare(QLatin1String(kParcelasPedido));
    q.bindValue(QStringLiteral(":id"), idPedido);
    if (!Interno::executar(q, "LerParcelasPedido"))
        return false;
    // Positions 0 to 5 follow the select list in kParcelasPedido, so the two must change together.
    // The list was cleared first, so it is empty after a failure.
    while (q.next()) {
        ParcelaPedido p;
        p.numero = q.value(0).toInt();
        p.valor = Dinheiro::deVariant(q.value(1));
        p.vencimento = q.value(2).toLongLong();
        p.paga = q.value(3).toInt() != 0;
        p.cliente = q.value(4).toString();
        p.totalPedido = Dinheiro::deVariant(q.value(5));
        *parcelas << p;
    }
    return true;
}

bool QueryUtility::Parcelas::LerParcelas(const QString &texto, QSqlQueryModel *modelo, int pago)
{
    QSqlQuery q;
    q.prepare(
        carne()
        + QStringLiteral("where parcelamento.pago=:pago and (cliente.nome like :nome escape '!' or "
                         "pedido.id_pedido like :nome escape '!') order by parcelamento.data asc, numparcela asc"));
    q.bindValue(QStringLiteral(":pago"), pago);
    // Both the customer name and the order number are matched against the same pattern from
    // padraoContem, with '!' as the escape character, so typing digits also finds orders.
    q.bindValue(QStringLiteral(":nome"), padraoContem(texto));
    return preencher(q, modelo, nullptr);
}

bool QueryUtility::Parcelas::lerTotalCarne(const QString &texto, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    q.prepare(
        carne()
        + QStringLiteral("where (cliente.nome like :str escape '!' or pedido.id_pedido like :str escape '!') order by "
                         "parcelamento.data asc, numparcela asc, pedido.id_pedido asc limit 300"));
    q.bindValue(QStringLiteral(":str"), padraoContem(texto));
    // No pago filter: paid and open instalments alike, at most 300 rows. The model is cleared on
    // success.
    return preencher(q, modelo, "lerTotalCarne", true);
}

bool QueryUtility::Parcelas::LerCarne(const QString &texto, QSqlQueryModel *modelo, int pago)
{
    // An empty search lists only instalments dated from today's midnight on. Any text searches
    // from local midnight of 1 January 1970, which covers every date the column can hold from then
    // on.
    const qint64 desde = texto.isEmpty() ? hojeMeiaNoite() : inicioDoDia(QDate(1970, 1, 1));
    QSqlQuery q;
    q.prepare(carne()
              + QStringLiteral("where (cliente.nome like :str escape '!' or pedido.id_pedido like :str escape '!') and "
                               "parcelamento.pago=:pago and parcelamento.data >= :data order by "
                               "parcelamento.data asc, numparcela asc, pedido.id_pedido asc limit 300"));
    q.bindValue(QStringLiteral(":str"), padraoContem(texto));
    q.bindValue(QStringLiteral(":pago"), pago);
    q.bindValue(QStringLiteral(":data"), desde);
    return preencher(q, modelo, "LerCarne", true);
}

bool QueryUtility::Parcelas::LerCarneCliente(int idCliente, QSqlQueryModel *modelo, int pago)
{
    QSqlQuery q;
    q.prepare(carne()
              + QStringLiteral("where parcelamento.id_cliente=:id and (:pago < 0 or parcelamento.pago=:pago2) order by "
                               "parcelamento.data asc, numparcela asc, pedido.id_pedido asc limit 300"));
    q.bindValue(QStringLiteral(":id"), idCliente);
    q.bindValue(QStringLiteral(":pago"), pago);
    q.bindValue(QStringLiteral(":pago2"), pago);
    // A pago below 0 lists both paid and unpaid instalments. Otherwise only rows with that exact
    // pago value are listed.
    return preencher(q, modelo, "LerCarneCliente", true);
}

bool QueryUtility::Parcelas::LerParcelasPeriodo(const QDate &inicio, QSqlQueryModel *modelo, int pago, int dias)
{
    // The carne() columns come first, then the cashier's name from usuario through id_caixa. That
    // name is the last column and is null for rows no one settled. There is no row limit, and the
    // model is not cleared first, unlike LerCarneUntilDate.
    const QString sql =
        QStringLiteral("select ") + QueryUtility::Interno::colunasSelect(COLUNAS_PARCELA) + QStringLiteral(", ")
        + QueryUtility::Interno::colunasSelect(COLUNAS_PARCELA_PERIODO)
        + QStringLiteral(
            " from parcelamento inner join pedido on parcelamento.id_pedido=pedido.id_pedido "
            "inner join cliente on parcelamento.id_cliente=cliente.id_cliente "
            "left join modo_pag on modo_pag.mask=parcelamento.modopagto "
            "left join usuario on parcelamento.id_caixa=usuario.id_usuario "
            "where parcelamento.pago=:pago and parcelamento.data >= :inicio and parcelamento.data < :final "
            "order by numparcela asc, pedido.id_pedido asc");
    return lerPeriodo(sql, inicio, modelo, pago, dias, nullptr, false);
}

bool QueryUtility::Parcelas::LerCarneUntilDate(const QDate &inicio, QSqlQueryModel *modelo, int pago, int dias)
{
    const QString sql = carne()
        + QStringLiteral("where parcelamento.pago=:pago and parcelamento.data >= :inicio and "
                         "parcelamento.data < :final order by parcelamento.data asc, numparcela asc, "
                         "pedido.id_pedido asc limit 300");
    // This is the period list with the tag and clearing enabled, limited to 300 rows and ordered
    // by due date first.
    return lerPeriodo(sql, inicio, modelo, pago, dias, "LerCarneUntilDate", true);
}

bool QueryUtility::Parcelas::LerParcelasAbertasCliente(int idCliente, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    // Only unpaid instalments, of any due date and without a limit, ordered oldest first.
    q.prepare(QStringLiteral("select ") + QueryUtility::Interno::colunasSelect(COLUNAS_PARCELA_ABERTA)
              + QStringLiteral(" from parcelamento "
                               "inner join pedido on parcelamento.id_pedido=pedido.id_pedido "
                               "inner join cliente on parcelamento.id_cliente=cliente.id_cliente "
                               "where cliente.id_cliente=:id_cliente and parcelamento.pago=0 "
                               "order by parcelamento.data asc, numparcela asc, pedido.id_pedido asc"));
    q.bindValue(QStringLiteral(":id_cliente"), idCliente);
    return preencher(q, modelo, nullptr);
}

bool QueryUtility::Parcelas::LerPagtoParcela(int idParcela, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    // Left joins, so the row still comes back when its order or mode is missing, with those
    // columns null.
    q.prepare(
        QStringLiteral("SELECT parcelamento.parcela, pedido.total, modo_pag.modo_pagamento from parcelamento "
                       "left join pedido on parcelamento.id_pedido=pedido.id_pedido "
                       "left join modo_pag on parcelamento.modopagto=modo_pag.mask WHERE parcelamento.id_parcela=:id"));
    q.bindValue(QStringLiteral(":id"), idParcela);
    return preencher(q, modelo, "LerPagtoParcela");
}

bool QueryUtility::Parcelas::listarClientesAtraso(QSqlQueryModel *modelo, const QString &nome)
{
    QSqlQuery q;
    // Overdue here means dated before the present second, not before today's midnight as in the
    // sums below. The left join on judicial with "is null" leaves out customers under a judicial
    // record. from_unixtime formats the date as day/month/two-digit year.
    q.prepare(
        QStringLiteral("select from_unixtime(parcelamento.data,'%d/%m/%y') as Data, sum(parcela) as Total, "
                       "cliente.nome as Cliente, cliente.celular as Celular, cliente.fone as Fone, cliente.id_cliente "
                       "from parcelamento inner join cliente on parcelamento.id_cliente=cliente.id_cliente "
                       "left join judicial on cliente.id_cliente=judicial.idCliente where (parcelamento.pago=0) and "
                       "parcelamento.data<:data and judicial.idCliente is null and cliente.nome like :nome escape '!' "
                       "group by parcelamento.id_cliente order by Total desc"));
    q.bindValue(QStringLiteral(":data"), Relogio::agoraSegundos());
    q.bindValue(QStringLiteral(":nome"), padraoContem(nome));
    return preencher(q, modelo, "listarClientesAtraso");
}

bool QueryUtility::Parcelas::ListarClientesParcelamento(QSqlQueryModel *modelo)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select ") + QueryUtility::Interno::colunasSelect(COLUNAS_CLIENTE_PARCELAMENTO)
              + QStringLiteral(" from parcelamento inner join cliente on parcelamento.id_cliente=cliente.id_cliente "
                               "group by parcelamento.id_cliente order by total desc"));
    return preencher(q, modelo, "ListarClientesParcelamento");
}

Dinheiro QueryUtility::Parcelas::LerSomaParcelasCliente(int idCliente, int pago, bool *ok)
{
    QSqlQuery q;
    // One customer's instalments with the given pago value. Customers with a judicial row are not
    // excluded here.
    q.prepare(QStringLiteral("select sum(parcela) as total from parcelamento where "
                             "parcelamento.id_cliente=:id and parcelamento.pago=:pago"));
    q.bindValue(QStringLiteral(":id"), idCliente);
    q.bindValue(QStringLiteral(":pago"), pago);
    return soma(q, "LerSomaParcelasCliente", ok);
}

Dinheiro QueryUtility::Parcelas::LerSaldoDevedor(int idCliente, bool *ok)
{
    QSqlQuery q;
    // An aggregate without group by returns one row, so q.next() succeeds after any successful
    // run. The sum in column 1 is null when nothing is owed.
    q.prepare(QStringLiteral("select id_cliente, sum(parcela) from parcelamento where id_cliente=:id and pago=0"));
    q.bindValue(QStringLiteral(":id"), idCliente);
    const bool rodou = Interno::executar(q, "LerSaldoDevedor");
    if (ok)
        *ok = rodou;
    return rodou && q.next() ? Dinheiro::deVariant(q.value(1)) : Dinheiro();
}

Dinheiro QueryUtility::Parcelas::LerSomaAtrasoCliente(int idCliente, bool *ok)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select sum(parcela) from parcelamento where parcelamento.pago=0 and "
                             "parcelamento.data < :data      and parcelamento.id_cliente=:id"));
    // Dated before today's local midnight, so an instalment due today is not yet counted as
    // overdue.
    q.bindValue(QStringLiteral(":data"), hojeMeiaNoite());
    q.bindValue(QStringLiteral(":id"), idCliente);
    return soma(q, "LerSomaAtrasoCliente", ok);
}

Dinheiro QueryUtility::Parcelas::LerSomaParcelasAtraso(bool *ok)
{
    const qint64 referencia = hojeMeiaNoite();
    // Logs the midnight reference at debug level, so the cutoff behind the total can be checked.
    qCDebug(lcData) << "LerSomaParcelasAtraso" << referencia;
    QSqlQuery q;
    q.prepare(QStringLiteral("select sum(parcela) from parcelamento left join judicial on "
                             "parcelamento.id_cliente=judicial.idCliente where parcelamento.pago=0 and "
                             "parcelamento.data < :data and judicial.idCliente IS NULL"));
    q.bindValue(QStringLiteral(":data"), referencia);
    return soma(q, "LerSomaParcelasAtraso", ok);
}

Dinheiro QueryUtility::Parcelas::LerSomaParcelasAbertas(bool *ok)
{
    QSqlQuery q;
    // All unpaid instalments of any due date, leaving out customers with a judicial row through
    // the left join and "is null" test.
    q.prepare(QStringLiteral("select sum(parcela) from parcelamento left join judicial on "
                             "parcelamento.id_cliente=judicial.idCliente where parcelamento.pago=0 and "
                             "judicial.idCliente IS NULL"));
    return soma(q, "LerSomaParcelasAbertas", ok);
}
