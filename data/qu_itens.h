// Order lines (pedido_detalhe) and the cart (cart) of the sale being entered at a
// station. Readers fill the caller's model; callers read the columns by position.
#pragma once

#include "core/dinheiro.h"

#include <QSqlDatabase>

#include <QString>
#include <QVector>
#include <QVariantList>

class QSqlQueryModel;

// The columns of an order's lines (QueryUtility::Itens::LerItensPedido, LerItensPedidosStatus), in
// their order: their select is written from this enum (qu_itens.cpp, checked against it when
// compiled).
namespace ColunaLinha {
enum : int {
    Codigo, // the product code, preco.id
    TipoMenu,
    Hora, // the moment the line entered the cart: the lines of one item share it
    Qtde,
    Nome,
    Menu,
    Tamanho,
    Obs,
    Fracao,
    Comanda,
    IdDetalhe,
    Preco,
    Nickname,
    IdPedido,
    Cozinha,
    Opcoes,
    IdPreco,
    Usuario,
    Valor,  // what the sale stored as the line's value (valorItem)
    Quantas // not a column: how many there are
};
} // namespace ColunaLinha

// The lines of one table tab (QueryUtility::Itens::LerItensComandaMesa) give the first columns
// of ColunaLinha, up to its Preco.
namespace ColunaLinhaComanda {
enum : int {
    Quantas = ColunaLinha::Preco + 1 // not a column: how many there are
};
} // namespace ColunaLinhaComanda

// The columns of a user's cart at a station (QueryUtility::Itens::LerCart), in their order:
// its select is written from this enum (qu_itens.cpp, checked against it when compiled).
namespace ColunaCarrinho {
enum : int {
    IdCart,
    IdCardapio,
    TipoMenu,
    Hora,
    Qde,
    ItemNome,
    Tipo,
    Tamanho,
    Obs,
    Preco,
    IdPreco,
    Codigo,
    Descricao,
    VendaFrac,
    Promocao,
    PromoLigado,
    Quantas // not a column: how many there are
};
} // namespace ColunaCarrinho

// The columns of the cart lines of one item (QueryUtility::Itens::LerCartHora), in their
// order: its select is written from this enum (qu_itens.cpp, checked against it when compiled).
namespace ColunaCarrinhoHora {
enum : int {
    IdCart,
    IdCardapio,
    TipoMenu,
    Hora,
    Qde,
    ItemNome,
    Tipo,
    Tamanho,
    Obs,
    Preco, // what the cart charges
    IdPreco,
    Codigo, // the product code, preco.id
    Descricao,
    VendaFrac, // 0 for a line put in directly (variable price, weight)
    Desconto,
    Quantas // not a column: how many there are
};
} // namespace ColunaCarrinhoHora

// The columns of an order's lines with the order's header (QueryUtility::Itens::LerDetalhesPedido),
// in their order.
namespace ColunaDetalhePedido {
enum : int {
    Codigo, // the price's code (preco.id)
    TipoMenu,
    Hora,
    Qtde,
    Nome,
    Menu,
    Tamanho,
    Obs,
    Fracao,
    IdPreco,
    Preco, // the line's unit price
    Desconto,
    Total,
    Entrega,
    ModoPagamento, // the payment mode's name
    Horario,
    Servico,
    IdMesa,
    UserCaixa,
    Embalagem,
    ObsFinal,
    NumPessoas,
    UserEntrada,
    Pagamento, // the payment's code
    Voucher,
    Target,
    Categoria,
    IfoodValor,
    MerchantValor,
    Limite,
    IdEndereco,
    NumMesa,
    UserEntrega,
    NomeMesa,
    Valor, // what the sale stored as the line's value (valorItem)
    DadosUser,
    Couvert,
    CouvertMesa,
    Quantas // not a column: how many there are
};
} // namespace ColunaDetalhePedido

// The lines of a tab (QueryUtility::Itens::LerItensComanda) give the first columns of
// ColunaDetalhePedido, up to its Valor.
namespace ColunaItensComanda {
enum : int {
    Quantas = ColunaDetalhePedido::Valor + 1 // not a column: how many there are
};
} // namespace ColunaItensComanda

