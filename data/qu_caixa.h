// The cash register shift: the cashier's opening fund, the shift record (fechamentocaixa)
// from opening to signature, the takings of a shift by kind, and period totals.
//
// A shift is the cashier's fechamentocaixa row with id_gerente 0; its takings are the
// formapagto rows whose id_caixa is the cashier's user id, from the shift's start on.
#pragma once

#include "core/dinheiro.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>

class QSqlQueryModel;

// The columns of one shift's figures (QueryUtility::Turnos::LerFechamentoCaixa), in their order: its
// select is written from this enum (qu_caixa.cpp, checked against it when compiled).
namespace ColunaFechamentoCaixa {
enum : int {
    Usuario, // the cashier's user name
    HorAbertura,
    Horario, // the closing moment; the opening one while the shift is open
    TotalCartao,
    VendaCartao,
    TotalDinheiro,
    VendaDinheiro,
    UserGerente,
    IdUsuario,
    TotalPix,
    VendaPix,
    Quantas // not a column: how many there are
};
} // namespace ColunaFechamentoCaixa

// The columns of a signed shift (QueryUtility::Turnos::LerFechamentoCaixaAssinatura), in their order.
namespace ColunaFechamentoAssinado {
enum : int {
    Nome, // the cashier's
    Horario,
    TotalCartao,
    VendaCartao,
    TotalDinheiro,
    VendaDinheiro,
    UserGerente,
    HorAbertura,
    TotalPix,
    Quantas // not a column: how many there are
};
} // namespace ColunaFechamentoAssinado

// The columns of a shift's payments (QueryUtility::Turnos::LerFechamentoCaixaPagamentos), in their order.
namespace ColunaPagamentoTurno {
enum : int {
    Pedido,
    Pagamento, // the kind's caption
    Valor,     // formatted
    Caixa,     // the cashier's user name
    IdFechamento,
    Bandeira,
    Modo,       // the payment code
    ValorExato, // as stored
    Quantas     // not a column: how many there are
};
} // namespace ColunaPagamentoTurno

// The columns of the cashiers' opening funds (QueryUtility::Turnos::LerAberturasCaixa), in their order.
namespace ColunaAberturaCaixa {
enum : int {
    IdCaixa, // null without a fund row, as Data and Valor
    Nome,
    Data,
    Valor,
    IdUsuario,
    Quantas // not a column: how many there are
};
} // namespace ColunaAberturaCaixa

// The columns of the card takings by brand (QueryUtility::Turnos::LerVendasBandeira), in their order.
namespace ColunaVendaBandeira {
enum : int {
    Bandeira,
    Total,
    Quantas // not a column: how many there are
};
} // namespace ColunaVendaBandeira

// The columns of the takings by payment mode (QueryUtility::Turnos::LerFormapagtoByData), in
// their order.
namespace ColunaFaturamentoModo {
enum : int {
    ModoPagto, // the payment's code; null for payments of several modes
    Total,
    Quantas // not a column: how many there are
};
} // namespace ColunaFaturamentoModo

// The columns of the card takings by brand (QueryUtility::Turnos::LerFaturamentoByCartao), in
// their order.
namespace ColunaFaturamentoCartao {
enum : int {
    Bandeira,
    Total,
    Taxa, // the brand's fee, a percentage
    Liquido,
    Quantas // not a column: how many there are
};
} // namespace ColunaFaturamentoCartao

