/*
 * Reads and writes the menu catalogue in SQL: sections (menu), menu entries (cardapio), prices
 * (preco), items, types, sizes and the add-on links (submenu). Each select's column list comes
 * from a constexpr table of ColunaSelect pairs that a static_assert checks against its column
 * enum, so callers read model columns by enum name. Readers prepare a statement on the connection
 * they are given, or on the default one, bind the search texts, and hand the executed query to the
 * caller's QSqlQueryModel. Writers run one insert, update or delete, or a batch over a
 * QVariantList, and return success as a bool. Failures are logged under lcCatalogue, and some
 * writers also pass the error text back.
 */
#include "data/qu_cardapio.h"

#include "core/registro.h"
#include "core/texto.h"
#include "core/utilitarios.h"
#include "data/qu_buscacatalogo.h"
#include "data/qu_catalogo_interno.h"
#include "data/qu_interno.h"

#include <QSqlQueryModel>

using namespace QueryUtility::Interno;

// The section columns of LerSecoesCatalogo. The order of the entries is the order of the columns
// in the select, and so in the model.
constexpr ColunaSelect COLUNAS_SECAO_CATALOGO[] = {
    {ColunaSecaoCatalogo::Nome, "itemmenu"},
    {ColunaSecaoCatalogo::Tipo, "tipomenu"},
    {ColunaSecaoCatalogo::Id, "id_menu"},
};
// Compilation stops when the table does not satisfy colunasEmOrdem up to Quantas. Adding a column
// means adding the enum name and the table entry at the same position.
static_assert(colunasEmOrdem(COLUNAS_SECAO_CATALOGO, ColunaSecaoCatalogo::Quantas),
              "COLUNAS_SECAO_CATALOGO: one expression per name of ColunaSecaoCatalogo, in its order");

// The columns of one section's menu entries, read by LerCatalogoSecao. The estoque columns come
// from a left join, so they are null for a price with no estoque row. PrecoVlandesto is formatted
// with format(…,2), which yields text with two decimals. VlandestoExato reads the same stored
// value unformatted, for arithmetic.
constexpr ColunaSelect COLUNAS_CATALOGO_SECAO[] = {
    {ColunaCatalogoSecao::IdCardapio, "cardapio.id_cardapio"},
    {ColunaCatalogoSecao::Codigo, "preco.id"},
    {ColunaCatalogoSecao::Item, "item.item_nome"},
    {ColunaCatalogoSecao::Tipo, "tipo.tipo"},
    {ColunaCatalogoSecao::Tamanho, "tamanho.tamanho"},
    {ColunaCatalogoSecao::Preco, "preco.preco"},
    {ColunaCatalogoSecao::IdMenu, "cardapio.id_menu"},
    {ColunaCatalogoSecao::IdPreco, "cardapio.id_preco"},
    {ColunaCatalogoSecao::Descricao, "item.item_descricao"},
    {ColunaCatalogoSecao::IdItem, "item.id_item"},
    {ColunaCatalogoSecao::VendaFrac, "preco.vendafrac"},
    {ColunaCatalogoSecao::Validade, "preco.validade"},
    {ColunaCatalogoSecao::Variavel, "preco.variavel"},
    {ColunaCatalogoSecao::CodigoBarras, "preco.cbarraspreco"},
    {ColunaCatalogoSecao::IdEstoque, "estoque.id_estoque"},
    {ColunaCatalogoSecao::Quant, "estoque.quant"},
    {ColunaCatalogoSecao::PrecoOnline, "preco.preco_online"},
    {ColunaCatalogoSecao::Promocao, "preco.promocao"},
    {ColunaCatalogoSecao::PromoLigada, "preco.promoligado"},
    {ColunaCatalogoSecao::DiaSemana, "preco.diasemana"},
    {ColunaCatalogoSecao::Uuid, "preco.uuid"},
    {ColunaCatalogoSecao::PrecoVlandesto, "format(preco.preco_vlandesto,2) as 'Preço VLande'"},
    {ColunaCatalogoSecao::FlagVlandesto, "flag_vlandesto as Online"},
    {ColunaCatalogoSecao::QMin, "estoque.qmin as 'Qtde Min.'"},
    {ColunaCatalogoSecao::QOtima, "estoque.qopt as 'Qtde Ótima'"},
    {ColunaCatalogoSecao::Controle, "estoque.controle as Controle"},
    {ColunaCatalogoSecao::QuantPromo, "quantpromo as 'Qte Promo'"},
    {ColunaCatalogoSecao::VlandestoExato, "preco.preco_vlandesto as vlandesto_exato"},
    {ColunaCatalogoSecao::EdicaoItem, "item.edicao as edicao_item"},
    {ColunaCatalogoSecao::EdicaoPreco, "preco.edicao as edicao_preco"},
};
static_assert(colunasEmOrdem(COLUNAS_CATALOGO_SECAO, ColunaCatalogoSecao::Quantas),
              "COLUNAS_CATALOGO_SECAO: one expression per name of ColunaCatalogoSecao, in its order");

