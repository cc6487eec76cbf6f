/*
 * Reads and writes order lines (pedido_detalhe) and the cart (cart), and sums the items sold over
 * a period. Each list's select is written as a ColunaSelect array whose static_assert ties it, at
 * compile time, to the column enum the readers index by. A cart entry gets a free second per user
 * from HoraLivreCart, and LerCartHora reads an entry back by that stamp. Order lines carry a batch
 * stamp in `comanda`: the ticket readers print one batch, filtered by the bits of the item's
 * routing, and MarcarLoteFeitoMesa stores a table's "done up to here" mark, which
 * LerItensPedidosStatus compares against. InsertDetalhe calls Resumo::travarItensDoDia before it
 * inserts lines in blocks.
 */
#include "data/qu_itens.h"
#include "core/dinheiro.h"

#include "core/globais.h"
#include "core/sessao.h"
#include "core/registro.h"
#include "core/relogio.h"
#include "core/texto.h"
#include "core/utilitarios.h"
#include "data/qu_auditoria.h"
#include "data/qu_interno.h"
#include "data/qu_resumo.h"

#include <QSqlQueryModel>

namespace {

using QueryUtility::Interno::ColunaSelect;
// A cart row with its entry, section, price, item, size and category.
const char *const JUNCOES_CARRINHO = " FROM cart "
                                     "INNER JOIN cardapio ON cart.id_cardapio=cardapio.id_cardapio "
                                     "INNER JOIN menu ON cardapio.id_menu=menu.id_menu "
                                     "INNER JOIN preco ON cardapio.id_preco=preco.id_preco "
                                     "INNER JOIN item  ON preco.id_item=item.id_item "
                                     "INNER JOIN tamanho ON tamanho.id_tamanho=preco.id_tamanho "
                                     "INNER JOIN tipo ON item.id_tipo=tipo.id_tipo ";

// The cart as LerCart shows it, with the price's promotion fields after the line's own columns.
constexpr ColunaSelect COLUNAS_CARRINHO[] = {
    {ColunaCarrinho::IdCart, "cart.id_cart"},
    {ColunaCarrinho::IdCardapio, "cart.id_cardapio"},
    {ColunaCarrinho::TipoMenu, "menu.tipomenu"},
    {ColunaCarrinho::Hora, "cart.hora"},
    {ColunaCarrinho::Qde, "cart.qde"},
    {ColunaCarrinho::ItemNome, "item.item_nome"},
    {ColunaCarrinho::Tipo, "tipo.tipo"},
    {ColunaCarrinho::Tamanho, "tamanho.tamanho"},
    {ColunaCarrinho::Obs, "cart.obs"},
    {ColunaCarrinho::Preco, "cart.preco"},
    {ColunaCarrinho::IdPreco, "preco.id_preco"},
    {ColunaCarrinho::Codigo, "preco.id"},
    {ColunaCarrinho::Descricao, "item.item_descricao"},
    {ColunaCarrinho::VendaFrac, "cart.vendafrac"},
    {ColunaCarrinho::Promocao, "preco.promocao"},
    {ColunaCarrinho::PromoLigado, "preco.promoligado"},
};
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_CARRINHO, ColunaCarrinho::Quantas),
              "COLUNAS_CARRINHO: one expression per name of ColunaCarrinho, in its order");

// LerCartHora's variant: the same first fourteen columns, then the line's discount (cart.desconto)
// instead of the promotion fields.
constexpr ColunaSelect COLUNAS_CARRINHO_HORA[] = {
    {ColunaCarrinhoHora::IdCart, "cart.id_cart"},
    {ColunaCarrinhoHora::IdCardapio, "cart.id_cardapio"},
    {ColunaCarrinhoHora::TipoMenu, "menu.tipomenu"},
    {ColunaCarrinhoHora::Hora, "cart.hora"},
    {ColunaCarrinhoHora::Qde, "cart.qde"},
    {ColunaCarrinhoHora::ItemNome, "item.item_nome"},
    {ColunaCarrinhoHora::Tipo, "tipo.tipo"},
    {ColunaCarrinhoHora::Tamanho, "tamanho.tamanho"},
    {ColunaCarrinhoHora::Obs, "cart.obs"},
    {ColunaCarrinhoHora::Preco, "cart.preco"},
    {ColunaCarrinhoHora::IdPreco, "preco.id_preco"},
    {ColunaCarrinhoHora::Codigo, "preco.id"},
    {ColunaCarrinhoHora::Descricao, "item.item_descricao"},
    {ColunaCarrinhoHora::VendaFrac, "cart.vendafrac"},
    {ColunaCarrinhoHora::Desconto, "cart.desconto"},
};
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_CARRINHO_HORA, ColunaCarrinhoHora::Quantas),
              "COLUNAS_CARRINHO_HORA: one expression per name of ColunaCarrinhoHora, in its order");

} // namespace

