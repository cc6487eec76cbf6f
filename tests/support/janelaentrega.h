// The delivery area window as its openers bring it up, for the tests of its tabs, and the
// set-up the street windows' tests share.
#pragma once

#include <QString>
#include <memory>

class BancoTeste;
class Entrega;

// A fresh database with the shared fixture rows, the store charging by district and an
// administrator logged in: where the street and condominium windows' tests start.
bool abrirBancoPorBairro(BancoTeste &banco);

// Sets the store's fee mode (by district or by street distance) and, when given, the
// postal base setting; then builds the window and opens it (iniciar) without showing it.
std::unique_ptr<Entrega> abrirEntrega(bool porBairro, const QString &baseCep = QString());
