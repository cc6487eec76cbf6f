/*
 * Reads and writes the fiscal data that SAT coupons need: the tax class of each price row
 * (sat_item), the links from payment modes to SAT payment codes and card companies, each host's
 * SAT configuration, the session kept per order, and the coupon records in sat_venda with the
 * total billed through them. Writers return false on a failed statement, and readers fill the
 * caller's QSqlQueryModel, mostly through Interno::preencherModelo. INSERE_SAT_ITEM is shared by
 * the single save and the batch copy, and the batch's value lists must follow
 * PLACEHOLDERS_SAT_ITEM's order. Several writers choose between insert and update by whether an id
 * is zero.
 */
#include "data/qu_fiscal.h"

#include "core/registro.h"
#include "core/relogio.h"
#include "core/utilitarios.h"
#include "data/qu_interno.h"

#include <QSqlQueryModel>

namespace {

using QueryUtility::Interno::ColunaSelect;
using QueryUtility::Interno::colunasEmOrdem;

// Read by LerSatItemByIdPreco: the tax class of one price, its NCM's rates and preco.vendafrac,
// with entries following ColunaSatItem.
constexpr ColunaSelect COLUNAS_SAT_ITEM[] = {
    {ColunaSatItem::IdSatItem, "sat_item.id_satitem"},
    {ColunaSatItem::IdPreco, "sat_item.id_preco"},
    {ColunaSatItem::Origem, "sat_item.origem"},
    {ColunaSatItem::CstIcms, "sat_item.cst_icms"},
    {ColunaSatItem::PercIcms, "sat_item.perc_icms"},
    {ColunaSatItem::Csosn, "sat_item.csosn"},
    {ColunaSatItem::CstPis, "sat_item.cst_pis"},
    {ColunaSatItem::PercPis, "sat_item.perc_pis"},
    {ColunaSatItem::ValiqPis, "sat_item.valiq_pis"},
    {ColunaSatItem::CstCofins, "sat_item.cst_cofins"},
    {ColunaSatItem::PercCofins, "sat_item.perc_cofins"},
    {ColunaSatItem::ValiqCofins, "sat_item.valiq_cofins"},
    {ColunaSatItem::Cean, "sat_item.cean"},
    {ColunaSatItem::Ncm, "sat_item.ncm"},
    {ColunaSatItem::Cfop, "sat_item.cfop"},
    {ColunaSatItem::Federal, "sat_ncm.nacionalfederal"},
    {ColunaSatItem::Estadual, "sat_ncm.estadual"},
    {ColunaSatItem::Municipal, "sat_ncm.municipal"},
    {ColunaSatItem::VendaFrac, "preco.vendafrac"},
};
static_assert(colunasEmOrdem(COLUNAS_SAT_ITEM, ColunaSatItem::Quantas),
              "COLUNAS_SAT_ITEM: one expression per name of ColunaSatItem, in its order");

// Read by LerSatItens. Unlike COLUNAS_SAT_ITEM, IdPreco comes from preco, so it is filled even
// where sat_item is null.
constexpr ColunaSelect COLUNAS_SAT_ITENS[] = {
    {ColunaSatItens::IdSatItem, "sat_item.id_satitem"},
    {ColunaSatItens::IdPreco, "preco.id_preco"},
    {ColunaSatItens::Nome, "item.item_nome"},
    {ColunaSatItens::Tipo, "tipo.tipo"},
    {ColunaSatItens::Tamanho, "tamanho.tamanho"},
    {ColunaSatItens::Cean, "sat_item.cean"},
    {ColunaSatItens::Ncm, "sat_item.ncm"},
    {ColunaSatItens::Cfop, "sat_item.cfop"},
    {ColunaSatItens::Vitem12741, "sat_item.vitem12741"},
    {ColunaSatItens::Origem, "sat_item.origem"},
    {ColunaSatItens::CstIcms, "sat_item.cst_icms"},
    {ColunaSatItens::PercIcms, "sat_item.perc_icms"},
    {ColunaSatItens::Csosn, "sat_item.csosn"},
    {ColunaSatItens::CstPis, "sat_item.cst_pis"},
    {ColunaSatItens::PercPis, "sat_item.perc_pis"},
    {ColunaSatItens::ValiqPis, "sat_item.valiq_pis"},
    {ColunaSatItens::CstCofins, "sat_item.cst_cofins"},
    {ColunaSatItens::PercCofins, "sat_item.perc_cofins"},
    {ColunaSatItens::ValiqCofins, "sat_item.valiq_cofins"},
    {ColunaSatItens::Federal, "sat_ncm.nacionalfederal"},
    {ColunaSatItens::Estadual, "sat_ncm.estadual"},
    {ColunaSatItens::Municipal, "sat_ncm.municipal"},
};
static_assert(colunasEmOrdem(COLUNAS_SAT_ITENS, ColunaSatItens::Quantas),
              "COLUNAS_SAT_ITENS: one expression per name of ColunaSatItens, in its order");

constexpr ColunaSelect COLUNAS_SAT_MODO_PAGAMENTO[] = {
    {ColunaSatModoPagamento::IdModoPag, "modo_pag.id_modopag"},
    {ColunaSatModoPagamento::IdSatCodigo, "sat_modpag.id_satcodmodpag"},
    {ColunaSatModoPagamento::ModoPagamento, "modo_pag.modo_pagamento"},
    {ColunaSatModoPagamento::Descricao, "sat_codmodopag.descricao"},
    {ColunaSatModoPagamento::Codigo, "sat_codmodopag.codigo"},
};
static_assert(colunasEmOrdem(COLUNAS_SAT_MODO_PAGAMENTO, ColunaSatModoPagamento::Quantas),
              "COLUNAS_SAT_MODO_PAGAMENTO: one expression per name of ColunaSatModoPagamento, in its order");

// Read by LerCartoes. IdLink is the sat_cartoes row that GravarSatCartao updates when it is
// nonzero.
constexpr ColunaSelect COLUNAS_SAT_CARTAO[] = {
    {ColunaSatCartao::IdModoPag, "modo_pag.id_modopag"},
    {ColunaSatCartao::IdLink, "sat_cartoes.id_satcartoes"},
    {ColunaSatCartao::IdCredenciadora, "sat_cred_cartao.id_satcred"},
    {ColunaSatCartao::ModoPagamento, "modo_pag.modo_pagamento"},
    {ColunaSatCartao::Operadora, "sat_cred_cartao.descricao"},
    {ColunaSatCartao::Cnpj, "sat_cred_cartao.cnpj"},
    {ColunaSatCartao::CodCred, "sat_cred_cartao.codcred"},
    {ColunaSatCartao::Mask, "modo_pag.mask"},
};
static_assert(colunasEmOrdem(COLUNAS_SAT_CARTAO, ColunaSatCartao::Quantas),
              "COLUNAS_SAT_CARTAO: one expression per name of ColunaSatCartao, in its order");

// Used by GravarSatItem for a new row and by loteSatItem for the batch copy. It has no :idsatitem,
// which only the update binds.
const char *const INSERE_SAT_ITEM =
    "insert into sat_item (id_preco, origem, cst_icms, perc_icms, csosn, cst_pis, perc_pis, valiq_pis, cst_cofins, "
    "perc_cofins, valiq_cofins,cean, ncm, cfop, vitem12741,trib_fed, trib_est,trib_mun) values (:idpreco, :origem, "
    ":csticms, :percicms, :csosn, :cstpis, :percpis, :valiqpis, :cstcofins, :perccofins, :valiqcofins, :cean, :ncm, "
    ":cfop, :vitem12741, :tribfed, :tribest, :tribmun)";

// Placeholders of the insert, in its column order.
const char *const PLACEHOLDERS_SAT_ITEM[18] = {":idpreco",     ":origem",  ":csticms",  ":percicms",  ":csosn",
                                               ":cstpis",      ":percpis", ":valiqpis", ":cstcofins", ":perccofins",
                                               ":valiqcofins", ":cean",    ":ncm",      ":cfop",      ":vitem12741",
                                               ":tribfed",     ":tribest", ":tribmun"};

// Runs the insert once per price. List i is bound to placeholder i, and execBatch takes the k-th
// value of every list for row k. All lists must be as long as the first, and there may be at most
// 18 of them. With three prices, three rows are inserted that share every value except id_preco.
bool loteSatItem(const QList<QVariantList> &listas)
{
    // An empty price list writes nothing and counts as success, without preparing a statement.
    const int n = listas.first().size();
    if (n == 0)
        return true;
    QSqlQuery q;
    q.prepare(QLatin1String(INSERE_SAT_ITEM));
    for (int i = 0; i < listas.size(); ++i)
        q.bindValue(QLatin1String(PLACEHOLDERS_SAT_ITEM[i]), listas.at(i));
    if (!q.execBatch()) {
        qCWarning(lcData) << "batch" << textoErro(q.lastError());
        return false;
    }
    return true;
}

} // namespace

