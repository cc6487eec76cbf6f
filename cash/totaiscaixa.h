// The arithmetic of a cash shift, apart from any window and any database: where the shift
// starts, what the drawer should hold, how far the counted amounts are from it, the daily
// report text, the sums of a shift's payments, a rider's pay and the figures of a signed
// shift on the approval board. Every figure is Dinheiro: sums and differences are exact.
#pragma once

#include "cash/baldeturno.h"
#include "core/dinheiro.h"
#include "data/qu_caixa.h"
#include "data/qu_despesas.h"

#include <QList>
#include <array>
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
InicioTurno calculaInicioTurno(const QueryUtility::Turnos::UltimoTurno &turno, qint64 agora);

// The sums of a shift's payments, one per bucket: each row goes to the bucket its kind of
// payment names (baldeTurno); online and other payments count in none.
class SomasTurno
{
public:
    Dinheiro valor(BaldeTurno balde) const { return m_valores[std::size_t(balde)]; }
    void somar(BaldeTurno balde, Dinheiro valor)
    {
        if (balde != BaldeTurno::Nenhum)
            m_valores[std::size_t(balde)] += valor;
    }
    Dinheiro total() const;

private:
    std::array<Dinheiro, std::size_t(BaldeTurno::Quantos)> m_valores{};
};
SomasTurno somaPagamentosTurno(const QList<QueryUtility::Turnos::PagamentoTurno> &pagamentos);
// A shift row's takings and counted amounts, kept in a pair of columns per bucket, and back.
SomasTurno vendasDaLinha(const QueryUtility::Turnos::LinhaFechamento &linha);
SomasTurno contadosDaLinha(const QueryUtility::Turnos::LinhaFechamento &linha);
QueryUtility::Turnos::ValoresFechamento valoresFechamento(Dinheiro abertura, const SomasTurno &vendas,
                                                          const SomasTurno &contados);

// What the shift window reads from the database and from the cashier.
struct FigurasCaixa
{
    Dinheiro troco;      // opening fund
    SomasTurno vendas;   // the takings
    Dinheiro pagamentos; // paid from the drawer to riders and waiters
    Dinheiro retiradas;
    Dinheiro trocoEntregadores; // out with the riders, kept negative
    Dinheiro ticketEntregadores;
    SomasTurno contado; // counted by the cashier (0 while not entered)
};

struct TotaisCaixa
{
    Dinheiro subtotal;
    Dinheiro total;
    Dinheiro dinheiroEsperado; // what the drawer should hold
    SomasTurno diferenca;      // counted less expected, per bucket
    Dinheiro resultado;        // the differences summed
    Dinheiro totalEntregadores;
    Dinheiro saldoParcial;
};
TotaisCaixa calculaTotaisCaixa(const FigurasCaixa &f);

// The style of a difference label: green from 0.00 up, red below.
QString estiloDiferenca(Dinheiro diferenca);

// The Telegram report of a signed shift: cashier's name, signature moment and the figures.
QString mensagemDiario(const QString &nome, qint64 fechamento, const FigurasCaixa &f, Dinheiro descontos,
                       Dinheiro vouchers);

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
CalculoEntregador calculaPagtoEntregador(const QList<QueryUtility::Despesas::EntregaTurno> &entregas, int taxaIfood,
                                         int repasse, Dinheiro pendente, Dinheiro diaria);

// What a signed shift comes to on the approval board: the sales, what the cashier counted,
// and the differences (negative: money missing).
struct Prestacao
{
    SomasTurno venda, recebido, diferenca; // per bucket
    Dinheiro troco;
    Dinheiro pagamentos, retiradas;
    Dinheiro vendaTotal, resultado;
};
Prestacao calculaPrestacao(const QueryUtility::Turnos::LinhaFechamento &linha, Dinheiro pagamentos, Dinheiro retiradas);
