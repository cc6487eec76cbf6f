/*
 * Runs the catalogue's SQL statements on the default Qt database connection, or on a given one
 * where a method takes it. Each select is written from a constexpr table that pairs a column enum
 * of the header with its expression, so the models' column numbers and the statement stay in step.
 * Results go into the caller's QSqlQueryModel or come back as a single id or value. The sale
 * search LeCardapio takes one of three paths: one statement for a single section; one plain
 * statement for every section when the limit is large or cardapio lacks an index on id_preco;
 * otherwise a two-step search that first picks entry ids in code order and then reads them in
 * full. The index check is cached in function statics per host, port and database name, and
 * GerarUuidPrecos reads every price once before writing ids to the unlinked ones.
 */
#include "data/qu_catalogo.h"

#include "core/registro.h"
#include "core/relogio.h"
#include "core/utilitarios.h"
#include "data/qu_buscacatalogo.h"
#include "data/qu_catalogo_interno.h"
#include "data/qu_ifood.h"
#include "data/qu_interno.h"

#include <QSqlQueryModel>
#include <QVector>

using namespace QueryUtility::Interno;

using QueryUtility::Interno::ColunaSelect;
// Each pair puts an enum index beside its select expression; colunasSelect joins the expressions,
// and the assertion below ties the table to ColunaMenus, so adding a column means adding both an
// enum name and an entry here.
constexpr ColunaSelect COLUNAS_MENUS[] = {{ColunaMenus::Nome, "menu.itemmenu"}, {ColunaMenus::Id, "menu.id_menu"}};
static_assert(colunasEmOrdem(COLUNAS_MENUS, ColunaMenus::Quantas),
              "COLUNAS_MENUS: one expression per name of ColunaMenus, in its order");

// Expressions are bare column names because LerMenu selects from menu alone.
constexpr ColunaSelect COLUNAS_MENU[] = {
    {ColunaMenu::Id, "id_menu"},          {ColunaMenu::Nome, "itemmenu"},       {ColunaMenu::Tipo, "tipomenu"},
    {ColunaMenu::Opcoes, "opcoes"},       {ColunaMenu::Sequencia, "sequencia"}, {ColunaMenu::MinSel, "minsel"},
    {ColunaMenu::Cozinha, "cozinha"},     {ColunaMenu::Inicio, "inicio"},       {ColunaMenu::Final, "final"},
    {ColunaMenu::DiaSemana, "diasemana"},
};
static_assert(colunasEmOrdem(COLUNAS_MENU, ColunaMenu::Quantas),
              "COLUNAS_MENU: one expression per name of ColunaMenu, in its order");

// Read by LerCardapioByIdMenu through left joins, so item and price columns can be null for an
// entry without a matching price.
constexpr ColunaSelect COLUNAS_CARDAPIO_MENU[] = {
    {ColunaCardapioMenu::Item, "item.item_nome"}, {ColunaCardapioMenu::Descricao, "item.item_descricao"},
    {ColunaCardapioMenu::Codigo, "preco.id"},     {ColunaCardapioMenu::IdMenu, "cardapio.id_menu"},
    {ColunaCardapioMenu::Preco, "preco.preco"},
};
static_assert(colunasEmOrdem(COLUNAS_CARDAPIO_MENU, ColunaCardapioMenu::Quantas),
              "COLUNAS_CARDAPIO_MENU: one expression per name of ColunaCardapioMenu, in its order");

