/*
 * Builds and runs the SELECT statements for the expense, bill and supplier lists declared in the
 * header, and fills the caller's QSqlQueryModel. Each statement is assembled from a ColunaSelect
 * array whose entries follow the matching Coluna enum, so a window can read a cell by the enum's
 * name, and a static_assert ties each array to its enum at build time. Results reach the model
 * through one of two helpers: preencherOuLimpar empties the model on failure, while
 * preencherSempre hands the query over whatever happened. No call needs another to run first.
 */
#include "data/qu_financeiro.h"

#include "core/utilitarios.h"
#include "data/qu_interno.h"

namespace {

// Two-digit day, month and year separated by slashes, the form despesas.data is compared against
// in LerDespesasDoDia.
const QString kDia = QStringLiteral("dd/MM/yy");
// ISO text sorts in calendar order, so the BETWEEN and the >= / <= bounds compare days correctly.
const QString kIso = QStringLiteral("yyyy-MM-dd");

using QueryUtility::Interno::ColunaSelect;

// Entries are paired with the ColunaItemDespesa names, and the static_assert below stops the build
// unless colunasEmOrdem accepts them against Quantas.
constexpr ColunaSelect COLUNAS_ITEM_DESPESA[] = {
    {ColunaItemDespesa::Id, "idItem"},
    {ColunaItemDespesa::Descricao, "descricao as 'Descrição'"},
};
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_ITEM_DESPESA, ColunaItemDespesa::Quantas),
              "COLUNAS_ITEM_DESPESA: one expression per name of ColunaItemDespesa, in its order");

// The amounts shown come formatted by the database ("1,234.50"); valor_exato, hidden, is
// the number the window reads.
constexpr ColunaSelect COLUNAS_DESPESA[] = {
    {ColunaDespesa::Id, "idDespesa"},
    {ColunaDespesa::Data, "data as Data"},
    {ColunaDespesa::Descricao, "itemdespesa.descricao as 'Descrição'"},
    {ColunaDespesa::Quantidade, "quant as Qtde"},
    {ColunaDespesa::Valor, "format(valor,2) as 'Valor R$'"},
    {ColunaDespesa::ValorExato, "valor as valor_exato"},
};
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_DESPESA, ColunaDespesa::Quantas),
              "COLUNAS_DESPESA: one expression per name of ColunaDespesa, in its order");

// One line per item: the same columns, summed.
constexpr ColunaSelect COLUNAS_DESPESA_SOMADA[] = {
    {ColunaDespesa::Id, "idDespesa"},
    {ColunaDespesa::Data, "data as Data"},
    {ColunaDespesa::Descricao, "itemdespesa.descricao as 'Descrição'"},
    {ColunaDespesa::Quantidade, "sum(quant) as Qtde"},
    {ColunaDespesa::Valor, "format(sum(valor),2) as 'Valor R$'"},
    {ColunaDespesa::ValorExato, "sum(valor) as valor_exato"},
};
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_DESPESA_SOMADA, ColunaDespesa::Quantas),
              "COLUNAS_DESPESA_SOMADA: one expression per name of ColunaDespesa, in its order");

// Shared tail of both expense statements. The left join keeps an expense whose item row is
// missing, and its description is then null. The leading and trailing spaces keep it apart from
// the column list and from the where clause.
const char *const kDeDespesas = " FROM despesas left join itemdespesa on despesas.idItem=itemdespesa.idItem ";

// Vencimento turns the stored seconds into day/month/year text. Periodo and Pagamento map the
// stored codes to words, and any other code comes out null because neither case has an else.
constexpr ColunaSelect COLUNAS_CONTA[] = {
    {ColunaConta::Id, "id_conta"},
    {ColunaConta::Vencimento, "from_unixtime(data,'%d/%m/%Y') as Data"},
    {ColunaConta::Descricao, "observacao as Descrição"},
    {ColunaConta::Valor, "FORMAT(valor, 2) as 'Valor(R$)'"},
    {ColunaConta::Periodo,
     "case periodo when 0 then 'Único' when 1 then 'Semanal' when 2 then 'Mensal' end as Período"},
    {ColunaConta::Pagamento, "case modopagto when 0 then 'Dinheiro' when 1 then 'Boleto Bancário' end as Pagamento"},
    {ColunaConta::ValorExato, "valor as valor_exato"},
};
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_CONTA, ColunaConta::Quantas),
              "COLUNAS_CONTA: one expression per name of ColunaConta, in its order");

