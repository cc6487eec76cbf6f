/*
 * Reads and writes the stock of products and of the consumables used as ingredients, and draws
 * stock down when sales are made. Drawing is layered: TirarEstoque makes one conditional decrement
 * of a single stock row; BaixarEstoque and BaixarEstoquePreco sit on top of it; BaixarEstoqueVenda
 * reads every stock row a set of sale lines touches, sums what each row must give and decrements
 * each row once. Amounts are rounded by arredondaQuant before they reach the database. The
 * ColunaSelect arrays give the select lists whose order the column enums describe, and
 * static_asserts hold the two in step. Single-entry helpers such as atualizaEstoquefromCart and
 * BaixarEstoqueIngredientes pass one line to BaixarEstoqueVenda, and VerificarIngredientesFalta
 * calls them line by line for an order.
 */
#include "data/qu_estoque.h"

#include "core/registro.h"
#include "core/utilitarios.h"
#include "data/qu_catalogo_interno.h"

#include <QSqlQueryModel>
#include <QVector>
#include <algorithm>
#include <cmath>

using namespace QueryUtility::Interno;

namespace {

// Amounts are compared and subtracted in the database: rounding them to the stock's
// precision keeps 3 × 0.1 from reading as more than a stored 0.3.
double arredondaQuant(double q)
{
    // Four decimal places: 3 × 0.1 is 0.30000000000000004 in double, which times 10000 is
    // 3000.0000000000005, rounds to 3000 and comes back as 0.3.
    return std::round(q * 10000.0) / 10000.0;
}

// One ingredient need, keyed by the ingredient's price id (consumivel.id_precoitem), which is also
// how the stock table is looked up.
struct Ingrediente
{
    // The consumable's id_precoitem, matched against estoque.id_preco by
    // LerEstoqueIngredientesCardapio.
    int idPrecoIngrediente;
    double quant; // for the whole quantity sold
};

// The ingredients of a sale entry with the amounts `qtde` units use; an ingredient linked
// twice is summed so that its stock is checked against the whole need. False when the
// statement failed.
bool lerIngredientesEntrada(int idCardapio, double qtde, QVector<Ingrediente> &lista)
{
    // Stays 0 when the entry is missing or the lookup fails, so the second query then matches only
    // links stored under price 0.
    int idPreco = 0;
    {
        QSqlQuery q;
        q.prepare(QStringLiteral("select id_preco from cardapio where id_cardapio=:idCardapio"));
        q.bindValue(QStringLiteral(":idCardapio"), idCardapio);
        if (executar(q, "LerEstoqueIngredientesCardapio") && q.next())
            idPreco = q.value(0).toInt();
    }
    // Left joins keep links whose amount or consumable row is gone; those come back with a null
    // idIngr and are skipped below.
    QSqlQuery q;
    q.prepare(
        QStringLiteral("select id_relconsumiveis, quant_ingrediente.quant, consumivel.id_consumivel, "
                       "consumivel.id_precoitem as idIngr from relacaoconsumiveis left join preco on "
                       "relacaoconsumiveis.id_preco=preco.id_preco left join item on preco.id_item=item.id_item "
                       "left join quant_ingrediente on relacaoconsumiveis.id_quantingr=quant_ingrediente.id_quantingr "
                       "left join consumivel on quant_ingrediente.id_consumivel=consumivel.id_consumivel where "
                       "relacaoconsumiveis.id_preco=:idPreco"));
    q.bindValue(QStringLiteral(":idPreco"), idPreco);
    if (!executar(q, "LerEstoqueIngredientesCardapio"))
        return false;
    while (q.next()) {
        if (q.value(3).isNull())
            continue; // link to an amount or consumable that no longer exists
        const int idIngr = q.value(3).toInt();
        // The per-unit amount times the units sold: 0.25 per unit and qtde 3 gives 0.75.
        const double quant = q.value(1).toDouble() * qtde;
        // Linear search for a repeated ingredient: links of 0.2 and 0.05 to the same consumable
        // with qtde 3 become one entry of 0.6 + 0.15 = 0.75.
        auto it = std::find_if(lista.begin(), lista.end(),
                               [idIngr](const Ingrediente &i) { return i.idPrecoIngrediente == idIngr; });
        if (it == lista.end())
            lista.append({idIngr, quant});
        else
            it->quant += quant;
    }
    // Rounded only after summing, so the small errors of the additions are dropped once.
    for (Ingrediente &i : lista)
        i.quant = arredondaQuant(i.quant);
    return true;
}

// Each select list below is joined by colunasSelect into the query text; the static_assert after
// it fails the build unless it has one expression per enum name, in the enum's order, so adding a
// name to an enum needs its expression here.
constexpr ColunaSelect COLUNAS_CONSUMIVEL[] = {
    {ColunaConsumivel::IdConsumivel, "consumivel.id_consumivel"},
    {ColunaConsumivel::IdPreco, "preco.id_preco"},
    {ColunaConsumivel::Nome, "item.item_nome"},
    {ColunaConsumivel::Preco, "preco.preco"},
    {ColunaConsumivel::Embalagem, "consumivel.embalagem"},
    {ColunaConsumivel::Tamanho, "tamanho.tamanho"},
};
static_assert(colunasEmOrdem(COLUNAS_CONSUMIVEL, ColunaConsumivel::Quantas),
              "COLUNAS_CONSUMIVEL: one expression per name of ColunaConsumivel, in its order");

// One row per amount of a consumable, since quant_ingrediente is joined per consumable.
constexpr ColunaSelect COLUNAS_CONSUMIVEL_QUANT[] = {
    {ColunaConsumivelQuant::IdConsumivel, "consumivel.id_consumivel"},
    {ColunaConsumivelQuant::IdPreco, "preco.id_preco"},
    {ColunaConsumivelQuant::IdQuant, "quant_ingrediente.id_quantingr"},
    {ColunaConsumivelQuant::Nome, "item.item_nome"},
    {ColunaConsumivelQuant::Quant, "quant_ingrediente.quant"},
    {ColunaConsumivelQuant::Embalagem, "consumivel.embalagem"},
    {ColunaConsumivelQuant::Tamanho, "tamanho.tamanho"},
};
static_assert(colunasEmOrdem(COLUNAS_CONSUMIVEL_QUANT, ColunaConsumivelQuant::Quantas),
              "COLUNAS_CONSUMIVEL_QUANT: one expression per name of ColunaConsumivelQuant, in its order");

// IdPrecoIngrediente is the ingredient's own price while IdPreco is the price of the entry that
// uses it.
constexpr ColunaSelect COLUNAS_INGREDIENTE[] = {
    {ColunaIngrediente::IdRelacao, "relacaoconsumiveis.id_relconsumiveis"},
    {ColunaIngrediente::IdPrecoIngrediente, "preco.id_preco"},
    {ColunaIngrediente::IdConsumivel, "consumivel.id_consumivel"},
    {ColunaIngrediente::IdQuant, "quant_ingrediente.id_quantingr"},
    {ColunaIngrediente::Nome, "item.item_nome"},
    {ColunaIngrediente::Quant, "quant_ingrediente.quant"},
    {ColunaIngrediente::Embalagem, "consumivel.embalagem"},
    {ColunaIngrediente::Tamanho, "tamanho.tamanho"},
    {ColunaIngrediente::PrecoPacote, "preco.preco"},
    {ColunaIngrediente::IdPreco, "relacaoconsumiveis.id_preco"},
};
static_assert(colunasEmOrdem(COLUNAS_INGREDIENTE, ColunaIngrediente::Quantas),
              "COLUNAS_INGREDIENTE: one expression per name of ColunaIngrediente, in its order");

// Unqualified names such as qmin, quant and embalagem rely on being unambiguous across the joined
// tables of LerEstoque.
constexpr ColunaSelect COLUNAS_ESTOQUE[] = {
    {ColunaEstoque::IdEstoque, "id_estoque"},
    {ColunaEstoque::IdPreco, "preco.id_preco"},
    {ColunaEstoque::Codigo, "preco.id"},
    {ColunaEstoque::Item, "item.item_nome"},
    {ColunaEstoque::Tipo, "tipo.tipo"},
    {ColunaEstoque::Tamanho, "tamanho.tamanho"},
    {ColunaEstoque::Qmin, "qmin"},
    {ColunaEstoque::Qopt, "qopt"},
    {ColunaEstoque::Quant, "quant"},
    {ColunaEstoque::IdTipo, "tipo.id_tipo"},
    {ColunaEstoque::IdTamanho, "tamanho.id_tamanho"},
    {ColunaEstoque::IdItem, "item.id_item"},
    {ColunaEstoque::Preco, "preco.preco"},
    {ColunaEstoque::CodigoBarras, "preco.cbarraspreco"},
    {ColunaEstoque::Embalagem, "embalagem"},
};
static_assert(colunasEmOrdem(COLUNAS_ESTOQUE, ColunaEstoque::Quantas),
              "COLUNAS_ESTOQUE: one expression per name of ColunaEstoque, in its order");

// The stock units table, read by LerEstTam and written by GravarEstTam.
constexpr ColunaSelect COLUNAS_EST_TAM[] = {
    {ColunaEstTam::Id, "id_esttam"},    {ColunaEstTam::Nome, "nome_unidade"}, {ColunaEstTam::QtdePac, "qtde_pac"},
    {ColunaEstTam::Unidade, "unidade"}, {ColunaEstTam::UnidStr, "unidstr"},
};
static_assert(colunasEmOrdem(COLUNAS_EST_TAM, ColunaEstTam::Quantas),
              "COLUNAS_EST_TAM: one expression per name of ColunaEstTam, in its order");

// Read through left joins in LerEstoqueCardapio, so stock columns may be null.
constexpr ColunaSelect COLUNAS_ESTOQUE_CARDAPIO[] = {
    {ColunaEstoqueCardapio::IdEstoque, "id_estoque"},
    {ColunaEstoqueCardapio::IdPreco, "preco.id_preco"},
    {ColunaEstoqueCardapio::Quant, "quant"},
    {ColunaEstoqueCardapio::Preco, "preco"},
    {ColunaEstoqueCardapio::Qmin, "qmin"},
    {ColunaEstoqueCardapio::Qopt, "qopt"},
    {ColunaEstoqueCardapio::Controle, "controle"},
};
static_assert(colunasEmOrdem(COLUNAS_ESTOQUE_CARDAPIO, ColunaEstoqueCardapio::Quantas),
              "COLUNAS_ESTOQUE_CARDAPIO: one expression per name of ColunaEstoqueCardapio, in its order");

} // namespace

