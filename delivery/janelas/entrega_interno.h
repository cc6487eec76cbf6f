// What the source files of the delivery area window share.
#pragma once

#include "delivery/janelas/entrega.h"
#include "core/janelas/utilitariosjanela.h"

#include <QList>
#include <QSet>
#include <QVariantList>

// Holds the window's search timer off while a slot waits on a box, a keypad or the
// platform, so that no list is re-read under the slot's feet.
class Ocupado
{
public:
    explicit Ocupado(Entrega *janela) : m_janela(janela) { ++m_janela->m_ocupado; }
    ~Ocupado() { --m_janela->m_ocupado; }
    Ocupado(const Ocupado &) = delete;
    Ocupado &operator=(const Ocupado &) = delete;

private:
    Entrega *m_janela;
};

namespace EntregaInterno {

extern const char *const kErroGravacao;

} // namespace EntregaInterno
