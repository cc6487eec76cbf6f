/*
 * Order statuses are stored in the caller's unit and sent later. Each due row is reserved with a
 * growing wait, sent, and deleted only once the platform accepts it.
 */
#include "platform/statuspendente.h"

#include "core/registro.h"
#include "core/relogio.h"
#include "data/qu_plataforma.h"
#include "platform/api.h"

#include <QDebug>

namespace Plataforma {

namespace {
constexpr qint64 ESPERA_INICIAL_S = 30;
constexpr qint64 ESPERA_MAXIMA_S = 600;
} // namespace

// Doubles from 30 s for each try after the first, capped at 600. For example 1→30, 2→60, 3→120,
// 5→480 and 6→600 (960 is capped). Zero or negative tries give 30.
qint64 esperaNovaTentativa(int tentativas)
{
    qint64 espera = ESPERA_INICIAL_S;
    for (int i = 1; i < tentativas && espera < ESPERA_MAXIMA_S; ++i)
        espera *= 2;
    return qMin(espera, ESPERA_MAXIMA_S);
}

bool guardarStatus(int idPedido, const QString &correlationId, int status, const QString &infoFinal,
                   const QSqlDatabase &db)
{
    return QueryUtility::Plataforma::GuardarStatusPlataforma(idPedido, correlationId, status, infoFinal,
                                                             Relogio::agoraSegundos(), db);
}

int enviarStatusPendentes(const QSqlDatabase &db, const QString &correlationId)
{
    // One clock reading serves the whole run, both for picking due rows and for each reservation's
    // next-try time.
    const qint64 agora = Relogio::agoraSegundos();
    QList<QueryUtility::Plataforma::StatusPlataforma> devidos;
    if (!QueryUtility::Plataforma::LerStatusPlataformaDevidos(agora, correlationId, &devidos, db))
        return -1;
    int restantes = 0;
    for (const QueryUtility::Plataforma::StatusPlataforma &s : qAsConst(devidos)) {
        // Taken for this try first: another station's run, or this one's while a request
        // waits, leaves it alone.
        if (!QueryUtility::Plataforma::ReservarStatusPlataforma(s.id, agora,
                                                                agora + esperaNovaTentativa(s.tentativas + 1), db)) {
            ++restantes;
            continue;
        }
        bool ok = false;
        // A correlationId that is not an integer is never sent. It counts as remaining and,
        // because it is already reserved, waits as long as a refusal would.
        const int numero = s.correlationId.toInt(&ok);
        if (ok && apiStatusPedido(numero, s.status, s.infoFinal)) {
            // Sent but not deleted still counts as remaining, and it will be sent again after its
            // wait.
            if (!QueryUtility::Plataforma::ApagarStatusPlataforma(s.id, db))
                ++restantes;
            continue;
        }
        ++restantes;
        qCWarning(lcPlatform) << "status" << s.status << "do pedido" << s.idPedido << "não aceito pela plataforma;"
                              << "tentativa" << s.tentativas + 1;
    }
    // For one order this counts only the due rows this run did not clear. Without an order it
    // counts every stored row, including those not yet due.
    if (!correlationId.isEmpty())
        return restantes;
    return QueryUtility::Plataforma::ContarStatusPlataforma(db);
}

} // namespace Plataforma