// Builds one list per column, where position r of every list is line r, so inserirLinhas can write
// up to 500 lines per statement. An empty vector gives empty lists, and inserirLinhas then runs no
// statement.
bool QueryUtility::Itens::InsertDetalhe(int idPedido, const QVector<LinhaPedido> &linhas, const QSqlDatabase &db)
{
    QVariantList pedidos, cardapios, horas, qtdes, obs, precos, fracoes, comandas, usuarios, valores;
    for (const LinhaPedido &l : linhas) {
        pedidos << idPedido;
        cardapios << l.idCardapio;
        horas << l.hora;
        qtdes << l.qtde;
        obs << l.obs;
        precos << l.preco.paraVariant();
        fracoes << l.fracao;
        // A negative batch stamp means the line has no batch of its own, so the line's entry
        // moment stands in for it. For example, comanda -1 with hora 5000 stores 5000, the same
        // stamp every line entered at 5000 gets.
        comandas << (l.comanda < 0 ? l.hora : l.comanda);
        usuarios << l.idUsuario;
        valores << l.valor.paraVariant();
    }
    QString erro;
    // Resumo::travarItensDoDia runs before any insert. A false from it returns at once: nothing is
    // written and no audit entry is made.
    if (!Resumo::travarItensDoDia(pedidos, cardapios, horas, db))
        return false;
    // inserirLinhas stops at the first failed block. Blocks written before that block are not
    // undone here; whether they persist depends on the caller's transaction on db.
    if (Interno::inserirLinhas(QStringLiteral("insert into pedido_detalhe (id_pedido, id_cardapio, hora, qtde, obs, "
                                              "preco, fracao, comanda, id_usuario, valorItem)"),
                               {pedidos, cardapios, horas, qtdes, obs, precos, fracoes, comandas, usuarios, valores},
                               "InsertDetalhe", &erro, db))
        return true;
    // Only an insert failure is audited, with the driver text after the function's name, on the
    // same connection.
    QueryUtility::Auditoria::GravarAuditoria(QStringLiteral("QueryUtility::Itens::InsertDetalhe:") + erro, false, db);
    return false;
}

namespace {

// The aliases ("Qtde", "Nome", "Menu", "Tamanho", "Garçom") become the column names QSqlQueryModel
// reports as header labels. The readers still index by ColunaLinha positions.
constexpr ColunaSelect COLUNAS_LINHA[] = {
    {ColunaLinha::Codigo, "preco.id"},
    {ColunaLinha::TipoMenu, "menu.tipomenu"},
    {ColunaLinha::Hora, "pedido_detalhe.hora"},
    {ColunaLinha::Qtde, "pedido_detalhe.qtde as Qtde"},
    {ColunaLinha::Nome, "item.item_nome as Nome"},
    {ColunaLinha::Menu, "menu.itemmenu as Menu"},
    {ColunaLinha::Tamanho, "tamanho.tamanho as Tamanho"},
    {ColunaLinha::Obs, "pedido_detalhe.obs"},
    {ColunaLinha::Fracao, "pedido_detalhe.fracao"},
    {ColunaLinha::Comanda, "pedido_detalhe.comanda"},
    {ColunaLinha::IdDetalhe, "pedido_detalhe.id_pedidodetalhe"},
    {ColunaLinha::Preco, "pedido_detalhe.preco"},
    {ColunaLinha::Nickname, "pedido.nickname"},
    {ColunaLinha::IdPedido, "pedido.id_pedido"},
    {ColunaLinha::Cozinha, "menu.cozinha"},
    {ColunaLinha::Opcoes, "menu.opcoes"},
    {ColunaLinha::IdPreco, "cardapio.id_preco"},
    {ColunaLinha::Usuario, "usuario.username as Garçom"},
    {ColunaLinha::Valor, "pedido_detalhe.valorItem"},
};
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_LINHA, ColunaLinha::Quantas),
              "COLUNAS_LINHA: one expression per name of ColunaLinha, in its order");

