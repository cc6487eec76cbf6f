/*
 * Marks the station as having had a cashier at a cashier's login; nothing here ever clears the
 * flag.
 */
#include "access/caixanaestacao.h"

#include "core/globais.h"
#include "core/papel.h"

bool caixaNaEstacao = false;

void anotarLogin()
{
    if (ehCaixa())
        caixaNaEstacao = true;
}
