// Settings of the two order integrations (iFood and the online platform) and the
// lookups of integrated orders by their outside id (pedido.correlationid).
#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class QSqlQueryModel;

namespace QueryUtility::Online {

// True when the iFood settings were read and there is at least one row.
bool LerIfood(QSqlQueryModel *model);
QStringList LerIfoodLojasAtivas(const QSqlDatabase &db = QSqlDatabase::database());
void LerVorlandestino(QSqlQueryModel *model, const QSqlDatabase &db = QSqlDatabase::database());
// Inserts the platform settings row (id -1) or updates row id; the row's id, -1 when the
// statement failed.
int GravarVorlandestino(int id, const QString &usuario, const QString &senha, const QString &token, bool ativo,
                        const QString &host);
bool ApagarVorlandestino(int id);
// 1 when a platform settings row is switched on, 0 when none is, -1 when the statement failed.
int VorlandestinoLigado(const QSqlDatabase &db = QSqlDatabase::database());

// Rows of platform orders with this outside id entered in the last 24 hours (the
// import's duplicate guard); 0 when none, -1 when the statement failed.
int LerPedidoByCorrelationid(int correlationId);

// Outside order ids of one source already registered (pedido_externo), each with the
// moment of its order; false when the statement failed.
bool LerIdsExternos(const QString &origem, const QStringList &ids, QHash<QString, qint64> *horarios,
                    const QSqlDatabase &db = QSqlDatabase::database());
// Hands a registration whose order is older than `antesDe` to a new order: 1 done, 0 when
// it is no longer that old (another import took it), -1 the statement failed.
int RenovarIdExterno(const QString &origem, const QString &idExterno, int idPedido, qint64 horario, qint64 antesDe,
                     const QSqlDatabase &db = QSqlDatabase::database());

// Sets the status of the integrated order with this outside id and keeps the old one in
// oldstatus; a cancelled (32) order and one older than 24 hours are left as they are.
enum class MudancaStatus { Mudou, Mantida, SemPedido, Falhou };
MudancaStatus MudarStatusCorrelationid(const QString &correlationId, int status,
                                       const QSqlDatabase &db = QSqlDatabase::database());
// The same; true only when the status was written.
bool AtualizarStatusCorrelationid(const QString &correlationId, int status,
                                  const QSqlDatabase &db = QSqlDatabase::database());

} // namespace QueryUtility::Online