namespace QueryUtility::Turnos {

// What LerSomaCartaoCaixa adds up.
enum SomaCaixa { SomaDinheiro = 1, SomaPix = 2, SomaCartao = 3 };

// 0 when the cashier has no caixa row; *ok tells a failed statement apart.
Dinheiro LerValorAbertura(int idUsuario, bool *ok = nullptr, const QSqlDatabase &db = QSqlDatabase::database());
// Every unsigned shift of the user into the model, oldest first; the first one's id, 0
// when none. *ok tells a failed statement apart (the model then stays as it was).
int LerFechamentoAberto(int idUsuario, QSqlQueryModel *modelo, bool *ok = nullptr);

// What the cash register needs to place the start of the user's shift.
struct UltimoTurno
{
    bool lido = false;   // false: the statement failed
    bool existe = false; // the user has a shift row
    qint64 horario = 0;  // of the latest row: its signature, or its start while open
    qint64 horAbertura = 0;
    int abertos = 0; // unsigned rows of the user
};
UltimoTurno LerUltimoTurno(int idUsuario, const QSqlDatabase &db = QSqlDatabase::database());

// A shift row as stored, with its cashier's name.
struct LinhaFechamento
{
    int id = 0; // 0: no such row
    int idUsuario = 0;
    QString nome;
    qint64 horAbertura = 0;
    qint64 horario = 0; // the signature; equal to horAbertura while open
    int idGerente = 0;  // 0 while open
    QString userGerente;
    int aprovado = 0;
    Dinheiro abertura;
    Dinheiro totalCartao, totalDinheiro, totalPix; // counted by the cashier
    Dinheiro vendaCartao, vendaDinheiro, vendaPix; // what the system recorded
};
// False when the statement failed; a missing row reads with id 0.
bool LerLinhaFechamento(int idFechaCaixa, LinhaFechamento *linha, const QSqlDatabase &db = QSqlDatabase::database());
// The user's unsigned shift rows, oldest first (the one a signature closes). False when
// the statement failed.
bool LerTurnosAbertos(int idUsuario, QList<LinhaFechamento> *linhas, const QSqlDatabase &db = QSqlDatabase::database());
// Inside the caller's unit: holds the shift row until it ends and tells whether it is still
// open. False when the statement failed or there is no such row.
bool TravarFechamento(int idFechaCaixa, bool *aberto, const QSqlDatabase &db = QSqlDatabase::database());
// As above; when there is no unsigned shift the model gets the user's latest shift and 0
// is returned.
int LerUltimoFechamento(int idUsuario, QSqlQueryModel *modelo);
// 1 when the user has an unsigned shift, 0 when not, -1 when the statement failed.
int TemFechamentoAberto(int idUsuario);
// The figures a shift row keeps.
struct ValoresFechamento
{
    Dinheiro abertura;
    Dinheiro totalCartao, totalDinheiro, totalPix;
    Dinheiro vendaCartao, vendaDinheiro, vendaPix;
};
// idFechaCaixa 0 opens a shift starting at horaAbertura (its id to *novoId when asked);
// otherwise rewrites its totals.
bool GravarFechamentoCaixa(int idFechaCaixa, int idUsuario, const ValoresFechamento &valores, qint64 horaAbertura,
                           const QSqlDatabase &db = QSqlDatabase::database(), int *novoId = nullptr);
// Approves a signed shift not approved yet, never by its own cashier (idAprovador): 1 when
// it did, 0 when the shift was approved already, is not signed or is the approver's own,
// -1 when the statement failed.
int AprovarFechamentoCaixa(int idFechaCaixa, int idAprovador, const QSqlDatabase &db = QSqlDatabase::database());
// The cashier whose shift the row is: 0 when there is no such row, -1 when the statement failed.
int LerCaixaDoFechamento(int idFechaCaixa, const QSqlDatabase &db = QSqlDatabase::database());
// Signs an open shift at `horario` (0: now); false when the statement failed or the shift
// was not open.
bool AssinarFechamentoCaixa(int idFechaCaixa, int idGerente, const QString &userGerente,
                            const QSqlDatabase &db = QSqlDatabase::database(), qint64 horario = 0);
// A shift row with what left its drawer in its period (riders' and waiters' pay,
// withdrawals of kinds 1 and 2) and its orders' discounts (cancelled orders left out) and
// vouchers. The period runs from the opening to the signature, both included; a shift
// still open runs on. False when the statement failed; a missing row reads with id 0.
struct PrestacaoLida
{
    LinhaFechamento linha;
    Dinheiro pagamentos, retiradas, descontos, vouchers;
};
bool LerPrestacaoCaixa(int idFechaCaixa, PrestacaoLida *p, const QSqlDatabase &db = QSqlDatabase::database());
// The shift's figures: the columns of ColunaFechamentoCaixa.
bool LerFechamentoCaixa(int idFechaCaixa, QSqlQueryModel *modelo);
// The signed shift: the columns of ColunaFechamentoAssinado.
bool LerFechamentoCaixaAssinatura(int idFechaCaixa, QSqlQueryModel *modelo);
// The columns of ColunaPagamentoTurno. Both ends count; a closing equal to the
// opening (a shift still open) means now.
bool LerFechamentoCaixaPagamentos(int idUsuario, int idFechaCaixa, QSqlQueryModel *modelo, qint64 de, qint64 ate,
                                  const QSqlDatabase &db = QSqlDatabase::database());
// The payments of a model LerFechamentoCaixaPagamentos filled, typed: the payment code, the
// brand's name ("" without one; LerRecebimentosCaixa gives its code) and the value.
struct PagamentoTurno
{
    int idPedido = 0;
    int modo = 0;
    QString bandeira;
    Dinheiro valor;
};
QList<PagamentoTurno> PagamentosTurno(const QSqlQueryModel &modelo);

// Columns: valor_abertura, modopagto, sum(valor); one row per payment code.
bool LerCaixaFormaPagto(int idUsuario, QSqlQueryModel *modelo, int desde);
// Cash, PIX or card takings of the cashier since the moment. PIX and card are card-code
// payments (2): PIX with the PIX brand, card any other (no brand or a brand without a code
// included). Online payments are neither.
Dinheiro LerSomaCartaoCaixa(int tipo, int idUsuario, int desde, bool *ok = nullptr);
// The cashier's takings since the moment in one reading, summed per payment code and card
// brand code (upper case, "" without a brand or a code; idPedido 0): which kind each sum is,
// and where the shift counts it, is the payment kinds' business. A non-zero `ate` ends the
// period there (a signature's own moment); both ends count.
bool LerRecebimentosCaixa(int idUsuario, qint64 desde, QList<PagamentoTurno> *somas,
                          const QSqlDatabase &db = QSqlDatabase::database(), qint64 ate = 0);
// A non-zero `ate` ends the period there (a signed shift); both ends count.
Dinheiro LerSomaVouchers(int idCaixa, qint64 desde, bool *ok = nullptr, qint64 ate = 0,
                         const QSqlDatabase &db = QSqlDatabase::database());
// Discounts of the cashier's orders since the moment, cancelled orders left out.
Dinheiro LerSomaDescontos(int idCaixa, qint64 desde, bool *ok = nullptr, qint64 ate = 0,
                          const QSqlDatabase &db = QSqlDatabase::database());
// Money out with the riders on the cashier's transfers since the moment, one row per
// rider. Columns: nome, troco, total.
bool LerTransferenciasCaixa(int idCaixa, qint64 desde, QSqlQueryModel *modelo);
// The same rows, typed.
struct TransferenciaEntregador
{
    QString nome;
    Dinheiro troco; // change taken out
    Dinheiro total; // the orders' value
    int idUsuario = 0;
};
bool LerTransferenciasCaixa(int idCaixa, qint64 desde, QList<TransferenciaEntregador> *linhas,
                            const QSqlDatabase &db = QSqlDatabase::database());
// 1 when an order of the cashier since the moment is not finished yet, 0 when none, -1
// when the statement failed.
int TemPedidosAbertosCaixa(int idCaixa, qint64 desde, const QSqlDatabase &db = QSqlDatabase::database());

// Every user whose role is exactly CAIXA with their opening fund: the columns of
// ColunaAberturaCaixa.
bool LerAberturasCaixa(QSqlQueryModel *modelo);
// Stamps the fund with now: updates caixa row idCaixa, or inserts one for the user when 0.
bool GravarValorAbertura(int idCaixa, int idUsuario, Dinheiro valor);
bool AtualizarCaixaFormaPagto(int idPedido, int idUsuario);

// Transfers between one cashier and one rider since the moment, every column.
bool LerTransferencias(int idCaixa, int idEntrega, qint64 desde, QSqlQueryModel *modelo);
// A transfer entered by hand: no order, no payment; a return to the drawer is negative.
// *id (when given) gets the new row's id.
bool GravarTransferenciaManual(int idCaixa, int idEntrega, Dinheiro valor, qint64 horario,
                               const QSqlDatabase &db = QSqlDatabase::database(), int *id = nullptr);

// Columns: sum(valor), modopagto; the day from 00:00:00 to the last day's 23:59:59.
bool LerPagamentosPeriodo(const QDate &dia, QSqlQueryModel *modelo, int diasMais);
void LerFormapagtoByData(qint64 de, qint64 ate, QSqlQueryModel *modelo);
void LerFaturamentoByCartao(qint64 de, qint64 ate, QSqlQueryModel *modelo);
// The columns of ColunaVendaBandeira; card payments of the orders entered in the period.
bool LerVendasBandeira(int de, int ate, QSqlQueryModel *modelo);

} // namespace QueryUtility::Turnos
