// Statements of the platform's orders that the import and the online-order queue need
// besides the order's own: the catalogue entries sold by weight, the warning kept with an
// imported order, and the order statuses kept until the platform takes them.
#pragma once

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace QueryUtility::Plataforma {

// For each sale entry, whether its price is sold by weight (preco.vendafrac 0); entries
// not found are left out. False when the statement failed.
bool LerCardapiosPorPeso(const QList<int> &idsCardapio, QHash<int, bool> *porPeso,
                         const QSqlDatabase &db = QSqlDatabase::database());

// Sets the warning registered with an imported order (empty: the order is whole).
bool GravarAvisoExterno(const QString &origem, const QString &idExterno, const QString &aviso,
                        const QSqlDatabase &db = QSqlDatabase::database());

// A status the platform must hear about one of its orders.
struct StatusPlataforma
{
    int id = 0;
    int idPedido = 0;
    QString correlationId;
    int status = 0;
    QString infoFinal;
    int tentativas = 0;
};
// Keeps a status to send, in the caller's unit: one row per platform order and status;
// keeping it again (a re-imported id) replaces the text and sends it anew.
bool GuardarStatusPlataforma(int idPedido, const QString &correlationId, int status, const QString &infoFinal,
                             qint64 agora, const QSqlDatabase &db = QSqlDatabase::database());
// The kept statuses due at `agora` (of one platform order when given), oldest first;
// false when the statement failed.
bool LerStatusPlataformaDevidos(qint64 agora, const QString &correlationId, QList<StatusPlataforma> *lista,
                                const QSqlDatabase &db = QSqlDatabase::database());
// Takes a due status for one try: no other station or run sends it until `ate`. False when
// another took it first (or the statement failed).
bool ReservarStatusPlataforma(int id, qint64 agora, qint64 ate, const QSqlDatabase &db = QSqlDatabase::database());
// The platform took it.
bool ApagarStatusPlataforma(int id, const QSqlDatabase &db = QSqlDatabase::database());
// How many statuses are kept, due or not; -1 when the statement failed.
int ContarStatusPlataforma(const QSqlDatabase &db = QSqlDatabase::database());

} // namespace QueryUtility::Plataforma