namespace {

// Today's weekday as a bit of the weekday mask: Monday 1 ... Sunday 64.
int bitDiaHoje()
{
    // Qt's dayOfWeek runs 1 (Monday) to 7 (Sunday), so Wednesday, day 3, gives 1 << 2 = 4, and a
    // price is listed only when preco.diasemana & 4 is non-zero.
    return 1 << (Relogio::agora().date().dayOfWeek() - 1);
}

// Accepts the first column only when the statement gave exactly one row.
int unicoId(QSqlQuery &q)
{
    // No row gives 0, so callers cannot tell "none" from an id of 0.
    if (!q.next())
        return 0;
    const int id = q.value(0).toInt();
    // A second row makes the match ambiguous: rows 7 then 9 give 0, a lone row 7 gives 7.
    return q.next() ? 0 : id;
}

// The column order here is the one the sales window reads by ColunaCardapio, 17 columns numbered 0
// to 16.
constexpr ColunaSelect COLUNAS_CARDAPIO[] = {
    {ColunaCardapio::IdCardapio, "cardapio.id_cardapio"},
    {ColunaCardapio::Codigo, "preco.id"},
    {ColunaCardapio::Item, "item.item_nome"},
    {ColunaCardapio::Descricao, "item.item_descricao"},
    {ColunaCardapio::Tipo, "tipo.tipo"},
    {ColunaCardapio::Preco, "preco.preco"},
    {ColunaCardapio::IdMenu, "cardapio.id_menu"},
    {ColunaCardapio::TipoMenu, "menu.tipomenu"},
    {ColunaCardapio::Tamanho, "tamanho.tamanho"},
    {ColunaCardapio::Opcoes, "menu.opcoes"},
    {ColunaCardapio::MinSel, "menu.minsel"},
    {ColunaCardapio::VendaFrac, "preco.vendafrac"},
    {ColunaCardapio::Variavel, "preco.variavel"},
    {ColunaCardapio::IdPreco, "preco.id_preco"},
    {ColunaCardapio::ItemMenu, "menu.itemmenu"},
    {ColunaCardapio::DiaSemana, "preco.diasemana"},
    {ColunaCardapio::Uuid, "preco.uuid"},
};
static_assert(colunasEmOrdem(COLUNAS_CARDAPIO, ColunaCardapio::Quantas),
              "COLUNAS_CARDAPIO: one expression per name of ColunaCardapio, in its order");

// One section's search adds its stock after the catalogue's columns.
constexpr ColunaSelect COLUNAS_CARDAPIO_SECAO[] = {
    {ColunaCardapioSecao::Quant - ColunaCardapio::Quantas, "estoque.quant as 'Quant'"},
    {ColunaCardapioSecao::Min - ColunaCardapio::Quantas, "estoque.qmin as 'Min.'"},
    {ColunaCardapioSecao::Otima - ColunaCardapio::Quantas, "estoque.qopt as 'Ótima'"},
    {ColunaCardapioSecao::Controle - ColunaCardapio::Quantas, "estoque.controle"},
};
static_assert(colunasEmOrdem(COLUNAS_CARDAPIO_SECAO, ColunaCardapioSecao::Quantas - ColunaCardapio::Quantas),
              "COLUNAS_CARDAPIO_SECAO: one expression per name of ColunaCardapioSecao, in its order");

// A shorter set than COLUNAS_CARDAPIO for reading one entry: no fraction, variable price, section
// name, weekday or marketplace id.
constexpr ColunaSelect COLUNAS_ENTRADA_CARDAPIO[] = {
    {ColunaEntradaCardapio::IdCardapio, "cardapio.id_cardapio"},
    {ColunaEntradaCardapio::Codigo, "preco.id"},
    {ColunaEntradaCardapio::Item, "item.item_nome"},
    {ColunaEntradaCardapio::Descricao, "item.item_descricao"},
    {ColunaEntradaCardapio::Tipo, "tipo.tipo"},
    {ColunaEntradaCardapio::Preco, "preco.preco"},
    {ColunaEntradaCardapio::IdMenu, "cardapio.id_menu"},
    {ColunaEntradaCardapio::TipoMenu, "menu.tipomenu"},
    {ColunaEntradaCardapio::Tamanho, "tamanho.tamanho"},
    {ColunaEntradaCardapio::Opcoes, "menu.opcoes"},
    {ColunaEntradaCardapio::IdPreco, "preco.id_preco"},
};
static_assert(colunasEmOrdem(COLUNAS_ENTRADA_CARDAPIO, ColunaEntradaCardapio::Quantas),
              "COLUNAS_ENTRADA_CARDAPIO: one expression per name of ColunaEntradaCardapio, in its order");

// Nome, Tipo and Tamanho are unqualified because item_nome, tipo and tamanho each appear in one
// joined table only.
constexpr ColunaSelect COLUNAS_PRODUTOS[] = {
    {ColunaProdutos::IdPreco, "preco.id_preco"}, {ColunaProdutos::Codigo, "preco.id"},
    {ColunaProdutos::Nome, "item_nome"},         {ColunaProdutos::Tipo, "tipo"},
    {ColunaProdutos::Tamanho, "tamanho"},        {ColunaProdutos::IdItem, "item.id_item"},
    {ColunaProdutos::Preco, "preco.preco"}};
static_assert(colunasEmOrdem(COLUNAS_PRODUTOS, ColunaProdutos::Quantas),
              "COLUNAS_PRODUTOS: one expression per name of ColunaProdutos, in its order");

constexpr ColunaSelect COLUNAS_PRODUTO[] = {
    {ColunaProduto::IdPreco, "id_preco"},
    {ColunaProduto::IdTipo, "tipo.id_tipo"},
    {ColunaProduto::IdTamanho, "tamanho.id_tamanho"},
    {ColunaProduto::IdItem, "preco.id_item"},
    {ColunaProduto::Codigo, "preco.id"},
    {ColunaProduto::Item, "item.item_nome"},
    {ColunaProduto::Descricao, "item.item_descricao"},
    {ColunaProduto::Tipo, "tipo.tipo"},
    {ColunaProduto::Tamanho, "tamanho.tamanho"},
    {ColunaProduto::CodigoBarras, "cbarraspreco"},
    {ColunaProduto::Preco, "preco.preco"},
};
static_assert(colunasEmOrdem(COLUNAS_PRODUTO, ColunaProduto::Quantas),
              "COLUNAS_PRODUTO: one expression per name of ColunaProduto, in its order");

constexpr ColunaSelect COLUNAS_SUBMENU[] = {
    {ColunaSubmenu::Nome, "menu.itemmenu"},     {ColunaSubmenu::IdMenu, "menu.id_menu"},
    {ColunaSubmenu::TipoMenu, "menu.tipomenu"}, {ColunaSubmenu::Opcoes, "menu.opcoes"},
    {ColunaSubmenu::Max, "submenu.max"},        {ColunaSubmenu::Sequencia, "menu.sequencia"},
    {ColunaSubmenu::MinSel, "menu.minsel"},
};
static_assert(colunasEmOrdem(COLUNAS_SUBMENU, ColunaSubmenu::Quantas),
              "COLUNAS_SUBMENU: one expression per name of ColunaSubmenu, in its order");

// Shared by the three statements of LeCardapio, so all of them give the same 17 leading columns.
QString cardapioColunas()
{
    return QStringLiteral("SELECT ") + colunasSelect(COLUNAS_CARDAPIO);
}

// Inner joins drop any entry whose price, item, category, section or size row is missing.
const char *const CARDAPIO_JUNCOES = " FROM cardapio INNER JOIN preco ON cardapio.id_preco=preco.id_preco"
                                     " INNER JOIN item  ON preco.id_item=item.id_item"
                                     " INNER JOIN tipo  ON item.id_tipo=tipo.id_tipo"
                                     " INNER JOIN menu  ON cardapio.id_menu=menu.id_menu"
                                     " INNER JOIN tamanho ON preco.id_tamanho=tamanho.id_tamanho";

// The search in code order walks the prices and reaches the entries through an index on
// cardapio.id_preco; without that index it would scan the catalogue once per price, so it is
// used only where the index exists (checked once per database).
bool cardapioIndexadoPorPreco()
{
    // base records which database the cached answer belongs to; it starts empty, so the first call
    // always asks.
    static QString base;
    static bool indexado = false;
    const QSqlDatabase db = QSqlDatabase::database();
    // Keyed on host, port and database name, so switching the default connection to another
    // database runs the check again.
    const QString atual = db.hostName() + QLatin1Char(':') + QString::number(db.port()) + QLatin1Char('/')
        + db.databaseName();
    if (atual == base)
        return indexado;
    QSqlQuery q;
    q.prepare(QStringLiteral("select count(*) from information_schema.statistics where table_schema=database() and "
                             "table_name='cardapio' and column_name='id_preco' and seq_in_index=1"));
    // A failed check answers false and leaves base unchanged, so the next call asks again instead
    // of keeping the failure.
    if (!executar(q, "LeCardapio"))
        return false;
    // Only an index whose first column is id_preco counts, since only that one serves a lookup by
    // id_preco alone.
    indexado = q.next() && q.value(0).toInt() > 0;
    base = atual;
    return indexado;
}

int cardapioPorCodigo(const QString &codigo, const int *idTamanho, int &tipoMenu, const QSqlDatabase &db)
{
    // Set before any early return, so every caller sees -1 whenever 0 is returned.
    tipoMenu = -1;
    if (codigo.isEmpty())
        return 0;
    QSqlQuery q(db);
    QString sql = QStringLiteral("SELECT cardapio.id_cardapio, menu.tipomenu from cardapio inner join preco on "
                                 "cardapio.id_preco=preco.id_preco inner join menu on cardapio.id_menu=menu.id_menu "
                                 "where preco.id=:id");
    // The size filter and its binding are added only when a size is given; the same pointer test
    // chooses the log tag below.
    if (idTamanho)
        sql += QStringLiteral(" and id_tamanho=:idTam");
    // There is no ORDER BY, so when a code has several entries the server decides which one comes
    // first.
    sql += QStringLiteral(" limit 1");
    q.prepare(sql);
    q.bindValue(QStringLiteral(":id"), codigo);
    if (idTamanho)
        q.bindValue(QStringLiteral(":idTam"), *idTamanho);
    if (!executar(q, idTamanho ? "LerCardapioByCodigoTamanho" : "LerCardapioByCodigo") || !q.next())
        return 0;
    tipoMenu = q.value(1).toInt();
    return q.value(0).toInt();
}

} // namespace

