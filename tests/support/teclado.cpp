/*
 * Builds the keypad handler. Each Keypad shown takes the next answer from a queue shared by every
 * copy of the handler, shows it on its display and is closed by a click on Enter. When the queue
 * is empty or the answer is null, the keypad is declined.
 */
#include "teclado.h"

#include "access/keypad.h"

#include <QAbstractButton>
#include <QWidget>
#include <memory>

std::function<bool(QWidget *)> teclado(const QStringList &respostas)
{
    return teclado(respostas, nullptr);
}

std::function<bool(QWidget *)> teclado(const QStringList &respostas, QStringList *mostrados)
{
    auto fila = std::make_shared<QStringList>(respostas);
    return [fila, mostrados](QWidget *w) {
        auto *k = qobject_cast<Keypad *>(w);
        if (!k)
            return false;
        if (mostrados)
            *mostrados << k->getTexto();
        const QString texto = fila->isEmpty() ? QString() : fila->takeFirst();
        if (texto.isNull())
            return false;   // rejected by RespondeDialogos: closed without Enter
        k->setTexto(texto);
        k->findChild<QAbstractButton *>(QStringLiteral("pushButtonKeyEnter"))->click();
        return true;
    };
}