// The columns of LerPrecosCatalogo, taken from the preco, item, tipo and tamanho tables that its
// straight joins reach.
constexpr ColunaSelect COLUNAS_PRECO_CATALOGO[] = {
    {ColunaPrecoCatalogo::IdPreco, "preco.id_preco"},
    {ColunaPrecoCatalogo::Codigo, "preco.id"},
    {ColunaPrecoCatalogo::Item, "item.item_nome"},
    {ColunaPrecoCatalogo::Descricao, "item.item_descricao"},
    {ColunaPrecoCatalogo::Tipo, "tipo.tipo"},
    {ColunaPrecoCatalogo::Tamanho, "tamanho.tamanho"},
    {ColunaPrecoCatalogo::Preco, "preco.preco"},
    {ColunaPrecoCatalogo::PrecoOnline, "preco.preco_online"},
    {ColunaPrecoCatalogo::Promocao, "preco.promocao"},
    {ColunaPrecoCatalogo::CodigoBarras, "preco.cbarraspreco"},
    {ColunaPrecoCatalogo::PromoLigada, "preco.promoligado"},
    {ColunaPrecoCatalogo::Uuid, "preco.uuid"},
};
static_assert(colunasEmOrdem(COLUNAS_PRECO_CATALOGO, ColunaPrecoCatalogo::Quantas),
              "COLUNAS_PRECO_CATALOGO: one expression per name of ColunaPrecoCatalogo, in its order");

// The item columns of LerItensPreco. tipo comes from the inner join, so an item whose type row is
// missing does not appear.
constexpr ColunaSelect COLUNAS_ITEM_PRECO[] = {
    {ColunaItemPreco::Id, "item.id_item"},
    {ColunaItemPreco::Nome, "item.item_nome"},
    {ColunaItemPreco::Descricao, "item.item_descricao"},
    {ColunaItemPreco::Tipo, "tipo.tipo"},
};
static_assert(colunasEmOrdem(COLUNAS_ITEM_PRECO, ColunaItemPreco::Quantas),
              "COLUNAS_ITEM_PRECO: one expression per name of ColunaItemPreco, in its order");

// The columns of the price window, read by LerPrecosJanela. Preco and Promocao are formatted text
// whose aliases serve as captions. PrecoExato reads the same preco.preco unformatted, so editing
// code does not parse the formatted text.
constexpr ColunaSelect COLUNAS_PRECO_JANELA[] = {
    {ColunaPrecoJanela::IdPreco, "preco.id_preco"},
    {ColunaPrecoJanela::IdItem, "preco.id_item"},
    {ColunaPrecoJanela::IdTipo, "tipo.id_tipo"},
    {ColunaPrecoJanela::IdTamanho, "preco.id_tamanho"},
    {ColunaPrecoJanela::Codigo, "preco.id"},
    {ColunaPrecoJanela::Item, "item.item_nome"},
    {ColunaPrecoJanela::Tipo, "tipo.tipo"},
    {ColunaPrecoJanela::Tamanho, "tamanho.tamanho"},
    {ColunaPrecoJanela::Preco, "format(preco.preco,2) as 'Preço(R$)'"},
    {ColunaPrecoJanela::Descricao, "item.item_descricao"},
    {ColunaPrecoJanela::VendaFrac, "preco.vendafrac"},
    {ColunaPrecoJanela::Validade, "preco.validade"},
    {ColunaPrecoJanela::PrecoOnline, "preco.preco_online"},
    {ColunaPrecoJanela::Promocao, "format(preco.promocao,2) as 'Promoção(R$)'"},
    {ColunaPrecoJanela::PrecoExato, "preco.preco as preco_exato"},
    {ColunaPrecoJanela::Edicao, "preco.edicao"},
};
static_assert(colunasEmOrdem(COLUNAS_PRECO_JANELA, ColunaPrecoJanela::Quantas),
              "COLUNAS_PRECO_JANELA: one expression per name of ColunaPrecoJanela, in its order");

// The columns of LerTamanhosProduto. The aliases give the view its captions.
constexpr ColunaSelect COLUNAS_TAMANHO_PRODUTO[] = {
    {ColunaTamanhoProduto::Id, "id_tamanho"},
    {ColunaTamanhoProduto::CodPdv, "codpdv as 'Código PDV'"},
    {ColunaTamanhoProduto::Nome, "tamanho as 'Nome'"},
};
static_assert(colunasEmOrdem(COLUNAS_TAMANHO_PRODUTO, ColunaTamanhoProduto::Quantas),
              "COLUNAS_TAMANHO_PRODUTO: one expression per name of ColunaTamanhoProduto, in its order");

// The columns of LerItensProduto, including the item's edicao value.
constexpr ColunaSelect COLUNAS_ITEM_PRODUTO[] = {
    {ColunaItemProduto::Id, "item.id_item"},
    {ColunaItemProduto::Nome, "item.item_nome"},
    {ColunaItemProduto::Descricao, "item.item_descricao"},
    {ColunaItemProduto::Tipo, "tipo.tipo"},
    {ColunaItemProduto::Edicao, "item.edicao"},
};
static_assert(colunasEmOrdem(COLUNAS_ITEM_PRODUTO, ColunaItemProduto::Quantas),
              "COLUNAS_ITEM_PRODUTO: one expression per name of ColunaItemProduto, in its order");

