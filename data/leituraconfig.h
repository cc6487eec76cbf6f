// The settings as the database holds them, read into this station's copies
// (core/configuracoes.h), and the readers of single settings that need a statement.
#pragma once

#include <QList>

struct Configuracoes;

// Reads the copies of config in one statement. A missing tag leaves the layout version,
// the SAT environment and the printer columns as they were; the iFood store status is
// left to the caller, which knows whether the shop has iFood.
void carregarConfig(Configuracoes &c);
// The same for some of those tags only (one statement): for a window that shows a
// value another station may have changed since the start.
void recarregarConfig(Configuracoes &c, const QList<int> &tags);
// Reads the copies of the store row and the Telegram token.
void carregarLoja(Configuracoes &c);
// The store's name, address, phone and CNPJ as saved now, at whichever station: what a
// ticket or a receipt prints above it. Without a store row the copies stay as they are.
void recarregarCabecalhoLoja(Configuracoes &c);

// The kitchen control ("Controle Cozinha") as the database holds it now, into this
// station's copy too: a change made at any station counts from the next order on.
bool controleCozinhaLigado();

// The tag's text as an integer; 0 when empty or not a number.
int lerConfigInt(int tag);
// Tab numbering (first number, count): 9999 and 0 unless the setting says otherwise.
void lerConfigPar(int &base, int &quantidade);

// True when now lies in one of today's delivery shifts marked with the Red option.
bool verificaTurno();