// idSatItem 0 means a new row and takes the insert. Any other value updates that row, and only
// this case binds :idsatitem.
bool QueryUtility::Fiscal::GravarSatItem(const ClasseFiscal &c)
{
    qCDebug(lcData) << "GravarSatItem" << c.csosn;
    QSqlQuery q;
    if (c.idSatItem == 0) {
        q.prepare(QLatin1String(INSERE_SAT_ITEM));
    } else {
        q.prepare(QStringLiteral(
            "update sat_item set id_preco=:idpreco, origem=:origem, cst_icms=:csticms, perc_icms=:percicms, "
            "csosn=:csosn, cst_pis=:cstpis, perc_pis=:percpis, valiq_pis=:valiqpis, cst_cofins=:cstcofins, "
            "perc_cofins=:perccofins, valiq_cofins=:valiqcofins, cean=:cean, ncm=:ncm, cfop=:cfop, "
            "vitem12741=:vitem12741, trib_fed=:tribfed, trib_est=:tribest, trib_mun=:tribmun "
            "where id_satitem=:idsatitem"));
        q.bindValue(QStringLiteral(":idsatitem"), c.idSatItem);
    }
    q.bindValue(QStringLiteral(":idpreco"), c.idPreco);
    q.bindValue(QStringLiteral(":origem"), c.origem);
    q.bindValue(QStringLiteral(":csticms"), c.cstIcms);
    q.bindValue(QStringLiteral(":percicms"), c.percIcms);
    q.bindValue(QStringLiteral(":csosn"), c.csosn);
    q.bindValue(QStringLiteral(":cstpis"), c.cstPis);
    q.bindValue(QStringLiteral(":percpis"), c.percPis);
    q.bindValue(QStringLiteral(":valiqpis"), c.valiqPis);
    q.bindValue(QStringLiteral(":cstcofins"), c.cstCofins);
    q.bindValue(QStringLiteral(":perccofins"), c.percCofins);
    q.bindValue(QStringLiteral(":valiqcofins"), c.valiqCofins);
    q.bindValue(QStringLiteral(":cean"), Interno::textoNaoNulo(c.cean));
    q.bindValue(QStringLiteral(":ncm"), Interno::textoNaoNulo(c.ncm));
    q.bindValue(QStringLiteral(":cfop"), Interno::textoNaoNulo(c.cfop));
    q.bindValue(QStringLiteral(":vitem12741"), Interno::textoNaoNulo(c.vitem12741));
    q.bindValue(QStringLiteral(":tribfed"), c.tribFed);
    q.bindValue(QStringLiteral(":tribest"), c.tribEst);
    q.bindValue(QStringLiteral(":tribmun"), c.tribMun);
    if (!q.exec()) {
        qCWarning(lcData) << "GravarSatItem erro" << textoErro(q.lastError());
        return false;
    }
    return true;
}

