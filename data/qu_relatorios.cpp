/*
 * Runs the report and stock-entry statements: item and ingredient sales between two moments,
 * purchase invoice lines in the entrada table, stock additions, and the sale-percentage bands in
 * perc_venda. Invoice lines are written through inserirLinhas as columns of values built by
 * colunasEntrada. When a batch is refused, LocalizarEntradaRecusada retries each line alone inside
 * a transaction it always rolls back, to find the refused one. An entrada line stays open (entrada
 * 0) until MarcarEntrada has placed at least its quantity, and LerEntrada lists only open lines.
 */
#include "data/qu_relatorios.h"

#include "core/registro.h"
#include "core/transacao.h"
#include "core/utilitarios.h"
#include "data/qu_catalogo_interno.h"

#include <QSqlError>
#include <QSqlQueryModel>

using namespace QueryUtility::Interno;

namespace {

int inteiroDoTexto(const QString &texto)
{
    // Trims the text and reads it in base 10; anything unreadable gives 0, so " 102 " gives 102
    // and "1a" gives 0.
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok, 10);
    return ok ? v : 0;
}

// Invoice texts use a decimal point ("1.65").
double decimal(const QString &texto)
{
    bool ok = false;
    const double v = texto.trimmed().toDouble(&ok);
    return ok ? v : 0.0;
}

constexpr ColunaSelect COLUNAS_RELATORIO_ITENS[] = {
    {ColunaRelatorioItens::Ocorrencias, "count(relatorio_itens.id_preco)"},
    {ColunaRelatorioItens::Nome, "item.item_nome"},
    {ColunaRelatorioItens::Tipo, "tipo.tipo"},
    {ColunaRelatorioItens::Tamanho, "tamanho.tamanho"},
    {ColunaRelatorioItens::Vendidos, "sum(relatorio_itens.qtde) as soma_qtde"},
    {ColunaRelatorioItens::Total, "sum(relatorio_itens.preco) as soma"},
    {ColunaRelatorioItens::Preco, "preco.preco"},
    {ColunaRelatorioItens::IdPreco, "relatorio_itens.id_preco"},
};
static_assert(colunasEmOrdem(COLUNAS_RELATORIO_ITENS, ColunaRelatorioItens::Quantas),
              "COLUNAS_RELATORIO_ITENS: one expression per name of ColunaRelatorioItens, in its order");

constexpr ColunaSelect COLUNAS_RELATORIO_INGREDIENTES[] = {
    {ColunaRelatorioIngredientes::Nome, "item.item_nome"},
    {ColunaRelatorioIngredientes::Quant, "sum(relatorio_ingredientes.qtde_item)"},
    {ColunaRelatorioIngredientes::Embalagem, "embalagem"},
    {ColunaRelatorioIngredientes::Tamanho, "tamanho.tamanho"},
    {ColunaRelatorioIngredientes::Total, "sum(relatorio_ingredientes.preco)"},
    {ColunaRelatorioIngredientes::PrecoEmbalagem, "preco.preco"},
};
static_assert(colunasEmOrdem(COLUNAS_RELATORIO_INGREDIENTES, ColunaRelatorioIngredientes::Quantas),
              "COLUNAS_RELATORIO_INGREDIENTES: one expression per name of ColunaRelatorioIngredientes, in its order");

constexpr ColunaSelect COLUNAS_ENTRADA[] = {
    {ColunaEntrada::Id, "id_entrada"},
    {ColunaEntrada::Data, "data"},
    {ColunaEntrada::NotaFiscal, "notafiscal"},
    {ColunaEntrada::Descricao, "descricao"},
    {ColunaEntrada::Cean, "cean"},
    {ColunaEntrada::Custo, "custo"},
    {ColunaEntrada::Qtde, "qtde"},
    {ColunaEntrada::Entrada, "entrada"},
    {ColunaEntrada::QtdeIns, "qtde_ins"},
};
static_assert(colunasEmOrdem(COLUNAS_ENTRADA, ColunaEntrada::Quantas),
              "COLUNAS_ENTRADA: one expression per name of ColunaEntrada, in its order");

