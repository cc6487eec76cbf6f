// The form's connections by name (on_<object>_<signal>) checked on a built window: a slot
// moved to a class of its own is connected only when that class is given to
// QMetaObject::connectSlotsByName, and a missing one fails without a word.
#pragma once

#include <QStringList>

#include <functional>

class QObject;

// Every slot named on_<object>_<signal> of the root or of an object under it whose <object>
// (under the slot's owner, else under the root) no signal <signal> of reaches: "Class::slot"
// each.
// Each connection found is made again (after any others of its signal) before it returns.
QStringList slotsDesligados(QObject *raiz);

// The slots named on_<object>_<signal> found (and so checked) under the root: "Class::slot".
QStringList slotsPorNome(QObject *raiz);

// What connectSlotsByName complained of while `construir` ran (a slot named after a control
// the form does not have): empty when every name matched.
QStringList avisosDeLigacaoPorNome(const std::function<void()> &construir);