// The columns of LerCardapioParaAdicionais: one section's entries with their item and size.
constexpr ColunaSelect COLUNAS_CARDAPIO_ADICIONAL[] = {
    {ColunaCardapioAdicional::IdCardapio, "cardapio.id_cardapio"},
    {ColunaCardapioAdicional::Item, "item.item_nome"},
    {ColunaCardapioAdicional::Descricao, "item.item_descricao"},
    {ColunaCardapioAdicional::Tipo, "tipo.tipo"},
    {ColunaCardapioAdicional::IdItem, "item.id_item"},
    {ColunaCardapioAdicional::Tamanho, "tamanho.tamanho"},
};
static_assert(colunasEmOrdem(COLUNAS_CARDAPIO_ADICIONAL, ColunaCardapioAdicional::Quantas),
              "COLUNAS_CARDAPIO_ADICIONAL: one expression per name of ColunaCardapioAdicional, in its order");

// The columns of LerLinksAdicionais: one submenu row with its entry's item, type and size, and the
// name and tipomenu of the section it links to.
constexpr ColunaSelect COLUNAS_LINK_ADICIONAL[] = {
    {ColunaLinkAdicional::Id, "submenu.id_submenu"},  {ColunaLinkAdicional::Item, "item.item_nome"},
    {ColunaLinkAdicional::Tipo, "tipo.tipo"},         {ColunaLinkAdicional::Tamanho, "tamanho.tamanho"},
    {ColunaLinkAdicional::Secao, "menu.itemmenu"},    {ColunaLinkAdicional::Max, "submenu.max"},
    {ColunaLinkAdicional::TipoMenu, "menu.tipomenu"},
};
static_assert(colunasEmOrdem(COLUNAS_LINK_ADICIONAL, ColunaLinkAdicional::Quantas),
              "COLUNAS_LINK_ADICIONAL: one expression per name of ColunaLinkAdicional, in its order");

namespace {

// The model gets the statement whether or not it ran; a failure is written under the tag.
bool modeloComAviso(QSqlQuery &q, QSqlQueryModel *model, const char *tag)
{
    const bool ok = q.exec();
    if (!ok)
        qCWarning(lcCatalogue) << tag << textoErro(q.lastError());
    // A null model only runs the statement; the result is returned either way.
    if (model)
        model->setQuery(q);
    return ok;
}

// Runs a write statement and logs a failure under the tag. When erro is given it gets the driver's
// error text on failure, or an empty string on success, so the caller can show it.
bool gravar(QSqlQuery &q, const char *tag, QString *erro)
{
    const bool ok = q.exec();
    if (!ok)
        qCWarning(lcCatalogue) << tag << textoErro(q.lastError());
    if (erro)
        *erro = ok ? QString() : q.lastError().text();
    return ok;
}

} // namespace

// --- The catalogue hub ---------------------------------------------------------------

void QueryUtility::Cardapio::LerSecoesCatalogo(QSqlQueryModel *model, const QSqlDatabase &db)
{
    // Every section, sorted by name.
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select ") + colunasSelect(COLUNAS_SECAO_CATALOGO)
              + QStringLiteral(" from menu order by itemmenu asc"));
    // The result of modeloComAviso is dropped: this reader returns nothing, and a failure shows
    // only in the log.
    modeloComAviso(q, model, "LerSecoesCatalogo");
    Interno::lerTudo(model);
}

// The entries of one section. The search text, type and size are combined into one condition by
// condicaoBusca.
bool QueryUtility::Cardapio::LerCatalogoSecao(int idMenu, const QString &busca, const QString &tipo,
                                              const QString &tamanho, QSqlQueryModel *model, const QSqlDatabase &db)
{
    // The whole text in the name, size, code or barcode.
    QueryUtility::BuscaCatalogo::ColunasBusca colunas;
    colunas.contem = QStringList{QStringLiteral("item.item_nome"), QStringLiteral("tamanho.tamanho"),
                                 QStringLiteral("preco.id"), QStringLiteral("preco.cbarraspreco")};
    const QueryUtility::BuscaCatalogo::CondicaoBusca condicao = QueryUtility::BuscaCatalogo::condicaoBusca(
        colunas, busca, tipo, tamanho);
    QSqlQuery q(db);
    // The condition's text is spliced in with arg, and its values are bound below by aplicar,
    // which must follow prepare because the placeholders only exist in the prepared statement. The
    // left join to estoque can yield several rows for one price, so the group by on id_cardapio
    // keeps one row per menu entry.
    q.prepare((
        QStringLiteral("SELECT ") + colunasSelect(COLUNAS_CATALOGO_SECAO)
        + QStringLiteral(
              " FROM cardapio INNER JOIN preco ON cardapio.id_preco=preco.id_preco INNER JOIN item "
              "ON preco.id_item=item.id_item INNER JOIN tipo ON "
              "item.id_tipo=tipo.id_tipo INNER JOIN tamanho ON "
              "preco.id_tamanho=tamanho.id_tamanho left JOIN estoque ON "
              "preco.id_preco=estoque.id_preco WHERE (cardapio.id_menu = :id_menu AND %1) group by cardapio.id_cardapio "
              "order by preco.id asc")
              .arg(condicao.condicao)));
    q.bindValue(QStringLiteral(":id_menu"), idMenu);
    condicao.aplicar(q);
    const bool ok = q.exec();
    if (model)
        model->setQuery(q);
    // The error text is logged at debug level on every call, not as a warning as in
    // modeloComAviso.
    qCDebug(lcCatalogue) << "lercardapio" << textoErro(q.lastError());
    return ok;
}