// The table's columns, in its order (what "select *" gave).
constexpr ColunaSelect COLUNAS_FAIXA[] = {
    {ColunaFaixa::Id, "id_percvenda"}, {ColunaFaixa::Nome, "nomefaixa"}, {ColunaFaixa::Percentual, "percentual"}};
static_assert(colunasEmOrdem(COLUNAS_FAIXA, ColunaFaixa::Quantas),
              "COLUNAS_FAIXA: one expression per name of ColunaFaixa, in its order");

} // namespace

bool QueryUtility::Relatorios::RelatorioItens(qint64 inicio, qint64 fim, QSqlQueryModel *model)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select ") + colunasSelect(COLUNAS_RELATORIO_ITENS)
              + QStringLiteral(" from relatorio_itens inner join preco on "
                               "relatorio_itens.id_preco=preco.id_preco inner join item on preco.id_item=item.id_item "
                               "inner join tipo on item.id_tipo=tipo.id_tipo inner join tamanho on "
                               "preco.id_tamanho=tamanho.id_tamanho where relatorio_itens.horaitem>=:horaini and "
                               "relatorio_itens.horaitem<=:horafim group by id_preco order by soma desc"));
    // Both ends are inclusive; rows are grouped per price and sorted by money taken, highest
    // first.
    q.bindValue(QStringLiteral(":horaini"), inicio);
    q.bindValue(QStringLiteral(":horafim"), fim);
    return entregarModelo(q, model, "RelatorioItens");
}

bool QueryUtility::Relatorios::RelatorioIngredientes(qint64 inicio, qint64 fim, QSqlQueryModel *model)
{
    // Grouped per consumable: two packages of one ingredient (sizes) are different rows.
    QSqlQuery q;
    q.prepare(
        QStringLiteral("select ") + colunasSelect(COLUNAS_RELATORIO_INGREDIENTES)
        + QStringLiteral(" from relatorio_ingredientes inner join "
                         "consumivel on relatorio_ingredientes.id_consumivel=consumivel.id_consumivel inner join "
                         "preco on consumivel.id_precoitem=preco.id_preco inner join item on "
                         "preco.id_item=item.id_item inner join tamanho on preco.id_tamanho=tamanho.id_tamanho where "
                         "hora>=:horaini and hora <=:horafim group by consumivel.id_consumivel, item.item_nome, "
                         "embalagem, tamanho.tamanho, preco.preco order by item.item_nome"));
    // Both ends are inclusive, tested on the hora of each ingredient use.
    q.bindValue(QStringLiteral(":horaini"), inicio);
    q.bindValue(QStringLiteral(":horafim"), fim);
    return entregarModelo(q, model, "RelatorioIngredientes");
}