// Gives every price in idPrecos a new sat_item row with m's tax values. m's own idSatItem and
// idPreco are not used, and no existing row is updated.
bool QueryUtility::Fiscal::GravarSatItemCopia(const ClasseFiscal &m, const QList<int> &idPrecos)
{
    QVariantList precos;
    for (int id : idPrecos)
        precos << id;
    // Repeats one value idPrecos.size() times, so every list matches the length of the price list,
    // as execBatch requires.
    const auto todas = [&](const QVariant &v) {
        QVariantList r;
        for (int i = 0; i < idPrecos.size(); ++i)
            r << v;
        return r;
    };
    // The order must match PLACEHOLDERS_SAT_ITEM, because loteSatItem binds by position.
    const QList<QVariantList> listas = {precos,
                                        todas(m.origem),
                                        todas(m.cstIcms),
                                        todas(m.percIcms),
                                        todas(m.csosn),
                                        todas(m.cstPis),
                                        todas(m.percPis),
                                        todas(m.valiqPis),
                                        todas(m.cstCofins),
                                        todas(m.percCofins),
                                        todas(m.valiqCofins),
                                        todas(m.cean),
                                        todas(m.ncm),
                                        todas(m.cfop),
                                        todas(m.vitem12741),
                                        todas(m.tribFed),
                                        todas(m.tribEst),
                                        todas(m.tribMun)};
    return loteSatItem(listas);
}