bool QueryUtility::Cardapio::LerPrecosCatalogo(const QString &busca, const QString &tipo, const QString &tamanho,
                                               QSqlQueryModel *model, const QSqlDatabase &db)
{
    // The search picks the matching prices first (a scan of preco with the item and size
    // names looked up once) and joins only those: joining every price before filtering
    // costs several times more on a large catalogue.
    QSqlQuery q(db);
    // The derived table achados keeps the id_preco values whose code, barcode, item name or size
    // name matches :procurar, which is bound once and used four times. STRAIGHT_JOIN makes MySQL
    // join in the written order, starting from achados. The type and size filters apply after the
    // joins.
    q.prepare(
        QStringLiteral(
            "select %1 from "
            "(select p.id_preco from preco p where (p.id like :procurar escape '!') or (p.cbarraspreco like :procurar "
            "escape '!') or p.id_item in (select i.id_item from item i where i.item_nome like :procurar escape '!') or "
            "p.id_tamanho in (select t.id_tamanho from tamanho t where t.tamanho like :procurar escape '!')) achados "
            "STRAIGHT_JOIN preco ON preco.id_preco=achados.id_preco STRAIGHT_JOIN item ON preco.id_item=item.id_item "
            "STRAIGHT_JOIN tipo ON item.id_tipo=tipo.id_tipo STRAIGHT_JOIN tamanho ON "
            "preco.id_tamanho=tamanho.id_tamanho WHERE (tipo.tipo like :filtrar escape '!') and (tamanho.tamanho like "
            ":tamanho escape '!')")
            .arg(colunasSelect(COLUNAS_PRECO_CATALOGO)));
    q.bindValue(QStringLiteral(":procurar"), padraoContem(busca));
    q.bindValue(QStringLiteral(":filtrar"), padraoContem(tipo));
    q.bindValue(QStringLiteral(":tamanho"), padraoContem(tamanho));
    return modeloComAviso(q, model, "LerPrecosCatalogo");
}

// Adds the section's price ids to precos and their codes to codigos. Nothing is cleared first, so
// existing contents stay. Both pointers are dereferenced without a check. Because of the left
// join, an entry whose price row no longer exists still adds its id_preco, but no code, since the
// null code is skipped.
bool QueryUtility::Cardapio::LerPrecosDaSecao(int idMenu, QSet<int> *precos, QSet<QString> *codigos,
                                              const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select cardapio.id_preco, preco.id from cardapio left join preco on "
                             "cardapio.id_preco=preco.id_preco where cardapio.id_menu=:id_menu"));
    q.bindValue(QStringLiteral(":id_menu"), idMenu);
    if (!executar(q, "LerPrecosDaSecao"))
        return false;
    while (q.next()) {
        precos->insert(q.value(0).toInt());
        if (!q.value(1).isNull())
            codigos->insert(q.value(1).toString());
    }
    return true;
}

// True when any price row joins this item to this size. The exec result is not checked: a failed
// statement has no row for next, so it reads as false.
bool QueryUtility::Cardapio::ExistePrecoItemTamanho(int idItem, int idTamanho, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT id_preco from preco where id_item=:iditem and id_tamanho=:idtam"));
    q.bindValue(QStringLiteral(":iditem"), idItem);
    q.bindValue(QStringLiteral(":idtam"), idTamanho);
    q.exec();
    qCDebug(lcCatalogue) << "checaItem" << textoErro(q.lastError());
    return q.next();
}

// True when a price already uses the code. A failed statement reads as false, the same as a free
// code.
bool QueryUtility::Cardapio::CodigoPrecoEmUso(const QString &codigo, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select 1 from preco where id=:id limit 1"));
    q.bindValue(QStringLiteral(":id"), codigo);
    return q.exec() && q.next();
}

// The same test for the barcode column.
bool QueryUtility::Cardapio::CodigoBarrasEmUso(const QString &cbarras, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select id_preco from preco where cbarraspreco=:cbarras"));
    q.bindValue(QStringLiteral(":cbarras"), cbarras);
    return q.exec() && q.next();
}

