/*
 * Checks the on_<object>_<signal> slots of a window tree. slotsDaArvore() walks the root and every
 * descendant, splits each such slot name into an object and a signal, and looks up the sender by
 * object name. slotsDesligados() then tests each pair by cutting the connection and making it
 * again, and slotsPorNome() lists what was found. avisosDeLigacaoPorNome() collects
 * connectSlotsByName's warnings while a build runs.
 */
#include "support/slotspornome.h"

#include <QMetaMethod>
#include <QObject>

namespace {

struct SlotPorNome
{
    QObject *dono;
    QMetaMethod slot;
    QObject *emissor; // null when no object of that name is under the owner
    QByteArray sinal;
};

QList<SlotPorNome> slotsDaArvore(QObject *raiz)
{
    QList<SlotPorNome> lista;
    QList<QObject *> objetos = raiz->findChildren<QObject *>();
    objetos.prepend(raiz);
    for (QObject *dono : qAsConst(objetos)) {
        const QMetaObject *mo = dono->metaObject();
        for (int i = 0; i < mo->methodCount(); ++i) {
            const QMetaMethod m = mo->method(i);
            const QByteArray nome = m.name();
            if (m.methodType() != QMetaMethod::Slot || !nome.startsWith("on_"))
                continue;
            // Object names hold underscores, signal names do not.
            const int ultimo = nome.lastIndexOf('_');
            // Example: on_pushButton_ok_clicked gives the object pushButton_ok and the signal
            // clicked.
            const QString objeto = QString::fromLatin1(nome.mid(3, ultimo - 3));
            // A part that is not a widget (ligarPorNome) has its controls beside it, in the window.
            QObject *emissor = dono->findChild<QObject *>(objeto);
            if (!emissor)
                emissor = raiz->findChild<QObject *>(objeto);
            lista.append({dono, m, emissor, nome.mid(ultimo + 1)});
        }
    }
    return lista;
}

QString rotulo(const SlotPorNome &s)
{
    return QStringLiteral("%1::%2").arg(QString::fromLatin1(s.dono->metaObject()->className()),
                                        QString::fromLatin1(s.slot.name()));
}

} // namespace

QStringList slotsDesligados(QObject *raiz)
{
    QStringList desligados;
    for (const SlotPorNome &s : slotsDaArvore(raiz)) {
        bool ligado = false;
        if (s.emissor) {
            const QMetaObject *mo = s.emissor->metaObject();
            // Overloads share a name, so each signal of that name is tried until one proves
            // connected; a slot with no sender is reported.
            for (int i = 0; i < mo->methodCount() && !ligado; ++i) {
                const QMetaMethod sinal = mo->method(i);
                if (sinal.methodType() != QMetaMethod::Signal || sinal.name() != s.sinal)
                    continue;
                // Cut and made again: only a connection that exists can be cut.
                if (QObject::disconnect(s.emissor, sinal, s.dono, s.slot)) {
                    ligado = true;
                    QObject::connect(s.emissor, sinal, s.dono, s.slot);
                }
            }
        }
        if (!ligado)
            desligados << rotulo(s);
    }
    return desligados;
}

QStringList slotsPorNome(QObject *raiz)
{
    QStringList nomes;
    for (const SlotPorNome &s : slotsDaArvore(raiz))
        nomes << rotulo(s);
    return nomes;
}

QStringList avisosDeLigacaoPorNome(const std::function<void()> &construir)
{
    // A QtMessageHandler is a plain function pointer, so the capture-less lambda reaches the list
    // through this static.
    static QStringList *destino = nullptr;
    QStringList avisos;
    destino = &avisos;
    const QtMessageHandler anterior = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &m) {
            // While construir runs, other messages are dropped rather than passed to the previous
            // handler.
            if (m.contains(QLatin1String("connectSlotsByName")))
                *destino << m;
        });
    construir();
    qInstallMessageHandler(anterior);
    destino = nullptr;
    return avisos;
}
