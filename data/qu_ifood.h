// The iFood side of the database: the shared token pair of the `ifood` row, the order
// header and lines of an imported order, and the register of outside order ids
// (pedido_externo) that keeps an imported order from being stored twice.
#pragma once

#include "core/dinheiro.h"
#include "data/qu_itens.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

class QSqlQueryModel;

// The columns of the account's iFood stores (QueryUtility::Ifood::LerLojasIfood), in their order.
namespace ColunaLojaIfood {
enum : int {
    Nome,
    Empresa, // corporateName
    Id,      // iFood's id of the store
    Loja,    // "ATIVA" or "INATIVA"
    IdLinha, // id_ifoodlojas
    Quantas  // not a column: how many there are
};
} // namespace ColunaLojaIfood

namespace QueryUtility::Ifood {

// The settings row of the iFood window.
struct ConfigIfood
{
    QString clientId, clientSecret, username, password, merchantId, hostname;
    bool ativo = false;
    int roundMode = 0, taxa = 0;
    QString authCode, authCodeVerifier;
};
// Updates row `id`, or inserts a row when id is 0 (tokens a single blank each). The row's
// id; 0 when the statement failed (with the driver's text in `erro`).
int GravarIfood(const ConfigIfood &c, int id, QString *erro = nullptr);

// True when some local product (any size) has this code; also true when the lookup
// failed, so a code is never taken for free by mistake.
bool CodigoLocalExiste(const QString &codigo);

// The stores of the account as the merchants window lists them (ColunaLojaIfood).
bool LerLojasIfood(QSqlQueryModel *model);
struct LojaIfood
{
    QString id, nome, empresa;
};
// Makes the stored stores those given, in one transaction: a store already there keeps
// its active flag, a new one comes in active, one no longer given goes.
bool GravarLojasIfood(const QVector<LojaIfood> &lojas, QString *erro = nullptr);
bool GravarLojaIfoodAtiva(int idLinha, bool ativa);

// "token", "tkExpiresIn", "refreshToken", "rfExpiresIn" as texts; empty unless exactly
// one row has this client id.
QJsonObject LerTokenIfood(const QString &clientId, const QSqlDatabase &db = QSqlDatabase::database());
// Stores a pair: tk_expire = agora + expiresIn - 600 s, rftk_expire = agora + 7 days.
// With `refreshAnterior` the row changes only while it still holds that refresh token.
// Rows changed, -1 when the statement failed.
int GravarTokenIfood(const QString &clientId, int expiresIn, const QString &accessToken, const QString &refreshToken,
                     const QDateTime &agora, const QString *refreshAnterior = nullptr,
                     const QSqlDatabase &db = QSqlDatabase::database());

// True when an order with this outside id was entered in the last 24 hours.
bool PedidoCorrelationidRecente(const QString &correlationId, const QSqlDatabase &db = QSqlDatabase::database());
// dadosUser of the newest order with this outside id; empty when none.
QString LerDadosUserCorrelationid(const QString &correlationId, const QSqlDatabase &db = QSqlDatabase::database());

struct PedidoImportado
{
    QString userEntrega;
    Dinheiro desconto, entrega, total, servico, troco, voucher;
    Dinheiro ifoodValor, merchantValor;
    qint64 horario = 0, limite = 0;
    int pagamento = 0, status = 0, idEntrada = 0;
    QString obsFinal, cpf, correlationId, target;
    QString dadosUser; // null: the column stays NULL
};
// Inserts the header of an iFood order (source "IFOOD", nickname "iFood"); its id, 0 on failure.
int GravarPedidoIfood(const PedidoImportado &p, QString *erro = nullptr,
                      const QSqlDatabase &db = QSqlDatabase::database());

// Registers an outside order id for an order: 1 stored, 0 already registered for that
// source, -1 the statement failed. `aviso`: why the order needs the cashier's eye (its
// amounts do not add up), empty when it is whole.
int GravarIdExterno(const QString &origem, const QString &idExterno, int idPedido, qint64 horario,
                    const QSqlDatabase &db = QSqlDatabase::database(), const QString &aviso = QString());
// The warnings registered with these orders (only those that have one), by order id.
bool LerAvisosPedidos(const QList<int> &idsPedido, QHash<int, QString> *avisos);

// A catalogue row an imported order's code names: a sale entry of one size with its menu
// kind, or (tamanho) the size whose shop code it is. The code as the catalogue spells it.
struct CodigoCatalogo
{
    QString codigo;
    int idTamanho = 0;
    int idCardapio = 0;
    int tipoMenu = -1;
    bool tamanho = false;
};
// Every catalogue row these codes name, in one statement, whatever their number.
bool LerCatalogoCodigos(const QStringList &codigos, QVector<CodigoCatalogo> *linhas,
                        const QSqlDatabase &db = QSqlDatabase::database());

// All lines of one order in as few statements as possible; false (with the error text) at
// the first that fails.
bool GravarLinhasPedido(int idPedido, const QVector<QueryUtility::Itens::LinhaPedido> &linhas, QString *erro = nullptr,
                        const QSqlDatabase &db = QSqlDatabase::database());

} // namespace QueryUtility::Ifood
