#include "cash/tipospagamento.h"

#include "core/codigos.h"

const QList<TipoPagamento> &tiposPagamento()
{
    // clang-format off
    static const QList<TipoPagamento> tipos = {
        // code                 change brand  drawer shift bucket
        {ModoPagto::Dinheiro,     true,  false, true,  BaldeTurno::Dinheiro, {}},
        {ModoPagto::Cheque,       false, false, true,  BaldeTurno::Nenhum,   {}},
        {ModoPagto::Cartao,       false, true,  false, BaldeTurno::Cartao,   {}},
        {ModoPagto::Cartao,       false, true,  false, BaldeTurno::Pix,      QStringLiteral("PIX")},
        {ModoPagto::Consignado,   false, false, false, BaldeTurno::Nenhum,   {}},
        {ModoPagto::PagoOnline,   false, false, false, BaldeTurno::Nenhum,   {}},
        {ModoPagto::Carne,        false, false, false, BaldeTurno::Nenhum,   {}},
        {ModoPagto::Caderno,      false, false, false, BaldeTurno::Nenhum,   {}},
        {ModoPagto::Varios,       false, false, false, BaldeTurno::Nenhum,   {}},
    };
    // clang-format on
    return tipos;
}

const TipoPagamento *tipoPagamento(int codigo, const QString &bandeira)
{
    const TipoPagamento *doCodigo = nullptr;
    for (const TipoPagamento &t : tiposPagamento()) {
        if (t.codigo != codigo)
            continue;
        if (!t.bandeira.isEmpty() && t.bandeira == bandeira)
            return &t;
        if (t.bandeira.isEmpty() && !doCodigo)
            doCodigo = &t;
    }
    return doCodigo;
}

BaldeTurno baldeTurno(int codigo, const QString &bandeira)
{
    const TipoPagamento *t = tipoPagamento(codigo, bandeira);
    return t ? t->balde : BaldeTurno::Nenhum;
}
