// The arithmetic of a cash shift, apart from any window and any database: where the shift
// starts, what the drawer should hold, how far the counted amounts are from it, the daily
// report text, the sums of a shift's payments, a rider's pay and the figures of a signed
// shift on the approval board. Every figure is Dinheiro: sums and differences are exact.
#pragma once

#include "core/dinheiro.h"
#include "data/qu_caixa.h"
#include "data/qu_despesas.h"

#include <QList>
#include <QString>

// Where the shift starts, from the user's latest shift row.
struct InicioTurno
{
    enum Estado { Ok, Varios, Falhou };
    Estado estado = Falhou;
    qint64 inicio = 0; // meaningful only with Ok
};
// No row: now. An open row (horario equal to its start): that start. A signed row: the
// second after its signature. Several open rows or a failed read say so instead.
InicioTurno calculaInicioTurno(const QueryUtility::UltimoTurno &turno, qint64 agora);

// What the shift window reads from the database and from the cashier.
struct FigurasCaixa
{
    Dinheiro troco;    // opening fund
    Dinheiro dinheiro; // cash, card and PIX takings
    Dinheiro cartao;
    Dinheiro pix;
    Dinheiro pagamentos; // paid from the drawer to riders and waiters
    Dinheiro retiradas;
    Dinheiro trocoEntregadores; // out with the riders, kept negative
    Dinheiro ticketEntregadores;
    Dinheiro contadoDinheiro; // counted by the cashier (0 while not entered)
    Dinheiro contadoCartao;
    Dinheiro contadoPix;
};

struct TotaisCaixa
{
    Dinheiro subtotal;
    Dinheiro total;
    Dinheiro dinheiroEsperado;
    Dinheiro difDinheiro;
    Dinheiro difCartao;
    Dinheiro difPix;
    Dinheiro resultado;
    Dinheiro totalEntregadores;
    Dinheiro saldoParcial;
};
TotaisCaixa calculaTotaisCaixa(const FigurasCaixa &f);

// The style of a difference label: green from 0.00 up, red below.
QString estiloDiferenca(Dinheiro diferenca);

// The Telegram report of a signed shift: cashier's name, signature moment and the figures.
QString mensagemDiario(const QString &nome, qint64 fechamento, const FigurasCaixa &f, Dinheiro descontos,
                       Dinheiro vouchers);

// The sums of a shift's payments, each row to the bucket its kind of payment names
// (baldeTurno): cash, card, or PIX (a card row with the PIX brand); online and other
// payments count in none.
struct SomasTurno
{
    Dinheiro dinheiro;
    Dinheiro cartao;
    Dinheiro pix;
};
SomasTurno somaPagamentosTurno(const QList<QueryUtility::PagamentoTurno> &pagamentos);

// A rider's pay: the fees (an order entered by "IFOOD" less iFood's commission), the
// store's share of that gross, then less what the rider still owes plus the daily rate.
// Percentages are whole numbers.
struct CalculoEntregador
{
    int entregas = 0;
    Dinheiro bruto;
    Dinheiro liquido;
    Dinheiro devido;
};
CalculoEntregador calculaPagtoEntregador(const QList<QueryUtility::EntregaTurno> &entregas, int taxaIfood, int repasse,
                                         Dinheiro pendente, Dinheiro diaria);

// What a signed shift comes to on the approval board: the sales, what the cashier counted,
// and the differences (negative: money missing).
struct Prestacao
{
    Dinheiro vendaDinheiro, vendaCartao, vendaPix;
    Dinheiro troco, recebDinheiro, recebCartao, recebPix;
    Dinheiro pagamentos, retiradas;
    Dinheiro vendaTotal, resultDinheiro, resultCartao, resultPix, resultado;
};
Prestacao calculaPrestacao(const QueryUtility::LinhaFechamento &linha, Dinheiro pagamentos, Dinheiro retiradas);