// A tab's lines, without their aliases.
constexpr ColunaSelect COLUNAS_LINHA_COMANDA[] = {
    {ColunaLinha::Codigo, "preco.id"},
    {ColunaLinha::TipoMenu, "menu.tipomenu"},
    {ColunaLinha::Hora, "pedido_detalhe.hora"},
    {ColunaLinha::Qtde, "pedido_detalhe.qtde"},
    {ColunaLinha::Nome, "item.item_nome"},
    {ColunaLinha::Menu, "menu.itemmenu"},
    {ColunaLinha::Tamanho, "tamanho.tamanho"},
    {ColunaLinha::Obs, "pedido_detalhe.obs"},
    {ColunaLinha::Fracao, "pedido_detalhe.fracao"},
    {ColunaLinha::Comanda, "pedido_detalhe.comanda"},
    {ColunaLinha::IdDetalhe, "pedido_detalhe.id_pedidodetalhe"},
    {ColunaLinha::Preco, "pedido_detalhe.preco"},
};
// Positions are checked against ColunaLinha's names, but the count is ColunaLinhaComanda::Quantas.
// The build therefore requires the tab's list to be exactly ColunaLinha's first
// ColunaLinhaComanda::Quantas names, from Codigo to Preco.
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_LINHA_COMANDA, ColunaLinhaComanda::Quantas),
              "COLUNAS_LINHA_COMANDA: one name of ColunaLinha per expression, in its order");

// An order's lines with their joins; the callers add the condition.
QString colunasItensPedido()
{
    // Ends in a space so callers append "where ..." directly. usuario is a left join, so a line
    // whose user is missing still reads, with a null Garçom. The other tables are inner joins, so
    // a line whose catalogue entry, price, item, size or order is gone is not listed.
    return QStringLiteral("select ") + QueryUtility::Interno::colunasSelect(COLUNAS_LINHA)
        + QStringLiteral(" from pedido_detalhe "
                         "inner join cardapio on pedido_detalhe.id_cardapio=cardapio.id_cardapio "
                         "inner join menu on cardapio.id_menu=menu.id_menu "
                         "inner join preco on cardapio.id_preco=preco.id_preco "
                         "inner join item on preco.id_item=item.id_item "
                         "inner join tamanho on preco.id_tamanho=tamanho.id_tamanho "
                         "inner join pedido on pedido_detalhe.id_pedido=pedido.id_pedido "
                         "left  join usuario on pedido_detalhe.id_usuario=usuario.id_usuario ");
}

} // namespace

// Orders an order's lines by batch moment, then section type, then insertion id. The exec result
// is not checked, and the model takes the query either way.
void QueryUtility::Itens::LerItensPedido(int idPedido, QSqlQueryModel *model, const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(colunasItensPedido()
              + QStringLiteral("where pedido_detalhe.id_pedido=:idpedido order by pedido_detalhe.hora asc, "
                               "menu.tipomenu asc, pedido_detalhe.id_pedidodetalhe asc"));
    q.bindValue(QStringLiteral(":idpedido"), idPedido);
    q.exec();
    model->setQuery(q);
}

// Lines of every order in that status, on the default connection. For a table order (id_mesa > 0),
// only lines whose batch stamp is at or past horario_entrega are kept. For example, if
// MarcarLoteFeitoMesa stored 501 after a last stamp of 500, a later batch stamped 520 shows and
// the batch at 500 does not. Orders without a table show all their lines.
bool QueryUtility::Itens::LerItensPedidosStatus(int status, QSqlQueryModel *model)
{
    QSqlQuery q;
    q.prepare(colunasItensPedido()
              + QStringLiteral("where pedido.status=:status and (ifnull(pedido.id_mesa, 0) = 0 or "
                               "pedido_detalhe.comanda >= ifnull(pedido.horario_entrega, 0)) "
                               "order by pedido.nickname asc, pedido.id_pedido asc, "
                               "pedido_detalhe.hora asc, menu.tipomenu asc, pedido_detalhe.id_pedidodetalhe asc"));
    q.bindValue(QStringLiteral(":status"), status);
    return Interno::preencherModelo(q, model, "LerItensPedidosStatus");
}

