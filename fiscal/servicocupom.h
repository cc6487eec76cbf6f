// What the database keeps of a coupon's life, without a window. The device is called
// before the unit and its answer handed in: nothing inside the unit waits on it.
#pragma once

#include <QSqlDatabase>
#include <QString>

enum class StatusCupom {
    Gravado,     // written and committed
    JaCancelado, // no coupon of the order was still in force: recorded elsewhere; nothing written
    Falhou,      // a statement or the commit failed; nothing written
};

// A cancellation the device accepted.
struct CancelamentoCupom
{
    int idPedido = 0;
    // The cancellation coupon the device returned (its key and moment), kept beside the
    // sale's; empty when the device keeps none (the older library's call).
    QString chave;
    QString data;
};

struct ResultadoCupom
{
    StatusCupom status = StatusCupom::Falhou;
    bool gravado() const { return status == StatusCupom::Gravado; }
};

namespace ServicoCupom {

// The steps around the device, each its own unit on the default connection, tried
// again when it meets another station's. The session is kept (and committed) before the
// device is called, so that an answer that never came can be asked for; forgotten once the
// coupon is recorded or the device refused it.
bool registrarSessao(int idPedido, const QString &estacao, int sessao, qint64 momento);
bool esquecerSessao(int idPedido);
// The issued coupon recorded on its order (key and moment as the device returned them).
bool registrarEmissao(int idPedido, const QString &chave, const QString &data);

// The order's coupon in force marked cancelled and, with a key, the cancellation's row
// written (marked too, so that the newest row reads cancelled), in one unit that first
// locks the coupons still in force. Met by another station's unit, it runs again.
ResultadoCupom registrarCancelamento(const QSqlDatabase &db, const CancelamentoCupom &c);

} // namespace ServicoCupom
