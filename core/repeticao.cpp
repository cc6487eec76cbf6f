#include "core/repeticao.h"

#include "core/driverbanco.h"
#include "core/relogio.h"

#include <QDateTime>
#include <QUuid>

QSqlError falhaDaUltimaUnidade(const QSqlDatabase &db)
{
    // The program's driver knows the unit's own failure; a unit that failed for no reason of
    // the database (a check, a missing printer) has none, whatever an earlier statement left.
    if (const DriverBanco *d = DriverBanco::de(db))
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

QString textoFalha(const QSqlDatabase &db, const QString &outro)
{
    return conflitoEntreEstacoes(db) ? textoConflito() : outro;
}

QString novaChaveGravacao()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString textoJaGravado(qint64 momento)
{
    const QDateTime quando = QDateTime::fromSecsSinceEpoch(momento);
    if (quando.date() == Relogio::agora().date())
        return QStringLiteral("Já gravado às %1.").arg(quando.toString(QStringLiteral("HH:mm")));
    return QStringLiteral("Já gravado em %1 às %2.")
        .arg(quando.toString(QStringLiteral("dd/MM/yyyy")), quando.toString(QStringLiteral("HH:mm")));
}

QString textoGravacaoIncerta()
{
    return QStringLiteral("A resposta do banco de dados não chegou: a gravação pode ter sido feita.\n"
                          "Grave de novo: o sistema confere antes e nada é gravado duas vezes.");
}

QString textoAlteradoEmOutraEstacao()
{
    return QStringLiteral("Os dados foram alterados em outra estação. Confira e salve de novo.");
}
