#include "printing/estacaoimpressao.h"

#include "core/globais.h"

bool caixaNaEstacao = false;
int trabalhosSemImpressao = 0;

void anotarLogin()
{
    if (tipoUsuario == 4)
        caixaNaEstacao = true;
}
