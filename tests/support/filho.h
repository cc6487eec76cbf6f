// A window's widget by its object name; a name the form lacks stops the test at once.
#pragma once

#include <QObject>
#include <QtGlobal>

template <typename T> T *filho(QObject &janela, const char *nome)
{
    T *f = janela.findChild<T *>(QLatin1String(nome));
    if (!f)
        qFatal("%s não existe", nome);
    return f;
}
