// Work that must not hold the screen: a large import, the intake of an online order. It
// runs on a thread of its own, kept for the life of the program, on a database connection
// of its own opened like the one the caller names (its servers, database and account),
// while the caller's thread goes on handling its events: the screen is drawn, clicks and
// timers are served. Tasks run one at a time, in the order given. A task touches no
// widget and no connection of another thread.
#pragma once

#include <QSqlDatabase>

#include <functional>

class QObject;

namespace TrabalhoFundo {

// The task gets the worker's connection, not open when no server took it.
using Tarefa = std::function<void(const QSqlDatabase &db)>;

// Queues `tarefa`; `fim` then runs in the thread of `contexto` (not at all once contexto is
// gone). `modelo` is read here, in the caller's thread.
void iniciar(const QSqlDatabase &modelo, Tarefa tarefa, QObject *contexto, std::function<void()> fim);

// Queues `tarefa` and returns once it ended, the caller's events handled meanwhile.
void executar(const QSqlDatabase &modelo, Tarefa tarefa);

} // namespace TrabalhoFundo
