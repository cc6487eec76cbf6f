// The MariaDB/MySQL client library under Qt's driver, reached through a connection's
// handle for what the driver does not pass on: reconnection on and off, the session's
// socket, statements the library runs on every session it opens again by itself, the
// wait of such a reopening and the character set. The library came with the driver
// plugin: no headers of it are needed to build.
#pragma once

#include <QByteArray>
#include <QSqlDatabase>

namespace ClienteMysql {

// The client handle (MYSQL*) of a MySQL/MariaDB connection; null for another driver or a
// connection never opened.
void *handle(const QSqlDatabase &db);

// Whether the library opens a lost session again at the next statement.
bool religar(void *handle, bool ligado);
// A library that cannot tell counts as reconnecting, the program's default.
bool religando(void *handle);

// The session's socket, or -1 once the library dropped the session (an answer that did
// not come in time, a server that closed it, a failed reopening).
int socket(void *handle);

// Adds a statement the library runs on each session it opens again by itself (kept in
// the handle's options; a session Qt opens anew gets a new handle without it).
bool comandoInicial(void *handle, const QByteArray &sql);

// Seconds the library gives a reopening to connect and greet.
bool tempoReconexao(void *handle, unsigned segundos);

// The session's character set, kept in the handle's options for reopenings too.
bool conjuntoCaracteres(void *handle, const char *nome);

} // namespace ClienteMysql
