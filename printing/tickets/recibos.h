// The cash and staff documents of the print queue: the cash-closing report (kind 10), the
// instalment receipt (kind 8), the staff advance or payment voucher (kind 9, two copies)
// and a waiter's or rider's payment receipt (kind 6, two copies).
#pragma once

#include "printing/construtores.h"

// Each appends its document; a document whose row is gone prints with empty fields.
// False when a read failed (the job stays queued).
bool imprimeFechamentoCaixa(const TrabalhoImpressao &trabalho, int bit, QByteArray &bloco);
bool imprimeParcela(const TrabalhoImpressao &trabalho, int bit, QByteArray &bloco);
bool imprimeVale(const TrabalhoImpressao &trabalho, int bit, QByteArray &bloco);
bool imprimePagamento(const TrabalhoImpressao &trabalho, int bit, QByteArray &bloco);