bool QueryUtility::Catalogo::LeCardapio(int idMenu, const QString &filtro, const QString &tamanho, const QString &tipo,
                                        QSqlQueryModel *model, int ativo, int max)
{
    // Every word in the name, or the whole text in the description, code or barcode.
    QueryUtility::BuscaCatalogo::ColunasBusca colunas;
    // palavras takes the text word by word, contem takes it whole; tipo and tamanho narrow the
    // category and size.
    colunas.palavras = QStringLiteral("item.item_nome");
    colunas.contem = QStringList{QStringLiteral("item.item_descricao"), QStringLiteral("preco.id"),
                                 QStringLiteral("preco.cbarraspreco")};
    const QueryUtility::BuscaCatalogo::CondicaoBusca busca = QueryUtility::BuscaCatalogo::condicaoBusca(colunas, filtro,
                                                                                                        tipo, tamanho);
    // The search condition comes last after an "and", so every statement built from condicoes must
    // close or follow it with its own text.
    const QString condicoes = QStringLiteral("preco.ativo =:ativo AND preco.diasemana & :diasemana and ")
        + busca.condicao;
    const QString ordem = QStringLiteral(" order by preco.id asc, item.item_nome asc, tipo.tipo asc limit :max");
    // Computed once, so all statements of one call use the same weekday even if the clock passes
    // midnight between them.
    const int bitDia = bitDiaHoje();
    // Each statement built from condicoes needs the same three bindings; busca.aplicar binds the
    // placeholders its condition added.
    auto vincular = [&](QSqlQuery &q) {
        q.bindValue(QStringLiteral(":ativo"), ativo);
        q.bindValue(QStringLiteral(":diasemana"), bitDia);
        busca.aplicar(q);
    };

    QSqlQuery q;
    // A very large limit would make the list of picked entries too long for one statement.
    if (idMenu == 0 && (max > 1000 || !cardapioIndexadoPorPreco())) {
        // Plain path: used when a large limit is asked for, or when the database lacks the index
        // the fast path relies on.
        q.prepare(cardapioColunas() + QLatin1String(CARDAPIO_JUNCOES) + QStringLiteral(" WHERE (") + condicoes
                  + QStringLiteral(" )") + ordem);
        vincular(q);
        q.bindValue(QStringLiteral(":max"), max);
        // entregarModelo runs the statement and fills the caller's model; its result is the
        // method's result.
        return entregarModelo(q, model, "LeCardapio");
    }
    // The left join keeps prices without a stock row, whose four stock columns then come back
    // null.
    if (idMenu != 0) {
        // One section: its index keeps the rows few, and its stock comes along.
        q.prepare(cardapioColunas() + QStringLiteral(", ") + colunasSelect(COLUNAS_CARDAPIO_SECAO)
                  + QLatin1String(CARDAPIO_JUNCOES)
                  + QStringLiteral(" left  join estoque on preco.id_preco=estoque.id_preco WHERE "
                                   "cardapio.id_menu = :id_menu AND ")
                  + condicoes + ordem);
        q.bindValue(QStringLiteral(":id_menu"), idMenu);
        vincular(q);
        q.bindValue(QStringLiteral(":max"), max);
        return entregarModelo(q, model, "LeCardapio");
    }

    // Every section: typed at the counter, so it must stay fast on a large catalogue. The
    // entries are first picked walking the prices in code order, which stops after the
    // row limit instead of joining and sorting the whole catalogue; entries sharing the
    // last code are added so that the final order (code, name, category) stays exact.
    QStringList ids;
    {
        // STRAIGHT_JOIN fixes the join order to start from preco, so the server can walk prices in
        // code order and stop once the limit is reached instead of sorting the whole join.
        const QString escolha = QStringLiteral(
            "SELECT cardapio.id_cardapio, preco.id FROM preco STRAIGHT_JOIN item FORCE INDEX (PRIMARY) "
            "ON preco.id_item=item.id_item STRAIGHT_JOIN cardapio ON cardapio.id_preco=preco.id_preco "
            "STRAIGHT_JOIN tipo FORCE INDEX (PRIMARY) ON item.id_tipo=tipo.id_tipo STRAIGHT_JOIN menu "
            "FORCE INDEX (PRIMARY) ON cardapio.id_menu=menu.id_menu STRAIGHT_JOIN tamanho FORCE INDEX "
            "(PRIMARY) ON preco.id_tamanho=tamanho.id_tamanho WHERE (");
        QSqlQuery a;
        // Selects only the entry id and its code; the full columns are read by the last statement.
        a.prepare(escolha + condicoes + QStringLiteral(") order by preco.id asc limit :max"));
        vincular(a);
        a.bindValue(QStringLiteral(":max"), max);
        // A failed pick empties the caller's model, so the window shows no stale rows.
        if (!executar(a, "LeCardapio")) {
            if (model)
                model->clear();
            return false;
        }
        // After the loop corte holds the code of the last picked row, the highest code that
        // reached the limit.
        QVariant corte;
        while (a.next()) {
            ids << a.value(0).toString();
            corte = a.value(1);
        }
        // Only when the limit was hit can entries sharing the last code have been cut. Example
        // with max 3: codes 10, 11, 12, 12 pick 10, 11 and one 12; this statement adds the other
        // 12, and the final statement's order by name and category with limit 3 then keeps the
        // right one.
        if (max > 0 && ids.size() >= max) {
            QSqlQuery empate;
            // <=> is MySQL's null-safe equality, so a last code that is NULL still matches its
            // peers.
            empate.prepare(escolha + condicoes + QStringLiteral(") and preco.id <=> :corte"));
            vincular(empate);
            empate.bindValue(QStringLiteral(":corte"), corte);
            if (!executar(empate, "LeCardapio")) {
                if (model)
                    model->clear();
                return false;
            }
            while (empate.next()) {
                const QString id = empate.value(0).toString();
                // The first pick already holds at least one entry with that code, so duplicates
                // are skipped.
                if (!ids.contains(id))
                    ids << id;
            }
        }
    }
    // One named placeholder per id, :c0, :c1 and so on, so ids are bound rather than pasted into
    // the statement.
    QStringList marcadores;
    for (int i = 0; i < ids.size(); ++i)
        marcadores << QStringLiteral(":c%1").arg(i);
    q.prepare(cardapioColunas() + QLatin1String(CARDAPIO_JUNCOES) + QStringLiteral(" WHERE (") + condicoes
              + (ids.isEmpty() ? QStringLiteral(" and 0=1")
                               : QStringLiteral(" and cardapio.id_cardapio in (%1)").arg(marcadores.join(',')))
              + QStringLiteral(" )") + ordem);
    vincular(q);
    q.bindValue(QStringLiteral(":max"), max);
    for (int i = 0; i < ids.size(); ++i)
        q.bindValue(marcadores.at(i), ids.at(i).toInt());
    return entregarModelo(q, model, "LeCardapio");
}