namespace {

// Eighteen columns, matched position by position by the values colunasEntrada builds for each
// line.
const QString CABECALHO_ENTRADA = QStringLiteral(
    "insert into entrada (data, notafiscal, cean, descricao, custo, qtde, entrada, ncm, cfop, csosn, orig, "
    "piscst, pisvaliq, pisperc, cofinscst, cofinsvaliq, cofinsperc, qtde_ins)");

// The columns of lines [de, ate) as inserirLinhas takes them.
QList<QVariantList> colunasEntrada(qint64 data, const QString &notaFiscal,
                                   const QList<QueryUtility::Relatorios::LinhaEntrada> &linhas, int de, int ate)
{
    QList<QVariantList> c;
    for (int i = de; i < ate; ++i) {
        const QueryUtility::Relatorios::LinhaEntrada &l = linhas.at(i);
        // Every line starts open, with entrada and qtde_ins at 0. The invoice number is read with
        // inteiroDoTexto, so an unreadable one is stored as 0.
        const QVariantList valores{data,
                                   inteiroDoTexto(notaFiscal),
                                   l.cean,
                                   l.descricao,
                                   l.custo,
                                   l.qtde,
                                   0,
                                   l.ncm,
                                   l.cfop,
                                   inteiroDoTexto(l.csosn),
                                   inteiroDoTexto(l.orig),
                                   inteiroDoTexto(l.pisCst),
                                   decimal(l.pisValor),
                                   decimal(l.pisPerc),
                                   inteiroDoTexto(l.cofinsCst),
                                   decimal(l.cofinsValor),
                                   decimal(l.cofinsPerc),
                                   0};
        // The values are turned from rows into columns: c[k] collects the k-th value of each line,
        // so two lines give 18 lists of two. Only the first line grows c, and an empty range
        // returns an empty list.
        while (c.size() < valores.size())
            c.append(QVariantList());
        for (int k = 0; k < valores.size(); ++k)
            c[k].append(valores.at(k));
    }
    return c;
}

} // namespace

QString QueryUtility::Relatorios::GravarEntradas(qint64 data, const QString &notaFiscal,
                                                 const QList<LinhaEntrada> &linhas, int *linhaErro)
{
    QString erro;
    int inicio = 0;
    // All lines go in one call; on success an empty string is returned.
    if (inserirLinhas(CABECALHO_ENTRADA, colunasEntrada(data, notaFiscal, linhas, 0, linhas.size()), "GravarEntradas",
                      &erro, QSqlDatabase::database(), &inicio))
        return QString();
    // Only on failure does linhaErro get the position that inserirLinhas left in inicio; a null
    // pointer is allowed.
    if (linhaErro)
        *linhaErro = inicio;
    return erro;
}

int QueryUtility::Relatorios::LocalizarEntradaRecusada(qint64 data, const QString &notaFiscal,
                                                       const QList<LinhaEntrada> &linhas, QString *erro)
{
    // A failed statement undoes its whole unit, so the refused line can only be found with
    // each line tried in a unit of its own, and every one of them undone.
    QSqlDatabase db = QSqlDatabase::database();
    for (int i = 0; i < linhas.size(); ++i) {
        Transacao prova(db);
        // A transaction that cannot be opened returns -1 with the connection's error. A run where
        // every line goes in also returns -1, but erro is set only in the first case.
        if (!prova) {
            if (erro)
                *erro = db.lastError().text();
            return -1;
        }
        QString erroLinha;
        const bool ok = inserirLinhas(CABECALHO_ENTRADA, colunasEntrada(data, notaFiscal, linhas, i, i + 1),
                                      "LocalizarEntradaRecusada", &erroLinha, db);
        prova.rollback();
        if (!ok) {
            if (erro)
                *erro = erroLinha;
            return i;
        }
    }
    return -1;
}

bool QueryUtility::Relatorios::LerEntrada(const QString &filtro, QSqlQueryModel *model)
{
    const FiltroLike nome = filtroLike(filtro, QStringLiteral("descricao"));
    QSqlQuery q;
    q.prepare(QStringLiteral("select ") + colunasSelect(COLUNAS_ENTRADA)
              + QStringLiteral(" from entrada where entrada=0 and ((") + nome.condicao
              + QStringLiteral(") or cean like :filtro escape '!') order by descricao asc"));
    q.bindValue(QStringLiteral(":filtro"), padraoContem(filtro));
    nome.aplicar(q);
    // The result of executar is not passed on: the function returns true, and a given model gets
    // the statement either way.
    executar(q, "LerEntrada");
    if (model)
        model->setQuery(q);
    return true;
}