bool QueryUtility::Fiscal::ApagarSatItem(const QVariantList &ids)
{
    // An empty list means nothing to delete and counts as success, with no statement run.
    if (ids.isEmpty())
        return true;
    QSqlQuery q;
    q.prepare(QStringLiteral("delete from sat_item where id_satitem=:idsatitem"));
    // Binding the id list to the one placeholder gives one delete per id in the batch.
    q.bindValue(QStringLiteral(":idsatitem"), ids);
    const bool ok = QueryUtility::Interno::executarLote(q, "apagar");
    return ok;
}

// The left joins keep the tax row when its NCM or price is missing, and those columns are then
// null. No row at all means the price has no tax class.
bool QueryUtility::Fiscal::LerSatItemByIdPreco(int idPreco, QSqlQueryModel *model)
{
    QSqlQuery q;
    q.prepare(
        QStringLiteral("select ") + QueryUtility::Interno::colunasSelect(COLUNAS_SAT_ITEM)
        + QStringLiteral(
            " from sat_item "
            "left join sat_ncm on sat_item.ncm=sat_ncm.codigo left join preco on sat_item.id_preco=preco.id_preco "
            "where sat_item.id_preco=:id_preco"));
    q.bindValue(QStringLiteral(":id_preco"), idPreco);
    return QueryUtility::Interno::preencherModelo(q, model, "tipo");
}

bool QueryUtility::Fiscal::LerSatItens(QSqlQueryModel *model, const QString &categoria, const QString &nome)
{
    // The words in their order, each taken literally, anything between them.
    QStringList palavras;
    // Splitting on single spaces keeps the empty words that doubled spaces produce, and each one
    // is still passed to padraoContem.
    for (const QString &palavra : nome.split(QLatin1Char(' ')))
        palavras << padraoContem(palavra);
    const QString padraoNome = palavras.join(QLatin1Char(' '));
    const QString padraoCategoria = padraoContem(categoria);
    qCDebug(lcData) << "LerSatItens" << padraoCategoria << padraoNome;

    QSqlQuery q;
    // Starting from preco lists prices without a tax class too, with their sat_item columns null.
    // A row whose type or item name is null fails its LIKE and is left out.
    q.prepare(
        QStringLiteral("SELECT ") + QueryUtility::Interno::colunasSelect(COLUNAS_SAT_ITENS)
        + QStringLiteral(
            " "
            "from preco left join sat_item on sat_item.id_preco=preco.id_preco "
            "left join item on preco.id_item=item.id_item left join tipo on tipo.id_tipo=item.id_tipo "
            "left join tamanho on preco.id_tamanho=tamanho.id_tamanho "
            "left join sat_ncm on sat_item.ncm=sat_ncm.codigo where tipo.tipo like :filtro escape '!' and item.item_nome like :nome escape '!'"));
    q.bindValue(QStringLiteral(":filtro"), padraoCategoria);
    q.bindValue(QStringLiteral(":nome"), padraoNome);
    return QueryUtility::Interno::preencherModelo(q, model, "erro LerSatItens");
}

// Lists price rows of menus with tipomenu 1 that have no sat_item. On a failed statement the model
// is left as it was.
bool QueryUtility::Fiscal::LerItensSemSat(QSqlQueryModel *model)
{
    QSqlQuery q;
    q.prepare(QStringLiteral(
        "select cardapio.id_preco, id_satitem from cardapio left join preco on preco.id_preco=cardapio.id_preco "
        "left join menu on cardapio.id_menu=menu.id_menu left join sat_item on sat_item.id_preco=preco.id_preco "
        "where menu.tipomenu=1 and sat_item.id_satitem is null"));
    if (!q.exec())
        return false;
    model->setQuery(q);
    return true;
}

bool QueryUtility::Fiscal::LerSatNcm(const QString &ncm, double &federal, double &estadual, double &municipal)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select nacionalfederal, estadual, municipal from sat_ncm where codigo=:ncm"));
    q.bindValue(QStringLiteral(":ncm"), ncm);
    // No row for the code is reported the same way as a failure, and in both cases the outputs
    // keep their previous values.
    if (!q.exec() || !q.next())
        return false;
    federal = q.value(0).toDouble();
    estadual = q.value(1).toDouble();
    municipal = q.value(2).toDouble();
    return true;
}

