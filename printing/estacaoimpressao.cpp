/*
 * Defines the shared count of jobs waiting while this station cannot print.
 */
#include "printing/estacaoimpressao.h"

int trabalhosSemImpressao = 0;
