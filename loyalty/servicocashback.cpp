/*
 * Adds or removes a cashback customer, each change in its own unit of work on the default
 * connection; the bool says whether it was stored.
 */
#include "loyalty/servicocashback.h"

#include "core/repeticao.h"
#include "data/qu_fidelidade.h"

bool ServicoCashback::incluirCliente(int idCliente, int idPedido)
{
    return gravarNumaUnidade(QSqlDatabase::database(),
                             [&] { return QueryUtility::Fidelidade::InserirClienteCash(idCliente, idPedido); });
}

bool ServicoCashback::tirarCliente(int idClienteCash)
{
    return gravarNumaUnidade(QSqlDatabase::database(),
                             [&] { return QueryUtility::Fidelidade::ApagarClienteCash(idClienteCash); });
}
