// The buckets a shift counts its payments in, and how each place names a bucket and where a
// shift row keeps its figures: below the printing, which prints them on the shift-close ticket.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Quantos is no bucket: how many values there are.
enum class BaldeTurno { Nenhum, Dinheiro, Cartao, Pix, Quantos };

// How each place names a bucket and where a shift row keeps its figures, so that a new bucket
// reaches the shift-close ticket and the Telegram report without either spelling it.
struct DescricaoBalde
{
    BaldeTurno balde = BaldeTurno::Nenhum;
    QString legendaRecibo; // the shift-close ticket's "Venda em …" and "Recebimento em …"
    QString legendaResumo; // the Telegram report's "Vendas (…)"
    // The Telegram report's lines of the bucket's takings; none for the drawer, whose cash its
    // own block tells with the change fund and what left the drawer.
    QStringList linhasTelegram;
    int colunaVenda = -1;   // ColunaFechamentoCaixa: the takings
    int colunaContado = -1; // ColunaFechamentoCaixa: what the cashier counted
};
// Every bucket the kinds of payment name (baldesTurno), in the order the ticket and the report list them: the card
// machine, the drawer, PIX.
const QList<DescricaoBalde> &descricoesBaldes();