bool QueryUtility::Itens::MarcarLoteFeitoMesa(int idPedido, const QSqlDatabase &db)
{
    // A table's batches carry increasing stamps in `comanda`; the next batch's stamp is past
    // the last one, so "done up to here" is the last stamp plus one, kept in the order's
    // ready moment, which a table's order has no other use for.
    QSqlQuery l(db);
    // "lock in share mode" places shared locks on the lines it reads. Within a transaction they
    // hold until it ends, so the lines cannot change between this read and the update. An order
    // with no lines reads 0, and its mark becomes 1.
    l.prepare(
        QStringLiteral("select ifnull(max(comanda), 0) from pedido_detalhe where id_pedido=:id lock in share mode"));
    l.bindValue(QStringLiteral(":id"), idPedido);
    if (!Interno::executar(l, "MarcarLoteFeitoMesa") || !l.next())
        return false;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("update pedido set horario_entrega=:marca where id_pedido=:id and id_mesa > 0"));
    // For example, a last stamp of 500 gives a mark of 501, so every line stamped 500 or earlier
    // now counts as done.
    q.bindValue(QStringLiteral(":marca"), l.value(0).toLongLong() + 1);
    q.bindValue(QStringLiteral(":id"), idPedido);
    // The update touches only table orders (id_mesa > 0). For any other order it changes no row
    // and still returns true.
    return Interno::executar(q, "MarcarLoteFeitoMesa");
}

// One batch of an order, in the tab's columns; inner joins skip lines whose catalogue chain is
// gone. The stamp is bound from an int. Neither the prepare nor the exec result is checked.
void QueryUtility::Itens::LerItensComandaMesa(int idPedido, int comanda, QSqlQueryModel *model)
{
    QSqlQuery q;
    q.prepare(
        QStringLiteral("select ") + QueryUtility::Interno::colunasSelect(COLUNAS_LINHA_COMANDA)
        + QStringLiteral(" from pedido_detalhe "
                         "inner join cardapio on pedido_detalhe.id_cardapio=cardapio.id_cardapio "
                         "inner join menu on cardapio.id_menu=menu.id_menu "
                         "inner join preco on cardapio.id_preco=preco.id_preco "
                         "inner join item on preco.id_item=item.id_item "
                         "inner join tamanho on preco.id_tamanho=tamanho.id_tamanho "
                         "where pedido_detalhe.id_pedido=:idpedido and pedido_detalhe.comanda=:comanda "
                         "order by pedido_detalhe.hora asc, menu.tipomenu asc, pedido_detalhe.id_pedidodetalhe asc"));
    q.bindValue(QStringLiteral(":idpedido"), idPedido);
    q.bindValue(QStringLiteral(":comanda"), comanda);
    q.exec();
    model->setQuery(q);
}

// The columns both ticket readers share (LerItensComanda's, the first of LerDetalhesPedido's).
constexpr ColunaSelect COLUNAS_LINHAS_PEDIDO[] = {
    {ColunaDetalhePedido::Codigo, "preco.id"},
    {ColunaDetalhePedido::TipoMenu, "menu.tipomenu"},
    {ColunaDetalhePedido::Hora, "pedido_detalhe.hora"},
    {ColunaDetalhePedido::Qtde, "pedido_detalhe.qtde"},
    {ColunaDetalhePedido::Nome, "item.item_nome"},
    {ColunaDetalhePedido::Menu, "menu.itemmenu"},
    {ColunaDetalhePedido::Tamanho, "tamanho.tamanho"},
    {ColunaDetalhePedido::Obs, "pedido_detalhe.obs"},
    {ColunaDetalhePedido::Fracao, "pedido_detalhe.fracao"},
    {ColunaDetalhePedido::IdPreco, "preco.id_preco"},
    {ColunaDetalhePedido::Preco, "pedido_detalhe.preco"},
    {ColunaDetalhePedido::Desconto, "pedido.desconto"},
    {ColunaDetalhePedido::Total, "pedido.total"},
    {ColunaDetalhePedido::Entrega, "pedido.entrega"},
    {ColunaDetalhePedido::ModoPagamento, "modo_pag.modo_pagamento"},
    {ColunaDetalhePedido::Horario, "pedido.horario"},
    {ColunaDetalhePedido::Servico, "pedido.servico"},
    {ColunaDetalhePedido::IdMesa, "pedido.id_mesa"},
    {ColunaDetalhePedido::UserCaixa, "pedido.user_caixa"},
    {ColunaDetalhePedido::Embalagem, "pedido.embalagem"},
    {ColunaDetalhePedido::ObsFinal, "pedido.obsfinal"},
    {ColunaDetalhePedido::NumPessoas, "mesa.num_pessoas"},
    {ColunaDetalhePedido::UserEntrada, "pedido.user_entrada"},
    {ColunaDetalhePedido::Pagamento, "pedido.pagamento"},
    {ColunaDetalhePedido::Voucher, "pedido.voucher"},
    {ColunaDetalhePedido::Target, "pedido.target"},
    {ColunaDetalhePedido::Categoria, "tipo.tipo"},
    {ColunaDetalhePedido::IfoodValor, "pedido.ifoodvalor"},
    {ColunaDetalhePedido::MerchantValor, "pedido.merchantvalor"},
    {ColunaDetalhePedido::Limite, "pedido.limite"},
    {ColunaDetalhePedido::IdEndereco, "pedido.id_endereco"},
    {ColunaDetalhePedido::NumMesa, "mesa.num_mesa"},
    {ColunaDetalhePedido::UserEntrega, "pedido.user_entrega"},
    {ColunaDetalhePedido::NomeMesa, "defmesa.nummesa"},
    {ColunaDetalhePedido::Valor, "pedido_detalhe.valorItem"},
};
// There are thirty-five expressions, so the check holds only while ColunaItensComanda::Quantas is
// 35 and ColunaDetalhePedido's first 35 names follow this order. Position 10 is the line's price
// and 34 its value.
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_LINHAS_PEDIDO, ColunaItensComanda::Quantas),
              "COLUNAS_LINHAS_PEDIDO: one name of ColunaDetalhePedido per expression, in its order");