bool QueryUtility::Estoque::LerEstoque(QSqlQueryModel *model, const QString &filtro, const QString &tipo,
                                       const QString &tamanho, int limite)
{
    // The name condition built by filtroLike is placed in the where clause and its values bound by
    // aplicar below, after the other bindings.
    const FiltroLike nome = filtroLike(filtro, QStringLiteral("item.item_nome"));
    QSqlQuery q;
    q.prepare(QStringLiteral("select ") + colunasSelect(COLUNAS_ESTOQUE)
              + QStringLiteral(" from estoque inner join preco on "
                               "estoque.id_preco=preco.id_preco inner join item on preco.id_item=item.id_item inner "
                               "join tipo on item.id_tipo=tipo.id_tipo inner join tamanho on "
                               "preco.id_tamanho=tamanho.id_tamanho left join consumivel on "
                               "consumivel.id_precoitem=preco.id_preco where ((")
              + nome.condicao
              + QStringLiteral(
                  ") or preco.id like :filtro escape '!') and tipo.tipo like :tipo escape '!' and tamanho.tamanho like "
                  ":tamanho escape '!' order by id_estoque desc limit :limite"));
    q.bindValue(QStringLiteral(":filtro"), padraoContem(filtro));
    q.bindValue(QStringLiteral(":tipo"), padraoContem(tipo));
    q.bindValue(QStringLiteral(":tamanho"), padraoContem(tamanho));
    q.bindValue(QStringLiteral(":limite"), limite);
    nome.aplicar(q);
    // The model is given the query even when exec failed, so a view is reset rather than left with
    // old rows; the result still reports the failure.
    const bool ok = q.exec();
    if (q.lastError().isValid())
        qCWarning(lcData) << "LerEstoque " << textoErro(q.lastError()) << filtro << tipo << tamanho;
    if (model)
        model->setQuery(q);
    return ok;
}

