#include "core/repeticao.h"

#include "core/driverbanco.h"

QSqlError falhaDaUltimaUnidade(const QSqlDatabase &db)
{
    if (const DriverBanco *d = DriverBanco::de(db))
        if (d->falhaDaUnidade().isValid())
            return d->falhaDaUnidade();
    return db.lastError();
}

bool conflitoEntreEstacoes(const QSqlError &erro)
{
    // ER_LOCK_DEADLOCK: a deadlock on one server, a certification conflict on a cluster.
    return erro.nativeErrorCode() == QLatin1String("1213");
}

QString textoConflito()
{
    return QStringLiteral("Outra estação gravou os mesmos dados ao mesmo tempo e esta gravação foi desfeita "
                          "(tentada %1 vezes): nada foi gravado.\nConfira os dados e tente de novo.")
        .arg(TENTATIVAS_UNIDADE);
}