// The order's columns LerDetalhesPedido adds after them.
constexpr ColunaSelect COLUNAS_DETALHE_PEDIDO_MAIS[] = {
    {ColunaDetalhePedido::DadosUser - ColunaItensComanda::Quantas, "pedido.dadosUser"},
    {ColunaDetalhePedido::Couvert - ColunaItensComanda::Quantas, "pedido.couvert"},
    {ColunaDetalhePedido::CouvertMesa - ColunaItensComanda::Quantas, "mesa.couvert"},
};
// COLUNAS_DETALHE_PEDIDO_MAIS's positions are offsets past ColunaItensComanda::Quantas, so with 35
// shared columns DadosUser must be 35, Couvert 36, CouvertMesa 37, and
// ColunaDetalhePedido::Quantas 38.
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_DETALHE_PEDIDO_MAIS,
                                                    ColunaDetalhePedido::Quantas - ColunaItensComanda::Quantas),
              "COLUNAS_DETALHE_PEDIDO_MAIS: the names of ColunaDetalhePedido after ColunaItensComanda, in order");

// The joins both ticket readers share: a line with its catalogue entry, its order and the
// order's table.
#define JUNCAO_LINHAS_PEDIDO                                                                                           \
    "from pedido_detalhe "                                                                                             \
    "left join cardapio on pedido_detalhe.id_cardapio=cardapio.id_cardapio "                                           \
    "left join menu on cardapio.id_menu=menu.id_menu "                                                                 \
    "left join preco on cardapio.id_preco=preco.id_preco "                                                             \
    "left join item on preco.id_item=item.id_item "                                                                    \
    "left join tamanho on preco.id_tamanho=tamanho.id_tamanho "                                                        \
    "left join pedido on pedido_detalhe.id_pedido=pedido.id_pedido "                                                   \
    "left join modo_pag on pedido.pagamento=modo_pag.mask "                                                            \
    "left join mesa on pedido.id_mesa=mesa.id_mesa "                                                                   \
    "left join tipo on item.id_tipo=tipo.id_tipo "                                                                     \
    "left join defmesa on mesa.num_mesa=defmesa.numero "

// An item whose routing was never set (a new item from the product window) goes on the
// customer's ticket, bill and coupon, and to no preparation printer until it is routed.
#define ROTEAMENTO_ITEM "coalesce(nullif(item.cean, ''), 1)"

// All of an order's lines whose item routing shares a bit with `relatorio`. The joins are left
// joins, so a line with a missing catalogue entry, payment mode or table still reads, with nulls;
// a missing item makes item.cean null and the routing 1. For example, routing 6 with relatorio 2
// gives 6&2=2 and is kept, while an empty routing (1) with relatorio 2 gives 0 and is dropped. The
// payment mode is matched through modo_pag.mask, and the table's name through defmesa.
bool QueryUtility::Itens::LerDetalhesPedido(int idPedido, QSqlQueryModel *model, int relatorio)
{
    QSqlQuery q;
    q.prepare(
        QStringLiteral("select ") + QueryUtility::Interno::colunasSelect(COLUNAS_LINHAS_PEDIDO) + QStringLiteral(", ")
        + QueryUtility::Interno::colunasSelect(COLUNAS_DETALHE_PEDIDO_MAIS)
        + QStringLiteral(" " JUNCAO_LINHAS_PEDIDO "where pedido_detalhe.id_pedido=:idpedido and (" ROTEAMENTO_ITEM
                         " & :relat) "
                         "order by pedido_detalhe.hora asc, menu.tipomenu asc, pedido_detalhe.id_pedidodetalhe asc"));
    q.bindValue(QStringLiteral(":idpedido"), idPedido);
    q.bindValue(QStringLiteral(":relat"), relatorio);
    if (!q.exec()) {
        qCWarning(lcData) << "tipo " << textoErro(q.lastError());
        return false;
    }
    model->setQuery(q);
    return true;
}

