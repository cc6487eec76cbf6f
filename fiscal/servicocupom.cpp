/*
 * Writes a coupon's session, issue and cancellation to the database, each inside its own unit.
 * Cancellation opens an explicit transaction and is rerun through repetirEmConflito when it meets
 * a conflict. The session and issue calls hand a single write to gravarNumaUnidade on the default
 * connection.
 */
#include "fiscal/servicocupom.h"

#include "core/repeticao.h"
#include "core/transacao.h"
#include "data/qu_fiscal.h"

namespace ServicoCupom {

ResultadoCupom registrarCancelamento(const QSqlDatabase &db, const CancelamentoCupom &c)
{
    ResultadoCupom r;
    repetirEmConflito(db, [&] {
        // Reset on every attempt, so a retry never reports an earlier attempt's status.
        r = ResultadoCupom();
        Transacao transacao(db);
        // Without a unit the two writes would go one by one, and a failure between them
        // would leave the cancellation's row reading as a coupon in force.
        if (!transacao)
            return false;
        // A negative count means the locking query failed. Zero means nothing is left in force,
        // which is reported as JaCancelado without any write.
        const int emVigor = QueryUtility::Fiscal::TravarCuponsEmVigor(c.idPedido);
        if (emVigor < 0)
            return false;
        if (emVigor == 0) {
            r.status = StatusCupom::JaCancelado;
            return true;
        }
        // With a key, the cancellation row is written first, then the order's coupon is marked,
        // then the commit. The first failure stops the chain and the status stays Falhou.
        const bool ok = (c.chave.isEmpty() || QueryUtility::Fiscal::GravarSatVenda(c.idPedido, c.chave, c.data, true))
            && QueryUtility::Fiscal::GravarSatVenda(c.idPedido, QString(), QString(), false) && transacao.commit();
        if (ok)
            r.status = StatusCupom::Gravado;
        return ok;
    });
    return r;
}

} // namespace ServicoCupom

bool ServicoCupom::registrarSessao(int idPedido, const QString &estacao, int sessao, qint64 momento)
{
    return gravarNumaUnidade(QSqlDatabase::database(),
                             [&] { return QueryUtility::Fiscal::GravarSatSessao(idPedido, estacao, sessao, momento); });
}

bool ServicoCupom::esquecerSessao(int idPedido)
{
    return gravarNumaUnidade(QSqlDatabase::database(), [&] { return QueryUtility::Fiscal::ApagarSatSessao(idPedido); });
}

bool ServicoCupom::registrarEmissao(int idPedido, const QString &chave, const QString &data)
{
    return gravarNumaUnidade(QSqlDatabase::database(),
                             [&] { return QueryUtility::Fiscal::GravarSatVenda(idPedido, chave, data, true); });
}