// Gives the 11 columns of ColunaEntradaCardapio; an id with no row, or one missing a joined row,
// gives an empty model.
bool QueryUtility::Catalogo::LerCardapioByIdCardapio(int idCardapio, QSqlQueryModel *model)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("SELECT ") + colunasSelect(COLUNAS_ENTRADA_CARDAPIO) + QLatin1String(CARDAPIO_JUNCOES)
              + QStringLiteral(" WHERE cardapio.id_cardapio = :idcardapio"));
    q.bindValue(QStringLiteral(":idcardapio"), idCardapio);
    return entregarModelo(q, model, "LerCardapioByIdCardapio");
}

bool QueryUtility::Catalogo::LerCardapioByIdMenu(int idMenu, QSqlQueryModel *model)
{
    QSqlQuery q;
    // Left joins keep entries whose price or item row is missing, with those columns null, ordered
    // by item name.
    q.prepare(
        QStringLiteral("SELECT ") + colunasSelect(COLUNAS_CARDAPIO_MENU)
        + QStringLiteral(" from cardapio left join preco on cardapio.id_preco=preco.id_preco left join item on "
                         "preco.id_item=item.id_item where cardapio.id_menu = :idMenu order by item.item_nome asc"));
    q.bindValue(QStringLiteral(":idMenu"), idMenu);
    return entregarModelo(q, model, "LerCardapioByIdMenu");
}

