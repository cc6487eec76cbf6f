// What this station holds of the online platform: the API host and key, the broker and
// remote-database accounts read from the platform's settings at start, and the state the
// background task and the sales window share (whether reception is on, errors seen, the
// orders waiting). One object per program.
//
// Every reader runs on the GUI thread: the requests wait in a local event loop on that
// thread (rede.h) and the broker's own thread only hands messages back through queued
// calls, so no lock is needed.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace Plataforma {

struct Cliente
{
    // The API.
    QString host;
    QString chaveApi;
    int idLoja = 0; // the store on the platform; 0 before it is known

    // The platform's broker.
    QString usuarioBroker;
    QString senhaBroker;
    QString portaBroker;
    QString vhostBroker;

    // The remote database.
    QString nomeBase;
    QString portaBase;
    QString usuarioBase;
    QString senhaBase;

    // State.
    QString hostAtivo; // the station that receives the orders
    bool integracaoAtiva = false;
    bool recebimentoLigado = false;
    bool apiIniciada = false;
    bool apiPronta = false;
    int estado = 0; // a store status to send: 1 closed, 2 open, 0 none
    int erroBase = 0;
    bool alertaPedido = false;
    int pedidoErro = 0; // the order that could not be imported
    QString motivoErro; // and why
    QStringList listaPedidos;
    bool novoPedido = false;
    bool verificarPedidos = false;
    bool primeiraVerificacao = true;
};

// The program's one client.
Cliente &cliente();

// The platform's host as the messages name it (its site), "Vorlandestino" before it is known.
QString site();

// Most texts the platform client's listaPedidos holds; beyond it the oldest ping goes first.
constexpr int LIMITE_TRANSMISSAO = 200;

// Queues a text for the platform's broker (what every producer of "status" and "ping"
// texts calls). A "ping" is refused while the store id is unknown, as it could never
// leave; a full list drops its oldest ping, or else its oldest text after the first
// (which may be on its way). True when queued.
bool enfileirarTextoOnline(const QString &texto);

// The shop does not use the platform: no store id is known here and no settings row is
// switched on. There is then nothing to tell it, and nothing went wrong.
bool desligada();

// The platform's remote database is switched off: clears the platform client's erroBase
// and leaves the caller's connection object as it is.
void ConectarBancoOnline(const QString &host, const QString &nomeBase, const QString &porta, const QString &usuario,
                         const QString &senha, QSqlDatabase &db);

} // namespace Plataforma
