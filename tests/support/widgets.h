// Named widgets of a window under test; a missing one stops the run, since the form and
// the code no longer agree.
#pragma once

#include <QAbstractButton>
#include <QLineEdit>
#include <QObject>
#include <QString>
#include <QtGlobal>

template <typename T>
T *filho(QObject *janela, const char *nome)
{
    T *x = janela->findChild<T *>(QString::fromLatin1(nome));
    if (!x)
        qFatal("widget %s não existe", nome);
    return x;
}

template <typename T>
T *filho(QObject &janela, const char *nome)
{
    return filho<T>(&janela, nome);
}

inline void clicar(QObject *janela, const char *botao)
{
    filho<QAbstractButton>(janela, botao)->click();
}
inline void clicar(QObject &janela, const char *botao)
{
    clicar(&janela, botao);
}

// The text as setText puts it: no key events, textChanged only.
inline void digitar(QObject *janela, const char *campo, const QString &texto)
{
    filho<QLineEdit>(janela, campo)->setText(texto);
}
inline void digitar(QObject &janela, const char *campo, const QString &texto)
{
    digitar(&janela, campo, texto);
}

// The combo's activated(QString), which slots named on_<combo>_activated(const QString &)
// listen to: emitted by name, as the combo itself emits it beside textActivated.
inline void ativarTexto(QObject *combo, const QString &texto)
{
    QMetaObject::invokeMethod(combo, "activated", Qt::DirectConnection, Q_ARG(QString, texto));
}
