#include "printing/estacaoimpressao.h"

#include "core/globais.h"
#include "core/papel.h"

bool caixaNaEstacao = false;
int trabalhosSemImpressao = 0;

void anotarLogin()
{
    if (ehCaixa())
        caixaNaEstacao = true;
}