constexpr ColunaSelect COLUNAS_CONTA_PAGA[] = {
    {ColunaContaPaga::Data, "data as Data"},
    {ColunaContaPaga::Descricao, "observacao as Descrição"},
    {ColunaContaPaga::Valor, "FORMAT(valor, 2) as 'Valor(R$)'"},
    {ColunaContaPaga::ValorExato, "valor as valor_exato"},
};
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_CONTA_PAGA, ColunaContaPaga::Quantas),
              "COLUNAS_CONTA_PAGA: one expression per name of ColunaContaPaga, in its order");

constexpr ColunaSelect COLUNAS_FORNECEDOR[] = {
    {ColunaFornecedor::IdCliente, "cliente.id_cliente"},
    {ColunaFornecedor::Nome, "cliente.nome"},
    {ColunaFornecedor::Fone, "cliente.fone"},
    {ColunaFornecedor::Celular, "cliente.celular"},
    {ColunaFornecedor::Email, "cliente.email"},
    {ColunaFornecedor::Cnpj, "fornecedor.cnpj"},
    {ColunaFornecedor::InscricaoEstadual, "fornecedor.insc_est"},
};
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_FORNECEDOR, ColunaFornecedor::Quantas),
              "COLUNAS_FORNECEDOR: one expression per name of ColunaFornecedor, in its order");

// Built on the first call and kept in a function-local static, which is initialised once even
// across threads. Callers append their where clause to a copy of the returned reference.
const QString &colunasContas()
{
    static const QString c = QStringLiteral("select ") + QueryUtility::Interno::colunasSelect(COLUNAS_CONTA)
        + QStringLiteral(" from contasapagar ");
    return c;
}

// On failure the model is cleared so the window shows no stale rows. The tag names the caller in
// the debug log.
bool preencherOuLimpar(QSqlQuery &q, QSqlQueryModel *modelo, const char *tag)
{
    if (!q.exec()) {
        qCDebug(lcData) << tag << textoErro(q.lastError());
        modelo->clear();
        return false;
    }
    modelo->setQuery(q);
    return true;
}

// The bills' lists keep what the statement gave, even a failure, as the window always did.
bool preencherSempre(QSqlQuery &q, QSqlQueryModel *modelo, const char *tag)
{
    // The model takes the query even when exec failed, and the error text is logged on success
    // too.
    const bool ok = q.exec();
    modelo->setQuery(q);
    qCDebug(lcData) << tag << textoErro(q.lastError());
    return ok;
}

} // namespace

// The single :filtro pattern is matched against descricao, with '!' as the LIKE escape character.
bool QueryUtility::Financeiro::LerItensDespesa(const QString &filtro, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("SELECT ") + Interno::colunasSelect(COLUNAS_ITEM_DESPESA)
              + QStringLiteral(" FROM `itemdespesa` where descricao like :filtro escape '!'"));
    q.bindValue(QStringLiteral(":filtro"), padraoContem(filtro));
    return preencherOuLimpar(q, modelo, "LerItensDespesa");
}

bool QueryUtility::Financeiro::LerDespesasDoDia(const QDate &dia, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("SELECT ") + Interno::colunasSelect(COLUNAS_DESPESA) + QString::fromUtf8(kDeDespesas)
              + QStringLiteral("where data like :data"));
    // The bound text holds only digits and slashes, so the LIKE acts as a plain text comparison
    // with the day's two-digit form.
    q.bindValue(QStringLiteral(":data"), dia.toString(kDia));
    return preencherOuLimpar(q, modelo, "LerDespesasDoDia");
}

