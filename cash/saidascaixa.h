// Money that leaves the drawer outside sales, as a service: withdrawals, staff advances
// weighed against the monthly salary, and the riders' pay. Each write runs in a unit of its
// own on the connection it is given; the caller queues the receipt through `recibo`, which
// runs inside that unit with the new row's id (false undoes the write). Nothing is shown:
// the result says what happened in the words staff read.
#pragma once

#include "cash/totaiscaixa.h"
#include "core/dinheiro.h"
#include "data/qu_despesas.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace SaidasCaixa {

using Recibo = std::function<bool(int id)>;

struct Resultado
{
    // JaGravado: an earlier try with the same key committed; nothing written again, `id`
    // is the row it stored and `mensagem` says when ("Já gravado às 14:32.").
    enum class Status { Gravado, Recusado, Mudou, Falhou, JaGravado };
    Status status = Status::Falhou;
    QString mensagem; // empty with Gravado
    int id = 0;       // the new row
};

// --- Withdrawals ----------------------------------------------------------------------

struct EntradaRetirada
{
    int idUsuario = 0;
    Dinheiro valor;
    QString descricao;
    // Made by the window before the first try and kept until the outcome is known: a
    // press after a lost answer writes nothing again. Empty: no key.
    QString chave{};
};
// A positive amount only; kind 1 (a withdrawal from the drawer).
Resultado registrarRetirada(const QSqlDatabase &db, const EntradaRetirada &e, const Recibo &recibo);
// The withdrawal taken out of the drawer's list; one gone already is no failure.
Resultado apagarRetirada(const QSqlDatabase &db, int idRetirada);

// --- Transfers between the drawer and a rider, entered by hand --------------------------

struct EntradaTransferencia
{
    int idCaixa = 0;
    int idEntregador = 0;
    Dinheiro valor;         // above 0
    bool devolucao = false; // returned by the rider to the drawer (stored negative)
    qint64 agora = 0;
    QString chave{}; // as EntradaRetirada's
};
// Money handed to a rider, or returned by him: a positive amount only.
Resultado registrarTransferencia(const QSqlDatabase &db, const EntradaTransferencia &e);

// --- Staff advances -------------------------------------------------------------------

struct EntradaVale
{
    int idColaborador = 0;
    int idCaixa = 0; // who hands it out
    Dinheiro valor;
    qint64 agora = 0;
    QString chave{}; // as EntradaRetirada's
};
// Midnight of the first day of the day's month: advances are weighed and listed by month.
QDateTime inicioDoMes(const QDate &dia);
// Recorded when the advances of the month it is dated in, with this one, stay within the
// member's salary (Recusado otherwise). Two stations weigh one after the other.
Resultado registrarVale(const QSqlDatabase &db, const EntradaVale &e, const Recibo &recibo);
// The advance taken back; one gone already is no failure.
Resultado apagarVale(const QSqlDatabase &db, int idVale);
// The member's salary the advances are weighed against: idSalario 0 adds the member's row.
// An amount below zero or beyond any shop's is refused.
Resultado gravarSalario(const QSqlDatabase &db, int idSalario, int idColaborador, Dinheiro salario);

struct ValesDoMes
{
    bool ok = false;
    QList<QueryUtility::Despesas::Vale> vales;
    Dinheiro total;
};
ValesDoMes lerVales(const QSqlDatabase &db, int idColaborador, qint64 inicioMes);

// --- Riders' pay ----------------------------------------------------------------------

// A rider's fees left unpaid when a shift closes stay payable in the next shifts, back to
// this many days before the shift start.
constexpr int kDiasTaxasEmAberto = 31;
qint64 limiteTaxasEmAberto(qint64 inicio);

// What the pay window lists: the riders with orders in their period (the shift, or since
// their last payment when an earlier shift left fees unpaid) and what each still has to
// settle (every cashier's transfers).
struct Entregadores
{
    bool ok = false;
    QList<QueryUtility::Despesas::EntregadorTurno> entregadores;
    QList<QueryUtility::Turnos::TransferenciaEntregador> transferencias;
};
Entregadores lerEntregadores(const QSqlDatabase &db, qint64 inicio);

struct FigurasEntregador
{
    bool ok = false;
    QList<QueryUtility::Despesas::EntregaTurno> entregas;
    bool pendente = false; // transfers still to settle: no pay
    qint64 desde = 0;      // the deliveries counted start here
    CalculoEntregador calculo;
};
// One rider of the list: the deliveries that count for pay, from the rider's period start
// to agora.
FigurasEntregador figurasEntregador(const QSqlDatabase &db, const Entregadores &lista, int idEntregador, qint64 inicio,
                                    qint64 agora, int taxaIfood, int repasse);

// The riders' fees nobody has paid yet, as a shift closes: each rider's deliveries since
// their last payment, net of the iFood fee and the store's share.
struct TaxaEmAberto
{
    int idEntregador = 0;
    QString nome;
    int entregas = 0;
    Dinheiro liquido;
};
struct TaxasEmAberto
{
    bool ok = false;
    QList<TaxaEmAberto> entregadores;
};
TaxasEmAberto lerTaxasEmAberto(const QSqlDatabase &db, qint64 inicio, qint64 agora, int taxaIfood, int repasse);
// What the cashier reads before signing: empty when every fee was paid.
QString avisoTaxasEmAberto(const TaxasEmAberto &t);

struct EntradaPagtoEntregador
{
    int idEntregador = 0;
    int idCaixa = 0;
    QString usuarioCaixa;
    qint64 inicio = 0;
    qint64 agora = 0;
    int taxaIfood = 0;
    int repasse = 100;
    Dinheiro valor;  // as shown: the net fees plus the daily rate
    QString chave{}; // as EntradaRetirada's
};
// Once per shift, also from two stations: the rider's row is held while the deliveries,
// the pending transfers and the daily rate are read again. Mudou, with nothing written,
// when they no longer give the value shown; Recusado when the rider was paid already.
Resultado pagarEntregador(const QSqlDatabase &db, const EntradaPagtoEntregador &e, const Recibo &recibo);

} // namespace SaidasCaixa
