#include "data/qu_financeiro.h"

#include "core/utilitarios.h"
#include "data/qu_interno.h"

namespace {

const QString kDia = QStringLiteral("dd/MM/yy");
const QString kIso = QStringLiteral("yyyy-MM-dd");

// The amounts shown come formatted by the database ("1,234.50"); valor_exato, hidden, is
// the number the window reads.
const char *const kColunasDespesa =
    "SELECT idDespesa, data as Data, itemdespesa.descricao as 'Descrição', quant as Qtde, format(valor,2) as "
    "'Valor R$', valor as valor_exato FROM despesas left join itemdespesa on despesas.idItem=itemdespesa.idItem ";

const QString &colunasContas()
{
    static const QString c = QString::fromUtf8(
        "select id_conta, from_unixtime(data,'%d/%m/%Y') as Data, observacao as Descrição, FORMAT(valor, 2) as "
        "'Valor(R$)', case periodo when 0 then 'Único' when 1 then 'Semanal' when 2 then 'Mensal' end as Período, "
        "case modopagto when 0 then 'Dinheiro' when 1 then 'Boleto Bancário' end as Pagamento, valor as valor_exato "
        "from contasapagar ");
    return c;
}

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
    const bool ok = q.exec();
    modelo->setQuery(q);
    qCDebug(lcData) << tag << textoErro(q.lastError());
    return ok;
}

} // namespace

bool QueryUtility::Financeiro::LerItensDespesa(const QString &filtro, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    q.prepare(QString::fromUtf8("SELECT idItem, descricao as 'Descrição' FROM `itemdespesa` where descricao like "
                                ":filtro escape '!'"));
    q.bindValue(QStringLiteral(":filtro"), padraoContem(filtro));
    return preencherOuLimpar(q, modelo, "LerItensDespesa");
}

bool QueryUtility::Financeiro::LerDespesasDoDia(const QDate &dia, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    q.prepare(QString::fromUtf8(kColunasDespesa) + QStringLiteral("where data like :data"));
    q.bindValue(QStringLiteral(":data"), dia.toString(kDia));
    return preencherOuLimpar(q, modelo, "LerDespesasDoDia");
}

bool QueryUtility::Financeiro::LerDespesasIntervalo(const QDate &inicio, const QDate &fim, int modo,
                                                    QSqlQueryModel *modelo)
{
    QSqlQuery q;
    // By the expenses' date: their "dd/MM/yy" text would put the 5th of February before
    // the 20th of January.
    if (modo == 0)
        q.prepare(QString::fromUtf8(kColunasDespesa)
                  + QStringLiteral("where dia BETWEEN :dataIni and :dataFim order by dia asc, idDespesa asc"));
    else
        q.prepare(QString::fromUtf8(
            "SELECT idDespesa, data as Data, itemdespesa.descricao as 'Descrição', sum(quant) as Qtde, "
            "format(sum(valor),2) as 'Valor R$', sum(valor) as valor_exato FROM despesas left join itemdespesa on "
            "despesas.idItem=itemdespesa.idItem where dia BETWEEN :dataIni and :dataFim group by "
            "itemdespesa.descricao order by min(dia) asc"));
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
    q.bindValue(QStringLiteral(":inicio"), agora.addYears(-1).toSecsSinceEpoch());
    q.bindValue(QStringLiteral(":final"), agora.addMonths(1).toSecsSinceEpoch());
    return preencherSempre(q, modelo, "LerContasAVencer");
}

bool QueryUtility::Financeiro::LerContasCadastradas(QSqlQueryModel *modelo)
{
    QSqlQuery q;
    q.prepare(colunasContas() + QStringLiteral("where pago=0"));
    return preencherSempre(q, modelo, "LerContasCadastradas");
}

bool QueryUtility::Financeiro::LerContasPagas(const QDate &inicio, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    q.prepare(
        QString::fromUtf8("select data as Data, observacao as Descrição, FORMAT(valor, 2) as 'Valor(R$)', valor as "
                          "valor_exato from contaspagas where data>=:inicio and data<=:final order by data asc"));
    q.bindValue(QStringLiteral(":inicio"), inicio.toString(kIso));
    q.bindValue(QStringLiteral(":final"), inicio.addMonths(1).toString(kIso));
    return preencherSempre(q, modelo, "LerContasPagas");
}

bool QueryUtility::Financeiro::ProcurarFornecedores(const QString &texto, QSqlQueryModel *modelo)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("SELECT cliente.id_cliente, cliente.nome, cliente.fone, cliente.celular, cliente.email, "
                             "fornecedor.cnpj, fornecedor.insc_est FROM cliente "
                             "left join fornecedor on cliente.id_cliente=fornecedor.id_cliente "
                             "WHERE (cliente.nome like :procura escape '!') or "
                             "(cliente.fone like :procura escape '!') or "
                             "(cliente.celular like :procura escape '!')"));
    q.bindValue(QStringLiteral(":procura"), padraoContem(texto));
    return preencherSempre(q, modelo, "ProcurarFornecedores");
}
