// The cart of the order being entered (a user's cart rows at one station, as
// QueryUtility::LerCart reads them): its lines as staff read them, its value and the
// removal of lines. The sales window and the production entry screen share these rules.
#pragma once

#include "core/dinheiro.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

class QAbstractItemModel;
class QSqlQueryModel;

// Positions of the cart model (QueryUtility::LerCart).
namespace ColunaCarrinho {
enum : int {
    IdCart = 0, IdCardapio = 1, TipoMenu = 2, Hora = 3, Qde = 4, ItemNome = 5, Tipo = 6, Tamanho = 7, Obs = 8,
    Preco = 9, IdPreco = 10, Codigo = 11, Descricao = 12, VendaFrac = 13, Promocao = 14, PromoLigado = 15,
};
}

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
double somaCarrinho(const QAbstractItemModel *cart);

// Deletes the cart rows at those positions of the model, then the add-ons left without
// their item (a group that no longer begins with a main line), in one transaction on the
// connection. The model is read again for the host either way. False with the error
// text when a statement or the commit failed; nothing is then deleted.
bool apagaLinhasCarrinho(QSqlDatabase db, const QString &host, const QList<int> &linhas, QSqlQueryModel *cart,
                         QString *erro);
