// A database connection of its own, beside the default one, for work that timers start
// while a window may be waiting inside its own unit on the default connection (a box, a
// network wait): the background task and the print run. A BEGIN of theirs on the
// default connection would commit the window's unit half-way, and their statements
// would be undone with it; on a connection of their own neither can happen.
//
// It is a copy of the default connection's settings under its own name, opened at first
// use and opened again when the default one now points at another server or database.
#pragma once

#include <QSqlDatabase>
#include <QString>

class ConexaoPropria
{
public:
    struct Opcoes
    {
        // Seconds a statement waits for a row another session holds (0: none, it fails
        // at once; -1: the server's setting); short, so that a window holding a row
        // cannot freeze the screen long.
        int esperaTrava = -1;
        // False: no automatic reconnection, a lost session fails until it is reopened.
        bool religar = true;
    };

    // What a connection is opened with, read from the default one in the thread that owns
    // it: another thread cannot look the default connection up.
    struct Parametros
    {
        QString driver, host, banco, usuario, senha, opcoes;
        int porta = -1;
        static Parametros daPadrao();
        bool valido() const { return !driver.isEmpty(); }
        bool mesmoBanco(const Parametros &o) const
        {
            return host == o.host && porta == o.porta && banco == o.banco && usuario == o.usuario && senha == o.senha;
        }
    };

    explicit ConexaoPropria(const QString &nome, Opcoes opcoes);
    ~ConexaoPropria();
    ConexaoPropria(const ConexaoPropria &) = delete;
    ConexaoPropria &operator=(const ConexaoPropria &) = delete;

    // The open connection; `reabrir` closes and opens it anew. Not open (check isOpen())
    // when there is no default connection or the server refused.
    QSqlDatabase db(bool reabrir = false);
    // The same from parameters read elsewhere: for a connection used in a worker thread.
    QSqlDatabase db(const Parametros &padrao, bool reabrir);
    const QString &nome() const { return m_nome; }
    // How many times it was opened: a new count, a new session on the server (with
    // `religar` off, the driver opens none by itself).
    int aberturas() const { return m_aberturas; }

private:
    QString m_nome;
    Opcoes m_opcoes;
    Parametros m_abertaCom;
    int m_aberturas = 0;
};

// The background work's connection (the iFood poll and intake, the platform's order
// import, the broker receiver, the main window task's own reads and writes), shared by
// them all for the life of the program.
QSqlDatabase conexaoFundo();