// Both lists keep the payment modes in one order, so a row stays in place once linked.
bool QueryUtility::Fiscal::LerSatModosPagamento(QSqlQueryModel *model)
{
    QSqlQuery q;
    // Every payment mode appears, and a mode without a link has null IdSatCodigo, Descricao and
    // Codigo.
    q.prepare(QStringLiteral("SELECT ") + QueryUtility::Interno::colunasSelect(COLUNAS_SAT_MODO_PAGAMENTO)
              + QStringLiteral(" from modo_pag left join sat_modpag on modo_pag.id_modopag=sat_modpag.id_modopag "
                               "left join sat_codmodopag on sat_modpag.id_satcodmodpag=sat_codmodopag.id_codmodopag "
                               "order by modo_pag.id_modopag"));
    return QueryUtility::Interno::preencherModelo(q, model, "LerSatModosPagamento");
}

bool QueryUtility::Fiscal::LerSatCodModoPag(QSqlQueryModel *model)
{
    QSqlQuery q;
    // Returns all columns of the code table, in the order the database returns its rows.
    q.prepare(QStringLiteral("SELECT * from sat_codmodopag"));
    return QueryUtility::Interno::preencherModelo(q, model, "erro");
}

// idSatAtual only chooses the branch: nonzero updates the mode's existing link and zero inserts
// one. idSatNovo is the code stored in either case.
bool QueryUtility::Fiscal::GravarSatModPag(int idModoPag, int idSatAtual, int idSatNovo)
{
    QSqlQuery q;
    if (idSatAtual != 0) {
        // Only this mode's link changes; other modes with the same code keep theirs.
        q.prepare(QStringLiteral("update sat_modpag set id_satcodmodpag=:idsatcodmodpag "
                                 "where sat_modpag.id_modopag=:idmodopag"));
    } else {
        q.prepare(QStringLiteral(
            "insert into sat_modpag (id_modopag, id_satcodmodpag) values (:idmodopag, :idsatcodmodpag)"));
    }
    q.bindValue(QStringLiteral(":idmodopag"), idModoPag);
    q.bindValue(QStringLiteral(":idsatcodmodpag"), idSatNovo);
    if (!q.exec()) {
        qCWarning(lcData) << "satcodigo" << textoErro(q.lastError());
        return false;
    }
    return true;
}

bool QueryUtility::Fiscal::LerSatModPag(QSqlQueryModel *model)
{
    QSqlQuery q;
    // The inner joins keep only modes linked to a code. codcred is null for a mode with no card
    // link, and a mode with several card links gives several rows.
    q.prepare(QStringLiteral(
        "SELECT modo_pag.modo_pagamento, modo_pag.mask, sat_codmodopag.codigo, sat_cred_cartao.codcred from sat_modpag "
        "inner join modo_pag on sat_modpag.id_modopag=modo_pag.id_modopag "
        "inner join sat_codmodopag on sat_modpag.id_satcodmodpag=sat_codmodopag.id_codmodopag "
        "left join sat_cartoes on sat_modpag.id_modopag=sat_cartoes.id_modopag "
        "left join sat_cred_cartao on sat_cartoes.id_cred=sat_cred_cartao.id_satcred"));
    return QueryUtility::Interno::preencherModelo(q, model, "erro");
}

bool QueryUtility::Fiscal::LerSatCredCartao(QSqlQueryModel *model)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("SELECT * from sat_cred_cartao order by codcred asc"));
    return QueryUtility::Interno::preencherModelo(q, model, "erro");
}

bool QueryUtility::Fiscal::LerCartoes(QSqlQueryModel *model)
{
    QSqlQuery q;
    q.prepare(
        QStringLiteral("SELECT ") + QueryUtility::Interno::colunasSelect(COLUNAS_SAT_CARTAO)
        + QStringLiteral(
            " from modo_pag "
            "left join sat_cartoes on modo_pag.id_modopag=sat_cartoes.id_modopag "
            "left join sat_cred_cartao on sat_cartoes.id_cred=sat_cred_cartao.id_satcred order by modo_pag.id_modopag"));
    return QueryUtility::Interno::preencherModelo(q, model, "LerCartoes");
}

