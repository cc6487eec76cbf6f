// The arithmetic of a cash shift, apart from any window: where the shift starts, what the
// drawer should hold, how far the counted amounts are from it, and the daily report text.
// Every figure comes out rounded to the cent, so a difference of 0.00 is exactly zero.
#pragma once

#include "data/qu_caixa.h"

#include <QString>

// Where the shift starts, from the user's latest shift row.
struct InicioTurno
{
    enum Estado { Ok, Varios, Falhou };
    Estado estado = Falhou;
    qint64 inicio = 0;   // meaningful only with Ok
};
// No row: now. An open row (horario equal to its start): that start. A signed row: the
// second after its signature. Several open rows or a failed read say so instead.
InicioTurno calculaInicioTurno(const QueryUtility::UltimoTurno &turno, qint64 agora);

// What the window reads from the database and from the cashier.
struct FigurasCaixa
{
    double troco = 0;        // opening fund
    double dinheiro = 0;     // cash, card and PIX takings
    double cartao = 0;
    double pix = 0;
    double pagamentos = 0;   // paid from the drawer to riders and waiters
    double retiradas = 0;
    double trocoEntregadores = 0;    // out with the riders, kept negative
    double ticketEntregadores = 0;
    double contadoDinheiro = 0;      // counted by the cashier (0 while not entered)
    double contadoCartao = 0;
    double contadoPix = 0;
};

struct TotaisCaixa
{
    double subtotal = 0;
    double total = 0;
    double dinheiroEsperado = 0;
    double difDinheiro = 0;
    double difCartao = 0;
    double difPix = 0;
    double resultado = 0;
    double totalEntregadores = 0;
    double saldoParcial = 0;
};
TotaisCaixa calculaTotaisCaixa(const FigurasCaixa &f);

// The style of a difference label: green from 0.00 up, red below.
QString estiloDiferenca(double diferenca);

// The Telegram report of a signed shift: cashier's name, signature moment and the figures.
QString mensagemDiario(const QString &nome, qint64 fechamento, const FigurasCaixa &f, double descontos,
                       double vouchers);