// Only the lines of one batch (the 64-bit stamp) whose routing shares a bit with the printer's
// ticket kind. Rows carry the 35 shared columns and none of LerDetalhesPedido's extra ones.
bool QueryUtility::Itens::LerItensComanda(int idPedido, qint64 comanda, QSqlQueryModel *model, int impressora)
{
    // Position 10 is the price charged on the line, so a tab's ticket keeps the amounts
    // that were sold even after the catalogue price changes.
    QSqlQuery q;
    q.prepare(QStringLiteral("select ") + QueryUtility::Interno::colunasSelect(COLUNAS_LINHAS_PEDIDO)
              + QStringLiteral(
                  " " JUNCAO_LINHAS_PEDIDO
                  "where pedido_detalhe.id_pedido=:idpedido and pedido_detalhe.comanda=:comanda and (" ROTEAMENTO_ITEM
                  " & :prt) "
                  "order by pedido_detalhe.hora asc, menu.tipomenu asc, pedido_detalhe.id_pedidodetalhe asc"));
    q.bindValue(QStringLiteral(":idpedido"), idPedido);
    q.bindValue(QStringLiteral(":comanda"), comanda);
    q.bindValue(QStringLiteral(":prt"), impressora);
    if (!q.exec()) {
        qCWarning(lcData) << "erro LerItensComanda " << textoErro(q.lastError());
        return false;
    }
    model->setQuery(q);
    return true;
}

namespace {
// A line's value follows its quantity (a flavour's share of a pizza stays its share); the
// value is set before the quantity, as the statement assigns from left to right.
const QString SQL_QTDE_LINHA = QStringLiteral(
    "update pedido_detalhe set obs=:obs, valorItem=if(qtde <> 0, round(valorItem * :qtdeValor / qtde, 2), valorItem), "
    "qtde=:qtde where id_pedidodetalhe=:id");
} // namespace

bool QueryUtility::Itens::AtualizarItemPedido(int linha, QSqlQueryModel *model, double qtde, const QString &obs)
{
    const int id = model->index(linha, ColunaLinha::IdDetalhe).data().toInt();
    QSqlQuery q;
    if (qtde != 0.0) {
        // :qtdeValor and :qtde take the same number. The value's expression must read the old
        // qtde, which is why it is assigned first.
        q.prepare(SQL_QTDE_LINHA);
        q.bindValue(QStringLiteral(":obs"), Interno::textoNaoNulo(obs));
        q.bindValue(QStringLiteral(":qtdeValor"), qtde);
        q.bindValue(QStringLiteral(":qtde"), qtde);
    } else {
        q.prepare(QStringLiteral("delete from pedido_detalhe where id_pedidodetalhe=:id"));
    }
    q.bindValue(QStringLiteral(":id"), id);
    return q.exec();
}

// Applies the change to every model row with the clicked row's entry moment (Hora), not to that
// row alone. Each matched line gets the same absolute quantity and note, with its value rescaled
// from its own old quantity. When no row matches, no statement runs and the result is true.
bool QueryUtility::Itens::AtualizarItensPedido(int linha, QSqlQueryModel *model, double qtde, const QString &obs)
{
    const qint64 hora = model->index(linha, ColunaLinha::Hora).data().toLongLong();
    QVariantList ids, qtdes, obss;
    for (int i = 0; i < model->rowCount(); ++i) {
        if (model->index(i, ColunaLinha::Hora).data().toLongLong() != hora)
            continue;
        ids << model->index(i, ColunaLinha::IdDetalhe).data().toInt();
        qtdes << qtde;
        obss << Interno::textoNaoNulo(obs);
    }
    if (ids.isEmpty())
        return true;
    QSqlQuery q;
    if (qtde != 0.0) {
        q.prepare(SQL_QTDE_LINHA);
        q.bindValue(QStringLiteral(":obs"), obss);
        q.bindValue(QStringLiteral(":qtdeValor"), qtdes);
        q.bindValue(QStringLiteral(":qtde"), qtdes);
    } else {
        q.prepare(QStringLiteral("delete from pedido_detalhe where id_pedidodetalhe=:id"));
    }
    q.bindValue(QStringLiteral(":id"), ids);
    // List-bound values make execBatch run the statement once per id. In the delete branch only
    // :id is bound.
    return Interno::executarLote(q, "AtualizarItensPedido");
}

