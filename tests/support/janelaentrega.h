// The delivery area window as its openers bring it up, for the tests of its tabs.
#pragma once

#include <QString>
#include <memory>

class Entrega;

// Sets the store's fee mode (by district or by street distance) and, when given, the
// postal base setting; then builds the window and opens it (iniciar) without showing it.
std::unique_ptr<Entrega> abrirEntrega(bool porBairro, const QString &baseCep = QString());