// A nonzero idLink rewrites that sat_cartoes row, its mode included, and zero inserts a new link.
bool QueryUtility::Fiscal::GravarSatCartao(int idModoPag, int idLink, int idCred)
{
    qCDebug(lcData) << idModoPag << idLink << idCred;
    QSqlQuery q;
    if (idLink != 0) {
        q.prepare(QStringLiteral("update sat_cartoes set id_modopag=:idmodopag, id_cred=:idcred "
                                 "where sat_cartoes.id_satcartoes=:idsatcartoes"));
        q.bindValue(QStringLiteral(":idsatcartoes"), idLink);
    } else {
        q.prepare(QStringLiteral("insert into sat_cartoes (id_modopag, id_cred) values (:idmodopag, :idcred)"));
    }
    q.bindValue(QStringLiteral(":idmodopag"), idModoPag);
    q.bindValue(QStringLiteral(":idcred"), idCred);
    if (!q.exec()) {
        qCWarning(lcData) << "GravarSatCartao" << textoErro(q.lastError());
        return false;
    }
    return true;
}

// The SAT payment code and the card company of the payment mode joined as modo_pag.
#define JUNCAO_CODIGOS_SAT                                                                                             \
    "left join sat_modpag on modo_pag.id_modopag=sat_modpag.id_modopag "                                               \
    "left join sat_codmodopag on sat_modpag.id_satcodmodpag=sat_codmodopag.id_codmodopag "                             \
    "left join sat_cartoes on modo_pag.id_modopag=sat_cartoes.id_modopag "                                             \
    "left join sat_cred_cartao on sat_cartoes.id_cred=sat_cred_cartao.id_satcred "

// JUNCAO_CODIGOS_SAT is a string literal, so it joins the adjacent literals inside QStringLiteral,
// and its trailing space keeps the where clause apart. The order's payment field is matched to a
// mode through modo_pag.mask.
bool QueryUtility::Fiscal::LerPagamentoSatPedido(int idPedido, QSqlQueryModel *model)
{
    QSqlQuery q;
    q.prepare(QStringLiteral(
        "select pedido.total, pedido.desconto, pedido.pagamento, sat_codmodopag.codigo, sat_cred_cartao.codcred, "
        "pedido.entrega from pedido left join modo_pag on pedido.pagamento=modo_pag.mask " JUNCAO_CODIGOS_SAT
        "where id_pedido=:id_pedido"));
    q.bindValue(QStringLiteral(":id_pedido"), idPedido);
    return QueryUtility::Interno::preencherModelo(q, model, "tipo");
}

bool QueryUtility::Fiscal::LerPagamentosSatPedido(int idPedido, QSqlQueryModel *model)
{
    // One row per payment even when its mode has more than one link.
    QSqlQuery q;
    // Each formapagto row is matched to a mode through its modopagto and modo_pag.mask. The
    // aliases give the model the column names valor, troco, codigo, codcred and modopagto, and min
    // picks one code where several links disagree.
    q.prepare(QStringLiteral(
        "select min(formapagto.valor) as valor, min(formapagto.troco) as troco, min(sat_codmodopag.codigo) as codigo, "
        "min(sat_cred_cartao.codcred) as codcred, min(formapagto.modopagto) as modopagto from formapagto "
        "left join modo_pag on formapagto.modopagto=modo_pag.mask " JUNCAO_CODIGOS_SAT
        "where formapagto.id_pedido=:id_pedido group by formapagto.id_formapagto order by formapagto.id_formapagto"));
    q.bindValue(QStringLiteral(":id_pedido"), idPedido);
    return QueryUtility::Interno::preencherModelo(q, model, "LerPagamentosSatPedido");
}

// idSatConfig 0 inserts a configuration that starts inactive. Otherwise the row is updated and its
// ativo is left as it was, since AtualizarSatConfigAtivo and GravarSatLigadoHost are what set it.
bool QueryUtility::Fiscal::GravarSatConfig(int idSatConfig, int regTribIssqn, const QString &indRatIssqn,
                                           const QString &cnpjSh, const QString &signAc, const QString &codAtivacao,
                                           const QString &host)
{
    QSqlQuery q;
    if (idSatConfig != 0) {
        q.prepare(QStringLiteral(
            "update sat_config set regtribissqn=:regtrib, indratissqn=:indrat, cnpj_sh=:cnpj, sign_ac=:sign, "
            "codativacao=:codigo, hostname=:hostname where id_satconfig=:idsatcfg"));
        q.bindValue(QStringLiteral(":idsatcfg"), idSatConfig);
    } else {
        q.prepare(QStringLiteral(
            "insert into sat_config (regtribissqn, indratissqn, cnpj_sh, sign_ac, codativacao, ativo, hostname) "
            "values (:regtrib, :indrat, :cnpj, :sign, :codigo, 0, :hostname)"));
    }
    q.bindValue(QStringLiteral(":regtrib"), regTribIssqn);
    q.bindValue(QStringLiteral(":indrat"), Interno::textoNaoNulo(indRatIssqn));
    q.bindValue(QStringLiteral(":cnpj"), Interno::textoNaoNulo(cnpjSh));
    q.bindValue(QStringLiteral(":sign"), Interno::textoNaoNulo(signAc));
    q.bindValue(QStringLiteral(":codigo"), Interno::textoNaoNulo(codAtivacao));
    q.bindValue(QStringLiteral(":hostname"), Interno::textoNaoNulo(host));
    if (!q.exec()) {
        qCWarning(lcData) << textoErro(q.lastError());
        return false;
    }
    return true;
}

