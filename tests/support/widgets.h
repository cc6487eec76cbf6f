// A named widget of a window under test; a missing one stops the run, since the form and
// the code no longer agree.
#pragma once

#include <QObject>

template <typename T>
T *filho(QObject *janela, const char *nome)
{
    T *x = janela->findChild<T *>(QString::fromLatin1(nome));
    if (!x)
        qFatal("widget %s não existe", nome);
    return x;
}