// A batch insert: the four lists are parallel, one stock row per index. The no-op update on a
// duplicate key leaves an existing row's amounts untouched instead of failing the batch.
bool QueryUtility::Estoque::GravarEstoque(const QVariantList &idPrecos, const QVariantList &qmins,
                                          const QVariantList &qopts, const QVariantList &quants)
{
    QSqlQuery q;
    q.prepare(
        QStringLiteral("insert into estoque (id_preco, qmin, qopt, quant) values (:idpreco, :qmin, :qopt, :quant) "
                       "on duplicate key update id_preco=id_preco"));
    q.bindValue(QStringLiteral(":idpreco"), idPrecos);
    q.bindValue(QStringLiteral(":qmin"), qmins);
    q.bindValue(QStringLiteral(":qopt"), qopts);
    q.bindValue(QStringLiteral(":quant"), quants);
    return executarLote(q, "GravarEstoque");
}

// Writes all three amounts unconditionally; AtualizarCamposEstoque is the variant that can leave
// some unchanged.
bool QueryUtility::Estoque::AtualizarItemEstoque(int idEstoque, double qmin, double qopt, double quant)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("update estoque set qmin=:qmin, qopt=:qopt, quant=:quant where id_estoque=:id"));
    q.bindValue(QStringLiteral(":qmin"), qmin);
    q.bindValue(QStringLiteral(":qopt"), qopt);
    q.bindValue(QStringLiteral(":quant"), quant);
    q.bindValue(QStringLiteral(":id"), idEstoque);
    return executar(q, "AtualizarItemEstoque");
}

bool QueryUtility::Estoque::AtualizarCamposEstoque(int idEstoque, const QVariant &qmin, const QVariant &qopt,
                                                   const QVariant &quant)
{
    // Column names are fixed here; only the values come from the caller.
    QStringList campos;
    QList<QPair<QString, QVariant>> valores;
    // An invalid QVariant means leave that column as it is; a valid one is converted to double.
    // With only quant valid the statement becomes "update estoque set quant=:quant where
    // id_estoque=:id".
    auto campo = [&](const char *coluna, const QVariant &v) {
        if (!v.isValid())
            return;
        const QString nome = QString::fromLatin1(coluna);
        campos << QStringLiteral("%1=:%1").arg(nome);
        valores.append({QLatin1Char(':') + nome, v.toDouble()});
    };
    campo("qmin", qmin);
    campo("qopt", qopt);
    campo("quant", quant);
    // Nothing to change is a success without touching the database.
    if (campos.isEmpty())
        return true;
    QSqlQuery q;
    q.prepare(QStringLiteral("update estoque set %1 where id_estoque=:id").arg(campos.join(QStringLiteral(", "))));
    for (const auto &v : valores)
        q.bindValue(v.first, v.second);
    q.bindValue(QStringLiteral(":id"), idEstoque);
    return executar(q, "AtualizarItemEstoque");
}