// Any modo other than 0 takes the summed branch. In that branch Id and Data are not aggregated, so
// each group shows the values of one of its rows, and groups are ordered by their earliest day.
bool QueryUtility::Financeiro::LerDespesasIntervalo(const QDate &inicio, const QDate &fim, int modo,
                                                    QSqlQueryModel *modelo)
{
    QSqlQuery q;
    // By the expenses' date: their "dd/MM/yy" text would put the 5th of February before
    // the 20th of January.
    if (modo == 0)
        q.prepare(QStringLiteral("SELECT ") + Interno::colunasSelect(COLUNAS_DESPESA) + QString::fromUtf8(kDeDespesas)
                  + QStringLiteral("where dia BETWEEN :dataIni and :dataFim order by dia asc, idDespesa asc"));
    else
        q.prepare(QStringLiteral("SELECT ") + Interno::colunasSelect(COLUNAS_DESPESA_SOMADA)
                  + QString::fromUtf8(kDeDespesas)
                  + QStringLiteral("where dia BETWEEN :dataIni and :dataFim group by itemdespesa.descricao "
                                   "order by min(dia) asc"));
    // Both bounds are ISO text, and BETWEEN includes both of them.
    q.bindValue(QStringLiteral(":dataIni"), inicio.toString(kIso));
    q.bindValue(QStringLiteral(":dataFim"), fim.toString(kIso));
    return preencherOuLimpar(q, modelo, "LerDespesasIntervalo");
}

bool QueryUtility::Financeiro::LerContasAVencer(const QDateTime &agora, QSqlQueryModel *modelo)
{
    // By the due moment: a bare "data" would name the day/month/year text of the list.
    QSqlQuery q;
    q.prepare(colunasContas()
              + QStringLiteral("where pago=:status and data>=:inicio and data<=:final order by contasapagar.data asc"));
    q.bindValue(QStringLiteral(":status"), 0);
    // Bounds are seconds since the epoch, matching the stored integer that the Vencimento column
    // converts. addMonths moves a day past the end of the next month back to that month's last
    // day.
    q.bindValue(QStringLiteral(":inicio"), agora.addYears(-1).toSecsSinceEpoch());
    q.bindValue(QStringLiteral(":final"), agora.addMonths(1).toSecsSinceEpoch());
    return preencherSempre(q, modelo, "LerContasAVencer");
}

bool QueryUtility::Financeiro::LerContasCadastradas(QSqlQueryModel *modelo)
{
    QSqlQuery q;
    // There is no ordering and nothing to bind, so rows come in whatever order the database
    // returns them.
    q.prepare(colunasContas() + QStringLiteral("where pago=0"));
    return preencherSempre(q, modelo, "LerContasCadastradas");
}

bool QueryUtility::Financeiro::LerContasPagas(const QDate &inicio, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select ") + Interno::colunasSelect(COLUNAS_CONTA_PAGA)
              + QStringLiteral(" from contaspagas where data>=:inicio and data<=:final order by data asc"));
    // Both ends are included, and the upper one is the same day number one month later.
    q.bindValue(QStringLiteral(":inicio"), inicio.toString(kIso));
    q.bindValue(QStringLiteral(":final"), inicio.addMonths(1).toString(kIso));
    return preencherSempre(q, modelo, "LerContasPagas");
}

bool QueryUtility::Financeiro::ProcurarFornecedores(const QString &texto, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("SELECT ") + Interno::colunasSelect(COLUNAS_FORNECEDOR)
              + QStringLiteral(" FROM cliente "
                               "left join fornecedor on cliente.id_cliente=fornecedor.id_cliente "
                               "WHERE (cliente.nome like :procura escape '!') or "
                               "(cliente.fone like :procura escape '!') or "
                               "(cliente.celular like :procura escape '!')"));
    // One pattern is bound and used for all three placeholders, so a customer matches when its
    // name, phone or mobile does.
    q.bindValue(QStringLiteral(":procura"), padraoContem(texto));
    return preencherSempre(q, modelo, "ProcurarFornecedores");
}