// Proposes a numeric price code from the highest id_item. It tries that id plus 1 through plus 21
// against preco.id and returns the first with no row. For example, a highest id_item of 140 tries
// 141 to 161. An empty item table starts from 0, so it tries 1 to 21. The result is 0 when all 21
// candidates are taken.
int QueryUtility::Cardapio::SugerirCodigoPreco(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select id_item from item order by id_item desc limit 1"));
    int base = 0;
    if (q.exec() && q.next())
        base = q.value(0).toInt();
    QSqlQuery p(db);
    p.prepare(QStringLiteral("select id_preco from preco where id=:id"));
    for (int candidato = base + 1; candidato <= base + 21; ++candidato) {
        p.bindValue(QStringLiteral(":id"), candidato);
        // A failed statement (size -1) counts as a taken code.
        if (p.exec() && p.size() == 0)
            return candidato;
    }
    return 0;
}

// Exact name match, first row found. 0 means no such item or a failed statement.
int QueryUtility::Cardapio::LerIdItemPorNome(const QString &nome, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select id_item from item where item_nome=:nome limit 1"));
    q.bindValue(QStringLiteral(":nome"), nome);
    return q.exec() && q.next() ? q.value(0).toInt() : 0;
}

// The outputs are cleared first, so a miss or a failure leaves them empty. *achou is set only when
// the entry's row is found. False means only that the statement failed. The query uses the default
// connection, not a db argument.
bool QueryUtility::Cardapio::LerNomeDescricaoCardapio(int idCardapio, QString *nome, QString *descricao, bool *achou)
{
    *achou = false;
    nome->clear();
    descricao->clear();
    QSqlQuery q;
    q.prepare(QStringLiteral(
        "select item_nome, item_descricao from cardapio inner  join preco on cardapio.id_preco=preco.id_preco "
        "inner join item on preco.id_item=item.id_item where id_cardapio=:id "));
    q.bindValue(QStringLiteral(":id"), idCardapio);
    if (!q.exec()) {
        qCWarning(lcCatalogue) << "LerItem" << textoErro(q.lastError());
        return false;
    }
    if (q.next()) {
        *achou = true;
        *nome = q.value(0).toString();
        *descricao = q.value(1).toString();
    }
    return true;
}

// --- The price window ----------------------------------------------------------------

bool QueryUtility::Cardapio::LerItensPreco(const QString &busca, const QString &tipo, QSqlQueryModel *model,
                                           const QSqlDatabase &db)
{
    // filtroLike builds one condition per column with its own placeholder prefix, "nome" or
    // "descr", so that both conditions can share the statement. The search text matches the name
    // or the description, and the type filter is ANDed to that.
    const FiltroLike nome = filtroLike(busca, QStringLiteral("item.item_nome"), QStringLiteral("nome"));
    const FiltroLike descricao = filtroLike(busca, QStringLiteral("item.item_descricao"), QStringLiteral("descr"));
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select ") + colunasSelect(COLUNAS_ITEM_PRECO)
              + QStringLiteral(" from item inner join tipo on item.id_tipo=tipo.id_tipo WHERE (((") + nome.condicao
              + QStringLiteral(") OR (") + descricao.condicao
              + QStringLiteral(")) and tipo.tipo like :filtrar3 escape '!' )"));
    nome.aplicar(q);
    descricao.aplicar(q);
    q.bindValue(QStringLiteral(":filtrar3"), padraoContem(tipo));
    const bool ok = q.exec();
    qCDebug(lcCatalogue) << textoErro(q.lastError());
    if (model)
        model->setQuery(q);
    return ok;
}

bool QueryUtility::Cardapio::LerPrecosJanela(const QString &busca, const QString &tipo, QSqlQueryModel *model,
                                             const QSqlDatabase &db)
{
    // The search text matches the item name through filtroLike, or the size name through
    // :filtrar4. The type filter is ANDed to either match.
    const FiltroLike nome = filtroLike(busca, QStringLiteral("item.item_nome"), QStringLiteral("nome"));
    QSqlQuery q(db);
    q.prepare(
        QStringLiteral(
            "SELECT %1 FROM preco INNER JOIN item ON preco.id_item=item.id_item INNER JOIN tipo ON item.id_tipo=tipo.id_tipo "
            "INNER JOIN tamanho ON preco.id_tamanho=tamanho.id_tamanho WHERE (( (")
            .arg(colunasSelect(COLUNAS_PRECO_JANELA))
        + nome.condicao
        + QStringLiteral(") OR tamanho.tamanho like :filtrar4 escape '!') and tipo.tipo like :filtrar3 escape "
                         "'!' ) "));
    nome.aplicar(q);
    q.bindValue(QStringLiteral(":filtrar4"), padraoContem(busca));
    q.bindValue(QStringLiteral(":filtrar3"), padraoContem(tipo));
    const bool ok = q.exec();
    if (model)
        model->setQuery(q);
    qCDebug(lcCatalogue) << textoErro(q.lastError());
    return ok;
}