bool QueryUtility::Estoque::LerQuantEstoqueTravado(int idEstoque, double *quant, bool *existe, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    // "for update" takes a lock on the row that lasts until the caller's transaction ends, so the
    // value read stays current for a later write in the same transaction.
    q.prepare(QStringLiteral("select quant from estoque where id_estoque=:id for update"));
    q.bindValue(QStringLiteral(":id"), idEstoque);
    if (!executar(q, "LerQuantEstoqueTravado"))
        return false;
    *existe = q.next();
    *quant = *existe ? q.value(0).toDouble() : 0.0;
    return true;
}

// Left joins give one row even when the entry has no stock row; its stock columns are then null.
bool QueryUtility::Estoque::LerEstoqueCardapio(int idCardapio, QSqlQueryModel *model)
{
    QSqlQuery q;
    q.prepare(
        QStringLiteral("select ") + colunasSelect(COLUNAS_ESTOQUE_CARDAPIO)
        + QStringLiteral(" from cardapio left join preco on cardapio.id_preco=preco.id_preco left join estoque on "
                         "estoque.id_preco=cardapio.id_preco where cardapio.id_cardapio=:id"));
    q.bindValue(QStringLiteral(":id"), idCardapio);
    return entregarModelo(q, model, "LerEstoqueCardapio");
}

void QueryUtility::Estoque::LerEstoqueControlado(QSqlQueryModel *model)
{
    QSqlQuery q;
    // Only rows with controle=1; anything at or below zero is labelled as missing.
    q.prepare(
        QStringLiteral("select item_nome as Item, tipo as Categoria, quant as Quant, qopt as 'Quant Ótima', qmin "
                       "as 'Quant Mínima', if(quant<=0, 'EM FALTA','ESTOQUE') as 'Status' from estoque inner join "
                       "preco on estoque.id_preco=preco.id_preco inner join item on preco.id_item=item.id_item "
                       "inner join tipo on item.id_tipo=tipo.id_tipo where controle=1 order by item_nome asc, tipo "
                       "asc, quant asc"));
    entregarModeloSempre(q, model, "LerEstoqueControlado");
}

// Feita when the decrement happened (or there was nothing to take), Curta when no row was changed,
// Falhou when the statement failed.
QueryUtility::Estoque::Baixa QueryUtility::Estoque::TirarEstoque(int idEstoque, double quant, const QSqlDatabase &db)
{
    // Rounded first so that a request of 0.30000000000000004 is tested as 0.3 and an amount that
    // rounds to zero skips the database.
    quant = arredondaQuant(quant);
    if (quant == 0.0)
        return Baixa::Feita;
    // The test and the subtraction are one statement: of two stations taking the last
    // unit, only the first one's update matches.
    QSqlQuery q(db);
    // A put-back (negative) is never refused, whatever the row holds.
    q.prepare(QStringLiteral("update estoque set quant=quant-:quant where id_estoque=:idEstoque and "
                             "(ifnull(controle,0)<>1 or :quant<0 or quant>=:quant)"));
    q.bindValue(QStringLiteral(":quant"), quant);
    q.bindValue(QStringLiteral(":idEstoque"), idEstoque);
    if (!executar(q, "BaixarEstoque"))
        return Baixa::Falhou;
    return q.numRowsAffected() > 0 ? Baixa::Feita : Baixa::Curta;
}

bool QueryUtility::Estoque::BaixarEstoque(int idEstoque, double quant, const QSqlDatabase &db)
{
    // Turns the three outcomes into a bool, treating a short controlled row as failure and a
    // missing row as success.
    switch (TirarEstoque(idEstoque, quant, db)) {
    case Baixa::Feita:
        return true;
    case Baixa::Falhou:
        return false;
    case Baixa::Curta:
        break;
    }
    // Nothing changed: a stock row that no longer exists has nothing to draw; one that
    // exists is controlled and short.
    QSqlQuery e(db);
    e.prepare(QStringLiteral("select id_estoque from estoque where id_estoque=:idEstoque"));
    e.bindValue(QStringLiteral(":idEstoque"), idEstoque);
    // True only when the statement ran and found no row; a failing lookup counts as failure.
    return executar(e, "BaixarEstoque") && !e.next();
}

