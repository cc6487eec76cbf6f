// What the source files of the delivery area window share.
#pragma once

#include "delivery/janelas/entrega.h"

#include <QList>
#include <QSet>
#include <QVariantList>

class QAbstractItemView;
class QSortFilterProxyModel;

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

// The rows that have a selected cell, each once, in the order they were selected;
// through the proxy to the rows of its source when one is given.
QList<int> linhasSelecionadas(const QAbstractItemView *tabela, const QSortFilterProxyModel *proxy = nullptr);

extern const char *const kErroGravacao;

} // namespace EntregaInterno