namespace {
using QueryUtility::Interno::ColunaSelect;
// One row per item name, summed over its catalogue entries. The price is read ungrouped from
// vendas, and the quantity and value are sums across the entries.
constexpr ColunaSelect COLUNAS_ITEM_VENDIDO[] = {
    {ColunaItemVendido::Nome, "item.item_nome"},
    {ColunaItemVendido::Tipo, "tipo.tipo"},
    {ColunaItemVendido::Tamanho, "if(count(distinct preco.id_tamanho) > 1, 'Todos', max(tamanho.tamanho)) as tamanho"},
    {ColunaItemVendido::Qtde, "sum(vendas.soma) as soma"},
    {ColunaItemVendido::Preco, "vendas.preco"},
    {ColunaItemVendido::Valor, "sum(vendas.result) as result"}};
static_assert(QueryUtility::Interno::colunasEmOrdem(COLUNAS_ITEM_VENDIDO, ColunaItemVendido::Quantas),
              "COLUNAS_ITEM_VENDIDO: one expression per name of ColunaItemVendido, in its order");
} // namespace

void QueryUtility::Itens::LerItensVendidos(qint64 inicio, qint64 fim, const QString &tipo, QSqlQueryModel *model)
{
    // The period's lines summed per catalogue entry: its whole days from the day sums the
    // database keeps, its partial ends from the lines of their orders; so a year meets the
    // catalogue a few hundred times. A line's quantity counts to twenty decimals. An item
    // sold in several sizes is one line whose size reads "Todos".
    QSqlQuery q;
    // "having sum(linhas) > 0" drops entries with no counted line: a day sum carries its line
    // count, and each line of an order at the period's ends counts 1. The outer select keeps the
    // 400 names with the highest value.
    q.prepare(
        QStringLiteral("select ") + Interno::colunasSelect(COLUNAS_ITEM_VENDIDO)
        + QStringLiteral(" from (select id_cardapio, cast(sum(soma) as double) as soma, "
                         "max(preco) as preco, sum(result) as result from (select r.id_cardapio, r.soma, r.preco, "
                         "r.resultado as result, r.linhas from resumo_itens_dia r where ")
        + Resumo::dias(QStringLiteral("r.dia"))
        + QStringLiteral(" union all select pedido_detalhe.id_cardapio, "
                         "cast(pedido_detalhe.qtde/pedido_detalhe.fracao as decimal(40,20)), pedido_detalhe.preco, "
                         "pedido_detalhe.valorItem, 1 from pedido_detalhe inner join pedido on "
                         "pedido_detalhe.id_pedido=pedido.id_pedido where ")
        + Resumo::bordas(QStringLiteral("pedido.horario"))
        + QStringLiteral(") linhas group by id_cardapio having sum(linhas) > 0) vendas "
                         "inner join cardapio on vendas.id_cardapio=cardapio.id_cardapio "
                         "inner join menu on cardapio.id_menu=menu.id_menu "
                         "inner join preco on cardapio.id_preco=preco.id_preco "
                         "inner join item on preco.id_item=item.id_item "
                         "inner join tipo on item.id_tipo=tipo.id_tipo "
                         "inner join tamanho on preco.id_tamanho=tamanho.id_tamanho "
                         "where menu.tipomenu & :tipomenu and tipo.tipo like :tipo escape '!' "
                         "group by item.item_nome order by result desc limit 400"));
    // The period is split into whole days and partial ends. The placeholders that Resumo::dias and
    // Resumo::bordas write are then bound from that split.
    Resumo::vincular(q, Resumo::dividir(inicio, fim));
    q.bindValue(QStringLiteral(":tipo"), padraoContem(tipo));
    // With no type text, the select keeps only sections whose tipomenu has bit 1; with a type
    // text, any section with one of the low eight bits. The type text is matched as a "contains"
    // pattern, with '!' as the escape character.
    q.bindValue(QStringLiteral(":tipomenu"), tipo.isEmpty() ? 1 : 255);
    q.exec();
    model->setQuery(q);
    // The model takes the query even on failure. The log records the period and type text along
    // with the driver text.
    if (q.lastError().isValid())
        qCWarning(lcData) << "LerItensVendidos" << textoErro(q.lastError()) << inicio << fim << tipo;
}