int QueryUtility::Relatorios::MarcarEntrada(int idEntrada, const QString &descricao, double qtde)
{
    // The status is worked out from the quantity before the addition, so the result does
    // not depend on the server evaluating the assignments in order.
    QSqlQuery q;
    q.prepare(QStringLiteral(
        "update entrada set entrada=if(ifnull(qtde_ins,0)+:soma>=qtde,1,0), qtde_ins=ifnull(qtde_ins,0)+:qtde, "
        "descricao=:nome where id_entrada=:id and entrada=0"));
    q.bindValue(QStringLiteral(":soma"), qtde);
    q.bindValue(QStringLiteral(":qtde"), qtde);
    q.bindValue(QStringLiteral(":nome"), descricao);
    q.bindValue(QStringLiteral(":id"), idEntrada);
    // Returns -1 on failure, 1 when the line was open and took the entry, and 0 when it is already
    // closed or does not exist.
    if (!executar(q, "AtualizarEntrada"))
        return -1;
    if (q.numRowsAffected() > 0)
        return 1;
    // Nothing changed can also mean nothing to change (0 entered, same description): the
    // update locked the line when it matched, so it is still open exactly then.
    QSqlQuery a;
    a.prepare(QStringLiteral("select 1 from entrada where id_entrada=:id and entrada=0"));
    a.bindValue(QStringLiteral(":id"), idEntrada);
    if (!executar(a, "AtualizarEntrada"))
        return -1;
    return a.next() ? 1 : 0;
}

bool QueryUtility::Relatorios::NotaFiscalLida(int notaFiscal)
{
    // Invoice 0, which is how an unreadable number is stored, never counts as read, and no
    // statement runs for it.
    if (notaFiscal == 0)
        return false;
    QSqlQuery q;
    q.prepare(QStringLiteral("select 1 from entrada where notafiscal=:nota limit 1"));
    q.bindValue(QStringLiteral(":nota"), notaFiscal);
    return executar(q, "NotaFiscalLida") && q.next();
}

bool QueryUtility::Relatorios::SomarEstoque(int idPreco, double quant)
{
    // A price has one stock row at most (unique key): the insert turns into the addition.
    QSqlQuery q;
    // Example: a stock of 5 with quant 2 becomes 7, and a negative quant subtracts. A new row
    // starts with qmin and qopt at 0.
    q.prepare(QStringLiteral("insert into estoque (id_preco, qmin, qopt, quant) values (:idpreco, 0, 0, :quant) "
                             "on duplicate key update quant=quant+values(quant)"));
    q.bindValue(QStringLiteral(":idpreco"), idPreco);
    q.bindValue(QStringLiteral(":quant"), quant);
    return executar(q, "SomarEstoque");
}

bool QueryUtility::Relatorios::LerPercVenda(QSqlQueryModel *model)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select ") + colunasSelect(COLUNAS_FAIXA) + QStringLiteral(" from perc_venda"));
    // Same columns as LerFaixas, but in the table's order; the statement's result is not passed
    // on, so this always returns true.
    executar(q, "LerPercVenda");
    if (model)
        model->setQuery(q);
    return true;
}

bool QueryUtility::Relatorios::LerFaixas(QSqlQueryModel *model)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("SELECT ") + colunasSelect(COLUNAS_FAIXA)
              + QStringLiteral(" FROM perc_venda order by percentual"));
    return preencherModelo(q, model, "LerFaixas");
}

bool QueryUtility::Relatorios::GravarFaixa(int idFaixa, const QString &nome, double percentual, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    // idFaixa 0 inserts a new band; any other value updates only the band with that id.
    if (idFaixa != 0) {
        q.prepare(QStringLiteral("update perc_venda set nomefaixa=:nome, percentual=:perc where id_percvenda=:id"));
        q.bindValue(QStringLiteral(":id"), idFaixa);
    } else {
        q.prepare(QStringLiteral("INSERT into perc_venda (nomefaixa, percentual) values (:nome, :perc)"));
    }
    q.bindValue(QStringLiteral(":nome"), nome);
    q.bindValue(QStringLiteral(":perc"), percentual);
    return executar(q, "GravarFaixa");
}