bool QueryUtility::Estoque::BaixarEstoquePreco(int idPreco, double quant, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    // When a price has several stock rows only the lowest id_estoque is drawn.
    q.prepare(QStringLiteral("select id_estoque from estoque where id_preco=:id order by id_estoque limit 1"));
    q.bindValue(QStringLiteral(":id"), idPreco);
    if (!executar(q, "BaixarEstoquePreco"))
        return false;
    // A price without any stock row has nothing to draw and succeeds.
    return !q.next() || BaixarEstoque(q.value(0).toInt(), quant, db);
}

bool QueryUtility::Estoque::atualizaEstoquefromCart(int idCardapio, double qtde)
{
    // Only the entry's own stock, not its ingredients; true only when nothing was short or failed.
    return BaixarEstoqueVenda({{idCardapio, qtde, QString()}}, nullptr, nullptr, true, false) == Baixa::Feita;
}

QueryUtility::Estoque::Baixa QueryUtility::Estoque::BaixarEstoqueVenda(const QList<LinhaBaixa> &linhas,
                                                                       QStringList *semEstoque, bool *faltaIngrediente,
                                                                       bool proprio, bool ingredientes,
                                                                       const QSqlDatabase &db)
{
    // Outputs are reset first so that a caller sees only this call's shortages.
    if (semEstoque)
        semEstoque->clear();
    if (faltaIngrediente)
        *faltaIngrediente = false;
    // Distinct entries for the IN list; repeated lines of one entry are still summed per line
    // further down.
    QList<int> entradas;
    for (const LinhaBaixa &l : linhas)
        if (!entradas.contains(l.idCardapio))
            entradas << l.idCardapio;
    // No lines, or neither own stock nor ingredients asked for, draws nothing and succeeds.
    if (entradas.isEmpty() || (!proprio && !ingredientes))
        return Baixa::Feita;

    // Every stock row the sale touches, in one reading: 0 the entry's own, 1 an ingredient.
    QStringList marcas;
    for (int i = 0; i < entradas.size(); ++i)
        marcas << QStringLiteral("?");
    // Column 1 tells the source apart: 0 the entry's own stock with 1 per unit, 1 an ingredient
    // with its amount per unit. The last column is the stock held at the moment of reading.
    QStringList partes;
    if (proprio)
        partes << QStringLiteral("select c.id_cardapio, 0, e.id_estoque, ifnull(e.controle, 0), 1, e.quant from "
                                 "cardapio c join estoque e on e.id_preco=c.id_preco where c.id_cardapio in (%1)");
    if (ingredientes)
        partes << QStringLiteral(
            "select c.id_cardapio, 1, e.id_estoque, ifnull(e.controle, 0), q.quant, e.quant from "
            "cardapio c join relacaoconsumiveis r on r.id_preco=c.id_preco join quant_ingrediente q "
            "on q.id_quantingr=r.id_quantingr join consumivel k on k.id_consumivel=q.id_consumivel "
            "join estoque e on e.id_preco=k.id_precoitem where c.id_cardapio in (%1)");
    QSqlQuery q(db);
    // The same placeholder list fills every part, so entries 5 and 7 with both parts give "in (?,
    // ?)" twice and are bound in the order 5, 7, 5, 7, matching the positional placeholders.
    q.prepare(partes.join(QStringLiteral(" union all ")).arg(marcas.join(QStringLiteral(", "))));
    for (int p = 0; p < partes.size(); ++p)
        for (int id : qAsConst(entradas))
            q.addBindValue(id);
    if (!executar(q, "BaixarEstoqueVenda"))
        return Baixa::Falhou;

    struct Uso
    {
        int idCardapio, tipo, idEstoque, controle;
        double porUnidade, estoque;
    };
    QVector<Uso> usos;
    while (q.next())
        usos.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt(),
                     q.value(4).toDouble(), q.value(5).toDouble()});

    // What each stock row gives, summed over the lines (a row drawn once).
    struct Necessidade
    {
        int tipo, idEstoque;
        double estoque, quant;
        QStringList nomes;
    };
    QVector<Necessidade> necessidades;
    for (const LinhaBaixa &l : linhas) {
        for (const Uso &u : qAsConst(usos)) {
            // An entry's own stock is drawn only when controlled; ingredient rows are always
            // included and TirarEstoque decides whether their controle limits them.
            if (u.idCardapio != l.idCardapio || (u.tipo == 0 && u.controle != 1))
                continue;
            // Keyed by source and stock row, so a row that is both one entry's own stock and
            // another's ingredient becomes two separate needs.
            auto it = std::find_if(necessidades.begin(), necessidades.end(), [&u](const Necessidade &n) {
                return n.tipo == u.tipo && n.idEstoque == u.idEstoque;
            });
            if (it == necessidades.end())
                it = necessidades.insert(necessidades.end(), {u.tipo, u.idEstoque, u.estoque, 0.0, {}});
            // Two lines of the same entry, 2 and 1 units with 0.25 per unit, add up to 0.75 for
            // that row, tested in one decrement.
            it->quant += u.porUnidade * l.qtde;
            // Names are collected only for lines that carry one, to report which products ran
            // short.
            if (!l.nome.isEmpty() && !it->nomes.contains(l.nome))
                it->nomes << l.nome;
        }
    }

    // Each stock row by the one decrement (an entry's own stock is here only when it is
    // controlled, so it is never taken below zero).
    bool curta = false;
    QStringList esgotados;
    for (Necessidade &n : necessidades) {
        // Rounded after summing; a need of zero or less is skipped, so no put-back happens here.
        n.quant = arredondaQuant(n.quant);
        if (n.quant <= 0.0)
            continue;
        const Baixa b = TirarEstoque(n.idEstoque, n.quant, db);
        // Returns at once; rows already drawn in this loop are not put back here.
        if (b == Baixa::Falhou)
            return Baixa::Falhou;
        if (b == Baixa::Feita) {
            // Checked again by the statement below: another sale may have drawn meanwhile.
            if (n.tipo == 0 && n.estoque - n.quant < 0.00005)
                esgotados << QString::number(n.idEstoque);
            continue;
        }
        curta = true;
        // A short own row names its products in semEstoque; a short ingredient only sets the flag,
        // without saying which.
        if (n.tipo == 0) {
            if (semEstoque)
                for (const QString &nome : qAsConst(n.nomes))
                    if (!semEstoque->contains(nome))
                        *semEstoque << nome;
        } else if (faltaIngrediente) {
            *faltaIngrediente = true;
        }
    }

    // A sale that took the last units takes the price out of the active catalogue.
    if (!esgotados.isEmpty()) {
        QSqlQuery a(db);
        // The list holds only numbers built from integers; the join rechecks the current quantity,
        // so a row restocked meanwhile keeps its price active.
        if (!a.exec(QStringLiteral("update preco p join estoque e on e.id_preco=p.id_preco set p.ativo=0 where "
                                   "e.id_estoque in (%1) and e.quant<0.00005")
                        .arg(esgotados.join(QStringLiteral(", "))))) {
            qCWarning(lcData) << "BaixarEstoqueVenda error:" << textoErro(a.lastError());
            return Baixa::Falhou;
        }
    }
    // Curta when any row was short, even though the other rows were drawn.
    return curta ? Baixa::Curta : Baixa::Feita;
}

