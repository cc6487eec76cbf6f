// The cart of the order being entered (a user's cart rows at one station, as
// QueryUtility::Itens::LerCart reads them): its lines as staff read them, its value and the
// removal of lines. The sales window and the production entry screen share these rules.
#pragma once

#include "core/dinheiro.h"
#include "data/qu_itens.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

class QAbstractItemModel;
class QSqlQueryModel;

// An item of several flavours: the main lines (menu kind 1) from row `inicio` on entered at
// the moment of that row; its unit price is precoSabores of their prices.
struct GrupoSabores
{
    int sabores = 0;
    Dinheiro unitario;
};
GrupoSabores grupoSabores(const QAbstractItemModel *cart, int inicio);

// One cart row as a cart table shows it. The first line of an item carries its quantity,
// code, unit price, value, size and category; its further flavours only "1/n name" and
// their remark. Add-on lines show their own quantity, price and value.
struct LinhaCarrinho
{
    QString qde, codigo, item, unitario, valor, tamanho, tipo, obs;
    // The figures behind unitario and valor, for windows that print them otherwise.
    Dinheiro precoUnitario, valorLinha;
};
QList<LinhaCarrinho> linhasCarrinho(const QAbstractItemModel *cart);

// What the cart comes to: the sum of valorItem of its items, the lines of one entry moment
// each, at the quantity of the item's first line.
Dinheiro somaCarrinho(const QAbstractItemModel *cart);

// Deletes the cart rows at those positions of the model, then the add-ons left without
// their item (a group that no longer begins with a main line), in one transaction on the
// connection. The model is read again for the host either way. False with the error
// text when a statement or the commit failed; nothing is then deleted.
bool apagaLinhasCarrinho(QSqlDatabase db, const QString &host, const QList<int> &linhas, QSqlQueryModel *cart,
                         QString *erro);

// One cart row taken out, whatever else its item holds (the barcode sale's lines stand alone).
bool apagaLinhaCarrinho(int idCart);
// The user's leftover cart at this station only: an order the same user is entering at
// another station stays there.
bool esvaziaCarrinhoEstacao(int idUsuario, const QString &host);
// The user's leftover cart at every station.
bool esvaziaCarrinhoUsuario(int idUsuario);

// A line of its own (a price typed at the counter, a weighed item), its moment the first
// second from now that no cart line of the user holds: a unit on the default connection,
// tried again when it meets another station's. A quantity no shop means or a negative
// price is refused (*recusa says why, when given); false then or when it failed.
bool insereLinhaCarrinho(int idUsuario, int idCardapio, double qtde, const QString &obs, Dinheiro preco,
                         const QString &host, int vendaFrac, QString *recusa = nullptr);
// An item as the add-on chooser puts it in the cart: its lines (the item, its flavours and
// add-ons) entered at one moment, the first second from `desde` on that no cart line of the
// user holds. In edit mode the item's old cart rows (`substituir`) go first.
struct LinhaItemCarrinho
{
    int idCardapio = 0;
    int qtde = 0;
    QString obs;
    Dinheiro preco;
    // A price typed by hand in place of the item's own (precoProprio: what the catalogue
    // gave it, happy hour included). A price the catalogue computes (a promotion, the
    // flavours' price) is never typed.
    bool precoDigitado = false;
    Dinheiro precoProprio;
};
struct ItemParaCarrinho
{
    int idUsuario = 0;
    int idCliente = 0;
    int idEndereco = 0;
    QString hostname;
    int desconto = 0; // percent, a garment workshop's
    qint64 desde = 0;
    QList<int> substituir;
    QList<LinhaItemCarrinho> linhas;
};
struct ResultadoItemCarrinho
{
    QString falha;         // what to tell; empty when written
    bool recusado = false; // refused for the user's role: nothing was tried, the item may be kept
    QString auditoria;     // what to audit after the rollback, when a delete failed
    // The ingredients of the last line checked: 1 at or below the minimum, 2 below the
    // optimum, 3 fine.
    int nivel = 3;
    bool gravado() const { return falha.isEmpty(); }
};
// All or nothing, in one unit on the connection; a line whose controlled ingredients are
// short stops it. Where the store asks a password for discounts, a new discount or a typed
// price other than the item's own (lower or higher) needs Acao::ConcederDesconto, by role
// or by a manager's recorded approval; a reopened group keeping what it had does not.
ResultadoItemCarrinho gravaItemCarrinho(QSqlDatabase db, const ItemParaCarrinho &item);