// The cart line has no customer or address yet (both 0). Its stamp is the first second from now on
// which this user's cart holds no line, so each add gets a stamp of its own for LerCartHora to
// read back. The note and host are never stored as null. The result is the exec's, unlogged.
bool QueryUtility::Itens::InserirCart(int idUsuario, int idCardapio, double qtde, const QString &obs, Dinheiro preco,
                                      const QString &host, int vendaFrac)
{
    QSqlQuery q;
    q.prepare(QStringLiteral(
        "insert into cart (id_usuario, id_cliente, id_endereco, id_cardapio, qde, obs, hora, preco, hostname, "
        "vendafrac)values (:id_usuario, :id_cliente, :id_endereco, :id_cardapio, :quantidade, :observacao, "
        ":timestamp, :preco, :hostname, :vendafrac)"));
    q.bindValue(QStringLiteral(":id_usuario"), idUsuario);
    q.bindValue(QStringLiteral(":id_cliente"), 0);
    q.bindValue(QStringLiteral(":id_endereco"), 0);
    q.bindValue(QStringLiteral(":id_cardapio"), idCardapio);
    q.bindValue(QStringLiteral(":quantidade"), qtde);
    q.bindValue(QStringLiteral(":observacao"), Interno::textoNaoNulo(obs));
    q.bindValue(QStringLiteral(":timestamp"), HoraLivreCart(idUsuario, Relogio::agoraSegundos()));
    q.bindValue(QStringLiteral(":preco"), preco.paraVariant());
    q.bindValue(QStringLiteral(":hostname"), Interno::textoNaoNulo(host));
    q.bindValue(QStringLiteral(":vendafrac"), vendaFrac);
    return q.exec();
}

// Walks the user's distinct stamps upward from `desde` while they are consecutive. For example,
// stamps 100, 101, 103 and desde 100 give 102. "distinct" matters: with rows 100, 100, 101, a walk
// without it would stop at the second 100 and return 101, which is taken. On failure it returns
// `desde` unchecked.
qint64 QueryUtility::Itens::HoraLivreCart(int idUsuario, qint64 desde)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("select distinct hora from cart where id_usuario=:id and hora>=:hora order by hora"));
    q.bindValue(QStringLiteral(":id"), idUsuario);
    q.bindValue(QStringLiteral(":hora"), desde);
    qint64 hora = desde;
    if (!q.exec()) {
        qCWarning(lcData) << "HoraLivreCart" << textoErro(q.lastError());
        return hora;
    }
    while (q.next() && q.value(0).toLongLong() == hora)
        ++hora;
    return hora;
}

// Removes only this user's cart lines entered on that station. Lines of the same user on other
// stations stay.
bool QueryUtility::Itens::ApagarCartEstacao(int idUsuario, const QString &host)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("delete from cart where id_usuario=:id and hostname=:hostname"));
    q.bindValue(QStringLiteral(":id"), idUsuario);
    q.bindValue(QStringLiteral(":hostname"), host);
    if (!q.exec()) {
        qCWarning(lcData) << "ApagarCartEstacao" << textoErro(q.lastError());
        return false;
    }
    return true;
}

// The user comes from the session, not from a parameter. Lines read in insertion order (id_cart).
// The joins are inner joins, so a line whose catalogue entry, section, price, item, size or
// category is gone is not listed.
bool QueryUtility::Itens::LerCart(const QString &host, QSqlQueryModel *model)
{
    QSqlQuery q;
    q.prepare(
        QStringLiteral("SELECT ") + QueryUtility::Interno::colunasSelect(COLUNAS_CARRINHO)
        + QLatin1String(JUNCOES_CARRINHO)
        + QStringLiteral("WHERE cart.id_usuario = :id_usuario and cart.hostname=:hostname order by cart.id_cart asc"));
    q.bindValue(QStringLiteral(":id_usuario"), sessao().idUsuario);
    q.bindValue(QStringLiteral(":hostname"), host);
    if (!q.exec()) {
        qCWarning(lcData) << textoErro(q.lastError());
        return false;
    }
    model->setQuery(q);
    return true;
}

// One add's lines by its stamp, from any station. The stamp is bound from an int, and the exec
// result is not checked before the model takes the query.
void QueryUtility::Itens::LerCartHora(int idUsuario, int hora, QSqlQueryModel *model)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("SELECT ") + QueryUtility::Interno::colunasSelect(COLUNAS_CARRINHO_HORA)
              + QLatin1String(JUNCOES_CARRINHO)
              + QStringLiteral("WHERE cart.id_usuario = :id_usuario and cart.hora=:hora order by cart.id_cart asc"));
    q.bindValue(QStringLiteral(":id_usuario"), idUsuario);
    q.bindValue(QStringLiteral(":hora"), hora);
    q.exec();
    model->setQuery(q);
}