// Returns false as soon as a controlled ingredient holds less than the need. Status 3 means no
// warning, 2 at or under the optimum, 1 at or under the minimum; idEstoque and quantNecessaria
// describe the ingredient reported.
bool QueryUtility::Estoque::LerEstoqueIngredientesCardapio(int idCardapio, double qtde, int &status, int &idEstoque,
                                                           double &quantNecessaria)
{
    status = 3;
    idEstoque = 0;
    quantNecessaria = 0;
    QVector<Ingrediente> ingredientes;
    // Returns true, with status 3 and no ingredient, when the ingredients could not be read.
    if (!lerIngredientesEntrada(idCardapio, qtde, ingredientes))
        return true;

    bool algum = false;
    for (const Ingrediente &i : ingredientes) {
        QSqlQuery q;
        q.prepare(QStringLiteral("select id_estoque, qmin, qopt, quant, controle from estoque where id_preco=:idIngr"));
        q.bindValue(QStringLiteral(":idIngr"), i.idPrecoIngrediente);
        // Ingredients without a stock row, or whose lookup fails, are skipped.
        if (!executar(q, "LerEstoqueIngredientesCardapio") || !q.next())
            continue;
        const double qmin = q.value(1).toDouble();
        const double qopt = q.value(2).toDouble();
        const double quant = q.value(3).toDouble();
        const int controle = q.value(4).toInt();
        int st = 3;
        // With qmin 2 and qopt 5, a quantity of 4 gives 2 and a quantity of 2 gives 1; rows with
        // controle 0 stay at 3.
        if (quant <= qopt && controle != 0)
            st = quant > qmin ? 2 : 1;
        // Only controle equal to 1 can block, while any non-zero controle yields a warning status.
        // A need of 0.75 against 0.5 held blocks.
        const bool falta = controle == 1 && quant < i.quant;
        // The first ingredient found is always reported, and is replaced by one with a lower
        // status or by a shortage.
        if (!algum || st < status || falta) {
            algum = true;
            status = st;
            idEstoque = q.value(0).toInt();
            quantNecessaria = i.quant;
        }
        if (falta)
            return false;
    }
    return true;
}

bool QueryUtility::Estoque::BaixarEstoqueIngredientes(int idCardapio, double qtde)
{
    // Ingredients only, without the entry's own stock.
    return BaixarEstoqueVenda({{idCardapio, qtde, QString()}}, nullptr, nullptr, false, true) == Baixa::Feita;
}