// Every type row, in the columns of COLUNAS_TIPO. Like LerSecoesCatalogo, it drops the result of
// the read.
void QueryUtility::Cardapio::LerTiposCadastro(QSqlQueryModel *model, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select ") + colunasSelect(COLUNAS_TIPO) + QStringLiteral(" from tipo"));
    modeloComAviso(q, model, "LerTiposCadastro");
    Interno::lerTudo(model);
}

// Every size row, in the columns of COLUNAS_TAMANHO. It drops the result of the read.
void QueryUtility::Cardapio::LerTamanhosCadastro(QSqlQueryModel *model, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select ") + colunasSelect(COLUNAS_TAMANHO) + QStringLiteral(" from tamanho"));
    modeloComAviso(q, model, "LerTamanhosCadastro");
    Interno::lerTudo(model);
}

// --- The product window --------------------------------------------------------------

bool QueryUtility::Cardapio::LerTamanhosProduto(QSqlQueryModel *model, const QSqlDatabase &db)
{
    // Every size, with no order by, so the rows come in the server's order.
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select ") + colunasSelect(COLUNAS_TAMANHO_PRODUTO) + QStringLiteral(" from tamanho"));
    return modeloComAviso(q, model, "Produto::lerTamanhos");
}

bool QueryUtility::Cardapio::LerItensProduto(const QString &texto, QSqlQueryModel *model, const QSqlDatabase &db)
{
    // Items whose name, description or type matches the same text; any one of the three matches
    // suffices.
    const FiltroLike nome = filtroLike(texto, QStringLiteral("item.item_nome"), QStringLiteral("nome"));
    const FiltroLike descricao = filtroLike(texto, QStringLiteral("item.item_descricao"), QStringLiteral("descr"));
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select ") + colunasSelect(COLUNAS_ITEM_PRODUTO)
              + QStringLiteral(" from item inner join tipo on item.id_tipo=tipo.id_tipo WHERE ( ") + nome.condicao
              + QStringLiteral(" ) or (") + descricao.condicao
              + QStringLiteral(") or (tipo.tipo like :procurar escape '!')"));
    nome.aplicar(q);
    descricao.aplicar(q);
    q.bindValue(QStringLiteral(":procurar"), padraoContem(texto));
    return modeloComAviso(q, model, "Produto::AtualizarTela");
}

bool QueryUtility::Cardapio::GravarTipo(int idTipo, const QString &nome, QString *erro, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    // A non-zero id updates and 0 inserts. An id with no row updates nothing, yet the statement
    // succeeds, so the result is true.
    if (idTipo != 0) {
        q.prepare(QStringLiteral("update tipo set tipo=:tipostr where id_tipo=:id_tipo"));
        q.bindValue(QStringLiteral(":id_tipo"), idTipo);
    } else {
        q.prepare(QStringLiteral("insert into tipo (tipo) values (:tipostr)"));
    }
    // Bound after either prepare, since both statements use :tipostr.
    q.bindValue(QStringLiteral(":tipostr"), nome);
    return gravar(q, "GravarTipo", erro);
}

bool QueryUtility::Cardapio::GravarTamanho(int idTamanho, const QString &nome, const QString &codPdv, QString *erro,
                                           const QSqlDatabase &db)
{
    QSqlQuery q(db);
    // Works like GravarTipo: a non-zero id updates the name and PDV code, and 0 inserts a new
    // size.
    if (idTamanho != 0) {
        q.prepare(
            QStringLiteral("update tamanho set tamanho=:tamanhostr, codpdv=:codpdv where id_tamanho=:id_tamanhostr"));
        q.bindValue(QStringLiteral(":id_tamanhostr"), idTamanho);
    } else {
        q.prepare(QStringLiteral("insert into tamanho (tamanho, codpdv) values (:tamanhostr, :codpdv)"));
    }
    q.bindValue(QStringLiteral(":tamanhostr"), nome);
    q.bindValue(QStringLiteral(":codpdv"), codPdv);
    return gravar(q, "GravarTamanho", erro);
}

bool QueryUtility::Cardapio::ApagarTipo(int idTipo, QString *erro, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    // Deleting an id with no row succeeds and removes nothing.
    q.prepare(QStringLiteral("DELETE FROM tipo where id_tipo=:id_tipo"));
    q.bindValue(QStringLiteral(":id_tipo"), idTipo);
    return gravar(q, "ApagarTipo", erro);
}

bool QueryUtility::Cardapio::ApagarTamanho(int idTamanho, QString *erro, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    // Deleting an id with no row succeeds and removes nothing.
    q.prepare(QStringLiteral("DELETE FROM tamanho where id_tamanho=:id_tamanho"));
    q.bindValue(QStringLiteral(":id_tamanho"), idTamanho);
    return gravar(q, "ApagarTamanho", erro);
}

// --- Sections and add-on links -------------------------------------------------------