bool QueryUtility::Catalogo::LerSubmenuByIdCardapio(int idCardapio, QSqlQueryModel *model)
{
    QSqlQuery q;
    // Sections come in their menu.sequencia order, the order in which the entry's add-ons are
    // offered.
    q.prepare(QStringLiteral("SELECT ") + colunasSelect(COLUNAS_SUBMENU)
              + QStringLiteral(" FROM submenu INNER JOIN menu ON submenu.id_menu=menu.id_menu "
                               "WHERE submenu.id_cardapio = :id_cardapio ORDER BY menu.sequencia"));
    q.bindValue(QStringLiteral(":id_cardapio"), idCardapio);
    return entregarModelo(q, model, "LerSubmenuByIdCardapio");
}

bool QueryUtility::Catalogo::LerSubmenuByIdCardapioMenu(int idCardapio, int idMenu)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("SELECT id_submenu from submenu where id_cardapio=:id and id_menu=:idmenu"));
    q.bindValue(QStringLiteral(":id"), idCardapio);
    q.bindValue(QStringLiteral(":idmenu"), idMenu);
    // True only when the statement ran and gave at least one row; a failed statement also answers
    // false.
    return executar(q, "LerSubmenuByIdCardapioMenu") && q.next();
}

bool QueryUtility::Catalogo::LerMenus(QSqlQueryModel *model)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("SELECT ") + colunasSelect(COLUNAS_MENUS)
              + QStringLiteral(" from menu order by menu.tipomenu asc"));
    return entregarModelo(q, model, "LerMenus");
}