// Draws stock for every line of the order, its own stock and then its ingredients, and returns
// what fell short: product names, and a fixed text for ingredients that may appear once per line.
// Also empty when the order's lines cannot be read.
QStringList QueryUtility::Estoque::VerificarIngredientesFalta(int idPedido)
{
    struct Linha
    {
        int idCardapio;
        double qtde;
        QString nome;
    };
    QVector<Linha> linhas;
    {
        QSqlQuery q;
        q.prepare(
            QStringLiteral("SELECT cardapio.id_cardapio, qtde, item_nome FROM pedido_detalhe INNER join cardapio on "
                           "pedido_detalhe.id_cardapio=cardapio.id_cardapio INNER join preco on "
                           "cardapio.id_preco=preco.id_preco INNER join item on preco.id_item=item.id_item WHERE "
                           "id_pedido=:idPedido"));
        q.bindValue(QStringLiteral(":idPedido"), idPedido);
        if (!executar(q, "VerificarIngredientesFalta"))
            return {};
        while (q.next())
            linhas.append({q.value(0).toInt(), q.value(1).toDouble(), q.value(2).toString()});
    }

    QStringList falta;
    for (const Linha &l : linhas) {
        // This already draws the entry's own stock; when it falls short the line's ingredients are
        // neither checked nor drawn.
        if (!atualizaEstoquefromCart(l.idCardapio, l.qtde)) {
            falta << l.nome;
            continue;
        }
        int status = 0;
        int idEstoque = 0;
        double quant = 0;
        // The check runs first and a shortage it finds skips the draw through short-circuit
        // evaluation; the draw itself can still fall short.
        if (!LerEstoqueIngredientesCardapio(l.idCardapio, l.qtde, status, idEstoque, quant)
            || !BaixarEstoqueIngredientes(l.idCardapio, l.qtde))
            falta << QStringLiteral("Ingredientes controlados em Falta no momento");
    }
    return falta;
}

// Removes the price's stock rows, its consumables, their amounts and the links to those amounts;
// statement failures are ignored and the remaining steps still run.
void QueryUtility::Estoque::ApagarEstoqueProduto(int idPreco)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("DELETE FROM estoque where id_preco=:idPreco"));
    q.bindValue(QStringLiteral(":idPreco"), idPreco);
    executar(q, "ApagarEstoqueProduto");

    // The consumables are collected before deleting, since the same query object is prepared again
    // inside the loop.
    QVariantList consumiveis;
    q.prepare(QStringLiteral("select id_consumivel from consumivel where id_precoitem=:idPreco"));
    q.bindValue(QStringLiteral(":idPreco"), idPreco);
    if (executar(q, "ApagarEstoqueProduto")) {
        while (q.next())
            consumiveis << q.value(0);
    }
    for (const QVariant &idCons : consumiveis) {
        QSqlQuery d;
        d.prepare(QStringLiteral("DELETE FROM consumivel where id_consumivel=:idCons"));
        d.bindValue(QStringLiteral(":idCons"), idCons);
        executar(d, "ApagarEstoqueProduto");

        // The amounts are looked up by consumable id after the consumable row is deleted, which
        // works because the amount rows are still present.
        QVariantList quants;
        d.prepare(QStringLiteral("select id_quantingr from quant_ingrediente where id_consumivel=:idCons"));
        d.bindValue(QStringLiteral(":idCons"), idCons);
        if (executar(d, "ApagarEstoqueProduto")) {
            while (d.next())
                quants << d.value(0);
        }
        for (const QVariant &idQuant : quants) {
            QSqlQuery x;
            x.prepare(QStringLiteral("DELETE FROM quant_ingrediente where id_quantingr=:idQuant"));
            x.bindValue(QStringLiteral(":idQuant"), idQuant);
            executar(x, "ApagarEstoqueProduto");
            // Links are removed per amount, from every entry that used it.
            x.prepare(QStringLiteral("DELETE FROM relacaoconsumiveis where id_quantingr=:idQuant"));
            x.bindValue(QStringLiteral(":idQuant"), idQuant);
            executar(x, "ApagarEstoqueProduto");
        }
    }
}

bool QueryUtility::Estoque::LerConsumiveisFiltro(QSqlQueryModel *model, const QString &nome)
{
    QSqlQuery q;
    // Inner joins list only consumables whose price, item and size rows exist.
    q.prepare(QStringLiteral("SELECT ") + colunasSelect(COLUNAS_CONSUMIVEL)
              + QStringLiteral(
                  " FROM consumivel inner join preco on "
                  "consumivel.id_precoitem=preco.id_preco inner join item on preco.id_item=item.id_item inner "
                  "join tamanho on preco.id_tamanho=tamanho.id_tamanho where item.item_nome like :filtro escape '!'"));
    q.bindValue(QStringLiteral(":filtro"), padraoContem(nome));
    return entregarModelo(q, model, "LerConsumiveisFiltro");
}

bool QueryUtility::Estoque::GravarConsumivel(const QVariantList &idPrecos, const QVariantList &embalagens)
{
    QSqlQuery q;
    // A batch over two parallel lists; an existing row is left as it is.
    q.prepare(QStringLiteral("insert into consumivel (id_precoitem, embalagem) values (:id, :qtde) "
                             "on duplicate key update id_precoitem=id_precoitem"));
    q.bindValue(QStringLiteral(":id"), idPrecos);
    q.bindValue(QStringLiteral(":qtde"), embalagens);
    return executarLote(q, "GravarConsumivel");
}

