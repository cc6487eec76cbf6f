// A kind of payment the program does not have, present for a test's scope: what a new kind
// added only to the kinds' table does, without one in the program.
//     TipoPagamentoDeTeste vale({256, "VALE REFEIÇÃO", "Vale Refeição", false, true, false,
//                                BaldeTurno::Cartao, 10, {}});
#pragma once

#include "cash/tipospagamento.h"

class TipoPagamentoDeTeste
{
public:
    explicit TipoPagamentoDeTeste(const TipoPagamento &tipo) : m_codigo(tipo.codigo)
    {
        tiposPagamentoDeTeste().append(tipo);
    }
    ~TipoPagamentoDeTeste()
    {
        QList<TipoPagamento> &tipos = tiposPagamentoDeTeste();
        for (int i = tipos.size() - 1; i >= 0; --i)
            if (tipos.at(i).codigo == m_codigo) {
                tipos.removeAt(i);
                break;
            }
    }
    TipoPagamentoDeTeste(const TipoPagamentoDeTeste &) = delete;
    TipoPagamentoDeTeste &operator=(const TipoPagamentoDeTeste &) = delete;

private:
    int m_codigo;
};