bool QueryUtility::Cardapio::GravarSecao(const SecaoMenu &s, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    // idMenu 0 inserts a section; any other id rewrites all nine fields. The shared values are
    // bound after either prepare.
    if (s.idMenu != 0) {
        q.prepare(QStringLiteral(
            "update menu set tipomenu=:tipomenu, itemmenu=:itemmenu, opcoes=:opcoes, sequencia=:sequencia, "
            "minsel=:minsel, cozinha=:cozinha, inicio=:inicio, final=:final, diasemana=:diasemana where "
            "id_menu=:id_menu"));
        q.bindValue(QStringLiteral(":id_menu"), s.idMenu);
    } else {
        q.prepare(QStringLiteral(
            "insert into menu (itemmenu, tipomenu, opcoes, sequencia, minsel, cozinha,inicio,final,diasemana) "
            "values (:itemmenu, :tipomenu, :opcoes, :sequencia, :minsel, :cozinha,:inicio,:final,:diasemana)"));
    }
    q.bindValue(QStringLiteral(":inicio"), s.inicio);
    q.bindValue(QStringLiteral(":final"), s.final);
    q.bindValue(QStringLiteral(":diasemana"), s.diasemana);
    q.bindValue(QStringLiteral(":tipomenu"), s.tipo);
    q.bindValue(QStringLiteral(":itemmenu"), s.nome);
    q.bindValue(QStringLiteral(":opcoes"), s.opcoes);
    q.bindValue(QStringLiteral(":sequencia"), s.sequencia);
    q.bindValue(QStringLiteral(":minsel"), s.minsel);
    // cozinha is stored as 1 or 0.
    q.bindValue(QStringLiteral(":cozinha"), s.cozinha ? 1 : 0);
    // No error text is passed back; a failure is only logged under that tag.
    return gravar(q, "Menu::on_pushButton_novo_clicked", nullptr);
}

bool QueryUtility::Cardapio::ApagarSecoes(const QVariantList &ids, const QSqlDatabase &db)
{
    // An empty list returns true without touching the database.
    if (ids.isEmpty())
        return true;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("delete from menu where id_menu=:id_menu"));
    q.bindValue(QStringLiteral(":id_menu"), ids);
    // execBatch runs the delete once per id in the list. A failure is logged only at debug level.
    const bool ok = q.execBatch();
    qCDebug(lcCatalogue) << "Menu::on_pushButton_apagar_clicked" << textoErro(q.lastError());
    return ok;
}

void QueryUtility::Cardapio::LerSecoesAdicionais(QSqlQueryModel *model, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    // The test is a bitwise AND, so a section matches when its tipomenu shares any bit with the
    // bound mask. The reader returns nothing, and a failure only shows in the log.
    q.prepare(QStringLiteral("select ") + colunasSelect(COLUNAS_MENU_TIPO)
              + QStringLiteral(" from menu where tipomenu & :submenu"));
    q.bindValue(QStringLiteral(":submenu"), 22);
    modeloComAviso(q, model, "Submenu secoes error:");
}

QStringList QueryUtility::Cardapio::LerNomesTipos(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    QStringList nomes;
    // A failed statement gives an empty list, indistinguishable from having no types.
    if (q.exec(QStringLiteral("select tipo from tipo")))
        while (q.next())
            nomes << q.value(0).toString();
    return nomes;
}

bool QueryUtility::Cardapio::LerCardapioParaAdicionais(int idMenu, const QString &busca, const QString &tipo,
                                                       const QString &tamanho, QSqlQueryModel *model,
                                                       const QSqlDatabase &db)
{
    QSqlQuery q(db);
    // One section's entries whose type and size match and whose name or description matches
    // :filtrar, which is bound once and used twice.
    q.prepare(
        QStringLiteral(
            "SELECT %1 FROM cardapio INNER JOIN preco ON cardapio.id_preco=preco.id_preco INNER JOIN item ON "
            "preco.id_item=item.id_item INNER JOIN tipo ON item.id_tipo=tipo.id_tipo INNER JOIN tamanho ON "
            "preco.id_tamanho=tamanho.id_tamanho WHERE cardapio.id_menu = :id_menu AND tipo.tipo like :filtrar2 escape "
            "'!' and tamanho.tamanho like :filtrar3 escape '!' and (item.item_nome like :filtrar escape '!' OR "
            "item.item_descricao like :filtrar escape '!')")
            .arg(colunasSelect(COLUNAS_CARDAPIO_ADICIONAL)));
    q.bindValue(QStringLiteral(":id_menu"), idMenu);
    q.bindValue(QStringLiteral(":filtrar"), padraoContem(busca));
    q.bindValue(QStringLiteral(":filtrar2"), padraoContem(tipo));
    q.bindValue(QStringLiteral(":filtrar3"), padraoContem(tamanho));
    return modeloComAviso(q, model, "LerCardapioMenu error:");
}

