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
// The manager's password for a cashier's action ("Autorização").
void autorizar(Roteiro &r, const QString &foto = QString());
void teclado(Roteiro &r, const QString &valor, const QString &foto = QString());
void caixaAbrir(Roteiro &r);
void balcao(Roteiro &r);
void meiaAMeia(Roteiro &r);
void delivery(Roteiro &r);
void mesa(Roteiro &r);
void cozinha(Roteiro &r);
void despacho(Roteiro &r);
void sangria(Roteiro &r);
void fechamento(Roteiro &r);
void aprovacao(Roteiro &r);
void relatorios(Roteiro &r);
void fiscalOnline(Roteiro &r);
void falhas(Roteiro &r);
void cluster(Roteiro &r);
void impresso(Roteiro &r, const char *impressora, const QStringList &textos);

} // namespace Manual