// Returns the first row's id_satconfig, or 0 on failure or when the host has no row. The model
// holds the host's rows only after a successful exec.
int QueryUtility::Fiscal::LerSatConfig(const QString &host, QSqlQueryModel *model)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("SELECT * from sat_config where hostname=:hostname"));
    q.bindValue(QStringLiteral(":hostname"), host);
    if (!q.exec())
        return 0;
    model->setQuery(q);
    if (model->rowCount() == 0)
        return 0;
    return model->record(0).value(QStringLiteral("id_satconfig")).toInt();
}

// Sets ativo by configuration id, whereas GravarSatLigadoHost sets it by host.
bool QueryUtility::Fiscal::AtualizarSatConfigAtivo(int idSatConfig, int ativo)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("update sat_config set ativo=:ativo where id_satconfig=:idsatcfg"));
    q.bindValue(QStringLiteral(":ativo"), ativo);
    q.bindValue(QStringLiteral(":idsatcfg"), idSatConfig);
    return q.exec();
}

// A missing row, a failure and an inactive row all give false, and only the first row is read.
bool QueryUtility::Fiscal::LerSatAtivo(const QString &host)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("SELECT ativo from sat_config where hostname=:hostname"));
    q.bindValue(QStringLiteral(":hostname"), host);
    return q.exec() && q.next() && q.value(0).toInt() != 0;
}

// True when the host has a row, whatever its ativo value.
bool QueryUtility::Fiscal::TemSatConfig(const QString &host)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("SELECT ativo from sat_config where hostname=:hostname"));
    q.bindValue(QStringLiteral(":hostname"), host);
    return q.exec() && q.next();
}

// REPLACE deletes any row that clashes on a unique key before inserting, so writing again
// overwrites the earlier row instead of failing.
bool QueryUtility::Fiscal::GravarSatSessao(int pedido, const QString &hostname, int sessao, qint64 horario)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("replace into sat_sessao (id_pedido, hostname, sessao, horario) "
                             "values (:pedido, :host, :sessao, :horario)"));
    q.bindValue(QStringLiteral(":pedido"), pedido);
    q.bindValue(QStringLiteral(":host"), hostname);
    q.bindValue(QStringLiteral(":sessao"), sessao);
    q.bindValue(QStringLiteral(":horario"), horario);
    return QueryUtility::Interno::executar(q, "GravarSatSessao");
}

// Has three outcomes: true with hostname and sessao filled; false with *falhou false when the
// order has no session; false with *falhou true when the statement failed. falhou may be null, and
// hostname and sessao are written only on true.
bool QueryUtility::Fiscal::LerSatSessao(int pedido, QString *hostname, int *sessao, bool *falhou)
{
    if (falhou)
        *falhou = false;
    QSqlQuery q;
    q.prepare(QStringLiteral("select hostname, sessao from sat_sessao where id_pedido=:pedido"));
    q.bindValue(QStringLiteral(":pedido"), pedido);
    if (!QueryUtility::Interno::executar(q, "LerSatSessao")) {
        if (falhou)
            *falhou = true;
        return false;
    }
    if (!q.next())
        return false;
    *hostname = q.value(0).toString();
    *sessao = q.value(1).toInt();
    return true;
}

bool QueryUtility::Fiscal::ApagarSatSessao(int pedido)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("delete from sat_sessao where id_pedido=:pedido"));
    q.bindValue(QStringLiteral(":pedido"), pedido);
    return QueryUtility::Interno::executar(q, "ApagarSatSessao");
}

