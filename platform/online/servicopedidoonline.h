// An order of the online queue (iFood or the platform) confirmed into the shop's flow or
// cancelled, without a window. Each write is one unit of work that locks the order, reads
// its status again under that lock and writes nothing when it is no longer the status the
// queue listed; a unit met by another station's is run again. Nothing inside waits on a
// person or the network: iFood is asked before, the platform told after the commit. The
// result says what happened and what to tell.
//
// The query layer's statements run on the program's default connection; the connection
// given must be that one.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

enum class StatusOnline {
    Gravado, // written and committed; for verificar, the order can be confirmed
    Mudou,   // the order's status is not the one listed (another station); nothing written
    EmFalta, // some line's stock is short (falta names them); nothing written
    Falhou,  // a statement or the commit failed; nothing written
};

struct ConfirmacaoOnline
{
    int idPedido = 0;
    int statusVisto = 0; // the status the queue listed
    int novoStatus = 0;
    bool baixarEstoque = true;     // the lines' stock taken (a scheduled order's waits for its time)
    QString mesa;                  // a table order: the table's name, the order joins its bill
    bool avisarPlataforma = false; // the accepted status kept for the platform in the same unit
    QString correlationId;
    QString obsFinal; // the order's address text, whose final info goes to the platform
    int idUsuario = 0;
    // Queues the tickets of the confirmed order (the table's order after a merge) inside
    // the unit, on its connection: the print queue is the window's to name. False when a
    // ticket could not be queued.
    std::function<bool(int idPedido, bool mesa, int numMesa, qint64 comanda)> enfileirarVias;
};

struct CancelamentoOnline
{
    int idPedido = 0;
    int statusVisto = 0;
    // A cancellation request denied: the order goes back to its previous status instead
    // of 32, its payments and transfers kept.
    bool restaurar = false;
    int statusAnterior = 0;
    bool avisarPlataforma = false; // the rejection kept for the platform in the same unit
    QString infoPlataforma;        // with it, the final info sent
    QString correlationId;
    int idUsuario = 0;
};

struct ResultadoOnline
{
    StatusOnline status = StatusOnline::Falhou;
    int statusAtual = -1; // Mudou: the status found
    QStringList falta;    // EmFalta: the lines short, as the stock check names them
    QString mensagem;     // Falhou: what to tell
    int idImpresso = 0;   // a confirmation: the order its tickets name (the table's after a merge)
    bool mesa = false;    // a confirmation: it joined a table's bill
    bool gravado() const { return status == StatusOnline::Gravado; }
};

namespace ServicoPedidoOnline {

// Whether the order is still as listed and its stock there: the stock taken under the
// order's lock and given back, nothing kept.
ResultadoOnline verificar(const QSqlDatabase &db, const ConfirmacaoOnline &c);
// The order confirmed: its stock taken (baixarEstoque), then joined to its table's bill or
// moved to novoStatus with its payment on this cashier, its tickets queued (not for a
// scheduled order, status 1024) and, for the platform, its accepted status kept.
ResultadoOnline confirmar(const QSqlDatabase &db, const ConfirmacaoOnline &c);
// The order cancelled (32, its payments and transfers removed) or, with restaurar, back to
// its previous status; for the platform, the rejection kept.
ResultadoOnline cancelar(const QSqlDatabase &db, const CancelamentoOnline &c);

} // namespace ServicoPedidoOnline