bool QueryUtility::Catalogo::LerMenuByTipo(QSqlQueryModel *model, int tipo)
{
    QSqlQuery q;
    // tipomenu & :status matches any section sharing a bit with the mask: tipo 3 gives sale (1)
    // and add-on (2) sections.
    q.prepare(QStringLiteral("select ") + colunasSelect(COLUNAS_MENU_TIPO)
              + QStringLiteral(" from menu where tipomenu & :status order by tipomenu asc, sequencia asc"));
    q.bindValue(QStringLiteral(":status"), tipo);
    return entregarModeloSempre(q, model, "LerMenuByTipo");
}

bool QueryUtility::Catalogo::LerMenu(QSqlQueryModel *model, int tipo)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select ") + colunasSelect(COLUNAS_MENU)
              + QStringLiteral(" from menu where tipomenu & :modo order by tipomenu asc, sequencia asc"));
    q.bindValue(QStringLiteral(":modo"), tipo);
    // The model gets the statement even when it failed, and the result tells whether it ran.
    const bool ok = executar(q, "LerMenu");
    if (model)
        model->setQuery(q);
    return ok;
}

bool QueryUtility::Catalogo::LerTipos(QSqlQueryModel *model)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select ") + colunasSelect(COLUNAS_TIPO) + QStringLiteral(" from tipo order by tipo asc"));
    return entregarModelo(q, model, "tipo ");
}

bool QueryUtility::Catalogo::LerTiposTodos(QSqlQueryModel *model)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select ") + colunasSelect(COLUNAS_TIPO) + QStringLiteral(" from tipo"));
    // The result of the read is dropped, so this method answers true in every case.
    entregarModeloSempre(q, model, "LerTiposTodos");
    return true;
}

bool QueryUtility::Catalogo::LerTamanhos(QSqlQueryModel *model)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select ") + colunasSelect(COLUNAS_TAMANHO) + QStringLiteral(" from tamanho"));
    return entregarModelo(q, model, "LerTamanhos");
}

int QueryUtility::Catalogo::LerTamanhoByCodPdv(const QString &codpdv)
{
    if (codpdv.isEmpty())
        return 0;
    QSqlQuery q;
    q.prepare(QStringLiteral("SELECT id_tamanho from tamanho where codpdv=:codpdv"));
    q.bindValue(QStringLiteral(":codpdv"), codpdv);
    // Several sizes with the same codpdv make the answer 0, like no match.
    return executar(q, "LerTamanhoByCodPdv") ? unicoId(q) : 0;
}

int QueryUtility::Catalogo::LerIdPreco(const QString &codigo)
{
    if (codigo.isEmpty())
        return 0;
    QSqlQuery q;
    q.prepare(QStringLiteral("select id_preco from preco where id=:id"));
    q.bindValue(QStringLiteral(":id"), codigo);
    // The code must name exactly one price; a code shared by several sizes gives 0, and
    // LerIdPrecoTamanho narrows it by size.
    const int id = executar(q, "LerIdPreco") ? unicoId(q) : 0;
    qCDebug(lcData) << "LerIdPreco" << id;
    return id;
}

int QueryUtility::Catalogo::LerIdPrecoTamanho(const QString &codigo, int idTamanho)
{
    if (codigo.isEmpty())
        return 0;
    QSqlQuery q;
    q.prepare(QStringLiteral("select id_preco from preco where id=:id and id_tamanho=:idTam"));
    q.bindValue(QStringLiteral(":id"), codigo);
    q.bindValue(QStringLiteral(":idTam"), idTamanho);
    const int id = executar(q, "LerIdPrecoTamanho") ? unicoId(q) : 0;
    qCDebug(lcData) << "LerIdPrecoTamanho" << id;
    return id;
}

int QueryUtility::Catalogo::LerCardapioByCodigo(const QString &codigo, int &tipoMenu, const QSqlDatabase &db)
{
    return cardapioPorCodigo(codigo, nullptr, tipoMenu, db);
}

bool QueryUtility::Catalogo::LerCardapiosByCodigos(const QStringList &codigos, QHash<QString, int> *cardapios,
                                                   const QSqlDatabase &db, QHash<int, int> *tiposMenu)
{
    // cardapios is dereferenced at once, so it must not be null; it is emptied even when the read
    // then fails.
    cardapios->clear();
    QVector<QueryUtility::Ifood::CodigoCatalogo> linhas;
    if (!QueryUtility::Ifood::LerCatalogoCodigos(codigos, &linhas, db))
        return false;
    for (const QueryUtility::Ifood::CodigoCatalogo &l : qAsConst(linhas)) {
        // Rows whose tamanho is set are skipped, so only matches without it are counted.
        if (l.tamanho)
            continue;
        const auto it = cardapios->constFind(l.codigo);
        // Among several entries for one code the smallest idCardapio wins: entries 12 and 8 for
        // the same code leave 8.
        if (it == cardapios->constEnd() || l.idCardapio < it.value())
            cardapios->insert(l.codigo, l.idCardapio);
        // The kind is recorded for every row not skipped, including entries that lost to a smaller
        // id.
        if (tiposMenu)
            tiposMenu->insert(l.idCardapio, l.tipoMenu);
    }
    return true;
}

