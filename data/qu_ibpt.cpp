/*
 * Reads and refills the IBPT rate table sat_ncm and lists the coupons of a period.
 * ApagarTabelaIbpt and GravarBlocoIbpt both take the connection, so a caller can empty and refill
 * the table inside one unit of its own. Each call of GravarBlocoIbpt turns its records into a
 * single multi-row insert. The coupon list selects its columns through COLUNAS_CUPOM_PERIODO,
 * whose order is checked at compile time against ColunaCupomPeriodo.
 */
#include "data/qu_ibpt.h"

#include "data/qu_interno.h"

namespace {

using QueryUtility::Interno::ColunaSelect;
constexpr ColunaSelect COLUNAS_CUPOM_PERIODO[] = {{ColunaCupomPeriodo::NomeArquivo, "nomearquivo"},
                                                  {ColunaCupomPeriodo::Timestamp, "timestamp"},
                                                  {ColunaCupomPeriodo::Total, "total"},
                                                  {ColunaCupomPeriodo::Desconto, "desconto"},
                                                  {ColunaCupomPeriodo::Pagamento, "pagamento"}};
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_CUPOM_PERIODO, ColunaCupomPeriodo::Quantas),
              "COLUNAS_CUPOM_PERIODO: one expression per name of ColunaCupomPeriodo, in its order");

// One per column of the insert, and one per placeholder in each group below.
constexpr int CAMPOS_IBPT = 13;

} // namespace

bool QueryUtility::Ibpt::LerTabelaIbpt(QSqlQueryModel *model)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select * from sat_ncm"));
    if (!q.exec()) {
        qCWarning(lcFiscal) << "LerIBPT" << textoErro(q.lastError());
        return false;
    }
    model->setQuery(q);
    return true;
}

bool QueryUtility::Ibpt::ApagarTabelaIbpt(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("delete from sat_ncm"));
    return q.exec();
}

bool QueryUtility::Ibpt::GravarBlocoIbpt(const QList<QStringList> &registros, QString *erro, const QSqlDatabase &db)
{
    if (registros.isEmpty())
        return true;
    QString sql = QStringLiteral(
        "insert into sat_ncm (codigo, ex, tipo, descricao,nacionalfederal, importadosfederal, estadual, municipal, "
        "vigenciainicio, vigenciafim, chave, versao, fonte ) values ");
    const QString linhaSql = QStringLiteral("(?,?,?,?,?,?,?,?,?,?,?,?,?)");
    sql.reserve(sql.size() + registros.size() * (linhaSql.size() + 1));
    // One 13-placeholder group per record, comma-separated: three records give three groups and 39
    // values to bind.
    for (int r = 0; r < registros.size(); ++r) {
        if (r > 0)
            sql += QLatin1Char(',');
        sql += linhaSql;
    }
    QSqlQuery q(db);
    if (!q.prepare(sql)) {
        *erro = q.lastError().text();
        qCWarning(lcFiscal) << "GravaIBPT" << *erro;
        return false;
    }
    for (const QStringList &campos : registros) {
        for (int c = 0; c < CAMPOS_IBPT; ++c) {
            const QString texto = campos.value(c);
            // Fields 1 and 2 (ex and tipo) are bound as integers. Text that is not a base-10
            // number, including a missing field, becomes 0.
            if (c == 1 || c == 2) {
                bool ok = false;
                const int n = texto.toInt(&ok, 10);
                q.addBindValue(ok ? n : 0);
            } else {
                // A record with fewer than 13 fields yields null text for the rest, which is bound
                // as empty text rather than NULL.
                q.addBindValue(texto.isNull() ? QString(QLatin1String("")) : texto);
            }
        }
    }
    if (!q.exec()) {
        *erro = q.lastError().text();
        qCWarning(lcFiscal) << "GravaIBPT" << *erro;
        return false;
    }
    return true;
}

bool QueryUtility::Ibpt::LerCuponsPeriodo(int inicio, int fim, QSqlQueryModel *model)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select ") + QueryUtility::Interno::colunasSelect(COLUNAS_CUPOM_PERIODO)
              + QStringLiteral(" from sat_venda inner join pedido "
                               "on sat_venda.pedido=pedido.id_pedido where timestamp>=:ini and timestamp<:fim"));
    q.bindValue(QStringLiteral(":ini"), inicio);
    q.bindValue(QStringLiteral(":fim"), fim);
    if (!q.exec()) {
        qCWarning(lcFiscal) << "LerArquivos" << textoErro(q.lastError());
        return false;
    }
    model->setQuery(q);
    return true;
}
