// A database connection of its own, beside the default one, for work that timers start
// while a window may be waiting inside its own unit on the default connection (a box, a
// network wait): the background task and the print run. A BEGIN of theirs on the
// default connection would commit the window's unit half-way, and their statements
// would be undone with it; on a connection of their own neither can happen.
//
// It is a copy of the default connection's settings under its own name, opened at first
// use on the default connection's server (the others of config.conf after it), and opened
// again when the default one now points at another server or database. One of the
// screen's thread is watched (VigiaBanco): a lost session of it is opened again by the
// watch, never waited for here on a server that does not answer.
#pragma once

#include "core/configconexao.h"

#include <QSqlDatabase>
#include <QString>
#include <QVector>

class ConexaoPropria
{
public:
    // esperaTrava: seconds a statement waits for a row another session holds (0: none, it
    // fails at once; -1: the program's wait), short, so that a window holding a row cannot
    // freeze the screen long; religar false: no reconnection by the client library, a lost
    // session fails until it is reopened.
    using Opcoes = OpcoesSessao;

    // What a connection is opened with, read from the default one in the thread that owns
    // it: another thread cannot look the default connection up.
    struct Parametros
    {
        QString driver, host, banco, usuario, senha;
        int porta = -1;
        // The servers of config.conf, in their order.
        QVector<EnderecoBanco> enderecos;
        static Parametros daPadrao();
        // The same from any connection of the caller's thread (the default one when invalid).
        static Parametros de(const QSqlDatabase &db);
        bool valido() const { return !driver.isEmpty(); }
        bool mesmoBanco(const Parametros &o) const
        {
            return host == o.host && porta == o.porta && banco == o.banco && usuario == o.usuario && senha == o.senha;
        }
        // The default connection's server first, then the others in their order.
        QVector<EnderecoBanco> ordem() const;
    };

    explicit ConexaoPropria(const QString &nome, Opcoes opcoes);
    ~ConexaoPropria();
    ConexaoPropria(const ConexaoPropria &) = delete;
    ConexaoPropria &operator=(const ConexaoPropria &) = delete;

    // The open connection; `reabrir` opens it anew (for one of the screen's thread: only a
    // lost session, and only on a server that answers). Not open (check isOpen()) when
    // there is no default connection or no server took it.
    QSqlDatabase db(bool reabrir = false);
    // The same from parameters read elsewhere: for a connection used in a worker thread.
    QSqlDatabase db(const Parametros &padrao, bool reabrir);
    const QString &nome() const { return m_nome; }
    // How many times it was opened: a new count, a new session on the server (with
    // `religar` off, the driver opens none by itself).
    int aberturas() const { return m_aberturas; }

private:
    QSqlDatabase abrir(const Parametros &padrao);

    QString m_nome;
    Opcoes m_opcoes;
    Parametros m_abertaCom;
    int m_aberturas = 0;
    bool m_vigiada = false;
};

// The background work's connection (the iFood poll and intake, the platform's order
// import, the broker receiver, the main window task's own reads and writes), shared by
// them all for the life of the program.
QSqlDatabase conexaoFundo();
