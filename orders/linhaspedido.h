// Order lines: the columns of the lines' models and of the item grid, the order's value by
// the store's rule for items of several flavours, and the two statements that put a
// table's order back in entry. The tables that show them are in linhaspedidojanela.h.
#pragma once

#include "core/dinheiro.h"
#include "data/qu_itens.h"

#include <QList>
#include <QSqlDatabase>
#include <QVector>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <algorithm>

namespace QueryUtility::Itens {
struct LinhaPedido;
}
class QAbstractItemModel;
class QSqlQueryModel;

// Positions of the twelve-column item grid.
namespace ColunaGrade {
enum : int {
    Qtde = 0,
    IdCardapio = 1,
    Codigo = 2,
    Item = 3,
    Descricao = 4,
    Tipo = 5,
    VlUnit = 6,
    IdMenu = 7,
    TipoMenu = 8,
    Tamanho = 9,
    VlItem = 10,
    Obs = 11,
    Total = 12,
};
}

// What each line of an order-lines model was charged: its stored value (valoresCobrados),
// the store's rule only for a line stored without one.
QList<Dinheiro> cobradosDasLinhas(const QAbstractItemModel *model);
// Prices an order taken from an online platform once, before its lines are written: each
// line's value under the store's rule now, so that its ticket, coupon and reports keep that
// price when the rule changes.
void precificarLinhas(QVector<QueryUtility::Itens::LinhaPedido> *linhas);
// Their sum, so an order's total does not move when the store changes its rule for items
// of several flavours. What every order's total written from its lines is.
Dinheiro totalDasLinhas(const QAbstractItemModel *model);
// The same, under the name the order windows know it by.
Dinheiro calculaPreco(const QAbstractItemModel *model);

// An order's lines as the order views show them, one row per line of an order-lines model:
// "Qtde", "Descrição" (a flavour of an item of several flavours reads "1/2 Calabresa"),
// "Categoria", "Tamanho", "Obs." and "Preço (R$)", what the line was charged.
QStringList titulosLinhasPedido();
QList<QStringList> textosLinhasPedido(const QAbstractItemModel *model);

// The order rows of a table (id_pedido, total, status), on the default connection; a failed
// statement leaves the model as it was.
void lerPedidosMesa(int idMesa, QSqlQueryModel *model);
// Puts a table's order in the given status, entered by the user now, delivered to
// "Mesa <number>", due after the wait given in minutes (the counter's). Runs inside the
// caller's transaction.
bool atualizaPedidoMesa(int idPedido, int numMesa, int status, const QString &userEntrada, int esperaMinutos = 0,
                        const QSqlDatabase &db = QSqlDatabase::database());

// A cell of an order-lines model; a column the model does not have (the 12-column tab
// reader) reads as empty.
QVariant celulaLinha(const QAbstractItemModel *m, int linha, int coluna);

// The flavours of one item follow each other with the same moment and the same fracao,
// up to fracao of them; anything else begins a new item. Whole items (fracao 1 or less)
// are items of their own even when entered in the same second.
struct ItemAberto
{
    bool aberto = false;
    qint64 hora = 0;
    int fracao = 0;
    int vistos = 0;

    bool continua(qint64 h, int f) const { return aberto && h == hora && f >= 2 && f == fracao && vistos < fracao; }
    void comecar(qint64 h, int f)
    {
        aberto = true;
        hora = h;
        fracao = f;
        vistos = 0;
    }
    // Counts a flavour; true when it completed the item.
    bool contar()
    {
        ++vistos;
        if (vistos >= std::max(1, fracao))
            aberto = false;
        return !aberto;
    }
};
