// The steps of the manual's walk, each a stretch of a shop's life that one station does at
// one sitting; scripts/manual.sh runs them in the manual's order on one database.
#pragma once

#include "roteiro.h"

#include <QMap>
#include <functional>

namespace Manual {

using Etapa = std::function<void(Roteiro &)>;
QMap<QString, Etapa> etapas();

// Logs in on the login window and waits for the main window.
Janela entrar(Roteiro &r, const QString &usuario, const QString &senha);

void instalarEAbrir(Roteiro &r);
void explorar(Roteiro &r);
Janela entrarComoDono(Roteiro &r);
void loja(Roteiro &r);
void usuarios(Roteiro &r);
void pagamentos(Roteiro &r);
void impressoras(Roteiro &r);
void cardapio(Roteiro &r);
void mesas(Roteiro &r);
void entrega(Roteiro &r);
Janela vendasDaCaixa(Roteiro &r);
// Types a value on the keypad ("Entrada de Valores") and presses Enter.
void teclado(Roteiro &r, const QString &valor, const QString &foto = QString());
void caixaAbrir(Roteiro &r);
void balcao(Roteiro &r);
void meiaAMeia(Roteiro &r);
void delivery(Roteiro &r);
void mesa(Roteiro &r);

} // namespace Manual