bool QueryUtility::Estoque::AtualizarConsumivel(int idConsumivel, double embalagem, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("update consumivel set embalagem=:qtde where id_consumivel=:id"));
    q.bindValue(QStringLiteral(":qtde"), embalagem);
    q.bindValue(QStringLiteral(":id"), idConsumivel);
    return executar(q, "AtualizarConsumivel");
}

bool QueryUtility::Estoque::LerIngredientes(int idPreco, QSqlQueryModel *model)
{
    QSqlQuery q;
    // Rows whose consumable, price, item or size row is missing are dropped by the inner joins.
    q.prepare(QStringLiteral("SELECT ") + colunasSelect(COLUNAS_INGREDIENTE)
              + QStringLiteral(
                  " FROM "
                  "relacaoconsumiveis inner join quant_ingrediente on "
                  "relacaoconsumiveis.id_quantingr=quant_ingrediente.id_quantingr inner join consumivel on "
                  "quant_ingrediente.id_consumivel=consumivel.id_consumivel inner join preco on "
                  "consumivel.id_precoitem=preco.id_preco inner join item on preco.id_item=item.id_item inner "
                  "join tamanho on preco.id_tamanho=tamanho.id_tamanho WHERE relacaoconsumiveis.id_preco=:id_preco"));
    q.bindValue(QStringLiteral(":id_preco"), idPreco);
    return entregarModelo(q, model, "LerIngredientes");
}

bool QueryUtility::Estoque::LerConsumiveisQuant(QSqlQueryModel *model, const QString &nome)
{
    QSqlQuery q;
    // The left join keeps consumables without an amount, their IdQuant and Quant null, and repeats
    // a consumable once per amount it has.
    q.prepare(
        QStringLiteral("SELECT ") + colunasSelect(COLUNAS_CONSUMIVEL_QUANT)
        + QStringLiteral(" FROM "
                         "consumivel inner join preco on consumivel.id_precoitem=preco.id_preco inner join item on "
                         "preco.id_item=item.id_item left join quant_ingrediente on "
                         "quant_ingrediente.id_consumivel=consumivel.id_consumivel inner join tamanho on "
                         "preco.id_tamanho=tamanho.id_tamanho where item.item_nome like :filtro escape '!'"));
    q.bindValue(QStringLiteral(":filtro"), padraoContem(nome));
    return entregarModelo(q, model, "Ingredientes");
}

bool QueryUtility::Estoque::GravarRelacoesConsumo(const QVariantList &idPrecos, const QVariantList &idQuantIngr,
                                                  const QSqlDatabase &db)
{
    QSqlQuery q(db);
    // A pair already linked is skipped instead of inserted twice; each list is bound twice, once
    // for the row and once for the existence check, and both bindings must hold the same values.
    q.prepare(QStringLiteral(
        "insert into relacaoconsumiveis (id_preco, id_quantingr) select :id_preco, :id_consumivel from dual "
        "where not exists (select 1 from relacaoconsumiveis where id_preco=:id_preco2 and "
        "id_quantingr=:id_quantingr2)"));
    q.bindValue(QStringLiteral(":id_preco"), idPrecos);
    q.bindValue(QStringLiteral(":id_consumivel"), idQuantIngr);
    q.bindValue(QStringLiteral(":id_preco2"), idPrecos);
    q.bindValue(QStringLiteral(":id_quantingr2"), idQuantIngr);
    return executarLote(q, "GravarRelIngredientes");
}

bool QueryUtility::Estoque::LerEstTam(QSqlQueryModel *model)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("SELECT ") + colunasSelect(COLUNAS_EST_TAM) + QStringLiteral(" from est_tam"));
    return entregarModelo(q, model, "LerEstTam");
}

bool QueryUtility::Estoque::GravarEstTam(int idEstTam, const QString &nome, double qtdePac, int unidade,
                                         const QString &unidStr, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    // Id 0 inserts a new unit; any other id updates that row, changing nothing when it does not
    // exist.
    if (idEstTam == 0) {
        q.prepare(QStringLiteral("insert into est_tam (nome_unidade, qtde_pac, unidade, unidstr) values (:nome, :qtde, "
                                 ":unid, :unidstr)"));
    } else {
        q.prepare(
            QStringLiteral("update est_tam set nome_unidade=:nome, qtde_pac=:qtde, unidade=:unid, unidstr=:unidstr "
                           "where id_esttam=:id"));
        q.bindValue(QStringLiteral(":id"), idEstTam);
    }
    q.bindValue(QStringLiteral(":nome"), nome);
    q.bindValue(QStringLiteral(":qtde"), qtdePac);
    q.bindValue(QStringLiteral(":unid"), unidade);
    q.bindValue(QStringLiteral(":unidstr"), unidStr);
    return executar(q, "GravarEstTam");
}