int QueryUtility::Catalogo::LerCardapioByCodigoTamanho(const QString &codigo, int idTamanho, int &tipoMenu)
{
    // Always uses the default connection, unlike LerCardapioByCodigo.
    return cardapioPorCodigo(codigo, &idTamanho, tipoMenu, QSqlDatabase::database());
}

bool QueryUtility::Catalogo::LerProdutoByCodigo(const QString &codigo, QSqlQueryModel *model)
{
    QSqlQuery q;
    q.prepare(
        QStringLiteral("select ") + colunasSelect(COLUNAS_PRODUTO)
        + QStringLiteral(" from preco "
                         "inner join item on preco.id_item=item.id_item inner join tipo on item.id_tipo=tipo.id_tipo "
                         "inner join tamanho on preco.id_tamanho=tamanho.id_tamanho where preco.id=:cean"));
    // The code is compared with preco.id exactly; every size of that code gives a row.
    q.bindValue(QStringLiteral(":cean"), codigo);
    return entregarModelo(q, model, "LerProdutoByCodigo");
}

namespace {

constexpr ColunaSelect COLUNAS_CARDAPIO_TIPO_TAMANHO[] = {
    {ColunaCardapioTipoTamanho::IdCardapio, "cardapio.id_cardapio"},
    {ColunaCardapioTipoTamanho::Codigo, "preco.id"},
    {ColunaCardapioTipoTamanho::Item, "item.item_nome"},
    {ColunaCardapioTipoTamanho::Descricao, "item.item_descricao"},
    {ColunaCardapioTipoTamanho::Tipo, "tipo.tipo"},
    {ColunaCardapioTipoTamanho::Tamanho, "tamanho.tamanho"},
    {ColunaCardapioTipoTamanho::Preco, "preco.preco"},
    {ColunaCardapioTipoTamanho::IdMenu, "cardapio.id_menu"},
    {ColunaCardapioTipoTamanho::IdPreco, "cardapio.id_preco"},
    {ColunaCardapioTipoTamanho::IdItem, "item.id_item"},
    {ColunaCardapioTipoTamanho::DiaSemana, "preco.diasemana"},
};
static_assert(colunasEmOrdem(COLUNAS_CARDAPIO_TIPO_TAMANHO, ColunaCardapioTipoTamanho::Quantas),
              "COLUNAS_CARDAPIO_TIPO_TAMANHO: one expression per name of ColunaCardapioTipoTamanho, in its order");

} // namespace

bool QueryUtility::Catalogo::LerCardapioTipoTamanho(const QString &tipo, const QString &tamanho, const QString &filtro,
                                                    QSqlQueryModel *model)
{
    QSqlQuery q;
    q.prepare(
        QStringLiteral("SELECT ") + colunasSelect(COLUNAS_CARDAPIO_TIPO_TAMANHO)
        + QStringLiteral(
            " FROM cardapio "
            "INNER JOIN preco ON cardapio.id_preco=preco.id_preco INNER JOIN item ON preco.id_item=item.id_item "
            "INNER JOIN tipo ON item.id_tipo=tipo.id_tipo INNER JOIN tamanho ON preco.id_tamanho=tamanho.id_tamanho "
            "WHERE (tipo.tipo = :tipo) and (tamanho.tamanho = :tamanho) and "
            "(item.item_nome like :filtro escape '!' OR preco.id like :filtro escape '!')"));
    q.bindValue(QStringLiteral(":tipo"), tipo);
    q.bindValue(QStringLiteral(":tamanho"), tamanho);
    q.bindValue(QStringLiteral(":filtro"), padraoContem(filtro));
    return entregarModelo(q, model, "LerCardapioTipoTamanho");
}

bool QueryUtility::Catalogo::AtualizarPrecoAtivo(int idPreco, int ativo, QString *erro, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("update preco set ativo=:ativo where id_preco=:id_preco"));
    q.bindValue(QStringLiteral(":ativo"), ativo);
    q.bindValue(QStringLiteral(":id_preco"), idPreco);
    const bool ok = executar(q, "AtualizarPrecoAtivo");
    // Cleared on success, so a reused string never keeps an older error.
    if (erro)
        *erro = ok ? QString() : q.lastError().text();
    return ok;
}

Dinheiro QueryUtility::Catalogo::LerPrecoById(int idPreco, bool *ok)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select preco from preco where id_preco=:id"));
    q.bindValue(QStringLiteral(":id"), idPreco);
    const bool rodou = executar(q, "LerPrecoById");
    if (ok)
        *ok = rodou;
    // *ok tells only whether the statement ran: a missing price gives the default Dinheiro with
    // *ok true.
    return rodou && q.next() ? Dinheiro::deVariant(q.value(0)) : Dinheiro();
}