// The columns of the items sold in a period (QueryUtility::Itens::LerItensVendidos), in their
// order.
namespace ColunaItemVendido {
enum : int {
    Nome,
    Tipo,
    Tamanho, // "Todos" for an item sold in several sizes
    Qtde,
    Preco,  // the dearest price it was sold at
    Valor,  // what its lines came to
    Quantas // not a column: how many there are
};
} // namespace ColunaItemVendido

namespace QueryUtility::Itens {

// One order line as it is stored: its value (valorItem) is what the sale priced it at, the
// flavours of an item adding up to what the item is charged; readers use it as stored.
struct LinhaPedido
{
    int idCardapio = 0;
    qint64 hora = 0;
    double qtde = 0;
    QString obs;
    Dinheiro preco;
    int fracao = 0;
    qint64 comanda = -1; // -1: the line's moment (hora)
    int idUsuario = 0;
    int tipoMenu = 0; // the menu section's kind: 1 for an item's flavours, priced together
    Dinheiro valor;   // what the line was charged (valorItem)
};
// Writes the order's lines in as few statements as possible. False (nothing written) when
// the insert failed.
bool InsertDetalhe(int idPedido, const QVector<LinhaPedido> &linhas, const QSqlDatabase &db = QSqlDatabase::database());

void LerItensPedido(int idPedido, QSqlQueryModel *model, const QSqlDatabase &db = QSqlDatabase::database());
// The lines of every order in a status, in one statement: the columns of LerItensPedido,
// the orders as LerPedidosStatus lists them (nickname, then id), each order's lines as
// LerItensPedido orders them; of a table's order, only the batches sent after the kitchen
// last marked it ready (MarcarLoteFeitoMesa). A failed statement leaves the model as it was.
bool LerItensPedidosStatus(int status, QSqlQueryModel *model);
// Of a table's order (a no-op for any other order): every batch sent so far is done. Reads
// the batches with a locking read, so a batch committed meanwhile counts. False when a
// statement failed.
bool MarcarLoteFeitoMesa(int idPedido, const QSqlDatabase &db = QSqlDatabase::database());
void LerItensComandaMesa(int idPedido, int comanda, QSqlQueryModel *model);
// Lines routed to any bit of the mask (item.cean; an item never routed counts as routed
// to the customer's ticket only), each with the order header; by entry moment, then menu
// kind, then the order the lines were written.
bool LerDetalhesPedido(int idPedido, QSqlQueryModel *model, int relatorio);
bool LerItensComanda(int idPedido, qint64 comanda, QSqlQueryModel *model, int impressora);

// A line of a model read by LerItensPedido or LerItensComandaMesa gets a new quantity
// and remark; quantity 0 deletes it. The second form changes every line entered with
// it (same moment): the flavours and add-ons of one item.
bool AtualizarItemPedido(int linha, QSqlQueryModel *model, double qtde, const QString &obs);
bool AtualizarItensPedido(int linha, QSqlQueryModel *model, double qtde, const QString &obs);

void LerItensVendidos(qint64 inicio, qint64 fim, const QString &tipo, QSqlQueryModel *model);

// A line of its own: its moment (hora) is the first second from now that no cart line of
// the user holds, so it never joins the group of another item.
bool InserirCart(int idUsuario, int idCardapio, double qtde, const QString &obs, Dinheiro preco, const QString &host,
                 int vendaFrac);
// The first second from `desde` on that no cart line of the user holds: the moment of a
// new group of lines.
qint64 HoraLivreCart(int idUsuario, qint64 desde);
// The user's cart at one station (what was left when the sales window last closed there).
bool ApagarCartEstacao(int idUsuario, const QString &host);
// The cart of the logged-in user on a station.
bool LerCart(const QString &host, QSqlQueryModel *model);
// The cart lines of one composite item (entered at the same moment).
void LerCartHora(int idUsuario, int hora, QSqlQueryModel *model);

} // namespace QueryUtility::Itens
