// The sales window's money and settings rules that need no window: the free-delivery
// promotion and the order total shown while an order is entered; the attendance kinds are
// orders' (orders/atendimento.h).
#pragma once

#include "core/dinheiro.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "data/qu_venda.h"
#include "orders/atendimento.h"

// The free-delivery promotion as the promotions settings store it (tags 51 to 54).
struct PromocaoEntrega
{
    bool configurada = false; // start, end and minimum value are all set
    Dinheiro valorMinimo;     // cart value from which the fee is waived
    QDateTime inicio;         // first day and daily start time
    QDateTime fim;            // last day and daily end time
    int dias = 0;             // weekdays, Monday 1 to Sunday 64
};

// From the stored texts ("dd/MM/yyyy hh:mm" for the moments). An empty start, end or
// value leaves it unconfigured.
PromocaoEntrega lerPromocaoEntrega(const QString &valor, const QString &inicio, const QString &fim,
                                   const QString &dias);

// True when the promotion is running at that moment: its day lies between the first and
// the last day, the time of day within the daily hours and the weekday is in the mask. A
// daily window whose end comes before its start runs across midnight; the hours after
// midnight belong to the evening before (its day and weekday count).
bool entregaGratisAgora(const PromocaoEntrega &promocao, const QDateTime &agora);

// The totals of the order being entered.
struct TotaisVenda
{
    Dinheiro isento; // delivery fee waived
    Dinheiro total;  // amount due, never negative
};
// `gratis`: the promotion runs now; `retirada`: the phone order is fetched at the counter.
// The fee given back is the fee of the shown address.
TotaisVenda calculaTotais(Dinheiro subtotal, Dinheiro taxaEntrega, Dinheiro taxaEndereco, Dinheiro desconto,
                          bool gratis, Dinheiro valorMinimo, bool retirada);

// The share of each cart line in its item, in cart order (a line is its menu kind and
// entry moment): a run of main lines (kind 1) with one moment is an item of that many
// flavours, each of them 1/n; add-ons and other lines count whole (1).
struct LinhaFracao
{
    int tipoMenu = 0;
    qint64 hora = 0;
};
QList<int> fracoesLinhas(const QList<LinhaFracao> &linhas);

// The status a new order starts in: 2 when controlled ingredients are on; with a delivery
// address 256 for a credit sale, 16 for any other mode but delivery (0), 1 for delivery;
// without one 1 when fetched at the counter, else 16.
int statusNovoPedido(bool controleIngredientes, int atendimento, int idEndereco, bool retirada);

// A quantity promotion ("from nitens units on, each at preco") as the promotions window
// stores it; its daily hours are the times of day of its start and end moments.
struct PromocaoQuantidade
{
    int idPreco = 0;
    int nitens = 0;
    Dinheiro preco;
    QDateTime inicio;
    QDateTime fim;
};
// The discount the quantity promotions running at `agora` give on those lines: for each
// group the first nitens - 1 units at the full price, the rest at the promotional one; a
// promotion whose daily end comes before its start never runs. Nothing when none applies.
std::optional<Dinheiro> descontoPromocaoQuantidade(const QList<GrupoPreco> &grupos,
                                                   const QList<PromocaoQuantidade> &promocoes, const QTime &agora);