bool QueryUtility::Cardapio::LerLinksAdicionais(const QString &busca, const QString &tipo, const QString &tamanho,
                                                QSqlQueryModel *model, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    // The search text matches the item name or the linked section's name; the type and size
    // filters are ANDed to that.
    q.prepare(
        QStringLiteral(
            "SELECT %1 FROM submenu INNER JOIN menu ON submenu.id_menu=menu.id_menu INNER JOIN cardapio ON "
            "submenu.id_cardapio=cardapio.id_cardapio INNER JOIN preco ON cardapio.id_preco=preco.id_preco INNER JOIN "
            "item ON preco.id_item=item.id_item INNER JOIN tipo ON item.id_tipo=tipo.id_tipo INNER JOIN tamanho ON "
            "preco.id_tamanho=tamanho.id_tamanho WHERE (item.item_nome like :filtrar2 escape '!' OR menu.itemmenu like "
            ":filtrar2 escape '!' ) and tipo.tipo like :filtro escape '!' and tamanho.tamanho like :tamanho escape '!'")
            .arg(colunasSelect(COLUNAS_LINK_ADICIONAL)));
    q.bindValue(QStringLiteral(":filtrar2"), padraoContem(busca));
    q.bindValue(QStringLiteral(":filtro"), padraoContem(tipo));
    q.bindValue(QStringLiteral(":tamanho"), padraoContem(tamanho));
    const bool ok = q.exec();
    // The error is logged at debug level, even on success.
    qCDebug(lcCatalogue) << "LerSubMenuItens" << textoErro(q.lastError());
    if (model)
        model->setQuery(q);
    return ok;
}

QList<int> QueryUtility::Cardapio::LerSecoesDaEntrada(int idCardapio, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select id_menu from submenu where id_cardapio=:idcardapio"));
    q.bindValue(QStringLiteral(":idcardapio"), idCardapio);
    // The exec result is not checked. A failed statement yields an empty list, the same as an
    // entry with no links.
    q.exec();
    QList<int> secoes;
    while (q.next())
        secoes << q.value(0).toInt();
    qCDebug(lcCatalogue) << "lersubitens" << idCardapio << secoes.size() << textoErro(q.lastError());
    return secoes;
}

bool QueryUtility::Cardapio::InserirLinksAdicionais(const QVariantList &cardapios, const QVariantList &menus,
                                                    const QVariantList &maximos, const QSqlDatabase &db)
{
    // An empty list returns true without touching the database.
    if (cardapios.isEmpty())
        return true;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO submenu (id_cardapio, id_menu, max) VALUES(:id_cardapio, :id_menu, :max)"));
    // The three lists are bound in parallel: row i takes element i of each, so they must all be
    // the same length. execBatch inserts all the rows in one call.
    q.bindValue(QStringLiteral(":id_cardapio"), cardapios);
    q.bindValue(QStringLiteral(":id_menu"), menus);
    q.bindValue(QStringLiteral(":max"), maximos);
    if (q.execBatch())
        return true;
    qCWarning(lcCatalogue) << "erro " << textoErro(q.lastError());
    return false;
}

bool QueryUtility::Cardapio::AtualizarMaximoAdicional(int idSubmenu, int maximo, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    // Changes the max column of one link only.
    q.prepare(QStringLiteral("update submenu set max=:max where id_submenu=:id_submenu"));
    q.bindValue(QStringLiteral(":id_submenu"), idSubmenu);
    q.bindValue(QStringLiteral(":max"), maximo);
    return gravar(q, "Submenu atualizar error:", nullptr);
}

bool QueryUtility::Cardapio::ApagarLinksAdicionais(const QVariantList &ids, const QSqlDatabase &db)
{
    // An empty list returns true without touching the database; otherwise the delete runs once per
    // id.
    if (ids.isEmpty())
        return true;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("delete from submenu where id_submenu=:id_submenu"));
    q.bindValue(QStringLiteral(":id_submenu"), ids);
    if (q.execBatch())
        return true;
    qCWarning(lcCatalogue) << "Submenu apagar error:" << textoErro(q.lastError());
    return false;
}

std::optional<QStringList> QueryUtility::Cardapio::LerMenusSemImpressao(bool comMesas)
{
    QSqlQuery q;
    // The names of the sections, each once because of the group by, that have an entry whose cean
    // is "" or matches :cean. tipomenu must share a bit with the bound mask.
    q.prepare(QStringLiteral(
        "select menu.itemmenu from cardapio inner join menu on cardapio.id_menu=menu.id_menu inner join preco on "
        "cardapio.id_preco=preco.id_preco inner join item on preco.id_item=item.id_item where (cean=:cean or "
        "cean=:vazio) and (tipomenu & :tipo) group by menu.itemmenu"));
    q.bindValue(QStringLiteral(":tipo"), 23);
    // Without comMesas both placeholders are "", so only cean "" matches. With comMesas, "1" also
    // matches.
    q.bindValue(QStringLiteral(":cean"), comMesas ? QStringLiteral("1") : QString(""));
    q.bindValue(QStringLiteral(":vazio"), QString(""));
    // std::nullopt tells a failed statement apart from a result with no rows. The query runs on
    // the default connection.
    if (!Interno::executar(q, "LerMenusSemImpressao"))
        return std::nullopt;
    QStringList menus;
    while (q.next())
        menus << q.value(0).toString();
    return menus;
}