bool QueryUtility::Catalogo::LerProdutos(QSqlQueryModel *model, const QString &nome, const QString &categoria,
                                         const QString &tamanho)
{
    qCDebug(lcData) << "LerProdutos" << nome << categoria << tamanho;
    QSqlQuery q;
    q.prepare(
        QStringLiteral("select ") + Interno::colunasSelect(COLUNAS_PRODUTOS)
        + QStringLiteral(
            " from preco "
            "inner join tamanho on preco.id_tamanho=tamanho.id_tamanho inner join item on "
            "preco.id_item=item.id_item inner join tipo on item.id_tipo=tipo.id_tipo where tipo.tipo "
            "like :categoria escape '!' and tamanho.tamanho like :tamanho escape '!' and item.item_nome like :filtro escape '!'"));
    // Each of the three texts becomes a contains pattern, and all three must match.
    q.bindValue(QStringLiteral(":categoria"), padraoContem(categoria));
    q.bindValue(QStringLiteral(":tamanho"), padraoContem(tamanho));
    q.bindValue(QStringLiteral(":filtro"), padraoContem(nome));
    return entregarModelo(q, model, "LerProdutos");
}

bool QueryUtility::Catalogo::LerProdutosCardapio(QSqlQueryModel *model, const QString &nome, int tipoMenu)
{
    QSqlQuery q;
    // Only prices that have an entry in a section of the given kinds are listed; a price in
    // several such sections appears once per entry.
    q.prepare(
        QStringLiteral("select ") + Interno::colunasSelect(COLUNAS_PRODUTOS)
        + QStringLiteral(" from "
                         "cardapio inner join preco on cardapio.id_preco=preco.id_preco inner join tamanho on "
                         "preco.id_tamanho=tamanho.id_tamanho inner join item on preco.id_item=item.id_item inner "
                         "join tipo on item.id_tipo=tipo.id_tipo inner join menu on cardapio.id_menu=menu.id_menu "
                         "where menu.tipomenu & :categoria and item.item_nome like :filtro escape '!'"));
    q.bindValue(QStringLiteral(":categoria"), tipoMenu);
    q.bindValue(QStringLiteral(":filtro"), padraoContem(nome));
    return entregarModelo(q, model, "LerProdutosCardapio");
}

QString QueryUtility::Catalogo::GerarUuidPrecos(const QStringList &nomes, const QStringList &codigos,
                                                const QStringList &uuids, const QSqlDatabase &db)
{
    // The id_preco, code and marketplace id of one price, read once and updated here as writes
    // succeed.
    struct Linha
    {
        int idPreco;
        QString codigo;
        QString uuid;
    };
    QVector<Linha> precos;
    {
        QSqlQuery q(db);
        // On a failed read precos stays empty, so every code below is reported as matching no
        // price.
        q.prepare(QStringLiteral("select id_preco, id, uuid from preco"));
        if (executar(q, "GerarUuidPrecos")) {
            while (q.next())
                precos.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()});
        }
    }

    QString erro;
    // Only the length of the shortest list is used; extra items in the longer lists are ignored.
    const int n = qMin(codigos.size(), qMin(nomes.size(), uuids.size()));
    for (int i = 0; i < n; ++i) {
        const QString &codigo = codigos.at(i);
        // Empty codes are skipped and never reported.
        if (codigo.isEmpty())
            continue;
        bool achou = false;
        // Every price with the code is visited, so all sizes sharing a code get the same id.
        for (Linha &p : precos) {
            if (p.codigo != codigo)
                continue;
            achou = true;
            // "-" marks a price without an id; any other value is kept.
            if (p.uuid != QLatin1String("-"))
                continue;
            QSqlQuery u(db);
            u.prepare(QStringLiteral("update preco set uuid=:id where id_preco=:idPreco"));
            u.bindValue(QStringLiteral(":id"), uuids.at(i));
            u.bindValue(QStringLiteral(":idPreco"), p.idPreco);
            // The copy is updated only after a successful write, so if the code appears again
            // later in the lists the price counts as linked and keeps this id.
            if (executar(u, "GerarUuidPrecos"))
                p.uuid = uuids.at(i);
        }
        if (achou)
            continue;
        // The first missing code starts the text as "Erro: code-name". While the text is at most
        // 199 characters, further pairs are added after commas, with a line break after each once
        // it passes 50; beyond 199 each further missing code adds only a line break.
        if (erro.isEmpty()) {
            erro = QStringLiteral("Erro: %1-%2").arg(codigo, nomes.at(i));
        } else if (erro.size() <= 199) {
            erro += QStringLiteral(", %1-%2").arg(codigo, nomes.at(i));
            if (erro.size() > 50)
                erro += QLatin1Char('\n');
        } else {
            erro += QLatin1Char('\n');
        }
    }
    return erro;
}
