/*
 * Keeps the one table of payment kinds in a function-local static, hands it out read-only to the
 * program and writable to tests, and maps a payment row's code and brand to a kind. baldeTurno and
 * nomeTipoPagamento both go through tipoPagamento. A row whose brand matches a branded kind
 * reaches that kind; any other row falls back to the first brandless kind of its code. baldesTurno
 * derives the distinct shift buckets from the table once and keeps them.
 */
#include "cash/tipospagamento.h"

#include "core/codigos.h"

// Built on the first call and shared with tiposPagamento(), so a row a test appends is seen by
// every later lookup. baldesTurno, though, keeps the buckets it found on its own first call.
QList<TipoPagamento> &tiposPagamentoDeTeste()
{
    // clang-format off
    static QList<TipoPagamento> tipos = {
        // code                 name                          shop mode                     change brand  drawer shift bucket          SAT
        {ModoPagto::Dinheiro,   QStringLiteral("DINHEIRO"),   QStringLiteral("Dinheiro"),   true,  false, true,  BaldeTurno::Dinheiro, 1,  {}},
        {ModoPagto::Cartao,     QString::fromUtf8("CARTÃO"),  QString::fromUtf8("Cartão"),  false, true,  false, BaldeTurno::Cartao,   3,  {}},
        {ModoPagto::Cartao,     QStringLiteral("PIX"),        {},                           false, true,  false, BaldeTurno::Pix,      3,  QStringLiteral("PIX")},
        {ModoPagto::Cheque,     QStringLiteral("CHEQUE"),     QStringLiteral("Cheque"),     false, false, true,  BaldeTurno::Nenhum,   2,  {}},
        {ModoPagto::Consignado, QStringLiteral("CONSIGNADO"), {},                           false, false, false, BaldeTurno::Nenhum,   99, {}},
        {ModoPagto::PagoOnline, QStringLiteral("PAGO ONLINE"),{},                           false, false, false, BaldeTurno::Nenhum,   99, {}},
        {ModoPagto::Carne,      QStringLiteral("CARNE"),      {},                           false, false, false, BaldeTurno::Nenhum,   5,  {}},
        {ModoPagto::Caderno,    QStringLiteral("CADERNO"),    QStringLiteral("Fiado"),      false, false, false, BaldeTurno::Nenhum,   5,  {}},
        {ModoPagto::Varios,     QString::fromUtf8("VÁRIOS"),  {},                           false, false, false, BaldeTurno::Nenhum,   99, {}},
    };
    // clang-format on
    return tipos;
}

const QList<TipoPagamento> &tiposPagamento()
{
    return tiposPagamentoDeTeste();
}

const TipoPagamento *tipoPagamento(int codigo, const QString &bandeira)
{
    const TipoPagamento *doCodigo = nullptr;
    // The loop keeps going after a brandless match, since a branded row later in the table may
    // still match. For example, code Cartao with "PIX" returns the PIX row, while Cartao with an
    // empty or other brand returns the CARTÃO row.
    for (const TipoPagamento &t : tiposPagamento()) {
        if (t.codigo != codigo)
            continue;
        if (!t.bandeira.isEmpty() && t.bandeira == bandeira)
            return &t;
        // On duplicate brandless rows of one code, the first in table order wins.
        if (t.bandeira.isEmpty() && !doCodigo)
            doCodigo = &t;
    }
    // nullptr when no row has the code, or when the code's only rows carry a brand other than the
    // one asked.
    return doCodigo;
}

BaldeTurno baldeTurno(int codigo, const QString &bandeira)
{
    const TipoPagamento *t = tipoPagamento(codigo, bandeira);
    // An unknown code lands in Nenhum, which SomasTurno::somar ignores.
    return t ? t->balde : BaldeTurno::Nenhum;
}

QString nomeTipoPagamento(int codigo, const QString &semTipo)
{
    // With no brand, the Cartao code names "CARTÃO", never "PIX".
    const TipoPagamento *t = tipoPagamento(codigo);
    return t ? t->nome : semTipo;
}

const QList<BaldeTurno> &baldesTurno()
{
    // Runs once and keeps first-appearance order: Dinheiro, Cartao, Pix. Nenhum is left out.
    static const QList<BaldeTurno> baldes = [] {
        QList<BaldeTurno> l;
        for (const TipoPagamento &t : tiposPagamento())
            if (t.balde != BaldeTurno::Nenhum && !l.contains(t.balde))
                l << t.balde;
        return l;
    }();
    return baldes;
}