// emitir inserts an in-force coupon record (status 1) stamped with Relogio's current seconds.
// Otherwise every in-force record of the order is set to status 0, and nomeArquivo and data are
// ignored.
bool QueryUtility::Fiscal::GravarSatVenda(int pedido, const QString &nomeArquivo, const QString &data, bool emitir)
{
    QSqlQuery q;
    if (emitir) {
        q.prepare(QStringLiteral("insert into sat_venda (pedido, nomearquivo, data, status, timestamp) "
                                 "values (:pedido, :nomearq, :data, 1, :timestamp)"));
        q.bindValue(QStringLiteral(":nomearq"), Interno::textoNaoNulo(nomeArquivo));
        q.bindValue(QStringLiteral(":data"), Interno::textoNaoNulo(data));
        q.bindValue(QStringLiteral(":timestamp"), Relogio::agoraSegundos());
    } else {
        q.prepare(QStringLiteral("update sat_venda set status=0 where pedido=:pedido and status=1"));
    }
    q.bindValue(QStringLiteral(":pedido"), pedido);
    return q.exec();
}

int QueryUtility::Fiscal::TravarCuponsEmVigor(int pedido)
{
    QSqlQuery q;
    // FOR UPDATE locks the order's in-force rows until the current transaction ends, so it only
    // serialises callers that run inside a transaction.
    q.prepare(QStringLiteral("select id_satvenda from sat_venda where pedido=:pedido and status=1 for update"));
    q.bindValue(QStringLiteral(":pedido"), pedido);
    if (!QueryUtility::Interno::executar(q, "TravarCuponsEmVigor"))
        return -1;
    // Counts by stepping through the rows, and returns -1 so that a failure is told apart from
    // zero coupons.
    int n = 0;
    while (q.next())
        ++n;
    return n;
}

bool QueryUtility::Fiscal::LerSatVenda(int pedido, QSqlQueryModel *model)
{
    QSqlQuery q;
    // Oldest first: the newest row tells the coupon's state.
    q.prepare(QStringLiteral("SELECT * from sat_venda where pedido=:pedido order by timestamp, id_satvenda"));
    q.bindValue(QStringLiteral(":pedido"), pedido);
    // Returns false when the order has no record, or when the driver cannot report a size
    // (QSqlQuery::size then gives -1). The model is set only when it returns true.
    if (!q.exec() || q.size() <= 0)
        return false;
    model->setQuery(q);
    return true;
}

Dinheiro QueryUtility::Fiscal::lerFaturaSat(qint64 inicio, qint64 fim)
{
    // Cancelled coupons do not count, and an order issued again counts once.
    QSqlQuery q;
    // The window's bounds are seconds compared with sat_venda.timestamp, with both ends included.
    // The IN subquery makes an order with several in-force records add its total only once.
    q.prepare(QStringLiteral("select sum(pedido.total) as total from pedido where pedido.id_pedido in "
                             "(select sat_venda.pedido from sat_venda where sat_venda.status=1 "
                             "and sat_venda.timestamp >= :ini and sat_venda.timestamp <= :fim)"));
    q.bindValue(QStringLiteral(":ini"), inicio);
    q.bindValue(QStringLiteral(":fim"), fim);
    QueryUtility::Interno::executar(q, "lerFaturaSat");
    // A failed statement has no row to read, which gives the default Dinheiro. A window without
    // coupons yields a null sum, which is passed to Dinheiro::deVariant.
    return q.next() ? Dinheiro::deVariant(q.value(0)) : Dinheiro();
}

// Returns false on failure. On success it returns true, with *temLinha telling whether the host
// has a row; with several rows, the last one read sets *ativo.
bool QueryUtility::Fiscal::LerSatLigadoHost(const QString &host, bool *temLinha, bool *ativo)
{
    *temLinha = false;
    *ativo = false;
    QSqlQuery q;
    q.prepare(QStringLiteral("select ativo from sat_config where hostname=:hostname"));
    q.bindValue(QStringLiteral(":hostname"), host);
    if (!q.exec())
        return false;
    while (q.next()) {
        *temLinha = true;
        *ativo = q.value(0).toInt() != 0;
    }
    return true;
}

// Updates every row of the host. A host with no row still returns true, with nothing changed.
bool QueryUtility::Fiscal::GravarSatLigadoHost(const QString &host, bool ativo)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("update sat_config set ativo=:ativo where hostname=:hostname"));
    q.bindValue(QStringLiteral(":ativo"), ativo ? 1 : 0);
    q.bindValue(QStringLiteral(":hostname"), host);
    return q.exec();
}
